/*
 * Carries command strings over a serial port. ECFOpen resolves the port number to a device and
 * opens it, ECFWrite sends the Latin-1 bytes, ECFRead collects the reply up to its closing brace,
 * and ECFClose releases the port. When keepCallLog() allows it, each call is recorded and the
 * written bytes are kept.
 */
#include "fiscal/swecf.h"

#include "fiscal/calllog.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace pdv::fiscal {

Swecf::Swecf(DeviceResolver resolver, SerialLine line) : m_resolver(std::move(resolver)), m_line(line)
{
}

Swecf::~Swecf() = default;

void Swecf::record(const QString &call)
{
    if (keepCallLog())
        m_calls << call;
}

int Swecf::ECFOpen(int port, int a, int b, int c)
{
    record(QStringLiteral("ECFOpen(%1,%2,%3,%4)").arg(port).arg(a).arg(b).arg(c));
    const QString device = m_resolver ? m_resolver(port) : QString();
    if (device.isEmpty())
        return -1;
    // A new QSerialPort is made for each open. A failed open drops it, so later writes return -1.
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port.reset();
        return -1;
    }
    m_port->setBaudRate(m_line.baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->clear();
    return 0;
}

int Swecf::ECFWrite(const QString &command)
{
    record(QStringLiteral("ECFWrite"));
    const QByteArray bytes = command.toLatin1();
    if (keepCallLog())
        m_written << bytes;
    if (!m_port)
        return -1;
    const qint64 n = m_port->write(bytes);
    // A short write, or no confirmation within the read time-out, counts as a failure and returns
    // -1.
    if (n != bytes.size() || !m_port->waitForBytesWritten(m_line.readTimeoutMs))
        return -1;
    return int(n);
}

int Swecf::ECFRead(QString &buffer, int size)
{
    record(QStringLiteral("ECFRead"));
    QByteArray reply;
    if (m_port) {
        QDeadlineTimer deadline(m_line.readTimeoutMs);
        // Reading stops when a '}' arrives, the size is reached or the deadline passes. Bytes
        // after the first '}' are dropped below.
        while (!reply.contains('}') && reply.size() < size) {
            if (m_port->bytesAvailable() == 0
                && !m_port->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                break;
            reply += m_port->readAll();
            if (deadline.hasExpired())
                break;
        }
        const qsizetype end = reply.indexOf('}');
        if (end >= 0)
            reply.truncate(end + 1);
    }
    // The buffer always ends up exactly size characters long, space-padded. The return is the
    // count actually received, capped at size.
    buffer = QString::fromLatin1(reply.left(size)).leftJustified(size, QLatin1Char(' '));
    return int(std::min<qsizetype>(reply.size(), size));
}

int Swecf::ECFClose()
{
    record(QStringLiteral("ECFClose"));
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
    return 0;
}

} // namespace pdv::fiscal
