/*
 * Exercises the shell's main MDI window and its helpers: the default menu tree, the clock's tick
 * cycle, and a live MainWindow built on the ShellTest database fixture. Each MainWindowTest builds
 * a window through abrir(), which sends the exit callback to a counter. It then calls carregar()
 * before checking menus. Screens open either from a menu entry whose factory or action was
 * registered in telas, or directly through abrirTela. Closing a screen goes through deferred
 * deletion, so tests flush DeferredDelete events before reading the open list. Keys are sent with
 * QTest to show which entry, screen or button reacts.
 */
#include "shell/mainwindow.h"
#include "shell/menumodel.h"
#include "shell/relogio.h"
#include "shell/tabelastrabalho.h"
#include "shell/tela.h"

#include "shelltest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace pdv;
using namespace pdv::shell;

namespace {

// A small screen as later work writes them.
class TelaExemplo : public Tela {
public:
    // A screen built the way application screens are: the Tela base gets the object name (default
    // C_Recebi, the name Tela_Aberta later finds) and the caption that help and the Janela menu
    // show. altura only sets the minimum height, which the shrink test pushes to 3000 and 150.
    explicit TelaExemplo(AppContext &ctx, const QString &nome = QStringLiteral("C_Recebi"), int altura = 200)
        : Tela(ctx, nome, QStringLiteral("Recebimento de Cliente"))
    {
        auto *layout = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtCliente"));
        outro = new QLineEdit(this);
        outro->setObjectName(QStringLiteral("txtValor"));
        gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        gravar->setObjectName(QStringLiteral("cmdGravar"));
        layout->addWidget(campo);
        layout->addWidget(outro);
        layout->addWidget(gravar);
        // cmdMenu() belongs to the Tela base, and placing it in the layout is what makes the &Menu
        // button show. A screen that leaves it out has it hidden, as EscapeFollowsTheMenuButton
        // checks.
        layout->addWidget(cmdMenu());
        setMinimumSize(300, altura);
    }
    // These are public so tests can focus and inspect the widgets directly; all three are owned by
    // the screen through their parent.
    QLineEdit *campo;
    QLineEdit *outro;
    QPushButton *gravar;
};

} // namespace

