// The search window's product search by name (SearchService, as P_Procur
// runs it: begins-with and contains) at 1 000, 100 000 and 1 000 000
// products on SQLite and (with PDV_TEST_PG, through scripts/with-pg.sh)
// PostgreSQL, beside the bare read of as many rows through the same data
// layer. Two three-letter fragments: "CAF", which one product in forty
// holds, and "GOI", which only the 20 products added for it hold.
// PDV_BENCH_SEM_INDICE=1 drops the product search index first, to measure
// the search as it was without one.
#include "bancobench.h"
#include "benchdata.h"

#include "benchmain.h"
#include "data/pesquisaprodutos.h"
#include "search/searchrequest.h"
#include "search/searchservice.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <map>

using namespace pdv;

namespace {

// The demo shop's columns of the search window.
void configurarColunas(data::Database &db)
{
    const struct {
        const char *column;
        const char *title;
    } colunas[] = {{"Codigo", "Código"}, {"Nome", "Descrição"}, {"Preco_Produto", "Preço"},
                   {"Qtde", "Estoque"},  {"Unidade", "Un"},     {"Codigo_Barra", "Código de Barras"}};
    int ordem = 1;
    for (const auto &c : colunas)
        bench::exigir(db.exec(QStringLiteral("INSERT INTO Configuracao_Procura (Nome_Banco, Nome_Fantasia, Tamanho, "
                                             "Ordem, Aparecer) VALUES (?, ?, 1000, ?, 'S')"),
                              {QLatin1String(c.column), QString::fromUtf8(c.title), ordem++}));
}

void semIndice(data::Database &db)
{
    if (db.isPostgres()) {
        for (const char *c : {"Nome", "Referencia", "Codigo_Barra"})
            bench::exigir(db.exec(QStringLiteral("DROP INDEX IF EXISTS Produto_Pesquisa_%1").arg(QLatin1String(c))));
        return;
    }
    for (const char *t : {"Produto_Pesquisa_Inclusao", "Produto_Pesquisa_Alteracao", "Produto_Pesquisa_Exclusao"})
        bench::exigir(db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t))));
    bench::exigir(db.exec(QStringLiteral("DROP TABLE IF EXISTS Produto_Pesquisa")));
    bench::exigir(db.exec(QStringLiteral("DROP TABLE IF EXISTS Produto_Pesquisa_Pendente")));
}

// Each database is made once and kept for every case that uses it.
std::map<std::pair<int, qint64>, std::unique_ptr<bench::BancoBench>> &bancos()
{
    static std::map<std::pair<int, qint64>, std::unique_ptr<bench::BancoBench>> todos;
    return todos;
}

std::unique_ptr<bench::BancoBench> &banco(data::Engine engine, qint64 produtos)
{
    auto &b = bancos()[{int(engine), produtos}];
    if (b)
        return b;
    b = bench::novoBanco(engine, QStringLiteral("pesquisa%1").arg(produtos));
    if (!b)
        return b;
    data::Database &db = *b->db;
    configurarColunas(db);
    // The index is made after the products, as on a shop's first start with
    // this version (and faster than kept up row by row).
    semIndice(db);
    auto gerados = bench::generateProducts(db, produtos);
    if (!gerados)
        qFatal("%s", qPrintable(gerados.message()));
    for (int i = 1; i <= 20; ++i)
        bench::exigir(db.exec(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Codigo_Barra, "
                                             "Inativo) VALUES (?, ?, 'UN', 4.5, ?, 'N')"),
                              {gerados->first + gerados->count + i, QStringLiteral("GOIABADA CASCÃO %1").arg(i),
                               bench::productBarCode(gerados->first + gerados->count + i)}));
    if (qEnvironmentVariableIntValue("PDV_BENCH_SEM_INDICE") != 1) {
        QElapsedTimer t;
        t.start();
        data::prepararPesquisaProdutos(db);
        qInfo("%s, %lld products: search index made in %lld ms", db.isPostgres() ? "PostgreSQL" : "SQLite",
              qint64(produtos), qint64(t.elapsed()));
    }
    bench::exigir(db.exec(QStringLiteral("ANALYZE")));
    return b;
}

