/*
 * Drives the search dialog and the customer-code field hook with simulated key presses against
 * four customer rows. A ScriptedPrompter records every message instead of showing it. Each test
 * builds a P_Procur from env(), customerSearch() and the prompter, then shows and settles the
 * window before typing into it. The results are read back from the named child widgets: txtNome,
 * the grid Sp, lblTotal and chkInativos.
 */
#include "search/p_procur.h"
#include "search/searchkeys.h"

#include "platform/prompter.h"

#include "scriptedprompter.h"

#include "schemadbtest.h"
#include "widgettest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pdv;
using namespace pdv::search;
using pdv::test::child;
using pdv::test::SchemaDbTest;

// The search window and the code fields' search keys, pressed as an
// operator presses them.
class SearchWindowTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        // With accents and spellings folded, "JOSE" finds customers 1 and 2. "JOS" finds the same
        // two, and also 4 once inactive customers are included. Customer 9 matches none of the
        // texts typed below.
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Inativo) VALUES (1, 'JOSÉ DA SILVA', 'N'), "
                           "(2, 'JOZE SOUZA', 'N'), (4, 'JOSUÉ ANTIGO', 'S'), (9, 'MARIA', 'N')"));
    }

    // Uses the test database and config, with the third member left empty; the SearchService tests
    // put the server setting there.
    SearchEnvironment env() { return SearchEnvironment{&db(), &config, {}, 1}; }

    data::Configuracao config;
    ScriptedPrompter prompter;
};

TEST_P(SearchWindowTest, TypeEnterAndChooseALine)
{
    P_Procur w(env(), customerSearch(), prompter);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Procurar"));
    auto *nome = child<QLineEdit>(&w, "txtNome");
    auto *grade = child<QTableWidget>(&w, "Sp");
    auto *total = child<QLabel>(&w, "lblTotal");
    ASSERT_TRUE(nome && grade && total);
    test::showActive(w);
    test::settle();
    EXPECT_FALSE(child<QLineEdit>(&w, "txtNome2")->isVisible());
    EXPECT_TRUE(child<QCheckBox>(&w, "chkInativos")->isVisible());

    QTest::keyClicks(nome, QStringLiteral("jose"));
    // The field turns typed letters into capitals as they are entered, before any search runs.
    EXPECT_EQ(nome->text(), QStringLiteral("JOSE")); // typed letters become capitals
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    ASSERT_EQ(grade->rowCount(), 2);
    // The total is shown as a zero-padded count of three digits.
    EXPECT_EQ(total->text(), QStringLiteral("002"));
    // Row 1 is the second match. Grid cells hold their value after one leading space.
    EXPECT_EQ(grade->item(1, 1)->text(), QStringLiteral(" JOZE SOUZA"));
    // A search that finds rows moves the focus to the grid, so arrow keys and Return act on it.
    EXPECT_TRUE(grade->hasFocus());

    QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Procura_Resultado(), QStringLiteral("2")); // without the grid's leading space
}

TEST_P(SearchWindowTest, F3BringsInTheInactiveAndSearchesAgain)
{
    P_Procur w(env(), customerSearch(), prompter);
    auto *nome = child<QLineEdit>(&w, "txtNome");
    auto *grade = child<QTableWidget>(&w, "Sp");
    test::showActive(w);
    test::settle();
    QTest::keyClicks(nome, QStringLiteral("JOS"));
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(grade->rowCount(), 2);
    // F3 in the grid ticks the inactive box and searches again, which brings in customer 4. A
    // second F3 unticks it, and the count goes back to 2.
    QTest::keyClick(grade, Qt::Key_F3);
    EXPECT_TRUE(child<QCheckBox>(&w, "chkInativos")->isChecked());
    EXPECT_EQ(grade->rowCount(), 3);
    QTest::keyClick(grade, Qt::Key_F3);
    EXPECT_EQ(grade->rowCount(), 2);
}

