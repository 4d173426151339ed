/*
 * Drives the calendar widget through its child controls, found by object name, with a fixed clock
 * whose today is 10 May 2026. Helpers pick a month with the keyboard, click a grid cell at its
 * on-screen centre and read a cell's text. The tests cover the Sunday-first layout of a month and
 * month and year changes that clamp the day. They also cover the year bounds and choosing a day by
 * mouse or Return, which emits Click while browsing does not.
 */
#include "ui/vktcalendario.h"

#include "platform/clock.h"

#include "fixedclock.h"

#include "dateprinter.h"
#include "widgettest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::ui;
using pdv::test::child;
using pdv::test::showActive;

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget is shown and active first, so the clicks and keys sent later reach it.
        showActive(calendar);
        mes = child<QComboBox>(&calendar, "cboMes");
        ano = child<QLineEdit>(&calendar, "txtAno");
        mais = child<QPushButton>(&calendar, "cmdMais");
        menos = child<QPushButton>(&calendar, "cmdMenos");
        grid = child<QTableWidget>(&calendar, "Calendario");
    }

    void chooseMonth(int index)
    {
        // The operator picks from the list with the keyboard.
        mes->setFocus();
        // Each arrow press moves one item through the combo's own key handling, as an operator's
        // would; going from index 0 to 1 takes one Down.
        while (mes->currentIndex() < index)
            QTest::keyClick(mes, Qt::Key_Down);
        while (mes->currentIndex() > index)
            QTest::keyClick(mes, Qt::Key_Up);
    }

    void clickCell(int row, int column)
    {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = grid->item(row, column);
        // Blank cells before the 1st have no item and read as an empty string.
        return item ? item->text() : QString();
    }

    FixedClock clock{QDateTime(QDate(2026, 5, 10), QTime(9, 0))};
    // The clock is declared first, so it is built before the calendar that takes its address.
    VKTCalendario calendar{nullptr, &clock};
    QComboBox *mes = nullptr;
    QLineEdit *ano = nullptr;
    QPushButton *mais = nullptr;
    QPushButton *menos = nullptr;
    QTableWidget *grid = nullptr;
};

} // namespace

TEST_F(CalendarTest, ShowsTheMonthFromItsFirstWeekday)
{
    EXPECT_EQ(calendar.Data(), QDate(2026, 5, 10)); // today
    calendar.setData(QDate(2008, 2, 29));
    EXPECT_EQ(mes->currentText(), QStringLiteral("Fevereiro"));
    EXPECT_EQ(mes->count(), 12);
    EXPECT_EQ(mes->itemText(2), QStringLiteral("Março"));
    EXPECT_EQ(ano->text(), QStringLiteral("2008"));
    QStringList heading;
    for (int c = 0; c < 7; ++c)
        heading << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(heading, QStringLiteral("D,S,T,Q,Q,S,S").split(u','));

    // 01/02/2008 was a Friday; the 29th falls on the Friday of the fifth week.
    EXPECT_EQ(cell(0, 4), QString());
    EXPECT_EQ(cell(0, 5), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 6), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("3"));
    // February 2008 has 29 days from a Friday: row 0 holds 1–2, rows 1–3 hold 3–23 and row 4 holds
    // Sunday 24 to Friday 29, so five rows in all.
    EXPECT_EQ(cell(4, 5), QStringLiteral("29"));
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(grid->currentColumn(), 5);
    // The chosen day is marked navy with white text; other days have no brush.
    EXPECT_EQ(grid->item(4, 5)->background().color(), QColor(0, 0, 128));
    EXPECT_EQ(grid->item(4, 5)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(grid->item(4, 4)->background().style(), Qt::NoBrush);
}

