// Recording a 10-item cash sale (Finalizar_Venda: number, sale row, items,
// stock, the register's ledger, in one transaction) beside the bare inserts
// of the same rows in one transaction, on SQLite and, when PDV_TEST_PG
// names a server, on PostgreSQL (run through scripts/with-pg.sh).
//
//   scripts/with-pg.sh build/bench/pdv_gravacao_bench

#include "data/transaction.h"
#include "platform/clock.h"
#include "sale/gravacao.h"

#include "bancobench.h"
#include "benchmain.h"
#include "fixedclock.h"
#include "vendabench.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pdv;
using pdv::bench::exigir;

namespace {

const QString kTabela = QStringLiteral("Temp_Venda_BENCH_GRAVACAO");
// Must agree with vendaDeDezItens, which fills items 1 to kItens at 2,50 × n.
constexpr int kItens = 10;

// A database with the schema, ten products with stock, an open register
// and the sale's work table holding the ten items.
std::unique_ptr<bench::BancoBench> g_bancos[2];

// Builds one database per engine on first use, kept in g_bancos[0] for SQLite and g_bancos[1] for
// PostgreSQL. Both benchmarks and all their repeated runs share it. The result is null when
// novoBanco gives null (PostgreSQL without PDV_TEST_PG), and because the slot stays empty, every
// later call tries again.
bench::BancoBench *banco(data::Engine engine)
{
    auto &b = g_bancos[engine == data::Engine::PostgreSQL ? 1 : 0];
    if (b)
        return b.get();
    b = bench::novoBanco(engine, QStringLiteral("gravacao"));
    if (!b)
        return nullptr;
    data::Database &db = *b->db;
    // Register 1 of PDV 1 is opened at 8:00, before the 10:00 the benchmarks' clocks start at.
    exigir(db.exec(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 1, 1, ?)"),
                   {QDateTime(QDate(2025, 3, 1), QTime(8, 0))}));
    bench::vendaDeDezItens(db, kTabela, kItens);
    return b.get();
}

data::Engine motor(const benchmark::State &state)
{
    // Argument 0 selects SQLite and 1 selects PostgreSQL, as registered in motores.
    return state.range(0) == 1 ? data::Engine::PostgreSQL : data::Engine::SQLite;
}

double totalDosItens()
{
    // 2,50 × (1 + … + 10) = 2,50 × 55 = 137,50, the sum of the work table's item totals.
    double t = 0;
    for (int i = 1; i <= kItens; ++i)
        t += 2.5 * i;
    return t;
}

void BM_GravarVenda(benchmark::State &state)
{
    bench::BancoBench *b = banco(motor(state));
    if (!b) {
        state.SkipWithError("PDV_TEST_PG not set");
        return;
    }
    data::Database &db = *b->db;
    // The clock restarts at 10:00 on every run and moves one second per sale, so sales within a
    // run get different times.
    FixedClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    sale::ConfigGravacao cfg;
    const double total = totalDosItens();
    // kAvgIterations divides the statements counted across the loop by the iterations: for
    // example, 4 200 statements over 100 sales report 42.
    const qint64 antes = db.statementCount();
    for (auto _ : state) {
        sale::VendaParaGravar v = bench::vendaEmDinheiro(kTabela, total, kItens);
        Result<sale::VendaGravada> g = sale::Finalizar_Venda(db, v, cfg, clock);
        // On failure the run is marked skipped and the loop stops, but the counter below is still
        // set.
        if (!g) {
            state.SkipWithError(qPrintable(g.message()));
            break;
        }
        clock.advanceSecs(1);
    }
    state.counters["statements/sale"] =
        benchmark::Counter(double(db.statementCount() - antes), benchmark::Counter::kAvgIterations);
}

