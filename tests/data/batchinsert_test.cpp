/*
 * Checks that BatchInsert keeps rows pending and writes them to the named table in groups of the
 * given size, with finish() writing whatever is left, and that it refuses rows whose value count
 * differs from the column list and table names that are not plain identifiers. The first test adds
 * 250 rows in batches of 100 inside a transaction, then commits and reads every row back in order
 * to compare each value, including a null and text with quotes and SQL keywords.
 */
#include "data/batchinsert.h"

#include "data/transaction.h"
#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::data;

// Runs on the schema fixture, so Kardex and Estoque already exist on each engine.
class BatchInsertTest : public pdv::test::SchemaDbTest {};

TEST_P(BatchInsertTest, RowsAcrossFullAndPartialBatchesKeepTheirValues)
{
    // The batch writes happen inside this transaction and only become visible once it commits.
    Transaction tx(db());
    // Five columns with a batch size of 100: every add() must supply exactly five values in this
    // order.
    BatchInsert batch(db(), QStringLiteral("Kardex"),
                      {QStringLiteral("Produto"), QStringLiteral("Qtde"), QStringLiteral("Tipo"),
                       QStringLiteral("Data"), QStringLiteral("Tela")},
                      100);
    // Each row adds its own number of seconds to this base time, so every Data value is distinct
    // and can be checked one by one.
    const QDateTime when(QDate(2024, 3, 15), QTime(9, 30, 5));
    for (int i = 1; i <= 250; ++i) {
        // Row 7 gets a null Tela, so a null passes through a batch among non-null rows.
        Status s = batch.add({i, i * 1.5, QStringLiteral("S"), when.addSecs(i),
                              i == 7 ? QVariant() : QVariant(QStringLiteral("D'Ouro'); DROP TABLE Kardex;--"))});
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
    }
    // Adds 100 and 200 each completed a full batch and wrote it, leaving 50 rows still pending, so
    // 200 have been written.
    EXPECT_EQ(batch.rowsWritten(), 200);
    ASSERT_TRUE(batch.finish().ok());
    ASSERT_TRUE(batch.finish().ok()); // nothing left: nothing written
    // The first finish() wrote the 50 pending rows, giving 200 + 50 = 250; the second added none.
    EXPECT_EQ(batch.rowsWritten(), 250);
    ASSERT_TRUE(tx.commit().ok());

    // Ordering by Produto makes the n-th row read the row that was added with i == n.
    auto rows = db().select(QStringLiteral("SELECT Produto, Qtde, Data, Tela FROM Kardex ORDER BY Produto"));
    ASSERT_TRUE(rows.ok());
    int n = 0;
    while (rows->next()) {
        ++n;
        EXPECT_EQ(rows->integer(0), n);
        EXPECT_DOUBLE_EQ(rows->number(1), n * 1.5);
        EXPECT_EQ(rows->dateTime(QStringLiteral("Data")), when.addSecs(n));
        if (n == 7) {
            EXPECT_TRUE(rows->value(3).isNull());
        } else {
            EXPECT_EQ(rows->text(3), QStringLiteral("D'Ouro'); DROP TABLE Kardex;--"));
        }
    }
    EXPECT_EQ(n, 250);
}

TEST_P(BatchInsertTest, RefusesRowsOfTheWrongSizeAndBadNames)
{
    // Two columns per row, so a one-value row must be refused.
    BatchInsert batch(db(), QStringLiteral("Estoque"), {QStringLiteral("Produto"), QStringLiteral("Qtde")}, 2);
    EXPECT_FALSE(batch.add({1}).ok());
    // The table name carries a second statement; add() must refuse it, and the check that follows
    // shows Estoque was not dropped.
    BatchInsert bad(db(), QStringLiteral("Estoque; DROP TABLE Estoque"), {QStringLiteral("Produto")}, 1);
    EXPECT_FALSE(bad.add({1}).ok());
    EXPECT_TRUE(db().hasTable(QStringLiteral("Estoque")));
}

PDV_DB_TEST_SUITE(BatchInsertTest);
