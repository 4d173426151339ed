/*
 * Builds the fixed-label footer lines from the closing input and the customer record.
 */
#include "fiscal/footer.h"

#include "fiscal/formats.h"

namespace pdv::fiscal::footer {

QString seller(const ClosingInput &in)
{
    // Only the name is upper-cased: code 7 and name "abc" give "Vendedor..: 7-ABC".
    return QStringLiteral("Vendedor..: ") + QString::number(in.sellerCode) + QLatin1Char('-') + in.sellerName.toUpper();
}

QString address(const CustomerRecord &c)
{
    return QStringLiteral("Endereco..: ") + c.street + QLatin1Char(' ') + c.district + QStringLiteral("  ") + c.city
        + QLatin1Char('-') + c.state;
}

QString document(const CustomerRecord &c)
{
    return (c.company() ? QStringLiteral("CNPJ......: ") : QStringLiteral("CPF.......: ")) + c.cpf;
}

QString saleCode6(const ClosingInput &in, int terminal)
{
    // Pads with zeros without cutting, so "123" gives "000123" and a longer code stays whole.
    return in.saleCode(terminal).rightJustified(6, QLatin1Char('0'));
}

QString joinCrLf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += fmt::field(l) + kCrLf;
    return out;
}

} // namespace pdv::fiscal::footer