// Reads the default menu model and checks each listed entry's caption, shortcut, parent menu and
// starting visibility. An empty atalho compares as an empty QKeySequence, and an empty pai marks a
// top-level menu such as Caixa or Janela.
TEST(MenuTree, EntriesCaptionsShortcutsAndParents)
{
    std::unique_ptr<MenuModel> m(MenuModel::padrao());
    struct Caso {
        const char *nome;
        const char *legenda;
        const char *atalho;
        const char *pai;
        bool visivel;
    };
    const Caso casos[] = {
        {"mnuC_DevCon", "Devolução de Consignação", "Ctrl+F8", "Vendas", false},
        {"mnuVenda", "Venda", "F3", "Vendas", true},
        {"mnuC_Delive", "Delivery", "Ctrl+D", "Vendas", true},
        {"mnuV_Precos", "Consulta de Preços", "Ctrl+F7", "Vendas", true},
        {"mnuR_Cupom", "Reimprimir Cupom", "Ctrl+F3", "Vendas", true},
        {"mnuE_ConVal", "Emitir Contra Vale", "", "Vendas", true},
        {"mnuC_Troca", "Troca de Mercadoria", "Ctrl+T", "Vendas", true},
        {"mnuC_Recebi", "Recebimento de Cliente", "Shift+F4", "Vendas", true},
        {"mnuM_Mesa", "Mapa de Mesas", "Ctrl+M", "Vendas", true},
        {"mnuR_Litrag", "Litragem do dia", "Ctrl+F2", "Vendas", false},
        {"mnuC_MonBom", "Monitor de Bombas", "Ctrl+B", "Vendas", true},
        {"mnuLeituraX", "Leitura X", "", "Imp_Fiscal", true},
        {"mnuReduzao", "Redução Z", "", "Imp_Fiscal", true},
        {"mnuUltimo", "Cancelar o último cupom", "", "Imp_Fiscal", true},
        {"mnuBemafi32", "Painel de Controle BEMATECH", "Ctrl+I", "Imp_Fiscal", true},
        {"mnuImp_Che", "Impressão de Cheque", "", "Imp_Fiscal", true},
        {"mnuL_MemFis", "Leitura da Memória Fiscal", "", "Imp_Fiscal", true},
        {"mnuTEF_Adm", "Funções Administrativas", "Shift+F9", "menuTEF", true},
        {"mnuRelat_G", "Relatório Gerencial", "Shift+F8", "menuTEF", true},
        {"mnuR_LogTef", "Visualiar LOG operacional", "", "menuTEF", true},
        {"mnu_Config2", "Configurações", "", "Vendas", true},
        {"Sair", "Sair", "", "Vendas", true},
        {"mnuF_Caixa", "Movimentação no PDV", "Ctrl+F5", "Caixa", true},
        {"mnuR_Caixa", "Reimprimir último caixa fechado", "", "Caixa", true},
        {"Caixa", "&Caixa", "", "", true},
        {"nAjuda", "A&juda", "", "", true},
        {"Janela", "&Janela", "", "", true},
    };
    for (const Caso &c : casos) {
        // Tags any failure with the entry name, since one loop checks many entries.
        SCOPED_TRACE(c.nome);
        // ASSERT ends only this test on a missing entry, so the fields below are never read
        // through a null pointer.
        const MenuModel::Entrada *e = m->entrada(QLatin1String(c.nome));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->legenda, QString::fromUtf8(c.legenda));
        EXPECT_EQ(e->atalho, QKeySequence(QLatin1String(c.atalho)));
        EXPECT_EQ(e->pai, QLatin1String(c.pai));
        EXPECT_EQ(e->visivel, c.visivel);
    }
    // The separator before "Configurações" goes with the TEF menu.
    const QStringList vendas = m->filhos(menu::Vendas);
    // The three names must be adjacent among Vendas's children, in the order TEF, its separator,
    // Configurações. CargaTest checks that the TEF entry and this separator are hidden together.
    EXPECT_EQ(vendas.indexOf(menu::SeparadorTEF) + 1, vendas.indexOf(menu::Configuracoes));
    EXPECT_EQ(vendas.indexOf(menu::TEF) + 1, vendas.indexOf(menu::SeparadorTEF));
}

// Traces thirty ticks. contador() is read after each tick, and the banner shows only while it is 4
// or 5, three times over. reiniciarImagens fires on the 10th, 20th and 30th ticks (indices 9, 19
// and 29), so the count runs in cycles of ten.
TEST(Relogio, BannerShowsAtTicksFourAndFiveOfEveryTen)
{
    Relogio r;
    QList<int> visiveis;
    QList<int> reinicios;
    for (int i = 0; i < 30; ++i) {
        const Relogio::Efeito e = r.tick();
        if (e.bannerVisivel)
            visiveis << r.contador();
        if (e.reiniciarImagens)
            reinicios << i;
    }
    EXPECT_EQ(visiveis, (QList<int>{4, 5, 4, 5, 4, 5}));
    EXPECT_EQ(reinicios, (QList<int>{9, 19, 29}));
}

