// A shop's tills on one PostgreSQL: 1, 4, 8 and 16 terminal processes
// (pdv_terminal_bench) record 10-item sales at once through the program's
// recording, beside the same number of clients writing the same rows with
// bare inserts. Every sale takes the same ten products, as a Saturday's
// best-sellers would. Prints total sales per second, the median and the
// worst terminal's 99th percentile of one recording, and checks afterwards
// that no two sales, receivables or registers share a number and that the
// stock and its history add up.
//
//   scripts/with-pg.sh build/bench/pdv_terminais_bench [sales per terminal] [terminal counts...]
//
// Terminal numbers are single digits: beyond nine, processes share a
// number (and its sequence), each with its own user's register.

#include "data/database.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

using namespace pdv;

namespace {

constexpr int kProdutos = 10;
constexpr double kEstoqueInicial = 10000000;

struct Medida {
    qint64 vendas = 0;
    double porSegundo = 0;
    qint64 p50 = 0; // median of the terminals' medians, us
    qint64 p99 = 0; // the worst terminal's 99th percentile, us
    qint64 maximo = 0;
    int repeticoes = 0;
    QString verificacao;
};

void exigir(const Status &s)
{
    if (!s)
        qFatal("%s", qPrintable(s.message()));
}

qint64 inteiro(data::Database &db, const QString &sql, const QVariantList &valores = {})
{
    auto r = db.scalar(sql, valores);
    exigir(r ? Status{} : Status(r.error()));
    return data::integerOf(*r);
}

// What must hold after the recordings: numbers unique, stock exact, and
// each Kardex row of a product with its own previous stock.
QString verificar(data::Database &db, qint64 vendas, bool programa)
{
    QStringList falhas;
    const auto unico = [&](const QString &tabela, const QString &coluna) {
        const qint64 todos = inteiro(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
        const qint64 distintos = inteiro(db, QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2").arg(coluna, tabela));
        if (todos != distintos)
            falhas << QStringLiteral("%1: %2 rows, %3 numbers").arg(tabela).arg(todos).arg(distintos);
        return todos;
    };
    if (unico(QStringLiteral("Venda"), QStringLiteral("Codigo")) != vendas)
        falhas << QStringLiteral("Venda: not %1 rows").arg(vendas);
    if (programa) {
        unico(QStringLiteral("Contas_Receber"), QStringLiteral("Codigo"));
        unico(QStringLiteral("Caixa_PDV"), QStringLiteral("Caixa"));
    }
    for (int p = 1; p <= kProdutos; ++p) {
        const qint64 estoque =
            inteiro(db, QStringLiteral("SELECT ROUND(Qtde) FROM Estoque WHERE Produto = ? AND Deposito = 1"), {p});
        if (estoque != qint64(kEstoqueInicial) - vendas)
            falhas << QStringLiteral("stock of %1: %2").arg(p).arg(estoque);
        if (programa
            && inteiro(db, QStringLiteral("SELECT COUNT(DISTINCT Anterior) FROM Kardex WHERE Produto = ?"), {p})
                != vendas)
            falhas << QStringLiteral("Kardex of %1: repeated previous stock").arg(p);
    }
    return falhas.isEmpty() ? QStringLiteral("ok") : falhas.join(QStringLiteral("; "));
}

Medida medir(const QString &local, bool programa, int terminais, int vendasPorTerminal)
{
    const QString esquema = QStringLiteral("bench_terminais_%1_%2_%3")
                                .arg(programa ? QStringLiteral("venda") : QStringLiteral("nuas"))
                                .arg(terminais)
                                .arg(QCoreApplication::applicationPid());
    data::DbConfig config = data::DbConfig::fromLocation(local);
    config.schema = esquema;
    Medida m;
    {
        auto aberto = data::Database::open(config, data::Database::OpenMode::Create);
        exigir(aberto ? Status{} : Status(aberto.error()));
        data::Database &db = **aberto;
        auto esquemaFeito = data::createSchema(db, 1);
        exigir(esquemaFeito ? Status{} : Status(esquemaFeito.error()));
        for (int t = 2; t <= 9; ++t)
            exigir(
                db.exec(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (?, 0)"), {t}));
        exigir(db.exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (55, 'CLIENTE')")));
        for (int p = 1; p <= kProdutos; ++p) {
            exigir(db.exec(
                QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto, Preco_Custo) VALUES (?, ?, ?, ?)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), 2.5 * p, 1.5 * p}));
            exigir(db.exec(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, ?, ?)"),
                           {p, kEstoqueInicial}));
        }
    }

    const QString programaTerminal =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pdv_terminal_bench"));
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < terminais; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programaTerminal,
                 {local, esquema, programa ? QStringLiteral("venda") : QStringLiteral("nuas"), QString::number(i),
                  QString::number(i % 9 + 1), QString::number(vendasPorTerminal)});
        processos.push_back(std::move(p));
    }
    // Everyone ready (connected, register open, sale rung up), then all go.
    for (auto &p : processos) {
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(60000))
                qFatal("a terminal did not get ready");
        }
        if (p->readLine().trimmed() != "PRONTO")
            qFatal("a terminal did not get ready");
    }
    for (auto &p : processos) {
        p->write("\n");
        p->waitForBytesWritten();
    }

    qint64 inicio = std::numeric_limits<qint64>::max();
    qint64 fim = 0;
    std::vector<qint64> medianas;
    for (auto &p : processos) {
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            qFatal("a terminal failed");
        const QList<QByteArray> campos = p->readAll().trimmed().split(' ');
        if (campos.size() != 8 || campos.at(0) != "RESULTADO")
            qFatal("a terminal gave no result");
        m.vendas += campos.at(1).toLongLong();
        inicio = std::min(inicio, campos.at(2).toLongLong());
        fim = std::max(fim, campos.at(3).toLongLong());
        medianas.push_back(campos.at(4).toLongLong());
        m.p99 = std::max(m.p99, campos.at(5).toLongLong());
        m.maximo = std::max(m.maximo, campos.at(6).toLongLong());
        m.repeticoes += campos.at(7).toInt();
    }
    std::sort(medianas.begin(), medianas.end());
    m.p50 = medianas.at(medianas.size() / 2);
    m.porSegundo = double(m.vendas) / (double(fim - inicio) / 1e9);

    auto aberto = data::Database::open(config);
    exigir(aberto ? Status{} : Status(aberto.error()));
    m.verificacao = verificar(**aberto, m.vendas, programa);
    exigir((*aberto)->exec(QStringLiteral("SET client_min_messages TO warning")));
    exigir((*aberto)->exec(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE")));
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString local = qEnvironmentVariable("PDV_TEST_PG");
    if (local.isEmpty()) {
        std::fprintf(stderr, "PDV_TEST_PG is not set (run through scripts/with-pg.sh)\n");
        return 64;
    }
    const QStringList args = app.arguments();
    const int vendas = args.size() > 1 ? args.at(1).toInt() : 200;
    QList<int> contagens;
    for (int i = 2; i < args.size(); ++i)
        contagens << args.at(i).toInt();
    if (contagens.isEmpty())
        contagens = {1, 4, 8, 16};

    std::printf("%-9s %9s %8s %11s %9s %13s %10s %8s  %s\n", "path", "terminals", "sales", "sales/s", "p50 ms",
                "worst p99 ms", "max ms", "retries", "check");
    for (int n : contagens) {
        for (bool programa : {false, true}) {
            const Medida m = medir(local, programa, n, vendas);
            std::printf("%-9s %9d %8lld %11.0f %9.2f %13.2f %10.2f %8d  %s\n", programa ? "recording" : "bare", n,
                        static_cast<long long>(m.vendas), m.porSegundo, double(m.p50) / 1000, double(m.p99) / 1000,
                        double(m.maximo) / 1000, m.repeticoes, qPrintable(m.verificacao));
            std::fflush(stdout);
        }
    }
    return 0;
}
