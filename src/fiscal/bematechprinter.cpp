/*
 * Drives the fiscal printer through the Bemafi32 call set. Each operation calls one library
 * function and hands its integer to check(), which combines it with the status bytes read
 * afterwards into a FiscalResult. Sequences built on these operations open the sale coupon, send
 * items, subtotal with a discount or surcharge, register payments, close with a composed footer,
 * and print crediário and contra-vale vouchers, pausing where plainModel() holds. Long texts go
 * through printBlocks(), which splits them into blocks and reports through dialogs via
 * Verificar_Retorno(), asking whether to retry. Work wrapped in step() may run more than once, so
 * each lambda redoes its own preparation.
 */
#include "fiscal/bematechprinter.h"

#include "fiscal/footer.h"
#include "fiscal/formats.h"
#include "fiscal/saledata.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::fiscal {

namespace {

// Maps a Bemafi32 return other than 1 to the operator's message; an unlisted code such as -9 gives
// the generic text ending in "Retorno = -9".
QString libraryError(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Erro de comunicação com a impressora fiscal.");
    case -1:
        return QStringLiteral("Erro de execução da função.");
    case -2:
        return QStringLiteral("Parâmetro inválido na função.");
    case -3:
        return QStringLiteral("Alíquota não programada.");
    case -4:
        return QStringLiteral("O arquivo de inicialização BemaFI32.ini não foi encontrado.");
    case -5:
        return QStringLiteral("Erro ao abrir a porta de comunicação.");
    case -6:
        return QStringLiteral("Impressora desligada ou cabo de comunicação desconectado.");
    case -7:
        return QStringLiteral("Banco não encontrado no arquivo BemaFI32.ini.");
    case -8:
        return QStringLiteral("Erro ao criar ou gravar o arquivo de status.");
    case -27:
        return QStringLiteral("Status da impressora diferente de 6,0,0.");
    case -30:
        return QStringLiteral("Função não compatível com a impressora.");
    default:
        return QStringLiteral("Erro desconhecido da impressora fiscal. Retorno = ") + QString::number(code);
    }
}

// The codes after which the driver leaves TEF mode.
bool leavesTef(int code)
{
    // Zero, -1 through -8, -27 and -30 qualify; -9, -10 and 1 do not.
    return code == 0 || (code <= -1 && code >= -8) || code == -27 || code == -30;
}

} // namespace

// m_lib is bound to the emulator in m_services, which the base constructor has already filled, so
// services must carry a non-null ecf.
BematechPrinter::BematechPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_lib(*m_services.ecf)
{
}

QString BematechPrinter::translateTax(const QString &code)
{
    const QString t = code.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('I'), Qt::CaseInsensitive))
        return QStringLiteral("I1");
    return code;
}

QString BematechPrinter::statusText(int st1, int st2)
{
    static const char *const st1Bits[] = {"Fim de Papel",
                                          "Pouco Papel",
                                          "Erro no Relógio",
                                          "Impressora em Erro",
                                          "Primeiro Dado do Comando não foi ESC",
                                          "Comando Inexistente",
                                          "Cupom Fiscal Aberto",
                                          "Número de Parâmetros Inválidos"};
    static const char *const st2Bits[] = {"Tipo de Parâmetro de Comando Inválido",
                                          "Memória Fiscal Lotada",
                                          "Erro na CMOS",
                                          "Alíquota não Programada",
                                          "Capacidade de Alíquota Programáveis Lotada",
                                          "Cancelamento não permitido",
                                          "CGC/IE do Proprietário não Programados",
                                          "Comando não executado"};
    QString text;
    // Bit 128 names the first entry of each table and bit 1 the last, and each set bit adds its
    // name plus CR LF. For example, st1 = 96 (64 + 32) gives "Pouco Papel" then "Erro no Relógio".
    // All st1 names come before st2 names.
    for (int i = 0; i < 8; ++i)
        if (st1 & (128 >> i))
            text += QString::fromUtf8(st1Bits[i]) + QStringLiteral("\r\n");
    for (int i = 0; i < 8; ++i)
        if (st2 & (128 >> i))
            text += QString::fromUtf8(st2Bits[i]) + QStringLiteral("\r\n");
    return text;
}

