#pragma once

// The Toledo checkout scale on a serial port (2400 8N1): asked with ESC CR,
// it answers STX followed by the weight ("01.250": kilograms in characters
// 2-3, thousandths in 5-7 counting the STX). Any answer that does not read
// that way, or no answer within the time limit, is a failed reading.

#include "sale/itemdispositivos.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv::sale {

inline const QString kErroLeituraBalanca = QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!");

// The weight an answer holds (an STX is assumed when missing).
std::optional<double> lerRespostaToledo(const QByteArray &resposta);

class BalancaToledo final : public Balanca {
public:
    // `dispositivo`: e.g. TerminalSettings::serialDevice(Porta_Toledo).
    explicit BalancaToledo(QString dispositivo, int limiteMs = 1000)
        : m_dispositivo(std::move(dispositivo)), m_limiteMs(limiteMs)
    {
    }

    LeituraBalanca ler() override;

private:
    QString m_dispositivo;
    int m_limiteMs;
};

} // namespace pdv::sale
