#include "admin/csvreader.h"

#include <QStringDecoder>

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
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

// The first line whose bytes are not UTF-8, or 0.
int badUtf8Line(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder(lines.at(i)));
        if (decoder.hasError())
            return i + 1;
    }
    return 0;
}

bool blank(const QStringList &fields)
{
    return fields.size() == 1 && fields.first().trimmed().isEmpty();
}

} // namespace

Result<CsvFile> readCsv(const QByteArray &bytes)
{
    if (const int bad = badUtf8Line(bytes))
        return lineError(bad, QStringLiteral("o texto não está em UTF-8"));
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    CsvFile file;
    file.separator = detectSeparator(text);
    const QChar sep = file.separator;

    int line = 1;
    CsvRecord record{line, {}};
    QString field;
    bool quoted = false; // inside a quoted field
    bool afterQuote = false; // the quoted field has ended; only a separator or a line end may follow
    auto endField = [&] {
        record.fields << field;
        field.clear();
        afterQuote = false;
    };
    auto endRecord = [&] {
        endField();
        if (!blank(record.fields))
            file.records << record;
        record = CsvRecord{line, {}};
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                if (c != QLatin1Char('\r'))
                    field += c;
            }
            continue;
        }
        if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (afterQuote) {
            return lineError(line, QStringLiteral("texto depois das aspas que fecham um campo"));
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else {
            field += c;
        }
    }
    if (quoted)
        return lineError(record.line, QStringLiteral("aspas abertas e não fechadas"));
    endRecord();
    return file;
}

} // namespace pdv::admin
