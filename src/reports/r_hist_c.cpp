/*
 * Builds the customer history dialog in one pass inside the constructor: the customer's name, a
 * read-only table with one row per receivable, and a colour legend. Each row's text colour comes
 * from cor applied to the account's situation as of the given hoje date. The legend labels are
 * coloured with the same cor, so the legend and the rows cannot drift apart. Missing values, such
 * as an invalid date, no parcel number or no amount, show as empty cells.
 */
#include "reports/r_hist_c.h"

#include "ui/fields.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::reports {

namespace {

QString dataOuVazio(const QDate &d)
{
    // An invalid date, such as an account not yet paid off, gives an empty cell instead of text.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLabel *legenda(const QString &texto, SituacaoConta s, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    // QColor::name gives "#rrggbb", so the stylesheet receives the same colour the table rows use.
    l->setStyleSheet(QStringLiteral("color: %1").arg(R_Hist_C::cor(s).name()));
    return l;
}

} // namespace

QColor R_Hist_C::cor(SituacaoConta situacao)
{
    // Atrasada is green, PagaEmDia blue and Impagavel red; Aberta, like any value the switch does
    // not list, falls through to black.
    switch (situacao) {
    case SituacaoConta::Atrasada:
        return QColor(0, 0x80, 0);
    case SituacaoConta::PagaEmDia:
        return QColor(0, 0, 0xFF);
    case SituacaoConta::Impagavel:
        return QColor(0xFF, 0, 0);
    case SituacaoConta::Aberta:
        break;
    }
    return QColor(0, 0, 0);
}

R_Hist_C::R_Hist_C(const HistoricoCliente &historico, const QDate &hoje, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("R_Hist_C"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *moldura = new QGroupBox(kTitulo, this);
    moldura->setObjectName(QStringLiteral("Frame1"));
    moldura->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    raiz->addWidget(moldura);
    auto *dentro = new QVBoxLayout(moldura);

    auto *lblCliente = new QLabel(historico.nome, moldura);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    dentro->addWidget(lblCliente);

    auto *sp = new QTableWidget(0, 7, moldura);
    sp->setObjectName(QStringLiteral("sp"));
    sp->setHorizontalHeaderLabels({QString(), QStringLiteral("Venda"), QStringLiteral("Parcela"),
                                   QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"),
                                   QStringLiteral("Data Baixa"), QStringLiteral("Valor")});
    // Each width is this value divided by 15 with integer division, e.g. 1200 gives 80 pixels; the
    // first column gets 0 and is hidden as well.
    const int larguras[] = {0, 800, 1000, 1200, 1350, 1200, 1400};
    for (int c = 0; c < 7; ++c)
        sp->setColumnWidth(c, larguras[c] / 15);
    sp->setColumnHidden(0, true);
    sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sp->verticalHeader()->setVisible(false);
    // The row count is set before filling, so setItem has a place for every account.
    sp->setRowCount(int(historico.contas.size()));
    for (int r = 0; r < historico.contas.size(); ++r) {
        const ContaHistorico &c = historico.contas[r];
        const QStringList textos = {QString(),
                                    QString::number(c.codigo),
                                    c.parcela ? QString::number(*c.parcela) : QString(),
                                    dataOuVazio(c.emissao),
                                    dataOuVazio(c.vencimento),
                                    dataOuVazio(c.baixa),
                                    c.valor ? ui::Formatar_Numero(*c.valor, 2) : QString()};
        // The colour is worked out once per row, and all seven cells share it.
        const QColor corLinha = cor(c.situacao(hoje));
        for (int col = 0; col < 7; ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // Only the value column is right-aligned, so the amounts line up on their last digits.
            if (col == 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setForeground(corLinha);
            sp->setItem(r, col, item);
        }
    }
    dentro->addWidget(sp, 1);

    dentro->addWidget(legenda(QStringLiteral("Em verde: Contas pendentes (vencidas) ou contas já paga mas após o "
                                             "vencimento"),
                              SituacaoConta::Atrasada, moldura));
    dentro->addWidget(legenda(QStringLiteral("Em azul: Contas pagas normalmente"), SituacaoConta::PagaEmDia, moldura));
    dentro->addWidget(legenda(QStringLiteral("Em vermelho: Contas impagáveis"), SituacaoConta::Impagavel, moldura));
    dentro->addWidget(
        legenda(QStringLiteral("Em preto: Contas pendentes (não vencidas)"), SituacaoConta::Aberta, moldura));

    auto *cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdImprimir->setVisible(false);
    auto *cmdVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdVoltar->setObjectName(QStringLiteral("cmdVoltar"));
    // With autoDefault off, the button does not become the dialog's default when it takes focus.
    cmdVoltar->setAutoDefault(false);
    raiz->addWidget(cmdVoltar, 0, Qt::AlignRight);
    connect(cmdVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace pdv::reports
