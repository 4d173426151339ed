#pragma once

// The bar-code scanner on a serial port (9600 8N1). What arrives is put
// together into codes: a code ends at a carriage return or line feed, or
// when the line stays quiet for a moment (a scanner that sends no end
// character); a quiet text shorter than 9 characters waits up to two more
// quiet moments in case the rest is still coming. Each code is announced
// once, without CR/LF or other control characters, so a burst of scans
// gives one code per scan. A line that never ends (a device stuck sending,
// the wrong device on the port) is dropped once it outgrows any bar code,
// and a scanner that goes away is closed at once, with what it had half
// sent thrown away, and opened again when it comes back.

#include "platform/result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace pdv::sale {

// Opens a serial device read-only at the speed, 8 data bits, no parity, one
// stop bit, no flow control (the scanner's and the caller id's settings).
// False with the port's error string when it could not be opened.
bool abrirPorta8N1(QSerialPort &porta, const QString &dispositivo, int velocidade);

// Anything that produces scanned codes (the serial scanner, a test).
class LeitorCodigo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void codigoLido(const QString &codigo);
    // The device went away (unplugged, its port gone): no codes come until
    // it is back.
    void leitorPerdido(const QString &mensagem);
};

class LeitorSerial final : public LeitorCodigo {
    Q_OBJECT
public:
    explicit LeitorSerial(QObject *parent = nullptr);
    ~LeitorSerial() override;

    // Opens the device (e.g. TerminalSettings::serialDevice(Porta_Leitor)).
    Status abrir(const QString &dispositivo, int velocidade = 9600);
    void fechar();
    bool aberto() const;

    // The quiet moment that ends a code without an end character.
    void setSilencioMs(int ms) { m_timer.setInterval(ms); }
    int silencioMs() const { return m_timer.interval(); }

    // How often a lost scanner is looked for again.
    void setReaberturaMs(int ms) { m_reabrir.setInterval(ms); }

    // Bytes as if they had arrived on the port (tests, demos).
    void receber(const QByteArray &dados);

    // Longer than any bar code with room to spare; more is not a scan.
    static constexpr qsizetype kMaximoLinha = 256;

private:
    void lerPorta();
    void silencio();
    void emitir(const QByteArray &bruto);
    void erroPorta();
    void tentarReabrir();
    Status configurar(const QString &dispositivo, int velocidade);

    QSerialPort *m_porta = nullptr;
    QTimer m_timer;
    QTimer m_reabrir;
    QByteArray m_buffer;
    QString m_dispositivo;
    int m_velocidade = 9600;
    int m_esperas = 0;
};

} // namespace pdv::sale
