/*
 * Sends text lines and raw control bytes to a printer device or to a plain file through one POSIX
 * file descriptor. open() reads the time limit from the terminal settings and resolves the port
 * name to a path. openPath() decides whether that path is a device and opens it to match. Every
 * output method ends in write(), which owns the descriptor and the deadline; text passes through
 * encode() first, and only writeControl() skips it. After close(), writes only report that the
 * printer is closed.
 */
#include "documents/textprinter.h"

#include "ui/fields.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv::documents {

namespace {

// Fills %1 of the message with the path and %2 with the C library's text for err, and keeps err as
// the error code.
Error erroDeSistema(const QString &texto, const QString &path, int err)
{
    return Error::of(texto.arg(path, QString::fromLocal8Bit(std::strerror(err))), Error::Kind::Device, err);
}

const QString kNaoAbriu = QStringLiteral("Não foi possível abrir a impressora %1: %2");

} // namespace

Result<std::unique_ptr<TextPrinter>> TextPrinter::open(const data::TerminalSettings &settings, const QString &port)
{
    bool ok = false;
    // A missing, non-numeric, zero or negative setting falls back to kTempoLimitePadrao: "abc" or
    // "0" give 10000, while "2500" gives 2500.
    const int limite = settings.value(QStringLiteral("Tempo_Limite_Impressora")).trimmed().toInt(&ok);
    return openPath(settings.deviceForPort(port), ok && limite > 0 ? limite : kTempoLimitePadrao);
}

Result<std::unique_ptr<TextPrinter>> TextPrinter::openPath(const QString &path, int tempoLimiteMs)
{
    const QByteArray nome = QFile::encodeName(path);
    struct stat st {};
    const bool existe = ::stat(nome.constData(), &st) == 0;
    // Anything under /dev/ counts as a device even when stat fails; any other existing path counts
    // as one only if it is not a regular file, such as a FIFO.
    const bool device = path.startsWith(QLatin1String("/dev/")) || (existe && !S_ISREG(st.st_mode));
    if (existe && S_ISDIR(st.st_mode))
        return erroDeSistema(kNaoAbriu, path, EISDIR);
    // For a plain file the parent folders are created first, so a mapped path inside a folder not
    // yet made still opens.
    if (!device)
        QDir().mkpath(QFileInfo(path).absolutePath());
    // A device opens without waiting (a pipe nobody reads fails at once
    // instead of hanging) and never becomes the controlling terminal.
    const int flags =
        device ? (O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : (O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
    // Mode 0644 applies only when O_CREAT makes a new file; an existing file is appended to, so
    // earlier output stays.
    const int fd = ::open(nome.constData(), flags, 0644);
    if (fd < 0)
        return erroDeSistema(kNaoAbriu, path, errno);
    return std::unique_ptr<TextPrinter>(new TextPrinter(path, fd, device, tempoLimiteMs));
}

TextPrinter::~TextPrinter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray TextPrinter::encode(const QString &text)
{
    // Accents are removed before control characters are dropped; the result is then narrowed one
    // UTF-16 unit at a time, so each unit yields exactly one byte and the reserve is exact.
    const QString plain = ui::semControle(ui::Remover_Acentos(text));
    QByteArray out;
    out.reserve(plain.size());
    for (QChar c : plain) {
        const char16_t u = c.unicode();
        if (u == 0x2018 || u == 0x2019)
            out += '\'';
        else
            out += u < 256 ? char(u) : '?';
    }
    return out;
}

Status TextPrinter::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return Error::of(QStringLiteral("Erro de impressão em %1: impressora fechada").arg(m_path),
                         Error::Kind::Device);
    // The deadline starts once per call and covers the whole buffer, not each partial write, so
    // every poll wait for one buffer shares the same limit.
    QDeadlineTimer prazo(m_tempoLimiteMs);
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (n > 0) {
            escritos += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN or EWOULDBLOCK means the non-blocking device is full for now; any other errno
        // ends the write with a Device error.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return erroDeSistema(QStringLiteral("Erro de impressão em %1: %2"), m_path, errno);
        // The device takes no more for now: wait until it does, within the limit.
        pollfd p{m_fd, POLLOUT, 0};
        // remainingTime() is clamped at zero so that an expired deadline makes poll return at
        // once; a negative timeout would make poll wait without limit.
        const int r = ::poll(&p, 1, int(qMax<qint64>(0, prazo.remainingTime())));
        if (r < 0 && errno != EINTR)
            return erroDeSistema(QStringLiteral("Erro de impressão em %1: %2"), m_path, errno);
        // The message rounds the limit up to whole seconds: 2500 ms reads as 3 and 10000 ms as 10.
        // A poll interrupted by a signal passes these checks and retries the write, unless the
        // deadline has passed.
        if (r == 0 || prazo.hasExpired())
            return Error::of(QStringLiteral("A impressora %1 não respondeu em %2 segundo(s).")
                                 .arg(m_path)
                                 .arg((m_tempoLimiteMs + 999) / 1000),
                             Error::Kind::Timeout);
        // Readiness that carries an error, hang-up or invalid-descriptor flag means the device
        // cannot take data, so the loop stops instead of retrying.
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return Error::of(QStringLiteral("Erro de impressão em %1: a impressora não está pronta").arg(m_path),
                             Error::Kind::Device);
    }
    return {};
}

Status TextPrinter::line(const QString &text)
{
    // CR LF is appended after encode(), which would otherwise drop it as control characters.
    return write(encode(text) + "\r\n");
}

Status TextPrinter::text(const QString &text)
{
    return write(encode(text));
}

Status TextPrinter::lines(const QStringList &texts)
{
    // All lines go in one buffer and one write(), so they share a single deadline.
    QByteArray all;
    for (const QString &t : texts)
        all += encode(t) + "\r\n";
    return write(all);
}

Status TextPrinter::blankLines(int count)
{
    // A count of zero or less writes nothing and succeeds.
    return count > 0 ? write(QByteArray("\r\n").repeated(count)) : Status();
}

Status TextPrinter::writeControl(const QByteArray &bytes)
{
    // The bytes skip encode(), so escape sequences and other control bytes reach the printer
    // exactly as given.
    return write(bytes);
}

Status TextPrinter::close()
{
    if (m_fd < 0)
        return {};
    const bool closed = ::close(m_fd) == 0;
    // The descriptor is marked closed even when close() fails, so the destructor never closes it a
    // second time and later writes report the printer as closed.
    m_fd = -1;
    if (!closed)
        return Error::of(QStringLiteral("Erro de impressão em %1").arg(m_path), Error::Kind::Device);
    return {};
}

} // namespace pdv::documents
