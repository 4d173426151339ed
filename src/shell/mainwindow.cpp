/*
 * The program's main window. A top bar holds the date, the time, a blinking banner, the help
 * caption and an exit door. An MDI area below holds the screens, and a menu bar is built from a
 * MenuModel. Menu entries go through executarMenu to the ScreenRegistry. Model changes come back
 * through the alterado signal to atualizarEntrada. carregar runs the start-up load and starts the
 * one-second timer that drives the clock, the banner and the door images. closeEvent asks every
 * open screen to close first, then releases the reader and the working tables.
 */
#include "shell/mainwindow.h"

#include "data/database.h"
#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/carga.h"
#include "shell/configscreen.h"
#include "shell/helpindex.h"
#include "shell/litragem.h"
#include "shell/logging.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"
#include "shell/tela.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::shell {

// The logging category declared in shell/logging.h, used for the skipped steps of the start-up
// load.
Q_LOGGING_CATEGORY(lcShell, "pdv.shell")

namespace {

const QString kLegenda = QStringLiteral("PDV :: Vevizeruda");
const QString kBanner = QStringLiteral("Vevizeruda - Automação Comercial");

// The exit images: a door, closed at rest and open under the pointer.
QPixmap imagemPorta(bool aberta)
{
    // Drawn in code at 32x32 on a transparent background.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(7, 3, 18, 26);
    p.setBrush(aberta ? QColor(200, 120, 40) : QColor(150, 80, 30));
    // The open door is drawn as a slanted leaf, and the closed one as a rectangle with a yellow
    // knob.
    if (aberta) {
        const QPointF folha[] = {{7, 3}, {16, 6}, {16, 32}, {7, 29}};
        p.drawPolygon(folha, 4);
    } else {
        p.drawRect(8, 4, 16, 24);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPointF(21, 16), 1.5, 1.5);
    }
    return pm;
}

} // namespace

MainWindow::MainWindow(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(kLegenda);
    // Registered actions reach this window through ctx.janela, for example to quit or to parent
    // the help index.
    m_ctx.janela = this;
    // encerrarAgora calls this. By default it ends the event loop with code 0.
    m_encerrar = [] { QCoreApplication::exit(0); };
    m_menus = MenuModel::padrao(this);
    // The shell's own entries are added only if a registry exists, before marcarSemTela checks
    // which entries have one.
    if (m_ctx.telas)
        registrarEntradasDoShell(*m_ctx.telas);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    montarBarraSuperior();
    layout->addWidget(m_barra);
    m_area = new QMdiArea(central);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(Qt::white);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);

    // Connected before the menus are built, so later model changes, including the blocks
    // marcarSemTela sets, update the actions.
    connect(m_menus, &MenuModel::alterado, this, &MainWindow::atualizarEntrada);
    montarMenus();
    marcarSemTela();

    // The timer is only set up here. carregar starts it once loading has succeeded.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::tick);
}

MainWindow::~MainWindow()
{
    // Screens still open go first, while the window they talk to exists.
    for (QMdiSubWindow *sw : m_area->subWindowList())
        delete sw;
    // ctx.janela is cleared only if it still points at this window.
    if (m_ctx.janela == this)
        m_ctx.janela = nullptr;
}

void MainWindow::registrarEntradasDoShell(ScreenRegistry &registry)
{
    // Each shell entry is registered only when nothing is registered under that name yet, so
    // earlier registrations are kept.
    if (!registry.tem(menu::Sair))
        registry.registrarAcao(menu::Sair, [](AppContext &ctx) {
            if (ctx.janela)
                ctx.janela->encerrarAgora();
        });
    if (!registry.tem(menu::Configuracoes))
        registry.registrarTela(menu::Configuracoes, [](AppContext &ctx) { return new ConfigScreen(ctx); });
    if (!registry.tem(menu::Litragem))
        registry.registrarAcao(menu::Litragem, [](AppContext &ctx) {
            if (Status s = Litragem_do_Dia(ctx); !s)
                ctx.prompter->error(s.message());
        });
    if (!registry.tem(menu::Ajuda))
        registry.registrarAcao(menu::Ajuda, [](AppContext &ctx) {
            // The help index runs modally on the stack, parented to the main window.
            HelpIndex indice(ctx, ctx.janela);
            indice.exec();
        });
}

