#pragma once

// The fiscal printer of a running program: one emulated device (its state
// and tape files from the terminal's settings), the services the printers
// need, and the printer of the configured model, which every screen uses.
//
//     FiscalSession fiscal(settings, {&db, &prompter, &waiter, &clock});
//     FiscalPrinter &p = fiscal.configurar(config.Impressora_Fiscal(),
//                                          fiscal.configuracaoDe(config, operador), workTable);
//     fiscal.abrirConexao();                   // once, at start-up
//
// The printer stays the same object while the model stays the same (a new
// configuration is applied to it). Another model gives a new printer; the
// previous one is kept until the session ends, so a screen that still
// holds it never holds a dangling pointer. All printers drive the one
// emulated device, so the fiscal state is the device's whatever the model.

#include "fiscal/fiscalprinter.h"
#include "fiscal/maintenance.h"

#include <functional>
#include <memory>
#include <vector>

namespace pdv::data {
class Configuracao;
class Database;
class TerminalSettings;
} // namespace pdv::data

namespace pdv::fiscal {

class BematechPrinter;
class EcfEmulator;

class FiscalSession {
public:
    struct Environment {
        data::Database *db = nullptr;
        Prompter *prompter = nullptr;
        Waiter *waiter = nullptr;
        const Clock *clock = nullptr;
        // The hourglass while a sequence runs, and the calling screen's
        // status line (both optional).
        std::function<void(bool)> busy;
        std::function<void(const QString &)> status;
    };

    // `settings` must outlive the session (the serial and port mappings are
    // read when a printer uses them).
    FiscalSession(const data::TerminalSettings &settings, Environment env);
    ~FiscalSession();
    FiscalSession(const FiscalSession &) = delete;
    FiscalSession &operator=(const FiscalSession &) = delete;

    // The configuration the printers take: the configuration row, plus the
    // serial port Porta_Com of the settings, the operator's name and the
    // back-office's monthly interest.
    FiscalConfig configuracaoDe(const data::Configuracao &config, const QString &operador) const;

    // The printer of this model text (the setting as stored) with this
    // configuration and sale work table (see the top of this file).
    FiscalPrinter &configurar(const QString &modelText, const FiscalConfig &config, const QString &workTable);

    // The current printer; null before the first configurar().
    FiscalPrinter *impressora() const { return m_current; }

    // The connection set-up of the current printer, once per printer: Done,
    // NotAvailable for the models that need none, or Failed.
    FiscalResult abrirConexao();
    bool conexaoAberta() const { return m_opened; }

    // The Bematech library on the same device: the current printer when it
    // is a Bematech model, else one kept for the Bematech buttons of the
    // configuration screen (a model chosen there but not saved yet). Null
    // before the first configurar().
    BematechPrinter *bematech();

    EcfEmulator &ecf() { return *m_ecf; }
    const MaintenanceSettings &manutencao() const { return m_maintenance; }
    FiscalServices servicos() const { return m_services; }

    // The maintenance commands on the current printer (on a printer of no
    // model before the first configurar()).
    FiscalMaintenance comandos();
    FiscalMaintenance comandos(FiscalPrinter &printer);

private:
    const data::TerminalSettings &m_settings;
    Environment m_env;
    std::unique_ptr<EcfEmulator> m_ecf;
    FiscalServices m_services;
    MaintenanceSettings m_maintenance;
    std::vector<std::unique_ptr<FiscalPrinter>> m_printers; // every printer made, the current last
    FiscalPrinter *m_current = nullptr;
    std::unique_ptr<FiscalPrinter> m_bematech;
    std::unique_ptr<FiscalPrinter> m_semModelo; // the commands' printer before any configuration
    bool m_opened = false;
};

} // namespace pdv::fiscal
