/*
 * Tests loading and saving a terminal's configuration row in Configuracoes_PDV on each engine. The
 * fixture builds the schema, a settings store in a temporary ini file and the terminal settings,
 * with the local and server database locations both pointing at the test database. Loading tests
 * write columns straight into the row with setColumn and read them back through
 * Carregar_Configuracao; saving tests build a ConfiguracaoEdicao as the screen would and pass it
 * to salvarConfiguracao, then check its warnings, the flags it returns, the row, related tables
 * and the settings.
 */
#include "data/configsave.h"
#include "data/configuracao.h"
#include "data/schema.h"

#include "schemadbtest.h"

#include <QFile>

using namespace pdv;
using namespace pdv::data;

// Keeps the settings store and terminal settings alive for each test, because TerminalSettings is
// built on the store.
class ConfiguracaoTest : public test::SchemaDbTest {
protected:
    void SetUp() override
    {
        test::SchemaDbTest::SetUp();
        // When the base setup skipped the engine or failed, nothing else is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        // Defaults are applied first so the two locations set next are not overwritten.
        settings->applyStartupDefaults();
        // Both locations name the same database, so the Roteador "S" case in the save test reports
        // that the local and server databases are the same.
        const QString location = db().isSqlite() ? config().file : test::postgresLocation();
        settings->setValue(QStringLiteral("N_Banco"), location);
        settings->setValue(QStringLiteral("N_Banco_Servidor"), location);
    }

    void setColumn(const QString &column, const QVariant &value, int terminal = 1)
    {
        // The column name is spliced into the text, so it must be a fixed column name; the value
        // and the terminal number are bound.
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = ?").arg(column), {value, terminal});
    }

    Configuracao load()
    {
        // A failed load is reported and a default Configuracao is returned, so the test can go on
        // to its remaining checks.
        auto c = Carregar_Configuracao(db(), *settings);
        EXPECT_TRUE(c.ok()) << c.message().toStdString();
        return c.ok() ? *c : Configuracao();
    }

