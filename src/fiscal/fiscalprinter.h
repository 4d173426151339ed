#pragma once

// The fiscal printer as the rest of the program sees it.
//
// How a caller gets one (see fiscalfactory.h):
//
//     pdv::fiscal::FiscalServices services;       // waits, questions, clock,
//     services.ecf = &emulatedPrinter;            // the device, the database...
//     services.waiter = &waiter; services.prompter = &prompter; services.clock = &clock;
//     services.db = &db; services.workTable = sessao.tabelaVenda;
//     auto printer = pdv::fiscal::createFiscalPrinter(config.Impressora_Fiscal(), services,
//                                                     pdv::fiscal::FiscalConfig::from(config));
//
// then, during a sale printed item by item:
//
//     if (auto r = printer->abrirCupomVenda(); !r.ok()) ...      // first item
//     if (auto r = printer->Vende_Item(item, Phase::DuringSale); !r.ok()) ...
//     printer->Cancela_Item(item.item, item);
//
// and at "Concluir" on the payment screen:
//
//     FiscalResult r = printer->Fechamento_Fiscal(closingInput);
//     if (!r.ok()) { show r.text (if not already shown); keep the payment screen open; }
//
// Every operation answers a FiscalResult: Done, Failed (with the reason), or
// NotAvailable (the configured model has no such operation: nothing was
// sent). No operation throws; a device failure is never reported as Done.
//
// The operations keep the names the program has always used for them; the
// per-model classes (bematechprinter.h, ...) translate them into each
// maker's library calls with that model's argument formats, waits and
// status decoding. Waits go through services.waiter (tests never sleep),
// questions and messages through services.prompter.
//
// Who shows messages: the plain operations never talk to the operator;
// their result says what happened. The sequences (abrirCupomVenda,
// Fechamento_Fiscal, Imprimir_Gerencial, Imprimir_Vinculado, Contra_Vale)
// and the maintenance commands ask the retry questions and show the
// messages the program has always shown, through the prompter; their
// result also carries the outcome, and `shown` tells whether the reason was
// already put on screen.

#include "fiscal/capabilities.h"
#include "fiscal/fiscalinputs.h"
#include "fiscal/fiscalmodel.h"
#include "fiscal/fiscalresult.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace pdv {
class Clock;
class Prompter;
class Waiter;
namespace data {
class Database;
}
} // namespace pdv

namespace pdv::fiscal {

class EcfEmulator;

// Serial line of the command-string model (Sweda). The defaults are the
// project's; each is a terminal setting (see SwedaLineSettings::from).
struct SerialLine {
    int baud = 9600;
    int readTimeoutMs = 5000;
};

// What the printers need from the program around them. Non-owning: every
// pointer must outlive the printer.
struct FiscalServices {
    EcfEmulator *ecf = nullptr; // the printer the vendor stand-ins drive
    Waiter *waiter = nullptr;
    Prompter *prompter = nullptr;
    const Clock *clock = nullptr;
    data::Database *db = nullptr; // work table, Produto, Cliente, Cartao_Dias
    QString workTable; // "Temp_Venda_..." (checked before use)

    // The device a serial port number stands for (Sweda): e.g.
    // TerminalSettings::serialDevice.
    std::function<QString(int port)> serialDevice;
    SerialLine serialLine;
    // The device or file a printer port name ("LPT1") stands for (the cash
    // drawer on the non-fiscal printer): e.g. TerminalSettings::deviceForPort.
    std::function<QString(const QString &port)> portDevice;

    // The status line of the calling screen ("Finalizando Cupom Fiscal.
    // Aguarde ...") and the busy state (hourglass, timers paused) while a
    // sequence runs. Both optional.
    std::function<void(const QString &)> status;
    std::function<void(bool busy)> busy;
};

class FiscalPrinter {
public:
    virtual ~FiscalPrinter() = default;

    const FiscalModelId &modelId() const { return m_model; }
    FiscalModel model() const { return m_model.model; }
    // What the program around the printer must know of this model.
    const Capabilities &capabilities() const { return capabilitiesOf(m_model.model); }
    const FiscalConfig &config() const { return m_config; }
    void setConfig(const FiscalConfig &config) { m_config = config; }
    // False for "<< Nenhuma >>" and the models without a driver.
    virtual bool hasDriver() const { return true; }

    // The identifier this model's library takes for a payment field.
    virtual QString paymentForm(PaymentKind kind) const;

