/*
 * Turns the bytes a serial scanner sends into whole codes. Bytes from readyRead go to receber,
 * which cuts the shared buffer at CR or LF and restarts a single-shot quiet timer for any leftover
 * tail; that timer's silencio flushes the tail, and m_esperas counts the extra waits given to
 * short tails. A port error clears the buffer and timer, closes the port from the event loop and
 * starts the reopen timer, and tentarReabrir reopens with the device and speed saved by abrir.
 * fechar resets all of this state, so abrir and the destructor both start from it.
 */
#include "sale/leitorcodigo.h"

#include "platform/logging.h"
#include "ui/fields.h"

#include <QFileInfo>
#include <QSerialPort>

namespace pdv::sale {

namespace {
// A trimmed tail shorter than this is not emitted at the first quiet moment.
constexpr int kMinimo = 9;
// Extra quiet periods a short tail may wait: with the 60 ms default, a 3-byte tail "456" is
// emitted after 180 ms instead of 60.
constexpr int kEsperasExtras = 2;
} // namespace

LeitorSerial::LeitorSerial(QObject *parent) : LeitorCodigo(parent), m_porta(new QSerialPort(this))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, &LeitorSerial::silencio);
    connect(m_porta, &QSerialPort::readyRead, this, &LeitorSerial::lerPorta);
    connect(m_porta, &QSerialPort::errorOccurred, this, &LeitorSerial::erroPorta);
    m_reabrir.setInterval(2000);
    connect(&m_reabrir, &QTimer::timeout, this, &LeitorSerial::tentarReabrir);
}

LeitorSerial::~LeitorSerial()
{
    fechar();
}

Status LeitorSerial::abrir(const QString &dispositivo, int velocidade)
{
    // Closing first stops both timers and drops any half-received bytes, so opening another device
    // never mixes in the old one's data.
    fechar();
    m_dispositivo = dispositivo;
    m_velocidade = velocidade;
    return configurar(dispositivo, velocidade);
}

bool abrirPorta8N1(QSerialPort &porta, const QString &dispositivo, int velocidade)
{
    porta.setPortName(dispositivo);
    if (!porta.open(QIODevice::ReadOnly))
        return false;
    porta.setBaudRate(velocidade);
    porta.setDataBits(QSerialPort::Data8);
    porta.setParity(QSerialPort::NoParity);
    porta.setStopBits(QSerialPort::OneStop);
    porta.setFlowControl(QSerialPort::NoFlowControl);
    porta.clear();
    return true;
}

Status LeitorSerial::configurar(const QString &dispositivo, int velocidade)
{
    if (!abrirPorta8N1(*m_porta, dispositivo, velocidade))
        return Error::of(QStringLiteral("Não foi possível abrir o leitor de código de barras em %1: %2")
                             .arg(dispositivo, m_porta->errorString()),
                         Error::Kind::Device);
    return {};
}

void LeitorSerial::fechar()
{
    m_reabrir.stop();
    m_timer.stop();
    m_buffer.clear();
    m_esperas = 0;
    if (m_porta->isOpen())
        m_porta->close();
}

bool LeitorSerial::aberto() const
{
    return m_porta->isOpen();
}

void LeitorSerial::lerPorta()
{
    receber(m_porta->readAll());
}

void LeitorSerial::receber(const QByteArray &dados)
{
    m_buffer += dados;
    // Only a buffer with no terminator at all is dropped here; an over-long line that does end is
    // cut out by the loop below and skipped there.
    if (m_buffer.size() > kMaximoLinha && m_buffer.indexOf('\r') < 0 && m_buffer.indexOf('\n') < 0) {
        qCWarning(lcDevice) << "scanner: a line of" << m_buffer.size() << "bytes without an end was dropped";
        m_buffer.clear();
        m_esperas = 0;
        m_timer.stop();
        return;
    }
    for (;;) {
        qsizetype fim = -1;
        for (qsizetype i = 0; i < m_buffer.size(); ++i) {
            if (m_buffer.at(i) == '\r' || m_buffer.at(i) == '\n') {
                fim = i;
                break;
            }
        }
        if (fim < 0)
            break;
        // Example: "123\r\n456" emits "123" and leaves "\n456"; the next pass cuts an empty code,
        // which emitir discards, and keeps "456" for the quiet timer.
        const QByteArray codigo = m_buffer.left(fim);
        m_buffer.remove(0, fim + 1);
        if (codigo.size() <= kMaximoLinha)
            emitir(codigo);
    }
    // New bytes reset the extra waits, so a slow scanner's tail gets its full wait again, counted
    // from the latest arrival.
    m_esperas = 0;
    if (m_buffer.isEmpty())
        m_timer.stop();
    else
        m_timer.start();
}

void LeitorSerial::silencio()
{
    // Whitespace does not count toward the length. After the extra waits, a tail of only spaces
    // trims to nothing in emitir and is dropped.
    if (m_buffer.trimmed().size() < kMinimo && m_esperas < kEsperasExtras) {
        ++m_esperas;
        m_timer.start();
        return;
    }
    const QByteArray codigo = m_buffer;
    m_buffer.clear();
    m_esperas = 0;
    emitir(codigo);
}

void LeitorSerial::emitir(const QByteArray &bruto)
{
    const QString codigo = ui::semControle(QString::fromLatin1(bruto)).trimmed();
    if (!codigo.isEmpty())
        emit codigoLido(codigo);
}

// A port that fails (the scanner unplugged, its adapter gone) is closed, or
// its notifier would keep waking the screen, and what it had half sent is
// not a code. The scanner is looked for again until it is back.
void LeitorSerial::erroPorta()
{
    const QSerialPort::SerialPortError e = m_porta->error();
    // Timeouts are not treated as failures, and a port that is already closed has nothing to tear
    // down.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_porta->isOpen())
        return;
    const QString mensagem = QStringLiteral("O leitor de código de barras em %1 parou de responder: %2")
                                 .arg(m_dispositivo, m_porta->errorString());
    qCWarning(lcDevice) << "scanner lost:" << m_porta->errorString();
    m_timer.stop();
    m_buffer.clear();
    m_esperas = 0;
    // Closing from inside the port's own signal is not safe: leave it for
    // the event loop, which still has the port's notifier on its stack.
    QTimer::singleShot(0, this, [this] {
        if (m_porta->isOpen())
            m_porta->close();
        m_porta->clearError();
    });
    // If abrir never recorded a device, there is nothing to look for, so the reopen timer stays
    // off.
    if (!m_dispositivo.isEmpty())
        m_reabrir.start();
    emit leitorPerdido(mensagem);
}

void LeitorSerial::tentarReabrir()
{
    // Each tick only checks the path until the device reappears. The timer keeps running until
    // configurar succeeds.
    if (m_porta->isOpen() || !QFileInfo::exists(m_dispositivo))
        return;
    if (configurar(m_dispositivo, m_velocidade).ok()) {
        m_reabrir.stop();
        qCInfo(lcDevice) << "scanner back on" << m_dispositivo;
    }
}

} // namespace pdv::sale
