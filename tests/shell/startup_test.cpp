/*
 * Tests the start-up path: one running copy per machine through a lock file, first-run settings
 * and database opening in StartupSequence, and the naming of the per-terminal work tables. It also
 * tests carregarJanelaPrincipal, which fills the session, menus and work tables. CargaTest runs
 * that load on the ShellTest database, with hooks replaced by recorders, and sets columns of
 * terminal 1's Configuracoes_PDV row before each load. Each load returns a ResultadoCarga saying
 * whether start-up may go on and which background picture to use, and reports problems through the
 * fixture's prompter.
 */
#include "data/configuracao.h"
#include "data/identifier.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "shell/carga.h"
#include "shell/menumodel.h"
#include "shell/singleinstance.h"
#include "shell/startupsequence.h"
#include "shell/tabelastrabalho.h"

#include "fixedhostinfo.h"
#include "scriptedprompter.h"

#include "dbtest.h"
#include "shelltest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace pdv;
using namespace pdv::shell;

// A first StartupSequence holds the lock in the folder, so a second one is refused with an
// information message under the product name.
TEST(SingleInstance, ASecondCopyIsRefusedAndACrashedOnesLockIsTaken)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedHostInfo host(QStringLiteral("CAIXA-01"));
    StartupSequence primeira(prompter, host);
    ASSERT_TRUE(primeira.instanciaUnica(dir.path()));
    StartupSequence segunda(prompter, host);
    EXPECT_FALSE(segunda.instanciaUnica(dir.path()));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("O Sistema já está sendo executado. Por Favor verifique !!!"));
    EXPECT_EQ(prompter.shown[0].title, kProductName);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Information);

    // A lock left by a process that is gone does not keep the program out.
    QTemporaryDir outra;
    // Starts a process that exits at once, to get the PID of a process that is no longer running.
    QProcess morto;
    morto.start(QStringLiteral("true"));
    ASSERT_TRUE(morto.waitForStarted());
    const qint64 pidMorto = morto.processId();
    ASSERT_TRUE(morto.waitForFinished());
    const QString arquivo = SingleInstance::lockFileFor(outra.path(), host.hostName());
    QByteArray conteudo;
    {
        // A genuine lock of this machine, then its owner swapped for the dead process.
        QLockFile genuino(arquivo);
        ASSERT_TRUE(genuino.tryLock(0));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudo = f.readAll();
        genuino.unlock();
    }
    // QLockFile puts the owner's PID on the first line. Replacing only that line keeps the rest
    // and makes the lock belong to the dead process.
    conteudo = QByteArray::number(pidMorto) + conteudo.mid(conteudo.indexOf('\n'));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    prompter.clear();
    StartupSequence depois(prompter, host);
    // The stale lock is taken over silently: instanciaUnica succeeds and no message is shown.
    EXPECT_TRUE(depois.instanciaUnica(outra.path()));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// With an empty ini file, lerConfiguracoes fills in defaults under the base folder. Opening the