// The same rows written with no reads and no rules: the sale, its ten items,
// ten stock movements with their stock updates, the number and the ledger's
// cash and change rows.
void BM_InsercoesNuas(benchmark::State &state)
{
    bench::BancoBench *b = banco(motor(state));
    if (!b) {
        state.SkipWithError("PDV_TEST_PG not set");
        return;
    }
    data::Database &db = *b->db;
    const QDateTime agora(QDate(2025, 3, 1), QTime(10, 0));
    // The cash given is total + 10 and the change is 10, so 147,50 is paid and 10 is given back.
    const double total = totalDosItens();
    // The harness runs this more than once: codes go on from the last run.
    static qint64 codigo = 9000000;
    const qint64 antes = db.statementCount();
    for (auto _ : state) {
        // Every sale gets a new Codigo. Because codigo is static, the numbers continue across runs
        // and across both engines.
        ++codigo;
        // One transaction per sale. If any statement fails, the loop breaks before commit.
        data::Transaction t(db);
        Status s =
            db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = ? WHERE Numero_PDV = 1"), {codigo});
        // Each step runs only while s is still good, so s holds the first error.
        if (s)
            s = db.exec(
                QStringLiteral(
                    "INSERT INTO Venda (Codigo, Data, Cliente, Vendedor, Itens, Volumes, Valor, Desconto,"
                    " Valor_Final, Cancelada, Operador, Caixa, Valor_Dinheiro, Valor_Cheque_Vista,"
                    " Valor_Cheque_Prazo, Valor_Cartao, Valor_Ticket, Valor_Cliente, Valor_Troco, PDV,"
                    " Caixa_Interno, Deposito, Cupom_Fiscal, Codigo_Cupom_Fiscal, Condicao_Pagamento,"
                    " Cliente_Delivery, Nome_Cliente, CPF_Cliente, Cod_Veiculo, Km, Tipo_Impressao, Acrescimo,"
                    " Venda_Preco_Custo, Qtde_Ponto, Valor_Ponto, Valor_Contra_Vale, CDC, CDC_Dias, Vista_Prazo,"
                    " Numero_Entrega) VALUES (?, ?, 0, 1, ?, ?, ?, 0, ?, 'N', 1, 1, ?, 0, 0, 0, 0, 0, 10, 1, 0,"
                    " 1, 'S', NULL, 0, NULL, '', '', 0, 0, 'F', 0, 'N', 0, 0, 0, NULL, NULL, 'P', 0)"),
                {codigo, agora, kItens, kItens, total, total, total + 10});
        // Each item writes an item row, a Kardex row and a stock update, so 30 statements. With
        // the number update, the sale and the two ledger rows, that makes 34 before the commit.
        for (int i = 1; s && i <= kItens; ++i) {
            s = db.exec(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario,"
                                       " Valor_Total, Valor_Custo, Comissao, Cancelado, Atendimento, Vendedor, Bomba,"
                                       " Lista_Preco, Valor_Venda, Fator, Observacao, Preco_Desconto)"
                                       " VALUES (?, ?, ?, 1, ?, ?, ?, 0, 'N', 0, 1, 0, 999999, ?, 1, '', ?)"),
                        {codigo, i, i, 2.5 * i, 2.5 * i, 1.5 * i, 2.5 * i, 2.5 * i});
            if (s)
                s = db.exec(QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem,"
                                           " Tela) VALUES (?, 1, 0, 1, 'S', ?, '2', 'Venda')"),
                            {i, agora});
            // Stock starts at 1 000 000 from vendaDeDezItens, so repeated runs keep decrementing
            // that same value.
            if (s)
                s = db.exec(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - 1 WHERE Produto = ? AND Deposito = 1"),
                            {i});
        }
        // First ledger row: the whole amount paid (total + 10).
        if (s)
            s = db.exec(
                QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                               " VALUES (1, 1, ?, 'V', ?, ?, 1)"),
                {agora, codigo, total + 10});
        // Second ledger row: the 10 of change.
        if (s)
            s = db.exec(
                QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                               " VALUES (1, 1, ?, 'T', ?, 10, 1)"),
                {agora, codigo});
        if (s)
            s = t.commit();
        if (!s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
    }
    state.counters["statements/sale"] =
        benchmark::Counter(double(db.statementCount() - antes), benchmark::Counter::kAvgIterations);
}

void motores(benchmark::internal::Benchmark *b)
{
    // ArgName labels the runs postgres:0 and postgres:1. Each run lasts at least one second and is
    // reported in microseconds.
    b->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}

// The benchmarks run in registration order on the shared databases, so the rows written by
// BM_InsercoesNuas are already in the tables when BM_GravarVenda runs.
BENCHMARK(BM_InsercoesNuas)->Apply(motores);
BENCHMARK(BM_GravarVenda)->Apply(motores);

} // namespace

int main(int argc, char **argv)
{
    // The cached databases are reset while QCoreApplication still exists; BancoBench's destructor
    // also drops the PostgreSQL schema.
    return pdv::bench::rodarBenchmarks(argc, argv, [] {
        for (auto &b : g_bancos)
            b.reset();
    });
}
