/*
 * Adapts the Elgin function calls to the emulated printer. Each Elgin_ function first checks and
 * parses its text arguments, and a malformed one is answered by invalid with -2 without the
 * emulator being called. Well-formed calls go through command, which runs the emulator step and
 * folds its EcfError into Elgin's few result codes. Both paths store the error's number and text,
 * so Elgin_RetornoImpressora reports the outcome of whichever command ran last.
 */
#include "fiscal/elgindll.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

namespace {

// Prefixes the maker's function name, so "AbreCupom" is passed on as "Elgin_AbreCupom".
QString fn(const char *name)
{
    return QStringLiteral("Elgin_") + QLatin1String(name);
}

} // namespace

// Maps the printer's programmed form codes to the form names the emulator records payments under.
// Any other code gives an empty string, which Elgin_EfetuaFormaPagamento answers as an invalid
// parameter. The code is trimmed first, so " 04" reads as Cartao.
QString ElginDll::formName(const QString &form)
{
    const QString f = form.trimmed();
    if (f == QLatin1String("-2"))
        return QStringLiteral("Dinheiro");
    if (f == QLatin1String("00"))
        return QStringLiteral("Cheque");
    if (f == QLatin1String("04"))
        return QStringLiteral("Cartao");
    if (f == QLatin1String("03"))
        return QStringLiteral("Cliente");
    if (f == QLatin1String("02"))
        return QStringLiteral("Ticket");
    return QString();
}

// NoAnswer maps to -5, PaperOut and Nak to -27, InvalidParameter to -2, and every other printer
// error to 0. For example, TaxNotProgrammed gives 0 while m_lastCode becomes 5, its place in the
// enum.
int ElginDll::command(const char *name, const QStringList &args, const std::function<EcfReply()> &run)
{
    return call(fn(name), args, [&]() {
        const EcfReply r = run();
        m_lastCode = int(r.error);
        m_lastText = ecfErrorText(r.error);
        switch (r.error) {
        case EcfError::None:
            return kOk;
        case EcfError::NoAnswer:
            return kPort;
        case EcfError::PaperOut:
        case EcfError::Nak:
            return kStatus;
        case EcfError::InvalidParameter:
            return kInvalidParameter;
        default:
            return kRefused;
        }
    });
}

int ElginDll::invalid(const char *name, const QStringList &args)
{
    return call(fn(name), args, [&]() {
        m_lastCode = int(EcfError::InvalidParameter);
        m_lastText = ecfErrorText(EcfError::InvalidParameter);
        return kInvalidParameter;
    });
}

int ElginDll::Elgin_AbreCupom(const QString &cpf)
{
    return command("AbreCupom", {cpf}, [&]() { return m_ecf.openCoupon(cpf); });
}

int ElginDll::Elgin_VendeItem(const QString &code, const QString &description, const QString &tax, const QString &unit,
                              const QString &quantity, int priceDecimals, const QString &unitPrice,
                              const QString &discountKind, const QString &discount)
{
    const QStringList args{code,      description,  tax,     unit, quantity, QString::number(priceDecimals),
                           unitPrice, discountKind, discount};
    const auto q = fmt::parseBrazilian(quantity);
    const auto p = fmt::parseBrazilian(unitPrice);
    // An unparsable quantity or price, or a blank code, stops here. priceDecimals, discountKind
    // and discount are only recorded in args and never reach the emulator.
    if (!q || !p || code.trimmed().isEmpty())
        return invalid("VendeItem", args);
    return command("VendeItem", args, [&]() { return m_ecf.sellItem(code, description, *q, *p, tax, unit); });
}

int ElginDll::Elgin_CancelaItemGenerico(const QString &item)
{
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    if (!ok)
        return invalid("CancelaItemGenerico", {item});
    return command("CancelaItemGenerico", {item}, [&]() { return m_ecf.cancelItem(n); });
}

int ElginDll::Elgin_CancelaCupom()
{
    return command("CancelaCupom", {}, [&]() { return m_ecf.cancelCoupon(); });
}

int ElginDll::Elgin_AcrescimoDescontoSubtotalMFD(const QString &kind, const QString &valueKind, const QString &value)
{
    const QStringList args{kind, valueKind, value};
    const auto v = fmt::parseBrazilian(value);
    const QString k = kind.trimmed().toUpper();
    // valueKind must be exactly "$" or "%", with no trimming. The kind letter is only checked for
    // length, so the emulator decides whether it is 'A' or 'D'.
    if (!v || k.size() != 1 || (valueKind != QLatin1String("$") && valueKind != QLatin1String("%")))
        return invalid("AcrescimoDescontoSubtotalMFD", args);
    return command("AcrescimoDescontoSubtotalMFD", args,
                   [&]() { return m_ecf.totalise(k.at(0), *v, valueKind == QLatin1String("%")); });
}

int ElginDll::Elgin_EfetuaFormaPagamento(const QString &form, const QString &value)
{
    const auto v = fmt::parseBrazilian(value);
    const QString name = formName(form);
    if (!v || name.isEmpty())
        return invalid("EfetuaFormaPagamento", {form, value});
    return command("EfetuaFormaPagamento", {form, value}, [&]() { return m_ecf.pay(name, *v); });
}

int ElginDll::Elgin_TerminaFechamentoCupom(const QString &footer)
{
    return command("TerminaFechamentoCupom", {footer}, [&]() { return m_ecf.closeCoupon(footer); });
}

int ElginDll::Elgin_LeituraX()
{
    return command("LeituraX", {}, [&]() { return m_ecf.readingX(); });
}

int ElginDll::Elgin_ReducaoZ(const QString &date, const QString &time)
{
    // The date and time are only recorded in args; the emulator dates the Z from its own clock.
    return command("ReducaoZ", {date, time}, [&]() { return m_ecf.reductionZ(); });
}

// Before any command has run, this reports code 0 with an empty text.
int ElginDll::Elgin_RetornoImpressora(int &code, QString &text)
{
    return call(fn("RetornoImpressora"), {}, [&]() {
        code = m_lastCode;
        text = m_lastText;
        return kOk;
    });
}

} // namespace pdv::fiscal