data::Configuracao configuracao(bool contem)
{
    data::Configuracao c;
    c.set(QStringLiteral("Casas_Decimais_Valor"), QStringLiteral("2"));
    c.set(QStringLiteral("Casas_Decimais_Qtde"), QStringLiteral("0"));
    c.set(QStringLiteral("Roteador"), QStringLiteral("N"));
    c.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("N"));
    c.set(QStringLiteral("Tela_Consulta"), contem ? QStringLiteral("S") : QStringLiteral("N"));
    return c;
}

const char *fragmento(qint64 qual)
{
    return qual == 0 ? "CAF" : "GOI";
}

// One case's database, settings and search (state.range: 0 engine, 0
// SQLite and 1 PostgreSQL; 1 products; 2 fragment; 3 contains (1) or
// begins-with (0)). Null when it cannot run.
struct Caso {
    data::Database *db = nullptr;
    data::Configuracao config;
    search::SearchRequest pedido;
    QString texto;

    search::SearchOutcome pesquisar()
    {
        return search::SearchService(search::SearchEnvironment{db, &config, {}, 1}).search(pedido, texto);
    }
};

std::unique_ptr<Caso> caso(benchmark::State &state)
{
    auto &b = banco(data::Engine(state.range(0)), state.range(1));
    if (!b) {
        state.SkipWithError("PDV_TEST_PG not set");
        return nullptr;
    }
    auto c = std::make_unique<Caso>();
    c->db = b->db.get();
    c->config = configuracao(state.range(3) == 1);
    c->texto = QLatin1String(fragmento(state.range(2)));
    auto pedido = search::productSearch(*c->db, c->config);
    if (!pedido || !*pedido) {
        state.SkipWithError("no product search");
        return nullptr;
    }
    c->pedido = **pedido;
    return c;
}

void BM_Pesquisa(benchmark::State &state)
{
    const std::unique_ptr<Caso> c = caso(state);
    if (!c)
        return;
    qsizetype linhas = 0;
    for (auto _ : state) {
        const search::SearchOutcome r = c->pesquisar();
        if (r.kind == search::SearchOutcome::Failed) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        linhas = r.rows.size();
    }
    state.counters["rows"] = double(linhas);
}

// The same number of rows as the search finds, with the same columns and
// order, read by a range of codes: what returning them costs at least.
void BM_LeituraNua(benchmark::State &state)
{
    const std::unique_ptr<Caso> c = caso(state);
    if (!c)
        return;
    const qsizetype achados = c->pesquisar().rows.size();
    const QString sql = QStringLiteral("SELECT P.Codigo, P.Nome, P.Preco_Produto, E.Qtde, P.Unidade, P.Codigo_Barra "
                                       "FROM Produto P LEFT JOIN Estoque E ON E.Produto = P.Codigo "
                                       "WHERE P.Codigo BETWEEN ? AND ? ORDER BY P.Nome");
    qsizetype linhas = 0;
    for (auto _ : state) {
        auto rows = c->db->select(sql, {1, qint64(achados)});
        if (!rows) {
            state.SkipWithError("select failed");
            break;
        }
        linhas = 0;
        while (rows->next()) {
            for (int j = 0; j < rows->columnCount(); ++j)
                benchmark::DoNotOptimize(rows->value(j));
            ++linhas;
        }
    }
    state.counters["rows"] = double(linhas);
}

void casos(benchmark::internal::Benchmark *b)
{
    for (int engine : {0, 1})
        for (qint64 produtos : {1000, 100000, 1000000})
            for (int frag : {0, 1})
                for (int contem : {1, 0})
                    b->Args({engine, produtos, frag, contem});
    b->ArgNames({"pg", "produtos", "goi", "contem"})->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

BENCHMARK(BM_LeituraNua)->Apply(casos);
BENCHMARK(BM_Pesquisa)->Apply(casos);

} // namespace

int main(int argc, char **argv)
{
    // The PostgreSQL schemas are dropped while the application still runs.
    return pdv::bench::rodarBenchmarks(argc, argv, [] { bancos().clear(); });
}
