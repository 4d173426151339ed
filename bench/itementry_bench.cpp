// The whole path of one scanned item (lookup, pricing, work-table insert,
// sale total) beside the bare indexed SELECT of the same product and that
// SELECT plus one work-table insert, at 1 000, 100 000 and 1 000 000
// products on SQLite. Each database is made once and shared by the three.
#include "benchdata.h"

#include "data/schema.h"
#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/waiter.h"
#include "sale/itementry.h"
#include "sale/textocupomrecibo.h"

#include "benchmain.h"
#include "fixedclock.h"
#include "recordingwaiter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace pdv;

namespace {

// Created in each cached database by banco and used as the sale's work table.
const QString kTabela = QStringLiteral("Temp_Venda_BENCH1");
// Items per sale: the work table is emptied (outside the timing) after
// this many, as a new sale does.
constexpr int kItensPorVenda = 40;

// dir is declared before db, so db is destroyed first and the SQLite file is closed before its
// folder is removed.
struct Banco {
    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
};

// A static map keeps one database per product count, shared by all three benchmarks. The first
// call for a size builds it: schema, products, work table and ANALYZE. Because this happens before
// the timed loop, generating up to a million products is not timed.
Banco &banco(qint64 produtos)
{
    static std::map<qint64, std::unique_ptr<Banco>> bancos;
    auto &b = bancos[produtos];
    if (b)
        return *b;
    b = std::make_unique<Banco>();
    auto opened = data::Database::open(data::DbConfig::fromLocation(b->dir.filePath(QStringLiteral("bench.db"))),
                                       data::Database::OpenMode::Create);
    if (!opened)
        qFatal("%s", qPrintable(opened.message()));
    b->db = std::move(opened).value();
    if (auto s = data::createSchema(*b->db, 1); !s)
        qFatal("%s", qPrintable(s.message()));
    // codigoDaVez assumes the codes run from 1 to produtos.
    if (auto g = bench::generateProducts(*b->db, produtos); !g)
        qFatal("%s", qPrintable(g.message()));
    const QString criar = QStringLiteral(
        "CREATE TABLE %1 (Item REAL, Produto REAL, Nome TEXT, Quantidade REAL, Unitario REAL, Total REAL,"
        " Cancelado TEXT, Preco_Custo REAL, Unidade TEXT, Taxa_Tributaria TEXT, Comissao REAL, Atendimento REAL,"
        " Vendedor REAL, Observacao TEXT, Cliente REAL, Lista_Preco REAL, Fator REAL, Preco_Desconto REAL,"
        " Numero_Entrega REAL)");
    if (auto s = b->db->exec(criar.arg(kTabela)); !s)
        qFatal("%s", qPrintable(s.message()));
    // Gives SQLite's planner statistics on the freshly filled tables before the lookups by
    // Codigo_Barra.
    if (auto s = b->db->exec(QStringLiteral("ANALYZE")); !s)
        qFatal("%s", qPrintable(s.message()));
    return *b;
}

// The codes scanned in turn, spread over the whole catalogue.
QString codigoDaVez(qint64 &n, qint64 produtos)
{
    // The result is always in 1..produtos, and n is updated in place. With 1 000 products, n = 1
    // gives (7919 + 13) % 1000 + 1 = 933, then 933 gives 441. With n up to 1 000 000, the product
    // stays far inside qint64.
    n = (n * 7919 + 13) % produtos + 1;
    return bench::productBarCode(n);
}

void BM_BareLookup(benchmark::State &state)
{
    const qint64 produtos = state.range(0);
    data::Database &db = *banco(produtos).db;
    const QString sql = QStringLiteral("SELECT * FROM Produto WHERE Codigo_Barra = ?");
    qint64 n = 1;
    for (auto _ : state) {
        auto rows = db.select(sql, {codigoDaVez(n, produtos)});
        // A lookup that returns no row marks the run as skipped, but the loop here does not break.
        if (!rows || !rows->next())
            state.SkipWithError("product not found");
    }
}

void BM_BareLookupAndInsert(benchmark::State &state)
{
    const qint64 produtos = state.range(0);
    data::Database &db = *banco(produtos).db;
    const QString sql = QStringLiteral("SELECT * FROM Produto WHERE Codigo_Barra = ?");
    const QString inserir =
        QStringLiteral(
            "INSERT INTO %1 (Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado, Preco_Custo, Unidade,"
            " Taxa_Tributaria, Atendimento, Vendedor, Observacao, Cliente, Lista_Preco, Fator, Preco_Desconto)"
            " VALUES (?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(kTabela);
    qint64 n = 1;
    int item = 0;
    // The work table is shared by every run and size of the same database, so rows left by an
    // earlier run are removed before timing.
    if (!db.exec(QStringLiteral("DELETE FROM %1").arg(kTabela)))
        state.SkipWithError("could not empty the work table");
    for (auto _ : state) {
        auto rows = db.select(sql, {codigoDaVez(n, produtos)});
        if (!rows || !rows->next()) {
            state.SkipWithError("product not found");
            break;
        }
        const double preco = rows->number(QStringLiteral("Preco_Produto"));
        // The values follow the column list of inserir: item number, product fields, quantity 1.0,
        // and the price used for Unitario, Total and Preco_Desconto.
        auto s =
            db.exec(inserir,
                    {++item, rows->integer(QStringLiteral("Codigo")), rows->text(QStringLiteral("Nome")), 1.0, preco,
                     preco, rows->number(QStringLiteral("Preco_Custo")), rows->text(QStringLiteral("Unidade")),
                     rows->text(QStringLiteral("Taxa_Tributaria")), 0, 0, QString(), QVariant(), 999999, 1.0, preco});
        if (!s)
            state.SkipWithError("insert failed");
        // After 40 items the table is emptied with the timer paused, and numbering restarts at 1,
        // as in a new sale.
        if (item == kItensPorVenda) {
            state.PauseTiming();
            if (!db.exec(QStringLiteral("DELETE FROM %1").arg(kTabela)))
                state.SkipWithError("could not empty the work table");
            item = 0;
            state.ResumeTiming();
        }
    }
}

void BM_ScannedItem(benchmark::State &state)
{
    const qint64 produtos = state.range(0);
    data::Database &db = *banco(produtos).db;
    data::Sessao sessao;
    sessao.tabelaVenda = kTabela;
    sessao.tipoDocumento = QStringLiteral("X");
    FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    RecordingWaiter waiter;
    // The receipt builder the program puts on screen and on paper.
    documents::CupomConfig cupom;
    cupom.cabecalho = QStringList{QStringLiteral("MERCADO BENCH"), QStringLiteral("RUA DO TESTE, 1")};
    sale::TextoCupomRecibo texto(cupom, clock);
    // EntradaServicos holds pointers to db, sessao, texto and waiter. All of them are locals of
    // this function, so they outlive entrada.
    sale::EntradaServicos s;
    s.db = &db;
    s.sessao = &sessao;
    s.textoCupom = &texto;
    s.waiter = &waiter;
    sale::EntradaItem entrada(s, sale::ItemConfig{});
    // Starts the first sale outside the timed loop.
    entrada.novaVenda();
    const qint64 antes = db.statementCount();
    qint64 n = 1;
    for (auto _ : state) {
        // Each iteration types the next bar code into the product field, and sairProduto runs the
        // whole item path.
        entrada.campos().produto = codigoDaVez(n, produtos);
        const sale::Passo p = entrada.sairProduto();
        if (!p.adicionado) {
            state.SkipWithError("item not added");
            break;
        }
        // When the item counter reaches 40, a new sale is started with the timer paused.
        if (entrada.contadorItens() == kItensPorVenda) {
            state.PauseTiming();
            entrada.novaVenda();
            state.ResumeTiming();
        }
    }
    state.counters["statements/item"] =
        benchmark::Counter(double(db.statementCount() - antes), benchmark::Counter::kAvgIterations);
}

void tamanhos(benchmark::internal::Benchmark *b)
{
    // Each size runs all three benchmarks; the 1 000 000-product database is generated once, on
    // its first use.
    b->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
}

// This runs first for each size, so its first call is the one that builds that size's database.
BENCHMARK(BM_BareLookup)->Apply(tamanhos);
BENCHMARK(BM_BareLookupAndInsert)->Apply(tamanhos);
BENCHMARK(BM_ScannedItem)->Apply(tamanhos);

} // namespace

int main(int argc, char **argv)
{
    // No release callback is passed; the cached databases stay in the static map inside banco.
    return pdv::bench::rodarBenchmarks(argc, argv);
}