class MainWindowTest : public pdv::test::ShellTest {
protected:
    // Sets the fixture operator to 12 after the base setup. The work table names expected later,
    // such as Temp_Venda_CAIXA_0112, end with this number.
    void SetUp() override
    {
        ShellTest::SetUp();
        // If the base setup skipped or failed, ctx is not ready, so nothing more is set.
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao.operador = QStringLiteral("12");
        sessao.operadorNumero = 12;
    }
    // Builds and shows a window on the shared ctx. The exit callback only counts calls in
    // encerrou, so tests can check exits without ending the process. The window is made active so
    // that QTest key clicks sent to it reach its shortcuts.
    std::unique_ptr<MainWindow> abrir()
    {
        auto w = std::make_unique<MainWindow>(ctx);
        w->setEncerrar([this] { ++encerrou; });
        w->resize(1024, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Counts how many times the window asked the program to end. It stays 0 when the window is
    // simply closed.
    int encerrou = 0;
};

// Only mnuC_Recebi, and later mnuF_Caixa, get a handler. mnuVenda has none and stays disabled,
// while mnu_Config2 and Sair are enabled without one.
TEST_P(MainWindowTest, ActionsCarryTheEntryNamesAndUnregisteredScreensAreDisabled)
{
    int abertas = 0;
    telas.registrarAcao(QStringLiteral("mnuC_Recebi"), [&](AppContext &) { ++abertas; });
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PDV :: Vevizeruda"));
    EXPECT_EQ(w->objectName(), QStringLiteral("MDI"));
    ASSERT_TRUE(w->carregar());

    QAction *recebimento = w->findChild<QAction *>(QStringLiteral("mnuC_Recebi"));
    ASSERT_NE(recebimento, nullptr);
    EXPECT_TRUE(recebimento->isEnabled());
    EXPECT_EQ(recebimento->shortcut(), QKeySequence(QStringLiteral("Shift+F4")));
    QAction *venda = w->findChild<QAction *>(QStringLiteral("mnuVenda"));
    ASSERT_NE(venda, nullptr);
    EXPECT_FALSE(venda->isEnabled()); // no sale screen registered here
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnu_Config2"))->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("Sair"))->isEnabled());
    EXPECT_NE(w->findChild<QMenu *>(QStringLiteral("Imp_Fiscal")), nullptr);

    // The shortcut is sent to the main window itself; abertas counts each run of the registered
    // action.
    QTest::keyClick(w.get(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(abertas, 1);
    // For a disabled entry, executarMenu runs nothing and returns false.
    EXPECT_FALSE(w->executarMenu(QStringLiteral("mnuVenda")));

    // Somente_TEF closes the cash register menu and every entry under it.
    telas.registrarAcao(QStringLiteral("mnuF_Caixa"), [&](AppContext &) { ++abertas; });
    // liberar lifts the SemTela block on this entry so the handler registered just above can run;
    // executarMenu then returns true and abertas becomes 2.
    w->menus().liberar(QStringLiteral("mnuF_Caixa"), Bloqueio::SemTela);
    EXPECT_TRUE(w->executarMenu(QStringLiteral("mnuF_Caixa")));
    // Blocking the parent Caixa menu is enough: its child mnuF_Caixa no longer runs, and abertas
    // stays at 2.
    w->menus().bloquear(menu::Caixa, Bloqueio::SomenteTef);
    EXPECT_FALSE(w->executarMenu(QStringLiteral("mnuF_Caixa")));
    EXPECT_EQ(abertas, 2);
}

// Permissions come from the Programa and Autorizacao tables. The first window's carregar creates
// the C_Recebi row for Sistema 2, which the back-office steps below then restrict.
TEST_P(MainWindowTest, RestrictedMenuForARestrictedOperator)
{
    telas.registrarTela(QStringLiteral("mnuC_Recebi"), [](AppContext &c) { return new TelaExemplo(c); });
    // First start registers the entries; then the back office restricts one.
    {
        auto w = abrir();
        ASSERT_TRUE(w->carregar());
        EXPECT_TRUE(w->acao(QStringLiteral("mnuC_Recebi"))->isEnabled());
    }
    // The code is looked up rather than assumed, because it is whatever number the first carregar
    // assigned.
    auto codigo = db().scalar(QStringLiteral("SELECT Codigo FROM Programa WHERE Nome = 'C_Recebi' AND Sistema = 2"));
    ASSERT_TRUE(codigo.ok() && codigo->isValid());
    // restringir marks the program as needing authorization, and autorizar gives operator 1 the
    // right with Gravar 1 on Sistema 2.
    restringir(codigo->toLongLong());
    autorizar(codigo->toLongLong(), 1, 1);

    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    // Operator 12 has no Autorizacao row, so the entry is disabled, running it fails, and no
    // screen opens.
    EXPECT_FALSE(w->acao(QStringLiteral("mnuC_Recebi"))->isEnabled());
    EXPECT_FALSE(w->executarMenu(QStringLiteral("mnuC_Recebi")));
    EXPECT_TRUE(w->telas().isEmpty());

    // The session switches to operator 1 and a fresh window is built, so carregar reads the
    // permissions again.
    sessao.operador = QStringLiteral("1");
    sessao.operadorNumero = 1;
    auto autorizado = abrir();
    ASSERT_TRUE(autorizado->carregar());
    EXPECT_TRUE(autorizado->acao(QStringLiteral("mnuC_Recebi"))->isEnabled());
}

// Opening a screen from its entry disables that entry, and closing the screen enables it again.
// The exception is when the entry was blocked for another reason in the meantime.
TEST_P(MainWindowTest, ScreenDisablesItsEntryAndClosingRestoresThePreviousState)
{
    telas.registrarTela(QStringLiteral("mnuC_Recebi"), [](AppContext &c) { return new TelaExemplo(c); });
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    ASSERT_TRUE(w->executarMenu(QStringLiteral("mnuC_Recebi")));
    ASSERT_EQ(w->telas().size(), 1);
    // static_cast is valid because the registered factory only makes TelaExemplo.
    TelaExemplo *t = static_cast<TelaExemplo *>(w->telas().first());
    // Tela_Aberta matches the screen name regardless of case, so C_Recebi is found as c_recebi.
    EXPECT_TRUE(w->Tela_Aberta(QStringLiteral("c_recebi")));
    EXPECT_FALSE(w->menus().habilitado(QStringLiteral("mnuC_Recebi")));
    EXPECT_FALSE(w->acao(QStringLiteral("mnuC_Recebi"))->isEnabled());
    EXPECT_FALSE(t->gravar->isEnabled());
    EXPECT_EQ(t->cmdMenu()->text(), QStringLiteral("&Menu"));
    EXPECT_EQ(t->cmdMenu()->property("Tag").toString(), QStringLiteral("Abandonar"));
    // The subwindow holding the screen is placed at the top-left corner of the MDI area.
    EXPECT_EQ(t->parentWidget()->pos(), QPoint(0, 0));

    // Escape presses "&Menu": the screen closes and the entry comes back.
    t->campo->setFocus();
    // Escape from a field presses &Menu, which closes the screen.
    QTest::keyClick(t->campo, Qt::Key_Escape);
    // Screens are deleted through deferred deletion, so pending DeferredDelete events are
    // delivered before telas() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->telas().isEmpty());
    EXPECT_TRUE(w->menus().habilitado(QStringLiteral("mnuC_Recebi")));

    // A screen reached another way does not give back an entry its
    // operator may not use.
    w->menus().bloquear(QStringLiteral("mnuC_Recebi"), Bloqueio::SemPermissao);
    w->abrirTela(new TelaExemplo(ctx));
    ASSERT_EQ(w->telas().size(), 1);
    w->telas().first()->Fechar_Tela();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->telas().isEmpty());
    // Closing must not lift a permission block: the entry stays disabled in both the model and the
    // QAction.
    EXPECT_FALSE(w->menus().habilitado(QStringLiteral("mnuC_Recebi")));
    EXPECT_FALSE(w->acao(QStringLiteral("mnuC_Recebi"))->isEnabled());
}

// Escape is tied to the &Menu button. It closes the screen only while that button is enabled, and
// it also closes a screen that never placed the button.
TEST_P(MainWindowTest, EscapeFollowsTheMenuButton)
{
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    // "&Menu" disabled while the screen is busy: Escape keeps it open.
    auto *ocupada = new TelaExemplo(ctx);
    w->abrirTela(ocupada);
    ocupada->cmdMenu()->setEnabled(false);
    ocupada->campo->setFocus();
    QTest::keyClick(ocupada->campo, Qt::Key_Escape);
    // Deferred deletes are flushed so that a close, had one happened, would already show in
    // telas().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w->telas().size(), 1);
    // The button is enabled again and the screen closed, which leaves the window with no screens
    // for the second part.
    ocupada->cmdMenu()->setEnabled(true);
    ocupada->Fechar_Tela();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A screen that placed no "&Menu" shows none and still closes on Escape.
    auto *semBotao = new Tela(ctx, QStringLiteral("Simples"), QStringLiteral("Simples"));
    auto *layout = new QVBoxLayout(semBotao);
    auto *campo = new QLineEdit(semBotao);
    layout->addWidget(campo);
    w->abrirTela(semBotao);
    // A &Menu button that was never placed stays hidden once the screen opens.
    EXPECT_TRUE(semBotao->cmdMenu()->isHidden());
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->telas().isEmpty());
}

// abrirTela fits each subwindow to the MDI viewport. A screen with a minimum height of 3000 is cut
// down to the viewport. One needing 150 keeps at least that height, and its frame stays smaller
// than the viewport.
TEST_P(MainWindowTest, ScreensAreShrunkToTheAreaAndSeeTheirKeysFirst)
{
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    auto *grande = new TelaExemplo(ctx, QStringLiteral("Grande"), 3000);
    w->abrirTela(grande);
    EXPECT_LE(grande->parentWidget()->height(), w->area()->viewport()->height());
    auto *pequena = new TelaExemplo(ctx, QStringLiteral("Pequena"), 150);
    w->abrirTela(pequena);
    EXPECT_GE(pequena->height(), 150);
    EXPECT_LT(pequena->parentWidget()->height(), w->area()->viewport()->height());

    // F1 and Ctrl+F1 open the screen's help page; Enter moves on.
    w->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pequena->parentWidget()));
    pequena->campo->setFocus();
    QTest::keyClick(pequena->campo, Qt::Key_F1);
    QTest::keyClick(pequena->campo, Qt::Key_F1, Qt::ControlModifier);
    // F1 and Ctrl+F1 each record one help request through ctx.abrirAjuda, which ShellTest replaced
    // with a recorder.
    ASSERT_EQ(ajudas.size(), 2);
    // The help name is the screen's object name in lower case (Pequena gives pequena), and its
    // caption is the legenda. Only Ctrl+F1 asks for the editable page.
    EXPECT_EQ(ajudas[0].nome, QStringLiteral("pequena"));
    EXPECT_EQ(ajudas[0].legenda, QStringLiteral("Recebimento de Cliente"));
    EXPECT_FALSE(ajudas[0].editar);
    EXPECT_TRUE(ajudas[1].editar);
    // Return moves focus from txtCliente to the next field, txtValor.
    QTest::keyClick(pequena->campo, Qt::Key_Return);
    EXPECT_TRUE(pequena->outro->hasFocus());

