#pragma once

// The payment booklet ("carnê") of a credit sale: one page per
// installment, printed in fixed columns on a dot-matrix printer loaded
// with pre-printed booklet forms (the port of the "carne" document), and
// the credit-sale text of the fiscal printer's linked voucher.
//
// After the sale is recorded (its transaction committed):
//
//     payment::CarneVenda carne = payment::carneDaVenda(codigoVenda, resultado);
//     if (config.sim("Imprimir_Carne") && carne.cliente > 0 && the operator confirms kConfirmarCarne)
//         if (Status s = payment::imprimirCarne(*ctx.settings, carne, hoje); !s)
//             show s.message();
//     if (payment::carneFiscalPendente(config, resultado, usarTef))
//         payment::imprimirCarneFiscal(*ctx.fiscal, carne, true);
//
// or payment::imprimirCarnesDaVenda (crediariofabrica.h), which does all of
// that with the messages.

#include "data/terminalsettings.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::data {
class Configuracao;
}
namespace pdv::documents {
class TextPrinter;
}
namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::payment {

inline const QString kConfirmarCarne = QStringLiteral("Clique Ok para Imprimir os carnês !!!");
inline const QString kImprimindoCarne = QStringLiteral("Imprimindo Carnê. Aguarde ...");

// One page of the booklet (Imprimir_Folha_Carne), its arguments as texts.
struct FolhaCarne {
    QString venda; // sale code
    qint64 cliente = 0;
    QString nome;
    QStringList vencimentos; // due dates "dd/mm/yyyy" of the installments, in order
    QStringList valores; // their values
    QString hoje; // "dd/mm/yyyy"
    double total = 0; // the credit total
    int ordem = 0; // this page's ordinal, from 1
    int paginas = 0;
    QString vencimento; // this installment's due date and value
    QString valor;
    bool ultima = false; // the last page: 18 more empty lines bring the form out
};

// A line of a page: a printer command sent as it is, then the text (CR LF
// ends it).
struct LinhaCarne {
    QByteArray comando;
    QString texto;
    bool operator==(const LinhaCarne &) const = default;
};

// The page's lines. Data fields lose control characters; line 4 (the
// customer's) loses its accents.
QList<LinhaCarne> linhasFolhaCarne(const FolhaCarne &folha);

// Writes the lines; the first failure stops and is returned.
Status imprimirFolhaCarne(documents::TextPrinter &impressora, const FolhaCarne &folha);

// A sale's booklet: its customer and installments.
struct CarneVenda {
    QString venda;
    qint64 cliente = 0;
    QString nome;
    QList<ParcelaCrediario> parcelas;
    double total = 0;

    bool vazio() const { return cliente <= 0 || parcelas.isEmpty(); }
};

// The booklet of a recorded sale from its payment: the credit window's
// installments (the finance company's when the sale went to a CDC, which
// then prints its own booklet and none is made here).
CarneVenda carneDaVenda(const QString &codigoVenda, const Resultado_Pagamento &pagamento);

// The pages of a booklet: one per installment, each listing the first
// `entradas` installments (the sale provides eight, the collection seven).
QList<FolhaCarne> folhasCarne(const CarneVenda &carne, const QDate &hoje, int entradas = 8);

// Opens the "carne" port, prints every page and closes it.
Status imprimirCarne(const data::TerminalSettings &settings, const CarneVenda &carne, const QDate &hoje,
                     int entradas = 8);

// The credit-sale voucher's text (the same as the fiscal closing's):
// contract, customer and one line per installment.
QString textoCarneFiscal(const CarneVenda &carne);

// Whether the linked voucher of a credit sale is still to print after the
// recording: Crediario_Vinculado "S", a fiscal sale on credit with a
// customer, and the fiscal closing did not print it already (it leaves it
// out when the card client took a card payment).
bool carneFiscalPendente(const data::Configuracao &config, const Resultado_Pagamento &pagamento, bool usarTef);

// Prints the voucher on a Bematech model, linked to the "Cliente" payment
// or, after a card sale, as a managerial report. False when the model has
// no such voucher (nothing printed).
Result<bool> imprimirCarneFiscal(fiscal::FiscalPrinter &impressora, const CarneVenda &carne, bool comoRelatorio);

} // namespace pdv::payment
