#pragma once

// Numbers as decimal digits, so rounding happens at the decimal places people
// see and never on binary fractions (2,675 is 2,67499999... as a double).

#include <QString>

namespace pdv::ui::detail {

// value = (negative ? -1 : 1) * digits * 10^-scale; digits holds only 0-9.
struct Decimal {
    bool negative = false;
    QString digits = QStringLiteral("0");
    int scale = 0;

    bool isZero() const;
};

// The double with at most 15 significant digits, the precision a double
// holds reliably.
Decimal fromDouble(double value);

// Text by the Brazilian rules: optional sign, digits with "." grouping
// thousands anywhere, optional "," and decimals; spaces around are allowed.
// False when the text is not such a number.
bool parseBrazilian(const QString &text, Decimal *out);

enum class Rounding { HalfAwayFromZero, Truncate };

// Exactly `decimals` decimal places (at least 0).
Decimal toScale(const Decimal &value, int decimals, Rounding mode);

// No leading zeros, no trailing decimal zeros.
Decimal normalized(const Decimal &value);

// "-1234.5": the C form that QString::toDouble and SQL read.
QString plainText(const Decimal &value);
double toDouble(const Decimal &value);

// "-1.234,50": Brazilian grouping and decimal comma, decimals as held.
QString brazilianText(const Decimal &value, bool group);

} // namespace pdv::ui::detail
