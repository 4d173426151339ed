#pragma once

namespace pdv {
class Waiter;
}

namespace pdv::shell {

// Slows down whoever keeps typing wrong passwords or maintenance codes:
// after each wrong try the next check first waits twice as long as the one
// before (1 s, 2 s, 4 s... up to 30 s); a right one starts over. One per
// run, shared by the login window and the supervisor dialog, so closing a
// window does not start the count again. The wait goes through the
// program's Waiter.
class FreioSenhas {
public:
    explicit FreioSenhas(Waiter &waiter, int primeiraEsperaMs = 1000, int maiorEsperaMs = 30000);

    // Called before each check: waits what the wrong tries so far ask.
    void antesDeConferir();
    void errou() { ++m_erros; }
    void acertou() { m_erros = 0; }

    int erros() const { return m_erros; }
    // The wait the next check will make (0 after no wrong try).
    int esperaMs() const;

private:
    Waiter &m_waiter;
    int m_primeira;
    int m_maior;
    int m_erros = 0;
};

} // namespace pdv::shell
