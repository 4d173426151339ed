/*
 * Every printer-argument format starts from the grouped text of ui::Formatar_Numero and strips
 * separators from it; the parsers read such texts back.
 */
#include "fiscal/formats.h"

#include "ui/fields.h"

#include <cmath>

namespace pdv::fiscal::fmt {

QString grouped(double value, int decimals)
{
    return ui::Formatar_Numero(QVariant(value), decimals);
}

QString plain(double value, int decimals)
{
    QString s = grouped(value, decimals);
    // Drops the thousands dots: "1.234,50" becomes "1234,50".
    s.remove(QLatin1Char('.'));
    return s;
}

QString digits(double value, int intDigits, int decimals)
{
    // The absolute value is rounded first, so the sign is lost. 12.5 with 12+2 gives "1250",
    // padded to "00000000001250"; a wider value is not cut.
    const double v = ui::Arredondar(std::fabs(value), decimals);
    QString s = plain(v, decimals);
    s.remove(QLatin1Char(','));
    return s.rightJustified(intDigits + decimals, QLatin1Char('0'));
}

QString zeros(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString padRight(const QString &text, int width)
{
    // Cut first and then padded, so the result is exactly `width` characters.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString padLeft(const QString &text, int width)
{
    return text.left(width).rightJustified(width, QLatin1Char(' '));
}

std::optional<double> parseBrazilian(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !ui::isNumeric(t))
        return std::nullopt;
    return ui::Valor_Numerico(t);
}

std::optional<double> parseDigits(const QString &text, int decimals)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Any sign, comma or inner space gives nullopt.
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // "000000001250" with 2 decimals gives 1250 / 100 = 12.5.
    return ui::Arredondar(double(n) / std::pow(10.0, decimals), decimals);
}

QString field(const QString &text, bool removeAccents)
{
    const QString s = ui::semControle(text);
    return removeAccents ? ui::Remover_Acentos(s) : s;
}

} // namespace pdv::fiscal::fmt
