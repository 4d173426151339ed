// Benchmarks of the data layer on generated products: the bar-code lookup
// the sale screen runs for every scanned item, the same indexed lookup
// through the data layer beside SQLite's own C API on the same file, and
// the generator itself.
#include "benchdata.h"

#include "benchmain.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

using namespace pdv;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;

    explicit Fixture(qint64 products)
    {
        auto opened = data::Database::open(data::DbConfig::fromLocation(dir.filePath(QStringLiteral("bench.db"))),
                                           data::Database::OpenMode::Create);
        if (!opened)
            qFatal("%s", qPrintable(opened.message()));
        db = std::move(opened).value();
        if (auto s = data::createSchema(*db, 1); !s)
            qFatal("%s", qPrintable(s.message()));
        if (auto g = bench::generateProducts(*db, products); !g)
            qFatal("%s", qPrintable(g.message()));
    }
};

// One database per size, shared by the side-by-side lookups.
std::map<qint64, std::unique_ptr<Fixture>> g_fixtures;

Fixture &shared(qint64 products)
{
    auto &f = g_fixtures[products];
    if (!f)
        f = std::make_unique<Fixture>(products);
    return *f;
}

const char *const kBareLookup = "SELECT * FROM Produto WHERE Codigo_Barra = ?";

// The codes looked up in turn, spread over the whole catalogue.
qint64 nextCode(qint64 n, qint64 products)
{
    return (n * 7919 + 13) % products + 1;
}

// The bare indexed lookup of a scanned product through the data layer: the
// statement, its bound bar code, and three fields read by name, as the sale
// screen reads them.
void BM_DataLayerLookup(benchmark::State &state)
{
    const qint64 products = state.range(0);
    data::Database &db = *shared(products).db;
    const QString sql = QString::fromLatin1(kBareLookup);
    qint64 n = 1;
    double sum = 0;
    for (auto _ : state) {
        n = nextCode(n, products);
        auto rows = db.select(sql, {bench::productBarCode(n)});
        if (!rows || !rows->next()) {
            state.SkipWithError("product not found");
            break;
        }
        sum += double(rows->integer(QStringLiteral("Codigo"))) + rows->number(QStringLiteral("Preco_Produto"));
        benchmark::DoNotOptimize(rows->text(QStringLiteral("Nome")));
    }
    benchmark::DoNotOptimize(sum);
}

// The same lookup through SQLite's C API on the same file: the statement
// prepared once, then bound, stepped, the same three fields read and the
// statement reset (which ends its read, as the data layer's does).
void BM_SqliteCApiLookup(benchmark::State &state)
{
    const qint64 products = state.range(0);
    Fixture &f = shared(products);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(f.db->config().file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("sqlite3_open_v2 failed");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, kBareLookup, -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    int codigo = -1;
    int nome = -1;
    int preco = -1;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const QByteArray name = QByteArray(sqlite3_column_name(stmt, i)).toLower();
        if (name == "codigo")
            codigo = i;
        else if (name == "nome")
            nome = i;
        else if (name == "preco_produto")
            preco = i;
    }
    qint64 n = 1;
    double sum = 0;
    for (auto _ : state) {
        n = nextCode(n, products);
        const QByteArray code = bench::productBarCode(n).toUtf8();
        sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            state.SkipWithError("product not found");
            break;
        }
        sum += double(sqlite3_column_int64(stmt, codigo)) + sqlite3_column_double(stmt, preco);
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, nome))));
        sqlite3_reset(stmt);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCApiLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_DataLayerLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_LookupByBarCode(benchmark::State &state)
{
    const qint64 products = state.range(0);
    Fixture f(products);
    const QString sql = QStringLiteral(
        "SELECT P.*, P.Preco_Produto AS Preco FROM Produto P LEFT JOIN Produto_Barra PB ON PB.Produto = P.Codigo "
        "WHERE P.Codigo_Barra = ? OR PB.Codigo_Barra = ?");
    qint64 code = 1;
    for (auto _ : state) {
        const QString barCode = (code % 2) ? bench::productBarCode(code) : bench::extraBarCode(code);
        auto rows = f.db->select(sql, {barCode, barCode});
        if (!rows || !rows->next())
            state.SkipWithError("product not found");
        code = code % products + 1;
    }
}
BENCHMARK(BM_LookupByBarCode)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same answer in two indexed steps: the product's own bar code, then
// the extra bar codes.
void BM_LookupByBarCodeInSteps(benchmark::State &state)
{
    const qint64 products = state.range(0);
    Fixture f(products);
    const QString own = QStringLiteral("SELECT P.*, P.Preco_Produto AS Preco FROM Produto P WHERE P.Codigo_Barra = ?");
    const QString extra =
        QStringLiteral("SELECT P.*, P.Preco_Produto AS Preco FROM Produto P "
                       "WHERE P.Codigo = (SELECT Produto FROM Produto_Barra WHERE Codigo_Barra = ? LIMIT 1)");
    qint64 code = 1;
    for (auto _ : state) {
        const QString barCode = (code % 2) ? bench::productBarCode(code) : bench::extraBarCode(code);
        auto rows = f.db->select(own, {barCode});
        bool found = rows && rows->next();
        if (!found) {
            rows = f.db->select(extra, {barCode});
            found = rows && rows->next();
        }
        if (!found)
            state.SkipWithError("product not found");
        code = code % products + 1;
    }
}
BENCHMARK(BM_LookupByBarCodeInSteps)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_GenerateProducts(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f(0);
        state.ResumeTiming();
        auto made = bench::generateProducts(*f.db, state.range(0));
        if (!made)
            state.SkipWithError("generation failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateProducts)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pdv::bench::rodarBenchmarks(argc, argv, [] { g_fixtures.clear(); });
}
