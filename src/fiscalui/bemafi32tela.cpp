/*
 * Bemafi32Tela shows a Bemafi32Panel as a tree of sections, each holding its parameter nodes, plus
 * a hidden read-only table of parameter and value rows. abrir() checks the printer's controlPanel
 * capability and opens the panel before any widget is built. A double click on a parameter asks
 * its new value through the prompter, hands it to the panel, and rebuilds both views from the
 * panel after a success. The download button gets a folder from escolherPasta and has the panel
 * save the printer's memory through the session's Bematech printer.
 */
#include "fiscalui/bemafi32tela.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/fiscalsession.h"
#include "fiscalui/montagem.h"
#include "platform/prompter.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pdv::fiscalui {

namespace {

// A parameter node keeps its parameter here; section nodes keep nothing.
constexpr int kParametro = Qt::UserRole + 1;

} // namespace

QString escolherPastaDoSistema(QWidget *parent, const QString &titulo)
{
    // Qt returns an empty string when the dialog is cancelled, which downloadMfd treats as "do
    // nothing".
    return QFileDialog::getExistingDirectory(parent, titulo);
}

Bemafi32Tela::Bemafi32Tela(shell::AppContext &ctx, fiscal::FiscalSession &sessao, fiscal::Bemafi32Panel painel,
                           QWidget *parent)
    : Tela(ctx, QStringLiteral("Bemafi32"), QStringLiteral("Painel de Controle BEMATECH"), parent),
      escolherPasta(escolherPastaDoSistema), m_sessao(sessao), m_painel(std::move(painel))
{
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Configurações do arquivo BEMAFI32.INI"), this);
    titulo->setObjectName(shell::kMolduraPrincipal);
    layout->addWidget(titulo);

    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("tvwArquivo"));
    m_arvore->setHeaderHidden(true);
    // A double click changes a parameter; it must not fold the section.
    m_arvore->setExpandsOnDoubleClick(false);
    layout->addWidget(m_arvore, 1);

    m_tabela = new QTableWidget(0, 2, this);
    m_tabela->setObjectName(QStringLiteral("grdParametros"));
    m_tabela->setHorizontalHeaderLabels({QStringLiteral("Parâmetro"), QStringLiteral("Valor")});
    // Cells are never edited in place; values change only through alterar and the panel.
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->hide();
    layout->addWidget(m_tabela);

    m_download = new QPushButton(QStringLiteral("Download MFD"), this);
    m_download->setObjectName(QStringLiteral("cmdDownload"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_download);
    botoes->addStretch(1);
    botoes->addWidget(cmdMenu());
    layout->addLayout(botoes);
    setMinimumSize(480, 380);

    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { alterar(item); });
    connect(m_download, &QPushButton::clicked, this, [this] { downloadMfd(); });
    // Filled last, once the tree and table exist.
    preencher();
}

shell::Tela *Bemafi32Tela::abrir(shell::AppContext &ctx, fiscal::FiscalSession &sessao)
{
    const fiscal::FiscalPrinter *p = sessao.impressora();
    // With no printer, or a model without a control panel, the entry gives no screen and no
    // message.
    if (!p || !p->capabilities().controlPanel)
        return nullptr;
    Result<fiscal::Bemafi32Panel> painel = fiscal::Bemafi32Panel::open(sessao.manutencao().bemafiIniCandidates);
    if (!painel) {
        // Nothing to show: the panel closes as soon as it said why.
        ctx.prompter->warn(painel.message());
        return nullptr;
    }
    // The file's information box comes before the screen is built.
    ctx.prompter->inform(painel->informacao());
    return new Bemafi32Tela(ctx, sessao, std::move(painel).value());
}

void Bemafi32Tela::preencher()
{
    // Cleared first, so the refill after a change does not duplicate nodes.
    m_arvore->clear();
    for (const fiscal::Bemafi32Panel::Section &s : m_painel.arvore()) {
        auto *secao = new QTreeWidgetItem(m_arvore, {s.name});
        for (const QString &p : s.parameters) {
            auto *no = new QTreeWidgetItem(secao, {p});
            // Only parameter nodes carry kParametro; section nodes have no value, which is how
            // alterar tells them apart.
            no->setData(0, kParametro, p);
        }
    }
    // Expanded here because a double click no longer unfolds sections.
    m_arvore->expandAll();
    const QList<fiscal::Bemafi32Panel::Row> &linhas = m_painel.tabela();
    m_tabela->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        m_tabela->setItem(i, 0, new QTableWidgetItem(linhas.at(i).parameter));
        m_tabela->setItem(i, 1, new QTableWidgetItem(linhas.at(i).value));
    }
}

void Bemafi32Tela::alterar(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString parametro = item->data(0, kParametro).toString();
    if (parametro.isEmpty())
        return; // a section
    shell::AppContext &ctx = contexto();
    // The current value is offered as the default; a cancelled question (nullopt) leaves
    // everything as it was.
    const std::optional<QString> valor = ctx.prompter->askText(
        fiscal::Bemafi32Panel::kPergunta, m_painel.tituloAlteracao(parametro), m_painel.valor(parametro));
    if (!valor)
        return;
    // A refused value is reported and the tree keeps its old contents.
    if (Status s = m_painel.alterar(parametro, *valor); !s) {
        ctx.prompter->error(s.message());
        return;
    }
    preencher();
}

fiscal::FiscalResult Bemafi32Tela::downloadMfd()
{
    shell::AppContext &ctx = contexto();
    // With a sale in progress the operator is warned and nothing is downloaded.
    if (!impressoraLivre(ctx))
        return fiscal::FiscalResult::unavailable();
    // A session whose printer is not a Bematech gives NotAvailable without a message.
    fiscal::BematechPrinter *bematech = m_sessao.bematech();
    if (!bematech)
        return fiscal::FiscalResult::unavailable();
    // A null chooser or a cancelled choice both end here with NotAvailable.
    const QString pasta = escolherPasta ? escolherPasta(this, kTituloPasta) : QString();
    if (pasta.isEmpty())
        return fiscal::FiscalResult::unavailable();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    fiscal::FiscalResult r = fiscal::Bemafi32Panel::downloadMfd(*bematech, pasta);
    // The wait cursor is restored as soon as the download returns, before any message.
    QGuiApplication::restoreOverrideCursor();
    // Reported only if nobody showed it yet: text " Erro " with code -2 shows "Erro - -2", then
    // shown is set so callers do not repeat it.
    if (r.failed() && !r.shown) {
        ctx.prompter->error(r.text.trimmed() + QStringLiteral(" - ") + QString::number(r.code));
        r.shown = true;
    }
    return r;
}

} // namespace pdv::fiscalui
