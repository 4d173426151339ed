#pragma once
// One terminal as the program puts it together, for tests of screens and of
// anything that takes the application context: a database with the whole
// schema (SchemaDbTest), this terminal's settings file pointing at it, and a
// context full of fakes (scripted message boxes and supervisor, a fixed
// clock and computer name, waits that return at once).

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/settingsstore.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "shell/screenregistry.h"
#include "shell/scriptedsupervisor.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "schemadbtest.h"
#include "scriptedprompter.h"

#include <memory>

namespace pdv::test {

class TerminalTest : public SchemaDbTest {
protected:
    void SetUp() override;
    // Windows a test left open go before the database they use.
    void TearDown() override;

    // The database location as the settings file holds it.
    QString localizacao() const;

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    RecordingWaiter waiter;
    FixedHostInfo host{QStringLiteral("CAIXA - 01")};
    data::Sessao sessao;
    shell::ShellHooks hooks;
    shell::ScreenRegistry telas;
    ScriptedSupervisor supervisor;
    shell::AppContext ctx;
};

} // namespace pdv::test
