#pragma once

namespace pdv::shell {

// The main window's clock: a tick a second counts 0..9. The banner shows
// from tick 4 until tick 6 (two seconds of every ten), and after tick 9 the
// exit images go back to rest.
class Relogio {
public:
    struct Efeito {
        bool reiniciarImagens = false;
        bool bannerVisivel = false;
    };

    Efeito tick()
    {
        Efeito e;
        if (m_contador >= 9) {
            m_contador = 0;
            e.reiniciarImagens = true;
        } else {
            ++m_contador;
        }
        if (m_contador == 4)
            m_banner = true;
        else if (m_contador == 6)
            m_banner = false;
        e.bannerVisivel = m_banner;
        return e;
    }

    int contador() const { return m_contador; }
    bool bannerVisivel() const { return m_banner; }

private:
    int m_contador = 0;
    bool m_banner = false;
};

} // namespace pdv::shell
