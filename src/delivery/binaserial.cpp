/*
 * Wraps a QSerialPort for the caller id: the bytes read are framed by QuadroBina and each complete
 * line is emitted as linhaRecebida. A failed open or a lost device starts a timer that retries the
 * same device and speed until an open succeeds or fechar stops it.
 */
#include "delivery/binaserial.h"

#include "platform/logging.h"
#include "sale/leitorcodigo.h"

#include <QFileInfo>
#include <QSerialPort>

namespace pdv::delivery {

BinaSerial::BinaSerial(QObject *parent) : QObject(parent), m_porta(new QSerialPort(this))
{
    connect(m_porta, &QSerialPort::readyRead, this, &BinaSerial::lerPorta);
    connect(m_porta, &QSerialPort::errorOccurred, this, &BinaSerial::erroPorta);
    m_reabrir.setInterval(2000);
    connect(&m_reabrir, &QTimer::timeout, this, &BinaSerial::tentarReabrir);
}

BinaSerial::~BinaSerial()
{
    fechar();
}

Status BinaSerial::abrir(const QString &dispositivo, int velocidade)
{
    // Closing first stops any retry and drops a partial line left from the previous device.
    fechar();
    m_dispositivo = dispositivo;
    m_velocidade = velocidade > 0 ? velocidade : 9600;
    Status s = configurar();
    if (!s && !m_dispositivo.isEmpty())
        m_reabrir.start();
    return s;
}

Status BinaSerial::configurar()
{
    if (!sale::abrirPorta8N1(*m_porta, m_dispositivo, m_velocidade))
        return Error::of(
            QStringLiteral("Não foi possível abrir a Bina em %1: %2").arg(m_dispositivo, m_porta->errorString()),
            Error::Kind::Device);
    return {};
}

void BinaSerial::fechar()
{
    m_reabrir.stop();
    m_quadro = {};
    if (m_porta->isOpen())
        m_porta->close();
}

bool BinaSerial::aberta() const
{
    return m_porta->isOpen();
}

void BinaSerial::lerPorta()
{
    for (const QByteArray &linha : m_quadro.receber(m_porta->readAll()))
        emit linhaRecebida(linha);
}

// A device pulled out is closed (outside the port's own signal) and looked
// for again; the screen goes on without it meanwhile.
void BinaSerial::erroPorta()
{
    const QSerialPort::SerialPortError e = m_porta->error();
    // No error, a timeout and an error on a port already closed need no recovery.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_porta->isOpen())
        return;
    qCWarning(lcDevice) << "caller id lost:" << m_porta->errorString();
    // A partial line from before the loss is not joined to what arrives after reopening.
    m_quadro = {};
    QTimer::singleShot(0, this, [this] {
        if (m_porta->isOpen())
            m_porta->close();
        m_porta->clearError();
    });
    if (!m_dispositivo.isEmpty())
        m_reabrir.start();
}

void BinaSerial::tentarReabrir()
{
    // No open is tried while the device path is absent, so an unplugged device costs only a file
    // check on each tick.
    if (m_porta->isOpen() || !QFileInfo::exists(m_dispositivo))
        return;
    if (configurar().ok())
        m_reabrir.stop();
}

} // namespace pdv::delivery
