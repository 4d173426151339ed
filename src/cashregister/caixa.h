#pragma once

// The cash register ("caixa") of a terminal: its number and state, and the
// fixed names of the payment forms its value fields stand for.

#include "data/database.h"
#include "platform/result.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace pdv::cashregister {

// The six value fields of the register screen, by form code 1..6.
constexpr int kFormas = 6;
using Valores = std::array<double, kFormas>; // index 0 is form 1

// Form codes written in Forma of the register tables.
namespace forma {
constexpr int Dinheiro = 1;
constexpr int ChequeVista = 2;
constexpr int Cartao = 3;
constexpr int APrazo = 4;
constexpr int Ticket = 5;
constexpr int ChequePrazo = 6;
constexpr int TrocoRecebimento = 9; // change given in a receivable payment
constexpr int TrocoTroca = 10; // change given in an exchange
} // namespace forma

// Operation codes of Tipo_Operacao: 1 opens, 2 closes, 3 and above move money.
namespace operacao {
constexpr int Abertura = 1;
constexpr int Fechamento = 2;
constexpr int PrimeiroMovimento = 3;
constexpr int EnvioTesouraria = 4;
} // namespace operacao

// "Dinheiro", "Cheque à Vista", "Cartão", "À Prazo", "Ticket", "Cheque à Prazo".
QString rotuloForma(int forma);

// Whose register: the terminal's, or with Multi_Caixa the active user's on it.
struct AlvoCaixa {
    int terminal = 1;
    bool multiCaixa = false;
    qint64 usuario = 0;
};

// Caixa_Aberto: the number of the open register, 0 when there is none. The
// newest register of the terminal (of the user with Multi_Caixa) is the open
// one when it has no closing date; a newer closed register means none is
// open, whatever older rows say.
Result<qint64> Caixa_Aberto(const data::Database &db, const AlvoCaixa &alvo);

// The opening time of the newest register (open or closed); nullopt when the
// terminal (user) never opened one.
Result<std::optional<QDateTime>> ultimaAbertura(const data::Database &db, const AlvoCaixa &alvo);

// The marker on the first line of cash register journals (opening journals
// excepted): the back-office tells them from sale journals by it.
inline const QString kMarcadorJournalCaixa = QStringLiteral("7351");

// The cash a closing carries over (Abertura_Caixa) belongs to its terminal.
// Rows from before the table had a terminal count for whichever terminal
// reads them, as they always did, until that terminal's next opening or
// closing replaces them. Bound value: the terminal.
inline const QString kApagarAberturaCaixa = QStringLiteral("DELETE FROM Abertura_Caixa WHERE PDV = ? OR PDV IS NULL");

// Money as the screens and printouts show it: "#,###,##0.00".
QString dinheiro(double valor);

} // namespace pdv::cashregister
