// The dated migrations of an older SQLite database with many sales: the
// base tables in their first layout, `--vendas` sales (100 000 by default)
// of `--itens` items each (10), brought to the current schema. Prints the
// time the migration took and the peak memory of the process before and
// after it; run it with two sizes to see that the memory does not follow
// the rows (every change is done by the database, no row is held here).
//
//   build/bench/pdv_migracao_bench --vendas 100000 --itens 10

#include "data/batchinsert.h"
#include "data/migracao.h"
#include "data/transaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace pdv;

namespace {

// Reads the peak resident memory of this process through getrusage; ru_maxrss is a high-water
// mark, so a later reading is never below an earlier one.
long picoKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Ends the process with the status message on any failure, so each step of building the database
// either succeeds or stops the run.
void exigir(const Status &s)
{
    if (!s)
        qFatal("%s", qPrintable(s.message()));
}

// Builds the database in its first layout, with REAL codes and no later columns, then fills it
// with 1000 products and `vendas` sales of `itens` items each.
void bancoAntigo(data::Database &db, int vendas, int itens)
{
    const char *tabelas[] = {
        "CREATE TABLE Data_Atualizacao (Data_Atualizacao date)",
        "INSERT INTO Data_Atualizacao VALUES ('2005-09-01')",
        "CREATE TABLE Configuracoes_PDV (Numero_PDV REAL, Porta_Impressora TEXT, Ultimo_Caixa REAL)",
        "INSERT INTO Configuracoes_PDV VALUES (1, 'LPT1:', 0)",
        "CREATE TABLE Produto (Codigo REAL, Nome TEXT, Preco_Produto REAL, Inativo TEXT)",
        "CREATE TABLE Cliente (Codigo REAL, Nome TEXT, Fone TEXT, Inativo TEXT)",
        "CREATE TABLE Venda (Codigo REAL, Data TEXT, Cliente REAL, Vendedor REAL, Valor REAL, Valor_Final REAL)",
        "CREATE TABLE Venda_Item (Venda REAL, Item REAL, Produto REAL, Quantidade REAL, Valor_Total REAL)",
    };
    for (const char *sql : tabelas)
        exigir(db.exec(QString::fromUtf8(sql)));
    // Every insert below runs in this one transaction and is written by the commit at the end.
    data::Transaction tx(db);
    exigir(tx.beginStatus());
    data::BatchInsert produtos(db, QStringLiteral("Produto"),
                               {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Preco_Produto")});
    // Product codes run from 1 to 1000 and price is 1.5 times the code; product 4 costs 6.0.
    for (int p = 1; p <= 1000; ++p)
        exigir(produtos.add({p, QStringLiteral("Produto %1").arg(p), 1.5 * p}));
    exigir(produtos.finish());
    // The sale and item batches are open at the same time, and each sale is added just before its
    // own items.
    data::BatchInsert venda(db, QStringLiteral("Venda"),
                            {QStringLiteral("Codigo"), QStringLiteral("Data"), QStringLiteral("Cliente"),
                             QStringLiteral("Vendedor"), QStringLiteral("Valor"), QStringLiteral("Valor_Final")});
    data::BatchInsert item(db, QStringLiteral("Venda_Item"),
                           {QStringLiteral("Venda"), QStringLiteral("Item"), QStringLiteral("Produto"),
                            QStringLiteral("Quantidade"), QStringLiteral("Valor_Total")});
    const QString data = QStringLiteral("2005-09-02 18:40:00");
    for (int v = 1; v <= vendas; ++v) {
        // For sale 5 with 10 items: customer 5, seller 5, Valor 100.0, Valor_Final 102.0 (v % 3
        // added).
        exigir(venda.add({v, data, v % 500, v % 7, 10.0 * itens, 10.0 * itens + (v % 3)}));
        // (v + i) % 1000 + 1 keeps every item's product within the 1 to 1000 made above; sale 999,
        // item 1 gives product 1.
        for (int i = 1; i <= itens; ++i)
            exigir(item.add({v, i, (v + i) % 1000 + 1, 1, 10.0}));
    }
    // Both batches are finished before the commit, so they still run inside the transaction.
    exigir(venda.finish());
    exigir(item.finish());
    exigir(tx.commit());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("vendas"), QStringLiteral("sales"), QStringLiteral("n"), QStringLiteral("100000")});
    parser.addOption(
        {QStringLiteral("itens"), QStringLiteral("items per sale"), QStringLiteral("n"), QStringLiteral("10")});
    parser.process(app);
    const int vendas = parser.value(QStringLiteral("vendas")).toInt();
    const int itens = parser.value(QStringLiteral("itens")).toInt();

    QTemporaryDir dir;
    const data::DbConfig config = data::DbConfig::fromLocation(dir.filePath(QStringLiteral("antigo.db")));
    auto db = data::Database::open(config, data::Database::OpenMode::Create);
    if (!db)
        qFatal("%s", qPrintable(db.message()));
    bancoAntigo(**db, vendas, itens);
    // Taken after the filling, so it already holds the peak from building the database; the second
    // reading shows only what the migration adds above it.
    const long antes = picoKb();

    data::OpcoesMigracao opcoes;
    opcoes.pastaBanco = dir.path();
    opcoes.pastaBase = dir.path();
    opcoes.hoje = QDate::currentDate();
    QElapsedTimer relogio;
    relogio.start();
    // The timer covers only Atualizar_Banco, not the building of the database.
    auto r = data::Atualizar_Banco(**db, opcoes);
    const qint64 ms = relogio.elapsed();
    if (!r)
        qFatal("%s", qPrintable(r.message()));
    // The second count printed is the total of items, vendas times itens.
    std::printf("vendas %d, itens %d: %lld blocos em %lld ms; memória de pico %ld KiB antes, %ld KiB depois\n", vendas,
                vendas * itens, static_cast<long long>(r->blocos.size()), static_cast<long long>(ms), antes, picoKb());
    return 0;
}
