#include "sale/leitorcodigo.h"

#include "ui/fields.h"

#include <QSerialPort>

namespace pdv::sale {

namespace {
constexpr int kMinimo = 9;
constexpr int kEsperasExtras = 2;
} // namespace

LeitorSerial::LeitorSerial(QObject *parent) : LeitorCodigo(parent), m_porta(new QSerialPort(this))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, &LeitorSerial::silencio);
    connect(m_porta, &QSerialPort::readyRead, this, &LeitorSerial::lerPorta);
}

LeitorSerial::~LeitorSerial()
{
    fechar();
}

Status LeitorSerial::abrir(const QString &dispositivo, int velocidade)
{
    fechar();
    m_porta->setPortName(dispositivo);
    if (!m_porta->open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível abrir o leitor de código de barras em %1: %2")
                             .arg(dispositivo, m_porta->errorString()),
                         Error::Kind::Device);
    m_porta->setBaudRate(velocidade);
    m_porta->setDataBits(QSerialPort::Data8);
    m_porta->setParity(QSerialPort::NoParity);
    m_porta->setStopBits(QSerialPort::OneStop);
    m_porta->setFlowControl(QSerialPort::NoFlowControl);
    m_porta->clear();
    return {};
}

void LeitorSerial::fechar()
{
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
        const QByteArray codigo = m_buffer.left(fim);
        m_buffer.remove(0, fim + 1);
        emitir(codigo);
    }
    m_esperas = 0;
    if (m_buffer.isEmpty())
        m_timer.stop();
    else
        m_timer.start();
}

void LeitorSerial::silencio()
{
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

} // namespace pdv::sale
