/*
 * Emulates a two-phase library. Each command runs at once on the EcfEmulator, stores the printer's
 * verdict and its text, and answers kSent; ObtemRetorno later hands that stored verdict back.
 * Callers therefore issue a command and then poll ObtemRetorno. A new command overwrites the
 * stored verdict, while reading it does not clear it. Parameter checks reject malformed texts with
 * -2 before the emulator is touched.
 */
#include "fiscal/ecf32m.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

int Ecf32m::codeOf(EcfError e)
{
    switch (e) {
    case EcfError::None:
        return 0;
    case EcfError::NoAnswer:
        return kNotYet;
    case EcfError::InvalidParameter:
        return -2;
    case EcfError::PaperOut:
        return -3;
    case EcfError::TaxNotProgrammed:
        return -4;
    case EcfError::CouponOpen:
        return -10;
    case EcfError::NoDocument:
        return -11;
    case EcfError::DayClosed:
    case EcfError::ZPending:
        // A closed day and a pending Z share one code, so the caller cannot tell them apart.
        return -12;
    case EcfError::CancelNotAllowed:
        return -13;
    case EcfError::NotPaid:
        return kPaymentIncomplete;
    // Errors without a code of their own here come out as -1, refused.
    default:
        return -1;
    }
}

int Ecf32m::command(const char *name, const QStringList &args, const std::function<EcfReply()> &run)
{
    return call(QLatin1String(name), args, [&]() {
        const EcfReply r = run();
        // A silent printer sets the flag that keeps ObtemRetorno at -97 until another command
        // clears it.
        m_noAnswer = r.error == EcfError::NoAnswer;
        m_pending = codeOf(r.error);
        m_pendingText = ecfErrorText(r.error);
        return kSent;
    });
}

int Ecf32m::invalid(const char *name, const QStringList &args)
{
    return call(QLatin1String(name), args, [&]() {
        m_noAnswer = false;
        m_pending = -2;
        m_pendingText = ecfErrorText(EcfError::InvalidParameter);
        return kSent;
    });
}

int Ecf32m::ObtemRetorno(QString &buffer)
{
    return call(QStringLiteral("ObtemRetorno"), {}, [&]() {
        // Checked before the delay, so a test delay does not run down while the printer is silent.
        if (m_noAnswer)
            return kNotYet;
        if (m_delay > 0) {
            --m_delay;
            return kNotYet;
        }
        // The text is cut or padded to exactly 41 characters. The answer is left in place, so
        // repeated calls return it again.
        buffer = m_pendingText.left(41).leftJustified(41, QLatin1Char(' '));
        return m_pending;
    });
}

int Ecf32m::OpenCif()
{
    return command("OpenCif", {}, [&]() { return m_ecf.ping(); });
}

int Ecf32m::AbreCupomFiscal()
{
    return command("AbreCupomFiscal", {}, [&]() { return m_ecf.openCoupon(); });
}

int Ecf32m::VendaItem(int a, const QString &quantity, const QString &price, const QString &tax, int b,
                      const QString &discount, const QString &c, const QString &code, int d, const QString &description,
                      const QString &e)
{
    const QStringList args{QString::number(a), quantity,    price, tax, QString::number(b), discount, c, code,
                           QString::number(d), description, e};
    const auto q = fmt::parseDigits(quantity, 3);
    const auto p = fmt::parseDigits(price, 2);
    // Quantity is six digits with three decimals (for example "001500" is 1.5) and price eleven
    // digits with two. The code must be 13 characters and the description 38.
    if (!q || !p || quantity.size() != 6 || price.size() != 11 || code.size() != 13 || description.size() != 38)
        return invalid("VendaItem", args);
    return command("VendaItem", args, [&]() { return m_ecf.sellItem(code, description, *q, *p, tax, QString()); });
}

int Ecf32m::CancelamentoItem(const QString &item)
{
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return invalid("CancelamentoItem", {item});
    return command("CancelamentoItem", {item}, [&]() { return m_ecf.cancelItem(n); });
}

