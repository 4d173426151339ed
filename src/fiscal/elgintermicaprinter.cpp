/*
 * Drives ElginDll through the sale steps of FiscalPrinter. It turns tax codes and payment kinds
 * into Elgin's codes, formats quantities and money as text, and turns each numeric result into a
 * FiscalResult through Mostrar_Retorno_Termica. Fechamento_Fiscal runs the whole closing: it opens
 * and fills the coupon when that was not done during the sale, then sends at most one adjustment,
 * each payment and the closing footer, stopping at the first step that fails.
 */
#include "fiscal/elgintermicaprinter.h"

#include "fiscal/footer.h"
#include "fiscal/formats.h"
#include "fiscal/saledata.h"
#include "platform/clock.h"

namespace pdv::fiscal {

// m_lib is bound to the emulator in the services, so the services must carry one when this printer
// is built.
ElginTermicaPrinter::ElginTermicaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_lib(*m_services.ecf)
{
}

// These codes must stay in step with ElginDll::formName; a code it does not know is refused there
// as an invalid parameter.
QString ElginTermicaPrinter::paymentForm(PaymentKind kind) const
{
    switch (kind) {
    case PaymentKind::Dinheiro:
        return QStringLiteral("-2");
    case PaymentKind::Cheque:
        return QStringLiteral("00");
    case PaymentKind::Cartao:
        return QStringLiteral("04");
    case PaymentKind::Cliente:
        return QStringLiteral("03");
    case PaymentKind::Ticket:
        return QStringLiteral("02");
    }
    return QString();
}

// The code is uppercased only for the comparison: "n" becomes "-3", which canonicalTax reads as
// exempt, and "F" becomes "-2", substitution. Any other code goes through trimmed but in its
// original case, and canonicalTax decides whether a printer knows it.
QString ElginTermicaPrinter::translateTax(const QString &code)
{
    const QString t = code.trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("II") || t == QLatin1String("I") || t == QLatin1String("N"))
        return QStringLiteral("-3");
    if (t == QLatin1String("F"))
        return QStringLiteral("-2");
    return code.trimmed();
}

FiscalResult ElginTermicaPrinter::Mostrar_Retorno_Termica(int code)
{
    FiscalResult r;
    r.code = code;
    r.title = QStringLiteral("DemoFit32");
    switch (code) {
    case ElginDll::kOk:
        return FiscalResult::done(0, code);
    // A refusal asks the library for the printer's own error, trimming the 100-space buffer
    // afterwards. A refused TaxNotProgrammed, for example, reads "Erro nº: 5 - " followed by the
    // emulator's text.
    case ElginDll::kRefused: {
        int err = 0;
        QString buffer(100, QLatin1Char(' '));
        if (m_lib.Elgin_RetornoImpressora(err, buffer) == 1) {
            r = FiscalResult::failure(
                QStringLiteral("Erro nº: ") + QString::number(err) + QStringLiteral(" - ") + buffer.trimmed(), code);
            r.title = QStringLiteral("DemoFit32 - Erro na comunicação.");
            return r;
        }
        r = FiscalResult::failure(QStringLiteral("Erro na comunicação."), code);
        break;
    }
    // Paper out, NAK and a dead port come back as trouble rather than failure, which keeps them
    // apart from commands the printer refused.
    case ElginDll::kStatus:
        r = FiscalResult::trouble(QStringLiteral("Status da impressora diferente de 6,0,0 (ACK, ByVal ST1 e ST2)."),
                                  code);
        break;
    case ElginDll::kPort:
        r = FiscalResult::trouble(QStringLiteral("Erro ao abrir a porta de comunicação."), code);
        break;
    case ElginDll::kIniMissing:
        r = FiscalResult::failure(
            QStringLiteral(
                "O arquivo de inicialização Elgin.ini não foi encontrado no diretório de sistema do Windows."),
            code);
        break;
    case ElginDll::kInvalidParameter:
        r = FiscalResult::failure(QStringLiteral("Parâmetro inválido na função."), code);
        break;
    default:
        r = FiscalResult::failure(QStringLiteral("Ocorreu um erro desconhecido. Erro nº ") + QString::number(code),
                                  code);
        break;
    }
    r.title = QStringLiteral("DemoFit32");
    return r;
}

// Sale steps report through here with the title cleared, while LeituraX and ReducaoZ keep the
// DemoFit32 title.
FiscalResult ElginTermicaPrinter::check(int code)
{
    FiscalResult r = Mostrar_Retorno_Termica(code);
    r.title.clear();
    return r;
}

FiscalResult ElginTermicaPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    return check(m_lib.Elgin_AbreCupom(QString()));
}

