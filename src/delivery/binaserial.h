#pragma once

// The caller-identification device on its serial port: each line it sends
// (framed by QuadroBina) is announced once it is complete.

#include "delivery/bina.h"
#include "platform/result.h"

#include <QObject>
#include <QTimer>

class QSerialPort;

namespace pdv::delivery {

// The device on its port (settings "<speed>,N,8,1").
class BinaSerial : public QObject {
    Q_OBJECT
public:
    explicit BinaSerial(QObject *parent = nullptr);
    ~BinaSerial() override;

    // Opens the device; a failure is returned and the port looked for
    // again every `reaberturaMs` (the screen works without it).
    Status abrir(const QString &dispositivo, int velocidade);
    void fechar();
    bool aberta() const;
    void setReaberturaMs(int ms) { m_reabrir.setInterval(ms); }

signals:
    void linhaRecebida(const QByteArray &linha);

private:
    void lerPorta();
    void erroPorta();
    void tentarReabrir();
    Status configurar();

    QSerialPort *m_porta = nullptr;
    QuadroBina m_quadro;
    QString m_dispositivo;
    int m_velocidade = 9600;
    QTimer m_reabrir;
};

} // namespace pdv::delivery
