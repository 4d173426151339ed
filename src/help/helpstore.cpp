/*
 * Stores and reads the screens' help pages in table Help, and turns RTF pages into plain text.
 * carregarAjuda and gravarAjuda key the row by the lower-cased screen name and pass the text
 * through doArmazenado and paraArmazenar, so the apostrophe swap is done on the way in and undone
 * on the way out. rtfParaTexto makes one pass over the RTF, tracking the brace depth and the depth
 * at which an ignored group began, and emits only characters outside such groups.
 */
#include "help/helpstore.h"

#include "data/transaction.h"

namespace pdv::help {

namespace {
// Character put in place of every apostrophe in the stored text; code 2, as the header describes.
constexpr QChar kApostrofoArmazenado = QChar(2);
}

// A text that already holds code 2 comes back from doArmazenado with apostrophes there as well, so
// the round trip changes such text.
QString paraArmazenar(const QString &texto)
{
    QString s = texto;
    s.replace(QLatin1Char('\''), kApostrofoArmazenado);
    return s;
}

QString doArmazenado(const QString &armazenado)
{
    QString s = armazenado;
    s.replace(kApostrofoArmazenado, QLatin1Char('\''));
    return s;
}

bool pareceRtf(const QString &texto)
{
    // Leading whitespace is ignored; the "{\rtf" prefix check is case-sensitive.
    return texto.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString rtfParaTexto(const QString &rtf)
{
    // Groups that hold no text of the page: font and colour tables, style
    // sheets, and every "{\*...}" destination.
    static const QStringList semTexto = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer")};
    QString out;
    int depth = 0;
    int skipFrom = -1; // depth at which a skipped group began
    const int n = rtf.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            // A group opened by "{\*" is skipped whole; only the outermost skipped depth is
            // recorded, so nested groups inside it cannot end the skip early.
            if (skipFrom < 0 && i + 2 < n && rtf.at(i + 1) == QLatin1Char('\\') && rtf.at(i + 2) == QLatin1Char('*'))
                skipFrom = depth;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // Only closing the group that started the skip resumes output; closing a deeper group
            // inside it does not.
            if (skipFrom == depth)
                skipFrom = -1;
            --depth;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= n)
                break;
            const QChar d = rtf.at(i + 1);
            if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
                if (skipFrom < 0)
                    out += d;
                ++i;
                continue;
            }
            // "\'hh" is one byte in hex read as Latin-1, e.g. "\'41" gives "A"; the three
            // characters after the backslash are consumed even when the hex does not parse.
            if (d == QLatin1Char('\'') && i + 3 < n) {
                bool ok = false;
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && skipFrom < 0)
                    out += QString::fromLatin1(QByteArray(1, char(code)));
                i += 3;
                continue;
            }
            // A control word is its letters, then an optional signed number, then one delimiting
            // space that is swallowed: "\fs24 Hi" yields word "fs" and continues at "H".
            int j = i + 1;
            while (j < n && rtf.at(j).isLetter())
                ++j;
            const QString word = rtf.mid(i + 1, j - i - 1);
            if (j < n && (rtf.at(j) == QLatin1Char('-') || rtf.at(j).isDigit())) {
                ++j;
                while (j < n && rtf.at(j).isDigit())
                    ++j;
            }
            if (j < n && rtf.at(j) == QLatin1Char(' '))
                ++j;
            // An empty word is a non-letter control symbol; only "\~" produces output (a space),
            // and only the symbol character is skipped.
            if (word.isEmpty()) { // a control symbol such as "\~"
                if (skipFrom < 0 && d == QLatin1Char('~'))
                    out += QLatin1Char(' ');
                i += 1;
                continue;
            }
            // A listed word such as "fonttbl" marks the group it appears in as skipped, so
            // everything up to that group's "}" is dropped.
            if (skipFrom < 0 && semTexto.contains(word))
                skipFrom = depth;
            if (skipFrom < 0) {
                if (word == QLatin1String("par") || word == QLatin1String("line"))
                    out += QLatin1Char('\n');
                else if (word == QLatin1String("tab"))
                    out += QLatin1Char('\t');
            }
            // The loop's ++i then lands on j, the first character after the control word.
            i = j - 1;
            continue;
        }
        // Raw line breaks in RTF are not page text; lines come only from \par and \line.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (skipFrom < 0)
            out += c;
    }
    return out.trimmed();
}

Result<QString> carregarAjuda(const data::Database &db, const QString &tela)
{
    // lower() on both sides makes the screen name match case-insensitively.
    Result<data::Rows> rows =
        db.select(QStringLiteral("SELECT Texto FROM Help WHERE lower(Tela) = ?"), {tela.toLower()});
    if (!rows)
        return rows.error();
    // A screen with no row gets an empty page, not an error; only the first row is read.
    if (!rows->next())
        return QString();
    return doArmazenado(rows->text(0));
}

Status gravarAjuda(data::Database &db, const QString &tela, const QString &texto)
{
    const QString chave = tela.toLower();
    // If the transaction cannot begin, nothing is deleted and its begin status is returned.
    data::Transaction t(db);
    if (!t.active())
        return t.beginStatus();
    if (Status s = db.exec(QStringLiteral("DELETE FROM Help WHERE lower(Tela) = ?"), {chave}); !s)
        return s;
    if (Status s =
            db.exec(QStringLiteral("INSERT INTO Help (Tela, Texto) VALUES (?, ?)"), {chave, paraArmazenar(texto)});
        !s)
        return s;
    // Any earlier return leaves the delete and insert uncommitted.
    return t.commit();
}

} // namespace pdv::help
