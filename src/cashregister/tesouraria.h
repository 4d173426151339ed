#pragma once

// One entry of the back-office cash book (Caixa_Movimentacao), as the
// register closing books the declared values into the treasury. The card
// receipts and the finance company's share of a sale write the same entry.

#include "data/database.h"
#include "data/journal.h"

#include <QDate>
#include <QTime>

namespace pdv::cashregister {

// Accounting form codes of the entries.
namespace formaContabil {
constexpr int Dinheiro = 0;
constexpr int Cheque = 1;
constexpr int ChequePrazo = 2;
constexpr int Cartao = 3;
constexpr int OutroCartao = 4;
constexpr int Ticket = 5;
constexpr int Crediario = 6;
} // namespace formaContabil

struct LancamentoTesouraria {
    int formaContabil = 0;
    QString numeroDocumento; // "" or "0": the next free number
    QString contaCorrente; // "": "1"
    QDate data; // invalid: today
    QTime hora; // invalid: now
    QString contaContabil; // "": the account configured for the form, else 1
    double valor = 0; // 0: nothing is written
    QString entradaSaida; // "E" or "S"; anything else is "E"
    qint64 documento = 0;
    QString tipo; // "1", "2" or "3"; anything else is "1"
    QString docMerc; // "": Null
    QString nDocMerc; // first 20 characters
    QString docBancario; // "": Null
    QString nDocBancario; // first 20 characters
    QString descricao;
    qint64 operador = 0; // 0: the logged-in operator
    int bloqueado = 0;
    qint64 codigoCheque = 0;
    qint64 codigoCartao = 0;
};

struct ContextoTesouraria {
    bool lancamentoCartao = false; // Lancamento_Cartao "S": entries are kept at all
    bool roteador = false; // router mode: the back-office writes the entry from the journal
    qint64 operadorLogado = 0;
    QDateTime agora;
};

// The character that stands for the document number in a journaled entry:
// the back-office puts its own next number there.
inline constexpr QChar kBuracoNumeroDocumento = QChar(2);

// Writes the entry inside the caller's transaction (the caller holds the
// lock of Caixa_Movimentacao). In router mode it is not run here: it is
// added to `journal` with the document number left for the back-office.
// Nothing happens unless Lancamento_Cartao is "S" or when the value is 0.
Status Lancar_Caixa_Movimentacao(data::Database &db, data::Journal *journal, const LancamentoTesouraria &l,
                                 const ContextoTesouraria &ctx);

} // namespace pdv::cashregister
