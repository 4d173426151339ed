// Benchmarks of the data layer on generated products: the bar-code lookup
// the sale screen runs for every scanned item, and the generator itself.
#include "benchdata.h"

#include "data/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
