/*
 * Builds the table map once, on its first showing: one CtlMesa tile per table from lerMapaMesas.
 * Every tile is kept in m_mesas, and the refresh timer, lookups by code and state rereads all walk
 * that list. Tiles report double clicks and closings to Clicou_Mesa and Fechar_Mesa. These change
 * reservations in the held-sales database opened by abrirBancoEspera, or hand the table to a sale
 * screen. The handover goes through the shared session: mesaOuPedido names the table before the
 * sale screen's F9 command runs, and the closing's people and per-person value are set only around
 * the F4 or F5 command.
 */
#include "sale/m_mesa.h"

#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/bancoespera.h"
#include "sale/ctlmesa.h"
#include "sale/fecharmesa.h"
#include "sale/reservamesa.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {

// Colour swatch for one state, painted with the colour the tiles use for that status, so the
// legend matches the map.
QLabel *legenda(QWidget *pai, int status, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, CtlMesa::corDoStatus(status));
    l->setPalette(p);
    l->setMargin(4);
    return l;
}

} // namespace

M_Mesa::M_Mesa(shell::AppContext &ctx, ServicosMesas servicos, QWidget *parent)
    : shell::Tela(ctx, kNome, QStringLiteral("Mapa de Mesas"), parent), m_servicos(std::move(servicos))
{
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("tabMesas"));
    m_aba1 = new QWidget(m_abas);
    m_aba2 = new QWidget(m_abas);
    for (QWidget *aba : {m_aba1, m_aba2}) {
        auto *grade = new QGridLayout(aba);
        grade->setSpacing(2); // 30 twips
        grade->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    m_abas->addTab(m_aba1, QStringLiteral("Mesas"));
    m_abas->addTab(m_aba2, QStringLiteral("Mesas 2"));

    auto *legendas = new QHBoxLayout;
    legendas->addWidget(legenda(this, 1, QStringLiteral("Mesa Livre")));
    legendas->addWidget(legenda(this, 2, QStringLiteral("Mesa Ocupada")));
    legendas->addWidget(legenda(this, 3, QStringLiteral("Mesa Reservada")));
    legendas->addStretch(1);
    legendas->addWidget(cmdMenu());
    auto *dica = new QLabel(QStringLiteral("Clique duas vezes na mesa para abrir uma reserva quando a mesa está livre, "
                                           "cancelar uma reserva quando está reservada ou mostrar venda quando "
                                           "ocupada."),
                            this);
    dica->setObjectName(QStringLiteral("lblDica"));
    dica->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_abas, 1);
    layout->addLayout(legendas);
    layout->addWidget(dica);

    // Started only at the end of montar, so refreshes never run before the tiles exist.
    m_timer = new QTimer(this);
    m_timer->setInterval(kAtualizarMs);
    connect(m_timer, &QTimer::timeout, this, &M_Mesa::atualizarValores);
}

M_Mesa::~M_Mesa() = default;

CtlMesa *M_Mesa::mesa(qint64 codigo) const
{
    // Returns the first tile with the code, or null when none has it, as before montar has run.
    for (CtlMesa *m : m_mesas)
        if (m->Codigo_Mesa() == codigo)
            return m;
    return nullptr;
}

void M_Mesa::showEvent(QShowEvent *event)
{
    shell::Tela::showEvent(event);
    // Built only once, and deferred to the event loop, so the screen shows before the databases
    // are read and later showings do not add a second set of tiles.
    if (!m_montado) {
        m_montado = true;
        QTimer::singleShot(0, this, &M_Mesa::montar);
    }
}

