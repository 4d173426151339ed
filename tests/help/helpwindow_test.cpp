/*
 * Drives the help window by keys and clicks over a schema database, while a ScriptedPrompter
 * records every question and hands back scripted answers. The open helper builds a window for one
 * screen, either read-only or in edit mode, and shows it. Each test then finds the editor and
 * toolbar widgets by object name and checks two things: what the window shows, and what
 * gravarAjuda and carregarAjuda find in the Help table. Fault injection on the INSERT covers a
 * save that fails while the window is closing.
 */
#include "help/helpstore.h"
#include "help/helpwindow.h"

#include "scriptedprompter.h"

#include "schemadbtest.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace pdv;
using namespace pdv::help;

class HelpWindowTest : public pdv::test::SchemaDbTest {
protected:
    // The title comes from Nome_Completo_Tela and the page key from name; setDigitar picks edit or
    // read-only mode. The window is shown so that visibility checks and key clicks act on it, and
    // the caller owns it through the returned pointer.
    std::unique_ptr<HelpWindow> open(bool edit, const QString &name = QStringLiteral("Venda"))
    {
        auto w = std::make_unique<HelpWindow>(db(), prompter);
        w->setNome_Completo_Tela(QStringLiteral("Venda de Produtos"));
        w->setNome_Tela(name);
        w->setDigitar(edit);
        w->show();
        return w;
    }
    // The page editor, found by its object name; every test reads and types through it.
    static QTextEdit *text(HelpWindow &w) { return w.findChild<QTextEdit *>(QStringLiteral("txtAjuda")); }

    // Shared by every window the fixture opens; tests fill answers before an action that asks and
    // inspect shown afterwards.
    ScriptedPrompter prompter;
};

TEST_P(HelpWindowTest, F1ShowsTheScreensPageReadOnly)
{
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("venda"), QStringLiteral("<p>Tecle <b>F3</b></p>")).ok());
    auto w = open(false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ajuda - Venda de Produtos"));
    EXPECT_TRUE(text(*w)->isReadOnly());
    EXPECT_TRUE(text(*w)->toPlainText().contains(QStringLiteral("Tecle F3")));
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("pctToolBar"))->isVisible());
    // Escape in the editor closes a window that was only read, and no save question may appear.
    QTest::keyClick(text(*w), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(HelpWindowTest, CtrlF1EditsAndCtrlSSavesWithTheApostrophe)
{
    auto w = open(true);
    EXPECT_FALSE(text(*w)->isReadOnly());
    EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("pctToolBar"))->isVisible());
    // The label shows the stored key, already lower-cased from "Venda".
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblNome_Tela"))->text(), QStringLiteral("venda"));
    EXPECT_FALSE(w->modificado());

    QTest::keyClicks(text(*w), QStringLiteral("Caixa d'agua"));
    // A Tab typed in the editor becomes part of the text; the reopened page shows it as the run of
    // spaces in the expected string below.
    QTest::keyClick(text(*w), Qt::Key_Tab);
    QTest::keyClicks(text(*w), QStringLiteral("fim"));
    EXPECT_TRUE(w->modificado());
    // Ctrl+S saves without closing; the raw row then shows the same apostrophe encoding the store
    // test checks.
    QTest::keyClick(text(*w), Qt::Key_S, Qt::ControlModifier);

    auto raw = db().scalar(QStringLiteral("SELECT Texto FROM Help WHERE Tela = 'venda'"));
    ASSERT_TRUE(raw.ok());
    EXPECT_TRUE(raw->toString().contains(QChar(2)));
    EXPECT_FALSE(raw->toString().contains(QLatin1Char('\'')));

    // A second, read-only window opened with "VENDA" finds the page saved under "venda".
    auto again = open(false, QStringLiteral("VENDA"));
    EXPECT_EQ(text(*again)->toPlainText(), QStringLiteral("Caixa d'agua     fim"));
}

TEST_P(HelpWindowTest, ClosingAsksOnlyWhenChanged)
{
    auto w = open(true);
    // Closing through cmdMenu with no edits asks nothing.
    w->findChild<QPushButton *>(QStringLiteral("cmdMenu"))->click();
    EXPECT_TRUE(prompter.shown.isEmpty());

    auto changed = open(true);
    QTest::keyClicks(text(*changed), QStringLiteral("novo"));
    // The Yes answer to the save question is used on Escape; the window closes and the typed text
    // is in the store afterwards.
    prompter.answers = {Answer::Yes};
    QTest::keyClick(text(*changed), Qt::Key_Escape);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Deseja salvar as modificações?"));
    EXPECT_FALSE(changed->isVisible());
    EXPECT_TRUE(carregarAjuda(db(), QStringLiteral("venda")).value().contains(QStringLiteral("novo")));
}

TEST_P(HelpWindowTest, AFailedSaveOnClosingKeepsTheWindowAndThePage)
{
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("venda"), QStringLiteral("antiga")).ok());
    auto w = open(true);
    QTest::keyClicks(text(*w), QStringLiteral("x"));
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("INSERT INTO Help")))
            return QStringLiteral("sem espaço");
        return std::nullopt;
    });
    prompter.answers = {Answer::Yes};
    // fechar is called directly. Yes starts a save whose INSERT fails; the error text reaches the
    // prompter, the window stays open and the stored page is still the old one.
    w->fechar();
    db().setFaultInjector({});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("sem espaço"));
    EXPECT_EQ(*carregarAjuda(db(), QStringLiteral("venda")), QStringLiteral("antiga"));
}

TEST_P(HelpWindowTest, ToolbarFollowsTheSelection)
{
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("venda"),
                            QStringLiteral(
                                "<p align=\"center\"><span style=\"font-size:9pt; font-weight:700;\">nove</span></p>"))
                    .ok());
    auto w = open(true);
    // Selecting everything makes the toolbar show the page's formatting: size 9 in the combo, bold
    // and centre checked, the other alignment off.
    text(*w)->selectAll();
    auto *size = w->findChild<QComboBox *>(QStringLiteral("cboTamanho"));
    EXPECT_EQ(size->currentText(), QStringLiteral("9"));
    // The size combo holds one entry more than tamanhos().
    EXPECT_EQ(size->count(), HelpWindow::tamanhos().size() + 1);
    EXPECT_TRUE(w->findChild<QToolButton *>(QStringLiteral("cmdFuncao_0"))->isChecked()); // bold
    EXPECT_TRUE(w->findChild<QToolButton *>(QStringLiteral("cmdFuncao_4"))->isChecked()); // centre
    EXPECT_FALSE(w->findChild<QToolButton *>(QStringLiteral("cmdFuncao_3"))->isChecked());

    // Italic and a colour through the toolbar reach the text.
    w->setColorChooser([](const QColor &, QWidget *) -> std::optional<QColor> { return QColor(Qt::red); });
    // With the chooser replaced, clicking cboCor takes red at once, without a dialog; italic is
    // switched on for the same selection.
    w->findChild<QToolButton *>(QStringLiteral("cmdFuncao_1"))->click();
    w->findChild<QPushButton *>(QStringLiteral("cboCor"))->click();
    // Selecting again refreshes the toolbar from the text, so italic checked and the red swatch
    // prove the format reached the document and not only the buttons.
    text(*w)->selectAll();
    EXPECT_TRUE(w->findChild<QToolButton *>(QStringLiteral("cmdFuncao_1"))->isChecked());
    EXPECT_TRUE(
        w->findChild<QPushButton *>(QStringLiteral("cboCor"))->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(w->modificado());
}

PDV_DB_TEST_SUITE(HelpWindowTest);
