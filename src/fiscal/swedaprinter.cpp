/*
 * SwedaPrinter maps the FiscalPrinter operations onto the Sweda command driver, passing it the
 * configured port and printer version. Fechamento_Fiscal runs the closing in three stages: first
 * the subtotal discount, then the payments, then Finaliza_Cupom with any installments and
 * customer. Each stage runs through step(), and the first failure ends the closing. Some commands
 * are followed by a fixed wait(): the cancel of the last coupon after it succeeds, and LeituraX
 * and ReducaoZ whatever their result.
 */
#include "fiscal/swedaprinter.h"

#include "fiscal/formats.h"
#include "platform/clock.h"
#include "ui/fields.h"

namespace pdv::fiscal {

SwedaPrinter::SwedaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)),
      m_lib(m_services.serialDevice, m_services.serialLine), m_driver(m_lib, m_services.waiter, m_services.prompter)
{
    // The driver keeps this port for its methods that take none (Fecha_Cupom, Efetua_Pagamento,
    // Abrir_Gaveta); port() raises a portaCom of 0 or less to 1.
    m_driver.setPort(port());
}

QString SwedaPrinter::paymentForm(PaymentKind kind) const
{
    // Cliente and Ticket share the cash code "01"; the empty string after the switch is reached
    // only by a value outside the enumeration.
    switch (kind) {
    case PaymentKind::Dinheiro:
        return QStringLiteral("01");
    case PaymentKind::Cheque:
        return QStringLiteral("02");
    case PaymentKind::Cartao:
        return QStringLiteral("03");
    case PaymentKind::Cliente:
    case PaymentKind::Ticket:
        return QStringLiteral("01");
    }
    return QString();
}

FiscalResult SwedaPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    return m_driver.Abertura_Cupom(port(), m_config.versaoImpressora);
}

FiscalResult SwedaPrinter::Vende_Item(const FiscalItem &item, Phase)
{
    // "II", "I" or blank is sent as "I".
    const QString t = item.tax.trimmed().toUpper();
    // Example: " ii " or "" sends "I"; "T1" is sent as item.tax unchanged.
    const QString tax = (t.isEmpty() || t == QLatin1String("II")) ? QStringLiteral("I") : item.tax;
    // The driver takes the whole product code; a code that is not a number
    // cannot go in the numeric field.
    bool ok = false;
    // A code that leaves no number after Somente_Digitos (toLongLong fails, as on an empty text)
    // is refused here, before any command reaches the printer.
    const qint64 code = ui::Somente_Digitos(item.code).toLongLong(&ok);
    if (!ok)
        return FiscalResult::failure(QStringLiteral("Erro na Venda: código do produto inválido"));
    // The description's unit is left empty, as the sale always passed it.
    return m_driver.Venda(port(), code, item.quantity, item.unitPrice, item.description.left(50), tax, QString());
}

FiscalResult SwedaPrinter::Cancela_Item(int item, const FiscalItem &)
{
    return m_driver.Cancela_Item(port(), m_config.versaoImpressora, item);
}

FiscalResult SwedaPrinter::Cancela_Cupom(CancelScope scope)
{
    FiscalResult r = m_driver.Cancela_Cupom(port());
    // The wait follows only a successful cancel of the last coupon; the other scopes, and any
    // failure, return at once.
    if (scope == CancelScope::LastCoupon && r.ok())
        wait(4000);
    return r;
}

FiscalResult SwedaPrinter::Inicia_Fechamento(QChar kind, double value)
{
    // Only 'D' (discount) is sent; any other kind gets NotAvailable and no command.
    if (kind != QLatin1Char('D'))
        return FiscalResult::unavailable(QStringLiteral("A impressora fiscal não registra acréscimo."));
    return m_driver.Fecha_Cupom(value);
}

FiscalResult SwedaPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return m_driver.Efetua_Pagamento(form, value);
}

FiscalResult SwedaPrinter::Fecha_Cupom(const QString &)
{
    // Closes with 0 received, sale number 0, no installments and no customer.
    return m_driver.Finaliza_Cupom(port(), m_config.versaoImpressora, 0, 0, {}, {}, QString());
}

FiscalResult SwedaPrinter::Abrir_Gaveta()
{
    return m_driver.Abrir_Gaveta();
}

FiscalResult SwedaPrinter::LeituraX()
{
    FiscalResult r = m_driver.LeituraX(port());
    // The wait runs even when the reading failed.
    wait(2000);
    return r;
}

FiscalResult SwedaPrinter::ReducaoZ()
{
    // Without a clock the driver gets a null QDate.
    FiscalResult r = m_driver.ReducaoZ(port(), m_services.clock ? m_services.clock->today() : QDate());
    wait(7000);
    return r;
}

FiscalResult SwedaPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    // The busy scope covers the whole closing, early returns included.
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    // A failed discount stops the closing before any payment is sent.
    if (FiscalResult r = step([&]() { return Inicia_Fechamento(QLatin1Char('D'), in.descontoR); }); !r.ok())
        return r;
    QStringList dueDates, values;
    QString customer;
    // The credit-sale branch needs both customerCode and cliente above 0; otherwise the payments
    // are split by form.
    if (in.customerCode > 0 && in.cliente > 0) {
        // The installments (the data rows of the credit-sale grid; its
        // heading and closing rows are not in the list).
        for (int i = 0; i < in.installments.size(); ++i) {
            dueDates << in.installments.at(i).dueText;
            values << fmt::grouped(in.installments.at(i).value, 2);
        }
        // Customer code 42 gives "42-" followed by the name.
        customer = QString::number(in.customerCode) + QLatin1Char('-') + in.customerName;
        // The whole amount received goes as one payment of form "01".
        if (FiscalResult r = step([&]() { return Efetua_Pagamento(QStringLiteral("01"), in.totalRecebido); }); !r.ok())
            return r;
    } else {
        // Cash takes the meal ticket too: the model has no form for it, and
        // without it the coupon could never be fully paid.
        const std::pair<QString, double> payments[] = {{QStringLiteral("01"), in.dinheiro + in.ticket},
                                                       {QStringLiteral("02"), in.cheque},
                                                       {QStringLiteral("03"), in.cartao}};
        // Forms with 0 are skipped. Example: dinheiro 10, ticket 5, cheque 0, cartao 20 send "01"
        // 15, then "03" 20.
        for (const auto &[form, value] : payments)
            if (value > 0)
                if (FiscalResult r = step([&]() { return Efetua_Pagamento(form, value); }); !r.ok())
                    return r;
    }
    return step([&]() {
        // A sale code that is not a number becomes 0 through toLongLong.
        return m_driver.Finaliza_Cupom(port(), m_config.versaoImpressora, in.totalRecebido,
                                       in.saleCode(m_config.terminal).toLongLong(), dueDates, values, customer);
    });
}

} // namespace pdv::fiscal
