#include "data/textfold.h"

namespace pdv::data {

namespace {
// Accented letter (either case) -> plain upper-case letter.
const QString kFrom = QStringLiteral("àáãäâèéêëìíîïòóõôöùúûüçÀÁÃÄÂÈÉÊËÌÍÎÏÒÓÕÔÖÙÚÛÜÇ");
const QString kTo = QStringLiteral("AAAAAEEEEIIIIOOOOOUUUUCAAAAAEEEEIIIIOOOOOUUUUC");
} // namespace

QString foldForSearch(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const qsizetype i = kFrom.indexOf(c);
        if (i >= 0)
            c = kTo.at(i);
    }
    out = out.toUpper();
    out.replace(QLatin1Char('Z'), QLatin1Char('S'));
    return out;
}

QString postgresFoldFunction()
{
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION pdv_fold(t text) RETURNS text "
               "LANGUAGE sql IMMUTABLE STRICT AS $f$ "
               "SELECT replace(upper(translate(t, '%1', '%2')), 'Z', 'S') $f$")
        .arg(kFrom, kTo);
}

} // namespace pdv::data
