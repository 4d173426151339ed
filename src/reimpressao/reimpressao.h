#pragma once

// Printing a recorded sale again, without widgets: the day's sales of the
// terminal, the receipt again on the text printer (or the sale's order
// form), and the fiscal coupon of a sale recorded without one.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/terminalsettings.h"
#include "documents/pedidodados.h"
#include "fiscal/fiscalprinter.h"
#include "sale/comandosultimavenda.h"

#include <QDateTime>
#include <QList>

#include <functional>

namespace pdv {
class Waiter;
}

namespace pdv::reimpressao {

struct VendaDoDia {
    qint64 codigo = 0;
    QDateTime data;
    double total = 0;
};

// The terminal's sales of `dia` that were not cancelled, the latest first.
Result<QList<VendaDoDia>> vendasDoDia(const data::Database &db, int terminal, const QDate &dia);

struct ServicosReimpressao {
    data::Database *db = nullptr; // the terminal's
    // Where the sales are read (a router terminal reads the back office);
    // null: `db`.
    const data::Database *origem = nullptr;
    const data::Configuracao *config = nullptr;
    const data::TerminalSettings *settings = nullptr;
    fiscal::FiscalPrinter *impressora = nullptr;
    Waiter *waiter = nullptr;
    int terminal = 1;
    QDateTime agora;
    QString operador; // the abbreviation of the operator logged in
    // The order form's page report on the system printer.
    std::function<Status(const documents::PedidoVenda &)> grafico;
};

// Imprimir_Cupom on the text printer: the receipt of the sale rebuilt
// from its records, on the reprint port. A sale that is not there prints
// nothing.
Status Imprimir_Cupom_Matricial(const ServicosReimpressao &s, qint64 venda);

// What a text-printer reprint prints: with Tipo_Impressao_Venda "C" the
// receipt, otherwise the sale's order form `vias` times.
Status imprimirNaMatricial(const ServicosReimpressao &s, qint64 venda, int vias);

// Imprimir_Cupom on the fiscal printer: the sale as a fiscal coupon,
// marked fiscal once the coupon closed; refused for a sale already on a
// coupon, a cancelled one, and on a model that cannot print it.
sale::CupomUltimaVenda Imprimir_Cupom_Fiscal(const ServicosReimpressao &s, qint64 venda);

// What the operator is told of a fiscal reprint ("" when nothing).
QString mensagemFiscal(const sale::CupomUltimaVenda &r);

inline const QString kFiscalJaImpressa = QStringLiteral("Esta venda já foi impressa no ECF !!!");
inline const QString kFiscalSemSuporte =
    QStringLiteral("A impressora fiscal configurada não reimprime vendas: nada foi impresso.");
inline const QString kFiscalSemVenda = QStringLiteral("Venda não encontrada !!!");

} // namespace pdv::reimpressao
