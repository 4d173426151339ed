/*
 * Runs FI-style commands against m_ecf and keeps the printer's verdict as ACK, ST1 and ST2 until
 * the next command, so a later RetornoImpressora can read it. The argument wrappers (sell,
 * totalise, pay, openVoucher, memoryReading) first parse their text fields as Brazilian numbers or
 * dates. A field that fails goes to invalid and never reaches the device. A good call goes through
 * command, which turns m_ecf's EcfReply into a library result plus status bytes. Each command or
 * invalid call overwrites all three status fields, so retorno only ever reports the latest one.
 */
#include "fiscal/filibrary.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

// Each command rebuilds the status from scratch: ACK 6, ST1 64 only when paper is low, ST2 0, then
// the error's bits are added. Only NoAnswer and InvalidParameter change the returned code (0 and
// -2). Every other error still returns 1 and shows only in the status bytes; TaxNotProgrammed, for
// example, returns 1 with ST2 17.
int FiLibrary::command(const char *name, const QStringList &args, const std::function<EcfReply()> &run)
{
    return call(fn(name), args, [&]() {
        const EcfReply r = run();
        m_ack = 6;
        m_st1 = r.paperLow ? 64 : 0;
        m_st2 = 0;
        int code = kOk;
        switch (r.error) {
        case EcfError::None:
            break;
        case EcfError::NoAnswer:
            code = kCommError;
            break;
        case EcfError::InvalidParameter:
            code = kInvalidParameter;
            break;
        case EcfError::Nak:
            m_ack = 21;
            break;
        case EcfError::PaperOut:
            m_st1 |= 128;
            break;
        case EcfError::TaxNotProgrammed:
            m_st2 |= 16 | 1;
            break;
        case EcfError::CancelNotAllowed:
            m_st2 |= 4 | 1;
            break;
        case EcfError::CouponOpen:
            m_st1 |= 2;
            m_st2 |= 1;
            break;
        default:
            m_st2 |= 1;
            break;
        }
        // With m_errorBitInSt2 set, a CouponOpen reply ends with ST1 2 (66 with low paper) and ST2
        // 129.
        if (m_errorBitInSt2 && r.error != EcfError::None)
            m_st2 |= 128;
        return code;
    });
}

// Runs nothing on m_ecf; ST1 1 and ST2 128 replace whatever the previous command left.
int FiLibrary::invalid(const char *name, const QStringList &args)
{
    return call(fn(name), args, [&]() {
        m_ack = 6;
        m_st1 = 1;
        m_st2 = 128;
        return kInvalidParameter;
    });
}

// Always returns 1; the three values are those stored by the most recent command or invalid call.
int FiLibrary::retorno(int &ack, int &st1, int &st2)
{
    return call(fn("RetornoImpressora"), {}, [&]() {
        ack = m_ack;
        st1 = m_st1;
        st2 = m_st2;
        return kOk;
    });
}

// Tries a four-digit year first. With a two-digit year Qt gives 19yy, so years 00–49 are moved a
// century on: "05/03/49" gives 2049, while "05/03/50" stays 1950. Blank or unparsable text gives
// nullopt.
std::optional<QDate> FiLibrary::date(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace pdv::fiscal

namespace pdv::fiscal {

int FiLibrary::flags(int &flags)
{
    return command("FlagsFiscais", {}, [&]() {
        EcfReply r = m_ecf.ping();
        // On a failed ping the out-parameter keeps the caller's value.
        if (r.ok())
            flags = m_ecf.fiscalFlags();
        return r;
    });
}

int FiLibrary::number(QString &buffer)
{
    return command("NumeroCupom", {}, [&]() {
        EcfReply r = m_ecf.ping();
        // Pads the COO to six digits (245 gives "000245"); longer numbers are kept whole, not cut.
        if (r.ok())
            buffer = QString::number(m_ecf.coo()).rightJustified(6, QLatin1Char('0'));
        return r;
    });
}

int FiLibrary::sell(const char *name, const QStringList &args, const QString &code, const QString &description,
                    const QString &tax, const QString &quantity, const QString &unitPrice, const QString &unit)
{
    const auto qty = fmt::parseBrazilian(quantity);
    const auto price = fmt::parseBrazilian(unitPrice);
    // Only quantity, price and a non-blank code are checked here; description, tax and unit go to
    // the device as given.
    if (!qty || !price || code.trimmed().isEmpty())
        return invalid(name, args);
    return command(name, args, [&]() { return m_ecf.sellItem(code, description, *qty, *price, tax, unit); });
}

int FiLibrary::totalise(const char *name, const QStringList &args, const QString &kind, const QString &valueKind,
                        const QString &value)
{
    const auto v = fmt::parseBrazilian(value);
    const QString k = kind.trimmed().toUpper();
    const QString vk = valueKind.trimmed();
    // The kind is trimmed and upper-cased and must be one character; "$" means an amount, "%" a
    // percentage. For example "d", "%" sends 'D' with the percent flag set.
    if (!v || k.size() != 1 || (vk != QLatin1String("$") && vk != QLatin1String("%")))
        return invalid(name, args);
    return command(name, args, [&]() { return m_ecf.totalise(k.at(0), *v, vk == QLatin1String("%")); });
}

int FiLibrary::pay(const char *name, const QStringList &args, const QString &form, const QString &value)
{
    const auto v = fmt::parseBrazilian(value);
    if (!v || form.trimmed().isEmpty())
        return invalid(name, args);
    return command(name, args, [&]() { return m_ecf.pay(form, *v); });
}

int FiLibrary::openVoucher(const char *name, const QStringList &args, const QString &form, const QString &value,
                           const QString &coo)
{
    // A blank value or COO is allowed and sent as 0; only non-blank text that fails to parse is
    // refused (" 12 " gives 12, "12a" is invalid).
    double v = 0;
    if (!value.trimmed().isEmpty()) {
        const auto parsed = fmt::parseBrazilian(value);
        if (!parsed)
            return invalid(name, args);
        v = *parsed;
    }
    int c = 0;
    if (!coo.trimmed().isEmpty()) {
        bool ok = false;
        c = coo.trimmed().toInt(&ok);
        if (!ok)
            return invalid(name, args);
    }
    return command(name, args, [&]() { return m_ecf.openVoucher(form, v, c); });
}

int FiLibrary::memoryReading(const char *name, const QStringList &args, const QString &from, const QString &to)
{
    const auto f = date(from);
    const auto t = date(to);
    // Both dates must parse; their order is not checked here.
    if (!f || !t)
        return invalid(name, args);
    return command(name, args, [&]() { return m_ecf.fiscalMemoryReading(*f, *t); });
}

} // namespace pdv::fiscal