    // What the screen hands over for an unchanged, valid configuration.
    ConfiguracaoEdicao validEdit()
    {
        ConfiguracaoEdicao e;
        e.impressoraPadrao = QStringLiteral("MATRICIAL");
        e.colunas.insert(QStringLiteral("Numero_PDV"), QStringLiteral("1"));
        e.colunas.insert(QStringLiteral("Roteador"), QStringLiteral("N"));
        // Takes the locations from the settings, so they match what SetUp stored.
        e.N_Banco = settings->value(QStringLiteral("N_Banco"));
        e.N_Banco_Servidor = settings->value(QStringLiteral("N_Banco_Servidor"));
        e.Porta_Leitor = QStringLiteral("1");
        return e;
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TerminalSettings> settings;
};

TEST_P(ConfiguracaoTest, LoadRulesForEmptyOrOddValues)
{
    // One case: the column to store into, the stored value, the accessor that reads it back and
    // the value that accessor must give.
    struct Case {
        const char *column;
        QVariant stored;
        std::function<QVariant(const Configuracao &)> read;
        QVariant expected;
    };
    // Examples: a null Vias_TEF reads 2 and a zero Vias_Cupom reads 1; an unknown print type falls
    // back to "C"; the mode text matches whatever its letter case, giving 4, while an unknown mode
    // gives 0; and Alterar_Padrao "N" reads "X".
    const QList<Case> cases = {
        {"Vias_TEF", QVariant(), [](auto &c) { return c.Vias_TEF(); }, 2},
        {"Vias_TEF", QStringLiteral("3"), [](auto &c) { return c.Vias_TEF(); }, 3},
        {"Vias_Cupom", 0, [](auto &c) { return c.Vias_Cupom(); }, 1},
        {"Tipo_Impressao_Venda", QStringLiteral("X"), [](auto &c) { return c.Tipo_Impressao_Venda(); },
         QStringLiteral("C")},
        {"Tipo_Impressao_Venda", QStringLiteral("P"), [](auto &c) { return c.Tipo_Impressao_Venda(); },
         QStringLiteral("P")},
        {"Modo_Funcionamento", QStringLiteral("aUtO pOsTo"), [](auto &c) { return c.Modo_Funcionamento(); }, 4},
        {"Modo_Funcionamento", QStringLiteral("PADARIA"), [](auto &c) { return c.Modo_Funcionamento(); }, 0},
        {"Alterar_Padrao", QStringLiteral("N"), [](auto &c) { return c.Alterar_Padrao(); }, QStringLiteral("X")},
        {"Conexao_Leitor", QVariant(), [](auto &c) { return c.Conexao_Leitor(); }, QStringLiteral("T")},
        {"Casas_Decimais_Valor", QVariant(), [](auto &c) { return c.Casas_Decimais_Valor(); }, 0},
        {"Usar_CDC", QVariant(), [](auto &c) { return c.Usar_CDC(); }, false},
    };
    for (const Case &k : cases) {
        // Every case writes into terminal 1's row and loads it again, so a case on the same column
        // replaces the previous one.
        setColumn(QLatin1String(k.column), k.stored);
        // Both sides are compared as text, so numbers, booleans and strings go through a single
        // comparison.
        EXPECT_EQ(k.read(load()).toString(), k.expected.toString())
            << k.column << " = " << k.stored.toString().toStdString();
    }
}

TEST_P(ConfiguracaoTest, AllowingNoPrinterChangeForcesTheThreeFlagsOff)
{
    setColumn(QStringLiteral("Alterar_Fiscal"), QStringLiteral("S"));
    setColumn(QStringLiteral("Alterar_Matricial"), QStringLiteral("S"));
    setColumn(QStringLiteral("Alterar_Nenhuma"), QStringLiteral("S"));
    // With printer changes not allowed at sale time, the three flags read false even though each
    // one is stored as "S".
    setColumn(QStringLiteral("Alterar_Impressora_Venda"), QStringLiteral("N"));
    Configuracao c = load();
    EXPECT_FALSE(c.Alterar_Fiscal());
    EXPECT_FALSE(c.Alterar_Matricial());
    EXPECT_FALSE(c.Alterar_Nenhuma());
    setColumn(QStringLiteral("Alterar_Impressora_Venda"), QStringLiteral("S"));
    // Once changes are allowed again, the stored flag shows through.
    EXPECT_TRUE(load().Alterar_Matricial());
}

TEST_P(ConfiguracaoTest, EachTerminalReadsItsOwnRow)
{
    // Builds the schema for terminal 2 as well, so that setColumn can update a row for terminal 2.
    ASSERT_TRUE(createSchema(db(), 2).ok());
    setColumn(QStringLiteral("Ultima_Venda"), 245, 2);
    setColumn(QStringLiteral("Ultima_Venda"), 7, 1);
    // Cod_PDV in the settings decides which row is loaded, so terminal 2's value 245 is read
    // rather than terminal 1's 7.
    settings->setValue(QStringLiteral("Cod_PDV"), QStringLiteral("2"));
    Configuracao c = load();
    EXPECT_TRUE(c.rowFound());
    EXPECT_EQ(c.Numero_PDV(), 2);
    EXPECT_EQ(c.Ultima_Venda(), 245);
}

TEST_P(ConfiguracaoTest, OlderDatabaseGainsTheLateColumnsAndLoads)
{
    // Dropping the two columns makes the table look like one from an older database.
    run(QStringLiteral("ALTER TABLE Configuracoes_PDV DROP COLUMN Img_Propaganda"));
    run(QStringLiteral("ALTER TABLE Configuracoes_PDV DROP COLUMN Caminho_txt"));
    ASSERT_FALSE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Img_Propaganda")));
    setColumn(QStringLiteral("Saltos"), 3);
    // The load adds the missing columns before it reads, and the other columns keep their values.
    Configuracao c = load();
    EXPECT_TRUE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Img_Propaganda")));
    EXPECT_TRUE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Caminho_txt")));
    EXPECT_EQ(c.Saltos(), 3);
    EXPECT_TRUE(Criar_Colunas_Configuracao(db()).ok()); // a second time changes nothing
}

TEST_P(ConfiguracaoTest, SaveRefusesWhatCannotWork)
{
    // One refusal case: the change made to a valid edit and the single warning it must produce.
    struct Case {
        std::function<void(ConfiguracaoEdicao &)> change;
        QString message;
    };
    // The Roteador case is refused because SetUp pointed both locations at the same database; the
    // server file in the last case is never created.
    const QList<Case> cases = {
        {[](auto &e) { e.impressoraPadrao.clear(); }, QStringLiteral("Informe o Tipo de Impressora !!!")},
        {[](auto &e) {
             // With no default printer, allowing printer changes at sale time gives a different
             // message from the first case.
             e.impressoraPadrao.clear();
             e.colunas.insert(QStringLiteral("Alterar_Impressora_Venda"), QStringLiteral("S"));
         },
         QStringLiteral("Informe a Impressora Padrão !!!")},
        {[](auto &e) {
             // Choosing the fiscal printer when the terminal has none is refused.
             e.impressoraPadrao = QStringLiteral("FISCAL");
             e.temImpressoraFiscal = false;
         },
         ConfiguracaoEdicao::kSemImpressoraFiscal},
        {[](auto &e) { e.impressoraPadrao = QStringLiteral("NENHUM"); },
         QStringLiteral("Informe como será a impressão do Ticket !!!")},
        {[](auto &e) { e.colunas.insert(QStringLiteral("Numero_PDV"), QStringLiteral("10")); },
         QStringLiteral("O número do PDV deve ser de 1 a 9 !!!")},
        {[](auto &e) { e.colunas.insert(QStringLiteral("Numero_PDV"), QStringLiteral("0")); },
         QStringLiteral("O número do PDV deve ser de 1 a 9 !!!")},
        {[](auto &e) { e.colunas.insert(QStringLiteral("Roteador"), QStringLiteral("S")); },
         QStringLiteral(
             "Atenção, o banco de dados local e o banco de dados do servidor estão iguais. Corrija os caminhos!")},
        {[&](auto &e) { e.N_Banco_Servidor = tempPath(QStringLiteral("nada.mdb")); },
         QStringLiteral("Arquivo de Banco de Dados não encontrado!")},
    };
    // The row holds Saltos 5 while each edit asks for 1, so any partial write would show up when
    // the row is loaded again.
    setColumn(QStringLiteral("Saltos"), 5);
    for (const Case &k : cases) {
        ConfiguracaoEdicao e = validEdit();
        e.colunas.insert(QStringLiteral("Saltos"), 1);
        k.change(e);
        ResultadoConfiguracao r = salvarConfiguracao(db(), *settings, e);
        EXPECT_FALSE(r.gravou) << k.message.toStdString();
        // Each refused save gives exactly one warning.
        ASSERT_EQ(r.avisos.size(), 1);
        EXPECT_EQ(r.avisos.first().texto, k.message);
        EXPECT_EQ(load().Saltos(), 5) << "nothing saved for " << k.message.toStdString();
    }
}

TEST_P(ConfiguracaoTest, SaveKeepsWhatTheScreenDoesNotEditAndRecomputesSequences)
{
    // These columns are not on the screen, so the save must keep their stored values.
    setColumn(QStringLiteral("Caminho_txt"), QStringLiteral("/srv/txt"));
    setColumn(QStringLiteral("Ultimo_Caixa"), 17);
    // Sales and exchanges of terminals 1 and 2 share the tables.
    run(QStringLiteral("INSERT INTO Venda (Codigo, PDV) VALUES (1245, 1), (1300, 1), (2150, 2)"));
    // Exchanges have no terminal column; the expected 300 for exchanges shows that terminal 2's
    // 2150 is left out.
    run(QStringLiteral("INSERT INTO Troca (Codigo) VALUES (1300), (2150)"));

    ConfiguracaoEdicao e = validEdit();
    // Text with a quote and a second statement must be stored as it is, and the Venda count of 3
    // further down shows that no row was deleted.
    const QString hostile = QStringLiteral("Troca em 48h'; DELETE FROM Venda; --");
    e.colunas.insert(QStringLiteral("Texto_Consignacao"), hostile);
    e.colunas.insert(QStringLiteral("Usar_CDC"), QStringLiteral("S"));
    e.colunas.insert(QStringLiteral("Ultimo_Caixa"), 999); // never taken from the screen
    // The "caixa" port entry becomes the port that the cash report prints to.
    e.portas.insert(QStringLiteral("caixa"), QStringLiteral("COM2:"));
    // The coupon column count goes into the terminal settings, not into the row.
    e.Colunas_Cupom = QStringLiteral("38");
    ResultadoConfiguracao r = salvarConfiguracao(db(), *settings, e);
    ASSERT_TRUE(r.gravou) << (r.avisos.isEmpty() ? std::string() : r.avisos.first().texto.toStdString());

    Configuracao c = load();
    EXPECT_EQ(c.valor(QStringLiteral("Caminho_txt")), QStringLiteral("/srv/txt"));
    EXPECT_EQ(c.Ultimo_Caixa(), 17);
    EXPECT_EQ(c.valor(QStringLiteral("Texto_Consignacao")), hostile);
    // Terminal 1's highest sale, 1300, is stored back as 300; terminal 2's sale 2150 does not
    // count.
    EXPECT_EQ(c.Ultima_Venda(), 300);
    EXPECT_EQ(c.Ultima_Troca(), 300); // terminal 2's exchange 2150 does not count
    // The advertising image path is filled from the settings' database folder.
    EXPECT_EQ(c.valor(QStringLiteral("Img_Propaganda")), settings->pathBanco() + QStringLiteral("Propaganda.jpg"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Venda"))->toInt(), 3);
    // Turning Usar_CDC on renames payment method 4; the failed-save test shows the plain name
    // stays when the save does not go through.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM Forma_Pgto WHERE Codigo = 4"))->toString(),
              QStringLiteral("Crediário/CDC"));
    // The save updates the existing row rather than adding a second one for terminal 1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracoes_PDV WHERE Numero_PDV = 1"))->toInt(), 1);
    EXPECT_EQ(settings->Porta_Impressao(TerminalSettings::CashReport), QStringLiteral("COM2:"));
    EXPECT_EQ(settings->couponColumns(), 38);
}

TEST_P(ConfiguracaoTest, EmptySequencesStartWhereTheRulesSay)
{
    // With Venda and Troca empty, the sale sequence starts at 1 and the exchange sequence at 10.
    ASSERT_TRUE(salvarConfiguracao(db(), *settings, validEdit()).gravou);
    Configuracao c = load();
    EXPECT_EQ(c.Ultima_Venda(), 1);
    EXPECT_EQ(c.Ultima_Troca(), 10);
}

TEST_P(ConfiguracaoTest, FailedSaveLeavesThePreviousRow)
{
    setColumn(QStringLiteral("Saltos"), 5);
    // Only the update of the configuration row fails, so any statement the save runs before it
    // still reaches the database.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("UPDATE Configuracoes_PDV")))
            return QStringLiteral("falha simulada");
        return std::nullopt;
    });
    ConfiguracaoEdicao e = validEdit();
    e.colunas.insert(QStringLiteral("Saltos"), 1);
    e.colunas.insert(QStringLiteral("Usar_CDC"), QStringLiteral("S"));
    ResultadoConfiguracao r = salvarConfiguracao(db(), *settings, e);
    // The injector is removed before the checks, so only the save met the fault.
    db().setFaultInjector({});
    EXPECT_FALSE(r.gravou);
    ASSERT_FALSE(r.avisos.isEmpty());
    // The last warning begins with the injected message.
    EXPECT_TRUE(r.avisos.last().texto.startsWith(QStringLiteral("falha simulada")));
    EXPECT_EQ(load().Saltos(), 5);
    // The payment rename asked for by Usar_CDC does not survive the failed save either.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM Forma_Pgto WHERE Codigo = 4"))->toString(),
              QStringLiteral("Crediário"));
}

