/*
 * Wraps a FiscalPrinter's maintenance commands in the operator dialogue: confirmation questions,
 * the busy state around the device call, and one message for a failure not yet shown. Commands the
 * model lacks, or that the operator declines, return NotAvailable, so the caller can tell them
 * from a failure. The Bematech-only commands reach the Bematech library through BematechPrinter.
 * The `shown` flag marks what is already on screen, so the caller does not show it again.
 */
#include "fiscal/maintenance.h"

#include "fiscal/bematechprinter.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/result.h"
#include "platform/waiter.h"
#include "ui/fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::fiscal {

// Returns the first non-empty candidate that is an existing regular file, or an empty string when
// there is none.
QString firstExisting(const QStringList &candidates)
{
    for (const QString &c : candidates)
        if (!c.isEmpty() && QFileInfo(c).isFile())
            return c;
    return QString();
}

FiscalMaintenance::FiscalMaintenance(FiscalPrinter &printer, Prompter &prompter, Waiter &waiter, const Clock &clock,
                                     MaintenanceSettings settings)
    : m_printer(printer), m_prompter(prompter), m_waiter(waiter), m_clock(clock), m_settings(std::move(settings))
{
}

void FiscalMaintenance::setBusy(bool on) const
{
    if (busy)
        busy(on);
}

FiscalResult FiscalMaintenance::shown(FiscalResult r, Icon icon) const
{
    // Only an unshown failure is displayed. Done and NotAvailable pass through unchanged, and an
    // empty title falls back to the product name.
    if (r.failed() && !r.shown) {
        m_prompter.ask(Message{r.text, r.title.isEmpty() ? kProductName : r.title, icon, Buttons::Ok, Answer::Ok});
        r.shown = true;
    }
    return r;
}

bool FiscalMaintenance::confirmarComNao(const QString &pergunta) const
{
    // A Z reduction cannot be undone and a memory reading ties the printer
    // up: Enter on the question must not start them.
    Message m{pergunta, kProductName, Icon::Question, Buttons::YesNo, Answer::No};
    m.defaultAnswer = Answer::No;
    // Only an explicit Yes returns true.
    return m_prompter.ask(m) == Answer::Yes;
}

bool FiscalMaintenance::painelBematechVisivel() const
{
    return m_printer.capabilities().controlPanel;
}

bool FiscalMaintenance::botoesBematechVisiveis(const QString &chosenModel)
{
    // Decides from a model chosen on screen, not from the current printer.
    return capabilitiesOf(chosenModel).controlPanel;
}

QString FiscalMaintenance::legendaReducaoZ() const
{
    if (m_printer.capabilities().controlPanel) {
        const QString ini = firstExisting(m_settings.bemafiIniCandidates);
        // The longer caption appears only when the first existing ini file was modified on or
        // after the date in the code; with no file, the plain caption is used.
        if (!ini.isEmpty() && QFileInfo(ini).lastModified().date() >= QDate(2007, 7, 30))
            return QStringLiteral("Redução Z (+ Arquivo Fiscal)");
    }
    return QStringLiteral("Redução Z");
}

Status FiscalMaintenance::appendLog()
{
    if (m_settings.xReadingLog.isEmpty())
        return Error::of(QStringLiteral("Arquivo de registro da Leitura X não configurado."));
    // The mkpath result is ignored; a folder that cannot be made shows up as the open failure
    // below.
    QDir().mkpath(QFileInfo(m_settings.xReadingLog).absolutePath());
    QFile f(m_settings.xReadingLog);
    // Append mode, so each reading that reaches this point adds one "LeituraX" line.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return Error::of(f.errorString() + QStringLiteral(" - ") + QString::number(int(f.error())));
    if (f.write("LeituraX\r\n") < 0)
        return Error::of(f.errorString() + QStringLiteral(" - ") + QString::number(int(f.error())));
    return success();
}

FiscalResult FiscalMaintenance::leituraX()
{
    setBusy(true);
    FiscalResult r = m_printer.LeituraX();
    setBusy(false);
    // Only NotAvailable skips the log; a failed reading is still logged after its message.
    if (r.notAvailable())
        return r;
    // Elgin thermal failures are shown as critical, all other models as warnings.
    const Icon icon = m_printer.model() == FiscalModel::ElginTermica ? Icon::Critical : Icon::Warning;
    r = shown(r, icon);
    const Status log = appendLog();
    // The Sweda branch has always gone on quietly when the log cannot be written.
    if (!log.ok() && m_printer.model() != FiscalModel::Sweda)
        m_prompter.error(log.message());
    return r;
}

FiscalResult FiscalMaintenance::reducaoZ()
{
    if (!confirmarComNao(QStringLiteral("Deseja mesmo finalizar o dia fiscal ?")))
        return FiscalResult::unavailable();
    setBusy(true);
    FiscalResult r = m_printer.ReducaoZ();
    setBusy(false);
    const Icon icon = m_printer.model() == FiscalModel::ElginTermica ? Icon::Critical : Icon::Warning;
    return shown(r, icon);
}