    // The "Janela" menu lists the open screens.
    QMenu *janela = w->findChild<QMenu *>(QStringLiteral("Janela"));
    ASSERT_NE(janela, nullptr);
    // The menu is filled when it is about to show, so the signal is emitted by hand instead of
    // opening the menu. With one action per open screen there are 2 here.
    emit janela->aboutToShow();
    ASSERT_EQ(janela->actions().size(), 2);
    EXPECT_TRUE(janela->actions().at(0)->text().contains(QStringLiteral("Recebimento de Cliente")));
}

// The date and time labels come from the fixture clock. Each tick() advances the banner count and
// the exit door images.
TEST_P(MainWindowTest, TopBarClockBannerAndExitImages)
{
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    auto *data = w->findChild<QLabel *>(QStringLiteral("lblData"));
    auto *hora = w->findChild<QLabel *>(QStringLiteral("lblHora"));
    auto *banner = w->findChild<QLabel *>(QStringLiteral("lblBanner"));
    auto *fecha = w->findChild<QLabel *>(QStringLiteral("Fecha"));
    auto *abre = w->findChild<QLabel *>(QStringLiteral("Abre"));
    ASSERT_TRUE(data && hora && banner && fecha && abre);
    EXPECT_EQ(data->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(hora->text(), QStringLiteral("09:30:00"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Rotulo"))->text(),
              QStringLiteral("Quando tiver dúvidas, tecle  F1"));
    EXPECT_EQ(fecha->toolTip(), QStringLiteral("Sair"));

    // Ten one-second steps. The banner is visible only after the 4th and 5th ticks, matching the
    // Relogio cycle, and the time label ends ten seconds later.
    QList<int> visivel;
    for (int i = 1; i <= 10; ++i) {
        clock.advanceSecs(1);
        w->tick();
        if (banner->isVisible())
            visivel << i;
    }
    EXPECT_EQ(visivel, (QList<int>{4, 5}));
    EXPECT_EQ(hora->text(), QStringLiteral("09:30:10"));

    // The pointer over the door opens it; a click on the open door ends the program at once.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(fecha, &enter);
    EXPECT_TRUE(abre->isVisible());
    EXPECT_FALSE(fecha->isVisible());
    // Ten ticks complete one Relogio cycle, and its image reset puts the closed door back.
    for (int i = 0; i < 10; ++i)
        w->tick(); // back at rest when the count starts again
    EXPECT_TRUE(fecha->isVisible());
    EXPECT_FALSE(abre->isVisible());
    // Each of three routes adds one to encerrou: a single click on the open door, a double click
    // on the closed door, and the Sair entry.
    QCoreApplication::sendEvent(fecha, &enter);
    QTest::mouseClick(abre, Qt::LeftButton);
    EXPECT_EQ(encerrou, 1);
    QTest::mouseDClick(fecha, Qt::LeftButton);
    EXPECT_EQ(encerrou, 2);
    EXPECT_TRUE(w->executarMenu(menu::Sair));
    EXPECT_EQ(encerrou, 3);
    // The sale work table still exists, so Sair ends through the callback without the steps that
    // closing the window runs.
    EXPECT_TRUE(db().hasTable(sessao.tabelaVenda)); // "Sair" ends without the closing steps
}

// Closing the window, unlike Sair, drops both work tables named from the host and operator 12 and
// calls the fecharLeitor hook. It does not call the exit callback.
TEST_P(MainWindowTest, ClosingTheWindowDropsTheWorkTables)
{
    bool leitorFechado = false;
    hooks.fecharLeitor = [&](AppContext &) { leitorFechado = true; };
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    ASSERT_TRUE(db().hasTable(QStringLiteral("Temp_Venda_CAIXA_0112")));
    ASSERT_TRUE(db().hasTable(QStringLiteral("Temp_Venda_CAIXA_0112_Impressao")));
    // close() returns true when the window accepted the close.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(db().hasTable(QStringLiteral("Temp_Venda_CAIXA_0112")));
    EXPECT_FALSE(db().hasTable(QStringLiteral("Temp_Venda_CAIXA_0112_Impressao")));
    EXPECT_TRUE(leitorFechado);
    EXPECT_EQ(encerrou, 0);
}

// F3 runs the Venda entry, whose action here does nothing. The consignment return entry, hidden at
// start, is visible in the model afterwards.
TEST_P(MainWindowTest, ChoosingTheSaleShowsTheConsignmentReturn)
{
    telas.registrarAcao(QStringLiteral("mnuVenda"), [](AppContext &) {});
    auto w = abrir();
    ASSERT_TRUE(w->carregar());
    EXPECT_FALSE(w->acao(menu::DevolucaoConsignacao)->isVisible());
    QTest::keyClick(w.get(), Qt::Key_F3);
    EXPECT_TRUE(w->menus().visivel(menu::DevolucaoConsignacao));
}

PDV_DB_TEST_SUITE(MainWindowTest);
