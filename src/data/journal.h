#pragma once

#include "data/database.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace pdv::data {

// The router journal: the statements that recorded one document (a sale, a
// cash register opening...), as SQL text for the back-office to replay.
// Statements run with bound values; the journal renders the same values as
// safe literals: numbers with a decimal point, texts quoted with every
// apostrophe turned into U+2018 (so no raw apostrophe can remain), dates as
// ISO text, Null as NULL. The back office reads one statement per line, and
// the dialects it may replay in share no function that spells a control
// character, so a text never carries one: each C0 control (line breaks,
// tabs, the fill-in characters 4 and 15) becomes its visible picture
// U+2400 + code (LF as U+240A, CR as U+240D), DEL becomes U+2421, and the
// C1 controls and the Unicode line and paragraph separators become U+FFFD.
// Only the journal's own fill-in holes put a raw control in a line.
class Journal {
public:
    // Lines the replaying side must fill in carry a control character where
    // the value goes: a hole maps a value's position to that character.
    using Holes = QHash<int, QChar>;

    // Sales, reprinted coupons and exchanges begin with the marker line.
    explicit Journal(bool withMarker = false) : m_withMarker(withMarker) {}

    void add(const QString &sql, const QVariantList &values, const Holes &holes = {});
    bool isEmpty() const { return m_statements.isEmpty(); }
    int size() const { return int(m_statements.size()); }
    QString text() const;

    static QString literal(const QVariant &value);
    // A text as it goes between the apostrophes of a literal.
    static QString textInLiteral(const QString &text);
    static QString render(const QString &sql, const QVariantList &values, const Holes &holes = {});

private:
    QStringList m_statements;
    bool m_withMarker;
};

// The fixed numeric marker on the first line of sale, reprint and exchange
// journals (the back-office recognises its journals by it).
qint64 journalMarker();

// File names of the journal kinds (without the folder).
namespace JournalName {
QString sale(qint64 saleCode); // "<code>.pdv"
QString reprint(qint64 saleCode); // "<code>r.pdv"
QString registerOpening(const QDateTime &); // "a" + ddMMhhmm + ".pdv"
QString registerClosing(const QDateTime &); // "f" + ddMMhhmm + ".pdv"
QString cashMovement(const QDateTime &); // "mov" + ddMMyyss + ".pdv"
QString exchange(qint64 code); // "t<code>.pdv"
QString exchangeCash(qint64 code); // "tcx<code>.pdv"
QString consignment(qint64 code); // "cons<code>.pdv"
} // namespace JournalName

// Writes a journal into the folder (created when missing): UTF-8, through a
// temporary file of its own (created exclusively, never through a link),
// synced, moved into place and the folder synced, so a journal reported
// written survives a crash. An existing file is never overwritten: when the
// name is taken, "_1", "_2"... go before ".pdv" (at most 999 tries).
// Returns the path written.
Result<QString> writeJournalFile(const QString &folder, const QString &fileName, const QString &text);

// The journal file already in the folder under that name (or one of its
// "_n" names) with exactly that text, leaving out the paths `taken` says
// belong to another journal; "" when there is none. A journal whose file was
// written just before the program stopped is not written twice.
QString findJournalFile(const QString &folder, const QString &fileName, const QString &text,
                        const std::function<bool(const QString &path)> &taken = {});

// Runs statements and, when a journal is given, adds each one to it.
class DocumentWriter {
public:
    DocumentWriter(Database &db, Journal *journal) : m_db(db), m_journal(journal) {}
    Status exec(const QString &sql, const QVariantList &values = {}, const Journal::Holes &holes = {});
    Database &db() { return m_db; }
    Journal *journal() { return m_journal; }

private:
    Database &m_db;
    Journal *m_journal;
};

} // namespace pdv::data