    // --- operations -------------------------------------------------------
    virtual FiscalResult Reseta_Impressora();
    // value: the flags; 33 means a coupon is still open and may be cancelled.
    virtual FiscalResult Flags_Fiscais();
    virtual FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {});
    virtual FiscalResult Vende_Item(const FiscalItem &item, Phase phase);
    virtual FiscalResult Cancela_Item(int item, const FiscalItem &info = {});
    virtual FiscalResult Cancela_Cupom(CancelScope scope);
    // kind 'A' surcharge or 'D' discount on the subtotal.
    virtual FiscalResult Inicia_Fechamento(QChar kind, double value);
    virtual FiscalResult Efetua_Pagamento(const QString &form, double value);
    FiscalResult Efetua_Pagamento(PaymentKind kind, double value) { return Efetua_Pagamento(paymentForm(kind), value); }
    virtual FiscalResult Fecha_Cupom(const QString &footer);
    // value: the number of the current or last coupon (COO).
    // `width` 6 when the number is stored with the sale, 14 elsewhere.
    virtual FiscalResult Numero_Cupom(int width = 14);
    // The drawer wired to the fiscal printer.
    virtual FiscalResult Abrir_Gaveta();
    // X reading and Z reduction with the model's waits and result display.
    virtual FiscalResult LeituraX();
    virtual FiscalResult ReducaoZ();
    virtual FiscalResult Sangria(double value);
    virtual FiscalResult Suprimento(double value);
    virtual FiscalResult Abre_Vinculado(const QString &form, const QString &value, const QString &coo);
    virtual FiscalResult Usa_Vinculado(const QString &text);
    virtual FiscalResult Fecha_Vinculado();
    virtual FiscalResult Relatorio_Gerencial(const QString &text);
    virtual FiscalResult Fecha_Relatorio_Gerencial();
    virtual FiscalResult Leitura_Memoria_Fiscal(const QDate &from, const QDate &to);
    // `typedValue`: the text the operator typed.
    virtual FiscalResult Imprime_Cheque(const QString &typedValue);

    // --- sequences --------------------------------------------------------
    // The coupon opening at the first item of a sale printed item by item
    // (a coupon left open by an interrupted sale is cancelled first where
    // the model can tell).
    virtual FiscalResult abrirCupomVenda();
    // The sale's coupon printed again item by item (as during the sale),
    // after the one it had was cancelled: the coupon opened, then every live
    // row of the work table. A failure cancels what was opened, so a retry
    // starts clean.
    virtual FiscalResult reimprimirCupomVenda();
    // The closing run by the payment screen's "Concluir": items (when the
    // coupon is printed at the end), subtotal adjustment, payments, footer,
    // close, vouchers. Done only when the printer closed the coupon.
    virtual FiscalResult Fechamento_Fiscal(const ClosingInput &in);
    // A long text as a managerial report / a voucher linked to a payment of
    // the last coupon, in blocks, with the retry question.
    virtual FiscalResult Imprimir_Gerencial(const QString &text, bool tef);
    virtual FiscalResult Imprimir_Vinculado(const QString &form, const QString &value, const QString &coo,
                                            const QString &text);
    // The change voucher printed after a coupon.
    virtual FiscalResult Contra_Vale(double value, const ClosingInput &in = {});
    // The coupon number stored with a recorded sale (Codigo_Cupom_Fiscal):
    // Bematech models only; NotAvailable elsewhere (stored as Null).
    virtual FiscalResult numeroCupomVenda();

    // Every library call made so far, as text (tests, diagnostics).
    virtual QStringList callLog() const { return {}; }

protected:
    FiscalPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    void wait(int ms) const;
    void status(const QString &text) const;
    // Asks "A impressora não está respondendo. Deseja tentar novamente?".
    bool askRetry() const;
    // Runs a step of a sequence. Device trouble (no answer, paper, a garbled
    // line) asks the retry question and repeats on Yes; a refusal is shown
    // as a warning. Returns the last result, marked as shown.
    FiscalResult step(const std::function<FiscalResult()> &op) const;
    // A voucher or report printed as one step: `open` (none for a document
    // the first line opens), each line, then `close`, waiting `pauseMs` after
    // the opening and after each line. A retry sends again the command that
    // failed and goes on from there, so no line reaches the tape twice;
    // giving up still sends the close (unless the close is what failed), so
    // no document is left open.
    FiscalResult printDocument(const std::function<FiscalResult()> &open, const QStringList &lines,
                               const std::function<FiscalResult(const QString &)> &line,
                               const std::function<FiscalResult()> &close, int pauseMs = 0) const;
    // The same for a linked voucher (Usa_Vinculado, Fecha_Vinculado).
    FiscalResult printVoucher(const std::function<FiscalResult()> &open, const QStringList &lines, int pauseMs = 0);
    // A failure of the sequence itself (database, input), shown as an error.
    FiscalResult shownFailure(const QString &text) const;

    // The busy state for the length of a sequence.
    class BusyScope {
    public:
        explicit BusyScope(const FiscalServices &s) : m_s(s)
        {
            if (m_s.busy)
                m_s.busy(true);
        }
        ~BusyScope()
        {
            if (m_s.busy)
                m_s.busy(false);
        }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        const FiscalServices &m_s;
    };

    FiscalModelId m_model;
    FiscalServices m_services;
    FiscalConfig m_config;
};

} // namespace pdv::fiscal
