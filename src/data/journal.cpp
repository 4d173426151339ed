/*
 * Builds journals, which are the statements one document ran, rendered back into SQL text with
 * their bound values written as literals, and writes them to files for the back office.
 * DocumentWriter runs each statement and adds it to its journal only after it succeeds, so a
 * failed statement never reaches the journal. writeJournalFile takes the first free name among
 * "x.pdv", "x_1.pdv" and so on, and creates that file durably. findJournalFile finds an identical
 * file already written, so the same journal is not written twice.
 */
#include "data/journal.h"

#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace pdv::data {

qint64 journalMarker()
{
    // Three primes of the project's choosing; the product is the marker.
    constexpr qint64 a = 1103, b = 9473, c = 2027;
    return a * b * c;
}

QString Journal::literal(const QVariant &value)
{
    // Both an invalid and a null variant become an unquoted NULL.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The C locale keeps the decimal point a '.' whatever the system locale, with up to 15
        // significant digits, so 2.5 is always written as 2.5.
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // Booleans are written as 1 and 0, never as words.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return QLatin1Char('\'') + isoDate(value.toDate()) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + isoDateTime(value.toDateTime()) + QLatin1Char('\'');
    default:
        break;
    }
    // Every other type, QString included, goes through toString and is quoted, so O'Brien is
    // written as 'O' followed by U+2018 and Brien.
    return QLatin1Char('\'') + textInLiteral(value.toString()) + QLatin1Char('\'');
}

QString Journal::textInLiteral(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u == u'\'')
            c = QChar(0x2018);
        else if (u < 0x20)
            c = QChar(0x2400 + u); // the control's own picture: LF as U+240A
        else if (u == 0x7F)
            c = QChar(0x2421);
        else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

QString Journal::render(const QString &sql, const QVariantList &values, const Holes &holes)
{
    QString out;
    out.reserve(sql.size() + values.size() * 8);
    int index = 0;
    bool inQuote = false;
    // Each '?' outside a quoted literal is the next position, and holes and values share the same
    // count. With a hole at 1, the second '?' gets the hole's character and values[1] is not used.
    // A '?' with no value left is written as NULL.
    for (QChar c : sql) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            out += c;
        } else if (c == QLatin1Char('?') && !inQuote) {
            // The hole's character goes in raw; it is never passed through textInLiteral.
            if (holes.contains(index))
                out += holes.value(index);
            else
                out += literal(index < values.size() ? values.at(index) : QVariant());
            ++index;
        } else {
            out += c;
        }
    }
    return out;
}

void Journal::add(const QString &sql, const QVariantList &values, const Holes &holes)
{
    m_statements.append(render(sql, values, holes));
}

QString Journal::text() const
{
    QString out;
    // The marker, when present, comes first. Every line, the last one included, ends in CRLF.
    if (m_withMarker)
        out += QString::number(journalMarker()) + QStringLiteral("\r\n");
    for (const QString &s : m_statements)
        out += s + QStringLiteral("\r\n");
    return out;
}

namespace JournalName {
QString sale(qint64 saleCode)
{
    return QString::number(saleCode) + QStringLiteral(".pdv");
}
QString reprint(qint64 saleCode)
{
    return QString::number(saleCode) + QStringLiteral("r.pdv");
}
QString registerOpening(const QDateTime &t)
{
    return QStringLiteral("a") + t.toString(QStringLiteral("ddMMhhmm")) + QStringLiteral(".pdv");
}
QString registerClosing(const QDateTime &t)
{
    return QStringLiteral("f") + t.toString(QStringLiteral("ddMMhhmm")) + QStringLiteral(".pdv");
}
QString cashMovement(const QDateTime &t)
{
    return QStringLiteral("mov") + t.toString(QStringLiteral("ddMMyyss")) + QStringLiteral(".pdv");
}
QString exchange(qint64 code)
{
    return QStringLiteral("t") + QString::number(code) + QStringLiteral(".pdv");
}
QString exchangeCash(qint64 code)
{
    return QStringLiteral("tcx") + QString::number(code) + QStringLiteral(".pdv");
}
QString consignment(qint64 code)
{
    return QStringLiteral("cons") + QString::number(code) + QStringLiteral(".pdv");
}
} // namespace JournalName

namespace {

// The n-th name a journal may take: "x.pdv", then "x_1.pdv", "x_2.pdv"...
QString journalFileName(const QString &fileName, int n)
{
    // A name without ".pdv" still gets it appended. With "123.pdv" and n = 2 the result is
    // "123_2.pdv".
    const QString stem = fileName.endsWith(QLatin1String(".pdv")) ? fileName.chopped(4) : fileName;
    return n == 0 ? stem + QStringLiteral(".pdv")
                  : stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdv");
}

} // namespace

QString findJournalFile(const QString &folder, const QString &fileName, const QString &text,
                        const std::function<bool(const QString &path)> &taken)
{
    const QDir dir(folder);
    const QByteArray bytes = text.toUtf8();
    for (int n = 0; n < 1000; ++n) {
        const QString path = dir.filePath(journalFileName(fileName, n));
        const QFileInfo info(path);
        // writeJournalFile takes names in order from n = 0, so the search stops at the first name
        // that is missing.
        if (!info.exists())
            return {};
        // Links, non-files and files whose size differs from the UTF-8 text are skipped without
        // being read.
        if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes && !(taken && taken(path)))
            return path;
    }
    return {};
}

Result<QString> writeJournalFile(const QString &folder, const QString &fileName, const QString &text)
{
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(folder), Error::Kind::Device);

    const QByteArray bytes = text.toUtf8();
    // The name is taken in the same step that puts the file in place, so a
    // journal that appears meanwhile (another writer) is never replaced:
    // the next suffix is tried instead.
    for (int n = 0; n < 1000; ++n) {
        const QString target = dir.filePath(journalFileName(fileName, n));
        // exists() follows a link, so a dangling link reports as missing; the separate isSymLink
        // check keeps such a name from being used.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        Status s = createFileDurably(target, bytes);
        if (s)
            return target;
        // Any failure other than Conflict ends the attempt with a Device error that names the
        // target.
        if (s.error().kind != Error::Kind::Conflict)
            return Error::of(QStringLiteral("Não foi possível gravar %1: %2").arg(target, s.message()),
                             Error::Kind::Device);
    }
    return Error::of(QStringLiteral("Nenhum nome livre para o arquivo %1").arg(fileName), Error::Kind::Conflict);
}

Status DocumentWriter::exec(const QString &sql, const QVariantList &values, const Journal::Holes &holes)
{
    Status s = m_db.exec(sql, values);
    if (s && m_journal)
        m_journal->add(sql, values, holes);
    return s;
}

} // namespace pdv::data