TEST_P(ConfiguracaoTest, CardClientBoxesNeedTheClientRunning)
{
    ConfiguracaoEdicao e = validEdit();
    // Card payments are asked for before the card client is running.
    e.usarTef = true;
    ResultadoConfiguracao r = salvarConfiguracao(db(), *settings, e);
    // The save still goes through, but it asks the screen to untick the option and leaves card
    // payments off.
    EXPECT_TRUE(r.gravou);
    EXPECT_TRUE(r.desmarcarTef);
    EXPECT_EQ(r.avisos.first().texto,
              QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo antes de selecionar esta opção!"));
    EXPECT_FALSE(settings->usesCardClient());

    // An ativo.001 file in the card client's resp folder is what marks the client as running here.
    QDir().mkpath(settings->cardClientFolder() + QStringLiteral("resp"));
    QFile ativo(settings->cardClientFolder() + QStringLiteral("resp/ativo.001"));
    ASSERT_TRUE(ativo.open(QIODevice::WriteOnly));
    ativo.close();
    // With the client running, card payments are turned on, and the warning says the program must
    // be restarted.
    r = salvarConfiguracao(db(), *settings, e);
    EXPECT_EQ(r.avisos.first().texto, QStringLiteral("Aviso! Para ativar o Tef reinicie o Aplicativo!"));
    EXPECT_TRUE(settings->usesCardClient());
}

PDV_DB_TEST_SUITE(ConfiguracaoTest);
