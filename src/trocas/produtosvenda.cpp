/*
 * A dialog that lists a sale's items so the user can choose what the customer returns and how
 * much. The only selection state is the text of the grid cells: an "X" in Devolver and the number
 * in QtdeDevolvida. devolucoes reads back the rows that have both. A click or Space on Devolver
 * toggles a row's full quantity, and typing a quantity sets or clears the mark and caps it at what
 * was sold. Every change recomputes both totals. m_editando stops the grid's cellChanged from
 * reacting to the dialog's own cell updates.
 */
#include "trocas/produtosvenda.h"

#include "platform/prompter.h"
#include "ui/fields.h"
#include "ui/widgetbuilders.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::trocas {

namespace {

// Column indexes in grid order; Colunas is their count and sizes the table.
enum Coluna { Devolver, Codigo, Produto, Referencia, Quantidade, Unitario, Total, QtdeDevolvida, Colunas };

// A read-only cell. Only QtdeDevolvida is made with default flags, so it is the one column the
// user can type in.
QTableWidgetItem *fixo(const QString &texto)
{
    auto *i = new QTableWidgetItem(texto);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

ProdutosVenda::ProdutosVenda(QList<ItemVendido> itens, const QHash<qint64, double> &devolvidos, Prompter &prompter,
                             int casasQtde, QWidget *parent)
    : QDialog(parent), m_itens(std::move(itens)), m_prompter(prompter), m_casasQtde(casasQtde)
{
    setObjectName(QStringLiteral("Produtos_Venda"));
    setWindowTitle(QStringLiteral("Produtos da Venda"));
    auto *raiz = new QVBoxLayout(this);
    grdProdutos = new QTableWidget(int(m_itens.size()), Colunas, this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setHorizontalHeaderLabels({QStringLiteral("Devolver"), QStringLiteral("Código"),
                                            QStringLiteral("Produto"), QStringLiteral("Referência"),
                                            QStringLiteral("Quantidade"), QStringLiteral("Unitário"),
                                            QStringLiteral("Total"), QStringLiteral("Qtde Devolvida")});
    grdProdutos->verticalHeader()->hide();
    QFont negrito = grdProdutos->font();
    negrito.setBold(true);
    for (int r = 0; r < m_itens.size(); ++r) {
        const ItemVendido &i = m_itens[r];
        // A product already in the returned grid opens marked, with the quantity already returned.
        const double ja = devolvidos.value(i.produto, 0);
        auto *marca = fixo(ja > 0 ? QStringLiteral("X") : QString());
        marca->setForeground(Qt::red);
        marca->setFont(negrito);
        grdProdutos->setItem(r, Devolver, marca);
        grdProdutos->setItem(r, Codigo, fixo(QString::number(i.produto)));
        grdProdutos->setItem(r, Produto, fixo(i.nome));
        grdProdutos->setItem(r, Referencia, fixo(i.referencia));
        grdProdutos->setItem(r, Quantidade, fixo(ui::Formatar_Numero(i.quantidade, m_casasQtde)));
        grdProdutos->setItem(r, Unitario, fixo(ui::Formatar_Numero(i.unitario, 2)));
        grdProdutos->setItem(r, Total, fixo(ui::Formatar_Numero(i.unitario * i.quantidade, 2)));
        grdProdutos->setItem(r, QtdeDevolvida,
                             new QTableWidgetItem(ja > 0 ? ui::Formatar_Numero(ja, m_casasQtde) : QString()));
    }
    // Space and Delete on the grid are handled in eventFilter.
    grdProdutos->installEventFilter(this);
    connect(grdProdutos, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == Devolver)
            alternar(r);
    });
    // cellChanged also fires when the code itself sets text. m_editando skips those calls, so
    // alternar and quantidadeEditada do not set each other off.
    connect(grdProdutos, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (c == QtdeDevolvida && !m_editando)
            quantidadeEditada(r);
    });
    raiz->addWidget(grdProdutos);
    raiz->addWidget(ui::rotulo(this, QStringLiteral("lblDica"), kDica));
    auto *totais = new QHBoxLayout;
    lblTotal = ui::rotulo(this, QStringLiteral("lblTotal"));
    lblTotal_Selecionado = ui::rotulo(this, QStringLiteral("lblTotal_Selecionado"));
    totais->addWidget(lblTotal);
    totais->addWidget(lblTotal_Selecionado);
    raiz->addLayout(totais);
    auto *botoes = new QHBoxLayout;
    auto *cmdOK = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto *cmdCancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    raiz->addLayout(botoes);
    // Totals are filled before the first change so the labels are never blank.
    somar();
    resize(760, 360);
}

