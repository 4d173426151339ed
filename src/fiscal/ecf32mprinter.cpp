/*
 * Drives the Ecf32m library as a FiscalPrinter. Every operation formats its values into the
 * library's fixed-width texts and issues the command. The answer goes to result, which polls
 * Obter_Retorno for the printer's verdict and turns it into a FiscalResult. Fechamento_Fiscal
 * strings these into the closing: totalise, pay the amount received, settle any shortfall, close
 * with a footer, then print the optional counter-voucher and debt receipt. Waits between the steps
 * pace the printer.
 */
#include "fiscal/ecf32mprinter.h"

#include "fiscal/footer.h"
#include "fiscal/formats.h"
#include "fiscal/saledata.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::fiscal {

namespace {

QString text(int code)
{
    switch (code) {
    case Ecf32m::kNotYet:
        return QStringLiteral("A impressora fiscal não respondeu.");
    case Ecf32m::kPaymentIncomplete:
        return QStringLiteral("Pagamento do cupom não concluído.");
    case -2:
        return QStringLiteral("Parâmetro inválido no comando.");
    case -3:
        return QStringLiteral("Fim de papel na impressora fiscal.");
    case -4:
        return QStringLiteral("Alíquota não programada.");
    case -10:
        return QStringLiteral("Cupom fiscal aberto.");
    case -11:
        return QStringLiteral("Nenhum documento aberto.");
    case -12:
        return QStringLiteral("Dia fiscal encerrado ou Redução Z pendente.");
    case -13:
        return QStringLiteral("Cancelamento não permitido.");
    default:
        return QStringLiteral("Comando recusado pela impressora fiscal. Retorno = ") + QString::number(code);
    }
}

// Thirteen integer digits and two decimals, the fifteen-character width that TotalizarCupom and
// Pagamento check.
QString value15(double v)
{
    return fmt::digits(v, 13, 2);
}

} // namespace

Ecf32mPrinter::Ecf32mPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_lib(*m_services.ecf)
{
}

QString Ecf32mPrinter::paymentForm(PaymentKind) const
{
    // The model registers the whole received value in cash.
    return QStringLiteral("01");
}

QString Ecf32mPrinter::translateTax(const QString &code)
{
    const QString t = code.trimmed().toUpper();
    // An empty or I-prefixed code is exempt. A numeric position becomes T plus two digits, so "3"
    // becomes "T03". Anything else passes unchanged.
    if (t.isEmpty() || t.startsWith(QLatin1Char('I')))
        return QStringLiteral("I00");
    if (t.startsWith(QLatin1Char('F')))
        return QStringLiteral("F00");
    if (t.startsWith(QLatin1Char('N')))
        return QStringLiteral("N00");
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return QStringLiteral("T") + fmt::zeros(n, 2);
    return t;
}

int Ecf32mPrinter::Obter_Retorno()
{
    QString buffer(41, QLatin1Char(' '));
    int code = Ecf32m::kNotYet;
    // Waits kPollWaitMs between polls. After kMaxPolls unanswered polls, the -97 itself is
    // returned.
    for (int i = 0; i < kMaxPolls; ++i) {
        code = m_lib.ObtemRetorno(buffer);
        if (code != Ecf32m::kNotYet)
            return code;
        wait(kPollWaitMs);
    }
    return code;
}

FiscalResult Ecf32mPrinter::result(int sent)
{
    if (sent != Ecf32m::kSent) {
        FiscalResult r = FiscalResult::failure(text(sent), sent);
        return r;
    }
    const int code = Obter_Retorno();
    if (code == 0)
        return FiscalResult::done();
    FiscalResult r = FiscalResult::failure(text(code), code);
    // Only no answer and end of paper are marked as device trouble; refusals are plain failures.
    r.deviceTrouble = code == Ecf32m::kNotYet || code == -3;
    return r;
}

FiscalResult Ecf32mPrinter::abrirConexao()
{
    return result(m_lib.OpenCif());
}

FiscalResult Ecf32mPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    // The older "digiarte" name opens and sells like "elgin": its closing
    // prints no items, so a coupon without them could not be closed.
    if (FiscalResult r = result(m_lib.OpenCif()); !r.ok())
        return r;
    return result(m_lib.AbreCupomFiscal());
}

