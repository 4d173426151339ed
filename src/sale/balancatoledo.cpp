/*
 * Reads one weight from the Toledo scale. ler opens the serial port, sends the request, collects
 * bytes until completa says enough has arrived or the time limit runs out, and hands them to
 * lerRespostaToledo. Each reading opens and closes its own port, so no port state carries over
 * between readings.
 */
#include "sale/balancatoledo.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace pdv::sale {

namespace {

constexpr char kStx = 2;

bool digitos(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Enough has arrived to read a weight, or the scale ended its line.
bool completa(const QByteArray &r)
{
    // Counted as though an STX were present, to match lerRespostaToledo: 7 bytes with the STX or 6
    // without are enough; a CR or an ETX (byte 3) also ends the wait.
    const int inicio = (!r.isEmpty() && r.at(0) == kStx) ? 0 : -1;
    return r.size() + (inicio < 0 ? 1 : 0) >= 7 || r.contains('\r') || r.contains(char(3));
}

LeituraBalanca falha()
{
    LeituraBalanca l;
    l.mensagem = kErroLeituraBalanca;
    return l;
}

} // namespace

std::optional<double> lerRespostaToledo(const QByteArray &resposta)
{
    if (resposta.isEmpty())
        return std::nullopt;
    QByteArray r = resposta;
    if (r.at(0) != kStx)
        r.prepend(kStx);
    if (r.size() < 7)
        return std::nullopt;
    // E.g. STX followed by "01.250": bytes 1-2 are "01" and bytes 4-6 "250", giving 1 + 0.25 =
    // 1.25; the byte between them is not checked.
    const QByteArray inteiro = r.mid(1, 2);
    const QByteArray milesimos = r.mid(4, 3);
    if (!digitos(inteiro) || !digitos(milesimos))
        return std::nullopt;
    return inteiro.toInt() + milesimos.toInt() / 1000.0;
}

LeituraBalanca BalancaToledo::ler()
{
    QSerialPort porta;
    porta.setPortName(m_dispositivo);
    if (!porta.open(QIODevice::ReadWrite))
        return falha();
    porta.setBaudRate(2400);
    porta.setDataBits(QSerialPort::Data8);
    porta.setParity(QSerialPort::NoParity);
    porta.setStopBits(QSerialPort::OneStop);
    porta.setFlowControl(QSerialPort::NoFlowControl);
    // Stale input is discarded before the request, so an earlier answer cannot be taken for this
    // one.
    porta.clear();
    porta.write(QByteArray("\x1b\x0d", 2));
    // One deadline covers both the write and all the reads.
    const QDeadlineTimer prazo(m_limiteMs);
    porta.waitForBytesWritten(int(prazo.remainingTime()));
    QByteArray resposta;
    while (!completa(resposta) && !prazo.hasExpired()) {
        // The wait is kept at 1 ms or more, so a remaining time of 0 or -1 never becomes a zero
        // wait or, with -1, an unlimited one.
        if (porta.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
            resposta += porta.readAll();
    }
    // Picks up any bytes that arrived after the loop ended.
    resposta += porta.readAll();
    porta.clear();
    porta.close();
    const std::optional<double> peso = lerRespostaToledo(resposta);
    if (!peso)
        return falha();
    LeituraBalanca l;
    l.ok = true;
    l.quantidade = *peso;
    return l;
}

} // namespace pdv::sale
