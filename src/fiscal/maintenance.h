#pragma once

// The fiscal printer's own commands of the main menu "Impressora Fiscal" and
// of the configuration screen, without their screens: the menu entries and
// buttons call these, which run the model's sequence, ask the questions and
// show the messages through the prompter, and answer what happened.
//
//   mnuLeituraX  -> leituraX()            (+ one line "LeituraX" in the log)
//   mnuReduzao   -> reducaoZ()            (asks first; caption: legendaReducaoZ())
//   mnuUltimo    -> cancelarUltimoCupom()
//   mnuImp_Che   -> imprimirCheque()      (asks the value)
//   L_MemFis     -> dataInicialPadrao(), leituraMemoriaFiscal(inicial, final, &foco)
//   mnuBemafi32  -> Bemafi32Panel (bemafi32panel.h), visible when painelBematechVisivel()
//   cmdHorario_Verao -> horarioVerao(), cmdUmaLInha -> vendaUmaLinha()
//                       (both shown while botoesBematechVisiveis(chosen model))
//
// Results: Done, Failed (already shown to the operator: `shown`), or
// NotAvailable when the operator declined or the model has no such command.

#include "fiscal/fiscalprinter.h"
#include "platform/prompter.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pdv::fiscal {

struct MaintenanceSettings {
    // The X reading log: "LeituraX.Zlt" in PathBanco.
    QString xReadingLog;
    // Where the Bematech driver's configuration file may be, in order (the
    // first that exists is used).
    QStringList bemafiIniCandidates;
};

class FiscalMaintenance {
public:
    enum class Campo { Nenhum, Inicial, Final };

    FiscalMaintenance(FiscalPrinter &printer, Prompter &prompter, Waiter &waiter, const Clock &clock,
                      MaintenanceSettings settings);

    // Hourglass while a command runs (optional).
    std::function<void(bool)> busy;

    bool painelBematechVisivel() const;
    static bool botoesBematechVisiveis(const QString &chosenModel);
    // "Redução Z (+ Arquivo Fiscal)" on Bematech models when a driver
    // configuration file dated 30/07/2007 or later exists; "Redução Z"
    // otherwise.
    QString legendaReducaoZ() const;

    FiscalResult leituraX();
    FiscalResult reducaoZ();
    FiscalResult cancelarUltimoCupom();
    FiscalResult imprimirCheque();

    // "01/" + the current month and year.
    QString dataInicialPadrao() const;
    // `foco` receives the field to focus after a refusal of the dates.
    FiscalResult leituraMemoriaFiscal(const QString &inicial, const QString &final, Campo *foco = nullptr);

    FiscalResult horarioVerao();
    FiscalResult vendaUmaLinha();

private:
    void setBusy(bool on) const;
    // A Yes/No question with No preselected.
    bool confirmarComNao(const QString &pergunta) const;
    FiscalResult shown(FiscalResult r, Icon icon = Icon::Warning) const;
    Status appendLog();

    FiscalPrinter &m_printer;
    Prompter &m_prompter;
    Waiter &m_waiter;
    const Clock &m_clock;
    MaintenanceSettings m_settings;
};

// The first existing file of the list ("" when none).
QString firstExisting(const QStringList &candidates);

} // namespace pdv::fiscal