FiscalResult BematechPrinter::check(int code)
{
    // Any result other than 1 fails at once with the library's message, and the status bytes are
    // not read. Codes 0, -5, -6 and -27 are flagged as device trouble.
    if (code != 1) {
        FiscalResult r = FiscalResult::failure(libraryError(code), code);
        r.deviceTrouble = code == 0 || code == -5 || code == -6 || code == -27;
        return r;
    }
    int ack = 0, st1 = 0, st2 = 0;
    m_lib.Bematech_FI_RetornoImpressora(ack, st1, st2);
    // An acknowledge byte of 21 is reported as a NAK protocol error, whatever the status bytes
    // say.
    if (ack == 21)
        return FiscalResult::trouble(
            QStringLiteral("Erro de Protocolo de Comunicação !\r\nA Impressora retornou NAK !"), code);
    // Little paper alone is no error; with any other bit it is reported
    // with the rest.
    if ((st1 == 0 || st1 == 64) && st2 == 0)
        return FiscalResult::done(0, code);
    // Only the paper-end bit of st1 marks device trouble. st1 = 192 fails listing both paper
    // messages with deviceTrouble set, while st2 = 16 fails without it.
    FiscalResult r = FiscalResult::failure(statusText(st1, st2), code);
    r.deviceTrouble = (st1 & 128) != 0;
    return r;
}

// Works like check(), but returns only true or false, reports through the prompter, and stays
// silent when there is none. TEF mode is also left on NAK and on a status error.
bool BematechPrinter::Verificar_Retorno(int code)
{
    // TEF mode is left on the codes that leavesTef() lists, before the result is even tested.
    if (leavesTef(code))
        m_lib.Bematech_FI_FinalizaModoTEF();
    if (code != 1)
        return false;
    int ack = 0, st1 = 0, st2 = 0;
    m_lib.Bematech_FI_RetornoImpressora(ack, st1, st2);
    if (ack == 21) {
        m_lib.Bematech_FI_FinalizaModoTEF();
        if (m_services.prompter)
            m_services.prompter->ask(
                Message{QStringLiteral("Erro de Protocolo de Comunicação !\r\nA Impressora retornou NAK !"),
                        QStringLiteral("Atenção"), Icon::Information, Buttons::Ok, Answer::Ok});
        return false;
    }
    if ((st1 == 0 || st1 == 64) && st2 == 0)
        return true;
    const QString text = statusText(st1, st2);
    m_lib.Bematech_FI_FinalizaModoTEF();
    if (m_services.prompter)
        m_services.prompter->warn(text);
    return false;
}

// ---------------------------------------------------------------------------
// Operations

FiscalResult BematechPrinter::Reseta_Impressora()
{
    return check(m_lib.Bematech_FI_ResetaImpressora());
}

FiscalResult BematechPrinter::Flags_Fiscais()
{
    int flags = 0;
    FiscalResult r = check(m_lib.Bematech_FI_FlagsFiscais(flags));
    r.value = flags;
    return r;
}

FiscalResult BematechPrinter::Abertura_Cupom(Phase phase, const data::ClienteCupom &c)
{
    // A coupon opened during the sale carries no customer. At closing, the thermal model sends
    // CPF, name and address; the other model sends the CPF only.
    if (phase == Phase::DuringSale)
        return check(m_lib.Bematech_FI_AbreCupom(QString()));
    if (termica())
        return check(m_lib.Bematech_FI_AbreCupomMFD(fmt::field(c.cpf), fmt::field(c.nome), fmt::field(c.endereco)));
    return check(m_lib.Bematech_FI_AbreCupom(fmt::field(c.cpf)));
}

FiscalResult BematechPrinter::Vende_Item(const FiscalItem &item, Phase phase)
{
    const bool sale = phase == Phase::DuringSale;
    // During the sale, price and quantity use fmt::grouped; at closing they use fmt::plain, both
    // with three decimals. The description is cut to 28 characters and the unit to 2. Department
    // "01" and zero surcharge and discount are fixed.
    const QString price = sale ? fmt::grouped(item.unitPrice, 3) : fmt::plain(item.unitPrice, 3);
    const QString qty = sale ? fmt::grouped(item.quantity, 3) : fmt::plain(item.quantity, 3);
    return check(m_lib.Bematech_FI_VendeItemDepartamento(
        fmt::field(item.code), fmt::field(item.description).left(28), fmt::field(item.tax), price, qty,
        QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("01"), fmt::field(item.unit).left(2)));
}

