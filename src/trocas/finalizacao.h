#pragma once

// Finalising a saved exchange settles its difference (taken − returned):
//   - above 0 the customer pays it (cash, cheques, card, ticket, with change
//     and discount) and each form becomes a register movement 'X' tagged
//     with the exchange (change 'T', form 10);
//   - otherwise the customer's credit goes to the customer record, back in
//     cash (a movement 'D' of the negative difference), or onto a credit
//     voucher ("CONTRA VALE"): the exchange is then left with Finalizada
//     'V' until a sale spends it as a discount (the sale's recording sets
//     'S', once only).
// All of it in one transaction, and only while the exchange is still
// pending, so two terminals can never finalise one exchange twice.

#include "cashregister/caixa.h"
#include "contas/baixa.h"
#include "data/database.h"
#include "platform/result.h"

#include <QDateTime>
#include <QString>

namespace pdv::trocas {

enum class DestinoDiferenca {
    Pagamento, // the customer pays the difference
    CreditoCliente, // Cliente.Valor_Credito
    Dinheiro, // refunded from the register
    ContraVale, // a credit voucher spent later as a discount
};

struct FinalizacaoTroca {
    qint64 codigo = 0;
    int terminal = 1;
    cashregister::AlvoCaixa caixa;
    qint64 operador = 0;
    QDateTime agora;
    DestinoDiferenca destino = DestinoDiferenca::Dinheiro;
    contas::PagamentoCobranca pagamento; // with DestinoDiferenca::Pagamento
    bool controlarCheque = false; // Controlar_Cheque "S": each cheque kept
    bool lancamentoCartao = false; // Lancamento_Cartao "S"
    bool roteador = false; // the journal "tcx<code>.pdv"
    QString pastaJournal;
};

struct TrocaFinalizada {
    double diferenca = 0;
    qint64 cliente = 0;
    QString journal;
    QString avisoJournal;
};

Result<TrocaFinalizada> finalizarTroca(data::Database &db, const FinalizacaoTroca &f);

inline const QString kTrocaNaoPendente =
    QStringLiteral("A troca %1 já foi finalizada (talvez em outro terminal). Nada foi gravado.");
inline const QString kTrocaNaoEncontrada = QStringLiteral("Troca não encontrada !!!");
inline const QString kClienteNaoEncontrado = QStringLiteral("Cliente não encontrado !!!");
inline const QString kPagamentoNaoConfere =
    QStringLiteral("As formas de pagamento não conferem com o valor da diferença. Nada foi gravado.");
inline const QString kDestinoInvalido = QStringLiteral("A diferença desta troca não pode ser acertada assim.");

} // namespace pdv::trocas
