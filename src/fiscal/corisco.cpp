/*
 * Implements the component's methods on the emulator m_ecf. Each method passes its name and
 * argument texts to call() through command(), whose lambda runs one emulator operation and folds
 * the EcfReply into the result codes 0 to 4. Price, quantity and total texts are parsed as
 * Brazilian numbers first; if one cannot be parsed, invalid() returns the invalid-parameter code
 * and the emulator is never reached.
 */
#include "fiscal/corisco.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

// Every EcfError not listed here becomes kRefused (3). That includes NoDocument and
// CancelNotAllowed, which this file sets itself.
int CoriscoComponent::command(const char *name, const QStringList &args, const std::function<EcfReply()> &run)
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
        default:
            return kRefused;
        }
    });
}

int CoriscoComponent::invalid(const char *name, const QStringList &args)
{
    return call(QLatin1String(name), args, []() { return kInvalidParameter; });
}

int CoriscoComponent::Abrir_Porta(int port)
{
    return command("Abrir_Porta", {QString::number(port)}, [&]() {
        // The port is kept only when the ping succeeds, so portOpen() stays false after a printer
        // that does not answer. It also stays false for a port of 0 or less.
        EcfReply r = m_ecf.ping();
        if (r.ok())
            m_port = port;
        return r;
    });
}

int CoriscoComponent::Abrir_Cupom()
{
    return command("Abrir_Cupom", {}, [&]() { return m_ecf.openCoupon(); });
}

int CoriscoComponent::Vender_Item(const QString &code, const QString &description, const QString &quantity,
                                  const QString &unitPrice, const QString &tax, const QString &department)
{
    const QStringList args{code, description, quantity, unitPrice, tax, department};
    const auto q = fmt::parseBrazilian(quantity);
    const auto p = fmt::parseBrazilian(unitPrice);
    if (!q || !p)
        return invalid("Vender_Item", args);
    // The department is only listed with the call: the emulator receives the tax and an empty last
    // argument.
    return command("Vender_Item", args, [&]() { return m_ecf.sellItem(code, description, *q, *p, tax, QString()); });
}

int CoriscoComponent::Cancelar_Item(const QString &code, const QString &tax, const QString &department,
                                    const QString &total)
{
    const QStringList args{code, tax, department, total};
    const auto t = fmt::parseBrazilian(total);
    if (!t)
        return invalid("Cancelar_Item", args);
    return command("Cancelar_Item", args, [&]() {
        // The component finds the item by product and total, latest first.
        const auto &items = m_ecf.items();
        // The search runs from the last item back, so of two uncancelled lines with the same code
        // and total, the later one is cancelled. Totals within half a cent match, so 10.004
        // matches "10,00".
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            const auto &it = items.at(i);
            if (!it.cancelled && it.code == code.trimmed() && qAbs(it.total - *t) < 0.005)
                return m_ecf.cancelItem(it.number);
        }
        // When nothing matches, a NoAnswer from the ping stays as it is. Otherwise the error
        // becomes CancelNotAllowed with a coupon open, or NoDocument without one, and both end as
        // kRefused.
        EcfReply r = m_ecf.ping();
        if (r.ok())
            r.error = m_ecf.couponOpen() ? EcfError::CancelNotAllowed : EcfError::NoDocument;
        return r;
    });
}

int CoriscoComponent::Cancelar_Cupom()
{
    return command("Cancelar_Cupom", {}, [&]() { return m_ecf.cancelCoupon(); });
}

int CoriscoComponent::Fechar_Cupom()
{
    return command("Fechar_Cupom", {}, [&]() {
        if (!m_ecf.couponOpen()) {
            EcfReply r = m_ecf.ping();
            if (r.ok())
                r.error = EcfError::NoDocument;
            return r;
        }
        // While still in the item phase, the coupon is first totalised with a zero 'D' adjustment.
        if (m_ecf.phase() == EcfEmulator::Phase::Items) {
            EcfReply t = m_ecf.totalise(QLatin1Char('D'), 0);
            if (!t.ok())
                return t;
        }
        // Any remainder above 0.004 is paid in cash. A 12.50 coupon with 10.00 paid pays 2.50; a
        // remainder of 0.003 is left unpaid.
        const double missing = m_ecf.couponTotal() - m_ecf.paid();
        if (missing > 0.004) {
            EcfReply p = m_ecf.pay(QStringLiteral("Dinheiro"), missing);
            if (!p.ok())
                return p;
        }
        return m_ecf.closeCoupon(QString());
    });
}

int CoriscoComponent::Abrir_Caixa()
{
    return command("Abrir_Caixa", {}, [&]() { return m_ecf.readingX(); });
}

int CoriscoComponent::Fechar_Caixa()
{
    return command("Fechar_Caixa", {}, [&]() { return m_ecf.reductionZ(); });
}

} // namespace pdv::fiscal