FiscalResult BematechPrinter::Vende_Item_Troca(const FiscalItem &item)
{
    const QString t = item.tax.trimmed();
    // An exchange item's tax becomes "II" when empty or containing an I. The item is sold with
    // quantity kind "F", two price decimals and a 0 percent discount.
    const QString tax = (t.isEmpty() || t.contains(QLatin1Char('I'), Qt::CaseInsensitive)) ? QStringLiteral("II") : t;
    return check(m_lib.Bematech_FI_VendeItem(fmt::field(item.code), fmt::field(item.description).left(30),
                                             fmt::field(tax), QStringLiteral("F"), fmt::plain(item.quantity, 3), 2,
                                             fmt::plain(item.unitPrice, 2), QStringLiteral("%"), QStringLiteral("0")));
}

// Both Bematech models cancel on the printer what the sale cancels, so the
// coupon never keeps an item (or a sale) the terminal dropped.
FiscalResult BematechPrinter::Cancela_Item(int item, const FiscalItem &)
{
    // The item number is sent as fmt::zeros text of three places, which Bemafi32 reads back as an
    // integer; the FiscalItem argument is not used.
    return check(m_lib.Bematech_FI_CancelaItemGenerico(fmt::zeros(item, 3)));
}

FiscalResult BematechPrinter::Cancela_Cupom(CancelScope scope)
{
    if (scope == CancelScope::DuringSale) {
        if (termica())
            return check(m_lib.Bematech_FI_CancelaCupomMFD(QString(), QString(), QString()));
        return check(m_lib.Bematech_FI_CancelaCupom());
    }
    // The last coupon, from the menu.
    if (termica()) {
        // The reset's result is ignored; only the cancel's outcome is returned.
        m_lib.Bematech_FI_ResetaImpressora();
        return check(m_lib.Bematech_FI_CancelaCupomMFD(QString(), QString(), QString()));
    }
    m_lib.Bematech_FI_ResetaImpressora();
    // The non-thermal model gets 400 ms before the cancel and 2000 ms after it, and the result is
    // returned only after both pauses.
    wait(400);
    FiscalResult r = check(m_lib.Bematech_FI_CancelaCupom());
    wait(2000);
    return r;
}

FiscalResult BematechPrinter::Inicia_Fechamento(QChar kind, double value)
{
    // kind is the caller's letter ('A' or 'D' in Fechamento_Fiscal). The value kind "$" is fixed,
    // and the value is plain with two decimals.
    return check(m_lib.Bematech_FI_IniciaFechamentoCupom(QString(kind), QStringLiteral("$"), fmt::plain(value, 2)));
}

FiscalResult BematechPrinter::Efetua_Pagamento(const QString &form, double value)
{
    return check(m_lib.Bematech_FI_EfetuaFormaPagamento(fmt::field(form), fmt::grouped(value, 2)));
}

FiscalResult BematechPrinter::Fecha_Cupom(const QString &footer)
{
    return check(m_lib.Bematech_FI_TerminaFechamentoCupom(footer));
}

FiscalResult BematechPrinter::Numero_Cupom(int width)
{
    // The buffer starts as width characters: zeros for the six-digit COO, spaces otherwise.
    // Whatever it holds after the call is trimmed and parsed, and a non-number gives 0. r.value is
    // set even when check() fails.
    QString buffer(width, width == 6 ? QLatin1Char('0') : QLatin1Char(' '));
    FiscalResult r = check(m_lib.Bematech_FI_NumeroCupom(buffer));
    r.value = buffer.trimmed().toLongLong();
    return r;
}

FiscalResult BematechPrinter::Abrir_Gaveta()
{
    return check(m_lib.Bematech_FI_AcionaGaveta());
}

FiscalResult BematechPrinter::LeituraX()
{
    m_lib.Bematech_FI_ResetaImpressora();
    // Only plainModel() gets the 400 ms and 2000 ms pauses around the reading; the reset's own
    // result is ignored.
    if (plainModel())
        wait(400);
    FiscalResult r = check(m_lib.Bematech_FI_LeituraX());
    if (plainModel())
        wait(2000);
    return r;
}

FiscalResult BematechPrinter::ReducaoZ()
{
    FiscalResult r = check(m_lib.Bematech_FI_ReducaoZ(QString(), QString()));
    // The 7 s pause follows whether or not the reduction succeeded.
    wait(7000);
    return r;
}

FiscalResult BematechPrinter::Sangria(double value)
{
    // fmt::digits(value, 12, 2) must come out fourteen characters long, or Bemafi32 refuses it as
    // invalid before the emulator is reached.
    return check(m_lib.Bematech_FI_Sangria(fmt::digits(value, 12, 2)));
}

FiscalResult BematechPrinter::Suprimento(double value)
{
    // The supply is always registered in the "Dinheiro" form.
    return check(m_lib.Bematech_FI_Suprimento(fmt::digits(value, 12, 2), QStringLiteral("Dinheiro")));
}

