#include "fiscal/mp2032.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::fiscal {

int Mp2032::IniciaPorta(const QString &port)
{
    m_calls << QStringLiteral("IniciaPorta(") + port + QLatin1Char(')');
    const QString path = m_resolver ? m_resolver(port) : QString();
    if (path.isEmpty())
        return 0;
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
    m_calls << QStringLiteral("ComandoTX(") + QString::fromLatin1(bytes.toHex()) + QLatin1Char(',')
            + QString::number(length) + QLatin1Char(')');
    if (!m_file || length < 0 || length > bytes.size())
        return 0;
    return m_file->write(bytes.left(length)) == length ? 1 : 0;
}

int Mp2032::FechaPorta()
{
    m_calls << QStringLiteral("FechaPorta()");
    if (!m_file)
        return 0;
    m_file->close();
    m_file.reset();
    return 1;
}

} // namespace pdv::fiscal
