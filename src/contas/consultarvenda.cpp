/*
 * A read-only dialog showing one sale: four labels in a form above a six-column item grid, all
 * filled once in the constructor from the PedidoVenda passed in. Nothing is read from the database
 * here; casasQtde sets the decimals of the quantity column and casasValor those of the unit price
 * and total.
 */
#include "contas/consultarvenda.h"

#include "ui/fields.h"
#include "ui/widgetbuilders.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::contas {

ConsultarVenda::ConsultarVenda(const documents::PedidoVenda &v, int casasQtde, int casasValor, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Consultar_Venda"));
    setWindowTitle(QStringLiteral("Consultar Venda"));
    auto *layout = new QVBoxLayout(this);
    auto *dados = new QFormLayout;
    layout->addLayout(dados);
    dados->addRow(QStringLiteral("Venda"), ui::rotulo(this, QStringLiteral("lblVenda"), QString::number(v.codigo)));
    dados->addRow(QStringLiteral("Data/Hora Emissão"),
                  ui::rotulo(this, QStringLiteral("lblData"), v.data.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    // The coupon number padded with zeros to 6 digits, so 1234 shows as "001234".
    dados->addRow(QStringLiteral("Nº Cupom Fiscal (COO)"),
                  ui::rotulo(this, QStringLiteral("lblCupom"),
                             QStringLiteral("%1").arg(v.codigoCupomFiscal, 6, 10, QLatin1Char('0'))));
    // Seller code 0 leaves the label blank; otherwise code and abbreviation joined by a dash, as
    // in "7-JS".
    dados->addRow(QStringLiteral("Vendedor"),
                  ui::rotulo(this, QStringLiteral("lblVendedor"),
                             v.vendedor != 0 ? QString::number(v.vendedor) + QLatin1Char('-') + v.vendedorAbreviacao
                                             : QString()));

    // The row count is fixed from the items before any cell is set, so setItem always has a row to
    // fill.
    auto *grade = new QTableWidget(int(v.itens.size()), 6, this);
    grade->setObjectName(QStringLiteral("grdItens"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Unidade"),
                                      QStringLiteral("Qtde."), QStringLiteral("Unitário"), QStringLiteral("Total")});
    grade->verticalHeader()->hide();
    // No edit triggers, so the cells cannot be edited in place.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < v.itens.size(); ++r) {
        const documents::ItemPedido &i = v.itens.at(r);
        const QStringList celulas{QString::number(i.produto),
                                  i.nome,
                                  i.unidade,
                                  ui::Formatar_Numero(i.quantidade, casasQtde),
                                  ui::Formatar_Numero(i.unitario, casasValor),
                                  ui::Formatar_Numero(i.total, casasValor)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            // Columns 3 to 5 (quantity, unit price, total) are right-aligned; the code, name and
            // unit stay left.
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(r, c, item);
        }
    }
    // Stretch factor 1 gives the grid the extra height when the dialog grows.
    layout->addWidget(grade, 1);
    resize(640, 360);
}

} // namespace pdv::contas
