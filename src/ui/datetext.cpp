/*
 * Converts between date-box text and QDate: fixed "dd/MM/yyyy" output, strict reading of complete
 * text, a lenient reading when the box is left, and day or month steps kept inside the accepted
 * range.
 */
#include "ui/datetext.h"

#include "ui/fields.h"

namespace pdv::ui {

namespace {

// The old plain-number reading of a piece of the masked text: the leading
// digits ("07__" -> 7, "__" -> 0).
int leadingNumber(const QString &text)
{
    int n = 0;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

QString textoData(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate lerData(const QString &text)
{
    // The length check refuses partly typed text such as "05/03/07__" before QDate parses it.
    if (text.size() != 10)
        return {};
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() && d.year() >= 1 ? d : QDate();
}

int seculoDoisDigitos(int year)
{
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QDate> dataAoSair(const QString &text)
{
    if (Somente_Digitos(text).isEmpty())
        return std::nullopt;
    const int day = leadingNumber(text.mid(0, 2));
    const int month = leadingNumber(text.mid(3, 2));
    // Worked: "05/03/207_" reads year 207, which becomes 7 and then 2007, while "05/03/85__" reads
    // 85 and becomes 1985.
    int year = leadingNumber(text.mid(6, 4));
    if (year >= 100 && year < 1000)
        year %= 100;
    if (year < 100)
        year = seculoDoisDigitos(year);
    // Empty pieces read as 0, and a day or month of 0 makes the QDate invalid, so "__/03/2007"
    // gives an invalid date, not nullopt.
    const QDate date(year, month, day);
    if (!date.isValid() || date < kPrimeiraData)
        return QDate();
    return date;
}

std::optional<QDate> passoData(const QString &text, PassoData step, const QDate &today)
{
    QDate from = lerData(text);
    if (!from.isValid())
        from = today;
    QDate to;
    switch (step) {
    case PassoData::DiaSeguinte:
        to = from.addDays(1);
        break;
    case PassoData::DiaAnterior:
        to = from.addDays(-1);
        break;
    case PassoData::MesSeguinte:
        to = from.addMonths(1);
        break;
    case PassoData::MesAnterior:
        to = from.addMonths(-1);
        break;
    }
    // addMonths clamps the day to the month's end, so 31/01/2007 one month forward is 28/02/2007.
    if (!to.isValid() || to < kPrimeiraData || to > kUltimaData)
        return std::nullopt;
    return to;
}

} // namespace pdv::ui
