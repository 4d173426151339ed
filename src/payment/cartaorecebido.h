#pragma once

// The accounting of card payments taken without the card client: each card
// line becomes the receipts the card company will pay (one per row of the
// card type's schedule, Cartao_Dias, with the company's share taken off),
// the cash-book entries of those receipts when accounting entries are on,
// and one card movement in the register's ledger.
//
// Called by the recordings of a sale, a receivable payment and an exchange
// inside THEIR transaction; nothing here begins or ends one, and a failing
// statement is returned to the caller, whose transaction then rolls back.

#include "cashregister/tesouraria.h"
#include "data/database.h"
#include "data/journal.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QDateTime>
#include <QList>

namespace pdv::payment {

// Whose document the receipts belong to.
enum class ModoCartao {
    Venda = 0, // Cartao_Recebido.Venda, Caixa_Movimentacao_PDV.Venda with Tipo 'V'
    Recebimento = 1, // .Recebimento, .Documento with 'R' (the receivable payment passes key 0)
    Troca = 2, // .Codigo_Troca, .Codigo_Troca with 'X'
};

struct ContextoCartao {
    int terminal = 1; // Numero_PDV
    qint64 caixa = 0; // the open register (Caixa_Aberto)
    QDateTime agora; // today (due dates) and the movement's time
    bool roteador = false; // router mode: receipts and cash book go to the journal only
    bool lancamentoCartao = false; // Lancamento_Cartao "S": cash-book entries
    qint64 operador = 0; // the operator logged in
};

// One expected receipt of a card line, as it is written.
struct RecebivelCartao {
    qint64 cartao = 0;
    QDate vencimento;
    double valor = 0; // the line's share with its interest
    double valorFinal = 0; // after the card company's share (Descontado)
};

// The receipts a card line gives, from the card type's schedule.
Result<QList<RecebivelCartao>> recebiveisCartao(const data::Database &db, const CartaoLinha &linha, const QDate &hoje);

// Gravar_Cartao_Recebido: for each card line, in order, its receipts
// (Cartao_Recebido), their cash-book entries (Lancar_Caixa_Movimentacao,
// form 3 for a debit card, 4 for the others) and the card movement of the
// register (Caixa_Movimentacao_PDV, form 3). In router mode with a journal
// the receipts and the cash book are only journaled (the back office
// writes them when it replays the document); the card movement is written
// here and journaled. The caller holds the lock of Caixa_Movimentacao when
// accounting entries are on (their numbers are Max + 1).
Status Gravar_Cartao_Recebido(data::Database &db, data::Journal *journal, const QList<CartaoLinha> &cartoes,
                              qint64 chave, ModoCartao modo, const ContextoCartao &ctx);

// One cash-book entry (the finance company's share of a CDC sale, the
// register closing): the cash register's routine, the same one the card
// receipts use.
using cashregister::Lancar_Caixa_Movimentacao;

} // namespace pdv::payment
