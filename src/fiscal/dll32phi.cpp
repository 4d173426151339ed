/*
 * Maps the Dll32phi calls onto the EcfEmulator it was built with, and answers each at once with
 * the header's codes 0 to 4, or 90 from ecfCancDoc. Parameters are checked first. A malformed text
 * goes through invalid, which passes the call to call with a lambda answering 4 and never reaches
 * the emulator. A valid one goes through command, which runs the emulator step and turns its
 * EcfError into a code. Several calls that have no emulator action of their own only ping, so
 * their answer just tells whether the printer replies.
 */
#include "fiscal/dll32phi.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

QString Dll32phi::formName(const QString &form)
{
    // The form is trimmed first, so " 01" and "01 " both name Dinheiro. Any code outside 00 to 04
    // gives an empty name, which ecfPagamento rejects as invalid.
    const QString f = form.trimmed();
    if (f == QLatin1String("00") || f == QLatin1String("01"))
        return QStringLiteral("Dinheiro");
    if (f == QLatin1String("02"))
        return QStringLiteral("Cheque");
    if (f == QLatin1String("03"))
        return QStringLiteral("Cartao");
    if (f == QLatin1String("04"))
        return QStringLiteral("Ticket/Cliente");
    return QString();
}

int Dll32phi::command(const char *name, const QStringList &args, const std::function<EcfReply()> &run)
{
    return call(QLatin1String(name), args, [&]() {
        const EcfReply r = run();
        switch (r.error) {
        case EcfError::None:
            return kOk;
        case EcfError::NoAnswer:
            return kNoAnswer;
        case EcfError::PaperOut:
            return kPaperOut;
        case EcfError::InvalidParameter:
            return kInvalidParameter;
        // Every other EcfError, such as NoDocument or CouponOpen, collapses into 3, refused in
        // this state.
        default:
            return kRefused;
        }
    });
}

int Dll32phi::invalid(const char *name, const QStringList &args)
{
    return call(QLatin1String(name), args, []() { return kInvalidParameter; });
}

int Dll32phi::ChangePort(int port)
{
    return call(QStringLiteral("ChangePort"), {QString::number(port)}, [&]() {
        // Only records the port for port(); nothing is opened, so this always answers 0.
        m_port = port;
        return kOk;
    });
}

int Dll32phi::ecfImpCab(int mode)
{
    return command("ecfImpCab", {QString::number(mode)}, [&]() { return m_ecf.openCoupon(); });
}

int Dll32phi::ecfVendaItem3dVB(const QString &code, const QString &description, const QString &quantity,
                               const QString &price, const QString &tax, const QString &unit, const QString &decimals)
{
    const QStringList args{code, description, quantity, price, tax, unit, decimals};
    const auto q = fmt::parseBrazilian(quantity);
    const auto p = fmt::parseDigits(price, 2);
    // The widths are fixed: a 13-character code, a 62-character description and a nine-digit
    // price. The quantity must parse in the "000,000" form.
    if (!q || !p || code.size() != 13 || description.size() != 62 || price.size() != 9)
        return invalid("ecfVendaItem3dVB", args);
    // Position "00" is the exempt rate in the emulated printer, so it is sold as "I"; any other
    // position passes through unchanged.
    const QString t = tax == QLatin1String("00") ? QStringLiteral("I") : tax;
    return command("ecfVendaItem3dVB", args, [&]() { return m_ecf.sellItem(code, description, *q, *p, t, unit); });
}

int Dll32phi::ecfCancItemDef(const QString &item, const QString &text)
{
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return invalid("ecfCancItemDef", {item, text});
    return command("ecfCancItemDef", {item, text}, [&]() { return m_ecf.cancelItem(n); });
}

int Dll32phi::ecfCancVenda(const QString &operatorName)
{
    return command("ecfCancVenda", {operatorName}, [&]() {
        // With no coupon open, a printer that answers gets NoDocument and so 3, while a silent one
        // keeps NoAnswer and gives 1.
        if (!m_ecf.couponOpen()) {
            EcfReply r = m_ecf.ping();
            if (r.ok())
                r.error = EcfError::NoDocument;
            return r;
        }
        return m_ecf.cancelCoupon();
    });
}

int Dll32phi::ecfCancDoc(const QString &operatorName)
{
    return call(QStringLiteral("ecfCancDoc"), {operatorName}, [&]() {
        EcfReply probe = m_ecf.ping();
        // A live printer with an open sale answers 90 without cancelling anything; the caller then
        // has to use ecfCancVenda.
        if (probe.ok() && m_ecf.couponOpen())
            return kSaleOpen;
        const EcfReply r = probe.ok() ? m_ecf.cancelCoupon() : probe;
        // Unlike in command, InvalidParameter has no case of its own here and comes out as 3.
        switch (r.error) {
        case EcfError::None:
            return kOk;
        case EcfError::NoAnswer:
            return kNoAnswer;
        case EcfError::PaperOut:
            return kPaperOut;
        default:
            return kRefused;
        }
    });
}

