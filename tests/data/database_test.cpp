/*
 * Exercises the Database layer on each engine: values bound as parameters and read back by column
 * name in any letter case, nulls and non-finite numbers read as empty or zero, errors classified
 * by kind, a shared case and accent fold for searches, transactions that roll back unless
 * committed, and an injector that fails chosen statements. It then covers the code and sequence
 * helpers, reading single configuration values, filling lists, and, outside the engine suite,
 * opening bad SQLite files and parsing a PostgreSQL location.
 */
#include "data/codes.h"
#include "data/database.h"
#include "data/transaction.h"

#include "dbtest.h"

#include <QFile>

using namespace pdv;
using namespace pdv::data;
using pdv::test::DbTest;

// Each test starts with an empty Produto table whose column types are named for the engine in use.
class DatabaseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString real = db().isSqlite() ? QStringLiteral("REAL") : QStringLiteral("double precision");
        const QString text = db().isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("varchar(100)");
        const QString ts = db().isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("timestamp");
        run(QStringLiteral("CREATE TABLE Produto (Codigo %1, Nome %2, Preco %1, Data %3)").arg(real, text, ts));
    }
};

TEST_P(DatabaseTest, ValuesAreBoundAndReadBackCaseBlind)
{
    // Text with an accent, a quote and a second statement must be stored and matched as it is.
    const QString hostile = QStringLiteral("D'Ávila'); DROP TABLE Produto; --");
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco, Data) VALUES (?, ?, ?, ?)"),
        {7, hostile, -3.25, QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9))});
    auto rows = db().select(QStringLiteral("SELECT * FROM Produto WHERE Nome = ?"), {hostile});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_TRUE(rows->next());
    // Columns are found by name whatever the letter case, as the next three reads show.
    EXPECT_EQ(rows->integer(QStringLiteral("CODIGO")), 7);
    EXPECT_EQ(rows->text(QStringLiteral("nome")), hostile);
    EXPECT_DOUBLE_EQ(rows->number(QStringLiteral("Preco")), -3.25); // negatives keep their sign
    EXPECT_EQ(rows->dateTime(QStringLiteral("Data")), QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
    EXPECT_TRUE(db().hasTable(QStringLiteral("PRODUTO")));
}

TEST_P(DatabaseTest, NullReadsAsZeroAndEmpty)
{
    // Only Codigo is given, so Nome, Preco and Data are null.
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (1)"));
    auto rows = db().select(QStringLiteral("SELECT Nome, Preco, Data FROM Produto"));
    ASSERT_TRUE(rows.ok());
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(QStringLiteral("Nome")), QString());
    EXPECT_EQ(rows->number(QStringLiteral("Preco")), 0.0);
    // A null date reads as an invalid QDateTime rather than a default date.
    EXPECT_FALSE(rows->dateTime(QStringLiteral("Data")).isValid());
}

// A number column holding an infinity or not-a-number (PostgreSQL takes
// them as input; SQLite keeps the text) reads as 0 on both engines.
TEST_P(DatabaseTest, NonFiniteNumbersReadAsZero)
{
    // The non-finite values are bound as text, which each engine stores in its own way.
    for (const QString &junk : {QStringLiteral("inf"), QStringLiteral("-inf"), QStringLiteral("nan")})
        run(QStringLiteral("INSERT INTO Produto (Codigo, Preco) VALUES (1, ?)"), {junk});
    auto rows = db().select(QStringLiteral("SELECT Preco FROM Produto"));
    ASSERT_TRUE(rows.ok());
    int n = 0;
    while (rows->next()) {
        ++n;
        // On failure the raw stored value is printed next to the check.
        EXPECT_EQ(rows->number(0), 0.0) << rows->value(0).toString().toStdString();
        EXPECT_EQ(rows->integer(0), 0);
    }
    EXPECT_EQ(n, 3);
}

TEST_P(DatabaseTest, MissingColumnAndTableAreClassified)
{
    // A missing column and a missing table each come back with their own error kind.
    auto col = db().select(QStringLiteral("SELECT Nada FROM Produto"));
    ASSERT_FALSE(col.ok());
    EXPECT_EQ(col.error().kind, Error::Kind::UndefinedColumn);
    auto table = db().select(QStringLiteral("SELECT * FROM Nenhuma"));
    ASSERT_FALSE(table.ok());
    EXPECT_EQ(table.error().kind, Error::Kind::UndefinedTable);
    // hasColumn ignores letter case in both the table name and the column name.
    EXPECT_TRUE(db().hasColumn(QStringLiteral("produto"), QStringLiteral("PRECO")));
    EXPECT_FALSE(db().hasColumn(QStringLiteral("produto"), QStringLiteral("Nada")));
}

