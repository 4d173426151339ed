/*
 * Shows one pump's unsold fuellings in a five-column grid and lets the operator mark rows and send
 * them to a sale. Ler_Bomba rebuilds m_linhas and the grid together and clears the marks, so every
 * row number in m_marcadas indexes m_linhas. It runs at construction, on setBomba, on window
 * activation and from a one-minute timer. vender takes the marked rows in grid order and hands
 * each one to the sale screen that abrirVenda returns.
 */
#include "posto/c_abastec.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "platform/waiter.h"
#include "sale/venda.h"
#include "ui/fields.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::posto {

namespace {
const QColor kMarcada(0x80, 0x80, 0xFF); // &HFF8080
} // namespace

C_Abastec::C_Abastec(shell::AppContext &ctx, qint64 bomba, std::function<sale::Venda *()> abrirVenda, QWidget *parent)
    : Tela(ctx, QStringLiteral("C_Abastec"), QStringLiteral("Abastecimentos da Bomba"), parent), m_bomba(bomba),
      m_abrirVenda(std::move(abrirVenda))
{
    grdAbastecimentos = new QTableWidget(0, 5, this);
    grdAbastecimentos->setObjectName(QStringLiteral("grdAbastecimentos"));
    grdAbastecimentos->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"),
                                                  QStringLiteral("Litros"), QStringLiteral("Valor"),
                                                  QStringLiteral("Combustível")});
    // The fuel code column is kept with the row but not shown.
    grdAbastecimentos->setColumnHidden(4, true);
    grdAbastecimentos->verticalHeader()->hide();
    grdAbastecimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's selection is off because marking lives in m_marcadas and is shown by pintar.
    grdAbastecimentos->setSelectionMode(QAbstractItemView::NoSelection);
    connect(grdAbastecimentos, &QTableWidget::cellClicked, this, [this](int linha, int) { alternar(linha); });

    cmdVenda = new QPushButton(QStringLiteral("&Venda"), this);
    cmdVenda->setObjectName(QStringLiteral("cmdVenda"));
    connect(cmdVenda, &QPushButton::clicked, this, &C_Abastec::vender);

    auto *dica = new QLabel(
        QStringLiteral("Selecione os abastecimentos desejados e pressione o botão VENDA para efetuar a venda."), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdAbastecimentos);
    layout->addWidget(dica);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdVenda);
    botoes->addWidget(cmdMenu());
    layout->addLayout(botoes);

    // Each refresh clears the marks, so a row marked just before the minute ends must be marked
    // again.
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &C_Abastec::Ler_Bomba);
    m_timer.start();
    Ler_Bomba();
}

void C_Abastec::setBomba(qint64 bomba)
{
    m_bomba = bomba;
    Ler_Bomba();
}

void C_Abastec::Ler_Bomba()
{
    grdAbastecimentos->setRowCount(0);
    m_linhas.clear();
    m_marcadas.clear();
    // The button stays off when the read fails, and is enabled below only when there is a row to
    // mark.
    cmdVenda->setEnabled(false);
    Result<QList<Abastecimento>> lista = abastecimentosAbertos(*contexto().db, m_bomba);
    if (!lista) {
        contexto().prompter->error(QStringLiteral("Erro ao carregar as bombas em %1: ").arg(m_bomba) + lista.message());
        return;
    }
    m_linhas = *lista;
    grdAbastecimentos->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const Abastecimento &a = m_linhas.at(i);
        const QStringList textos{a.data.toString(QStringLiteral("dd/MM/yyyy")),
                                 a.data.toString(QStringLiteral("HH:mm:ss")), ui::Formatar_Numero(a.litros, 3),
                                 ui::Formatar_Numero(a.valor, 2), QString::number(a.combustivel)};
        for (int c = 0; c < textos.size(); ++c)
            grdAbastecimentos->setItem(i, c, new QTableWidgetItem(textos.at(c)));
        // Every row is painted unmarked here, since m_marcadas was just emptied.
        pintar(i);
    }
    cmdVenda->setEnabled(!m_linhas.isEmpty());
}

void C_Abastec::pintar(int linha)
{
    const bool marcada = m_marcadas.contains(linha);
    for (int c = 0; c < grdAbastecimentos->columnCount(); ++c) {
        if (QTableWidgetItem *item = grdAbastecimentos->item(linha, c)) {
            item->setBackground(marcada ? kMarcada : QColor(Qt::white));
            item->setForeground(marcada ? QColor(Qt::white) : QColor(Qt::black));
        }
    }
}

void C_Abastec::alternar(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    // QSet::remove returns false when the row was not marked, so one click marks the row and the
    // next unmarks it.
    if (!m_marcadas.remove(linha))
        m_marcadas.insert(linha);
    pintar(linha);
}

QList<int> C_Abastec::marcadas() const
{
    // Sorted so the fuellings enter the sale in the grid's order, oldest first, and not in the
    // set's hash order.
    QList<int> l(m_marcadas.begin(), m_marcadas.end());
    std::sort(l.begin(), l.end());
    return l;
}

void C_Abastec::vender()
{
    const QList<int> linhas = marcadas();
    if (linhas.isEmpty() || !m_abrirVenda)
        return;
    sale::Venda *venda = m_abrirVenda();
    // A null screen means the sale refused to open, and nothing is added.
    if (!venda)
        return;
    // The marks are not cleared here. Pressing again sends the same rows, and the check below
    // skips those the sale already holds.
    for (int linha : linhas) {
        const Abastecimento &a = m_linhas.at(linha);
        // Already in this sale: it is sold once.
        const bool jaNaVenda =
            std::any_of(venda->entrada().abastecimentos.cbegin(), venda->entrada().abastecimentos.cend(),
                        [&a](const auto &v) { return v.bomba == a.bomba && v.data == a.data; });
        if (jaNaVenda)
            continue;
        const sale::AbastecimentoVendido vendido{a.bomba, a.data, a.combustivel, 0};
        venda->agir([&](sale::EntradaItem &e) { return e.adicionarAbastecimento(vendido, a.litros, a.valor); });
        // The fiscal printer takes its time to register the item.
        if (venda->tipoDocumento() == QLatin1String("F") && contexto().waiter)
            contexto().waiter->waitSeconds(3);
    }
}

bool C_Abastec::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Activating the window reloads the list, which drops any marks, and puts focus on the
        // first cell so Enter can mark at once.
        Ler_Bomba();
        if (grdAbastecimentos->rowCount() > 0) {
            grdAbastecimentos->setCurrentCell(0, 0);
            grdAbastecimentos->setFocus();
        }
    }
    return Tela::event(e);
}

bool C_Abastec::teclaPressionada(QKeyEvent *event)
{
    // Enter toggles the current row only while the grid has focus; otherwise the key goes to
    // Tela's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && grdAbastecimentos->hasFocus()) {
        alternar(grdAbastecimentos->currentRow());
        return true;
    }
    return Tela::teclaPressionada(event);
}

} // namespace pdv::posto
