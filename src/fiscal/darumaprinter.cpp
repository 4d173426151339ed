/*
 * Drives Daruma32 for the sale: each FiscalPrinter override calls one library function, often
 * followed by a fixed wait in milliseconds. check() reads the status bytes after every zero return
 * to separate done, trouble and failure. Fechamento_Fiscal closes a sale in order: it may reopen
 * the coupon and sell the work table's items, then it totalises with the discount or surcharge,
 * pays each form, and closes with the footer lines. It reads the fiscal flags afterwards to judge
 * whether the close took.
 */
#include "fiscal/darumaprinter.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/footer.h"
#include "fiscal/formats.h"
#include "fiscal/saledata.h"
#include "ui/fields.h"

namespace pdv::fiscal {

DarumaPrinter::DarumaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_lib(*m_services.ecf)
{
}

// An empty code or "I" in any case becomes "II"; any other code is sent trimmed, so " T01 " is
// sent as "T01".
QString DarumaPrinter::printedTax(const QString &code)
{
    const QString t = code.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("II");
    return t;
}

FiscalResult DarumaPrinter::check(int code)
{
    // A communication error is trouble, and any other non-zero return is a failure carrying its
    // number. After a zero return, ack 21 is trouble, and st1 0 or 64 with st2 0 is done. Anything
    // else fails with the status text built without bit 128 of st2, so st2 130 is read as 2. The
    // failure counts as device trouble when st1 has bit 128.
    if (code == FiLibrary::kCommError)
        return FiscalResult::trouble(QStringLiteral("Impressora não responde."), code);
    if (code != FiLibrary::kOk)
        return FiscalResult::failure(QStringLiteral("Erro da impressora fiscal. Retorno = ") + QString::number(code),
                                     code);
    int ack = 0, st1 = 0, st2 = 0;
    m_lib.Daruma_FI_RetornoImpressora(ack, st1, st2);
    if (ack == 21)
        return FiscalResult::trouble(QStringLiteral("A impressora retornou NAK."), code);
    if ((st1 == 0 || st1 == 64) && st2 == 0)
        return FiscalResult::done(0, code);
    FiscalResult r = FiscalResult::failure(BematechPrinter::statusText(st1, st2 & 127), code);
    r.deviceTrouble = (st1 & 128) != 0;
    return r;
}

FiscalResult DarumaPrinter::Reseta_Impressora()
{
    return check(m_lib.Daruma_FI_ResetaImpressora());
}

FiscalResult DarumaPrinter::Flags_Fiscais()
{
    int flags = 0;
    // r.value holds the flags whatever check() decided, so callers test ok() before reading it.
    FiscalResult r = check(m_lib.Daruma_FI_FlagsFiscais(flags));
    r.value = flags;
    return r;
}

FiscalResult DarumaPrinter::Abertura_Cupom(Phase phase, const data::ClienteCupom &)
{
    FiscalResult r = check(m_lib.Daruma_FI_AbreCupom(QString()));
    // Only an opening during the sale waits 250 ms here; at closing, Fechamento_Fiscal waits 1000
    // ms after the opening step.
    if (phase == Phase::DuringSale)
        wait(250);
    return r;
}

FiscalResult DarumaPrinter::Vende_Item(const FiscalItem &item, Phase phase)
{
    const bool sale = phase == Phase::DuringSale;
    const QString name = fmt::field(item.description);
    // During the sale the name is cut at 28 characters as it is. At closing it is cut, trimmed and
    // padded back to 28, so a 30-character name loses its last 2 characters.
    const QString description = sale ? name.left(28) : fmt::padRight(name.left(28).trimmed(), 28);
    FiscalResult r = check(m_lib.Daruma_FI_VendeItem(
        fmt::field(item.code), description, printedTax(item.tax), QStringLiteral("F"), fmt::plain(item.quantity, 3), 2,
        fmt::plain(item.unitPrice, 2), QStringLiteral("%"), sale ? QStringLiteral("0000") : QStringLiteral("0")));
    wait(sale ? 200 : 1000);
    return r;
}

FiscalResult DarumaPrinter::Cancela_Item(int item, const FiscalItem &)
{
    FiscalResult r = check(m_lib.Daruma_FI_CancelaItemGenerico(fmt::zeros(item, 3)));
    wait(300);
    return r;
}

FiscalResult DarumaPrinter::Cancela_Cupom(CancelScope scope)
{
    // Cancelling the last coupon first resets the printer and waits 200 ms, ignoring the reset's
    // result. Every cancel then waits 2000 ms, whatever its outcome.
    if (scope == CancelScope::LastCoupon) {
        m_lib.Daruma_FI_ResetaImpressora();
        wait(200);
    }
    FiscalResult r = check(m_lib.Daruma_FI_CancelaCupom());
    wait(2000);
    return r;
}

FiscalResult DarumaPrinter::Inicia_Fechamento(QChar kind, double value)
{
    return check(m_lib.Daruma_FI_IniciaFechamentoCupom(QString(kind), QStringLiteral("$"), fmt::plain(value, 2)));
}

FiscalResult DarumaPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return check(m_lib.Daruma_FI_EfetuaFormaPagamento(fmt::field(form), fmt::grouped(value, 2)));
}

