#pragma once

// The argument texts the printer libraries take, and the reading back of
// them in the stand-in libraries. Values are written the Brazilian way
// (decimal comma) whatever the machine's locale; halves round away from
// zero, as the payment screen rounds.

#include <QString>

#include <optional>

namespace pdv::fiscal::fmt {

// "#,###,##0.00"-style: dot between thousands, comma before the decimals.
QString grouped(double value, int decimals);
// "0.00"-style: no thousands separator ("1234,50").
QString plain(double value, int decimals);

// Fixed-width digit fields without separators: the integer part as
// `intDigits` digits followed by `decimals` digits (12+2: 12,50 ->
// "00000000001250"). Negative values are never sent: callers check first.
QString digits(double value, int intDigits, int decimals);
// A whole number as `width` digits, zero-padded ("7" -> "007").
QString zeros(qint64 value, int width);
// The text left-aligned and cut or padded with spaces to `width`.
QString padRight(const QString &text, int width);
QString padLeft(const QString &text, int width);

// Reading back what the formats above produce (the stand-in libraries use
// these): a Brazilian number text ("1.234,50", "12,5", "3"), or a digit
// field with `decimals` implied decimals ("000000001250", 2 -> 12.5).
std::optional<double> parseBrazilian(const QString &text);
std::optional<double> parseDigits(const QString &text, int decimals);

// Text for a printer data field: control characters off (they could carry
// printer commands), optionally accents off too.
QString field(const QString &text, bool removeAccents = false);

} // namespace pdv::fiscal::fmt
