/*
 * Runs two threads as two terminals, each on its own connection, and has each take 20 codes with
 * Proximo_Codigo while holding the Venda lock inside a transaction, then insert the code and
 * commit. Codes and errors from both threads go into shared lists guarded by one mutex. The test
 * passes only if no attempt failed, all 40 codes were taken and no code appears twice.
 */
#include "data/codes.h"
#include "data/transaction.h"

#include "dbtest.h"

#include <QSet>

#include <mutex>
#include <thread>

using namespace pdv;
using namespace pdv::data;

class ConcurrencyTest : public test::DbTest {};

// Two terminals taking codes as Max + 1 at the same moment never get the
// same code when each takes it under the table's lock inside its transaction.
TEST_P(ConcurrencyTest, CodesTakenUnderTheLockNeverRepeat)
{
    // The column type is written in each engine's own name.
    const QString type = db().isSqlite() ? QStringLiteral("REAL") : QStringLiteral("double precision");
    run(QStringLiteral("CREATE TABLE Venda (Codigo %1)").arg(type));
    // Guards both taken and errors, which both threads append to.
    std::mutex m;
    QList<QString> taken;
    QStringList errors;
    auto terminal = [&] {
        // Each thread opens a connection of its own, as a separate terminal would.
        auto opened = Database::open(config());
        if (!opened) {
            std::lock_guard g(m);
            errors << opened.message();
            return;
        }
        Database &own = **opened;
        for (int i = 0; i < 20; ++i) {
            Transaction t(own);
            // A failed begin or lock is recorded and that attempt is skipped, so taken ends short
            // of 40 and the test fails.
            if (!t.active() || !t.lock(QStringLiteral("Venda"))) {
                std::lock_guard g(m);
                errors << t.beginStatus().message();
                continue;
            }
            // The maximum is read only after the lock is held, so the other terminal cannot read
            // the same maximum before this one commits its insert.
            auto code = Proximo_Codigo(own, QStringLiteral("Codigo"), QStringLiteral("Venda"));
            if (!code || !own.exec(QStringLiteral("INSERT INTO Venda (Codigo) VALUES (?)"), {code->toInt()})
                || !t.commit()) {
                std::lock_guard g(m);
                errors << QStringLiteral("write failed");
                continue;
            }
            std::lock_guard g(m);
            taken << *code;
        }
    };
    std::thread a(terminal), b(terminal);
    a.join();
    b.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // Two terminals times 20 attempts each.
    EXPECT_EQ(taken.size(), 40);
    // The set is as large as the list only when no code was taken twice.
    EXPECT_EQ(QSet<QString>(taken.begin(), taken.end()).size(), taken.size());
}

PDV_DB_TEST_SUITE(ConcurrencyTest);
