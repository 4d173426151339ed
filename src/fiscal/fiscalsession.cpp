/*
 * Builds one emulated fiscal device from the terminal settings and gives the same services bundle
 * to every printer it creates, so a printer of any model drives that one device. configurar reuses
 * the current printer or appends a new one and makes it current. abrirConexao runs the start-up
 * opening once for each current printer. bematech and comandos supply a printer for the
 * Bematech-only and maintenance paths even when the current one cannot serve them.
 */
#include "fiscal/fiscalsession.h"

#include "data/configuracao.h"
#include "data/terminalsettings.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "fiscal/fiscalsettings.h"
#include "fiscal/saledata.h"

namespace pdv::fiscal {

FiscalSession::FiscalSession(const data::TerminalSettings &settings, Environment env)
    : m_settings(settings), m_env(std::move(env))
{
    const EcfFiles files = ecfFilesFrom(settings);
    m_ecf = std::make_unique<EcfEmulator>(*m_env.clock, files.state, files.tape);
    m_services.ecf = m_ecf.get();
    m_services.waiter = m_env.waiter;
    m_services.prompter = m_env.prompter;
    m_services.clock = m_env.clock;
    m_services.db = m_env.db;
    m_services.serialLine = serialLineFrom(settings);
    // The lambdas capture a pointer to the settings rather than a copy, so the serial and port
    // mappings are read only when a printer asks for them; this is why the settings must outlive
    // the session.
    const data::TerminalSettings *s = &m_settings;
    m_services.serialDevice = [s](int port) { return s->serialDevice(port); };
    m_services.portDevice = [s](const QString &port) { return s->deviceForPort(port); };
    m_services.busy = m_env.busy;
    m_services.status = m_env.status;
    m_maintenance = maintenanceSettingsFrom(settings);
}

FiscalSession::~FiscalSession() = default;

FiscalConfig FiscalSession::configuracaoDe(const data::Configuracao &config, const QString &operador) const
{
    FiscalConfig f = FiscalConfig::from(config);
    // A port number below 1 in the settings becomes port 1.
    f.portaCom = std::max(1, m_settings.fiscalPort());
    f.operatorName = operador;
    // Without a database the monthly interest is 0.
    f.jurosMensal = m_env.db ? readMonthlyInterest(*m_env.db) : 0;
    return f;
}

FiscalPrinter &FiscalSession::configurar(const QString &modelText, const FiscalConfig &config, const QString &workTable)
{
    // With the same model text and work table only the configuration changes, so screens that hold
    // this printer keep a valid reference.
    if (m_current && m_current->modelId().text == modelText && m_services.workTable == workTable) {
        m_current->setConfig(config);
        return *m_current;
    }
    m_services.workTable = workTable;
    // Earlier printers stay in m_printers. m_opened is reset because the new printer has not
    // opened its connection yet.
    m_printers.push_back(createFiscalPrinter(modelText, m_services, config));
    m_current = m_printers.back().get();
    m_opened = false;
    return *m_current;
}

FiscalResult FiscalSession::abrirConexao()
{
    if (!m_current)
        return FiscalResult::unavailable();
    if (m_opened)
        return FiscalResult::done();
    FiscalResult r = openAtStartup(*m_current);
    // A failed opening leaves m_opened false, so the next call tries again.
    m_opened = r.ok();
    return r;
}

BematechPrinter *FiscalSession::bematech()
{
    if (!m_current)
        return nullptr;
    if (auto *b = dynamic_cast<BematechPrinter *>(m_current))
        return b;
    // Created once from the current configuration and reused afterwards, on the same services and
    // device.
    if (!m_bematech)
        m_bematech = createFiscalPrinter(QStringLiteral("Bematech"), m_services, m_current->config());
    return dynamic_cast<BematechPrinter *>(m_bematech.get());
}

FiscalMaintenance FiscalSession::comandos(FiscalPrinter &printer)
{
    // The environment's prompter, waiter and clock are dereferenced here, so they must be set.
    FiscalMaintenance m(printer, *m_env.prompter, *m_env.waiter, *m_env.clock, m_maintenance);
    m.busy = m_env.busy;
    return m;
}

FiscalMaintenance FiscalSession::comandos()
{
    if (m_current)
        return comandos(*m_current);
    // Before any configuration there is no model: nothing is sent.
    if (!m_semModelo)
        m_semModelo = createFiscalPrinter(QString(), m_services, FiscalConfig{});
    return comandos(*m_semModelo);
}

} // namespace pdv::fiscal
