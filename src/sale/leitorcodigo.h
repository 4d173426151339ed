#pragma once

// The bar-code scanner on a serial port (9600 8N1). What arrives is put
// together into codes: a code ends at a carriage return or line feed, or
// when the line stays quiet for a moment (a scanner that sends no end
// character); a quiet text shorter than 9 characters waits up to two more
// quiet moments in case the rest is still coming. Each code is announced
// once, without CR/LF or other control characters, so a burst of scans
// gives one code per scan.

#include "platform/result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace pdv::sale {

// Anything that produces scanned codes (the serial scanner, a test).
class LeitorCodigo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void codigoLido(const QString &codigo);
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

    // Bytes as if they had arrived on the port (tests, demos).
    void receber(const QByteArray &dados);

private:
    void lerPorta();
    void silencio();
    void emitir(const QByteArray &bruto);

    QSerialPort *m_porta = nullptr;
    QTimer m_timer;
    QByteArray m_buffer;
    int m_esperas = 0;
};

} // namespace pdv::sale
