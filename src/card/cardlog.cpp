/*
 * Writes and reads the monthly card payment log. Gravar_Log_TEF builds one line through lineFor,
 * which cleans each free-text field with fieldText and formats the cents with valueText. It then
 * appends the line under a lock file, so several terminals can share a month's file, and hands the
 * first failure of this object to onFirstFailure. listLog reads back every month file of a period,
 * decodes each line as UTF-8 or else Latin-1, and keeps the eight-field rows that pass the filter.
 * logKinds, statusOfKind and checkPeriod serve the viewer's kind choice and its period checks.
 */
#include "card/cardlog.h"

#include "card/record.h"
#include "platform/clock.h"
#include "ui/fields.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringDecoder>

#include <cmath>

namespace pdv::card {

namespace {

QString fieldText(QString text)
{
    // Control codes below 32 and DEL become spaces, so a CR or LF inside a message cannot split a
    // log line. Replacing ";" with "," keeps a field from adding columns.
    for (QChar &c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}

QString valueText(const QString &valueCents)
{
    bool ok = false;
    const qlonglong cents = valueCents.trimmed().toLongLong(&ok);
    // Both "0" and text that is not a number give "0,00". "123456" becomes 1234.56 before
    // formatting.
    if (!ok || cents == 0)
        return QStringLiteral("0,00");
    return ui::Formatar_Numero(cents / 100.0, 2);
}

QString decodeLine(const QByteArray &bytes)
{
    // Files written by this program are UTF-8; older ones were Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The whole line is decoded at once, so a single invalid UTF-8 byte makes the entire line be
    // read as Latin-1. A line is never mixed.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

CardLog::CardLog(QString pathBanco, const Clock &clock, QString operatorAbbreviation)
    : m_pathBanco(std::move(pathBanco)), m_clock(clock), m_operator(std::move(operatorAbbreviation))
{
    // This is the same normalisation as in the folders code, so folder() can append "LOG_TEF"
    // directly. An empty setting stays empty, so Gravar_Log_TEF can report it as unconfigured.
    m_pathBanco.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!m_pathBanco.isEmpty() && !m_pathBanco.endsWith(QLatin1Char('/')))
        m_pathBanco += QLatin1Char('/');
}

QString CardLog::folder() const
{
    return m_pathBanco + QStringLiteral("LOG_TEF");
}

QString CardLog::fileFor(const QDate &month) const
{
    // Month 7 of a year Y gives "<PathBanco>LOG_TEF/07Y.log", with a two-digit month followed by
    // the four-digit year.
    return folder() + QLatin1Char('/') + month.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".log");
}

QString CardLog::lineFor(const QDateTime &at, const QString &network, const QString &nsu, const QString &valueCents,
                         const QString &message, int status) const
{
    // The field order fixes the indices listLog reads: 0 date, 2 network, 4 value, 5 operator, 6
    // status. Card numbers in the message are masked before the message is cleaned.
    return QStringList{at.date().toString(QStringLiteral("dd/MM/yyyy")),
                       at.time().toString(QStringLiteral("hh:mm:ss")),
                       fieldText(network),
                       fieldText(nsu),
                       valueText(valueCents),
                       fieldText(m_operator.toUpper()),
                       QString::number(status),
                       fieldText(maskCardNumbers(message))}
        .join(QLatin1Char(';'));
}

Status CardLog::Gravar_Log_TEF(const QString &network, const QString &nsu, const QString &valueCents,
                               const QString &message, int status)
{
    const QDateTime now = m_clock.now();
    const QString line = lineFor(now, network, nsu, valueCents, message, status);
    // The lambda funnels every early failure into `result`, so all of them pass through the single
    // reporting step below.
    Status result = [&]() -> Status {
        if (m_pathBanco.isEmpty())
            return Error::of(QStringLiteral(
                "A pasta do banco de dados (PathBanco) não está configurada: o LOG do TEF não foi gravado."));
        if (!QDir().mkpath(folder()))
            return Error::of(QStringLiteral("Não foi possível criar a pasta do LOG do TEF: %1")
                                 .arg(QDir::toNativeSeparators(folder())));
        const QString path = fileFor(now.date());
        // The lock file sits beside the month file. A lock older than 10 s counts as stale, and a
        // lock still held after waiting 5 s fails the write without touching the log.
        QLockFile lock(path + QStringLiteral(".lck"));
        lock.setStaleLockTime(10000);
        if (!lock.tryLock(5000))
            return Error::of(QStringLiteral("O LOG do TEF está bloqueado: %1").arg(QDir::toNativeSeparators(path)));
        QFile f(path);
        // Append mode means concurrent terminals add lines rather than overwrite them. The CR LF
        // ending matches what listLog strips.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return Error::of(QStringLiteral("Não foi possível gravar o LOG do TEF: %1").arg(f.errorString()));
        const QByteArray bytes = line.toUtf8() + "\r\n";
        // A short write or a failed flush also counts as failure.
        if (f.write(bytes) != bytes.size() || !f.flush())
            return Error::of(QStringLiteral("Não foi possível gravar o LOG do TEF: %1").arg(f.errorString()));
        return success();
    }();
    // m_reported belongs to this object, so only its first failing call triggers onFirstFailure.
    // Later failures are still returned to the caller.
    if (!result && !m_reported) {
        m_reported = true;
        if (onFirstFailure)
            onFirstFailure(result.message());
    }
    return result;
}

QStringList logKinds()
{
    return {QStringLiteral("*** TODOS ***"),      QStringLiteral("Cancelamento"), QStringLiteral("Venda Aprovada"),
            QStringLiteral("Venda Não Aprovada"), QStringLiteral("Adm Aprovado"), QStringLiteral("Adm Não Aprovado")};
}

int statusOfKind(int kindIndex)
{
    switch (kindIndex) {
    case 1:
        return kLogUndone;
    case 2:
        return kLogApproved;
    case 3:
        return kLogRefused;
    case 4:
        return 3; // no line carries the administrative kinds
    case 5:
        return 4;
    default:
        return -1;
    }
}

QString checkPeriod(const QDate &from, const QDate &to, int *which)
{
    auto focus = [which](int w) {
        if (which)
            *which = w;
    };
    // Checks run in order and the first failure wins. A start after the end focuses the end field
    // (1).
    if (!from.isValid()) {
        focus(0);
        return QStringLiteral("Informe a Data Inicial !");
    }
    if (!to.isValid()) {
        focus(1);
        return QStringLiteral("Informe a Data Final !");
    }
    if (from > to) {
        focus(1);
        return QStringLiteral("A Data Final deve ser maior que a Data Inicial !");
    }
    return {};
}

QList<QStringList> listLog(const QString &logFolder, const LogFilter &filter)
{
    QList<QStringList> rows;
    // An invalid or reversed period returns no rows and opens no file.
    if (!filter.from.isValid() || !filter.to.isValid() || filter.from > filter.to)
        return rows;
    const QString network = filter.network.trimmed();
    // The wanted value is rounded to whole cents and compared with each cell's value rounded the
    // same way, so 12.3 matches a cell reading "12,30" without a float equality test.
    const qlonglong wantedCents = std::llround(filter.value * 100);
    // Months run from the first of `from`'s month to the first of `to`'s month inclusive. A period
    // from the 28th of one month to the 3rd of the next reads two files, and the day check below
    // trims the ends.
    QDate month(filter.from.year(), filter.from.month(), 1);
    const QDate last(filter.to.year(), filter.to.month(), 1);
    for (; month <= last; month = month.addMonths(1)) {
        QFile f(QDir(logFolder).filePath(month.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".log")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            QByteArray raw = f.readLine();
            // Strips the CR LF ending, and any stray CR or LF, before splitting on ";".
            while (raw.endsWith('\n') || raw.endsWith('\r'))
                raw.chop(1);
            QStringList cells = decodeLine(raw).split(QLatin1Char(';'));
            const QDate date = QDate::fromString(cells.value(0).trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!date.isValid() || date < filter.from || date > filter.to)
                continue;
            // Padding to eight fields keeps cells.at(6) and the other lookups in range for short
            // lines. Any fields past the eighth are dropped.
            while (cells.size() < 8)
                cells << QString();
            cells = cells.mid(0, 8);
            if (filter.status >= 0) {
                bool ok = false;
                // When a status is filtered on, a line whose status is not a number is excluded.
                const int status = cells.at(6).trimmed().toInt(&ok);
                if (!ok || status != filter.status)
                    continue;
            }
            if (!filter.operatorAbbreviation.isEmpty()
                && cells.at(5).trimmed().compare(filter.operatorAbbreviation.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            // A wanted value of 0 means no value filter.
            if (wantedCents != 0 && std::llround(ui::Valor_Numerico(cells.at(4)) * 100) != wantedCents)
                continue;
            if (!network.isEmpty() && cells.at(2).trimmed().compare(network, Qt::CaseInsensitive) != 0)
                continue;
            rows << cells;
        }
    }
    return rows;
}

} // namespace pdv::card