FiscalResult BematechPrinter::Abre_Vinculado(const QString &form, const QString &value, const QString &coo)
{
    return check(m_lib.Bematech_FI_AbreComprovanteNaoFiscalVinculado(fmt::field(form), value, coo));
}

FiscalResult BematechPrinter::Usa_Vinculado(const QString &text)
{
    return check(m_lib.Bematech_FI_UsaComprovanteNaoFiscalVinculado(text));
}

FiscalResult BematechPrinter::Fecha_Vinculado()
{
    return check(m_lib.Bematech_FI_FechaComprovanteNaoFiscalVinculado());
}

FiscalResult BematechPrinter::Relatorio_Gerencial(const QString &text)
{
    return check(m_lib.Bematech_FI_RelatorioGerencial(text));
}

FiscalResult BematechPrinter::Fecha_Relatorio_Gerencial()
{
    return check(m_lib.Bematech_FI_FechaRelatorioGerencial());
}

FiscalResult BematechPrinter::Leitura_Memoria_Fiscal(const QDate &from, const QDate &to)
{
    const QString f = from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString t = to.toString(QStringLiteral("dd/MM/yyyy"));
    if (termica())
        return check(m_lib.Bematech_FI_LeituraMemoriaFiscalDataMFD(f, t, QStringLiteral("s")));
    return check(m_lib.Bematech_FI_LeituraMemoriaFiscalData(f, t));
}

FiscalResult BematechPrinter::Imprime_Cheque(const QString &typedValue)
{
    int status = 0;
    // A failed status call ends the method here; otherwise the cheque prints for bank "001" with
    // the operator's typed value.
    FiscalResult st = check(m_lib.Bematech_FI_VerificaStatusCheque(status));
    if (!st.ok())
        return st;
    // Without a clock, the date text is empty.
    const QString today =
        m_services.clock ? m_services.clock->today().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QString value = fmt::field(typedValue);
    // Only the thermal model uses the MFD call, with "0" for verse and line.
    if (termica())
        return check(m_lib.Bematech_FI_ImprimeChequeMFD(QStringLiteral("001"), value, QString(), QString(), today,
                                                        QString(), QStringLiteral("0"), QStringLiteral("0")));
    return check(m_lib.Bematech_FI_ImprimeCheque(QStringLiteral("001"), value, QString(), QString(), today, QString()));
}

FiscalResult BematechPrinter::IniciaModoTEF()
{
    return check(m_lib.Bematech_FI_IniciaModoTEF());
}

FiscalResult BematechPrinter::FinalizaModoTEF()
{
    return check(m_lib.Bematech_FI_FinalizaModoTEF());
}

FiscalResult BematechPrinter::numeroCupomVenda()
{
    return Numero_Cupom(6);
}

// ---------------------------------------------------------------------------
// Sequences

FiscalResult BematechPrinter::abrirCupomVenda()
{
    // Flags equal to 33 mean a coupon was left open; it is cancelled, followed by a 2 s pause,
    // before a fresh one opens. The reset and the flag read are not tested, so a failed flag read
    // just skips the cancel.
    return step([this]() {
        Reseta_Impressora();
        const FiscalResult flags = Flags_Fiscais();
        if (flags.ok() && flags.value == 33) {
            // A coupon left open by an interrupted sale.
            Cancela_Cupom(CancelScope::DuringSale);
            wait(2000);
        }
        FiscalResult r = Abertura_Cupom(Phase::DuringSale);
        // plainModel() pauses 2 s, but only after a successful opening.
        if (r.ok() && plainModel())
            wait(2000);
        return r;
    });
}

FiscalResult BematechPrinter::verifyClosed()
{
    const FiscalResult flags = Flags_Fiscais();
    // Runs after Fecha_Cupom() succeeded, so flags still at 33 mean the coupon stayed open; a flag
    // read that fails counts as closed.
    if (flags.ok() && flags.value == 33)
        return FiscalResult::failure(QStringLiteral("O cupom fiscal não foi fechado pela impressora."));
    return FiscalResult::done();
}