FiscalResult Ecf32mPrinter::Vende_Item(const FiscalItem &item, Phase)
{
    const QString digits = ui::Somente_Digitos(item.code);
    // Only the digits of the code count, and there must be 1 to 13 of them; they are later
    // zero-filled on the left to 13.
    if (digits.isEmpty() || digits.size() > 13)
        return FiscalResult::failure(QStringLiteral("Código do produto inválido para a impressora: ") + item.code);
    // The limits follow the field widths: three integer digits of quantity and nine of price.
    if (item.quantity >= 1000 || item.unitPrice >= 1e9)
        return FiscalResult::failure(QStringLiteral("Quantidade ou preço acima do que a impressora aceita."));
    // Six digits with three decimals for quantity and eleven with two for price, matching
    // VendaItem's length checks.
    const QString qty = fmt::digits(item.quantity, 3, 3);
    const QString price = fmt::digits(ui::Truncar(ui::Arredondar(item.unitPrice, 5), 2), 9, 2);
    const QString description = fmt::padRight(fmt::field(item.description).trimmed().left(38), 38);
    return result(m_lib.VendaItem(48, qty, price, translateTax(item.tax), 37, QStringLiteral("0000"),
                                  QStringLiteral("  "), digits.rightJustified(13, QLatin1Char('0')), 49, description,
                                  QString(14, QLatin1Char(' '))));
}

FiscalResult Ecf32mPrinter::Cancela_Item(int item, const FiscalItem &)
{
    // Item 7 is sent as "007".
    return result(m_lib.CancelamentoItem(fmt::zeros(item, 3)));
}

FiscalResult Ecf32mPrinter::Cancela_Cupom(CancelScope)
{
    return result(m_lib.CancelaCupomFiscal());
}

FiscalResult Ecf32mPrinter::Inicia_Fechamento(QChar, double value)
{
    return result(m_lib.TotalizarCupom(0, 38, value15(value), QStringLiteral("TOTALIZACAO   ")));
}

FiscalResult Ecf32mPrinter::pay(const QString &form, const QString &v15, int mode)
{
    return result(m_lib.Pagamento(form, v15, mode));
}

FiscalResult Ecf32mPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return pay(form, value15(value), 1);
}

FiscalResult Ecf32mPrinter::Fecha_Cupom(const QString &footerText)
{
    const QString t = footerText;
    // The header carries the footer's length in three digits, so a footer must stay under 1000
    // characters or the library rejects it with -2.
    return result(m_lib.FechaCupomFiscal(QStringLiteral("S") + fmt::zeros(t.size(), 3), t));
}

FiscalResult Ecf32mPrinter::Abrir_Gaveta()
{
    return result(m_lib.AbrirGaveta(48, 12, 48));
}

FiscalResult Ecf32mPrinter::LeituraX()
{
    return result(m_lib.LeituraX(0));
}

FiscalResult Ecf32mPrinter::ReducaoZ()
{
    FiscalResult r = result(m_lib.ReducaoZ(0));
    // The two-second pause follows the Z reduction whatever its result.
    wait(2000);
    return r;
}

FiscalResult Ecf32mPrinter::Abre_Vinculado(const QString &, const QString &, const QString &)
{
    return result(m_lib.AbreCupomVinculado());
}

FiscalResult Ecf32mPrinter::Usa_Vinculado(const QString &line)
{
    return result(m_lib.ImprimeNaoFiscal(1, fmt::field(line) + QLatin1Char('\n')));
}

FiscalResult Ecf32mPrinter::Fecha_Vinculado()
{
    return result(m_lib.EncerraCupomNaoFiscal());
}

