/*
 * Tests the recordset XML reader and Atualizar_Banco, the dated migration that brings an old shop
 * database to the current schema. Each MigracaoTest builds an old-layout database with rows,
 * writes the CFOP record sets beside it, and runs the migration with fixed options. The tests then
 * check the resulting tables, columns, indexes and rows. They cover the dates recorded per
 * sequence, the order of the blocks, atomic failure of one block with resumption on the next run,
 * two concurrent migrating connections, and inputs that must stop the migration without losing
 * rows.
 */
#include "data/migracao.h"
#include "data/recordsetxml.h"
#include "data/schema.h"
#include "data/terminalsettings.h"
#include "platform/settingsstore.h"

#include "dbtest.h"

#include <QFile>
#include <QSet>

#include <thread>

using namespace pdv;
using namespace pdv::data;

namespace {

// An ADO-style recordset with a schema part and a data part. Row one escapes its apostrophe as an
// entity; row two lacks several attributes and has a non-numeric Ativo.
const QByteArray kCfopXml = R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
 xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>
<s:AttributeType name='Grupo'/></s:ElementType></s:Schema>
<rs:data>
<z:row Grupo='5' CFOP='5102' Descricao='Venda de mercadoria adquirida' Nome_Resumo='Venda d&apos;ouro' Ativo='0'
  ICMS='S' IPI='N' Duplicata='S' ID_CFOP='5102'/>
<z:row Grupo='1' CFOP='1102' Descricao='Compra para comercialização' Ativo='x' ID_CFOP='1102'/>
</rs:data></xml>
)";

// One group row, written beside CFOP.xml as CFOP_Grupo.xml and expected verbatim in the CFOP_Grupo
// table.
const QByteArray kGruposXml = R"(<xml xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<rs:data><z:row Grupo='5' Descricao='Saídas para o estado'/></rs:data></xml>
)";

// Tables, their columns and the indexes, lower case, one text each.
QSet<QString> shape(Database &db)
{
    // Holds entries of the form table.column and "index name", so two databases compare as plain
    // sets whatever the engine's letter case.
    QSet<QString> out;
    for (const QString &t : db.tables())
        for (const QString &c : db.columns(t))
            out.insert(t.toLower() + QLatin1Char('.') + c.toLower());
    // Each engine has its own catalog. On SQLite, the sql IS NOT NULL filter leaves out the
    // indexes the engine makes by itself, which have no SQL text.
    auto indexes = db.select(
        db.isPostgres() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    // If the catalog query fails, no index entries are added and the comparison covers columns
    // only.
    while (indexes && indexes->next())
        out.insert(QStringLiteral("index ") + indexes->text(0).toLower());
    return out;
}

} // namespace

TEST(RecordsetXml, ReadsRowsOfTheDataPartOnly)
{
    // Only the rows of rs:data are read; the schema part's AttributeType does not become a row.
    auto rows = lerRecordsetXmlDeTexto(kCfopXml);
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).value(QStringLiteral("CFOP")), QStringLiteral("5102"));
    // The &apos; entity comes back as a plain apostrophe.
    EXPECT_EQ(rows->at(0).value(QStringLiteral("Nome_Resumo")), QStringLiteral("Venda d'ouro"));
    // An attribute absent from a row is absent from its map, rather than present with an empty
    // value.
    EXPECT_FALSE(rows->at(1).contains(QStringLiteral("ICMS")));

    // The namespace prefixes are optional: a data element with row children is enough. No data
    // part, a cut-short document, a broken attribute and empty input are all errors.
    struct Case {
        const char *xml;
        bool ok;
        int rows;
    } cases[] = {
        {"<xml><rs:data xmlns:rs='r'></rs:data></xml>", true, 0},
        {"<xml><data><row A='1'/><row A='2'/></data></xml>", true, 2},
        {"<xml><row A='1'/></xml>", false, 0}, // no data part
        {"<xml><data><row A='1'/>", false, 0}, // cut short
        {"<xml><data><row A='1></data></xml>", false, 0}, // broken attribute
        {"", false, 0},
    };
    for (const Case &c : cases) {
        auto r = lerRecordsetXmlDeTexto(QByteArray(c.xml));
        EXPECT_EQ(r.ok(), c.ok) << c.xml;
        // The row count is checked only where success is both expected and reported.
        if (r && c.ok) {
            EXPECT_EQ(r->size(), c.rows) << c.xml;
        }
    }
}

