// The schema step of start-up as the program wires it: a new terminal on an
// existing database gets its configuration row, a database without tables
// gets the schema, and a failure is the start-up error it is.

#include "app/partida.h"
#include "data/configuracao.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/carga.h"
#include "shell/menumodel.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "schemadbtest.h"

#include <memory>

using namespace pdv;

namespace {

// The start-up of terminal `terminal` on the test's database, with only the
// schema step wired.
struct Terminal {
    // The settings file is dir/pdv.ini and the base folder is dir/base, so each Terminal has its
    // own files while sharing one database.
    Terminal(data::Database &db, const QString &dir, int terminal)
        : store(dir + QStringLiteral("/pdv.ini")), settings(store, dir + QStringLiteral("/base"))
    {
        // Defaults come first, then the terminal number, which decides which configuration row the
        // load looks for.
        settings.applyStartupDefaults();
        settings.setValue(QStringLiteral("Cod_PDV"), QString::number(terminal));
        sessao.operador = QStringLiteral("7");
        // The start-up step is the only registration made on these hooks.
        app::registrarPartida(hooks);
        // The context holds pointers to the members, so it is valid only while this Terminal
        // lives.
        ctx.db = &db;
        ctx.settings = &settings;
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        ctx.waiter = &waiter;
        ctx.host = &host;
        ctx.hooks = &hooks;
        ctx.telas = &telas;
    }
    shell::ResultadoCarga carregar()
    {
        // Each load gets a fresh default menu model. reset drops any model from an earlier call.
        menus.reset(shell::MenuModel::padrao());
        return shell::carregarJanelaPrincipal(ctx, *menus);
    }

    SettingsStore store;
    data::TerminalSettings settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    RecordingWaiter waiter;
    FixedHostInfo host{QStringLiteral("CAIXA3")};
    data::Sessao sessao;
    shell::ShellHooks hooks;
    shell::ScreenRegistry telas;
    shell::AppContext ctx;
    std::unique_ptr<shell::MenuModel> menus;
};

} // namespace

class PartidaTest : public pdv::test::SchemaDbTest {
protected:
    qint64 linhas(int terminal)
    {
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
        // -1 when the count query fails, so it differs from a real 0.
        return n ? n->toLongLong() : -1;
    }
};

TEST_P(PartidaTest, ANewTerminalGetsItsConfigurationRowAtStartUp)
{
    // Terminal 1's row gets a marked footer. This shows that the new row is not a copy of it and
    // that terminal 1's row stays untouched.
    run(QStringLiteral("UPDATE Configuracoes_PDV SET Rodape_Fiscal = 'LOJA UM' WHERE Numero_PDV = 1"));
    ASSERT_EQ(linhas(3), 0);
    Terminal t(db(), tempPath(QStringLiteral("t3")), 3);
    ASSERT_TRUE(t.carregar().continuar);
    EXPECT_TRUE(t.prompter.shown.isEmpty()) << t.prompter.lastText().toStdString();
    EXPECT_EQ(linhas(3), 1);
    // The session's terminal and configuration come from the row just created.
    EXPECT_EQ(t.sessao.terminal, 3); // the load read the new row
    EXPECT_EQ(t.sessao.config.Numero_PDV(), 3);
    EXPECT_NE(t.sessao.config.valor(QStringLiteral("Rodape_Fiscal")), QStringLiteral("LOJA UM"));

    // The next start changes nothing, and terminal 1 kept its row.
    Terminal outra(db(), tempPath(QStringLiteral("t3b")), 3);
    ASSERT_TRUE(outra.carregar().continuar);
    EXPECT_EQ(linhas(3), 1);
    EXPECT_EQ(linhas(1), 1);
    auto rodape = db().scalar(QStringLiteral("SELECT Rodape_Fiscal FROM Configuracoes_PDV WHERE Numero_PDV = 1"));
    ASSERT_TRUE(rodape.ok());
    EXPECT_EQ(rodape->toString(), QStringLiteral("LOJA UM"));
}

TEST_P(PartidaTest, AFailureIsTheStartUpErrorAndChangesNothing)
{
    // Every insert into the configuration table fails with the injected message. All other
    // statements run normally.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QStringLiteral("INSERT INTO Configuracoes_PDV"), Qt::CaseInsensitive))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    Terminal t(db(), tempPath(QStringLiteral("t5")), 5);
    const shell::ResultadoCarga r = t.carregar();
    // The injector is removed before the assertions, so the row count below runs for real.
    db().setFaultInjector({});
    // The first message shown is critical, starts with the fixed prefix and carries the database's
    // own message.
    ASSERT_FALSE(t.prompter.shown.isEmpty());
    EXPECT_TRUE(t.prompter.shown[0].text.startsWith(QStringLiteral("Erro ao atualizar o Banco de Dados (")))
        << t.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(t.prompter.shown[0].text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(t.prompter.shown[0].icon, Icon::Critical);
    EXPECT_EQ(linhas(5), 0);
    // The load's list of skipped steps also names the failed schema step.
    EXPECT_TRUE(r.passosIgnorados.join(' ').contains(QStringLiteral("Erro ao atualizar o Banco de Dados")));
}

PDV_DB_TEST_SUITE(PartidaTest);

// A database that has no table yet (made empty by its owner) gets the whole
// schema and this terminal's row at the first start.
class PartidaBancoVazioTest : public pdv::test::DbTest {};

// A plain DbTest, not a SchemaDbTest, so the database starts with no tables.
TEST_P(PartidaBancoVazioTest, AnEmptyDatabaseGetsTheSchema)
{
    ASSERT_FALSE(db().hasTable(QStringLiteral("Configuracoes_PDV")));
    Terminal t(db(), tempPath(QStringLiteral("t2")), 2);
    ASSERT_TRUE(t.carregar().continuar);
    EXPECT_TRUE(t.prompter.shown.isEmpty()) << t.prompter.lastText().toStdString();
    // Venda exists only if the whole schema was made, not just the configuration table.
    EXPECT_TRUE(db().hasTable(QStringLiteral("Venda")));
    auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracoes_PDV WHERE Numero_PDV = 2"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toLongLong(), 1);
    EXPECT_EQ(t.sessao.terminal, 2);
}

PDV_DB_TEST_SUITE(PartidaBancoVazioTest);