FiscalResult BematechPrinter::closingItems(const ClosingInput &in)
{
    // The customer sent at closing is the one typed on the closing screen, under code 0.
    const data::ClienteCupom customer{0, in.typedName, in.typedCpf, in.typedAddress};
    FiscalResult open = step([&]() {
        Reseta_Impressora();
        const FiscalResult flags = Flags_Fiscais();
        if (flags.ok() && flags.value == 33) {
            Cancela_Cupom(CancelScope::DuringSale);
            wait(2000);
        }
        return Abertura_Cupom(Phase::AtClosing, customer);
    });
    // The opening repeats abrirCupomVenda()'s open-coupon check, now with the customer; a failure
    // returns before any item is read.
    if (!open.ok())
        return open;
    if (plainModel())
        wait(2000);
    // Items come from the sale's work table in the database. Without a database, or with a read
    // error, the failure is shown and nothing is sold.
    if (!m_services.db)
        return shownFailure(QStringLiteral("Sem acesso ao banco de dados para ler os itens da venda."));
    auto items = readWorkItems(*m_services.db, m_services.workTable);
    if (!items)
        return shownFailure(items.message());
    for (const WorkItem &w : *items) {
        FiscalItem item = w.item;
        const QString t = item.tax.trimmed();
        // A tax that is empty or exactly "I" becomes "I " with a trailing space; other codes, "II"
        // included, go as read.
        if (t.isEmpty() || t == QLatin1String("I"))
            item.tax = QStringLiteral("I ");
        // Each item is its own step(), and the first item that still fails ends the closing with
        // its result. plainModel() pauses 1 s after each item.
        FiscalResult r = step([&]() { return Vende_Item(item, Phase::AtClosing); });
        if (!r.ok())
            return r;
        if (plainModel())
            wait(1000);
    }
    return FiscalResult::done();
}

FiscalResult BematechPrinter::closingPayments(const ClosingInput &in, QStringList &lines, QString &crediario)
{
    // Each payment is a separate step(), and the first that fails ends the method with its result.
    // The forms go in this order: cash, cheques, card, customer credit, then the ticket after the
    // footer lines are composed.
    auto pay = [&](const QString &form, double value) { return step([&]() { return Efetua_Pagamento(form, value); }); };
    if (in.dinheiro > 0)
        if (auto r = pay(QStringLiteral("Dinheiro"), in.dinheiro); !r.ok())
            return r;
    if (in.cheque > 0) {
        // With discriminarPagamentos each cheque is its own payment; without it, the cheque total
        // is one payment.
        if (!m_config.discriminarPagamentos) {
            if (auto r = pay(QStringLiteral("Cheque"), in.cheque); !r.ok())
                return r;
        } else {
            for (const data::ChequeCupom &c : in.cheques)
                if (auto r = pay(QStringLiteral("Cheque"), c.valor); !r.ok())
                    return r;
        }
    }
    if (in.cartao > 0) {
        // The card form name comes from in.cardForm() and is used for every card part.
        const QString cardForm = in.cardForm();
        if (!m_config.discriminarPagamentos) {
            if (auto r = pay(cardForm, in.cartao); !r.ok())
                return r;
        } else {
            for (const data::CartaoLinha &card : in.cards) {
                QList<CardRule> rules;
                if (m_services.db) {
                    auto read = readCardRules(*m_services.db, card.cartao);
                    // A failed rule read is treated as having no rules.
                    if (read)
                        rules = *read;
                }
                // Without rules the card line is one payment; with rules the
                // last one takes the rounding left by the others, so the
                // parts add up to the card value.
                if (rules.isEmpty()) {
                    if (auto r = pay(cardForm, card.valor); !r.ok())
                        return r;
                    continue;
                }
                double percents = 0;
                for (const CardRule &rule : rules)
                    percents += rule.percent;
                // Percentages that sum to 100 within 0.0001 count as whole. For example, a card of
                // 100.00 with rules of 33.33, 33.33 and 33.34 pays 33.33, 33.33, then 100.00 -
                // 66.66 = 33.34. When the rules do not sum to 100, each part is just its rounded
                // share: 50 and 30 on 100.00 pay 50.00 and 30.00.
                const bool whole = qAbs(percents - 100) < 0.0001;
                double spread = 0;
                for (int i = 0; i < rules.size(); ++i) {
                    double p = ui::Arredondar(card.valor * rules[i].percent / 100.0, 2);
                    if (whole && i == rules.size() - 1)
                        p = ui::Arredondar(card.valor - spread, 2);
                    spread += p;
                    // Interest is added after the part enters spread, so it never changes the
                    // remainder. For example, a 33.33 part with 2% interest is paid as 33.33 +
                    // 0.6666, rounded to 34.00.
                    if (rules[i].interest != 0)
                        p = ui::Arredondar(p + p * rules[i].interest / 100.0, 2);
                    if (auto r = pay(cardForm, p); !r.ok())
                        return r;
                }
            }
        }
    }
    // The crediário text is composed only when there is both a customer code and a credit value;
    // Fechamento_Fiscal reuses it for the voucher.
    if (in.customerCode > 0 && in.cliente > 0) {
        crediario = textoCrediario(in);
        if (!m_config.discriminarPagamentos) {
            if (auto r = pay(QStringLiteral("Cliente"), in.cliente); !r.ok())
                return r;
        } else {
            for (const InstallmentRow &row : in.installments)
                if (auto r = pay(QStringLiteral("Cliente"), row.value); !r.ok())
                    return r;
        }
    }
    // The customer's lines of the footer.
    if (in.customerCode > 0) {
        CustomerRecord c;
        c.code = in.customerCode;
        c.name = in.customerName;
        // The stored record replaces the input's code and name when it can be read; otherwise
        // those two are all the lines can show.
        if (m_services.db) {
            auto read = readCustomer(*m_services.db, in.customerCode);
            if (read)
                c = *read;
        }
        if (m_config.imprimirNomeCupom)
            lines << QStringLiteral("Cliente...: ") + QString::number(c.code) + QLatin1Char('-') + c.name;
        if (m_config.imprimirCPFCupom && !c.cpf.isEmpty())
            lines << footer::document(c);
        if (m_config.imprimirEnderecoCupom)
            lines << footer::address(c);
        if (m_config.imprimirTelefoneCupom)
            lines << QStringLiteral("Telefone..: ") + c.phone;
    } else {
        // Without a customer code, only a typed, non-blank name and CPF appear, and address and
        // phone never do.
        if (m_config.imprimirNomeCupom && !in.typedName.trimmed().isEmpty())
            lines << QStringLiteral("Cliente...: ") + in.typedName;
        if (m_config.imprimirCPFCupom && !in.typedCpf.trimmed().isEmpty())
            lines << QStringLiteral("CPF.......: ") + in.typedCpf;
    }
    // The ticket is the last payment, registered after the footer lines.
    if (in.ticket > 0)
        if (auto r = pay(QStringLiteral("Ticket"), in.ticket); !r.ok())
            return r;
    return FiscalResult::done();
}

