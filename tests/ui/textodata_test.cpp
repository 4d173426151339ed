/*
 * Exercises the TextoData date box in a screen laid out as before, box, after and voltar, with
 * Enter_Como_Tab installed. Today is fixed at 10/05/2026, and messages are recorded by a
 * ScriptedPrompter. Tests type digits, step the date with keys, and leave the field by Enter, a
 * focus change or a window change. They also open the calendar through the button, then read the
 * text, focus, signals and recorded messages. typeAndLeave is the shared path for typing a date
 * and leaving it with Enter.
 */
#include "ui/textodata.h"

#include "platform/clock.h"
#include "ui/frmcalend.h"
#include "ui/keys.h"
#include "ui/vktcalendario.h"

#include "fixedclock.h"
#include "scriptedprompter.h"

#include "dateprinter.h"
#include "widgettest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pdv;
using namespace pdv::ui;
using pdv::test::settle;
using pdv::test::showActive;

namespace {

// A screen with a date box between two fields, today fixed at 10/05/2026.
class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&screen);
        before = new QLineEdit(&screen);
        box = new TextoData(&screen, &clock, &prompter);
        after = new QLineEdit(&screen);
        voltar = new QPushButton(QStringLiteral("&Voltar"), &screen);
        // voltar is tagged as the way out, so moving focus to it must not trigger the date check.
        voltar->setProperty(kTag, kAbandonar);
        for (QWidget *w : std::initializer_list<QWidget *>{before, box, after, voltar})
            layout->addWidget(w);
        // Enter_Como_Tab is installed once all four widgets exist, so Enter walks before, the
        // field, after.
        Enter_Como_Tab(&screen);
        showActive(screen);
        // field() is the inner line edit that actually receives keys and focus.
        field = box->field();
    }

    // Types into an empty field and leaves it with Enter.
    void typeAndLeave(const QString &digits)
    {
        box->setText(QString());
        field->setFocus();
        // The cursor goes to 0 so the digits fill the mask from its first slot.
        field->setCursorPosition(0);
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Return);
        // settle() lets the focus-out check and any message run before the caller reads the
        // result.
        settle();
    }

    // Declared before screen, so clock and prompter outlive the box that holds their addresses.
    FixedClock clock{QDateTime(QDate(2026, 5, 10), QTime(9, 0))};
    ScriptedPrompter prompter;
    QWidget screen;
    QLineEdit *before = nullptr;
    TextoData *box = nullptr;
    QLineEdit *after = nullptr;
    QPushButton *voltar = nullptr;
    QLineEdit *field = nullptr;
};

} // namespace

TEST_F(DateBoxTest, StartsOnTodayAndSelectsItAll)
{
    EXPECT_EQ(box->text(), QStringLiteral("10/05/2026"));
    EXPECT_EQ(box->field()->objectName(), QStringLiteral("mskData"));
    EXPECT_EQ(box->button()->objectName(), QStringLiteral("Command1"));
    EXPECT_EQ(box->editMask(), QStringLiteral("##/##/####"));
    // clipText is the text without the mask's separators.
    EXPECT_EQ(box->clipText(), QStringLiteral("10052026"));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Return);
    settle();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), QStringLiteral("10/05/2026"));

    box->setText(QString());
    // An empty text shows the blank mask, one underscore per digit slot.
    EXPECT_EQ(box->text(), QStringLiteral("__/__/____"));
    box->setClipText(QStringLiteral("05032007"));
    EXPECT_EQ(box->text(), QStringLiteral("05/03/2007"));
    EXPECT_EQ(box->property("text").toString(), QStringLiteral("05/03/2007"));
    box->setEnabled(false);
    EXPECT_FALSE(box->button()->isEnabled());
}