void M_Mesa::montar()
{
    shell::AppContext &ctx = contexto();
    Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
    // A failure to open the held-sales database takes the same error path as a failed read.
    Result<QList<MesaMapa>> lidas = banco ? lerMapaMesas(*ctx.db, *banco->db) : Result<QList<MesaMapa>>(banco.error());
    if (!lidas) {
        ctx.prompter->error(lidas.message());
        // Either failure closes the screen rather than leaving an empty map open.
        Fechar_Tela();
        return;
    }
    if (lidas->isEmpty()) {
        ctx.prompter->warn(kNenhumaMesa);
        Fechar_Tela();
        return;
    }
    for (int i = 0; i < lidas->size(); ++i) {
        const MesaMapa &m = lidas->at(i);
        // Example: with kPorAba 45 and kPorLinha 9, i 20 goes on the first tab at row 2, column 2,
        // and i 50 goes to the second tab at position 5, which is row 0, column 5.
        const bool primeira = i < kPorAba;
        QWidget *aba = primeira ? m_aba1 : m_aba2;
        const int posicao = primeira ? i : i - kPorAba;
        auto *tile = new CtlMesa(aba);
        tile->setCodigo_Mesa(m.codigo);
        tile->setTitulo_Mesa(m.descricao.isEmpty() ? QStringLiteral("Mesa %1").arg(m.codigo) : m.descricao);
        if (primeira)
            connect(tile, &CtlMesa::statusAlterado, this, &M_Mesa::tooltip);
        connect(tile, &CtlMesa::duploClique, this, &M_Mesa::Clicou_Mesa);
        connect(tile, &CtlMesa::fechar, this, &M_Mesa::Fechar_Mesa);
        // The state is passed as the enum's number (1 free, 2 occupied, 3 reserved), the same
        // numbers the legend swatches use.
        tile->setStatus(int(m.estado));
        tile->mostrarConsumo(m.consumido);
        static_cast<QGridLayout *>(aba->layout())->addWidget(tile, posicao / kPorLinha, posicao % kPorLinha);
        m_mesas << tile;
    }
    // The second tab can be opened only when more than 45 tables exist.
    m_abas->setTabEnabled(1, lidas->size() > kPorAba);
    m_abas->setCurrentIndex(0);
    m_timer->start();
}

void M_Mesa::tooltip(CtlMesa *mesa)
{
    switch (mesa->estado()) {
    case EstadoMesa::Livre:
        mesa->setToolTip(QStringLiteral("Clique duas vezes para abrir uma reserva para esta mesa"));
        break;
    case EstadoMesa::Ocupada:
        mesa->setToolTip(QStringLiteral("Clique duas vezes para abrir a venda desta mesa"));
        break;
    case EstadoMesa::Reservada:
        mesa->setToolTip(QStringLiteral("Clique duas vezes para cancelar esta reserva"));
        break;
    }
}

void M_Mesa::atualizarValores()
{
    shell::AppContext &ctx = contexto();
    Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
    if (!banco)
        return; // the next tick tries again
    Result<QHash<qint64, double>> consumo = consumoMesas(*banco->db);
    if (!consumo)
        return;
    // Tables with no live items are absent from the hash and show 0. Tiles with a code of 0 or
    // less are left alone.
    for (CtlMesa *m : m_mesas)
        if (m->Codigo_Mesa() > 0)
            m->mostrarConsumo(consumo->value(m->Codigo_Mesa(), 0));
}

// After a refusal: every tile as the database has it now.
void M_Mesa::lerEstados()
{
    shell::AppContext &ctx = contexto();
    Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
    if (!banco)
        return;
    Result<QList<MesaMapa>> lidas = lerMapaMesas(*ctx.db, *banco->db);
    if (!lidas)
        return;
    // Tiles are matched by code, so a table added since montar does not appear here.
    for (const MesaMapa &m : *lidas)
        if (CtlMesa *tile = mesa(m.codigo)) {
            tile->setStatus(int(m.estado));
            tile->mostrarConsumo(m.consumido);
        }
}

