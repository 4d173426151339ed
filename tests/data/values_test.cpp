/*
 * Checks numberOf and integerOf on a table of variants: decimal strings with comma or dot,
 * infinities, not-a-number and values past range, each with the double and the 64-bit integer
 * expected.
 */
#include "data/values.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pdv::data;

// What a reader gives for values no database column should hold: junk,
// infinities, not-a-number and numbers past what the program holds exactly.
TEST(ValueReaders, NonFiniteAndOutOfRangeReadAsZero)
{
    struct Caso {
        QVariant valor;
        double numero;
        qint64 inteiro;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Integers round half away from zero, so 12.5 gives 13 and -4.5 gives -5; 1e300 stays a double
    // but reads as integer 0, and 2^53+1 keeps its exact integer while its double rounds to 2^53.
    const Caso casos[] = {
        {QStringLiteral("12,5"), 12.5, 13},
        {QStringLiteral("-3.4"), -3.4, -3},
        {QStringLiteral("inf"), 0, 0},
        {QStringLiteral("-Infinity"), 0, 0},
        {QStringLiteral("nan"), 0, 0},
        {QStringLiteral("1e400"), 0, 0},
        {QVariant(inf), 0, 0},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), 0, 0},
        {QVariant(1e300), 1e300, 0},
        {QStringLiteral("9223372036854775807"), 9223372036854775807.0, 0},
        {QVariant(qint64(9007199254740993)), 9007199254740992.0, 9007199254740993},
        {QVariant(quint64(18446744073709551615ULL)), 18446744073709551615.0, 0},
        {QVariant(-4.5), -4.5, -5},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(numberOf(c.valor), c.numero);
        EXPECT_EQ(integerOf(c.valor), c.inteiro);
    }
}
