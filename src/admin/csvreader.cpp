/*
 * Splits UTF-8 CSV text into records. readLine pulls one raw line from the device into m_text,
 * parse turns the pending text into fields and finished records queued in m_ready, and next drives
 * both; on its first call it reads the whole header record to choose the separator. The parser's
 * state (current field, current record, quoting) lasts between parse calls, so a quoted field may
 * span any number of lines. readCsv runs the reader over an in-memory buffer.
 */
#include "admin/csvreader.h"

#include <QBuffer>
#include <QStringDecoder>

#include <utility>

namespace pdv::admin {

namespace {

Error lineError(int line, const QString &what)
{
    return Error::of(QStringLiteral("Linha %1: %2").arg(line).arg(what));
}

// The separator the header line uses most, outside quotes.
QChar detectSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\n'))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    // Only the first line is scanned, since a newline outside quotes ends the loop. A tie picks
    // the semicolon, and so does a header with neither character: "a;b,c" counts one of each and
    // gives ';'.
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

// Whether the text ends inside a quoted field.
bool insideQuotes(const QString &text)
{
    // A doubled quote adds two to the count, so the count is odd only while an opening quote is
    // unmatched.
    return text.count(QLatin1Char('"')) % 2 == 1;
}

bool blank(const QStringList &fields)
{
    // A whitespace-only line parses to one blank field and is dropped; a line such as ";" has two
    // empty fields and is kept.
    return fields.size() == 1 && fields.first().trimmed().isEmpty();
}

} // namespace

Result<bool> CsvReader::readLine()
{
    if (m_device.atEnd())
        return false;
    const QByteArray bytes = m_device.readLine();
    ++m_fileLine;
    // Each line is decoded on its own. This works because a line ends at the byte '\n', which
    // never occurs inside a multi-byte UTF-8 sequence.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return lineError(m_fileLine, QStringLiteral("o texto não está em UTF-8"));
    // The byte order mark is removed only from the file's first line.
    if (m_fileLine == 1 && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_text += text;
    return true;
}

Status CsvReader::parse()
{
    const QChar sep = m_separator;
    auto endField = [&] {
        m_record.fields << m_field;
        m_field.clear();
        m_afterQuote = false;
    };
    auto endRecord = [&] {
        endField();
        if (!blank(m_record.fields))
            m_ready << m_record;
        // The next record starts on m_line, which the '\n' has already advanced. Each record
        // therefore keeps the line it begins on, even when a quoted field in it spans several
        // lines.
        m_record = CsvRecord{m_line, {}};
    };
    // The pending text is taken out whole, so the next readLine starts m_text empty.
    const QString text = std::exchange(m_text, QString());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (m_quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote never spans two lines: the line ends in "\n".
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    m_field += c;
                    ++i;
                } else {
                    m_quoted = false;
                    m_afterQuote = true;
                }
            } else {
                // A line break inside quotes stays in the field, with any '\r' dropped, and still
                // advances the line count.
                if (c == QLatin1Char('\n'))
                    ++m_line;
                if (c != QLatin1Char('\r'))
                    m_field += c;
            }
            continue;
        }
        if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            ++m_line;
            endRecord();
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (m_afterQuote) {
            return lineError(m_line, QStringLiteral("texto depois das aspas que fecham um campo"));
        } else if (c == QLatin1Char('"') && m_field.isEmpty()) {
            m_quoted = true;
        } else {
            m_field += c;
        }
    }
    return {};
}

Result<std::optional<CsvRecord>> CsvReader::next()
{
    if (!m_started) {
        m_started = true;
        // The header's separator: its whole first line, quoted line breaks
        // included.
        do {
            Result<bool> more = readLine();
            if (!more)
                return more.error();
            if (!*more)
                break;
        } while (insideQuotes(m_text));
        m_separator = detectSeparator(m_text);
    }
    // Pending text is parsed first, and another line is read only when that finished no record.
    while (m_ready.isEmpty() && !m_ended) {
        if (Status s = parse(); !s)
            return s.error();
        if (!m_ready.isEmpty())
            break;
        Result<bool> more = readLine();
        if (!more)
            return more.error();
        if (*more)
            continue;
        if (m_quoted)
            return lineError(m_record.line, QStringLiteral("aspas abertas e não fechadas"));
        m_ended = true;
        // At the end of the file no '\n' follows the last field, so it is closed here. After a
        // final newline this gives one empty field, which blank drops.
        m_record.fields << m_field;
        if (!blank(m_record.fields))
            m_ready << m_record;
    }
    if (m_ready.isEmpty())
        return std::optional<CsvRecord>();
    return std::optional<CsvRecord>(m_ready.takeFirst());
}

Result<CsvFile> readCsv(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    CsvFile file;
    for (;;) {
        Result<std::optional<CsvRecord>> record = reader.next();
        if (!record)
            return record.error();
        if (!*record)
            break;
        file.records << **record;
    }
    // The separator is read after the loop because next sets it on its first call; empty input
    // gives ';'.
    file.separator = reader.separator();
    return file;
}

} // namespace pdv::admin