void M_Mesa::Clicou_Mesa(CtlMesa *tile)
{
    shell::AppContext &ctx = contexto();
    Prompter &p = *ctx.prompter;
    switch (tile->estado()) {
    case EstadoMesa::Ocupada: {
        Venda *v = vendaParaMesa();
        if (!v)
            return;
        // The table number reaches the sale screen through the session before its F9 command runs.
        ctx.sessao->mesaOuPedido = QString::number(tile->Codigo_Mesa());
        v->comandos().executar(*v, Qt::Key_F9);
        return;
    }
    case EstadoMesa::Livre: {
        if (p.ask(Message{QStringLiteral("Deseja RESERVAR esta mesa?"), kProductName, Icon::Question, Buttons::YesNo,
                          Answer::No, Answer::No})
            != Answer::Yes)
            return;
        const search::SearchEnvironment ambiente{ctx.db, &ctx.sessao->config, ctx.servidor, ctx.sessao->terminal};
        ReservaMesa dialogo(tile->Titulo_Mesa(), ambiente, p, this);
        dialogo.exec();
        if (dialogo.cancelou())
            return;
        Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
        Reserva r{tile->Codigo_Mesa(), dialogo.cliente(), dialogo.fone(), dialogo.observacao(),
                  ctx.sessao->operadorNumero};
        // A failed open of the held-sales database is reported like a failed reservation.
        const Status s = banco ? reservarMesa(*banco->db, r) : Status(banco.error());
        // Refused means the table was taken since the map was read, so the operator gets a warning
        // rather than an error. In either case the tiles are reread so this map catches up.
        if (!s) {
            if (s.error().kind == Error::Kind::Refused)
                p.warn(s.message());
            else
                p.error(s.message());
            lerEstados();
            return;
        }
        // On success only this tile changes. The timer refresh updates values, not states.
        tile->setStatus(int(EstadoMesa::Reservada));
        p.inform(QStringLiteral("Reserva confirmada com sucesso !"));
        return;
    }
    case EstadoMesa::Reservada: {
        if (p.ask(Message{QStringLiteral("Deseja mesmo CANCELAR esta reserva?"), kProductName, Icon::Question,
                          Buttons::YesNo, Answer::No, Answer::No})
            != Answer::Yes)
            return;
        Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
        const Status s = banco ? cancelarReserva(*banco->db, tile->Codigo_Mesa()) : Status(banco.error());
        // A reservation that is already gone is not shown as an error: the operator is told and
        // the map is reread. Any other error stops here.
        if (!s && s.error().kind != Error::Kind::Refused) {
            p.error(s.message());
            return;
        }
        if (!s) {
            p.inform(s.message());
            lerEstados();
            return;
        }
        tile->setStatus(int(EstadoMesa::Livre));
        p.inform(QStringLiteral("Reserva cancelada com sucesso !"));
        return;
    }
    }
}

void M_Mesa::Fechar_Mesa(CtlMesa *tile)
{
    shell::AppContext &ctx = contexto();
    Prompter &p = *ctx.prompter;
    Result<BancoEspera> banco = abrirBancoEspera(ctx, UsoEspera::Ler);
    if (!banco) {
        p.error(banco.message());
        return;
    }
    Result<QHash<qint64, double>> consumo = consumoMesas(*banco->db);
    if (!consumo) {
        p.error(consumo.message());
        return;
    }
    // The tile shows the consumption read just now, before its Total_Consumido is handed to the
    // closing screen.
    tile->mostrarConsumo(consumo->value(tile->Codigo_Mesa(), 0));

    const search::SearchEnvironment ambiente{ctx.db, &ctx.sessao->config, ctx.servidor, ctx.sessao->terminal};
    FecharMesa fechamento(tile->Titulo_Mesa(), tile->Total_Consumido(), ambiente, p, this);
    // A service product is preset only when exactly one product is priced as a percentage; with
    // none or several, nothing is preset.
    if (Result<QList<qint64>> servicos = produtosServico(*ctx.db); servicos && servicos->size() == 1)
        fechamento.usarServico(servicos->first());
    fechamento.exec();
    if (fechamento.cancelou())
        return;

    // The sale screen is checked after the dialog and before any held row is deleted, so a refusal
    // leaves the table's rows as they were.
    Venda *v = vendaParaMesa();
    if (!v)
        return;
    const qint64 codigo = tile->Codigo_Mesa();
    // The held service and cover rows are removed before F9 brings the table in, and entered again
    // below, so they are not counted twice.
    if (Status s = apagarServicoCover(*banco->db, codigo, fechamento.servico(), fechamento.cover()); !s) {
        p.error(s.message());
        return;
    }
    ctx.sessao->mesaOuPedido = QString::number(codigo);
    v->comandos().executar(*v, Qt::Key_F9);
    if (v->mesa().isEmpty())
        return; // nothing came (told why): nothing to close
    // A code of 0 means none was chosen, and it is skipped.
    for (qint64 produto : {fechamento.servico(), fechamento.cover()})
        if (produto > 0)
            entrarProduto(*v, produto);
    const bool orcamento =
        p.ask(Message{QStringLiteral("Imprime orçamento ?"), kProductName, Icon::Question, Buttons::YesNo, Answer::No})
        == Answer::Yes;
    // The quote prints the table's people and the value per person.
    ctx.sessao->mesaPessoas = fechamento.valores().pessoas;
    ctx.sessao->mesaPorPessoa = fechamento.valores().porPessoa();
    v->comandos().executar(*v, orcamento ? Qt::Key_F4 : Qt::Key_F5);
    // Cleared right after the command, so a later, unrelated print does not reuse this table's
    // figures.
    ctx.sessao->mesaPessoas = 0;
    ctx.sessao->mesaPorPessoa = 0;
}