double ProdutosVenda::devolvida(int linha) const
{
    // A missing cell counts as zero.
    const QTableWidgetItem *i = grdProdutos->item(linha, QtdeDevolvida);
    return i ? ui::Valor_Numerico(i->text()) : 0;
}

void ProdutosVenda::alternar(int linha)
{
    // Rows out of range are ignored, such as -1 from currentRow when nothing is selected.
    if (linha < 0 || linha >= m_itens.size())
        return;
    m_editando = true;
    const bool marcado = grdProdutos->item(linha, Devolver)->text() == QLatin1String("X");
    // Marking fills in the full sold quantity; unmarking clears both the mark and the quantity.
    grdProdutos->item(linha, Devolver)->setText(marcado ? QString() : QStringLiteral("X"));
    grdProdutos->item(linha, QtdeDevolvida)
        ->setText(marcado ? QString() : ui::Formatar_Numero(m_itens[linha].quantidade, m_casasQtde));
    m_editando = false;
    somar();
}

void ProdutosVenda::quantidadeEditada(int linha)
{
    m_editando = true;
    double q = devolvida(linha);
    // The tolerance is half a thousandth. With 2 sold, 2.0004 is accepted, while 2.001 warns and
    // is cut to 2.
    if (q > m_itens[linha].quantidade + 0.0005) {
        m_prompter.warn(QStringLiteral("A quantidade devolvida não pode ser maior que a quantidade vendida!"));
        q = m_itens[linha].quantidade;
    }
    // The quantity is rewritten in the dialog's format. A result of zero or less clears both the
    // quantity and the mark.
    grdProdutos->item(linha, QtdeDevolvida)->setText(q > 0 ? ui::Formatar_Numero(q, m_casasQtde) : QString());
    grdProdutos->item(linha, Devolver)->setText(q > 0 ? QStringLiteral("X") : QString());
    m_editando = false;
    somar();
}

void ProdutosVenda::somar()
{
    // Total is the value of all items sold; the selected total is the unit price times the
    // returned quantity. Two units at 10 with one returned give 20 and 10.
    double total = 0, selecionado = 0;
    for (int r = 0; r < m_itens.size(); ++r) {
        total += m_itens[r].unitario * m_itens[r].quantidade;
        selecionado += m_itens[r].unitario * devolvida(r);
    }
    lblTotal->setText(QStringLiteral("Total: ") + ui::Formatar_Numero(total, 2));
    lblTotal_Selecionado->setText(QStringLiteral("Total Selecionado: ") + ui::Formatar_Numero(selecionado, 2));
}

QList<ProdutosVenda::Devolucao> ProdutosVenda::devolucoes() const
{
    QList<Devolucao> d;
    for (int r = 0; r < m_itens.size(); ++r)
        if (grdProdutos->item(r, Devolver)->text() == QLatin1String("X") && devolvida(r) > 0)
            d << Devolucao{m_itens[r], devolvida(r)};
    return d;
}

bool ProdutosVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdProdutos && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int r = grdProdutos->currentRow();
        if (k->key() == Qt::Key_Space && grdProdutos->currentColumn() == Devolver) {
            alternar(r);
            return true;
        }
        // Clearing the text triggers cellChanged while m_editando is false, so quantidadeEditada
        // then clears the mark and re-sums as well.
        if (k->key() == Qt::Key_Delete && grdProdutos->currentColumn() == QtdeDevolvida && r >= 0) {
            grdProdutos->item(r, QtdeDevolvida)->setText(QString());
            return true;
        }
    }
    // Other keys and objects get default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::trocas
