/*
 * Builds valid identifiers from their leading digits. ean13 appends the EAN-13 check digit.
 * cpfFrom and cnpjFrom each append two mod-11 check digits, where the second is computed over the
 * first, and then add punctuation.
 */
#include "admin/codes.h"

#include <vector>

namespace pdv::admin {

namespace {

int digitAt(const QString &s, int i)
{
    // A non-digit gives -1 from digitValue, and an input shorter than the weights fails in at().
    return s.at(i).digitValue();
}

// The mod-11 check digit of the CPF/CNPJ rules over the given weights.
int mod11(const QString &digits, const std::vector<int> &weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += digitAt(digits, int(i)) * weights[i];
    const int r = sum % 11;
    // Remainders 0 and 1 give check digit 0. For example, a sum of 105 gives r = 6 and digit 5,
    // and a sum of 100 gives r = 1 and digit 0.
    return r < 2 ? 0 : 11 - r;
}

} // namespace

QString ean13(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digitAt(twelveDigits, i) * (i % 2 == 0 ? 1 : 3);
    // The weights alternate 1 and 3 from the first digit. The outer % 10 makes a sum of 60 give 0,
    // not 10.
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

QString cpfFrom(const QString &nineDigits)
{
    QString d = nineDigits;
    d += QString::number(mod11(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(mod11(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

QString cnpjFrom(const QString &twelveDigits)
{
    QString d = twelveDigits;
    d += QString::number(mod11(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(mod11(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace pdv::admin
