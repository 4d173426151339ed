// The two installment grids of the credit window.

#include "payment/crediariojanela.h"

#include "ui/fields.h"

#include <QTableWidget>

namespace pdv::payment {

namespace {

const QColor kAzul(0, 0, 255);

// Cells are left-aligned unless told otherwise; setItem hands each one to the table.
QTableWidgetItem *celula(const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(alinhamento);
    return i;
}

} // namespace

// --- the grids --------------------------------------------------------------

void CrediarioJanela::mostrarParcelas()
{
    // Rows go first, so an empty list leaves an empty grid with no Total row.
    Sp->setRowCount(0);
    if (m_mostradas.isEmpty())
        return;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    // One extra row for the total: 3 installments fill rows 0 to 2 and the total goes in row 3.
    Sp->setRowCount(int(m_mostradas.size()) + 1);
    for (int r = 0; r < m_mostradas.size(); ++r) {
        const ParcelaCrediario &p = m_mostradas[r];
        Sp->setItem(r, 0, celula(QString::number(p.parcela)));
        Sp->setItem(r, 1, celula(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        Sp->setItem(r, 2, celula(ui::Formatar_Numero(p.valor, 2), direita));
    }
    const int t = int(m_mostradas.size());
    Sp->setItem(t, 0, celula(QString()));
    Sp->setItem(t, 1, celula(QStringLiteral("Total")));
    Sp->setItem(t, 2, celula(ui::Formatar_Numero(totalParcelas(m_mostradas), 2), direita));
    // The whole total row is blue.
    for (int c = 0; c < 3; ++c)
        Sp->item(t, c)->setForeground(kAzul);
}

void CrediarioJanela::mostrarParcelasCdc()
{
    Sp2->setRowCount(0);
    if (m_mostradasCdc.isEmpty())
        return;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    Sp2->setRowCount(int(m_mostradasCdc.size()) + 1);
    for (int r = 0; r < m_mostradasCdc.size(); ++r) {
        const ParcelaCrediario &p = m_mostradasCdc[r];
        Sp2->setItem(r, 0, celula(QString::number(p.parcela)));
        Sp2->setItem(r, 1, celula(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        Sp2->setItem(r, 2, celula(ui::Formatar_Numero(p.valor, 2), direita));
    }
    const int t = int(m_mostradasCdc.size());
    // Here the Total label goes in the first column, in bold, and only the label and the sum are
    // blue.
    auto *total = celula(QStringLiteral("Total"));
    QFont negrito = total->font();
    negrito.setBold(true);
    total->setFont(negrito);
    total->setForeground(kAzul);
    Sp2->setItem(t, 0, total);
    Sp2->setItem(t, 1, celula(QString()));
    Sp2->setItem(t, 2, celula(ui::Formatar_Numero(totalParcelas(m_mostradasCdc), 2), direita));
    Sp2->item(t, 2)->setForeground(kAzul);
}

} // namespace pdv::payment
