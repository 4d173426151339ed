#pragma once

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/hooks.h"
#include "shell/permissions.h"
#include "shell/screenregistry.h"

#include "schemadbtest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace pdv::test {

// A supervisor dialog that answers from a queue.
class ScriptedSupervisor final : public shell::SupervisorPrompt {
public:
    QString pedirSupervisor(const QString &legenda) override
    {
        legendas << legenda;
        return respostas.isEmpty() ? QString() : respostas.takeFirst();
    }
    QStringList respostas;
    QStringList legendas;
};

struct AjudaPedida {
    QString legenda;
    QString nome;
    bool editar = false;
};

// A database with the whole schema, this terminal's settings file pointing
// at it, and a context full of fakes.
class ShellTest : public SchemaDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The database location as the settings file holds it.
    QString localizacao() const;
    void addUser(qint64 code, const QString &abbrev, const QString &password, bool dismissed = false);
    void autorizar(qint64 programa, qint64 usuario, int gravar, int sistema = 2);
    void restringir(qint64 programa);

    // Runs `acao` once the next modal window is up (inside its own loop).
    static void quandoModal(std::function<void(QWidget *)> acao);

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
    QList<AjudaPedida> ajudas;
    QStringList arquivosAbertos;
};

} // namespace pdv::test
