/*
 * Lists the terminal's non-cancelled sales of the day and reprints the chosen one: F9 on the text
 * printer, F10 on the fiscal printer, F4 through the injected search window. Each print builds a
 * fresh ServicosReimpressao from the context. On a router terminal the screen opens its
 * back-office connection once, in the constructor. If that fails, m_servidor stays null and F4, F9
 * and F10 are refused with kServidorOffline.
 */
#include "reimpressao/r_cupom.h"

#include "data/sessao.h"
#include "documents/cupomimpressao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/venda.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "ui/fields.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::reimpressao {

R_Cupom::R_Cupom(shell::AppContext &ctx, ServicosTelaReimpressao servicos, QWidget *parent)
    : Tela(ctx, QStringLiteral("R_Cupom"), QStringLiteral("Reimprimir Cupom"), parent),
      m_servicos(std::move(servicos))
{
    Sp = new QTableWidget(0, 3, this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setHorizontalHeaderLabels({QStringLiteral("Venda"), QStringLiteral("Hora"), QStringLiteral("Total da Venda")});
    Sp->verticalHeader()->hide();
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sp->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 3; ++c)
        Sp->setColumnWidth(c, 107); // 1600 twips

    m_dicaF4 = new QLabel(QStringLiteral("Pressione F4 para digitar o código de uma venda"), this);
    m_dicaF4->setObjectName(QStringLiteral("lblF4"));
    // The F4 hint is shown only when a search was supplied, and teclaPressionada checks that it is
    // visible before searching.
    m_dicaF4->setVisible(bool(m_servicos.pesquisar));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dicaF4);
    layout->addWidget(Sp);
    for (const char *dica : {"Selecione uma venda e pressione : ", "F9   -  Imprimir na Matricial",
                             "F10  - Imprimir na Fiscal", "ESC - Para Sair"})
        layout->addWidget(new QLabel(QString::fromUtf8(dica), this));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdMenu());
    layout->addLayout(botoes);

    // The connection is opened only once. A failed open leaves m_servidor null, and prints are
    // then refused rather than falling back to the terminal's database.
    if (ctx.sessao->config.Roteador()) {
        Result<std::unique_ptr<data::Database>> servidor = data::Database::open(ctx.servidor);
        if (servidor)
            m_servidor = std::move(*servidor);
    }
    carregar();
    // Once shown, the first sale is ready for F9 or F10.
    QTimer::singleShot(1, this, [this] {
        Sp->setFocus();
        // With no sales the grid only takes focus; vendaSelecionada then returns 0, so F9 and F10
        // do nothing.
        if (Sp->rowCount() > 0)
            Sp->selectRow(0);
    });
}

R_Cupom::~R_Cupom() = default;

void R_Cupom::carregar()
{
    // The grid is cleared first, so a failed read leaves it empty after the error is shown.
    Sp->setRowCount(0);
    const shell::AppContext &ctx = contexto();
    // The list comes from the terminal's own database even on a router terminal, and the day is
    // today's by the context clock.
    Result<QList<VendaDoDia>> vendas = vendasDoDia(*ctx.db, ctx.sessao->terminal, ctx.clock->now().date());
    if (!vendas) {
        ctx.prompter->error(vendas.message());
        return;
    }
    Sp->setRowCount(int(vendas->size()));
    for (int i = 0; i < vendas->size(); ++i) {
        const VendaDoDia &v = vendas->at(i);
        // Column 0 holds the sale code as plain digits, which vendaSelecionada parses back; e.g.
        // sale 1532 shows as "1532", with its time as HH:mm and its total to 2 decimals.
        const QStringList textos{QString::number(v.codigo), v.data.toString(QStringLiteral("HH:mm")),
                                 ui::Formatar_Numero(v.total, 2)};
        for (int c = 0; c < 3; ++c)
            Sp->setItem(i, c, new QTableWidgetItem(textos.at(c)));
    }
}