FiscalResult ElginTermicaPrinter::Vende_Item(const FiscalItem &item, Phase)
{
    // Units are cut to two uppercase characters, or "UN" when blank. Quantity is sent with three
    // decimals and price with two, matching the priceDecimals of 2. The item discount is always
    // "$" "0,00".
    QString unit = fmt::field(item.unit).trimmed().left(2).toUpper();
    if (unit.isEmpty())
        unit = QStringLiteral("UN");
    return check(m_lib.Elgin_VendeItem(fmt::field(item.code), fmt::field(item.description), translateTax(item.tax),
                                       unit, fmt::plain(item.quantity, 3), 2, fmt::grouped(item.unitPrice, 2),
                                       QStringLiteral("$"), QStringLiteral("0,00")));
}

FiscalResult ElginTermicaPrinter::Cancela_Item(int item, const FiscalItem &)
{
    return check(m_lib.Elgin_CancelaItemGenerico(QString::number(item)));
}

FiscalResult ElginTermicaPrinter::Cancela_Cupom(CancelScope)
{
    return check(m_lib.Elgin_CancelaCupom());
}

FiscalResult ElginTermicaPrinter::Inicia_Fechamento(QChar kind, double value)
{
    // A zero, negative or NaN value skips the adjustment and succeeds, leaving the first payment
    // to totalise the coupon in the emulator.
    if (!(value > 0))
        return FiscalResult::done();
    return check(m_lib.Elgin_AcrescimoDescontoSubtotalMFD(QString(kind), QStringLiteral("$"), fmt::grouped(value, 2)));
}

FiscalResult ElginTermicaPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return check(m_lib.Elgin_EfetuaFormaPagamento(form, fmt::grouped(value, 2)));
}

FiscalResult ElginTermicaPrinter::Fecha_Cupom(const QString &footer)
{
    return check(m_lib.Elgin_TerminaFechamentoCupom(footer));
}

FiscalResult ElginTermicaPrinter::LeituraX()
{
    return Mostrar_Retorno_Termica(m_lib.Elgin_LeituraX());
}

FiscalResult ElginTermicaPrinter::ReducaoZ()
{
    // With no clock the strings are empty; the emulator uses its own clock for the Z either way.
    const QDateTime now = m_services.clock ? m_services.clock->now() : QDateTime();
    return Mostrar_Retorno_Termica(
        m_lib.Elgin_ReducaoZ(now.toString(QStringLiteral("dd/MM/yy")), now.toString(QStringLiteral("HH:mm:ss"))));
}

FiscalResult ElginTermicaPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    // When the coupon was not printed item by item during the sale, or for a comanda, it is opened
    // now and filled from the work table. Any failing step returns at once, leaving the coupon
    // open in the emulator.
    if (!m_config.printsDuringSale() || in.comanda) {
        if (FiscalResult r = step([&]() { return Abertura_Cupom(Phase::AtClosing); }); !r.ok())
            return r;
        if (!m_services.db)
            return shownFailure(QStringLiteral("Sem acesso ao banco de dados para ler os itens da venda."));
        auto items = readWorkItems(*m_services.db, m_services.workTable);
        if (!items)
            return shownFailure(items.message());
        for (const WorkItem &w : *items)
            if (FiscalResult r = step([&]() { return Vende_Item(w.item, Phase::AtClosing); }); !r.ok())
                return r;
    }
    FiscalResult adj = FiscalResult::done();
    // A surcharge wins over a discount, so only one adjustment is sent.
    if (in.acrescimoR > 0)
        adj = step([&]() { return Inicia_Fechamento(QLatin1Char('A'), in.acrescimoR); });
    else if (in.descontoR > 0)
        adj = step([&]() { return Inicia_Fechamento(QLatin1Char('D'), in.descontoR); });
    if (!adj.ok())
        return adj;

    QStringList lines;
    if (m_config.imprimirCodigoVenda)
        lines << QStringLiteral("Venda.....: ") + footer::saleCode6(in, m_config.terminal);
    if (m_config.imprimirVendedorNF)
        lines << footer::seller(in);
    // Payments are sent in this fixed order, and forms with nothing paid are skipped.
    const std::pair<PaymentKind, double> payments[] = {{PaymentKind::Dinheiro, in.dinheiro},
                                                       {PaymentKind::Cheque, in.cheque},
                                                       {PaymentKind::Cartao, in.cartao},
                                                       {PaymentKind::Cliente, in.cliente},
                                                       {PaymentKind::Ticket, in.ticket}};
    for (const auto &[kind, value] : payments)
        if (value > 0)
            if (FiscalResult r = step([&]() { return Efetua_Pagamento(kind, value); }); !r.ok())
                return r;
    if (!in.typedName.trimmed().isEmpty()) {
        lines << QStringLiteral("Cliente...: ") + in.typedName;
        if (!in.typedCpf.trimmed().isEmpty())
            lines << QStringLiteral("CPF / CNPJ: ") + in.typedCpf;
    }
    // The footer lines are joined with CR LF, then followed by a CR LF and the configured fiscal
    // footer.
    const QString text = footer::joinCrLf(lines) + footer::kCrLf + fmt::field(m_config.rodapeFiscal);
    return step([&]() { return Fecha_Cupom(text); });
}

} // namespace pdv::fiscal
