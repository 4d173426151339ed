#pragma once

// The printouts of a receivables collection on the "recebimento" printer:
// the receipt ("COMPROVANTE DE RECEBIMENTO", as many copies as
// Vias_Recebimento_Cliente), the customer's remaining debts and the residue
// note. The lines are made here without a printer so they can be checked;
// accents and control characters are removed by the text printer.

#include "contas/baixa.h"
#include "data/database.h"
#include "data/terminalsettings.h"
#include "platform/result.h"

#include <QDateTime>
#include <QStringList>

namespace pdv {
class Waiter;
}

namespace pdv::contas {

// The paid-accounts block: a heading and one line per settled receivable.
QStringList linhasContasPagas(const QList<ContaAberta> &pagas);

// Imprimir_Debitos_Cliente: the customer's open receivables one per line,
// or with `resumo` only their total; nothing when none is open. Read on
// the connection given (the one the collection was recorded on).
Result<QStringList> debitosCliente(const data::Database &db, qint64 cliente, bool resumo);

struct ComprovanteCobranca {
    QString nomeCliente;
    double valorPago = 0;
    PagamentoCobranca pagamento;
    QStringList contasPagas; // empty: not printed
    bool formasPagamento = false; // Rec_Cli_Impr_Forma_Pgto
    QStringList debitos; // debitosCliente, when printed
};

// The body of one copy, between the shop's heading and footer.
QStringList linhasComprovante(const ComprovanteCobranca &c);

// The debt statement ("&Imprimir"): every receivable of the grid, marked
// or not, the subtotal of their values, the interest and the total to pay.
QStringList linhasExtrato(qint64 cliente, const QString &nome, const QList<ContaAberta> &contas);

// The residue note the customer signs.
QStringList linhasResiduo(const QString &nomeCliente, double residuo);

struct ImpressaoCobranca {
    const data::TerminalSettings *settings = nullptr;
    Waiter *waiter = nullptr;
    QDateTime agora;
    int saltos = 0; // Saltos: blank lines that feed the paper out
};

// Each copy: the heading (56 columns, with its date line), the body, the
// footer, `saltos` blank lines. The first failure stops and is returned.
Status imprimirComprovante(const ImpressaoCobranca &imp, const QStringList &corpo, int vias);

// The statement: the heading (48 columns, no date line), the lines, `saltos`.
Status imprimirExtrato(const ImpressaoCobranca &imp, const QStringList &linhas);

// The residue note on the same printer.
Status imprimirResiduo(const ImpressaoCobranca &imp, const QStringList &linhas);

} // namespace pdv::contas