TEST_P(SearchWindowTest, ShortTextAndNothingFoundAreSaid)
{
    P_Procur w(env(), customerSearch(), prompter);
    auto *nome = child<QLineEdit>(&w, "txtNome");
    test::showActive(w);
    test::settle();
    QTest::keyClicks(nome, QStringLiteral("J"));
    QTest::keyClick(nome, Qt::Key_Return);
    // A single letter triggers a warning instead of a search.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).text, QStringLiteral("Dados Insuficientes !"));
    EXPECT_EQ(prompter.shown.at(0).icon, Icon::Warning);

    // The quote and SQL words are searched as plain text and match nothing. The focus goes back to
    // the enabled name field so the operator can type again.
    QTest::keyClicks(nome, QStringLiteral("' OR 1=1 --"));
    QTest::keyClick(nome, Qt::Key_Return);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(1).text, QStringLiteral("Registro não encontrado !"));
    EXPECT_EQ(prompter.shown.at(1).title, QStringLiteral("Aviso"));
    EXPECT_TRUE(nome->hasFocus());
    EXPECT_TRUE(nome->isEnabled());
}

TEST_P(SearchWindowTest, EscapeChoosesNothing)
{
    P_Procur w(env(), customerSearch(), prompter);
    // The starting text together with the grid focus makes the window search as soon as it opens.
    w.setTextoInicial(QStringLiteral("jo"));
    w.setFocoGrade(true);
    test::showActive(w);
    test::settle();
    // Foco_Grade: the search ran on opening.
    EXPECT_EQ(child<QTableWidget>(&w, "Sp")->rowCount(), 2);
    QTest::keyClick(child<QTableWidget>(&w, "Sp"), Qt::Key_Escape);
    // Escape rejects the dialog, so no code is returned.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.Procura_Resultado().isEmpty());
}

TEST_P(SearchWindowTest, ATypedLetterInACustomerFieldSearchesAndFillsTheCode)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *codigo = new QLineEdit(&form);
    auto *seguinte = new QLineEdit(&form);
    layout->addWidget(codigo);
    layout->addWidget(seguinte);
    // Attaches the search keys to the code field, so that a typed letter or F2 opens the search
    // window over it.
    Pesquisar_Cliente(codigo, env(), prompter);
    test::showActive(form);
    codigo->setFocus();
    test::settle();

    // This modal handler is run with ativar set to false, unlike the default JanelaModal used for
    // the F2 case below.
    test::JanelaModal semAtivar;
    semAtivar.ativar = false;
    QString startingText;
    test::quandoModal(
        [&](QWidget *modal) {
            auto *nome = modal->findChild<QLineEdit *>(QStringLiteral("txtNome"));
            startingText = nome->text();
            QTest::keyClicks(nome, QStringLiteral("OZE S"));
            QTest::keyClick(nome, Qt::Key_Return);
            QTest::keyClick(modal->findChild<QTableWidget *>(QStringLiteral("Sp")), Qt::Key_Return);
        },
        semAtivar);
    // The letter J opens the window with "J" already in the name field. The handler types the rest
    // ("JOZE S"), searches, and accepts the single row, which is customer 2.
    QTest::keyClick(codigo, Qt::Key_J);
    EXPECT_EQ(startingText, QStringLiteral("J"));
    EXPECT_EQ(codigo->text(), QStringLiteral("2"));
    test::settle();
    EXPECT_EQ(form.focusWidget(), seguinte); // left with Tab, so the field's lookup runs

    // Digits are typed as usual.
    codigo->setFocus();
    codigo->clear();
    // A digit stays in the field and opens no window.
    QTest::keyClicks(codigo, QStringLiteral("9"));
    EXPECT_EQ(codigo->text(), QStringLiteral("9"));

    // F2 opens the window empty; Escape leaves the field as it was.
    QString f2Text = QStringLiteral("?");
    test::quandoModal([&](QWidget *modal) {
        f2Text = modal->findChild<QLineEdit *>(QStringLiteral("txtNome"))->text();
        QTest::keyClick(modal->findChild<QLineEdit *>(QStringLiteral("txtNome")), Qt::Key_Escape);
    });
    // F2 opens the window with an empty name field. Escape closes it and leaves the typed code
    // untouched.
    QTest::keyClick(codigo, Qt::Key_F2);
    EXPECT_EQ(f2Text, QString());
    EXPECT_EQ(codigo->text(), QStringLiteral("9"));
}

PDV_DB_TEST_SUITE(SearchWindowTest);
