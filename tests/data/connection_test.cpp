#include "data/database.h"
#include "data/transaction.h"

#include "dbtest.h"

using namespace pdv;
using namespace pdv::data;

// Waits on the database end within their limits, and a connection the
// server dropped comes back on the next try.
class ConnectionTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("CREATE TABLE Venda (Codigo integer, Valor integer)"));
        run(QStringLiteral("INSERT INTO Venda (Codigo, Valor) VALUES (1, 10)"));
    }

    // A connection of its own with short limits.
    std::unique_ptr<Database> openWith(int lockMs, int statementMs = 60000)
    {
        DbConfig c = config();
        c.limits.lockMs = lockMs;
        c.limits.statementMs = statementMs;
        auto opened = Database::open(c);
        EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
        return opened ? std::move(opened).value() : nullptr;
    }

    qint64 count(Database &on, const QString &where = QStringLiteral("1 = 1"))
    {
        auto n = on.scalar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE ") + where);
        EXPECT_TRUE(n.ok()) << n.message().toStdString();
        return n ? integerOf(*n) : -1;
    }
};

// Another terminal holds the writers' lock: the wait ends after the limit
// with a message that says to try again, and the retry once the lock is
// free goes through.
TEST_P(ConnectionTest, LockHeldElsewhereEndsInARetryableError)
{
    auto other = openAnother();
    auto mine = openWith(300);
    ASSERT_TRUE(other && mine);
    {
        Transaction holder(*other);
        ASSERT_TRUE(holder.active());
        ASSERT_TRUE(holder.lock(QStringLiteral("Venda")).ok());

        Transaction t(*mine);
        const Status s = t.active() ? t.lock(QStringLiteral("Venda")) : t.beginStatus();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, Error::Kind::Timeout);
        EXPECT_EQ(s.message(), kBancoOcupado);
    }
    Transaction retry(*mine);
    ASSERT_TRUE(retry.active()) << retry.beginStatus().message().toStdString();
    EXPECT_TRUE(retry.lock(QStringLiteral("Venda")).ok());
    EXPECT_TRUE(mine->exec(QStringLiteral("UPDATE Venda SET Valor = 11 WHERE Codigo = 1")).ok());
    EXPECT_TRUE(retry.commit().ok());
}

// A row another transaction changed and holds: the update waits no longer
// than the limit (PostgreSQL row locks; SQLite has one writer at a time).
TEST_P(ConnectionTest, RowLockedElsewhereEndsInARetryableError)
{
    if (db().isSqlite())
        GTEST_SKIP() << "SQLite locks the whole file: covered by the writers' lock";
    auto other = openAnother();
    auto mine = openWith(300);
    ASSERT_TRUE(other && mine);
    Transaction holder(*other);
    ASSERT_TRUE(other->exec(QStringLiteral("UPDATE Venda SET Valor = 20 WHERE Codigo = 1")).ok());
    const Status s = mine->exec(QStringLiteral("UPDATE Venda SET Valor = 30 WHERE Codigo = 1"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, Error::Kind::Timeout);
    EXPECT_EQ(s.message(), kBancoOcupado);
}

TEST_P(ConnectionTest, StatementPastItsLimitIsCut)
{
    if (db().isSqlite())
        GTEST_SKIP() << "SQLite runs in the program itself; only its lock wait has a limit";
    auto mine = openWith(300, 200);
    ASSERT_TRUE(mine);
    auto shown = mine->scalar(QStringLiteral("SELECT current_setting('statement_timeout')"));
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown->toString(), QStringLiteral("200ms"));
    const Status s = mine->exec(QStringLiteral("SELECT pg_sleep(30)"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, Error::Kind::Timeout);
    EXPECT_EQ(s.message(), kBancoLento);
}

// The server ends this terminal's session (restart, network cut): the next
// transaction opens a new connection with the same schema and limits.
TEST_P(ConnectionTest, LostConnectionIsReopenedOnTheNextTry)
{
    if (db().isSqlite())
        GTEST_SKIP() << "a SQLite file has no connection to lose";
    auto other = openAnother();
    auto mine = openWith(300);
    ASSERT_TRUE(other && mine);
    const auto terminate = [&] {
        auto pid = mine->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.ok());
        // The second argument waits until the session is really gone.
        auto done = other->scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {integerOf(*pid)});
        ASSERT_TRUE(done.ok()) << done.message().toStdString();
        ASSERT_TRUE(done->toBool());
    };

    // Lost while idle: the next transaction reopens and goes through.
    terminate();
    {
        Transaction t(*mine);
        ASSERT_TRUE(t.active()) << t.beginStatus().message().toStdString();
        ASSERT_TRUE(mine->exec(QStringLiteral("INSERT INTO Venda (Codigo, Valor) VALUES (2, 20)")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(count(*other, QStringLiteral("Codigo = 2")), 1);
    auto lockLimit = mine->scalar(QStringLiteral("SELECT current_setting('lock_timeout')"));
    ASSERT_TRUE(lockLimit.ok());
    EXPECT_EQ(lockLimit->toString(), QStringLiteral("300ms"));

    // Lost in the middle of a transaction: that attempt fails whole with
    // the message to try again, and the retry writes once.
    {
        Transaction t(*mine);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(mine->exec(QStringLiteral("INSERT INTO Venda (Codigo, Valor) VALUES (3, 30)")).ok());
        terminate();
        const Status s = mine->exec(QStringLiteral("INSERT INTO Venda (Codigo, Valor) VALUES (4, 40)"));
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, Error::Kind::Timeout);
        EXPECT_EQ(s.message(), kConexaoPerdida);
        EXPECT_TRUE(mine->connectionLost());
    }
    {
        Transaction t(*mine);
        ASSERT_TRUE(t.active()) << t.beginStatus().message().toStdString();
        ASSERT_TRUE(mine->exec(QStringLiteral("INSERT INTO Venda (Codigo, Valor) VALUES (3, 30)")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_FALSE(mine->connectionLost());
    EXPECT_EQ(count(*other, QStringLiteral("Codigo IN (3, 4)")), 1);
}

PDV_DB_TEST_SUITE(ConnectionTest);