// database then fails with a critical message, and the missing file is not created.
TEST(Startup, FirstRunWritesDefaultsAndAMissingDatabaseIsAnErrorNotANewFile)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, dir.filePath(QStringLiteral("base")));
    StartupSequence::lerConfiguracoes(settings);
    EXPECT_EQ(settings.value(QStringLiteral("N_Banco")), dir.filePath(QStringLiteral("base/Banco/Zelto.mdb")));
    EXPECT_EQ(settings.pathFiscal(), dir.filePath(QStringLiteral("base/Fiscal/")));
    EXPECT_EQ(settings.value(QStringLiteral("Porta_Com")), QStringLiteral("1"));

    ScriptedPrompter prompter;
    FixedHostInfo host(QStringLiteral("pdv1"));
    StartupSequence inicio(prompter, host);
    EXPECT_EQ(inicio.abrirBanco(settings), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Erro ao abrir o Banco de Dados (")));
    EXPECT_TRUE(prompter.shown[0].text.endsWith(QLatin1Char(')')));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
    EXPECT_FALSE(QFile::exists(settings.value(QStringLiteral("N_Banco"))));

    // The maintenance argument is recognised even with spaces around it; other arguments do not
    // count.
    EXPECT_TRUE(StartupSequence::argumentoManutencao({QStringLiteral(" VB ")}));
    EXPECT_FALSE(StartupSequence::argumentoManutencao({QStringLiteral("--base"), QStringLiteral("x")}));
}

// The shared database of a shop: a server that is up but has no such
// database gives the same message and the program ends.
TEST(Startup, APostgresDatabaseThatCannotBeOpenedIsTheSameError)
{
    // Runs only when a server location is configured. Under CI a missing setting is a failure
    // instead of a skip.
    const QString servidor = test::postgresLocation();
    if (servidor.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "PDV_TEST_PG is not set";
        GTEST_SKIP() << "PDV_TEST_PG not set";
    }
    // Drops any query part and replaces the last path segment while keeping the server part. The
    // name then points to a database that does not exist on a reachable server.
    QString local = servidor.section(QLatin1Char('?'), 0, 0);
    local = local.left(local.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("pdv_banco_que_nao_existe");

    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, dir.filePath(QStringLiteral("base")));
    StartupSequence::lerConfiguracoes(settings);
    settings.setValue(QStringLiteral("N_Banco"), local);

    ScriptedPrompter prompter;
    FixedHostInfo host(QStringLiteral("pdv1"));
    StartupSequence inicio(prompter, host);
    EXPECT_EQ(inicio.abrirBanco(settings), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Erro ao abrir o Banco de Dados (")))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("pdv_banco_que_nao_existe")))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
}

// Each host name is reduced to identifier characters and the operator is appended. Spaces vanish;
// hyphens, dots and semicolons become underscores; accents are removed, so Balcão 2 with operator
// 3 gives Temp_Venda_Balcao23. The print table adds _Impressao.
TEST(WorkTables, NamesFollowTheHostAndOperator)
{
    struct Caso {
        const char *host;
        const char *operador;
        const char *venda;
    };
    const Caso casos[] = {
        {"CAIXA - 01", "12", "Temp_Venda_CAIXA_0112"},
        {"CAIXA-01", "7", "Temp_Venda_CAIXA_017"},
        {"Balcão 2", "3", "Temp_Venda_Balcao23"},
        {"pdv1.loja.local", "5", "Temp_Venda_pdv1_loja_local5"},
        {"x;DROP TABLE Venda", "1", "Temp_Venda_x_DROPTABLEVenda1"},
    };
    for (const Caso &c : casos) {
        const TabelasTrabalho t = nomesTabelasTrabalho(QString::fromUtf8(c.host), QLatin1String(c.operador));
        EXPECT_EQ(t.venda, QLatin1String(c.venda)) << c.host;
        EXPECT_EQ(t.impressao, QLatin1String(c.venda) + QStringLiteral("_Impressao"));
    }

    // Long host names that share their first 60 characters: valid and apart.
    const QString comum = QStringLiteral("caixa-da-loja-central-do-shopping-norte-terminal-de-vendas-");
    const TabelasTrabalho a =
        nomesTabelasTrabalho(comum + QStringLiteral("numero-um.loja.local"), QStringLiteral("12"));
    const TabelasTrabalho b =
        nomesTabelasTrabalho(comum + QStringLiteral("numero-dois.loja.local"), QStringLiteral("12"));
    for (const TabelasTrabalho &t : {a, b}) {
        EXPECT_TRUE(data::isSafeIdentifier(t.venda)) << t.venda.toStdString();
        EXPECT_TRUE(data::isSafeIdentifier(t.impressao)) << t.impressao.toStdString();
        EXPECT_TRUE(t.venda.startsWith(QStringLiteral("Temp_Venda_caixa_da_loja"))) << t.venda.toStdString();
        EXPECT_TRUE(t.venda.endsWith(QStringLiteral("12"))) << t.venda.toStdString();
    }
    // Names stay distinct even when compared without case, and the same host and operator always
    // give the same name.
    EXPECT_NE(a.venda.toLower(), b.venda.toLower());
    EXPECT_EQ(nomesTabelasTrabalho(comum + QStringLiteral("numero-um.loja.local"), QStringLiteral("12")).venda,
              a.venda);
}

class CargaTest : public pdv::test::ShellTest {
protected:
    // Each load starts with operator 12 and a fresh default menu model, because a load changes the
    // model's visibility and blocks.
    void SetUp() override
    {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao.operador = QStringLiteral("12");
        menus.reset(MenuModel::padrao());
    }
    // Sets one column of terminal 1's settings row. The column name is formatted into the SQL
    // text, and the value is bound.
    void configurar(const QString &coluna, const QVariant &valor)
    {
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
    }
    std::unique_ptr<MenuModel> menus;
};

// A full load fills the session with terminal, printer, document type and operator number. It also
// rebuilds old work tables, creates the fiscal folder and sets menu entries from the
// configuration.
TEST_P(CargaTest, LoadFillsTheSessionAndCreatesTheWorkTables)
{
    // A leftover sale table with an unrelated column checks that the load drops it and creates it
    // again.
    run(QStringLiteral("CREATE TABLE Temp_Venda_CAIXA_0112 (Velha REAL)"));
    // A coupon width of 0 is read as 42.
    settings->setValue(QStringLiteral("Colunas_Cupom"), QStringLiteral("0"));
    configurar(QStringLiteral("Impressora_Fiscal"), QStringLiteral("Bematech"));
    configurar(QStringLiteral("Alterar_Padrao"), QStringLiteral("F"));
    // Hooks replace the migration and hardware steps, and chamados records the order they run in.
    hooks.legendaReducaoZ = [](AppContext &) { return QStringLiteral("Redução Z (+ Arquivo Fiscal)"); };
    QStringList chamados;
    hooks.migrarBanco = [&](AppContext &) {
        chamados << QStringLiteral("migrar");
        return Status();
    };
    hooks.abrirImpressoraFiscal = [&](AppContext &) {
        chamados << QStringLiteral("fiscal");
        return Status();
    };
    hooks.abrirLeitor = [&](AppContext &, int) {
        chamados << QStringLiteral("leitor");
        return Status();
    };

    const ResultadoCarga r = carregarJanelaPrincipal(ctx, *menus);
    EXPECT_TRUE(r.continuar);
    // Only migration and the fiscal printer run, in that order; abrirLeitor is never called.
    EXPECT_EQ(chamados, (QStringList{QStringLiteral("migrar"), QStringLiteral("fiscal")})); // keyboard scanner
    EXPECT_EQ(sessao.colunasCupom, 42);
    EXPECT_EQ(sessao.terminal, 1);
    // The printer name is kept in lower case.
    EXPECT_EQ(sessao.impressoraFiscal, QStringLiteral("bematech"));
    EXPECT_EQ(sessao.tipoDocumento, QStringLiteral("F"));
    EXPECT_EQ(sessao.operadorNumero, 12);
    EXPECT_EQ(sessao.tabelaVenda, QStringLiteral("Temp_Venda_CAIXA_0112"));
    EXPECT_EQ(sessao.tabelaImpressao, QStringLiteral("Temp_Venda_CAIXA_0112_Impressao"));
    EXPECT_TRUE(db().hasColumn(sessao.tabelaVenda, QStringLiteral("Numero_Entrega")));
    EXPECT_FALSE(db().hasColumn(sessao.tabelaVenda, QStringLiteral("Velha"))); // dropped and made again
    EXPECT_EQ(db().columns(sessao.tabelaImpressao).size(), 7);
    EXPECT_TRUE(QDir(settings->pathFiscal()).exists());
    EXPECT_TRUE(r.imagemFundo.isEmpty());

    EXPECT_TRUE(menus->visivel(menu::Bematech));
    EXPECT_EQ(menus->legenda(menu::ReducaoZ), QStringLiteral("Redução Z (+ Arquivo Fiscal)"));
    EXPECT_FALSE(menus->visivel(menu::TEF));
    EXPECT_FALSE(menus->visivel(menu::SeparadorTEF));
    EXPECT_FALSE(menus->visivel(menu::MonitorBombas));
    EXPECT_FALSE(menus->visivel(menu::MapaMesas));
    EXPECT_FALSE(menus->visivel(menu::Litragem));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Auto Posto mode shows the pump entries, a pump automation name padded with spaces still starts
// automation, and Usar_Mesa shows the table map. Somente_TEF blocks entries, and a different
// fiscal printer hides the printer panel entry that the full load showed.
TEST_P(CargaTest, ModesAndSettingsShowAndHideEntries)
{
    configurar(QStringLiteral("Modo_Funcionamento"), QStringLiteral("Auto Posto"));
    configurar(QStringLiteral("Automacao_Bomba"), QStringLiteral(" ionics "));
    configurar(QStringLiteral("Usar_Mesa"), QStringLiteral("S"));
    configurar(QStringLiteral("Somente_TEF"), QStringLiteral("S"));
    configurar(QStringLiteral("Conexao_Leitor"), QStringLiteral("S"));
    configurar(QStringLiteral("Impressora_Fiscal"), QStringLiteral("Sweda"));
    settings->setValue(QStringLiteral("Porta_Leitor"), QStringLiteral("0"));
    int porta = -1;
    bool bombas = false;
    hooks.abrirLeitor = [&](AppContext &, int p) {
        porta = p;
        return Status();
    };
    hooks.iniciarAutomacaoBomba = [&](AppContext &) { bombas = true; };

    ASSERT_TRUE(carregarJanelaPrincipal(ctx, *menus).continuar);
    EXPECT_TRUE(menus->visivel(menu::MonitorBombas));
    EXPECT_TRUE(menus->visivel(menu::Litragem));
    EXPECT_TRUE(menus->visivel(menu::MapaMesas));
    EXPECT_FALSE(menus->visivel(menu::Bematech));
    EXPECT_TRUE(bombas);
    EXPECT_EQ(porta, 1); // 0 reads as 1
    // Somente_TEF blocks these four entries with the SomenteTef reason but leaves Venda alone.
    for (const QString &n : {menu::Recebimento, menu::Caixa, menu::ReimprimirCupom, menu::ConsultaPrecos})
        EXPECT_TRUE(menus->bloqueado(n, Bloqueio::SomenteTef)) << n.toStdString();
    EXPECT_FALSE(menus->bloqueado(menu::Venda, Bloqueio::SomenteTef));
}

// With Usar_TEF on, the load needs the card client's RESP/Ativo.001 file. Without it, a warning is
// shown and the load stops before the work tables are named.
TEST_P(CargaTest, CardClientMustBeRunningWhenUsed)
{
    settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
    bool recuperou = false;
    hooks.recuperarTef = [&](AppContext &) { recuperou = true; };
    const ResultadoCarga parou = carregarJanelaPrincipal(ctx, *menus);
    EXPECT_FALSE(parou.continuar);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kGerenciadorInativo);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
    EXPECT_FALSE(recuperou);
    EXPECT_TRUE(sessao.tabelaVenda.isEmpty()); // the load stopped there

    // The client's files were written on Windows: names in any case.
    ASSERT_TRUE(QDir().mkpath(settings->cardClientFolder() + QStringLiteral("RESP")));
    QFile ativo(settings->cardClientFolder() + QStringLiteral("RESP/Ativo.001"));
    ASSERT_TRUE(ativo.open(QIODevice::WriteOnly));
    ativo.close();
    prompter.clear();
    menus.reset(MenuModel::padrao());
    EXPECT_TRUE(carregarJanelaPrincipal(ctx, *menus).continuar);
    EXPECT_TRUE(recuperou);
    EXPECT_TRUE(menus->visivel(menu::TEF));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(CargaTest, BackgroundPictureFromTheTerminalsFolder)
{
    // A mdi.jpg file in the terminal's database folder is returned as the background picture; an
    // empty file is enough.
    ASSERT_TRUE(QDir().mkpath(settings->pathBanco()));
    QFile fundo(settings->pathBanco() + QStringLiteral("mdi.jpg"));
    ASSERT_TRUE(fundo.open(QIODevice::WriteOnly));
    fundo.close();
    EXPECT_EQ(carregarJanelaPrincipal(ctx, *menus).imagemFundo, settings->pathBanco() + QStringLiteral("mdi.jpg"));
}

TEST_P(CargaTest, RouterWithTheSameDatabaseTwiceIsReportedAndTheLoadGoesOn)
{
    // With Roteador on and both databases the same, the load shows one information message and
    // still creates the work tables.
    configurar(QStringLiteral("Roteador"), QStringLiteral("S"));
    EXPECT_TRUE(carregarJanelaPrincipal(ctx, *menus).continuar);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kRoteadorBancosIguais);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Information);
    EXPECT_FALSE(sessao.tabelaVenda.isEmpty());
}

// Journals a crash or an unreachable folder left kept go to the sales folder
// at start-up; those that still cannot be written are reported and kept.
TEST_P(CargaTest, KeptRouterJournalsAreSentAtStartUp)
{
    // Two journals are kept in the outbox, each in its own committed transaction.
    const QString vendas = settings->pathVendas();
    for (const char *nome : {"1100.pdv", "1101.pdv"}) {
        data::Transaction tx(db());
        ASSERT_TRUE(data::JournalOutbox(db(), 1, vendas).keep(QLatin1String(nome), QStringLiteral("X\r\n")).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // The folder cannot be made: a file stands in its way.
    QDir().mkpath(QFileInfo(QDir::cleanPath(vendas)).absolutePath());
    QFile bloqueio(QDir::cleanPath(vendas));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_TRUE(carregarJanelaPrincipal(ctx, *menus).continuar);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("2 arquivo(s)")))
        << prompter.shown[0].text.toStdString();
    // Both journals stay pending in the outbox after the failed send.
    EXPECT_EQ(data::JournalOutbox(db(), 1, vendas).pending().valueOr(-1), 2);

    // Removing the blocking file lets the next load create the folder and write both journals,
    // leaving nothing pending.
    ASSERT_TRUE(QFile::remove(QDir::cleanPath(vendas)));
    prompter.shown.clear();
    EXPECT_TRUE(carregarJanelaPrincipal(ctx, *menus).continuar);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(data::JournalOutbox(db(), 1, vendas).pending().valueOr(-1), 0);
    EXPECT_EQ(QDir(vendas).entryList(QDir::Files),
              (QStringList{QStringLiteral("1100.pdv"), QStringLiteral("1101.pdv")}));
}

PDV_DB_TEST_SUITE(CargaTest);
