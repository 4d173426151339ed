/*
 * Locates the receipt text files without regard to letter case, reads them into lines with an
 * encoding fallback, and splits a line into comma-separated fields with double-quote quoting.
 */
#include "documents/cupomarquivos.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace pdv::documents {

QString acharArquivo(const QString &folder, const QString &name)
{
    // An empty folder means the current directory. Hidden files are listed too, and the first
    // case-insensitive match in listing order wins.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : files) {
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    return {};
}

std::optional<QStringList> lerLinhas(const QString &folder, const QString &name)
{
    const QString path = acharArquivo(folder, name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();

    // A single invalid UTF-8 sequence sends the whole file to Windows-1252, or to Latin-1 when
    // that codec is unavailable.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    // A leading byte order mark would otherwise show as the first character of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF is replaced first, so it yields one break; any lone CR left over then becomes a break
    // too. "a\r\nb\rc" gives three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only the one empty line that a final line end produces is dropped; blank lines inside the
    // file remain.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// For ` a , "b,c" x ,d` this gives "a", "b,c" and "d".
QStringList camposSeparados(const QString &line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field adds one literal quote.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') && current.trimmed().isEmpty()) {
            current.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            // A quoted field keeps its inner blanks; an unquoted one is trimmed.
            fields << (wasQuoted ? current : current.trimmed());
            current.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            current += c;
        }
    }
    fields << (wasQuoted ? current : current.trimmed());
    return fields;
}

} // namespace pdv::documents