void MainWindow::montarMenus()
{
    QHash<QString, QMenu *> submenus;
    // Parents must come before their children in nomes(). A parent not yet built is missing from
    // submenus, and then the entry goes onto the menu bar.
    for (const QString &nome : m_menus->nomes()) {
        const MenuModel::Entrada *e = m_menus->entrada(nome);
        QMenu *pai = e->pai.isEmpty() ? nullptr : submenus.value(e->pai.toLower());
        QAction *a = nullptr;
        if (e->tipo == MenuModel::Tipo::Menu) {
            auto *m = new QMenu(e->legenda, this);
            m->setObjectName(nome);
            submenus.insert(nome.toLower(), m);
            a = pai ? pai->addMenu(m) : menuBar()->addMenu(m);
            // The "Janela" menu is remembered and rebuilt each time it opens, with the list of
            // open screens.
            if (nome == menu::Janela) {
                m_janelas = m;
                connect(m, &QMenu::aboutToShow, this, &MainWindow::atualizarJanelas);
            }
        } else if (e->tipo == MenuModel::Tipo::Separador) {
            a = pai ? pai->addSeparator() : menuBar()->addSeparator();
        } else {
            a = new QAction(e->legenda, this);
            a->setShortcut(e->atalho);
            a->setShortcutContext(Qt::WindowShortcut);
            connect(a, &QAction::triggered, this, [this, nome] { executarMenu(nome); });
            if (pai)
                pai->addAction(a);
            else
                menuBar()->addAction(a);
            addAction(a); // shortcuts work while a child screen has the focus
        }
        a->setObjectName(nome);
        // Actions are keyed by lower-case name, so acao finds them whatever the case of the name
        // it gets.
        m_acoes.insert(nome.toLower(), a);
        // Applies visibility, enabled state and caption as soon as the action exists.
        atualizarEntrada(nome);
    }
}