Venda *M_Mesa::vendaParaMesa()
{
    shell::AppContext &ctx = contexto();
    Venda *v = nullptr;
    // The injected opener is used when set. Otherwise the main window's open "Venda" screen is
    // used, and one is opened through mnuVenda when none is open.
    if (m_servicos.abrirVenda) {
        v = m_servicos.abrirVenda(ctx);
    } else if (ctx.janela) {
        v = qobject_cast<Venda *>(ctx.janela->telaAberta(QStringLiteral("Venda")));
        if (!v) {
            ctx.janela->executarMenu(QStringLiteral("mnuVenda"));
            v = qobject_cast<Venda *>(ctx.janela->telaAberta(QStringLiteral("Venda")));
        }
    }
    // The sale on screen is not mixed with the table's.
    if (v && (v->vendaEmAndamento() || v->totalVenda() > 0 || !v->mesa().isEmpty())) {
        // The operator is told here, so callers simply return on null.
        ctx.prompter->error(kVendaEmAndamento);
        return nullptr;
    }
    return v;
}

// A product code typed into the sale screen's product field and passed on
// with Enter until the focus is back there (a bounded number of times).
void M_Mesa::entrarProduto(Venda &v, qint64 codigo)
{
    auto *produto = v.findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    if (!produto)
        return;
    QElapsedTimer espera;
    espera.start();
    // A screen just opened takes its first focus a moment later.
    while (!produto->hasFocus() && espera.elapsed() < 2000) {
        v.activateWindow();
        v.focarProduto();
        // Each round runs pending events for at most 50 ms, inside the overall 2000 ms limit.
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The code is placed even if the focus never arrived.
    v.usarProduto(QString::number(codigo));
    // Each Return goes to whatever holds the focus, moving it through the sale screen's follow-up
    // fields. It stops after 8 presses, at the product field, or when nothing has focus.
    for (int i = 0; i < 8 && QApplication::focusWidget() && QApplication::focusWidget() != produto; ++i) {
        QWidget *foco = QApplication::focusWidget();
        QKeyEvent aperta(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(foco, &aperta);
        QApplication::sendEvent(foco, &solta);
    }
}

void registrarMesas(shell::ScreenRegistry &telas, ServicosMesas servicos)
{
    // The lambda holds its own copy of servicos, so each screen opened from the menu gets the same
    // opener.
    telas.registrarTela(QStringLiteral("mnuM_Mesa"),
                        [servicos](shell::AppContext &c) { return new M_Mesa(c, servicos); });
}

} // namespace pdv::sale
