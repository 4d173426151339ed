// One pass of the pump controller import over 16 pumps holding 5 000
// fuellings each, every one already imported: with no file changed (the
// pass must not read any file again), with every file touched but holding
// the same records (each is read and checked against what was imported),
// and with one new fuelling in each file (read, checked, 16 inserted).
//
//   build/bench/pdv_posto_bench

#include "data/schema.h"
#include "posto/importacaobombas.h"

#include "arquivoteste.h"
#include "benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pdv;

namespace {

// The first pass must insert kBombas * kAbastecimentos = 16 * 5 000 = 80 000 fuellings before any
// timed pass runs.
constexpr int kBombas = 16;
constexpr int kAbastecimentos = 5000;

// Members are destroyed in reverse order, so importacao and db go before dir removes the temporary
// folder that holds the database file and the pump files.
struct Posto {
    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
    QString pasta;
    // Each pump's records are kept in memory, indexed by pump number minus one, so the append
    // benchmark can rewrite a whole file with one more record.
    QList<QList<test::RegistroTeste>> arquivos;
    std::unique_ptr<posto::ImportacaoBombas> importacao;

    // The file name matches the Arquivo_IONICS value inserted for the same pump, which ties each
    // file to its Posto_Bomba row.
    QString arquivo(int bomba) const { return QDir(pasta).filePath(QStringLiteral("bomba%1.dbf").arg(bomba)); }
};

// Stops the whole run through qFatal with the label, so a pass that returns other counts fails
// loudly instead of timing different work.
void exigir(bool ok, const char *o_que)
{
    if (!ok)
        qFatal("%s", o_que);
}

// Shared by all three benchmarks and built on first use. The callback in main resets it.
std::unique_ptr<Posto> g_posto;

// The database, the 16 files and a first pass that imports them all.
Posto &posto()
{
    if (g_posto)
        return *g_posto;
    g_posto = std::make_unique<Posto>();
    Posto &p = *g_posto;
    auto aberto = data::Database::open(data::DbConfig::fromLocation(p.dir.filePath(QStringLiteral("posto.db"))),
                                       data::Database::OpenMode::Create);
    exigir(aberto.ok(), "database");
    p.db = std::move(aberto).value();
    exigir(data::createSchema(*p.db, 1).ok(), "schema");
    p.pasta = p.dir.filePath(QStringLiteral("ionics"));
    QDir().mkpath(p.pasta);
    // Record i of pump b is stamped i * 97 + b seconds after this start, so pump 3, record 2 is
    // 197 s after it: times rise inside each file and differ between pumps.
    const QDateTime inicio(QDate(2026, 1, 1), QTime(6, 0));
    for (int b = 1; b <= kBombas; ++b) {
        exigir(p.db->exec(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Descricao, Tanque, Arquivo_IONICS)"
                                         " VALUES (?, ?, 1, ?)"),
                          {b, QStringLiteral("BOMBA %1").arg(b), QStringLiteral("bomba%1.dbf").arg(b)})
                   .ok(),
               "pump");
        QList<test::RegistroTeste> registros;
        for (int i = 0; i < kAbastecimentos; ++i)
            registros << test::RegistroTeste{inicio.addSecs(qint64(i) * 97 + b), double(10 + i % 40), 61.9 + i % 200};
        exigir(test::escreverArquivoBomba(p.arquivo(b), registros), "file");
        p.arquivos << registros;
    }
    // The same importer serves every later pass. It is created only after all 16 files are
    // written.
    p.importacao = std::make_unique<posto::ImportacaoBombas>(*p.db, p.pasta);
    auto r = p.importacao->importar();
    // The timed passes below expect everything to be imported already, so the setup pass must
    // insert every record.
    exigir(r.ok() && r->inseridos == kBombas * kAbastecimentos, "first import");
    return p;
}

void BM_ImportacaoSemMudanca(benchmark::State &state)
{
    Posto &p = posto();
    for (auto _ : state) {
        auto r = p.importacao->importar();
        // Every iteration must read zero files. Reading any file fails the run.
        exigir(r.ok() && r->arquivosLidos == 0, "unchanged pass");
    }
}

void BM_ImportacaoArquivosTocados(benchmark::State &state)
{
    Posto &p = posto();
    // Starts at the current time and moves one second per iteration, so each touch gives every
    // file a modification time it has not had before. That work stays outside the timing.
    QDateTime quando = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        quando = quando.addSecs(1);
        for (int b = 1; b <= kBombas; ++b) {
            QFile f(p.arquivo(b));
            // The file is opened before setFileTime, which works only on an open file. Its
            // contents stay as they are.
            exigir(f.open(QIODevice::ReadWrite) && f.setFileTime(quando, QFileDevice::FileModificationTime), "touch");
        }
        state.ResumeTiming();
        auto r = p.importacao->importar();
        // All 16 files are read, but their records match what was imported, so nothing is
        // inserted.
        exigir(r.ok() && r->arquivosLidos == kBombas && r->inseridos == 0, "touched pass");
    }
}

void BM_ImportacaoUmNovoPorBomba(benchmark::State &state)
{
    Posto &p = posto();
    for (auto _ : state) {
        state.PauseTiming();
        for (int b = 1; b <= kBombas; ++b) {
            auto &registros = p.arquivos[b - 1];
            // The new record comes 61 s after the file's last one, so each file stays in time
            // order. Files grow by one record each iteration: the 20th pass writes 5 020 records
            // per pump.
            registros << test::RegistroTeste{registros.last().data.addSecs(61), 20, 123.4};
            exigir(test::escreverArquivoBomba(p.arquivo(b), registros), "append");
        }
        state.ResumeTiming();
        auto r = p.importacao->importar();
        // Exactly one new fuelling per pump, 16 in all.
        exigir(r.ok() && r->inseridos == kBombas, "new fuellings pass");
    }
}

} // namespace

BENCHMARK(BM_ImportacaoSemMudanca)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportacaoArquivosTocados)->Unit(benchmark::kMillisecond)->Iterations(30);
// The fixed count bounds how far the shared files grow: 20 records per pump.
BENCHMARK(BM_ImportacaoUmNovoPorBomba)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // Hands the benchmark runner a callback that drops the shared fixture, its database and its
    // folder.
    return pdv::bench::rodarBenchmarks(argc, argv, [] { g_posto.reset(); });
}
