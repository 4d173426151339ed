// `pdv-admin import Produto` of a generated file, beside the bare bulk
// insert of the same rows (data::BatchInsert) into an empty database: the
// time of each and the process's peak resident size after each. One size
// per run, so the peak belongs to it:
//   pdv_importacao_bench --linhas 100000 [--pg] [--ruim N]
// --ruim N makes line N of the file bad (the import must write nothing).
// With --pg the database is a schema on the server PDV_TEST_PG names.
#include "bancobench.h"
#include "benchdata.h"

#include "admin/csvimport.h"
#include "data/batchinsert.h"
#include "data/transaction.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

using namespace pdv;

namespace {

long picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

QByteArray linha(qint64 codigo)
{
    // Code, name, unit, price with a decimal comma, bar code.
    return QStringLiteral("%1;PRODUTO %2 DA LINHA \"ECONOMICA\";UN;%3,%4;%5\n")
        .arg(codigo)
        .arg(codigo)
        .arg(1 + codigo % 500)
        .arg(codigo % 100, 2, 10, QLatin1Char('0'))
        .arg(bench::productBarCode(codigo))
        .toUtf8();
}

void escrever(const QString &arquivo, qint64 linhas, qint64 ruim)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(arquivo));
    f.write("Codigo;Nome;Unidade;Preco_Produto;Codigo_Barra\n");
    for (qint64 c = 1; c <= linhas; ++c)
        f.write(c + 1 == ruim ? QByteArray("x;sem numero;UN;1,00;1\n") : linha(c));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 linhas = args.contains(QStringLiteral("--linhas"))
        ? args.value(args.indexOf(QStringLiteral("--linhas")) + 1).toLongLong()
        : 100000;
    const qint64 ruim = args.contains(QStringLiteral("--ruim"))
        ? args.value(args.indexOf(QStringLiteral("--ruim")) + 1).toLongLong()
        : 0;
    const data::Engine engine = args.contains(QStringLiteral("--pg")) ? data::Engine::PostgreSQL : data::Engine::SQLite;

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("produtos.csv"));
    escrever(arquivo, linhas, ruim);
    const long antes = picoMb();

    auto banco = bench::novoBanco(engine, QStringLiteral("importacao"));
    QElapsedTimer t;
    t.start();
    auto r = admin::importCsvFile(*banco->db, QStringLiteral("Produto"), arquivo);
    const qint64 ms = t.elapsed();
    auto gravados = banco->db->scalar(QStringLiteral("SELECT count(*) FROM Produto"));
    qInfo("%s, %lld lines: import %lld ms (%s), %lld rows in Produto, peak RSS %ld MB (%ld MB before)",
          engine == data::Engine::SQLite ? "SQLite" : "PostgreSQL", linhas, ms, r ? "ok" : qPrintable(r.message()),
          gravados ? data::integerOf(*gravados) : -1, picoMb(), antes);
    // The bare insert of the same rows, in one transaction.
    {
        auto banco = bench::novoBanco(engine, QStringLiteral("importacao_nua"));
        if (!banco)
            qFatal("PDV_TEST_PG not set");
        QElapsedTimer t;
        t.start();
        data::Transaction tx(*banco->db);
        data::BatchInsert produtos(*banco->db, QStringLiteral("Produto"),
                                   {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Unidade"),
                                    QStringLiteral("Preco_Produto"), QStringLiteral("Codigo_Barra")});
        for (qint64 c = 1; c <= linhas; ++c)
            bench::exigir(
                produtos.add({c, QStringLiteral("PRODUTO %1 DA LINHA \"ECONOMICA\"").arg(c), QStringLiteral("UN"),
                              double(1 + c % 500) + double(c % 100) / 100.0, bench::productBarCode(c)}));
        bench::exigir(produtos.finish());
        bench::exigir(tx.commit());
        qInfo("%s, %lld lines: bare insert %lld ms, peak RSS %ld MB",
              engine == data::Engine::SQLite ? "SQLite" : "PostgreSQL", linhas, qint64(t.elapsed()), picoMb());
    }

    return 0;
}
