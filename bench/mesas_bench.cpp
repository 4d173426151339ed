// The table map's refresh (every tile's consumption) and its first reading
// (tables, states, consumption) with 50 or 200 tables, three in four of
// them occupied with 20 held items each, on SQLite and, when PDV_TEST_PG
// names a server, on PostgreSQL. The statements per refresh must not grow
// with the tables.
//
//   scripts/with-pg.sh build/bench/pdv_mesas_bench

#include "data/transaction.h"
#include "sale/mapamesas.h"

#include "bancobench.h"
#include "benchmain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace pdv;
using pdv::bench::exigir;

namespace {

constexpr int kItensPorMesa = 20;

std::map<std::pair<int, int>, std::unique_ptr<bench::BancoBench>> g_bancos;

// `mesas` tables; the first three quarters occupied, one in ten of the free
// ones reserved; a service product among the items.
bench::BancoBench *banco(data::Engine engine, int mesas)
{
    auto &b = g_bancos[{engine == data::Engine::PostgreSQL ? 1 : 0, mesas}];
    if (b)
        return b.get();
    b = bench::novoBanco(engine, QStringLiteral("mesas_%1").arg(mesas));
    if (!b)
        return nullptr;
    data::Database &db = *b->db;
    data::Transaction t(db);
    for (int p = 1; p <= kItensPorMesa; ++p)
        exigir(db.exec(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto, Preco_Porcentagem)"
                                      " VALUES (?, ?, ?, ?)"),
                       {p, QStringLiteral("PRATO %1").arg(p), 5 + p, p == kItensPorMesa ? 10 : 0}));
    const int ocupadas = mesas * 3 / 4;
    for (int m = 1; m <= mesas; ++m) {
        exigir(db.exec(QStringLiteral("INSERT INTO Mesa (Codigo, Descricao) VALUES (?, ?)"),
                       {m, QStringLiteral("Mesa %1").arg(m)}));
        if (m > ocupadas) {
            if (m % 10 == 0)
                exigir(db.exec(QStringLiteral("INSERT INTO Mesa_Reserva (Mesa, Cliente) VALUES (?, 'CLIENTE')"), {m}));
            continue;
        }
        for (int i = 1; i <= kItensPorMesa; ++i)
            exigir(db.exec(QStringLiteral("INSERT INTO Venda_Espera (Codigo, Item, Produto, Quantidade, Unitario,"
                                          " Total, Cancelado, Mesa, Data) VALUES (?, ?, ?, 1, ?, ?, 'N', ?, ?)"),
                           {QString::number(m), i, i, 5 + i, 5 + i, m, QStringLiteral("2025-06-07 20:00:00")}));
    }
    exigir(t.commit());
    return b.get();
}

data::Engine motor(const benchmark::State &state)
{
    return state.range(0) == 1 ? data::Engine::PostgreSQL : data::Engine::SQLite;
}

// Runs `ler` (which answers how many tables it saw) once per iteration and
// counts the statements each run takes.
template <typename Ler> void medir(benchmark::State &state, const char *contador, int esperadas, Ler ler)
{
    bench::BancoBench *b = banco(motor(state), int(state.range(1)));
    if (!b) {
        state.SkipWithError("PDV_TEST_PG not set");
        return;
    }
    data::Database &db = *b->db;
    const qint64 antes = db.statementCount();
    for (auto _ : state) {
        Result<int> vistas = ler(db);
        if (!vistas || *vistas != esperadas) {
            state.SkipWithError(vistas ? "wrong count" : qPrintable(vistas.message()));
            break;
        }
    }
    state.counters[contador] =
        benchmark::Counter(double(db.statementCount() - antes), benchmark::Counter::kAvgIterations);
}

// The timer's refresh: every tile's value.
void BM_AtualizarMapa(benchmark::State &state)
{
    medir(state, "statements/refresh", int(state.range(1)) * 3 / 4, [](data::Database &db) -> Result<int> {
        Result<QHash<qint64, double>> r = sale::consumoMesas(db);
        if (!r)
            return r.error();
        return int(r->size());
    });
}

// The map's first reading: tables, occupied, reserved, consumption.
void BM_LerMapa(benchmark::State &state)
{
    medir(state, "statements/read", int(state.range(1)), [](data::Database &db) -> Result<int> {
        Result<QList<sale::MesaMapa>> r = sale::lerMapaMesas(db, db);
        if (!r)
            return r.error();
        return int(r->size());
    });
}

void casos(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"postgres", "mesas"})
        ->Args({0, 50})
        ->Args({0, 200})
        ->Args({1, 50})
        ->Args({1, 200})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
}

BENCHMARK(BM_AtualizarMapa)->Apply(casos);
BENCHMARK(BM_LerMapa)->Apply(casos);

} // namespace

int main(int argc, char **argv)
{
    return pdv::bench::rodarBenchmarks(argc, argv, [] { g_bancos.clear(); });
}
