#pragma once

// What the pump monitor and the fuellings list read: the pumps with their
// fuel, the figures of a pump's unsold fuellings, and those fuellings.

#include "data/database.h"
#include "platform/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pdv::posto {

// The monitor holds this many panels, four a row.
inline constexpr int kPaineis = 16;

struct Bomba {
    qint64 codigo = 0;
    QString titulo; // Descricao + " - " + the fuel's Nome
};

// The pumps by code, at most the first kPaineis.
Result<QList<Bomba>> bombasDoMonitor(const data::Database &db);

struct ResumoBomba {
    double acumulado = 0; // sum of Valor of the unsold fuellings
    qint64 abastecimentos = 0; // how many
    std::optional<double> ultimo; // Valor of the latest one; none without any
};
Result<ResumoBomba> resumoBomba(const data::Database &db, qint64 bomba);

// One unsold fuelling of a pump, with the fuel product of its tank.
struct Abastecimento {
    qint64 bomba = 0;
    QDateTime data;
    double litros = 0;
    double valor = 0;
    qint64 combustivel = 0; // Produto.Codigo
};

// The pump's unsold fuellings, oldest first.
Result<QList<Abastecimento>> abastecimentosAbertos(const data::Database &db, qint64 bomba);

} // namespace pdv::posto