void MainWindow::montarBarraSuperior()
{
    m_barra = new QFrame(this);
    m_barra->setObjectName(QStringLiteral("Picture1"));
    m_barra->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(m_barra);
    h->setContentsMargins(6, 3, 6, 3);

    m_data = new QLabel(m_barra);
    m_data->setObjectName(QStringLiteral("lblData"));
    QFont grande = m_data->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    m_data->setFont(grande);
    h->addWidget(m_data);

    m_hora = new QLabel(m_barra);
    m_hora->setObjectName(QStringLiteral("lblHora"));
    m_hora->setFont(grande);
    m_hora->setAutoFillBackground(true);
    m_hora->setStyleSheet(QStringLiteral("QLabel { color: #00ff00; background-color: black; padding: 1px 6px; }"));
    h->addWidget(m_hora);

    m_banner = new QLabel(kBanner, m_barra);
    m_banner->setObjectName(QStringLiteral("lblBanner"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
    // Kept in the layout while hidden, so the bar does not jump each time it blinks.
    QSizePolicy sp = m_banner->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    m_banner->setSizePolicy(sp);
    m_banner->hide();
    h->addWidget(m_banner, 1);

    m_rotulo = new QLabel(QStringLiteral("Quando tiver dúvidas, tecle  F1"), m_barra);
    m_rotulo->setObjectName(QStringLiteral("Rotulo"));
    m_rotulo->setStyleSheet(QStringLiteral("QLabel { background-color: #d4d4d4; padding: 2px 6px; }"));
    m_rotulo->setCursor(Qt::PointingHandCursor);
    h->addWidget(m_rotulo);

    m_fecha = new QLabel(m_barra);
    m_fecha->setObjectName(QStringLiteral("Fecha"));
    m_fecha->setPixmap(imagemPorta(false));
    m_fecha->setToolTip(QStringLiteral("Sair"));
    m_fecha->setCursor(Qt::PointingHandCursor);
    m_fecha->installEventFilter(this);
    h->addWidget(m_fecha);
    m_abre = new QLabel(m_barra);
    m_abre->setObjectName(QStringLiteral("Abre"));
    m_abre->setPixmap(imagemPorta(true));
    m_abre->setToolTip(QStringLiteral("Sair"));
    m_abre->setCursor(Qt::PointingHandCursor);
    m_abre->installEventFilter(this);
    m_abre->hide();
    h->addWidget(m_abre);
}

QAction *MainWindow::acao(const QString &entrada) const
{
    return m_acoes.value(entrada.toLower());
}

void MainWindow::atualizarEntrada(const QString &nome)
{
    QAction *a = acao(nome);
    const MenuModel::Entrada *e = m_menus->entrada(nome);
    if (!a || !e)
        return;
    a->setVisible(e->visivel);
    // An entry is enabled only while it has no block of any kind.
    a->setEnabled(e->bloqueios.isEmpty());
    // Separators keep no text.
    if (e->tipo != MenuModel::Tipo::Separador)
        a->setText(e->legenda);
}

void MainWindow::marcarSemTela()
{
    for (const QString &nome : m_menus->nomes()) {
        const MenuModel::Entrada *e = m_menus->entrada(nome);
        if (e->tipo != MenuModel::Tipo::Item)
            continue;
        // Only Item entries are checked. An item with no registered screen or action gets the
        // SemTela block and is disabled; one that has them loses the block.
        const bool tem = m_ctx.telas && m_ctx.telas->tem(nome);
        m_menus->setBloqueio(nome, Bloqueio::SemTela, !tem);
    }
}

bool MainWindow::carregar()
{
    const ResultadoCarga r = carregarJanelaPrincipal(m_ctx, *m_menus);
    // When the load says not to continue, the timer stays stopped and the caller gets false.
    if (!r.continuar)
        return false;
    for (const QString &p : r.passosIgnorados)
        qCWarning(lcShell).noquote() << p;
    // The blink state starts over for each load.
    m_relogio = Relogio();
    // Date and time are shown right away instead of waiting for the first tick.
    const QDateTime agora = m_ctx.clock->now();
    m_data->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(agora.toString(QStringLiteral("HH:mm:ss")));
    aplicarFundo(r.imagemFundo);
    m_timer->start();
    return true;
}

void MainWindow::aplicarFundo(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return;
    QPixmap pm(arquivo);
    // An empty name does nothing either.
    if (pm.isNull())
        return; // an unreadable picture leaves the white background
    m_area->setBackground(QBrush(pm));
}

void MainWindow::tick()
{
    const QDateTime agora = m_ctx.clock->now();
    m_data->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(agora.toString(QStringLiteral("HH:mm:ss")));
    // Relogio decides, tick by tick, whether the banner shows and when the door images go back to
    // rest.
    const Relogio::Efeito e = m_relogio.tick();
    if (e.reiniciarImagens)
        descansarImagens();
    m_banner->setVisible(e.bannerVisivel);
}

// Back to the resting state: closed door shown, open door hidden.
void MainWindow::descansarImagens()
{
    m_fecha->show();
    m_abre->hide();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The closed door takes a double click to exit. Entering it swaps in the open door, which
    // exits on a single click and goes back to rest when the pointer leaves.
    if (watched == m_fecha) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            encerrarAgora();
            return true;
        }
        if (event->type() == QEvent::Enter) {
            m_fecha->hide();
            m_abre->show();
        }
    } else if (watched == m_abre) {
        if (event->type() == QEvent::MouseButtonRelease) {
            encerrarAgora();
            return true;
        }
        if (event->type() == QEvent::Leave)
            descansarImagens();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::encerrarAgora()
{
    // Nothing happens when m_encerrar is empty.
    if (m_encerrar)
        m_encerrar();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // One screen that refuses to close cancels the whole close, leaving the others that already
    // closed gone.
    for (QMdiSubWindow *sw : m_area->subWindowList()) {
        if (!sw->close()) { // a screen that must finish first (a sale on screen)
            event->ignore();
            return;
        }
    }
    // The reader is released only after every screen has closed.
    if (m_ctx.hooks && m_ctx.hooks->fecharLeitor)
        m_ctx.hooks->fecharLeitor(m_ctx);
    // Working tables are dropped only when the session has a sale table name.
    if (m_ctx.db && m_ctx.sessao && !m_ctx.sessao->tabelaVenda.isEmpty())
        apagarTabelasTrabalho(*m_ctx.db, TabelasTrabalho{m_ctx.sessao->tabelaVenda, m_ctx.sessao->tabelaImpressao});
    event->accept();
}

void MainWindow::abrirTela(Tela *tela)
{
    if (!tela)
        return;
    QMdiSubWindow *sw = m_area->addSubWindow(tela);
    // The subwindow and its screen are deleted when the subwindow closes.
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setWindowTitle(tela->windowTitle());
    // The subwindow gets the screen's preferred size, but no less than its minimum, plus the
    // frame. With a 400x300 screen and a frame that adds 8x30, the subwindow becomes 408x330.
    sw->resize(tela->sizeHint().expandedTo(tela->minimumSize()) + (sw->size() - sw->contentsRect().size()));
    // The screen is prepared before it is shown and given the focus.
    tela->Preparar_Tela();
    sw->show();
    tela->setFocus();
}

QList<Tela *> MainWindow::telas() const
{
    QList<Tela *> out;
    for (QMdiSubWindow *sw : m_area->subWindowList())
        if (auto *t = qobject_cast<Tela *>(sw->widget()))
            out << t;
    return out;
}

Tela *MainWindow::telaAberta(const QString &nome) const
{
    for (Tela *t : telas())
        if (t->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

bool MainWindow::Tela_Aberta(const QString &nome) const
{
    if (telaAberta(nome))
        return true;
    // Top-level windows with that object name also count, such as dialogs open outside the MDI
    // area, but not the main window itself.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().compare(nome, Qt::CaseInsensitive) == 0 && w != this)
            return true;
    return false;
}

bool MainWindow::executarMenu(const QString &entrada)
{
    const MenuModel::Entrada *e = m_menus->entrada(entrada);
    // Returns false for an unknown, disabled or hidden entry.
    if (!e || !m_menus->habilitado(entrada) || !m_menus->visivel(entrada))
        return false;
    // The parent menus must be reachable too (Somente_TEF turns off "&Caixa").
    for (QString pai = e->pai; !pai.isEmpty(); pai = m_menus->entrada(pai)->pai)
        if (!m_menus->habilitado(pai) || !m_menus->visivel(pai))
            return false;
    // Opening the sale entry makes the consignment return entry visible.
    if (e->nome == menu::Venda)
        m_menus->setVisivel(menu::DevolucaoConsignacao, true);
    // The registry runs the entry's screen or action. The result is false without a registry.
    return m_ctx.telas && m_ctx.telas->executar(e->nome, m_ctx);
}

void MainWindow::setBarraSuperiorVisivel(bool visivel)
{
    m_barra->setVisible(visivel);
}

void MainWindow::esconderRotulo()
{
    m_rotulo->hide();
}

void MainWindow::telaFechada(Tela *tela)
{
    esconderRotulo();
    // When the last screen is gone the top bar comes back.
    QPointer<MainWindow> self(this);
    // Queued, because the closing screen is still in the subwindow list at this point.
    QMetaObject::invokeMethod(
        this,
        [self, tela] {
            if (!self)
                return;
            for (Tela *t : self->telas())
                if (t != tela && t->isVisible())
                    return;
            self->setBarraSuperiorVisivel(true);
        },
        Qt::QueuedConnection);
}

void MainWindow::atualizarJanelas()
{
    // The menu is rebuilt each time it opens, so it always matches the current subwindows.
    m_janelas->clear();
    QMdiSubWindow *ativa = m_area->activeSubWindow();
    int n = 1;
    for (QMdiSubWindow *sw : m_area->subWindowList()) {
        // Entries are numbered from 1 with a mnemonic, as in "&1 " followed by the title.
        QAction *a = m_janelas->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sw->windowTitle()));
        a->setCheckable(true);
        // The active subwindow is shown checked. Choosing an entry activates its subwindow.
        a->setChecked(sw == ativa);
        connect(a, &QAction::triggered, this, [this, sw] { m_area->setActiveSubWindow(sw); });
    }
}

} // namespace pdv::shell
