/*
 * Implements the digit-string Decimal: conversion from a double or from Brazilian text, rescaling
 * with half-away-from-zero or truncating rounding, normalization, and output as C or Brazilian
 * text. normalized and toScale keep at least scale+1 digits, so split always leaves at least one
 * whole digit.
 */
#include "ui/decimaltext.h"

#include <QLocale>

#include <cmath>

namespace pdv::ui::detail {

namespace {

QString stripLeadingZeros(const QString &digits, int keep)
{
    // Keep at least `keep` digits (the decimals plus one whole digit).
    qsizetype start = 0;
    // Worked: "00012" with keep 3 becomes "012", and "005" with keep 3 stays "005", because the
    // last `keep` digits are never removed.
    while (start < digits.size() - keep && digits.at(start) == QLatin1Char('0'))
        ++start;
    return digits.mid(start);
}

// Adds one unit to the last digit, carrying to the left.
QString incremented(QString digits)
{
    // Worked: "199" becomes "200", and "99" carries past the front and gains a leading "1", giving
    // "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

} // namespace

bool Decimal::isZero() const
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

Decimal fromDouble(double value)
{
    Decimal d;
    // NaN, infinities and zero all give the default Decimal, which is zero.
    if (!std::isfinite(value) || value == 0.0)
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX" in the C locale whatever the default locale is.
    const QString sci = QLocale::c().toString(std::fabs(value), 'e', 14);
    const qsizetype e = sci.indexOf(QLatin1Char('e'));
    const int exponent = sci.mid(e + 1).toInt();
    QString digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    // Worked: 1234.5 gives "1.23450000000000e+03", digits "123450000000000" and scale 11,
    // normalized to "12345" with scale 1. At 1e15 or above the scale would be negative, so zeros
    // are appended instead.
    int scale = 14 - exponent;
    if (scale < 0) {
        digits += QString(-scale, QLatin1Char('0'));
        scale = 0;
    }
    d.digits = digits;
    d.scale = scale;
    return normalized(d);
}

bool parseBrazilian(const QString &text, Decimal *out)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    QString whole, fraction;
    bool comma = false;
    // Only ASCII digits are taken, and a "." after the comma, a second comma or any other
    // character refuses the whole text.
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            (comma ? fraction : whole) += c;
        } else if (c == QLatin1Char('.') && !comma) {
            continue; // groups thousands
        } else if (c == QLatin1Char(',') && !comma) {
            comma = true;
        } else {
            return false;
        }
    }
    // A lone sign or a lone "," holds no digit and is refused.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    if (out) {
        Decimal d;
        d.negative = negative;
        // Worked: "1.234,50" gives whole "1234" and fraction "50", so digits "123450" at scale 2,
        // normalized to "12345" at scale 1.
        d.digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction;
        d.scale = int(fraction.size());
        *out = normalized(d);
    }
    return true;
}

Decimal toScale(const Decimal &value, int decimals, Rounding mode)
{
    decimals = std::max(decimals, 0);
    Decimal d = value;
    // Pads with leading zeros so scale+1 digits exist: "5" at scale 3 (0,005) becomes "0005".
    if (d.digits.size() < d.scale + 1)
        d.digits = QString(d.scale + 1 - d.digits.size(), QLatin1Char('0')) + d.digits;
    if (d.scale <= decimals) {
        d.digits += QString(decimals - d.scale, QLatin1Char('0'));
        d.scale = decimals;
    } else {
        const int drop = d.scale - decimals;
        // Only the first dropped digit decides the rounding. Worked: 2,675 is "2675" at scale 3;
        // to 2 decimals, "5" is dropped, "267" is kept and incremented to "268", giving 2,68.
        const QChar firstDropped = d.digits.at(d.digits.size() - drop);
        d.digits.chop(drop);
        if (d.digits.isEmpty())
            d.digits = QStringLiteral("0");
        if (mode == Rounding::HalfAwayFromZero && firstDropped >= QLatin1Char('5'))
            d.digits = incremented(d.digits);
        d.scale = decimals;
    }
    // A carry can lengthen the digits, so leading zeros are trimmed back to scale+1 digits and
    // padded again if short.
    d.digits = stripLeadingZeros(d.digits, d.scale + 1);
    if (d.digits.size() < d.scale + 1)
        d.digits = QString(d.scale + 1 - d.digits.size(), QLatin1Char('0')) + d.digits;
    if (d.isZero())
        d.negative = false; // -0,001 shown with 2 decimals is 0,00
    return d;
}

Decimal normalized(const Decimal &value)
{
    Decimal d = value;
    // Worked: "12300" at scale 3 (12,300) becomes "123" at scale 1 (12,3). Zeros of the whole part
    // stay, because the loop stops at scale 0.
    while (d.scale > 0 && d.digits.endsWith(QLatin1Char('0'))) {
        d.digits.chop(1);
        --d.scale;
    }
    if (d.digits.size() < d.scale + 1)
        d.digits = QString(d.scale + 1 - d.digits.size(), QLatin1Char('0')) + d.digits;
    d.digits = stripLeadingZeros(d.digits, d.scale + 1);
    if (d.isZero())
        d.negative = false;
    return d;
}

static void split(const Decimal &d, QString *whole, QString *fraction)
{
    // cut is at least 1 because every Decimal built here keeps scale+1 digits.
    const qsizetype cut = d.digits.size() - d.scale;
    *whole = d.digits.left(cut);
    *fraction = d.digits.mid(cut);
}

QString plainText(const Decimal &value)
{
    QString whole, fraction;
    split(value, &whole, &fraction);
    QString out = value.negative ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

double toDouble(const Decimal &value)
{
    return plainText(value).toDouble(); // QString::toDouble reads the C form
}

QString brazilianText(const Decimal &value, bool group)
{
    QString whole, fraction;
    split(value, &whole, &fraction);
    if (group) {
        // Worked: whole "1234567" gets points inserted at index 4 and then 1, giving "1.234.567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    }
    QString out = value.negative ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    return out;
}

} // namespace pdv::ui::detail
