/*
 * Reads and writes the card client's files, one "fff-iii = value" line per field. `add` strips
 * control characters, and the lookups scan the fields in insertion order. `toBytes` appends the
 * terminator once, and `parse` rebuilds a record while counting malformed lines. The file also
 * unwraps quoted receipt lines and masks digit runs that look like card numbers.
 */
#include "card/record.h"

#include <QRegularExpression>

namespace pdv::card {

namespace {

// Drops code points below 32 and DEL (127); for example, "A\r\nB" becomes "AB".
QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32 && c.unicode() != 127)
            out += c;
    return out;
}

// Doubles every second digit counted from the right and subtracts 9 from any result above 9. For
// example, "79927398713" sums to 70 and passes.
bool luhn(const QString &digits)
{
    int sum = 0;
    bool twice = false;
    for (int i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).digitValue();
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// Writes to `*out` only when all three characters are digits.
bool threeDigits(const QString &text, int *out)
{
    if (text.size() != 3)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    *out = text.toInt();
    return true;
}

} // namespace

void CardRecord::add(int field, int index, const QString &value)
{
    m_fields.append(CardField{field, index, withoutControls(value)});
}

bool CardRecord::has(int field) const
{
    for (const CardField &f : m_fields)
        if (f.field == field)
            return true;
    return false;
}

QString CardRecord::value(int field, int index) const
{
    for (const CardField &f : m_fields)
        if (f.field == field && f.index == index)
            return f.value;
    return {};
}

QStringList CardRecord::values(int field) const
{
    QStringList out;
    for (const CardField &f : m_fields)
        if (f.field == field)
            out << f.value;
    return out;
}

QByteArray CardRecord::toBytes() const
{
    QByteArray out;
    // Field and index are zero-padded to three digits; for example, field 29 with index 3 gives
    // "029-003 = ...".
    auto line = [&out](int field, int index, const QString &value) {
        out += QStringLiteral("%1-%2 = %3")
                   .arg(field, 3, 10, QLatin1Char('0'))
                   .arg(index, 3, 10, QLatin1Char('0'))
                   .arg(value)
                   .toLatin1();
        out += "\r\n";
    };
    // A 999-999 line added by a caller is skipped, so the terminator appears once and always last.
    for (const CardField &f : m_fields)
        if (!(f.field == 999 && f.index == 999))
            line(f.field, f.index, f.value);
    // Written even for an empty record, which then holds only the terminator line.
    line(999, 999, QStringLiteral("0"));
    return out;
}

CardRecord::Parsed CardRecord::parse(const QByteArray &bytes)
{
    Parsed p;
    const QString text = QString::fromLatin1(bytes);
    // Splitting on LF and chopping a trailing CR accepts both CR LF and LF line ends.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString lastLine;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Set before the shape check, so a malformed line after the terminator makes the record
        // incomplete.
        lastLine = line;
        int field = 0;
        int index = 0;
        // "fff-iii = value": the value is read from the eleventh character.
        if (line.size() < 10 || line.at(3) != QLatin1Char('-') || line.mid(7, 3) != QLatin1String(" = ")
            || !threeDigits(line.left(3), &field) || !threeDigits(line.mid(4, 3), &index)) {
            ++p.junkLines;
            continue;
        }
        // The terminator adds no field; it matters only for the check on the last line.
        if (field == 999 && index == 999)
            continue;
        p.record.add(field, index, line.mid(10));
    }
    // The comparison trims, so trailing spaces after "999-999 = 0" still count as complete.
    p.complete = lastLine.trimmed() == QLatin1String("999-999 = 0");
    return p;
}

QString unquoteReceiptLine(const QString &value)
{
    // A lone quotation mark is returned unchanged, because unwrapping needs at least two
    // characters.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QString maskCardNumbers(const QString &text)
{
    // The lookarounds stop a match inside a longer digit string, so a run of 20 digits is not
    // masked at all.
    static const QRegularExpression digitRun(QStringLiteral("(?<!\\d)\\d{13,19}(?!\\d)"));
    QString out = text;
    QRegularExpressionMatchIterator it = digitRun.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString digits = m.captured();
        if (!luhn(digits))
            continue;
        // The mask keeps the length: 16 digits keep the first six and last four with six asterisks
        // between. Because each replacement is the same length, the offsets of later matches in
        // `out` stay valid.
        const QString masked = digits.left(6) + QString(digits.size() - 10, QLatin1Char('*')) + digits.right(4);
        out.replace(m.capturedStart(), m.capturedLength(), masked);
    }
    return out;
}

} // namespace pdv::card
