/*
 * Strips accents from text through one accented-to-plain table, read in one of two ways that each
 * keep a different set of letters. semAcentos() maps each character by its position in the table.
 * foldForSearch() builds on the Pesquisa reading. postgresFoldFunction() writes the same filtered
 * table into a PostgreSQL translate() call, so folding in SQL matches folding here.
 */
#include "data/textfold.h"

#include <utility>

namespace pdv::data {

namespace {

// Accented letter -> plain letter, position by position.
const QString kFrom = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇºª");
// Must stay the same length as kFrom and aligned with it: a position found in kFrom is read in
// kTo.
const QString kTo = QStringLiteral("aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUCoa");
// What each use leaves as it is.
const QString kMantidosImpressao = QStringLiteral("äëïöüÄËÏÖÜ");
const QString kMantidosPesquisa = QStringLiteral("ºª");

const QString &mantidos(UsoAcentos uso)
{
    // Any use other than Impressao gets the Pesquisa set.
    return uso == UsoAcentos::Impressao ? kMantidosImpressao : kMantidosPesquisa;
}

// The table's two columns without the letters the use keeps.
std::pair<QString, QString> tabela(UsoAcentos uso)
{
    // The kept letters are removed from both columns, since translate() would otherwise map them.
    QString de, para;
    for (qsizetype i = 0; i < kFrom.size(); ++i)
        if (!mantidos(uso).contains(kFrom.at(i))) {
            de += kFrom.at(i);
            para += kTo.at(i);
        }
    return {de, para};
}

} // namespace

QString semAcentos(const QString &text, UsoAcentos uso)
{
    QString out = text;
    for (QChar &c : out) {
        const qsizetype i = kFrom.indexOf(c);
        if (i >= 0 && !mantidos(uso).contains(c))
            c = kTo.at(i);
    }
    return out;
}

QString foldForSearch(const QString &text)
{
    QString out = semAcentos(text, UsoAcentos::Pesquisa).toUpper();
    // Runs after upper case, so a lower-case z is caught too: "joze" becomes "JOZE", then "JOSE".
    out.replace(QLatin1Char('Z'), QLatin1Char('S'));
    return out;
}

QString postgresFoldFunction()
{
    // STRICT makes a null argument give null. The order of steps (translate, then upper, then Z to
    // S) follows foldForSearch().
    return QStringLiteral("CREATE OR REPLACE FUNCTION pdv_fold(t text) RETURNS text "
                          "LANGUAGE sql IMMUTABLE STRICT AS $f$ "
                          "SELECT replace(upper(translate(t, '%1', '%2')), 'Z', 'S') $f$")
        .arg(tabela(UsoAcentos::Pesquisa).first, tabela(UsoAcentos::Pesquisa).second);
}

} // namespace pdv::data
