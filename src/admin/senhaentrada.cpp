#include "admin/senhaentrada.h"

#include <cstdio>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace pdv::admin {

namespace {

// One line of standard input without its line break; nothing at the end of
// the input.
std::optional<QString> linha()
{
    std::string s;
    int c = 0;
    bool algo = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        algo = true;
        if (c == '\n')
            break;
        s.push_back(char(c));
    }
    if (!algo)
        return std::nullopt;
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

// Echo off while the password is typed, back on whatever happens. What was
// typed ahead is kept (a script may feed the terminal before the prompt).
class SemEco {
public:
    SemEco()
    {
        m_ok = tcgetattr(STDIN_FILENO, &m_antes) == 0;
        if (m_ok) {
            termios t = m_antes;
            t.c_lflag &= ~tcflag_t(ECHO);
            t.c_lflag |= ECHONL;
            m_ok = tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
        }
    }
    ~SemEco()
    {
        if (m_ok)
            tcsetattr(STDIN_FILENO, TCSANOW, &m_antes);
    }
    SemEco(const SemEco &) = delete;
    SemEco &operator=(const SemEco &) = delete;
    bool ok() const { return m_ok; }

private:
    termios m_antes{};
    bool m_ok = false;
};

std::optional<QString> perguntar(const QString &texto)
{
    std::fputs(qUtf8Printable(texto), stderr);
    std::fflush(stderr);
    return linha();
}

} // namespace

Result<QString> lerSenhaDaEntrada(const QString &prompt)
{
    if (!isatty(STDIN_FILENO)) {
        std::optional<QString> lida = linha();
        if (!lida)
            return Error::of(QStringLiteral("Nenhuma senha na entrada padrão"));
        return *lida;
    }
    SemEco semEco;
    if (!semEco.ok())
        return Error::of(QStringLiteral("Não foi possível desligar o eco do terminal para ler a senha"));
    const std::optional<QString> primeira = perguntar(prompt + QStringLiteral(": "));
    if (!primeira)
        return Error::of(QStringLiteral("Nenhuma senha digitada"));
    const std::optional<QString> segunda = perguntar(QStringLiteral("Repita a senha: "));
    if (!segunda || *segunda != *primeira)
        return Error::of(QStringLiteral("As senhas digitadas não conferem"));
    return *primeira;
}

} // namespace pdv::admin