TEST_P(DatabaseTest, UnicodeCaseAndSearchFoldAgreeOnBothEngines)
{
    for (const char *name : {"JOSÉ DA SILVA", "joze souza", "Joao", "Conceição"})
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (1, ?)"), {QString::fromUtf8(name)});
    auto lower = db().scalar(QStringLiteral("SELECT lower(Nome) FROM Produto WHERE Nome LIKE 'JOS%'"));
    ASSERT_TRUE(lower.ok());
    // lower() turns the accented capital into its small form on both engines.
    EXPECT_EQ(lower->toString(), QString::fromUtf8("josé da silva"));
    // The search pattern is in capitals without accents; the test expects two of the four names to
    // match it.
    auto count = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto WHERE pdv_fold(Nome) LIKE ?"),
                             {QStringLiteral("%JOSE%")});
    ASSERT_TRUE(count.ok()) << count.message().toStdString();
    EXPECT_EQ(count->toInt(), 2);
    // The cedilla and the tilde fold away, so Conceição matches the plain capital pattern.
    auto cedilla = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto WHERE pdv_fold(Nome) LIKE ?"),
                               {QStringLiteral("%CONCEICAO%")});
    EXPECT_EQ(cedilla->toInt(), 1);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        // Ending the scope without commit rolls the insert back, so the count below is 0.
        Transaction t(db());
        ASSERT_TRUE(t.active());
        run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (1)"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt(), 0);
    {
        Transaction t(db());
        // lock() needs an active transaction; here it succeeds and the committed insert stays.
        ASSERT_TRUE(t.lock(QStringLiteral("Produto")).ok());
        run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (1)"));
        Transaction nested(db());
        EXPECT_FALSE(nested.active()); // one unit of work per connection
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt(), 1);
}

TEST_P(DatabaseTest, InjectedFaultFailsOnlyTheMatchingStatement)
{
    // The injector fails only statements whose text contains "Nome", giving back its own message.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QLatin1String("Nome")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    Status bad = db().exec(QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (1, 'x')"));
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.message(), QStringLiteral("disco cheio"));
    // A statement without "Nome" still runs while the injector is set.
    EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (1)")).ok());
}

TEST_P(DatabaseTest, NextCodeSkipsReservedCodes)
{
    // Each call reports a helper failure, and a failure then reads as an empty code.
    auto next = [&](const Condition &c = {}) {
        auto r = Proximo_Codigo(db(), QStringLiteral("Codigo"), QStringLiteral("Produto"), c);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return r.valueOr(QString());
    };
    EXPECT_EQ(next(), QStringLiteral("1"));
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (99999)"));
    // Adding 99998 makes the next code 99999, which is passed over, giving 100000; 999998 and
    // 9999998 pass over their all-nines neighbours in the same way.
    EXPECT_EQ(next(), QStringLiteral("1")); // a reserved code does not raise the sequence
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (99998)"));
    EXPECT_EQ(next(), QStringLiteral("100000"));
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (999998)"));
    EXPECT_EQ(next(), QStringLiteral("1000000"));
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (9999998)"));
    EXPECT_EQ(next(), QStringLiteral("10000000"));
    // The condition keeps only codes below 500, and none exist, so the sequence starts again at 1.
    EXPECT_EQ(next({QStringLiteral("Codigo < ?"), {500}}), QStringLiteral("1"));
}

TEST_P(DatabaseTest, SequenceAndConnectionMax)
{
    // With no row whose Nome is 'A', the sequence starts at 1.
    auto seq = Proximo_Sequencial(db(), QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("Nome"),
                                  QStringLiteral("A"));
    ASSERT_TRUE(seq.ok());
    EXPECT_EQ(*seq, 1);
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (4, 'A'), (9, 'B')"));
    // Only the 'A' row counts: its code 4 gives 5, while the 'B' row's 9 is left out.
    EXPECT_EQ(*Proximo_Sequencial(db(), QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("Nome"),
                                  QStringLiteral("A")),
              5);
    Transaction t(db());
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (20)"));
    // The uncommitted row 20 is seen on the same connection, so the next code is 21.
    EXPECT_EQ(*Proximo_Codigo_Conexao(db(), QStringLiteral("Codigo"), QStringLiteral("Produto")), 21);
}