FiscalResult Ecf32mPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    // The caller's timers stay paused (busy) so nothing reaches the printer
    // in the middle of the sequence.
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));

    // On digiarte the whole total goes in, which TotalizarCupom reads as no adjustment. Elsewhere
    // the discount is the total minus the final total, for example 100.00 - 95.00 gives 5.00.
    double discount = digiarte() ? in.total : ui::Arredondar(in.total - in.totalFinal, 2);
    if (discount < 0) {
        // A surcharge has no command on this model: never a negative field.
        discount = 0;
        if (m_services.prompter)
            m_services.prompter->warn(QStringLiteral("O acréscimo não pode ser registrado nesta impressora fiscal."));
    }
    if (FiscalResult r = step([&]() { return Inicia_Fechamento(QLatin1Char('D'), discount); }); !r.ok())
        return r;

    wait(1000);
    // The whole received value in cash; "payment incomplete" is expected
    // here only when the value falls short, and then the top-up handles it.
    if (FiscalResult r = step([&]() {
            // This first payment uses mode 1 on digiarte and mode 48 on the other models.
            const FiscalResult first = pay(QStringLiteral("01"), value15(in.totalRecebido), digiarte() ? 1 : 48);
            return first.code == Ecf32m::kPaymentIncomplete ? FiscalResult::done() : first;
        });
        !r.ok())
        return r;
    wait(1000);

    // The top-ups count over retries, so the cap holds for the whole closing.
    int topUps = 0;
    if (FiscalResult r = step([&]() {
            // A zero payment probes the coupon. Outside digiarte, while it answers -58 and the cap
            // allows, one cent is paid each time. For a coupon two cents short, the zero payment
            // answers -58, the first cent -58 and the second 0.
            FiscalResult zero = pay(QStringLiteral("01"), QStringLiteral("000000000000000"), 1);
            if (!digiarte()) {
                while (zero.code == Ecf32m::kPaymentIncomplete && topUps < kMaxCentTopUps) {
                    zero = pay(QStringLiteral("01"), QStringLiteral("000000000000001"), 1);
                    ++topUps;
                }
            }
            return zero;
        });
        !r.ok())
        return r;
    wait(1000);

    QStringList lines;
    // The customer, vehicle and signature block is printed only for a fuel customer with a
    // positive code.
    if (in.fuel.code > 0) {
        lines << QStringLiteral("Cliente: ") + QString::number(in.fuel.code) + QLatin1Char('-') + in.fuel.name
              << QStringLiteral("CPF/CNPJ: ") + in.fuel.document
              << in.fuel.label1 + QStringLiteral(": ") + in.fuel.value1
              << in.fuel.label2 + QStringLiteral(": ") + in.fuel.value2 << QStringLiteral("Km: ") + in.fuel.km
              << QStringLiteral(" ") << QString(27, QLatin1Char('_')) << QStringLiteral("Assinatura do Responsavel")
              << QString();
    }
    lines << QStringLiteral("Cod. Venda: ") + footer::saleCode6(in, m_config.terminal) << QString()
          << QStringLiteral("Grato pela preferencia !!!");
    QStringList clean;
    for (const QString &l : lines)
        clean << fmt::field(l);
    const QString text = clean.join(QLatin1Char('\n'));
    FiscalResult close = step([&]() { return Fecha_Cupom(text); });
    // The one-second pause follows the close attempt, before its result is checked.
    wait(1000);
    if (!close.ok())
        return close;

    // The counter-voucher and debt receipt run only after a successful close, and their results do
    // not change the done answer.
    if (m_config.contraVale && in.ticket > in.totalFinal)
        Contra_Vale(in.troco, in);
    if (m_config.termoCompromisso && in.cliente > 0)
        Termo_Compromisso(in);
    return FiscalResult::done();
}

FiscalResult Ecf32mPrinter::voucher(const QStringList &lines, int waitAfter)
{
    // With a drawer configured, the drawer is opened before the voucher. Its verdict is read but
    // not checked.
    if (m_config.gaveta) {
        wait(1600);
        m_lib.AbrirGaveta(48, 12, 48);
        Obter_Retorno();
        wait(200);
    }
    const FiscalResult r = printVoucher([this]() { return Abre_Vinculado(QString(), QString(), QString()); }, lines);
    wait(waitAfter);
    return r;
}

FiscalResult Ecf32mPrinter::Contra_Vale(double value, const ClosingInput &)
{
    return voucher({QString(15, QLatin1Char(' ')) + QStringLiteral("CONTRA VALE"), QStringLiteral(" "),
                    QStringLiteral("Valor...... ") + fmt::grouped(value, 2), QStringLiteral(" "),
                    QString(10, QLatin1Char(' ')) + QString(20, QLatin1Char('_')),
                    QString(10, QLatin1Char(' ')) + QStringLiteral("Assinatura")},
                   0);
}

FiscalResult Ecf32mPrinter::Termo_Compromisso(const ClosingInput &in)
{
    QStringList lines{QString(15, QLatin1Char(' ')) + QStringLiteral("COMPROVANTE DE DEBITO"), QStringLiteral(" "),
                      QStringLiteral("PARC") + QString(4, QLatin1Char(' ')) + QStringLiteral("VENCIMENTO")
                          + QString(10, QLatin1Char(' ')) + QStringLiteral("VALOR")};
    for (const InstallmentRow &row : in.installments) {
        const QString value = fmt::grouped(row.value, 2);
        // The columns are the number padded to 8, the due text, then the value right-aligned in
        // 15, so a value text of 8 characters gets 7 spaces.
        lines << QString::number(row.number).leftJustified(8, QLatin1Char(' ')) + row.dueText
                + QString(std::max<qsizetype>(0, 15 - value.size()), QLatin1Char(' ')) + value;
    }
    lines << QStringLiteral(" ") << QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA")
          << QStringLiteral(" ") << QString(27, QLatin1Char('-'));
    // The CPF line appears only with a database, a positive customer code and a customer that is
    // found.
    if (m_services.db && in.customerCode > 0)
        if (auto c = readCustomer(*m_services.db, in.customerCode))
            lines << QStringLiteral("CPF: ") + c->cpf;
    // Waits three seconds after the debt receipt; the counter-voucher waits none.
    return voucher(lines, 3000);
}

} // namespace pdv::fiscal
