/*
 * Checks the help keys on a Tela screen end to end. Ctrl+F1 opens the help window for editing:
 * text is typed, saved with Ctrl+S, and Escape then asks whether to save. The saved page is then
 * read from the database. F1 afterwards shows the same page read-only. test::quandoModal sets,
 * before each key press, what to do with the modal window that key opens.
 */
#include "help/helpstore.h"
#include "shell/tela.h"

#include "shelltest.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace pdv;
using namespace pdv::shell;

class TelaHelpTest : public pdv::test::ShellTest {};

// F1 and Ctrl+F1 on a screen open the real help window for its name.
TEST_P(TelaHelpTest, CtrlF1EditsThePageAndF1ShowsIt)
{
    ctx.abrirAjuda = nullptr;
    Tela tela(ctx, QStringLiteral("Venda"), QStringLiteral("Venda de Produtos"));
    // tela lives on the stack, so deleting it on close would delete an object the function still
    // owns.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *campo = new QLineEdit(&tela);
    auto *layout = new QVBoxLayout(&tela);
    layout->addWidget(campo);
    layout->addWidget(tela.cmdMenu());
    tela.Preparar_Tela();
    tela.show();
    QApplication::setActiveWindow(&tela);
    campo->setFocus();

    test::quandoModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmAjuda"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ajuda - Venda de Produtos"));
        auto *texto = w->findChild<QTextEdit *>(QStringLiteral("txtAjuda"));
        QTest::keyClicks(texto, QStringLiteral("F3 abre a venda d'hoje"));
        QTest::keyClick(texto, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(texto, Qt::Key_Escape); // asks, as the mark stays after a save
    });
    // The saved text was already stored by Ctrl+S, so answering No to the question Escape raises
    // keeps the saved page.
    prompter.answers = {Answer::No};
    QTest::keyClick(campo, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Deseja salvar as modificações?"));
    // The page is stored under the lowercase key "venda", not under the screen's name "Venda".
    EXPECT_TRUE(help::carregarAjuda(db(), QStringLiteral("venda")).value().contains(QStringLiteral("d'hoje")));

    // The modal window took activation and focus, so both are restored before F1 goes to the
    // field.
    QApplication::setActiveWindow(&tela);
    campo->setFocus();
    QString visto;
    test::quandoModal([&visto](QWidget *w) {
        auto *texto = w->findChild<QTextEdit *>(QStringLiteral("txtAjuda"));
        visto = texto->toPlainText();
        EXPECT_TRUE(texto->isReadOnly());
        QTest::keyClick(texto, Qt::Key_Escape);
    });
    QTest::keyClick(campo, Qt::Key_F1);
    // visto was filled by reference inside the callback, so it holds the text shown in the
    // read-only window.
    EXPECT_EQ(visto, QStringLiteral("F3 abre a venda d'hoje"));
}

PDV_DB_TEST_SUITE(TelaHelpTest);
