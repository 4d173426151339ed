#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::card {

// One line of a card client file: "fff-iii = value".
struct CardField {
    int field = 0;
    int index = 0;
    QString value;
};

// A request or answer of the card client: lines "fff-iii = value" ended by
// CR LF, the last one "999-999 = 0".
class CardRecord {
public:
    // Control characters (CR and LF above all) are taken out of the value:
    // a value copied from an answer can never add a line to a request.
    void add(int field, int index, const QString &value);
    void add(int field, const QString &value) { add(field, 0, value); }

    const QList<CardField> &fields() const { return m_fields; }
    bool has(int field) const;
    // The value of the first line of that field and index ("" when absent).
    QString value(int field, int index = 0) const;
    // Every value of a field, in file order (receipt lines).
    QStringList values(int field) const;

    // The file's bytes: the lines in order, then "999-999 = 0", each ended
    // by CR LF. Text the client's code page cannot hold becomes "?".
    QByteArray toBytes() const;

    // Reads a file's bytes (Latin-1, CR LF or LF). `complete` is true only
    // when the last line is "999-999 = 0": a file still being written, or
    // cut short, is not complete. Lines that do not have the record's shape
    // are counted in `junkLines` and skipped.
    struct Parsed;
    static Parsed parse(const QByteArray &bytes);

private:
    QList<CardField> m_fields;
};

struct CardRecord::Parsed {
    CardRecord record;
    bool complete = false;
    int junkLines = 0;
};

// The record's own rule for receipt lines (field 029): the text inside the
// surrounding quotation marks, when there are any.
QString unquoteReceiptLine(const QString &value);

// Long digit runs that pass the card-number check (13 to 19 digits, Luhn)
// keep their first six and last four digits; the rest become "*". Used on
// every client text the program keeps (log, recovery file).
QString maskCardNumbers(const QString &text);

} // namespace pdv::card