FiscalResult FiscalMaintenance::cancelarUltimoCupom()
{
    setBusy(true);
    FiscalResult r = m_printer.Cancela_Cupom(CancelScope::LastCoupon);
    setBusy(false);
    return shown(r);
}

FiscalResult FiscalMaintenance::imprimirCheque()
{
    if (!m_printer.modelId().exactly(QStringLiteral("Bematech")))
        return FiscalResult::unavailable();
    const auto answer = m_prompter.askText(QStringLiteral("Informe o valor do cheque !!!"), kProductName, QString());
    // A cancelled or non-numeric entry sends nothing.
    if (!answer || !ui::isNumeric(answer->trimmed()))
        return FiscalResult::unavailable();
    setBusy(true);
    FiscalResult r = m_printer.Imprime_Cheque(*answer);
    setBusy(false);
    return shown(r);
}

QString FiscalMaintenance::dataInicialPadrao() const
{
    // The first day of the current month, in dd/MM/yyyy.
    return QStringLiteral("01/") + m_clock.today().toString(QStringLiteral("MM/yyyy"));
}

FiscalResult FiscalMaintenance::leituraMemoriaFiscal(const QString &inicial, const QString &final, Campo *foco)
{
    // Reset so that the caller gets a field to focus only after a refused date.
    if (foco)
        *foco = Campo::Nenhum;
    if (!confirmarComNao(QStringLiteral("Deseja realmente iniciar a leitura da memória fiscal? O sistema ficará "
                                        "instável enquanto imprime.")))
        return FiscalResult::unavailable();
    // Only strict dd/MM/yyyy parses; any other text gives an invalid date.
    const QDate from = QDate::fromString(inicial.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate to = QDate::fromString(final.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Shows the warning itself, marks the result as shown, and points `foco` at the field to
    // correct.
    auto refuse = [&](const QString &text, Campo campo) {
        m_prompter.warn(text);
        if (foco)
            *foco = campo;
        FiscalResult r = FiscalResult::failure(text);
        r.shown = true;
        return r;
    };
    if (!from.isValid())
        return refuse(QStringLiteral("Data Inicial inválida!"), Campo::Inicial);
    if (!to.isValid())
        return refuse(QStringLiteral("Data Final inválida!"), Campo::Final);
    if (from > to)
        return refuse(QStringLiteral("Data Inicial maior que a data final!"), Campo::Inicial);
    const FiscalModel m = m_printer.model();
    // The confirmation and the date checks come before the model check, so a model without this
    // reading still warns about bad dates.
    if (m != FiscalModel::Daruma && m != FiscalModel::Bematech && m != FiscalModel::BematechTermica)
        return FiscalResult::unavailable();
    setBusy(true);
    FiscalResult r = m_printer.Leitura_Memoria_Fiscal(from, to);
    setBusy(false);
    if (r.failed() && !r.shown) {
        // The message joins the trimmed reason and the driver code.
        m_prompter.error(r.text.trimmed() + QStringLiteral(" - ") + QString::number(r.code));
        r.shown = true;
    }
    return r;
}

FiscalResult FiscalMaintenance::horarioVerao()
{
    auto *bematech = dynamic_cast<BematechPrinter *>(&m_printer);
    if (!bematech)
        return FiscalResult::unavailable();
    if (!m_prompter.confirm(QStringLiteral("A programação do horário de verão será realizada somente após uma Redução "
                                           "Z. Para desprogramar, somente 1 (uma) hora após a Redução Z e não pode ter "
                                           "havido movimento na impressora nesse período. ")
                            + QStringLiteral(" Deseja continuar?")))
        return FiscalResult::unavailable();
    setBusy(true);
    const int code = bematech->lib().Bematech_FI_ProgramaHorarioVerao();
    // The code is decoded only after the 400 ms wait through the waiter.
    m_waiter.waitMs(400);
    FiscalResult r = bematech->check(code);
    setBusy(false);
    if (r.ok()) {
        m_prompter.inform(QStringLiteral("Horário de Verão atualizado com sucesso!"));
    } else {
        m_prompter.error(QStringLiteral("Erro ao atualizar horário de Verão!"));
        // Only the failure is marked as shown; the success message leaves `shown` false.
        r.shown = true;
    }
    return r;
}

FiscalResult FiscalMaintenance::vendaUmaLinha()
{
    auto *bematech = dynamic_cast<BematechPrinter *>(&m_printer);
    if (!bematech)
        return FiscalResult::unavailable();
    const auto answer = m_prompter.askText(QStringLiteral("Informe 0 para NÃO e 1 para SIM"), kProductName, QString());
    if (!answer)
        return FiscalResult::unavailable();
    // The typed number is cut to its whole part and sent as text.
    const QString value = QString::number(qint64(ui::Valor_Numerico(answer->trimmed())));
    return shown(bematech->check(bematech->lib().Bematech_FI_AtivaDesativaVendaUmaLinhaMFD(value)));
}

} // namespace pdv::fiscal
