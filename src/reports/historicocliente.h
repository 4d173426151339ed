#pragma once

// The receivables history of a customer (what R_Hist_C shows): every
// receivable with how it stands, read-only.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::reports {

// How a receivable stands, as the window's legend explains its colours.
enum class SituacaoConta {
    Aberta, // open, not yet due: black
    Atrasada, // open and overdue, or paid after its due date: green
    PagaEmDia, // paid on or before its due date: blue
    Impagavel, // marked unpayable (Impagavel "S"), whatever its dates: red
};

struct ContaHistorico {
    qint64 codigo = 0; // Contas_Receber.Codigo (the "Venda" column)
    std::optional<qint64> parcela; // Null stays empty
    QDate emissao;
    QDate vencimento;
    QDate baixa; // invalid while open
    std::optional<double> valor;
    bool baixada = false; // Baixa "S" or a payment date
    bool impagavel = false;

    // Paid after its due date (the paid-late mark).
    bool pagaComAtraso() const { return baixa.isValid() && vencimento.isValid() && baixa > vencimento; }
    SituacaoConta situacao(const QDate &hoje) const;
};

struct HistoricoCliente {
    QString nome; // "" for an unknown customer
    QList<ContaHistorico> contas;
};

// The customer's name and every receivable of the customer, in code order.
Result<HistoricoCliente> lerHistoricoCliente(const data::Database &db, qint64 cliente);

} // namespace pdv::reports