FiscalResult BematechPrinter::Fechamento_Fiscal(const ClosingInput &in)
{
    // BusyScope lasts through the whole closing, vouchers included.
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    // Items are sent here unless they were already printed during the sale; a comanda sale always
    // sends them at closing.
    if (!m_config.printsDuringSale() || in.comanda) {
        FiscalResult r = closingItems(in);
        if (!r.ok())
            return r;
    }
    wait(1000);

    // The adjustment is the gap between totalFinal and the reference, which is the vista price
    // when it applies and the total otherwise. For example, a total of 100.00 with totalFinal
    // 95.00 gives 'D' 5.00, and 103.00 gives 'A' 3.00. Equal values give 'D' 0.00.
    const double reference = in.vistaApplies ? in.vista : in.total;
    const bool surcharge = in.totalFinal > reference;
    const double adjust = ui::Arredondar(surcharge ? in.totalFinal - reference : reference - in.totalFinal, 2);
    FiscalResult sub =
        step([&]() { return Inicia_Fechamento(surcharge ? QLatin1Char('A') : QLatin1Char('D'), adjust); });
    if (!sub.ok())
        return sub;

    // Footer order: sale code, seller, the customer lines that closingPayments() adds, then the
    // configured fiscal footer after an extra CR LF.
    QStringList lines;
    if (m_config.imprimirCodigoVenda)
        lines << QStringLiteral("Pedido.....: ") + footer::saleCode6(in, m_config.terminal);
    if (m_config.imprimirVendedorNF)
        lines << footer::seller(in);
    QString crediario;
    if (FiscalResult r = closingPayments(in, lines, crediario); !r.ok())
        return r;

    const QString text = footer::joinCrLf(lines) + footer::kCrLf + fmt::field(m_config.rodapeFiscal);
    FiscalResult close = step([&]() {
        FiscalResult r = Fecha_Cupom(text);
        if (r.ok())
            return verifyClosed();
        // An answer lost after the printer closed the coupon: the flags tell.
        if (r.deviceTrouble) {
            const FiscalResult flags = Flags_Fiscais();
            if (flags.ok() && flags.value != 33)
                return FiscalResult::done();
        }
        return r;
    });
    if (!close.ok())
        return close;

    // The coupon is closed: the sale is paid. What follows is printed on
    // vouchers; a failure there is shown but does not undo the sale.
    if (m_config.crediarioVinculado && in.cliente > 0 && (!in.tefInUse || in.cartao <= 0))
        imprimirCrediario(crediario.isEmpty() ? textoCrediario(in) : crediario, in.cliente, false);
    // The contra-vale needs contraVale set and change to give. plainModel() first pauses 4 s, or 6
    // s when items were not printed during the sale. Its result, like that of the crediário
    // voucher above, is not returned; that voucher prints when crediarioVinculado is set, credit
    // exists, and either TEF is not in use or there is no card amount.
    if (m_config.contraVale && in.troco > 0) {
        if (plainModel())
            wait(m_config.printsDuringSale() ? 4000 : 6000);
        status(QStringLiteral("Imprimindo Contra-Vale. Aguarde ..."));
        Contra_Vale(in.troco, in);
    }
    return FiscalResult::done();
}