TEST_P(DatabaseTest, ReadConfigurationValue)
{
    // An empty table and a null column both read as empty text.
    EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Produto"), QStringLiteral("Nome")), QString());
    run(QStringLiteral("INSERT INTO Produto (Codigo) VALUES (3)"));
    EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Produto"), QStringLiteral("Nome")), QString());
    EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Produto"), QStringLiteral("Codigo")), QStringLiteral("3"));
    auto missing = Ler_Configuracao(db(), QStringLiteral("Produto"), QStringLiteral("Nada"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, Error::Kind::UndefinedColumn);
    // A table name carrying extra text is refused.
    EXPECT_FALSE(Ler_Configuracao(db(), QStringLiteral("Produto; DROP"), QStringLiteral("Nome")).ok());

    // The server read gives "" when the server database cannot be opened.
    auto server = Ler_Configuracao(DbConfig::fromLocation(tempPath(QStringLiteral("nao-existe.db"))),
                                   QStringLiteral("Produto"), QStringLiteral("Codigo"));
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(*server, QString());
    // Given the test database's own configuration, the server read gives the same value as the
    // local read.
    auto same = Ler_Configuracao(config(), QStringLiteral("Produto"), QStringLiteral("Codigo"));
    EXPECT_EQ(same.valueOr(QString()), QStringLiteral("3"));
}

// A decimal setting comes in the form the field helpers read: "2,5" is 2.5
// to Valor_Numerico, where "2.5" would be 25.
TEST_P(DatabaseTest, ReadConfigurationDecimalWithAComma)
{
    // The fixed-point column type is named for each engine.
    const QString numeric = db().isSqlite() ? QStringLiteral("NUMERIC") : QStringLiteral("numeric(12,4)");
    run(QStringLiteral("CREATE TABLE Taxas (Juros double precision, Multa %1, Dias integer)").arg(numeric));
    const struct {
        QVariant juros, multa;
        QString textoJuros, textoMulta;
    } casos[] = {
        {2.5, 0.75, QStringLiteral("2,5"), QStringLiteral("0,75")},
        {1234.5, -3.25, QStringLiteral("1234,5"), QStringLiteral("-3,25")},
        {3.0, 12, QStringLiteral("3"), QStringLiteral("12")},
        {0.00001, 0.0001, QStringLiteral("0,00001"), QStringLiteral("0,0001")},
    };
    for (const auto &c : casos) {
        run(QStringLiteral("DELETE FROM Taxas"));
        run(QStringLiteral("INSERT INTO Taxas (Juros, Multa, Dias) VALUES (?, ?, 30)"), {c.juros, c.multa});
        // Decimals come back with a comma, without trailing zeros and without an exponent: 3.0
        // reads "3" and 0.00001 reads "0,00001".
        EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Taxas"), QStringLiteral("Juros")), c.textoJuros);
        EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Taxas"), QStringLiteral("Multa")), c.textoMulta);
        EXPECT_EQ(*Ler_Configuracao(db(), QStringLiteral("Taxas"), QStringLiteral("Dias")), QStringLiteral("30"));
    }
}

TEST_P(DatabaseTest, FillListSortedWithIds)
{
    // The insert order is not the sort order, and one name is null.
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (2, 'Banana'), (1, 'Abacate'), (3, NULL)"));
    auto items =
        Preencher_Lista(db(), QStringLiteral("Nome"), QStringLiteral("Produto"), QStringLiteral("Codigo"), true);
    ASSERT_TRUE(items.ok());
    ASSERT_EQ(items->size(), 3);
    QStringList texts;
    for (const auto &i : *items)
        texts << i.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Abacate")));
    EXPECT_TRUE(texts.contains(QString())); // Null shows as ""
    // Only the order of the two names is checked; where the empty entry falls is not.
    EXPECT_LT(texts.indexOf(QStringLiteral("Abacate")), texts.indexOf(QStringLiteral("Banana")));
}

PDV_DB_TEST_SUITE(DatabaseTest);

// Neither the file nor its folder exists; opening must fail without creating the file.
TEST(DatabaseOpen, MissingSqliteFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Banco/Zelto.mdb"));
    auto db = Database::open(DbConfig::fromLocation(file));
    ASSERT_FALSE(db.ok());
    EXPECT_FALSE(QFile::exists(file));
}

TEST(DatabaseOpen, JunkFileIsAnError)
{
    QTemporaryDir dir;
    // A file of 4096 bytes of the same letter is not a database, so opening it fails.
    const QString file = dir.filePath(QStringLiteral("junk.db"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(Database::open(DbConfig::fromLocation(file)).ok());
}

TEST(DbConfigTest, PostgresLocationKeepsSecretsOut)
{
    // The location carries the user, host, port, database and a schema query, and the password is
    // passed separately.
    DbConfig c = DbConfig::fromLocation(QStringLiteral("postgresql://caixa@10.0.0.5:6543/loja?schema=pdv"),
                                        QStringLiteral("x"), QStringLiteral("segredo"));
    EXPECT_EQ(c.engine, Engine::PostgreSQL);
    EXPECT_EQ(c.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(c.port, 6543);
    EXPECT_EQ(c.database, QStringLiteral("loja"));
    EXPECT_EQ(c.user, QStringLiteral("caixa"));
    EXPECT_EQ(c.schema, QStringLiteral("pdv"));
    // The description shown to users leaves out the password, and the next check shows it also
    // drops the user and the schema query.
    EXPECT_FALSE(c.describe().contains(QStringLiteral("segredo")));
    EXPECT_EQ(c.describe(), QStringLiteral("postgresql://10.0.0.5:6543/loja"));
}
