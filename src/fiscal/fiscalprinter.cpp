/*
 * Provides the defaults every printer model inherits and the shared machinery for running
 * operations. Each model operation defaults to a NotAvailable result with a fixed message, so a
 * subclass overrides only what its device supports. step wraps an operation in the
 * retry-and-report policy, and printDocument and printVoucher build open–lines–close documents on
 * top of step. reimprimirCupomVenda replays the work table's items into a new coupon. The optional
 * services (waiter, status, prompter, db) are each checked before use, so a printer without them
 * runs with no pauses or dialogs.
 */
#include "fiscal/fiscalprinter.h"

#include "data/configuracao.h"
#include "fiscal/saledata.h"
#include "platform/prompter.h"
#include "platform/waiter.h"

namespace pdv::fiscal {

namespace {

// The shared result of every operation a model does not override.
FiscalResult none()
{
    return FiscalResult::unavailable(QStringLiteral("Operação não disponível para a impressora fiscal configurada."));
}

} // namespace

FiscalConfig FiscalConfig::from(const data::Configuracao &c)
{
    FiscalConfig f;
    f.impressaoTicket = c.valor(QStringLiteral("Impressao_Ticket")).trimmed();
    // An empty Impressao_Ticket becomes "1", so printsDuringSale is true by default.
    if (f.impressaoTicket.isEmpty())
        f.impressaoTicket = QStringLiteral("1");
    f.gaveta = c.sim(QStringLiteral("Gaveta"));
    f.modeloGaveta = c.valor(QStringLiteral("Modelo_Gaveta")).trimmed();
    f.rodapeFiscal = c.valor(QStringLiteral("Rodape_Fiscal"));
    f.imprimirCodigoVenda = c.sim(QStringLiteral("Imprimir_Codigo_Venda"));
    f.imprimirVendedorNF = c.sim(QStringLiteral("Imprimir_Vendedor_NF"));
    f.imprimirNomeCupom = c.sim(QStringLiteral("Imprimir_Nome_Cupom"));
    f.imprimirCPFCupom = c.sim(QStringLiteral("Imprimir_CPF_Cupom"));
    f.imprimirEnderecoCupom = c.sim(QStringLiteral("Imprimir_Endereco_Cupom"));
    f.imprimirTelefoneCupom = c.sim(QStringLiteral("Imprimir_Telefone_Cupom"));
    f.discriminarPagamentos = c.sim(QStringLiteral("Discriminar_Pagamentos"));
    f.crediarioVinculado = c.sim(QStringLiteral("Crediario_Vinculado"));
    f.contraVale = c.sim(QStringLiteral("Contra_Vale"));
    f.termoCompromisso = c.sim(QStringLiteral("Termo_Compromisso"));
    f.versaoImpressora = int(c.Versao_Impressora());
    f.terminal = c.Numero_PDV();
    f.viasTef = c.Vias_TEF();
    return f;
}

FiscalPrinter::FiscalPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : m_model(std::move(model)), m_services(std::move(services)), m_config(std::move(config))
{
}

// Default payment names; models with other identifiers override this.
QString FiscalPrinter::paymentForm(PaymentKind kind) const
{
    switch (kind) {
    case PaymentKind::Dinheiro:
        return QStringLiteral("Dinheiro");
    case PaymentKind::Cheque:
        return QStringLiteral("Cheque");
    case PaymentKind::Cartao:
        return QStringLiteral("Cartão");
    case PaymentKind::Cliente:
        return QStringLiteral("Cliente");
    case PaymentKind::Ticket:
        return QStringLiteral("Ticket");
    }
    return QString();
}

FiscalResult FiscalPrinter::Reseta_Impressora()
{
    return none();
}
FiscalResult FiscalPrinter::Flags_Fiscais()
{
    return none();
}
FiscalResult FiscalPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    return none();
}
FiscalResult FiscalPrinter::Vende_Item(const FiscalItem &, Phase)
{
    return none();
}
FiscalResult FiscalPrinter::Cancela_Item(int, const FiscalItem &)
{
    return none();
}
FiscalResult FiscalPrinter::Cancela_Cupom(CancelScope)
{
    return none();
}
FiscalResult FiscalPrinter::Inicia_Fechamento(QChar, double)
{
    return none();
}
FiscalResult FiscalPrinter::Efetua_Pagamento(const QString &, double)
{
    return none();
}
FiscalResult FiscalPrinter::Fecha_Cupom(const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Numero_Cupom(int)
{
    return none();
}
FiscalResult FiscalPrinter::Abrir_Gaveta()
{
    return none();
}
FiscalResult FiscalPrinter::LeituraX()
{
    return none();
}
FiscalResult FiscalPrinter::ReducaoZ()
{
    return none();
}
FiscalResult FiscalPrinter::Sangria(double)
{
    return none();
}
FiscalResult FiscalPrinter::Suprimento(double)
{
    return none();
}
FiscalResult FiscalPrinter::Abre_Vinculado(const QString &, const QString &, const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Usa_Vinculado(const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Fecha_Vinculado()
{
    return none();
}
FiscalResult FiscalPrinter::Relatorio_Gerencial(const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Fecha_Relatorio_Gerencial()
{
    return none();
}
FiscalResult FiscalPrinter::Leitura_Memoria_Fiscal(const QDate &, const QDate &)
{
    return none();
}
FiscalResult FiscalPrinter::Imprime_Cheque(const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Imprimir_Gerencial(const QString &, bool)
{
    return none();
}
FiscalResult FiscalPrinter::Imprimir_Vinculado(const QString &, const QString &, const QString &, const QString &)
{
    return none();
}
FiscalResult FiscalPrinter::Contra_Vale(double, const ClosingInput &)
{
    return none();
}
FiscalResult FiscalPrinter::numeroCupomVenda()
{
    return none();
}

FiscalResult FiscalPrinter::abrirCupomVenda()
{
    // Goes through step, so device trouble while opening offers a retry.
    return step([this]() { return Abertura_Cupom(Phase::DuringSale); });
}

FiscalResult FiscalPrinter::reimprimirCupomVenda()
{
    // Checks run before anything is sent: with no driver it silently returns NotAvailable, and a
    // missing database or unreadable work table shows an error instead.
    if (!hasDriver())
        return none();
    if (!m_services.db)
        return shownFailure(QStringLiteral("Os itens da venda não puderam ser lidos para o novo cupom fiscal."));
    const Result<QList<WorkItem>> items = readWorkItems(*m_services.db, m_services.workTable);
    if (!items)
        return shownFailure(items.message());
    BusyScope busy(m_services);
    if (FiscalResult r = abrirCupomVenda(); !r.ok())
        return r;
    // The pause after opening comes from the model's capabilities and is skipped when it is zero
    // or there is no waiter.
    wait(capabilities().pauseAfterOpeningMs);
    for (const WorkItem &w : *items) {
        FiscalResult r = step([&]() { return Vende_Item(w.item, Phase::DuringSale); });
        // On the first item that still fails after step's handling, a cancellation of the open
        // coupon is attempted (its result ignored) and the item's failure is returned.
        if (!r.ok()) {
            (void)Cancela_Cupom(CancelScope::DuringSale);
            return r;
        }
    }
    return FiscalResult::done();
}

FiscalResult FiscalPrinter::Fechamento_Fiscal(const ClosingInput &)
{
    return none();
}

void FiscalPrinter::wait(int ms) const
{
    // Does nothing without a waiter or for a pause of zero or less.
    if (m_services.waiter && ms > 0)
        m_services.waiter->waitMs(ms);
}

void FiscalPrinter::status(const QString &text) const
{
    if (m_services.status)
        m_services.status(text);
}

bool FiscalPrinter::askRetry() const
{
    // Without a prompter the answer is no, so device trouble is never retried.
    if (!m_services.prompter)
        return false;
    return m_services.prompter->ask(
               Message{QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?"), kProductName,
                       Icon::Question, Buttons::YesNo, Answer::No})
        == Answer::Yes;
}

// Successes and failures already shown return unchanged. Device trouble asks whether to retry: Yes
// runs op again, No returns it marked shown. Any other failure is warned about when it has text.
// Every failure that leaves step has shown set, so outer callers do not report it again.
FiscalResult FiscalPrinter::step(const std::function<FiscalResult()> &op) const
{
    for (;;) {
        FiscalResult r = op();
        if (!r.failed())
            return r;
        if (r.shown)
            return r;
        if (r.deviceTrouble) {
            if (askRetry())
                continue;
            r.shown = true;
            return r;
        }
        if (m_services.prompter && !r.text.isEmpty())
            m_services.prompter->warn(r.text);
        r.shown = true;
        return r;
    }
}

FiscalResult FiscalPrinter::printDocument(const std::function<FiscalResult()> &open, const QStringList &lines,
                                          const std::function<FiscalResult(const QString &)> &line,
                                          const std::function<FiscalResult()> &close, int pauseMs) const
{
    // These live outside the lambda so a retry from step resumes where it stopped. If the second
    // of three lines fails, the retry starts again at that line without reopening the document or
    // reprinting the first line.
    bool opened = false;
    qsizetype printed = 0;
    bool closing = false;
    const FiscalResult r = step([&]() {
        if (!opened && open) {
            const FiscalResult o = open();
            wait(pauseMs);
            if (!o.ok())
                return o;
        }
        opened = true;
        for (; printed < lines.size(); ++printed) {
            const FiscalResult l = line(lines.at(printed));
            wait(pauseMs);
            if (!l.ok())
                return l;
        }
        closing = true;
        return close();
    });
    // When a failure happened before close was reached, close is still called to end the document
    // and its result is ignored. A failing close is not called twice.
    if (!r.ok() && !closing)
        close();
    return r;
}

FiscalResult FiscalPrinter::printVoucher(const std::function<FiscalResult()> &open, const QStringList &lines,
                                         int pauseMs)
{
    // A voucher is a printDocument whose lines go to Usa_Vinculado and which ends with
    // Fecha_Vinculado.
    return printDocument(
        open, lines, [this](const QString &l) { return Usa_Vinculado(l); }, [this]() { return Fecha_Vinculado(); },
        pauseMs);
}

FiscalResult FiscalPrinter::shownFailure(const QString &text) const
{
    // Shows the error when a prompter exists and marks the result shown, so step returns it
    // without a second dialog.
    if (m_services.prompter)
        m_services.prompter->error(text);
    FiscalResult r = FiscalResult::failure(text);
    r.shown = true;
    return r;
}

} // namespace pdv::fiscal
