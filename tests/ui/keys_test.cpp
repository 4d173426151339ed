/*
 * Drives the key and focus helpers of ui/keys.h through real widgets and simulated keys. The pure
 * rules teclaNumero and teclaValor are checked first without widgets. Each later test builds a
 * fresh Form, installs helpers such as Enter_Como_Tab, Filtrar_Valor or Preparar_Campos on it,
 * sends keys, clicks or pastes, and reads back text, focus and selection. Helpers are installed
 * before any key is sent, and settle() runs wherever pending events could still change what is
 * read.
 */
#include "ui/keys.h"

#include "platform/waiter.h"
#include "ui/aguardar.h"

#include "recordingwaiter.h"

#include "widgettest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace pdv::ui;
using pdv::test::settle;
using pdv::test::showActive;

namespace {

// A screen with three fields, a note, a check box and two buttons, in tab order.
struct Form {
    // The window owns every widget below through the parent pointer, so a Form on the stack frees
    // them all; creation order also gives Qt's default tab order.
    QWidget window;
    QLineEdit *codigo = new QLineEdit(&window);
    QLineEdit *nome = new QLineEdit(&window);
    QLineEdit *valor = new QLineEdit(&window);
    QCheckBox *ativo = new QCheckBox(QStringLiteral("Ativo"), &window);
    QPlainTextEdit *obs = new QPlainTextEdit(&window);
    QPushButton *gravar = new QPushButton(QStringLiteral("&Gravar"), &window);
    QPushButton *voltar = new QPushButton(QStringLiteral("&Voltar"), &window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{codigo, nome, valor, ativo, obs, gravar, voltar})
            layout->addWidget(w);
        // Tagging voltar with kAbandonar marks it as the way out: Deve_Validar below returns false
        // while it holds focus.
        voltar->setProperty(kTag, kAbandonar);
    }
};

} // namespace

