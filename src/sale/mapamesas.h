#pragma once

// The restaurant's tables without widgets: what the table map shows (each
// registered table, free, occupied or reserved, and what it has consumed),
// its reservations, and the figures of closing a table.
//
// A table is occupied while Venda_Espera holds a row of it (any row) and
// reserved while Mesa_Reserva holds one (the reservation wins). Its
// consumption is the sum of its live held items, leaving out products
// priced as a percentage (the service charge). Reading the whole map, or
// refreshing every tile's value, takes the same few statements however
// many tables the shop has.

#include "data/database.h"
#include "platform/result.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace pdv::sale {

enum class EstadoMesa { Livre = 1, Ocupada = 2, Reservada = 3 };

struct MesaMapa {
    qint64 codigo = 0;
    QString descricao;
    EstadoMesa estado = EstadoMesa::Livre;
    double consumido = 0;
};

// The registered tables (by code) with their state and consumption.
// `mesas` holds Mesa; `espera` Venda_Espera and Mesa_Reserva (the back
// office's when the held sales live there).
Result<QList<MesaMapa>> lerMapaMesas(const data::Database &mesas, const data::Database &espera);

// The consumption of every table that has live held items, in one
// statement (Atualizar_Valor for all tiles at once).
Result<QHash<qint64, double>> consumoMesas(const data::Database &espera);

struct Reserva {
    qint64 mesa = 0;
    QString cliente; // upper case, up to 100
    QString fone; // up to 20
    QString observacao; // up to 50
    qint64 operador = 0;
};

inline const QString kMesaJaReservada = QStringLiteral("Esta mesa já está reservada !");
inline const QString kMesaOcupada = QStringLiteral("Esta mesa está ocupada e não pode ser reservada !");
inline const QString kReservaJaCancelada = QStringLiteral("A reserva desta mesa já tinha sido cancelada.");

// Reserves a table that is still free at this moment (another terminal may
// have reserved or occupied it since the map was read): Refused with the
// reason otherwise. The texts are stored as the program stores typed texts.
Status reservarMesa(data::Database &espera, const Reserva &r);

// Cancels the table's reservation; Refused when there was none any more.
Status cancelarReserva(data::Database &espera, qint64 mesa);

// The products priced as a percentage (service charges), by code.
Result<QList<qint64>> produtosServico(const data::Database &db);

// Removes the table's held rows of the service and cover products before
// the table goes to the sale screen, where they are entered afresh.
// A code of 0 is skipped.
Status apagarServicoCover(data::Database &espera, qint64 mesa, qint64 servico, qint64 cover);

// The closing screen's figures ("Fechar Mesa"), to the cent.
struct FechamentoMesa {
    double consumido = 0;
    double percentualServico = 0; // the service product's percentage, 0: none
    double cover = 0; // the cover product's price
    int pessoas = 1;

    double valorServico() const; // Calcular_Taxa_Servico
    double total() const;
    double porPessoa() const; // 0 when nobody
};

} // namespace pdv::sale
