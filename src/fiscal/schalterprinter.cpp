/*
 * Drives a fiscal printer through the dll32phi library. Each FiscalPrinter command becomes one or
 * two library calls whose integer return passes through check(), which turns it into a done,
 * trouble or failure result. Fechamento_Fiscal chains the discount, the payments and the closing
 * of the receipt, stopping at the first step that does not succeed.
 */
#include "fiscal/schalterprinter.h"

#include "fiscal/formats.h"
#include "ui/fields.h"

namespace pdv::fiscal {

SchalterPrinter::SchalterPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_lib(*m_services.ecf)
{
}

// Maps payment kinds to two-digit form codes; Cliente and Ticket share "04". A kind outside the
// switch gives an empty code.
QString SchalterPrinter::paymentForm(PaymentKind kind) const
{
    switch (kind) {
    case PaymentKind::Dinheiro:
        return QStringLiteral("01");
    case PaymentKind::Cheque:
        return QStringLiteral("02");
    case PaymentKind::Cartao:
        return QStringLiteral("03");
    case PaymentKind::Cliente:
    case PaymentKind::Ticket:
        return QStringLiteral("04");
    }
    return QString();
}

// No answer and paper out are reported as trouble. An invalid parameter and any unknown code are
// failures, and an unknown code is quoted in the message.
FiscalResult SchalterPrinter::check(int code)
{
    switch (code) {
    case Dll32phi::kOk:
        return FiscalResult::done(0, code);
    case Dll32phi::kNoAnswer:
        return FiscalResult::trouble(QStringLiteral("A impressora fiscal não responde."), code);
    case Dll32phi::kPaperOut:
        return FiscalResult::trouble(QStringLiteral("Fim de papel na impressora fiscal."), code);
    case Dll32phi::kInvalidParameter:
        return FiscalResult::failure(QStringLiteral("Parâmetro inválido no comando."), code);
    default:
        return FiscalResult::failure(
            QStringLiteral("Comando recusado pela impressora fiscal. Retorno = ") + QString::number(code), code);
    }
}

FiscalResult SchalterPrinter::abrirConexao()
{
    // Porta_Com counts from 1 while ChangePort takes a 0-based index, and values below 1 are
    // treated as port 1. For example, 3 gives 2 and 0 gives 0.
    return check(m_lib.ChangePort(std::max(1, m_config.portaCom) - 1));
}

FiscalResult SchalterPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    return check(m_lib.ecfImpCab(0));
}

FiscalResult SchalterPrinter::Vende_Item(const FiscalItem &item, Phase)
{
    const QString code = ui::Somente_Digitos(item.code);
    // Rejects values that would not fit the fixed fields: more than 13 code digits, a quantity of
    // 1000 or more, or a price of 10,000,000 or more.
    if (code.isEmpty() || code.size() > 13 || item.quantity >= 1000 || item.unitPrice >= 1e7)
        return FiscalResult::failure(QStringLiteral("Código, quantidade ou preço fora do que a impressora aceita."));
    QString qty = fmt::digits(item.quantity, 3, 3);
    // A comma is inserted after the third character, which separates the three integer digits from
    // the decimals.
    qty.insert(3, QLatin1Char(','));
    return check(m_lib.ecfVendaItem3dVB(
        code.rightJustified(13, QLatin1Char('0')), fmt::padRight(fmt::field(item.description).trimmed(), 62), qty,
        fmt::digits(item.unitPrice, 7, 2), QStringLiteral("00"), QStringLiteral("UN"), QStringLiteral("2")));
}

FiscalResult SchalterPrinter::Cancela_Item(int item, const FiscalItem &)
{
    // The item number goes as three zero-padded digits, so item 7 is sent as "007".
    return check(m_lib.ecfCancItemDef(fmt::zeros(item, 3), QString()));
}

FiscalResult SchalterPrinter::Cancela_Cupom(CancelScope scope)
{
    const QString op = fmt::field(m_config.operatorName);
    FiscalResult r;
    // During a sale, the open sale is cancelled directly. Otherwise the last document is
    // cancelled, and if the library answers that a sale is still open, the sale-cancel command is
    // used instead.
    if (scope == CancelScope::DuringSale) {
        r = check(m_lib.ecfCancVenda(op));
    } else {
        const int code = m_lib.ecfCancDoc(op);
        r = code == Dll32phi::kSaleOpen ? check(m_lib.ecfCancVenda(op)) : check(code);
    }
    // The paper is advanced whatever the cancellation's result, and this call's return is not
    // checked.
    m_lib.ecfLineFeed(1, 3);
    return r;
}

FiscalResult SchalterPrinter::Inicia_Fechamento(QChar kind, double value)
{
    // Any kind other than 'D' answers NotAvailable without touching the printer.
    if (kind != QLatin1Char('D'))
        return FiscalResult::unavailable(QStringLiteral("A impressora fiscal não registra acréscimo."));
    // The subtotal is issued before the discount is applied to it, and a failed subtotal stops
    // here.
    if (FiscalResult r = check(m_lib.ecfSubTotal()); !r.ok())
        return r;
    return check(m_lib.ecfCancAcresDescSubTotal(0, 0, QStringLiteral("Desconto"), fmt::digits(value, 8, 2)));
}

FiscalResult SchalterPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return check(m_lib.ecfPagamento(0, form, fmt::digits(value, 8, 2), 0));
}

FiscalResult SchalterPrinter::Fecha_Cupom(const QString &footer)
{
    FiscalResult r = check(m_lib.ecfFimTrans(fmt::field(footer)));
    m_lib.ecfLineFeed(1, 3);
    return r;
}

FiscalResult SchalterPrinter::LeituraX()
{
    return check(m_lib.ecfLeituraX(fmt::field(m_config.operatorName)));
}

FiscalResult SchalterPrinter::ReducaoZ()
{
    return check(m_lib.ecfReducaoZ(fmt::field(m_config.operatorName)));
}

FiscalResult SchalterPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    if (in.descontoR > 0)
        if (FiscalResult r = step([&]() { return Inicia_Fechamento(QLatin1Char('D'), in.descontoR); }); !r.ok())
            return r;
    // Payments go in this fixed order. The test below skips zero, negative and NaN values.
    const std::pair<PaymentKind, double> payments[] = {{PaymentKind::Dinheiro, in.dinheiro},
                                                       {PaymentKind::Cheque, in.cheque},
                                                       {PaymentKind::Cartao, in.cartao},
                                                       {PaymentKind::Ticket, in.ticket},
                                                       {PaymentKind::Cliente, in.cliente}};
    for (const auto &[kind, value] : payments) {
        if (!(value > 0))
            continue;
        if (FiscalResult r = step([&]() { return Efetua_Pagamento(kind, value); }); !r.ok())
            return r;
        // A customer-account payment adds four printed lines: a blank line, dashes, the customer's
        // code and name, and another blank line. Their returns are not checked.
        if (kind == PaymentKind::Cliente) {
            m_lib.ecfImpLinha(QString(30, QLatin1Char(' ')));
            m_lib.ecfImpLinha(QString(30, QLatin1Char('-')));
            m_lib.ecfImpLinha(fmt::field(QString::number(in.customerCode) + QStringLiteral(" - ") + in.customerName));
            m_lib.ecfImpLinha(QString(30, QLatin1Char(' ')));
        }
    }
    // The sale sequence goes in the footer, so 153 gives "Venda: 153".
    return step([&]() { return Fecha_Cupom(QStringLiteral("Venda: ") + QString::number(in.saleSequence)); });
}

} // namespace pdv::fiscal
