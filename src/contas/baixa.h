#pragma once

// Recording a receivables collection: the marked receivables settled with
// their share of what was received, the register's movements of each form,
// the cheques, the card receipts, and the residue still owed as a new
// receivable, all in one transaction of the back-office database. A
// receivable settled meanwhile on another terminal refuses the whole
// collection; nothing is written.

#include "contas/cobranca.h"
#include "data/database.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace pdv::contas {

// How the collection was paid (the "Recebimento" sub-screen).
struct PagamentoCobranca {
    double dinheiro = 0;
    double cheque = 0;
    double cartao = 0;
    double ticket = 0;
    double troco = 0;
    double desconto = 0; // R$ off the amount paid
    QList<payment::ChequeLinha> cheques; // the cheque window's list (Controlar_Cheque)
    QList<payment::CartaoLinha> cartoes; // the card window's lines (typed cards)
    // Store credit, only when an exchange's difference is paid: the
    // credit-sale window's customer and installments; `jurosCrediario` is
    // the plan's interest inside `crediario`.
    double crediario = 0;
    double jurosCrediario = 0;
    qint64 clienteCrediario = 0;
    QList<payment::ParcelaCrediario> parcelas;

    // The five fields added up, less the store credit's interest: what of
    // the amount due they cover.
    double recebido() const;
};

// The residue's due date and extra interest (the "Vencimento do Resíduo" window).
struct ResiduoCobranca {
    QDate vencimento;
    double juros = 0; // R$
};

struct CobrancaParaGravar {
    int terminal = 1;
    qint64 caixa = 0;
    qint64 operador = 0;
    qint64 cliente = 0;
    QDateTime agora;
    QList<ContaAberta> marcadas; // in grid order
    double juros = 0; // the screen's interest and surcharge, written on every row
    double acrescimo = 0;
    double aPagar = 0; // T
    double valorPago = 0; // P
    PagamentoCobranca pagamento;
    ResiduoCobranca residuo; // used when T > P
    bool controlarCheque = false; // Controlar_Cheque "S": each cheque kept
    bool lancamentoCartao = false; // Lancamento_Cartao "S": card cash-book entries
};

// One settled receivable's figures.
struct BaixaConta {
    qint64 codigo = 0;
    double recebido = 0; // Valor_Recebido
    double abatimento = 0; // Valor_Abatimento
    bool operator==(const BaixaConta &) const = default;
};

// The amount paid spread over the marked receivables in grid order: each
// but the last gets its "A Pagar" times r (P / T to the centavo), the last
// what is left of P less the discount, so the shares add up to exactly what
// was received. Should the rounded ratio leave the last share negative, the
// exact ratio is used for every row. `desconto` is in R$.
QList<BaixaConta> repartir(const QList<ContaAberta> &marcadas, double pago, double aPagar, double desconto);

// What refuses a collection before anything is written (the messages the
// screen shows): nothing to pay, a negative figure, a payment that does not
// add up, more paid than is due.
Status validarCobranca(const CobrancaParaGravar &c);

struct CobrancaGravada {
    QList<BaixaConta> baixas;
    qint64 residuo = 0; // the new receivable's code, 0 when none
    double valorResiduo = 0;
    QString avisoTerminal; // router mode: the terminal's copy failed (the collection stands)
};

// Records the collection in one transaction on `escritorio` (the back-office
// database). With `terminal` (router mode, another database), the register's
// movements and the cheques are also written there, after the commit.
Result<CobrancaGravada> gravarCobranca(data::Database &escritorio, data::Database *terminal,
                                       const CobrancaParaGravar &c);

inline const QString kContaJaRecebida =
    QStringLiteral("A conta %1 já foi recebida em outro terminal. Nada foi gravado.");
inline const QString kPagoMaiorQueDevido = QStringLiteral("O Valor Pago não pode ser maior que o valor A Pagar !!!");
inline const QString kPagamentoNaoConfere =
    QStringLiteral("As formas de pagamento não conferem com o valor recebido. Nada foi gravado.");
inline const QString kValorNegativo = QStringLiteral("Nenhum valor do recebimento pode ser negativo !!!");

} // namespace pdv::contas