class MigracaoTest : public pdv::test::DbTest {
protected:
    // Each test gets its own settings file and base folder in the temporary directory. The
    // database folder is the temporary root, where escrever puts the record sets.
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp may skip the engine or fail; the options must not be built on a database
        // that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        opcoes.terminal = 1;
        opcoes.pastaBanco = tempPath(QString());
        opcoes.pastaBase = tempPath(QStringLiteral("base"));
        opcoes.settings = settings.get();
        // A fixed today makes a recorded date of 2031 count as being in the future.
        opcoes.hoje = QDate(2026, 12, 13);
        opcoes.esperaMs = 20000;
    }

    void escrever(const QString &name, const QByteArray &text)
    {
        // Writes to the temporary root; QFile closes the file when it goes out of scope, before
        // the migration reads it.
        QFile f(tempPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A database of a shop from before the dated migrations: the base tables
    // in their first layout, with rows, and the single old tracking table.
    void bancoAntigo()
    {
        // Each table uses its first layout with one or two rows. Several rows carry values the
        // migration must convert, such as the comma decimal '2,5', the Fone column, a NULL Inativo
        // and the numeric Acesso rights.
        const char *statements[] = {
            "CREATE TABLE Data_Atualizacao (Data_Atualizacao date)",
            "INSERT INTO Data_Atualizacao VALUES ('2005-09-01')",
            "CREATE TABLE Configuracoes_PDV (Numero_PDV double precision, Porta_Impressora varchar(100), "
            "Ultimo_Caixa double precision, Desconto_a_Vista varchar(10), Impressora_Fiscal varchar(50))",
            "INSERT INTO Configuracoes_PDV VALUES (1, 'LPT2:', 4, '2,5', 'Bematech')",
            "CREATE TABLE Configuracoes_Vevizeruda (Juros double precision, Estabelecimento double precision)",
            "INSERT INTO Configuracoes_Vevizeruda VALUES (2, 5)",
            "CREATE TABLE Produto (Codigo double precision, Nome varchar(100), Preco_Produto double precision, "
            "Inativo varchar(1), Unidade varchar(10))",
            "INSERT INTO Produto (Codigo, Nome, Preco_Produto, Unidade) VALUES (10, 'Café d''Ouro', 12.5, 'UN')",
            "INSERT INTO Produto (Codigo, Nome, Preco_Produto, Inativo, Unidade) VALUES (11, 'Pão', 0.75, 'S', 'KG')",
            "CREATE TABLE Configurar_Financeiro (Contas_Receber_Carencia double precision, "
            "Contas_Receber_Juros double precision)",
            "INSERT INTO Configurar_Financeiro VALUES (5, 2)",
            "CREATE TABLE Tabela_Descricao (Codigo double precision, Descricao varchar(50))",
            "INSERT INTO Tabela_Descricao VALUES (1, 'KG')",
            "CREATE TABLE Cliente (Codigo double precision, Nome varchar(100), Fone varchar(40), Inativo varchar(1))",
            "INSERT INTO Cliente VALUES (3, 'Maria', '16 3333-4444', NULL)",
            "CREATE TABLE Venda (Codigo double precision, Data timestamp, Cliente double precision, "
            "Vendedor double precision, Valor double precision, Valor_Final double precision)",
            "INSERT INTO Venda VALUES (1001, '2005-09-02 18:40:00', 3, 7, 25, 27)",
            "CREATE TABLE Venda_Item (Venda double precision, Item double precision, Produto double precision, "
            "Quantidade double precision, Valor_Total double precision)",
            "INSERT INTO Venda_Item VALUES (1001, 1, 10, 2, 25)",
            "CREATE TABLE Usuario (Codigo double precision, Abreviacao varchar(15), Nome varchar(50))",
            "INSERT INTO Usuario VALUES (7, 'ANA', 'Ana')",
            "CREATE TABLE Programa (Codigo double precision, Descricao varchar(50), Nome varchar(20), "
            "Sistema double precision)",
            "INSERT INTO Programa VALUES (900, 'Relatório', 'R_ENTSAI', 1)",
            "CREATE TABLE Autorizacao (Programa double precision, Sistema double precision, Usuario double precision, "
            "Acesso double precision)",
            "INSERT INTO Autorizacao VALUES (505, 2, 7, 2)",
            "INSERT INTO Autorizacao VALUES (506, 2, 7, 1)",
            "CREATE TABLE CFOP (Codigo double precision, Numero varchar(10), Natureza varchar(100), Descricao text)",
            "INSERT INTO CFOP VALUES (1, '5102', 'Venda', 'antiga')",
            "CREATE TABLE Entrada_Produto (Codigo double precision, Fornecedor double precision, "
            "Data_Entrada timestamp, Natureza_Operacao double precision, CFOP double precision)",
            "INSERT INTO Entrada_Produto VALUES (1, 4, '2005-08-30 00:00:00', 2, 1)",
            "CREATE TABLE Caixa_PDV (PDV double precision, Caixa double precision, Usuario double precision)",
            "INSERT INTO Caixa_PDV VALUES (1, 3, 7)",
            "CREATE TABLE Venda_Espera (Vendedor double precision, Item double precision, Produto double precision, "
            "Codigo double precision)",
            "INSERT INTO Venda_Espera VALUES (7, 1, 10, 12)",
            "CREATE TABLE Forma_Pagamento (Codigo double precision, Descricao varchar(50))",
            "INSERT INTO Forma_Pagamento VALUES (1, 'A vista')",
            "CREATE TABLE Forma_Pagamento_Dias (Codigo double precision, Dias double precision, "
            "Porcentagem double precision)",
            "INSERT INTO Forma_Pagamento_Dias VALUES (2, 30, 50)",
            "INSERT INTO Forma_Pagamento_Dias VALUES (2, 60, 50)",
            "CREATE TABLE Forma_Pgto (Codigo double precision, Descricao varchar(50))",
            "INSERT INTO Forma_Pgto VALUES (2, 'Cheque Próprio')",
        };
        // Only the single old tracking table exists, dated 2005-09-01, so every dated block after
        // that date is pending.
        for (const char *sql : statements)
            run(QString::fromUtf8(sql));
        // The record sets go to the same folder as opcoes.pastaBanco, where the CFOP blocks load
        // them.
        escrever(QStringLiteral("CFOP.xml"), kCfopXml);
        escrever(QStringLiteral("CFOP_Grupo.xml"), kGruposXml);
    }

    Result<ResultadoMigracao> migrar() { return Atualizar_Banco(db(), opcoes); }

    QDate dataDe(const QString &table)
    {
        // A failed read falls back to an empty value instead of failing the test here.
        return dateOf(db().scalar(QStringLiteral("SELECT Data_Atualizacao FROM %1").arg(table)).valueOr({}));
    }

    // Every row of every table, for "nothing changed".
    QStringList tudo()
    {
        QStringList out;
        QStringList tables = db().tables();
        // Tables and rows are sorted, so two snapshots differ only when content differs, not when
        // order does.
        tables.sort(Qt::CaseInsensitive);
        for (const QString &t : tables) {
            QStringList rows = linhas(QStringLiteral("SELECT * FROM %1").arg(t));
            rows.sort();
            out << t.toLower() + QLatin1Char(':') + rows.join(QLatin1Char(';'));
        }
        return out;
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TerminalSettings> settings;
    OpcoesMigracao opcoes;
};

TEST_P(MigracaoTest, OldDatabaseReachesTheNewSchemaKeepsItsRowsAndASecondRunChangesNothing)
{
    bancoAntigo();
    auto r = migrar();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // The recorded 2005-09-01 makes 26/09/2005 the first pending Vevizeruda block. The terminal's
    // sequence ends with PDV 13/07/2007.
    EXPECT_EQ(r->blocos.first(), QStringLiteral("Vevizeruda 26/09/2005"));
    EXPECT_TRUE(r->blocos.contains(QStringLiteral("PDV 17/10/2005")));
    EXPECT_EQ(r->blocos.last(), QStringLiteral("PDV 13/07/2007"));
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_Vevizeruda")),
              migracao::sequenciaVevizeruda().blocos.last().data);
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_PDV")), QDate(2007, 7, 13));
    // The single old tracking table is replaced by one table per sequence.
    EXPECT_FALSE(db().hasTable(QStringLiteral("Data_Atualizacao")));

    // The same tables, columns and indexes as a database made new; the one
    // difference is the audit copy of the old rights, kept on purpose.
    QTemporaryDir other;
    DbConfig freshCfg;
    ASSERT_TRUE(pdv::test::freshConfig(engine(), other, freshCfg));
    {
        auto fresh = Database::open(freshCfg, Database::OpenMode::Create);
        ASSERT_TRUE(fresh.ok()) << fresh.message().toStdString();
        ASSERT_TRUE(createSchema(**fresh, 1).ok());
        QSet<QString> migrated = shape(db());
        // Autorizacao2 exists only in the migrated database, so its columns are removed before the
        // two shapes are compared.
        for (const QString &c : db().columns(QStringLiteral("Autorizacao2")))
            migrated.remove(QStringLiteral("autorizacao2.") + c.toLower());
        const QSet<QString> made = shape(**fresh);
        // Both set differences are joined into text, so a mismatch prints the names that are extra
        // or missing.
        EXPECT_EQ(QStringList((migrated - made).values()).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(QStringList((made - migrated).values()).join(QLatin1Char(' ')).toStdString(), "");
    }
    pdv::test::dropFresh(freshCfg);

    // The shop's rows, carried into the new layout.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Nome, Inativo FROM Produto ORDER BY Codigo")),
              QStringList({QStringLiteral("10|Café d'Ouro|N"), QStringLiteral("11|Pão|S")}));
    // Vendedor 7 comes from the parent Venda 1001.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Produto, Quantidade, Valor_Total, Vendedor FROM Venda_Item")),
              QStringList({QStringLiteral("1001|10|2|25|7")}));
    // Acrescimo 2 is Valor_Final 27 minus Valor 25 of the old sale row.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Acrescimo FROM Venda")), QStringList({QStringLiteral("1001|2")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Contato_Cliente, Inativo FROM Cliente")),
              QStringList({QStringLiteral("16 3333-4444|N")}));
    // The old Acesso 2 becomes all four rights set; Acesso 1 keeps only Imprimir.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Programa, Usuario, Gravar, Alterar, Excluir, Imprimir FROM Autorizacao "
                                    "ORDER BY Programa")),
              QStringList({QStringLiteral("505|7|1|1|1|1"), QStringLiteral("506|7|0|0|0|1")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Autorizacao2")), QStringList({QStringLiteral("2")}));
    // The old CFOP table survives as CFOP_, while CFOP is rebuilt from CFOP.xml.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Numero, Descricao FROM CFOP_")),
              QStringList({QStringLiteral("1|5102|antiga")}));
    // Row 1102 had no Nome_Resumo, so it reads NULL. The apostrophe loaded from the file ends up
    // as a left single quotation mark. Ativo comes out 1 for the file's '0' and 0 for its 'x'.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Grupo, CFOP, Nome_Resumo, Ativo, ID_CFOP FROM CFOP ORDER BY CFOP")),
              QStringList({QStringLiteral("1|1102|NULL|0|1102"), QStringLiteral("5|5102|Venda d\u2018ouro|1|5102")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Grupo, Descricao FROM CFOP_Grupo")),
              QStringList({QStringLiteral("5|Saídas para o estado")}));
    // Entrada_Produto's CFOP 1 pointed at the old table's Codigo 1, whose Numero was 5102.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, CFOP FROM Entrada_Produto")),
              QStringList({QStringLiteral("1|5102")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, Usuario, Data_Abertura FROM Caixa_PDV ORDER BY Caixa")),
              QStringList({QStringLiteral("1|3|7|NULL"), QStringLiteral("1|5|0|2006-04-04")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Produto FROM Venda_Espera")),
              QStringList({QStringLiteral("12|10")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Dias FROM Forma_Pagamento_Dias ORDER BY Dias")),
              QStringList({QStringLiteral("2|30"), QStringLiteral("2|60")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Descricao FROM Forma_Pgto WHERE Codigo = 2")),
              QStringList({QStringLiteral("Cheque à Vista")}));
    // The old '2,5' is read back as 2.5, and the new columns get the values shown.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Numero_PDV, Porta_Impressora, Desconto_a_Vista, Saldo_Devedor, "
                                    "Dias_Residuo, Modo_Funcionamento FROM Configuracoes_PDV")),
              QStringList({QStringLiteral("1|LPT2:|2.5|N|30|PERSONALIZADO")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Evento, Porta FROM Configuracao_Porta ORDER BY Evento")).size(), 5);
    // The old Porta_Impressora also reaches the terminal settings given in the options.
    EXPECT_EQ(settings->value(QStringLiteral("Porta_venda")), QStringLiteral("LPT2:"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente_Veiculo FROM Configuracoes_Vevizeruda")),
              QStringList({QStringLiteral("S")}));
    // Carencia 5 comes from the old Configurar_Financeiro.Contas_Receber_Carencia.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Tabela_Preco, Usar_Produto_Balanca, Carencia FROM Configuracoes_Vevizeruda")),
        QStringList({QStringLiteral("N|NULL|5")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Fiscal_Situacao_Tributaria")),
              QStringList({QStringLiteral("33")}));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Descricao FROM Fiscal_Situacao_Tributaria WHERE Codigo IN (0, 41, 100, 290) "
                              "ORDER BY Codigo")),
        QStringList({QStringLiteral("Nacional Tributada Integralmente"), QStringLiteral("Nacional não tributada"),
                     QStringLiteral("Estrangeira - Importação Direta Tributada Integralmente"),
                     QStringLiteral("Estrangeira - Adquirida no Mercado Outras")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Tabelas_Nao_Apagar")), QStringList({QStringLiteral("38")}));
    // Code 1 already had KG; the migration adds UN beside it.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Codigo, Descricao FROM Tabela_Descricao WHERE Codigo = 1 ORDER BY Descricao")),
        QStringList({QStringLiteral("1|KG"), QStringLiteral("1|UN")}));
    QStringList textos;
    for (const Message &m : r->mensagens)
        textos << m.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("Verificar as autorizações pois o sistema foi alterado !!!")));
    EXPECT_TRUE(textos.contains(QStringLiteral("É necessário que o Vevizeruda seja atualizado!")));

    // A second run over the migrated database must find every block recorded and change no row.
    const QStringList antes = tudo();
    auto again = migrar();
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_TRUE(again->blocos.isEmpty());
    EXPECT_TRUE(again->mensagens.isEmpty());
    EXPECT_EQ(tudo(), antes);
}

TEST_P(MigracaoTest, ARecordedDateSkipsItsOwnBlocksAndRunsTheNext)
{
    bancoAntigo();
    // Dated tables per sequence replace the old single one, so the migration reads their dates
    // instead.
    run(QStringLiteral("DROP TABLE Data_Atualizacao"));
    run(QStringLiteral("CREATE TABLE Data_Atualizacao_Vevizeruda (Data_Atualizacao date)"));
    run(QStringLiteral("INSERT INTO Data_Atualizacao_Vevizeruda VALUES ('2006-09-16')"));
    run(QStringLiteral("CREATE TABLE Data_Atualizacao_PDV (Data_Atualizacao date)"));
    run(QStringLiteral("INSERT INTO Data_Atualizacao_PDV VALUES ('2007-07-12')"));
    auto r = migrar();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // Both blocks of 16/09/2006 count as done; the terminal's last runs alone.
    EXPECT_EQ(r->blocos.first(), QStringLiteral("Vevizeruda 03/10/2006"));
    // With the PDV date 2007-07-12, only the block dated one day later is still pending.
    EXPECT_EQ(r->blocos.filter(QStringLiteral("PDV ")), QStringList({QStringLiteral("PDV 13/07/2007")}));
}

TEST_P(MigracaoTest, NewDatabaseIsMadeWholeAndRunsNoBlock)
{
    // No tables at all: the schema is created whole and dated as current, so no block runs.
    auto r = migrar();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r->blocos.isEmpty());
    // Every table of the schema is reported as created.
    EXPECT_EQ(r->esquema.createdTables.size(), schemaTables().size());
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_PDV")), QDate(2007, 7, 13));
}

TEST_P(MigracaoTest, AFailingBlockStopsThereKeepsTheBlocksBeforeAndTheNextRunFinishes)
{
    bancoAntigo();
    // The injector fails only the statement that fills Dias_Residuo, which belongs to PDV
    // 04/07/2006, with the error text "disco cheio".
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("UPDATE Configuracoes_PDV SET Dias_Residuo")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    auto failed = migrar();
    // The injector is cleared at once so that the checks and the second run below are not affected
    // by it.
    db().setFaultInjector({});
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains(QStringLiteral("PDV 04/07/2006"))) << failed.message().toStdString();
    EXPECT_TRUE(failed.message().contains(QStringLiteral("disco cheio")));
    // The recorded date stays at the last block that finished.
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_PDV")), QDate(2006, 7, 3));
    // The block before is there; nothing of the failed one is.
    EXPECT_TRUE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Usar_Consignacao")));
    // Neither column of the failed block exists, so its earlier steps were undone along with the
    // failing one.
    EXPECT_FALSE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Texto_Consignacao")));
    EXPECT_FALSE(db().hasColumn(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Dias_Residuo")));
    // The Vevizeruda sequence finished entirely before the PDV block failed.
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_Vevizeruda")), QDate(2007, 9, 13));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Venda_Item")), QStringList({QStringLiteral("1")}));

    auto resumed = migrar();
    ASSERT_TRUE(resumed.ok()) << resumed.message().toStdString();
    // The resumed run starts at the block that failed, not at the beginning.
    EXPECT_EQ(resumed->blocos.first(), QStringLiteral("PDV 04/07/2006"));
    EXPECT_EQ(dataDe(QStringLiteral("Data_Atualizacao_PDV")), QDate(2007, 7, 13));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Dias_Residuo FROM Configuracoes_PDV")),
              QStringList({QStringLiteral("30")}));
}

TEST_P(MigracaoTest, TwoTerminalsStartingAtOnceMigrateOnce)
{
    bancoAntigo();
    QStringList blocos[2];
    QString erros[2];
    // Each thread opens its own connection and migrates from a copy of the shared options.
    auto terminal = [&](int i) {
        auto conn = Database::open(config());
        if (!conn) {
            erros[i] = conn.message();
            return;
        }
        OpcoesMigracao o = opcoes;
        // Both threads would otherwise use the one TerminalSettings object, so neither gets it.
        o.settings = nullptr;
        auto r = Atualizar_Banco(**conn, o);
        if (r)
            blocos[i] = r->blocos;
        else
            erros[i] = r.message();
    };
    std::thread a(terminal, 0);
    std::thread b(terminal, 1);
    a.join();
    b.join();
    EXPECT_EQ(erros[0].toStdString(), "");
    EXPECT_EQ(erros[1].toStdString(), "");
    // One ran every block, the other found them recorded.
    EXPECT_EQ(blocos[0].size() + blocos[1].size(),
              migracao::sequenciaVevizeruda().blocos.size() + migracao::sequenciaPdv().blocos.size())
        << blocos[0].size() << " " << blocos[1].size();
    // All blocks went to one terminal; the other found them recorded.
    EXPECT_TRUE(blocos[0].isEmpty() || blocos[1].isEmpty());
    // One payment category row and two Caixa_PDV rows show the inserting steps did not repeat.
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Categoria_Pagamento")), QStringList({QStringLiteral("1")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Caixa_PDV")), QStringList({QStringLiteral("2")}));
}

