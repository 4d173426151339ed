#pragma once

// What is printed when the customer pays an exchange's difference, by the
// exchange screen's print type: "F" a fiscal coupon of the goods taken,
// with the goods returned as its discount and each form paid with its own
// amount; "M" the payment receipt ("Recebimento da Troca") on the
// exchange's text printer; "X" nothing.

#include "contas/baixa.h"
#include "platform/result.h"
#include "trocas/troca.h"

#include <QStringList>

namespace pdv::data {
class Database;
class TerminalSettings;
} // namespace pdv::data
namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::trocas {

struct PagamentoTroca {
    qint64 codigo = 0;
    QList<LinhaTroca> levados;
    double devolvido = 0; // the goods returned, the coupon's discount
    contas::PagamentoCobranca pagamento;
    QString operador; // the seller: code + "-" + abbreviation
};

// The forms paid with their amounts, in the order the coupon and the
// receipt list them: "Dinheiro", "Cheque", "Cartão", "Ticket", "A Prazo".
QList<std::pair<QString, double>> formasPagas(const contas::PagamentoCobranca &p);

// The fiscal coupon. A coupon the printer did not open is reported in
// `avisos` ("Erro ao abrir o cupom: Retorno = " and the code) and printing
// goes on, as the printer may have opened it with a warning; a refusal
// later in the coupon cancels it and fails.
struct CupomTrocaImpresso {
    QStringList avisos;
};
Result<CupomTrocaImpresso> imprimirCupomTroca(const data::Database &db, fiscal::FiscalPrinter &impressora,
                                              const PagamentoTroca &t);

// The payment receipt's lines on a receipt `largura` columns wide.
QStringList Recebimento_Troca(const PagamentoTroca &t, int largura);
Status imprimirRecebimentoTroca(const data::TerminalSettings &settings, const PagamentoTroca &t, int largura,
                                int saltos);

inline const QString kErroAbrirCupom = QStringLiteral("Erro ao abrir o cupom: Retorno = ");

} // namespace pdv::trocas