qint64 R_Cupom::vendaSelecionada() const
{
    const int linha = Sp->currentRow();
    // No current row, a row past the end or an empty cell gives 0, which every caller treats as no
    // sale.
    if (linha < 0 || linha >= Sp->rowCount() || !Sp->item(linha, 0))
        return 0;
    return Sp->item(linha, 0)->text().toLongLong();
}

ServicosReimpressao R_Cupom::servicos() const
{
    shell::AppContext &ctx = contexto();
    ServicosReimpressao s;
    s.db = ctx.db;
    s.origem = m_servidor.get();
    s.config = &ctx.sessao->config;
    s.settings = ctx.settings;
    s.impressora = ctx.fiscal;
    s.waiter = ctx.waiter;
    s.terminal = ctx.sessao->terminal;
    s.agora = ctx.clock->now();
    s.operador = ctx.sessao->abreviacao;
    s.grafico = m_servicos.pedidoGrafico;
    return s;
}

void R_Cupom::matricial(qint64 venda, int vias)
{
    // vias is 1 from the search and Vias_Cupom from F9; only the order form repeats by it.
    if (Status s = imprimirNaMatricial(servicos(), venda, vias); !s)
        contexto().prompter->error(documents::mensagemErroImpressao(s));
}

void R_Cupom::fiscal(qint64 venda)
{
    const sale::CupomUltimaVenda r = Imprimir_Cupom_Fiscal(servicos(), venda);
    const QString texto = mensagemFiscal(r);
    // An empty message means there is nothing to tell. Only Falhou is shown as an error, and every
    // other state with text is shown as a warning.
    if (texto.isEmpty())
        return;
    if (r.estado == sale::CupomUltimaVenda::Estado::Falhou)
        contexto().prompter->error(texto);
    else
        contexto().prompter->warn(texto);
}

void R_Cupom::pesquisar()
{
    shell::AppContext &ctx = contexto();
    if (ctx.sessao->config.Roteador() && !m_servidor) {
        ctx.prompter->error(kServidorOffline);
        return;
    }
    // The search runs over the back office when connected, otherwise over the terminal's database.
    // The chosen printer decides between a fiscal reprint and a single text copy.
    const std::optional<VendaEscolhida> escolha = m_servicos.pesquisar(ctx, m_servidor ? *m_servidor : *ctx.db, this);
    if (!escolha || escolha->venda <= 0)
        return;
    if (escolha->fiscal)
        fiscal(escolha->venda);
    else
        matricial(escolha->venda, 1);
}

bool R_Cupom::teclaPressionada(QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier)
        return Tela::teclaPressionada(event);
    const data::Configuracao &config = contexto().sessao->config;
    switch (event->key()) {
    case Qt::Key_F4:
        if (m_servicos.pesquisar && m_dicaF4->isVisible())
            pesquisar();
        return true;
    case Qt::Key_F9:
    case Qt::Key_F10: {
        const qint64 venda = vendaSelecionada();
        if (venda <= 0)
            return true;
        if (config.Roteador() && !m_servidor) {
            contexto().prompter->error(kServidorOffline);
            return true;
        }
        if (event->key() == Qt::Key_F9)
            matricial(venda, config.Vias_Cupom());
        else
            fiscal(venda);
        return true;
    }
    default:
        return Tela::teclaPressionada(event);
    }
}

void registrar(shell::ScreenRegistry &telas, ServicosTelaReimpressao servicos)
{
    // The action is refused while the open sale screen has a sale with a positive total; without a
    // main window nothing happens.
    telas.registrarAcao(QStringLiteral("mnuR_Cupom"), [servicos](shell::AppContext &ctx) {
        if (!ctx.janela)
            return;
        if (auto *venda = qobject_cast<sale::Venda *>(ctx.janela->telaAberta(QStringLiteral("Venda"))))
            if (venda->totalVenda() > 0) {
                ctx.prompter->warn(kTermineAntesDeReimprimir);
                return;
            }
        ctx.janela->abrirTela(new R_Cupom(ctx, servicos));
    });
}

} // namespace pdv::reimpressao