int Dll32phi::ecfLineFeed(int mode, int lines)
{
    // Nothing is fed in the emulator; the ping only reports whether the printer answers.
    return command("ecfLineFeed", {QString::number(mode), QString::number(lines)}, [&]() { return m_ecf.ping(); });
}

int Dll32phi::ecfSubTotal()
{
    return command("ecfSubTotal", {}, [&]() {
        EcfReply r = m_ecf.ping();
        if (r.ok() && !m_ecf.couponOpen())
            r.error = EcfError::NoDocument;
        return r;
    });
}

int Dll32phi::ecfCancAcresDescSubTotal(int a, int b, const QString &text, const QString &value)
{
    const QStringList args{QString::number(a), QString::number(b), text, value};
    const auto v = fmt::parseDigits(value, 2);
    // The value must be exactly ten digits with two decimals. It is applied as a discount ('D') on
    // the subtotal.
    if (!v || value.size() != 10)
        return invalid("ecfCancAcresDescSubTotal", args);
    return command("ecfCancAcresDescSubTotal", args, [&]() { return m_ecf.totalise(QLatin1Char('D'), *v); });
}

int Dll32phi::ecfPagamento(int mode, const QString &form, const QString &value, int d)
{
    const QStringList args{QString::number(mode), form, value, QString::number(d)};
    const auto v = fmt::parseDigits(value, 2);
    const QString name = formName(form);
    // Rejected unless the value has ten digits and the form is a known code. For example, form
    // "03" with "0000001250" pays 12.50 as Cartao.
    if (!v || value.size() != 10 || name.isEmpty())
        return invalid("ecfPagamento", args);
    return command("ecfPagamento", args, [&]() { return m_ecf.pay(name, *v); });
}

int Dll32phi::ecfFimTrans(const QString &text)
{
    return command("ecfFimTrans", {text}, [&]() {
        // Closes whichever document kind is open; only the coupon close takes the message text.
        switch (m_ecf.documentKind()) {
        case EcfEmulator::DocKind::Coupon:
            return m_ecf.closeCoupon(text);
        case EcfEmulator::DocKind::Report:
            return m_ecf.closeReport();
        case EcfEmulator::DocKind::Voucher:
            return m_ecf.closeVoucher();
        case EcfEmulator::DocKind::None:
            break;
        }
        // Nothing is open, so a printer that answers turns this into NoDocument, answered as 3.
        EcfReply r = m_ecf.ping();
        if (r.ok())
            r.error = EcfError::NoDocument;
        return r;
    });
}

int Dll32phi::ecfImpLinha(const QString &text)
{
    return command("ecfImpLinha", {text}, [&]() { return m_ecf.printLine(text); });
}

int Dll32phi::ecfLeituraX(const QString &operatorName)
{
    return command("ecfLeituraX", {operatorName}, [&]() { return m_ecf.readingX(); });
}

int Dll32phi::ecfReducaoZ(const QString &operatorName)
{
    return command("ecfReducaoZ", {operatorName}, [&]() { return m_ecf.reductionZ(); });
}

int Dll32phi::ecfRelatorioGerencial(const QString &operatorName)
{
    return command("ecfRelatorioGerencial", {operatorName},
                   [&]() { return m_ecf.reportLine(QStringLiteral("Operador: ") + operatorName); });
}

int Dll32phi::ecfAbreVinculado(const QString &document, const QString &kind, const QString &value)
{
    const QStringList args{document, kind, value};
    const auto v = fmt::parseDigits(value, 2);
    bool ok = false;
    (void)document.toInt(&ok);
    // The document must be numeric and the value must parse with two decimals. Unlike
    // ecfPagamento, no ten-digit width is enforced here.
    if (!v || !ok)
        return invalid("ecfAbreVinculado", args);
    return command("ecfAbreVinculado", args, [&]() {
        const auto &last = m_ecf.lastCoupon();
        // Tied to the card payment of the coupon, else its first form.
        QString form = last.payments.isEmpty() ? QStringLiteral("Cartao") : last.payments.first().form;
        // With payments Dinheiro then Cartao the voucher takes Cartao; with Dinheiro alone it
        // takes Dinheiro; with no payments it defaults to Cartao.
        for (const auto &p : last.payments)
            if (p.form == QLatin1String("Cartao"))
                form = p.form;
        // The number is the program's own (the card transaction's
        // identification, random on this model), not the coupon's COO: the
        // voucher always goes with the last coupon.
        return m_ecf.openVoucher(form, *v, 0);
    });
}

} // namespace pdv::fiscal
