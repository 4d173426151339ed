// The payment plan grid of the payment screen: drawing the model's plans
// and moving on them.

#include "payment/pagto2.h"

#include <QHeaderView>
#include <QTableWidget>

namespace pdv::payment {

namespace {

// Background for header rows and for empty plan cells.
const QColor kCinzaClaro(0xE0, 0xE0, 0xE0);
// Background for the selected row.
const QColor kAmareloClaro(0xFF, 0xFF, 0xC0);

int larguraPixels(int twips)
{
    // Model widths are in twips, at 15 per pixel; for example, 1500 gives 100 px.
    return twips / 15;
}

} // namespace

void Pagto2::gradePreenchida()
{
    const GradePlanos &grade = m_modelo->grade();
    // Signals are blocked so that rebuilding the grid does not report current-cell changes.
    // m_linhaPintada is reset because no row stays painted.
    const QSignalBlocker bloqueio(Sp);
    Sp->clear();
    Sp->setColumnCount(int(grade.titulos.size()));
    Sp->setHorizontalHeaderLabels(grade.titulos);
    Sp->setRowCount(int(grade.linhas.size()));
    for (int c = 0; c < grade.larguras.size(); ++c) {
        Sp->setColumnWidth(c, larguraPixels(grade.larguras[c]));
        // A width of zero hides the column.
        Sp->setColumnHidden(c, grade.larguras[c] == 0);
    }
    for (int r = 0; r < grade.linhas.size(); ++r) {
        const LinhaGrade &l = grade.linhas[r];
        for (int c = 0; c < l.celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(l.celulas[c]);
            item->setTextAlignment(c <= kColParcelas && c >= 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                               : Qt::AlignRight | Qt::AlignVCenter);
            if (l.cabecalho) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(kCinzaClaro);
            }
            Sp->setItem(r, c, item);
        }
        pintarLinha(r, false);
    }
    m_linhaPintada = -1;
}

void Pagto2::selecionarLinha(int linha, bool aplicar)
{
    // With aplicar false, the move is silent and no plan is applied. A null blocker blocks
    // nothing.
    const QSignalBlocker bloqueio(aplicar ? nullptr : Sp);
    Sp->setCurrentCell(linha, 1);
}

void Pagto2::pintarLinha(int linha, bool selecionada)
{
    const GradePlanos &grade = m_modelo->grade();
    if (linha < 0 || linha >= Sp->rowCount() || linha >= grade.linhas.size())
        return;
    // Header rows keep their own colouring.
    if (grade.linhas[linha].cabecalho)
        return;
    for (int c = 0; c < Sp->columnCount(); ++c) {
        QTableWidgetItem *item = Sp->item(linha, c);
        if (!item)
            continue;
        if (selecionada)
            item->setBackground(kAmareloClaro);
        else
            item->setBackground(c >= 1 && item->text().isEmpty() ? kCinzaClaro : QColor(Qt::white));
    }
}

void Pagto2::moverGrade(int passo)
{
    if (Sp->isHidden() || Sp->rowCount() == 0)
        return;
    const int aplicada = m_modelo->linhaAplicada();
    // With no applied row, a forward step lands on row 0 and a backward step is clamped to 0 as
    // well. Otherwise the step moves from the applied row and stops at the ends.
    int linha = (aplicada < 0 ? (passo > 0 ? -1 : 0) : aplicada) + passo;
    linha = std::clamp(linha, 0, Sp->rowCount() - 1);
    Sp->setFocus();
    // Setting the cell that is already current would change nothing, so that row is applied
    // directly.
    if (linha == Sp->currentRow())
        m_modelo->aplicarLinha(linha);
    else
        Sp->setCurrentCell(linha, 1);
}

} // namespace pdv::payment