QString BematechPrinter::textoCrediario(const ClosingInput &in) const
{
    // Lines: "Contrato: " with the sale code, then "Cliente: " with code and name, a blank line,
    // and "Vencimentos". Then comes one line per installment: number, due text, and the grouped
    // value padded on the left to ten characters.
    QString t = QStringLiteral("Contrato: ") + in.saleCode(m_config.terminal) + footer::kCrLf;
    t += QStringLiteral("Cliente: ") + QString::number(in.customerCode) + QLatin1Char('-') + fmt::field(in.customerName)
        + footer::kCrLf;
    t += footer::kCrLf + QStringLiteral("Vencimentos");
    for (const InstallmentRow &row : in.installments)
        t += footer::kCrLf + QString::number(row.number) + QLatin1Char(' ') + fmt::field(row.dueText) + QLatin1Char(' ')
            + fmt::padLeft(fmt::grouped(row.value, 2), 10);
    return t;
}

FiscalResult BematechPrinter::imprimirCrediario(const QString &composed, double creditValue, bool asReport)
{
    // The daily late interest is the monthly rate divided by 30, so jurosMensal 6 prints a daily
    // 0.20.
    const QString text = composed + footer::kCrLf + QLatin1Char(' ') + footer::kCrLf
        + QStringLiteral("Juros de mora por dia de atraso: ") + fmt::grouped(m_config.jurosMensal / 30.0, 2)
        + QLatin1Char('%');
    // As a report, printDocument sends the text through Relatorio_Gerencial and closes it with
    // Fecha_Relatorio_Gerencial.
    if (asReport)
        return printDocument(
            {}, {text}, [this](const QString &l) { return Relatorio_Gerencial(l); },
            [this]() { return Fecha_Relatorio_Gerencial(); }, 500);
    wait(2000);
    return printVoucher(
        [&]() {
            // The COO read here, 14 wide, is what the voucher is tied to; a buffer that does not
            // parse sends 0.
            const FiscalResult number = Numero_Cupom(14);
            wait(500);
            return Abre_Vinculado(QStringLiteral("Cliente"), fmt::grouped(creditValue, 2),
                                  QString::number(number.value));
        },
        {text}, 500);
}

FiscalResult BematechPrinter::Contra_Vale(double value, const ClosingInput &)
{
    const QDateTime now = m_services.clock ? m_services.clock->now() : QDateTime();
    // The header is 47 characters: 18 dashes on each side of "CONTRA-VALE". Without a clock, the
    // date and time print empty.
    const QStringList lines{
        QString(18, QLatin1Char('-')) + QStringLiteral("CONTRA-VALE") + QString(18, QLatin1Char('-')),
        QStringLiteral("Data:") + now.toString(QStringLiteral("dd/MM/yyyy")) + QString(18, QLatin1Char(' '))
            + QStringLiteral("Hora:") + now.toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("Valor: ") + fmt::grouped(value, 2),
        QStringLiteral(" "),
        QString(40, QLatin1Char('_')),
        QStringLiteral("Assinatura")};
    return printVoucher(
        [this]() {
            // Tied to whichever of the two forms the coupon used: one of the
            // two openings is refused, and that is expected.
            const FiscalResult ticket = Abre_Vinculado(QStringLiteral("Ticket"), QString(), QString());
            // Ticket is tried first; when it is refused, the Dinheiro attempt's result is
            // returned.
            return ticket.ok() ? ticket : Abre_Vinculado(QStringLiteral("Dinheiro"), QString(), QString());
        },
        lines);
}

// ---------------------------------------------------------------------------
// Long texts in blocks