TEST_F(CalendarTest, ChoosingAMonthKeepsTheDayOrTakesTheLastOne)
{
    struct Case {
        QDate from;
        int month; // list index
        QDate result;
    };
    // Days past the new month's end fall to its last day (30 Jan 2008 → 29 Feb, 31 Mar → 30 Apr);
    // 15 May → 15 Jan keeps the day.
    const QList<Case> cases = {
        {QDate(2008, 1, 30), 1, QDate(2008, 2, 29)},
        {QDate(2007, 1, 31), 1, QDate(2007, 2, 28)},
        {QDate(2007, 3, 31), 3, QDate(2007, 4, 30)},
        {QDate(2007, 5, 15), 0, QDate(2007, 1, 15)},
    };
    QSignalSpy clicks(&calendar, &VKTCalendario::Click);
    for (const auto &c : cases) {
        calendar.setData(c.from);
        chooseMonth(c.month);
        EXPECT_EQ(calendar.Data(), c.result) << c.from.toString().toStdString();
        EXPECT_EQ(mes->currentIndex(), c.month);
    }
    EXPECT_EQ(clicks.count(), 0); // moving around is not choosing
}

TEST_F(CalendarTest, YearButtonsAndTypedYear)
{
    calendar.setData(QDate(2008, 2, 29));
    mais->click();
    EXPECT_EQ(ano->text(), QStringLiteral("2009"));
    // 2009 is not a leap year, so 29 February becomes the 28th.
    EXPECT_EQ(calendar.Data(), QDate(2009, 2, 28));
    menos->click();
    // Going back to 2008 keeps the 28th; the clamp is not undone.
    EXPECT_EQ(calendar.Data(), QDate(2008, 2, 28));

    ano->setFocus();
    ano->selectAll();
    QTest::keyClicks(ano, QStringLiteral("20x1"));
    // The letter is refused by the year box, leaving "201".
    EXPECT_EQ(ano->text(), QStringLiteral("201"));
    EXPECT_EQ(calendar.Data(), QDate(2008, 2, 28)); // three characters: not yet
    QTest::keyClicks(ano, QStringLiteral("2"));
    EXPECT_EQ(calendar.Data(), QDate(2012, 2, 28));
    EXPECT_EQ(cell(0, 3), QStringLiteral("1")); // 01/02/2012 was a Wednesday

    calendar.setData(QDate(1753, 6, 1));
    menos->click(); // the date box takes nothing older
    // At year 1753 the minus button leaves the date as it is; at 9999 the plus button does the
    // same.
    EXPECT_EQ(calendar.Data(), QDate(1753, 6, 1));
    calendar.setData(QDate(9999, 6, 1));
    mais->click();
    EXPECT_EQ(calendar.Data(), QDate(9999, 6, 1));
    EXPECT_EQ(ano->text(), QStringLiteral("9999"));
}

TEST_F(CalendarTest, ClickingADayChoosesItAnEmptyCellKeepsTheDate)
{
    calendar.setData(QDate(2008, 2, 29));
    QSignalSpy clicks(&calendar, &VKTCalendario::Click);

    // Row 0, column 2 is the Tuesday before Friday the 1st: date, current cell and Click count
    // stay unchanged.
    clickCell(0, 2); // before the 1st
    EXPECT_EQ(calendar.Data(), QDate(2008, 2, 29));
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(grid->currentColumn(), 5);
    EXPECT_EQ(clicks.count(), 0);

    // Row 1 runs Sunday 3 to Saturday 9, so column 3 is the 6th.
    clickCell(1, 3); // Wednesday the 6th
    EXPECT_EQ(calendar.Data(), QDate(2008, 2, 6));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid->item(1, 3)->background().color(), QColor(0, 0, 128));
    EXPECT_EQ(grid->item(4, 5)->background().style(), Qt::NoBrush); // the old mark is gone

    grid->setFocus();
    grid->setCurrentCell(2, 0); // Sunday the 10th, by the keyboard
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(calendar.Data(), QDate(2008, 2, 10));
    EXPECT_EQ(clicks.count(), 2);
}
