/*
 * Tests the date text helpers on the masked form "dd/MM/yyyy", where "_" marks an empty place.
 * dataAoSair finishes a date when the field is left, passoData steps by a day or a month against a
 * given today, and lerData and textoData read and write strictly. In an optional result, nullopt
 * means nothing happens and an invalid date means the date is refused.
 */
#include "ui/datetext.h"

#include "dateprinter.h"

#include <gtest/gtest.h>

using namespace pdv::ui;

TEST(DataAoSair, CompletesTheYearOrRefusesTheDate)
{
    struct Case {
        QString text;
        std::optional<QDate> result; // nullopt: nothing to do; invalid: "Data Incorreta"
    };
    // A short year is read from its digits: "7" is 07 → 2007, "207" keeps 07 → 2007, "29" → 2029
    // and "30" → 1930.
    const QList<Case> cases = {
        {QStringLiteral("31/12/99__"), QDate(1999, 12, 31)},
        {QStringLiteral("01/02/05__"), QDate(2005, 2, 1)},
        {QStringLiteral("01/02/29__"), QDate(2029, 2, 1)}, // 00-29: this century
        {QStringLiteral("01/02/30__"), QDate(1930, 2, 1)}, // 30-99: the last
        {QStringLiteral("01/02/7___"), QDate(2007, 2, 1)}, // one digit
        {QStringLiteral("01/02/207_"), QDate(2007, 2, 1)}, // three digits keep the last two
        {QStringLiteral("01/02/199_"), QDate(1999, 2, 1)},
        {QStringLiteral("05/03/2007"), QDate(2007, 3, 5)},
        {QStringLiteral("5_/3_/2007"), QDate(2007, 3, 5)}, // rewritten "05/03/2007"
        {QStringLiteral("31/02/2007"), QDate()},
        {QStringLiteral("29/02/2007"), QDate()},
        {QStringLiteral("29/02/2008"), QDate(2008, 2, 29)},
        {QStringLiteral("00/01/2007"), QDate()},
        {QStringLiteral("01/13/2007"), QDate()},
        {QStringLiteral("__/__/2007"), QDate()},
        {QStringLiteral("31/12/1752"), QDate()}, // before the first date
        {QStringLiteral("01/01/1753"), QDate(1753, 1, 1)},
        {QStringLiteral("__/__/____"), std::nullopt}, // nothing typed
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dataAoSair(c.text), c.result) << c.text.toStdString();
}

TEST(PassoData, DaysAndMonthsWithinTheBounds)
{
    // Today is passed in, so the cases that start from today give fixed dates.
    const QDate today(2026, 5, 10);
    struct Case {
        QString text;
        PassoData step;
        std::optional<QDate> result;
    };
    // Month steps clamp the day (31/01/2007 + 1 month → 28/02/2007), and an invalid text steps
    // from today (10/05/2026 − 1 month → 10/04/2026). A step that lands before 01/01/1753 or after
    // 31/12/9999, such as 15/01/1753 − 1 month, gives nullopt.
    const QList<Case> cases = {
        {QStringLiteral("05/03/2007"), PassoData::DiaSeguinte, QDate(2007, 3, 6)},
        {QStringLiteral("01/03/2008"), PassoData::DiaAnterior, QDate(2008, 2, 29)},
        {QStringLiteral("31/01/2007"), PassoData::MesSeguinte, QDate(2007, 2, 28)},
        {QStringLiteral("31/03/2007"), PassoData::MesAnterior, QDate(2007, 2, 28)},
        {QStringLiteral("31/12/2007"), PassoData::DiaSeguinte, QDate(2008, 1, 1)},
        {QStringLiteral("__/__/____"), PassoData::DiaSeguinte, QDate(2026, 5, 11)}, // from today
        {QStringLiteral("31/02/2007"), PassoData::MesAnterior, QDate(2026, 4, 10)},
        {QStringLiteral("01/01/1753"), PassoData::DiaAnterior, std::nullopt},
        {QStringLiteral("01/01/1753"), PassoData::MesAnterior, std::nullopt},
        {QStringLiteral("15/01/1753"), PassoData::MesAnterior, std::nullopt},
        {QStringLiteral("01/01/1753"), PassoData::DiaSeguinte, QDate(1753, 1, 2)},
        {QStringLiteral("31/12/9999"), PassoData::DiaSeguinte, std::nullopt},
        {QStringLiteral("15/12/9999"), PassoData::MesSeguinte, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(passoData(c.text, c.step, today), c.result) << c.text.toStdString() << " " << int(c.step);
}

TEST(LerData, OnlyCompleteValidDates)
{
    EXPECT_EQ(lerData(QStringLiteral("05/03/2007")), QDate(2007, 3, 5));
    // lerData takes only complete valid dates, so a two-digit year, 31 February and unpadded
    // fields are all invalid.
    EXPECT_FALSE(lerData(QStringLiteral("05/03/07__")).isValid());
    EXPECT_FALSE(lerData(QStringLiteral("31/02/2007")).isValid());
    EXPECT_FALSE(lerData(QStringLiteral("5/3/2007")).isValid());
    // textoData pads day and month to two digits.
    EXPECT_EQ(textoData(QDate(2007, 3, 5)), QStringLiteral("05/03/2007"));
}
