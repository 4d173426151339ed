#include "data/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace pdv::data {

qint64 journalMarker()
{
    // Three primes of the project's choosing; the product is the marker.
    constexpr qint64 a = 1103, b = 9473, c = 2027;
    return a * b * c;
}

QString Journal::literal(const QVariant &value)
{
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
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return QLatin1Char('\'') + isoDate(value.toDate()) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + isoDateTime(value.toDateTime()) + QLatin1Char('\'');
    default:
        break;
    }
    QString s = value.toString();
    s.replace(QLatin1Char('\''), QChar(0x2018));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString Journal::render(const QString &sql, const QVariantList &values, const Holes &holes)
{
    QString out;
    out.reserve(sql.size() + values.size() * 8);
    int index = 0;
    bool inQuote = false;
    for (QChar c : sql) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            out += c;
        } else if (c == QLatin1Char('?') && !inQuote) {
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

Result<QString> writeJournalFile(const QString &folder, const QString &fileName, const QString &text)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(folder), Error::Kind::Device);

    const QString stem = fileName.endsWith(QLatin1String(".pdv")) ? fileName.chopped(4) : fileName;
    QString target;
    for (int n = 0; n < 1000; ++n) {
        const QString candidate =
            dir.filePath(n == 0 ? stem + QStringLiteral(".pdv")
                                : stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdv"));
        if (!QFileInfo::exists(candidate)) {
            target = candidate;
            break;
        }
    }
    if (target.isEmpty())
        return Error::of(QStringLiteral("Nenhum nome livre para o arquivo %1").arg(fileName), Error::Kind::Conflict);

    // Written beside the target and renamed, so the back-office never reads
    // half a journal; the rename fails rather than replace a file that
    // appeared meanwhile.
    const QString temp = target + QStringLiteral(".tmp");
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error::of(QStringLiteral("Não foi possível gravar %1: %2").arg(temp, out.errorString()),
                         Error::Kind::Device);
    const QByteArray bytes = text.toUtf8();
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written || !QFile::rename(temp, target)) {
        QFile::remove(temp);
        return Error::of(QStringLiteral("Não foi possível gravar %1").arg(target), Error::Kind::Device);
    }
    return target;
}

Status DocumentWriter::exec(const QString &sql, const QVariantList &values, const Journal::Holes &holes)
{
    Status s = m_db.exec(sql, values);
    if (s && m_journal)
        m_journal->add(sql, values, holes);
    return s;
}

} // namespace pdv::data