FiscalResult DarumaPrinter::Fecha_Cupom(const QString &footer)
{
    FiscalResult r = check(m_lib.Daruma_FI_TerminaFechamentoCupom(footer));
    wait(1200);
    return r;
}

FiscalResult DarumaPrinter::Numero_Cupom(int width)
{
    // The buffer is pre-filled with width spaces for the library to fill. Text that is not a
    // number gives 0.
    QString buffer(width, QLatin1Char(' '));
    FiscalResult r = check(m_lib.Daruma_FI_NumeroCupom(buffer));
    r.value = buffer.trimmed().toLongLong();
    return r;
}

FiscalResult DarumaPrinter::LeituraX()
{
    return check(m_lib.Daruma_FI_LeituraX());
}

FiscalResult DarumaPrinter::ReducaoZ()
{
    FiscalResult r = check(m_lib.Daruma_FI_ReducaoZ(QString(), QString()));
    wait(2000);
    return r;
}

FiscalResult DarumaPrinter::Abre_Vinculado(const QString &form, const QString &value, const QString &coo)
{
    return check(m_lib.Daruma_FI_AbreComprovanteNaoFiscalVinculado(fmt::field(form), value, coo));
}

FiscalResult DarumaPrinter::Usa_Vinculado(const QString &text)
{
    return check(m_lib.Daruma_FI_UsaComprovanteNaoFiscalVinculado(text));
}

FiscalResult DarumaPrinter::Fecha_Vinculado()
{
    return check(m_lib.Daruma_FI_FechaComprovanteNaoFiscalVinculado());
}

FiscalResult DarumaPrinter::Relatorio_Gerencial(const QString &text)
{
    return check(m_lib.Daruma_FI_RelatorioGerencial(text));
}

FiscalResult DarumaPrinter::Fecha_Relatorio_Gerencial()
{
    return check(m_lib.Daruma_FI_FechaRelatorioGerencial());
}

FiscalResult DarumaPrinter::Leitura_Memoria_Fiscal(const QDate &from, const QDate &to)
{
    return check(m_lib.Daruma_FI_LeituraMemoriaFiscalData(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                          to.toString(QStringLiteral("dd/MM/yyyy"))));
}

FiscalResult DarumaPrinter::abrirCupomVenda()
{
    return step([this]() { return Abertura_Cupom(Phase::DuringSale); });
}