TEST(KeyRules, NumberAndValueKeys)
{
    // The literal ends in a backspace, so the ten digits and \b are each expected back unchanged.
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_EQ(teclaNumero(c), c);
    // Printing the code point keeps a failure readable for invisible characters such as \r and the
    // space.
    for (QChar c : QStringLiteral("a.,- \r/"))
        EXPECT_EQ(teclaNumero(c), std::nullopt) << int(c.unicode());

    struct Case {
        QChar typed;
        QString text;
        bool whole;
        std::optional<QChar> result;
    };
    // whole says whether the key replaces the entire text; when it is false, a separator is
    // refused once the text holds either "," or ".", as the "1.200" case shows.
    const QList<Case> cases = {
        {u'.', QString(), false, u','}, // "." becomes ","
        {u',', QString(), false, u','},
        {u'5', QStringLiteral("1,2"), false, u'5'},
        {u',', QStringLiteral("1,2"), false, std::nullopt}, // a second separator
        {u'.', QStringLiteral("1,2"), false, std::nullopt},
        {u',', QStringLiteral("1.200"), false, std::nullopt},
        {u',', QStringLiteral("1,2"), true, u','}, // the whole text is replaced
        {u'.', QStringLiteral("1,2"), true, u','},
        {u'a', QString(), false, std::nullopt},
        {u'-', QStringLiteral("1"), false, std::nullopt},
        {u'\b', QStringLiteral("1,2"), false, u'\b'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(teclaValor(c.typed, c.text, c.whole), c.result)
            << QString(c.typed).toStdString() << " on " << c.text.toStdString();
}

TEST(EnterComoTab, EnterMovesToTheNextFieldAndPressesButtons)
{
    Form f;
    Enter_Como_Tab(&f.window);
    // A second call is expected to add nothing: each Return below moves focus exactly one widget.
    Enter_Como_Tab(&f.window); // twice is once
    showActive(f.window);
    f.codigo->setFocus();

    QTest::keyClick(f.codigo, Qt::Key_Return);
    EXPECT_TRUE(f.nome->hasFocus());
    // The keypad Enter, which carries KeypadModifier, moves focus just like Return.
    QTest::keyClick(f.nome, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.valor->hasFocus());
    QTest::keyClick(f.valor, Qt::Key_Return);
    EXPECT_TRUE(f.ativo->hasFocus());
    QTest::keyClick(f.ativo, Qt::Key_Return); // a check box is not toggled by Enter
    EXPECT_FALSE(f.ativo->isChecked());
    EXPECT_TRUE(f.obs->hasFocus());

    // A multi-line note keeps its Enter.
    QTest::keyClicks(f.obs, QStringLiteral("a"));
    // The plain text edit takes Return as a new line and keeps focus, unlike the single-line
    // fields.
    QTest::keyClick(f.obs, Qt::Key_Return);
    QTest::keyClicks(f.obs, QStringLiteral("b"));
    EXPECT_EQ(f.obs->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_TRUE(f.obs->hasFocus());

    QSignalSpy clicked(f.gravar, &QPushButton::clicked);
    f.gravar->setFocus();
    // On a focused button, Return clicks it exactly once.
    QTest::keyClick(f.gravar, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(EnterComoTab, QuotesBecomeTheStoredQuoteAlsoInLaterFields)
{
    Form f;
    Enter_Como_Tab(&f.window);
    auto *added = new QLineEdit(&f.window); // created after the set-up
    f.window.layout()->addWidget(added);
    showActive(f.window);

    f.nome->setFocus();
    QTest::keyClicks(f.nome, QStringLiteral("D'Avila \"X\""));
    // Both the apostrophe and the double quote become U+2018.
    EXPECT_EQ(f.nome->text(), QStringLiteral("D\u2018Avila \u2018X\u2018"));

    added->setFocus();
    QTest::keyClicks(added, QStringLiteral("it's"));
    EXPECT_EQ(added->text(), QStringLiteral("it\u2018s"));
    QTest::keyClick(added, Qt::Key_Return);
    // Return in the late field also moves focus on, so the Enter handling reaches widgets created
    // after Enter_Como_Tab.
    EXPECT_FALSE(added->hasFocus());

    // A field of another window is not touched.
    QWidget other;
    auto *outside = new QLineEdit(&other);
    showActive(other);
    outside->setFocus();
    QTest::keyClicks(outside, QStringLiteral("a'b"));
    // The second window never had Enter_Como_Tab installed, so its apostrophe is kept.
    EXPECT_EQ(outside->text(), QStringLiteral("a'b"));
}

TEST(FiltrarValor, OneDecimalCommaAndDigits)
{
    Form f;
    Enter_Como_Tab(&f.window);
    Filtrar_Valor(f.valor);
    showActive(f.window);
    f.valor->setFocus();

    QTest::keyClicks(f.valor, QStringLiteral(".5"));
    EXPECT_EQ(f.valor->text(), QStringLiteral(",5"));

    f.valor->clear();
    // Traced: 1 is kept, a is refused, 2 is kept, and "." becomes the first "," giving "12,". Then
    // 3 is kept, "," and "." are refused as second separators, 4 and 5 are kept, and "-" and x are
    // refused.
    QTest::keyClicks(f.valor, QStringLiteral("1a2.3,4.5-x"));
    EXPECT_EQ(f.valor->text(), QStringLiteral("12,345")); // second separators refused

    f.valor->selectAll();
    // With all text selected, teclaValor gets whole true, so "." is accepted as "," and replaces
    // "12,345".
    QTest::keyClick(f.valor, Qt::Key_Period); // the whole text selected: replaced
    EXPECT_EQ(f.valor->text(), QStringLiteral(","));

    QTest::keyClick(f.valor, Qt::Key_Backspace);
    EXPECT_EQ(f.valor->text(), QString());

    // A quote is turned by the form first and then refused by the field.
    QTest::keyClicks(f.valor, QStringLiteral("7'"));
    // Only the 7 remains, so the value filter also rejects the converted quote.
    EXPECT_EQ(f.valor->text(), QStringLiteral("7"));

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // This paste is judged as a whole: "abc" leaves the field as it was, while "89" is inserted at
    // the cursor after the 7.
    QTest::keySequence(f.valor, QKeySequence::Paste);
    EXPECT_EQ(f.valor->text(), QStringLiteral("7"));
    QApplication::clipboard()->setText(QStringLiteral("89"));
    QTest::keySequence(f.valor, QKeySequence::Paste);
    EXPECT_EQ(f.valor->text(), QStringLiteral("789"));

    QTest::keyClick(f.valor, Qt::Key_Return); // still moves on
    EXPECT_TRUE(f.ativo->hasFocus());
}

TEST(SomenteNumeros, DigitsAndBackspaceOnly)
{
    Form f;
    Enter_Como_Tab(&f.window);
    Somente_Numeros(f.codigo);
    showActive(f.window);
    f.codigo->setFocus();

    QTest::keyClicks(f.codigo, QStringLiteral("a1 b2.,-3"));
    EXPECT_EQ(f.codigo->text(), QStringLiteral("123"));
    QTest::keyClick(f.codigo, Qt::Key_Backspace);
    EXPECT_EQ(f.codigo->text(), QStringLiteral("12"));
    QTest::keyClick(f.codigo, Qt::Key_Left); // movement keys pass
    // After Left, the cursor sits between 1 and 2, so the 9 lands there and gives "192".
    QTest::keyClicks(f.codigo, QStringLiteral("9"));
    EXPECT_EQ(f.codigo->text(), QStringLiteral("192"));
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    // "4x" is refused entirely although it starts with a digit.
    QTest::keySequence(f.codigo, QKeySequence::Paste);
    EXPECT_EQ(f.codigo->text(), QStringLiteral("192"));
    QTest::keyClick(f.codigo, Qt::Key_Return);
    EXPECT_TRUE(f.nome->hasFocus());
}

TEST(SelecionarTexto, WholeTextSelectedOnFocusByAnyMeans)
{
    Form f;
    // Preparar_Campos runs on the whole window; the checks below expect the whole text selected
    // when nome and valor get focus.
    Preparar_Campos(&f.window);
    f.codigo->setText(QStringLiteral("123"));
    f.nome->setText(QStringLiteral("JOSE"));
    f.valor->setText(QStringLiteral("1,50"));
    showActive(f.window);

    Dar_Foco(f.nome); // in code
    // settle() lets pending events run before the selection is read.
    settle();
    EXPECT_EQ(f.nome->selectedText(), QStringLiteral("JOSE"));

    // A plain click would normally place the cursor at the click point; here the whole text is
    // still expected to be selected.
    QTest::mouseClick(f.valor, Qt::LeftButton, {}, QPoint(2, 2)); // by the mouse
    settle();
    EXPECT_TRUE(f.valor->hasFocus());
    EXPECT_EQ(f.valor->selectedText(), QStringLiteral("1,50"));

    QTest::keyClicks(f.valor, QStringLiteral("9"));
    // Because of the selection, the typed 9 replaces "1,50" instead of being inserted into it.
    EXPECT_EQ(f.valor->text(), QStringLiteral("9")); // typing replaces

    // A masked field too (Qt would put the cursor at the first blank).
    auto *masked = new QLineEdit(&f.window);
    masked->setInputMask(QStringLiteral("99/99/9999;_"));
    masked->setText(QStringLiteral("05/03/2007"));
    f.window.layout()->addWidget(masked);
    Selecionar_Texto(masked);
    masked->show();
    f.voltar->setFocus();
    // Being created last, the masked field follows voltar in the default tab order, so Tab reaches
    // it.
    QTest::keyClick(f.voltar, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(masked->hasFocus());
    EXPECT_EQ(masked->selectedText(), QStringLiteral("05/03/2007"));
}

TEST(DarFoco, OnlyVisibleAndEnabledWidgets)
{
    Form f;
    showActive(f.window);
    f.codigo->setFocus();
    f.nome->setEnabled(false);
    // A disabled widget does not take focus, and codigo keeps it; the hidden one below is treated
    // the same.
    Dar_Foco(f.nome);
    EXPECT_TRUE(f.codigo->hasFocus());
    f.valor->hide();
    Dar_Foco(f.valor);
    EXPECT_TRUE(f.codigo->hasFocus());
    // A null widget is expected to be ignored; Dar_Foco then still works on a visible, enabled
    // button.
    Dar_Foco(nullptr);
    Dar_Foco(f.gravar);
    EXPECT_TRUE(f.gravar->hasFocus());
}

TEST(DeveValidar, TheThreeConditions)
{
    Form f;
    showActive(f.window);
    f.codigo->setText(QStringLiteral("15"));

    f.nome->setFocus();
    // The value is not blank, focus is on an ordinary field and the form is active, so validation
    // is wanted.
    EXPECT_TRUE(Deve_Validar(&f.window, f.codigo));

    f.voltar->setFocus(); // the way out
    EXPECT_FALSE(Deve_Validar(&f.window, f.codigo));

    f.gravar->setFocus();
    // Spaces alone count as blank.
    f.codigo->setText(QStringLiteral("   "));
    EXPECT_FALSE(Deve_Validar(&f.window, f.codigo)); // blank
    f.codigo->setText(QStringLiteral("15"));
    // With a null form, the field's own window is used, and it is active here.
    EXPECT_TRUE(Deve_Validar(nullptr, f.codigo)); // the field's own window

    QWidget other; // the operator went to another window
    showActive(other);
    // Once another window is active, the form no longer is, so validation is skipped despite the
    // value and the ordinary focus.
    EXPECT_FALSE(Deve_Validar(&f.window, f.codigo));
}

TEST(DeveValidar, OnlyTheActiveChildScreen)
{
    QMdiArea area;
    auto *screenA = new QWidget;
    auto *field = new QLineEdit(screenA);
    field->setText(QStringLiteral("7"));
    auto *screenB = new QWidget;
    new QLineEdit(screenB);
    QMdiSubWindow *subA = area.addSubWindow(screenA);
    QMdiSubWindow *subB = area.addSubWindow(screenB);
    showActive(area);
    subA->show();
    subB->show();

    area.setActiveSubWindow(subA);
    // Formulario_Ativo follows the MDI area's active subwindow, and Deve_Validar follows it in
    // turn.
    EXPECT_TRUE(Formulario_Ativo(screenA));
    EXPECT_TRUE(Deve_Validar(screenA, field));
    area.setActiveSubWindow(subB);
    EXPECT_FALSE(Formulario_Ativo(screenA));
    EXPECT_FALSE(Deve_Validar(screenA, field));
}

TEST(Aguardar, WaitsThroughTheWaiterWithTheBusyPointer)
{
    pdv::RecordingWaiter waiter;
    // The seconds given become milliseconds at the waiter: 3 is recorded as 3000.
    Aguardar(waiter, 3);
    EXPECT_EQ(waiter.waits, QList<int>{3000});
    // Only the end state is checked: no override cursor is left behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the pointer is back
}
