/*
 * Sends raw bytes to the device or file that a port name resolves to. IniciaPorta opens it for
 * appending, ComandoTX writes, and FechaPorta closes. Each call is first noted when keepCallLog()
 * allows it, and each returns 1 on success or 0 on failure.
 */
#include "fiscal/mp2032.h"

#include "fiscal/calllog.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::fiscal {

void Mp2032::record(const QString &call)
{
    if (keepCallLog())
        m_calls << call;
}

int Mp2032::IniciaPorta(const QString &port)
{
    record(QStringLiteral("IniciaPorta(") + port + QLatin1Char(')'));
    const QString path = m_resolver ? m_resolver(port) : QString();
    if (path.isEmpty())
        return 0;
    // The parent folders are created first so that a fresh path can be opened. A failed open drops
    // the file, so later ComandoTX calls return 0.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_file.reset();
        return 0;
    }
    return 1;
}

int Mp2032::ComandoTX(const QByteArray &bytes, int length)
{
    record(QStringLiteral("ComandoTX(") + QString::fromLatin1(bytes.toHex()) + QLatin1Char(',')
           + QString::number(length) + QLatin1Char(')'));
    // A negative length or one beyond the buffer is rejected. Only the first length bytes are
    // written, and a short write returns 0.
    if (!m_file || length < 0 || length > bytes.size())
        return 0;
    return m_file->write(bytes.left(length)) == length ? 1 : 0;
}

int Mp2032::FechaPorta()
{
    record(QStringLiteral("FechaPorta()"));
    if (!m_file)
        return 0;
    m_file->close();
    m_file.reset();
    return 1;
}

} // namespace pdv::fiscal