int Ecf32m::CancelaCupomFiscal()
{
    return command("CancelaCupomFiscal", {}, [&]() { return m_ecf.cancelCoupon(); });
}

int Ecf32m::TotalizarCupom(int mode, int kind, const QString &value, const QString &text)
{
    const QStringList args{QString::number(mode), QString::number(kind), value, text};
    const auto v = fmt::parseDigits(value, 2);
    if (!v || value.size() != 15)
        return invalid("TotalizarCupom", args);
    return command("TotalizarCupom", args, [&]() {
        const double sub = m_ecf.subtotal();
        // A value within half a cent of the subtotal means no adjustment. With a subtotal of
        // 12.50, "000000000001250" gives a discount of 0, while "000000000000100" gives 1.00.
        const double discount = (*v > 0 && qAbs(*v - sub) < 0.005) ? 0.0 : *v;
        return m_ecf.totalise(QLatin1Char('D'), discount);
    });
}

int Ecf32m::Pagamento(const QString &form, const QString &value, int mode)
{
    const QStringList args{form, value, QString::number(mode)};
    const auto v = fmt::parseDigits(value, 2);
    if (!v || value.size() != 15 || form.trimmed().isEmpty())
        return invalid("Pagamento", args);
    // Only "01" maps to Dinheiro; any other code is paid as "Forma " plus the code, for example
    // "Forma 02".
    const QString name = form == QLatin1String("01") ? QStringLiteral("Dinheiro") : QStringLiteral("Forma ") + form;
    return command("Pagamento", args, [&]() {
        EcfReply r = m_ecf.pay(name, *v);
        // For example, a payment of 10.00 on a 12.50 coupon is accepted by the emulator, but the
        // coupon is not yet Paid, so the answer is -58.
        if (r.ok() && m_ecf.couponOpen() && m_ecf.phase() != EcfEmulator::Phase::Paid)
            r.error = EcfError::NotPaid; // accepted, but the coupon still wants more
        return r;
    });
}

int Ecf32m::FechaCupomFiscal(const QString &header, const QString &text)
{
    const QStringList args{header, text};
    bool ok = false;
    const int len = header.mid(1).toInt(&ok);
    // The header is one character plus a three-digit length that must match the text, so a
    // 120-character footer needs a header such as "S120".
    if (header.size() != 4 || !ok || len != text.size())
        return invalid("FechaCupomFiscal", args);
    return command("FechaCupomFiscal", args, [&]() { return m_ecf.closeCoupon(text); });
}

int Ecf32m::AbrirGaveta(int a, int b, int c)
{
    return command("AbrirGaveta", {QString::number(a), QString::number(b), QString::number(c)},
                   [&]() { return m_ecf.openDrawer(); });
}

int Ecf32m::LeituraX(int mode)
{
    return command("LeituraX", {QString::number(mode)}, [&]() { return m_ecf.readingX(); });
}

int Ecf32m::ReducaoZ(int mode)
{
    return command("ReducaoZ", {QString::number(mode)}, [&]() { return m_ecf.reductionZ(); });
}

int Ecf32m::AbreCupomVinculado()
{
    // Tied to the first form the last coupon used.
    return command("AbreCupomVinculado", {}, [&]() {
        const auto &last = m_ecf.lastCoupon();
        // With no payments the voucher is tied to Dinheiro.
        const QString form = last.payments.isEmpty() ? QStringLiteral("Dinheiro") : last.payments.first().form;
        return m_ecf.openVoucher(form, 0, 0);
    });
}

int Ecf32m::ImprimeNaoFiscal(int mode, const QString &line)
{
    return command("ImprimeNaoFiscal", {QString::number(mode), line}, [&]() { return m_ecf.printLine(line); });
}

int Ecf32m::EncerraCupomNaoFiscal()
{
    return command("EncerraCupomNaoFiscal", {}, [&]() { return m_ecf.closeVoucher(); });
}

} // namespace pdv::fiscal