FiscalResult DarumaPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    // Items are printed here only when they were not printed during the sale, or when the sale is
    // a comanda.
    if (!m_config.printsDuringSale() || in.comanda) {
        // The reset's result is not checked. A flags value of 33 makes the step cancel the coupon
        // and wait 2000 ms before opening, and only the opening's result decides the step.
        FiscalResult open = step([&]() {
            Reseta_Impressora();
            const FiscalResult flags = Flags_Fiscais();
            if (flags.ok() && flags.value == 33) {
                Cancela_Cupom(CancelScope::DuringSale);
                wait(2000);
            }
            return Abertura_Cupom(Phase::AtClosing);
        });
        if (!open.ok())
            return open;
        wait(1000);
        if (!m_services.db)
            return shownFailure(QStringLiteral("Sem acesso ao banco de dados para ler os itens da venda."));
        // A missing database or an unreadable work table ends with shownFailure after the coupon
        // has already opened.
        auto items = readWorkItems(*m_services.db, m_services.workTable);
        if (!items)
            return shownFailure(items.message());
        for (const WorkItem &w : *items) {
            FiscalItem item = w.item;
            item.description = w.productName;
            if (FiscalResult r = step([&]() { return Vende_Item(item, Phase::AtClosing); }); !r.ok())
                return r;
        }
    }

    // d is the total minus the final total, rounded to cents. A total of 100.00 with a final total
    // of 95.00 sends 'D' 5.00; 100.00 with 103.00 gives -3.00, sent as 'A' 3.00; equal totals send
    // 'D' 0.
    const double d = ui::Arredondar(in.total - in.totalFinal, 2);
    if (FiscalResult r = step(
            [&]() { return d < 0 ? Inicia_Fechamento(QLatin1Char('A'), -d) : Inicia_Fechamento(QLatin1Char('D'), d); });
        !r.ok())
        return r;

    QStringList lines;
    lines << QStringLiteral("Venda.....: ") + footer::saleCode6(in, m_config.terminal);
    if (m_config.imprimirVendedorNF)
        lines << footer::seller(in);

    // Forms with a zero or negative value are skipped as done, and the first failing payment ends
    // the closing.
    auto pay = [&](const QString &form, double value) {
        return value > 0 ? step([&]() { return Efetua_Pagamento(form, value); }) : FiscalResult::done();
    };
    // Payments reach the printer in this order: cash, cheque, card under in.cardForm(), then
    // Cliente, then Ticket after the customer lines.
    for (auto [form, value] : {std::pair{QStringLiteral("Dinheiro"), in.dinheiro},
                               std::pair{QStringLiteral("Cheque"), in.cheque}, std::pair{in.cardForm(), in.cartao}})
        if (FiscalResult r = pay(form, value); !r.ok())
            return r;
    if (FiscalResult r = pay(QStringLiteral("Cliente"), in.cliente); !r.ok())
        return r;
    // Customer lines are printed only when some of the total went to Cliente and the sale has a
    // customer code. If the record cannot be read, the sale's code and name are used, and the
    // address and an empty phone line are still printed.
    if (in.cliente > 0 && in.customerCode > 0) {
        CustomerRecord c;
        c.code = in.customerCode;
        c.name = in.customerName;
        if (m_services.db)
            if (auto read = readCustomer(*m_services.db, in.customerCode))
                c = *read;
        lines << QStringLiteral("Cliente...: ") + QString::number(c.code) + QLatin1Char('-') + c.name.left(38);
        if (!c.cpf.isEmpty())
            lines << footer::document(c);
        if (!c.rg.isEmpty())
            lines << (c.company() ? QStringLiteral("Insc. Est.: ") : QStringLiteral("RG........: ")) + c.rg;
        lines << footer::address(c);
        lines << QStringLiteral("Telefone..: ") + c.phone;
    } else if (in.cliente <= 0) {
        if (!in.typedName.trimmed().isEmpty())
            lines << QStringLiteral("Cliente...: ") + in.typedName;
        if (!in.typedCpf.trimmed().isEmpty())
            lines << QStringLiteral("CPF / CNPJ: ") + in.typedCpf;
    }
    if (FiscalResult r = pay(QStringLiteral("Ticket"), in.ticket); !r.ok())
        return r;

    // The lines are joined with CR LF, and the configured footer follows after one more CR LF.
    const QString text = footer::joinCrLf(lines) + footer::kCrLf + fmt::field(m_config.rodapeFiscal);
    // The close counts as done when the flags read afterwards are not 33 and the close either
    // succeeded or failed only with device trouble. If the close succeeded but the flags read 33
    // or cannot be read, the step is a failure. A failed close keeps its own result.
    return step([&]() {
        FiscalResult r = Fecha_Cupom(text);
        const FiscalResult flags = Flags_Fiscais();
        if (flags.ok() && flags.value != 33 && (r.ok() || r.deviceTrouble))
            return FiscalResult::done();
        if (r.ok())
            return FiscalResult::failure(QStringLiteral("O cupom fiscal não foi fechado pela impressora."));
        return r;
    });
}

} // namespace pdv::fiscal