// Bad input: the migration stops with the block's name and drops nothing.
TEST_P(MigracaoTest, BadInputNamesTheBlockAndLosesNothing)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        const char *expected; // in the message
    } cases[] = {
        {"date from the future",
         [this] {
             // 2031 is after the options' today of 2026-12-13, so the message names the table and
             // the date.
             run(QStringLiteral("CREATE TABLE Data_Atualizacao_Vevizeruda (Data_Atualizacao date)"));
             run(QStringLiteral("INSERT INTO Data_Atualizacao_Vevizeruda VALUES ('2031-01-01')"));
         },
         "Data_Atualizacao_Vevizeruda (01/01/2031)"},
        {"malformed record set", [this] { escrever(QStringLiteral("CFOP.xml"), kCfopXml.left(300)); },
         "Vevizeruda 04/04/2006"},
        {"missing record set", [this] { QFile::remove(tempPath(QStringLiteral("CFOP.xml"))); },
         "Vevizeruda 04/04/2006"},
        {"half-applied block",
         [this] {
             // Autorizacao2 exists and Autorizacao is gone, as if block 02/03/2006 had stopped
             // halfway.
             run(QStringLiteral("CREATE TABLE Autorizacao2 AS SELECT * FROM Autorizacao"));
             run(QStringLiteral("DROP TABLE Autorizacao"));
         },
         "Vevizeruda 02/03/2006"},
        {"table the block reads is missing", [this] { run(QStringLiteral("DROP TABLE Venda")); },
         "Vevizeruda 27/10/2006"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every table is dropped between cases, except the engine's own sqlite_ tables, so each
        // case starts from the same old database.
        for (const QString &t : db().tables())
            if (!t.startsWith(QLatin1String("sqlite_")))
                run(QStringLiteral("DROP TABLE %1").arg(t));
        bancoAntigo();
        c.prepare();
        // The half-applied case has no Autorizacao, so its rights are counted in Autorizacao2.
        const bool hadAutorizacao = db().hasTable(QStringLiteral("Autorizacao"));
        auto r = migrar();
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.expected))) << r.message().toStdString();
        // The rows a block would have dropped or rebuilt are all there.
        EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Venda_Item")), QStringList({QStringLiteral("1")}));
        EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM %1")
                             .arg(hadAutorizacao ? QStringLiteral("Autorizacao") : QStringLiteral("Autorizacao2"))),
                  QStringList({QStringLiteral("2")}));
        // The CFOP rows are looked for in whichever table holds them when the failure happens:
        // CFOP_ once renamed, CFOP before that.
        const QString cfop = db().hasTable(QStringLiteral("CFOP_")) ? QStringLiteral("CFOP_") : QStringLiteral("CFOP");
        EXPECT_EQ(linhas(QStringLiteral("SELECT Numero FROM %1").arg(cfop)), QStringList({QStringLiteral("5102")}));
    }
}

PDV_DB_TEST_SUITE(MigracaoTest);
