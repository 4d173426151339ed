/*
 * Reads the client's answer file into a CardAnswer and compares identifications. readAnswer parses
 * the bytes as a CardRecord and sorts the result into missing, incomplete, unreadable or ready;
 * only a ready one is turned into fields by fromRecord. transaction then copies those fields into
 * a CardTransaction under the caller's kind, installation and identification.
 */
#include "card/answer.h"

#include <optional>

namespace pdv::card {

namespace {

// Only ASCII digits count, e.g. " 0042 " gives 42, while "4a" or a non-ASCII digit gives no value.
// Blank gives 0, and a number too large for qulonglong fails toULongLong and gives no value.
std::optional<qulonglong> numericValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

double CardTransaction::value() const
{
    bool ok = false;
    const qlonglong cents = valueCents.trimmed().toLongLong(&ok);
    // valueCents "1250" gives 12.5; text that is not an integer gives 0.0, not an error.
    return ok ? cents / 100.0 : 0.0;
}

CardAnswer CardAnswer::fromRecord(const CardRecord &record)
{
    CardAnswer a;
    a.identification = record.value(1);
    a.valueCents = record.value(3).trimmed();
    a.status = record.value(9);
    a.network = record.value(10).trimmed();
    a.nsu = record.value(12).trimmed();
    a.finalisation = record.value(27).trimmed();
    a.lineCount = record.value(28).trimmed().toInt();
    for (const QString &line : record.values(29))
        a.receiptLines << unquoteReceiptLine(line);
    a.message = record.value(30);
    return a;
}

CardTransaction CardAnswer::transaction(CardFlowKind kind, Installation installation, const QString &id) const
{
    CardTransaction t;
    t.kind = kind;
    t.installation = installation;
    t.identification = id;
    t.valueCents = valueCents;
    t.network = network;
    t.nsu = nsu;
    t.finalisation = finalisation;
    t.message = message;
    t.receiptLines = receiptLines;
    return t;
}

AnswerRead readAnswer(const std::optional<QByteArray> &bytes)
{
    AnswerRead r;
    if (!bytes)
        return r;
    const CardRecord::Parsed parsed = CardRecord::parse(*bytes);
    if (!parsed.complete) {
        r.state = AnswerRead::State::Incomplete;
        return r;
    }
    if (!parsed.record.has(0) || !parsed.record.has(1)) {
        r.state = AnswerRead::State::Unreadable;
        return r;
    }
    r.state = AnswerRead::State::Ready;
    r.answer = CardAnswer::fromRecord(parsed.record);
    return r;
}

bool sameIdentification(const QString &a, const QString &b)
{
    const auto x = numericValue(a);
    const auto y = numericValue(b);
    return x && y && *x == *y;
}

} // namespace pdv::card