TEST_F(DateBoxTest, ArrowAndPageKeysStepTheDate)
{
    struct Case {
        QString start;
        Qt::Key key;
        QString result;
    };
    // Up and Down step one day, and PageUp and PageDown one month. 31/01/2007 PageUp clamps to
    // 28/02/2007, and 01/03/2008 Down lands on the leap day. An invalid or blank date steps from
    // today, so 10/05 gives 11/05 or 09/05. 01/01/1753 and 31/12/9999 stay put at the ends.
    const QList<Case> cases = {
        {QStringLiteral("05/03/2007"), Qt::Key_Up, QStringLiteral("06/03/2007")},
        {QStringLiteral("01/03/2008"), Qt::Key_Down, QStringLiteral("29/02/2008")},
        {QStringLiteral("31/01/2007"), Qt::Key_PageUp, QStringLiteral("28/02/2007")},
        {QStringLiteral("15/01/2007"), Qt::Key_PageDown, QStringLiteral("15/12/2006")},
        {QStringLiteral("31/02/2007"), Qt::Key_Up, QStringLiteral("11/05/2026")}, // not a date: from today
        {QStringLiteral("__/__/____"), Qt::Key_Down, QStringLiteral("09/05/2026")},
        {QStringLiteral("01/01/1753"), Qt::Key_Down, QStringLiteral("01/01/1753")},
        {QStringLiteral("01/01/1753"), Qt::Key_PageDown, QStringLiteral("01/01/1753")},
        {QStringLiteral("31/12/9999"), Qt::Key_Up, QStringLiteral("31/12/9999")},
        {QStringLiteral("31/12/9999"), Qt::Key_PageUp, QStringLiteral("31/12/9999")},
    };
    field->setFocus();
    QSignalSpy keys(box, &TextoData::keyDown);
    for (const auto &c : cases) {
        box->setText(c.start);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(box->text(), c.result) << c.start.toStdString() << " key " << c.key;
        // The selection is checked only where the date moved.
        if (c.result != c.start) {
            EXPECT_EQ(field->selectedText(), c.result);
        }
    }
    // keyDown fires once per key, including those that left the date unchanged.
    EXPECT_EQ(keys.count(), cases.size()); // the screen sees the keys too
    EXPECT_TRUE(prompter.shown.isEmpty());

    QSignalSpy released(box, &TextoData::keyUp);
    QSignalSpy refused(box, &TextoData::validationError);
    QSignalSpy changed(box, &TextoData::changed);
    box->setText(QString());
    field->setCursorPosition(0);
    // x is refused with one validationError, and 1 fills the first slot; both keys still give a
    // keyUp each.
    QTest::keyClicks(field, QStringLiteral("x1"));
    EXPECT_EQ(box->text(), QStringLiteral("1_/__/____"));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(released.count(), 2);
    EXPECT_GE(changed.count(), 2);
}

TEST_F(DateBoxTest, LeavingCompletesTheYear)
{
    // The years 99 and 05 become 1999 and 2005, the three digits 207 become 2007, and a full
    // 29/02/2008 is kept as a leap day.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("311299"), QStringLiteral("31/12/1999")},
        {QStringLiteral("010205"), QStringLiteral("01/02/2005")},
        {QStringLiteral("0102207"), QStringLiteral("01/02/2007")},
        {QStringLiteral("29022008"), QStringLiteral("29/02/2008")},
    };
    for (const auto &[typed, shown] : cases) {
        typeAndLeave(typed);
        EXPECT_EQ(box->text(), shown) << typed.toStdString();
        EXPECT_TRUE(after->hasFocus());
    }
    EXPECT_TRUE(prompter.shown.isEmpty());

    typeAndLeave(QString()); // nothing typed: nothing said
    EXPECT_EQ(box->text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(DateBoxTest, AWrongDateIsRefusedAndTheFocusReturns)
{
    // Each text has an impossible part: a 31st of February, a year before the 1753 floor seen
    // above, and day 00.
    for (const QString &typed : {QStringLiteral("31022007"), QStringLiteral("31121752"), QStringLiteral("00012007")}) {
        // The record is cleared per case, so each typing must produce exactly one message.
        prompter.clear();
        typeAndLeave(typed);
        ASSERT_EQ(prompter.shown.size(), 1) << typed.toStdString();
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Data Incorreta"));
        EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
        // The refusal sends focus back to the field instead of on to after.
        EXPECT_TRUE(field->hasFocus());
    }
}

TEST_F(DateBoxTest, NoCheckOnAWayOutOrAnotherWindow)
{
    box->setText(QStringLiteral("31/02/2007"));
    field->setFocus();
    // Focus going from the invalid field to voltar raises no message.
    voltar->setFocus();
    settle();
    EXPECT_TRUE(prompter.shown.isEmpty());

    field->setFocus();
    QWidget other;
    showActive(other);
    settle();
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The invalid text is left as it was, not corrected.
    EXPECT_EQ(box->text(), QStringLiteral("31/02/2007"));
}

TEST_F(DateBoxTest, TheButtonOpensTheCalendarOnTheFieldsDate)
{
    box->setText(QStringLiteral("30/01/2008"));
    QDate shown;
    pdv::test::quandoModal([&](QWidget *modal) {
        auto *window = qobject_cast<frmCalend *>(modal);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Calendário"));
        // Data() is read before the click, recording the date the calendar opened on.
        shown = window->calendar()->Data();
        auto *grid = pdv::test::child<QTableWidget>(window, "Calendario");
        // 14/01/2008 is the Monday of the third week: row 2, column 1.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    box->button()->click();
    settle();
    EXPECT_EQ(shown, QDate(2008, 1, 30));
    EXPECT_EQ(box->text(), QStringLiteral("14/01/2008"));
    EXPECT_EQ(screen.focusWidget(), field); // the field has it once the screen is active again

    // A field without a date opens the calendar on today and gets today back
    // when the window is closed without a choice.
    box->setText(QStringLiteral("31/02/2007"));
    pdv::test::quandoModal([&](QWidget *modal) {
        shown = qobject_cast<frmCalend *>(modal)->calendar()->Data();
        // Closing without a choice puts today into the field.
        modal->close();
    });
    box->button()->click();
    EXPECT_EQ(shown, QDate(2026, 5, 10));
    EXPECT_EQ(box->text(), QStringLiteral("10/05/2026"));
}
