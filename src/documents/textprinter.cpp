#include "documents/textprinter.h"

#include "ui/fields.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::documents {

Result<std::unique_ptr<TextPrinter>> TextPrinter::open(const data::TerminalSettings &settings, const QString &port)
{
    return openPath(settings.deviceForPort(port));
}

Result<std::unique_ptr<TextPrinter>> TextPrinter::openPath(const QString &path)
{
    const QFileInfo info(path);
    const bool device = path.startsWith(QLatin1String("/dev/"));
    if (!device)
        QDir().mkpath(info.absolutePath());
    std::unique_ptr<TextPrinter> p(new TextPrinter(path));
    const QIODevice::OpenMode mode = device ? QIODevice::WriteOnly : (QIODevice::WriteOnly | QIODevice::Append);
    if (!p->m_file.open(mode))
        return Error::of(
            QStringLiteral("Não foi possível abrir a impressora %1: %2").arg(path, p->m_file.errorString()),
            Error::Kind::Device);
    return p;
}

TextPrinter::~TextPrinter()
{
    if (m_file.isOpen())
        m_file.close();
}

QByteArray TextPrinter::encode(const QString &text)
{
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
    if (m_file.write(bytes) != bytes.size())
        return Error::of(QStringLiteral("Erro de impressão em %1: %2").arg(m_file.fileName(), m_file.errorString()),
                         Error::Kind::Device);
    return {};
}

Status TextPrinter::line(const QString &text)
{
    return write(encode(text) + "\r\n");
}

Status TextPrinter::lines(const QStringList &texts)
{
    QByteArray all;
    for (const QString &t : texts)
        all += encode(t) + "\r\n";
    return write(all);
}

Status TextPrinter::blankLines(int count)
{
    return count > 0 ? write(QByteArray("\r\n").repeated(count)) : Status();
}

Status TextPrinter::writeControl(const QByteArray &bytes)
{
    return write(bytes);
}

Status TextPrinter::close()
{
    if (!m_file.isOpen())
        return {};
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed)
        return Error::of(QStringLiteral("Erro de impressão em %1").arg(m_file.fileName()), Error::Kind::Device);
    return {};
}

} // namespace pdv::documents
