// The prepared statements a connection keeps: reused when run again, never
// lent to two callers at once, forgotten when the schema changes (here or
// on another connection), and reading and binding values as before.

#include "data/database.h"
#include "data/statements.h"
#include "data/transaction.h"

#include "dbtest.h"

using namespace pdv;
using namespace pdv::data;
using pdv::test::DbTest;

namespace {

class StatementStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString text = db().isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("varchar(100)");
        run(QStringLiteral("CREATE TABLE Produto (Codigo integer, Nome %1, Preco double precision)").arg(text));
        for (int c = 1; c <= 3; ++c)
            run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco) VALUES (?, ?, ?)"),
                {c, QStringLiteral("P%1").arg(c), c * 1.5});
    }

    QStringList nomes(const QString &sql, const QVariantList &valores = {})
    {
        QStringList out;
        auto rows = db().select(sql, valores);
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        while (rows && rows->next())
            out << rows->text(QStringLiteral("NOME"));
        return out;
    }
};

// The same text run again reuses its statement; run again while its first
// rows are still being read, it gets one of its own and both read right.
TEST_P(StatementStoreTest, ReusedAndNeverLentTwice)
{
    const QString sql = QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE Codigo >= ? ORDER BY Codigo");
    EXPECT_EQ(nomes(sql, {2}), (QStringList{QStringLiteral("P2"), QStringLiteral("P3")}));
    const int kept = data::detail::keptStatements(db());
    EXPECT_EQ(nomes(sql, {1}), (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));
    EXPECT_EQ(data::detail::keptStatements(db()), kept);

    auto fora = db().select(sql, {1});
    ASSERT_TRUE(fora.ok());
    QStringList pares;
    while (fora->next()) {
        auto dentro = db().select(sql, {fora->integer(0)});
        ASSERT_TRUE(dentro.ok());
        while (dentro->next())
            pares << fora->text(1) + QLatin1Char('>') + dentro->text(1);
    }
    EXPECT_EQ(pares,
              (QStringList{QStringLiteral("P1>P1"), QStringLiteral("P1>P2"), QStringLiteral("P1>P3"),
                           QStringLiteral("P2>P2"), QStringLiteral("P2>P3"), QStringLiteral("P3>P3")}));
    // Abandoned half read, the statement is free for the next caller.
    {
        auto metade = db().select(sql, {1});
        ASSERT_TRUE(metade.ok());
        ASSERT_TRUE(metade->next());
    }
    EXPECT_EQ(nomes(sql, {3}), QStringList{QStringLiteral("P3")});
}

// A column added here or on another connection is seen by the kept
// "SELECT *" (PostgreSQL would refuse the old plan).
TEST_P(StatementStoreTest, SchemaChangesAreSeen)
{
    const QString sql = QStringLiteral("SELECT * FROM Produto WHERE Codigo = ?");
    const auto coluna = [&](const QString &nome) -> QString {
        auto rows = db().select(sql, {1});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        if (!rows || !rows->next())
            return QStringLiteral("<no row>");
        return rows->has(nome) ? rows->text(nome) : QStringLiteral("<no column>");
    };
    EXPECT_EQ(coluna(QStringLiteral("Unidade")), QStringLiteral("<no column>"));
    run(QStringLiteral("ALTER TABLE Produto ADD COLUMN Unidade varchar(5)"));
    run(QStringLiteral("UPDATE Produto SET Unidade = 'UN'"));
    EXPECT_EQ(coluna(QStringLiteral("Unidade")), QStringLiteral("UN"));

    auto outro = openAnother();
    ASSERT_TRUE(outro);
    ASSERT_TRUE(outro->exec(QStringLiteral("ALTER TABLE Produto ADD COLUMN Marca varchar(20)")).ok());
    ASSERT_TRUE(outro->exec(QStringLiteral("UPDATE Produto SET Marca = 'ZELTO'")).ok());
    EXPECT_EQ(coluna(QStringLiteral("Marca")), QStringLiteral("ZELTO"));
    EXPECT_EQ(coluna(QStringLiteral("Unidade")), QStringLiteral("UN"));
}

// Values reach the database and come back as Qt's drivers give them: a
// null text as Null, an empty one as "", whole numbers as whole numbers;
// a failed statement leaves its text usable.
TEST_P(StatementStoreTest, ValuesAndFailuresAsBefore)
{
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco) VALUES (?, ?, ?)"), {10, QString(), QVariant()});
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco) VALUES (?, ?, ?)"), {11, QStringLiteral(""), 0});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, CASE WHEN Nome IS NULL THEN 1 ELSE 0 END,"
                                    " CASE WHEN Preco IS NULL THEN 1 ELSE 0 END FROM Produto WHERE Codigo >= 10"
                                    " ORDER BY Codigo")),
              (QStringList{QStringLiteral("10|1|1"), QStringLiteral("11|0|0")}));
    auto nulo = db().scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = ?"), {10});
    ASSERT_TRUE(nulo.ok());
    EXPECT_TRUE(nulo->isValid());
    EXPECT_TRUE(nulo->isNull());
    auto nenhum = db().scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = ?"), {99});
    ASSERT_TRUE(nenhum.ok());
    EXPECT_FALSE(nenhum->isValid());
    auto codigo = db().scalar(QStringLiteral("SELECT Codigo FROM Produto WHERE Nome = ?"), {QStringLiteral("P2")});
    ASSERT_TRUE(codigo.ok());
    EXPECT_EQ(codigo->toLongLong(), 2);
    auto mudou = db().execCount(QStringLiteral("UPDATE Produto SET Preco = ? WHERE Codigo < ?"), {9.5, 3});
    ASSERT_TRUE(mudou.ok());
    EXPECT_EQ(*mudou, 2);

    run(QStringLiteral("CREATE UNIQUE INDEX Produto_Codigo ON Produto (Codigo)"));
    const QString inserir = QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (?, ?)");
    EXPECT_FALSE(db().exec(inserir, {1, QStringLiteral("DUPLICADO")}).ok());
    EXPECT_TRUE(db().exec(inserir, {4, QStringLiteral("P4")}).ok());
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db().exec(inserir, {5, QStringLiteral("P5")}).ok());
        // Rolled back: the kept statement outlives the transaction.
    }
    EXPECT_TRUE(db().exec(inserir, {5, QStringLiteral("P5")}).ok());
    EXPECT_EQ(
        nomes(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"), {4, 5}),
        (QStringList{QStringLiteral("P4"), QStringLiteral("P5")}));
}

PDV_DB_TEST_SUITE(StatementStoreTest);

} // namespace