FiscalResult BematechPrinter::Imprimir_Gerencial(const QString &text, bool tef)
{
    // A report with TEF mode as the caller asks, and with no voucher fields.
    return printBlocks(text, false, tef, QString(), QString(), QString());
}

FiscalResult BematechPrinter::Imprimir_Vinculado(const QString &form, const QString &value, const QString &coo,
                                                 const QString &text)
{
    // A voucher always runs in TEF mode.
    return printBlocks(text, true, true, form, value, coo);
}

FiscalResult BematechPrinter::printBlocks(const QString &source, bool voucher, bool tef, const QString &form,
                                          const QString &value, const QString &coo)
{
    constexpr int kBlock = 617;
    constexpr int kLongLine = 615;
    m_lib.Bematech_FI_ResetaImpressora();
    // The results of the reset and of the TEF start are ignored.
    if (tef)
        m_lib.Bematech_FI_IniciaModoTEF();

    QString text = source;
    // Both CR LF and a lone CR end up as CR LF, while a lone LF stays as it is. A text with no CR
    // LF at all gets one in front, so "ABC" prints a blank line and then "ABC".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    if (!text.contains(QStringLiteral("\r\n")))
        text.prepend(QStringLiteral("\r\n"));

    if (voucher) {
        // A retry sends the opening again, the card mode first: it may never
        // have started, or the failure may have ended it.
        bool retry = false;
        const FiscalResult opened = step([&]() {
            if (retry && tef)
                m_lib.Bematech_FI_IniciaModoTEF();
            retry = true;
            // The thermal model opens with the MFD call and empty customer fields; check() decides
            // whether the step failed.
            return check(termica() ? m_lib.Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(
                             fmt::field(form), value, coo, QString(), QString(), QString())
                                   : m_lib.Bematech_FI_AbreComprovanteNaoFiscalVinculado(fmt::field(form), value, coo));
        });
        if (!opened.ok()) {
            // Nothing can be printed on a voucher that did not open.
            if (tef)
                m_lib.Bematech_FI_FinalizaModoTEF();
            return opened;
        }
    }

    QStringList lines;
    for (QString l : ui::Remover_Acentos(text).split(QStringLiteral("\r\n"))) {
        l = fmt::field(l);
        // An empty line becomes a single space, so it is kept as a line of its own.
        if (l.isEmpty())
            l = QStringLiteral(" ");
        // A line longer than a block goes in pieces.
        while (l.size() > kLongLine) {
            // A 1300-character line goes out as 615, 615 and 70 characters.
            lines << l.left(kLongLine);
            l = l.mid(kLongLine);
        }
        lines << l;
    }

    auto send = [&](const QString &block) {
        return voucher ? m_lib.Bematech_FI_UsaComprovanteNaoFiscalVinculado(block)
                       : m_lib.Bematech_FI_RelatorioGerencial(block);
    };
    auto close = [&]() {
        return voucher ? m_lib.Bematech_FI_FechaComprovanteNaoFiscalVinculado()
                       : m_lib.Bematech_FI_FechaRelatorioGerencial();
    };

    QString block;
    for (const QString &line : lines) {
        // A line joins the block only if the block, CR LF and the line fit in 617 characters. For
        // example, a 600-character block and a 20-character line make 622, so the 600 are sent
        // first and the line starts the next block. A 615-character piece always fits alone.
        if (!block.isEmpty() && block.size() + line.size() + 2 > kBlock) {
            for (;;) {
                // A failed block is resent until it succeeds or the operator declines. On a
                // decline, the document is closed and the result comes back marked as shown.
                if (Verificar_Retorno(send(block)))
                    break;
                if (tef)
                    m_lib.Bematech_FI_FinalizaModoTEF();
                if (!askRetry()) {
                    close();
                    FiscalResult r = FiscalResult::trouble(
                        QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?"));
                    r.shown = true;
                    return r;
                }
                // TEF mode is started again before the same block is resent.
                if (tef || voucher)
                    m_lib.Bematech_FI_IniciaModoTEF();
            }
            block.clear();
        }
        block += block.isEmpty() ? line : QStringLiteral("\r\n") + line;
    }
    FiscalResult last = FiscalResult::done();
    // The last block goes through check(), with no dialogs or retries, and is skipped when only
    // whitespace is left. The close is always attempted, and the last block's failure takes
    // precedence over the close's.
    if (!block.trimmed().isEmpty())
        last = check(send(block));
    FiscalResult closed = check(close());
    if (!last.ok())
        return last;
    return closed;
}

} // namespace pdv::fiscal
