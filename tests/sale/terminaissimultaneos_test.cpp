// A shop's day squeezed: eight terminal processes sell at once on one
// PostgreSQL database while the server drops their connections at random
// points. Whatever happened, every sale confirmed to a cashier is recorded
// whole, none is recorded that was not confirmed, no two sales or
// receivables share a number, and stock and cash add up to the cent.
//
// SOAK_TERMINAIS and SOAK_VENDAS change the size (8 and 200 by default);
// SOAK_QUEDAS=0 sells without dropped connections.

#include "data/database.h"
#include "data/dbconfig.h"
#include "data/schema.h"
#include "data/values.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace pdv;

namespace {

constexpr int kProdutos = 10;
constexpr double kEstoqueInicial = 1000000;

int ambiente(const char *nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok && v > 0 ? v : padrao;
}

qint64 centavos(double valor)
{
    return std::llround(valor * 100);
}

struct Confirmada {
    qint64 codigo = 0;
    qint64 total = 0; // cents
    qint64 dinheiro = 0;
    qint64 crediario = 0;
};

class TerminaisSimultaneos : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString pg = qEnvironmentVariable("PDV_TEST_PG");
        if (pg.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << "PDV_TEST_PG is not set";
            GTEST_SKIP() << "PDV_TEST_PG is not set (run through scripts/with-pg.sh)";
        }
        // A database of its own, so dropping connections touches no other test.
        QUrl url(pg);
        url.setPath(QStringLiteral("/soak_%1").arg(QCoreApplication::applicationPid()));
        local = url.toString();
        auto aberto = data::Database::open(data::DbConfig::fromLocation(local), data::Database::OpenMode::Create);
        ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
        db = std::move(aberto).value();
        nomeBanco = url.path().mid(1);
        adminUrl = pg;
    }

    void TearDown() override
    {
        db.reset();
        if (nomeBanco.isEmpty())
            return;
        if (auto admin = data::Database::open(data::DbConfig::fromLocation(adminUrl)))
            (void)(*admin)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeBanco));
    }

    void exigir(const Status &s) { ASSERT_TRUE(s.ok()) << s.message().toStdString(); }

    // Every terminal with its configuration row and an open register; the
    // products every terminal sells, with stock.
    void prepararLoja(int terminais)
    {
        for (int t = 1; t <= terminais; ++t) {
            auto r = data::createSchema(*db, t);
            ASSERT_TRUE(r.ok()) << r.message().toStdString();
            exigir(db->exec(
                QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (?, ?, 1, ?)"),
                {t, t, QDateTime::currentDateTime().addSecs(-3600)}));
        }
        for (int p = 1; p <= kProdutos; ++p) {
            exigir(db->exec(
                QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto, Preco_Custo) VALUES (?, ?, ?, 1)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), 2.5 * p}));
            exigir(db->exec(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, ?, ?)"),
                            {p, kEstoqueInicial}));
        }
    }

    // The server drops one terminal connection, picked at random.
    int derrubarUmaConexao()
    {
        auto pids =
            db->select(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"),
                       {nomeBanco});
        if (!pids)
            return 0;
        std::vector<qint64> lista;
        while (pids->next())
            lista.push_back(pids->integer(QStringLiteral("pid")));
        if (lista.empty())
            return 0;
        const qint64 alvo = lista.at(QRandomGenerator::global()->bounded(int(lista.size())));
        return db->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {alvo}).ok() ? 1 : 0;
    }

    qint64 inteiro(const QString &sql, const QVariantList &valores = {})
    {
        auto v = db->scalar(sql, valores);
        EXPECT_TRUE(v.ok()) << v.message().toStdString();
        return v ? data::integerOf(*v) : -1;
    }

    std::unique_ptr<data::Database> db;
    QString local;
    QString nomeBanco;
    QString adminUrl;
};

TEST_F(TerminaisSimultaneos, OitoTerminaisComConexoesDerrubadasNaoPerdemNemDuplicamNada)
{
    const int terminais = qMin(ambiente("SOAK_TERMINAIS", 8), 9);
    const int vendas = ambiente("SOAK_VENDAS", 200);
    prepararLoja(terminais);
    if (HasFatalFailure())
        return;

    std::vector<std::unique_ptr<QProcess>> processos;
    for (int t = 1; t <= terminais; ++t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/pdv_terminal_soak"),
                 {local, QString::number(t), QString::number(vendas)});
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
        processos.push_back(std::move(p));
    }

    // While they sell, connections drop every 50 to 250 ms.
    const bool quedas = qEnvironmentVariable("SOAK_QUEDAS") != QLatin1String("0");
    int derrubadas = 0;
    QElapsedTimer limite;
    limite.start();
    auto rodando = [&] {
        for (auto &p : processos)
            if (p->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    while (rodando() && limite.elapsed() < 600000) {
        QThread::msleep(50 + QRandomGenerator::global()->bounded(200));
        QCoreApplication::processEvents(); // notices the terminals that ended
        if (quedas)
            derrubadas += derrubarUmaConexao();
    }

    std::vector<Confirmada> confirmadas;
    for (auto &p : processos) {
        ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
        const QByteArray erros = p->readAllStandardError();
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << erros.toStdString();
        for (const QByteArray &linha : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = linha.split(' ');
            if (c.size() != 5 || c.at(0) != "VENDA")
                continue;
            confirmadas.push_back({c.at(1).toLongLong(), centavos(c.at(2).toDouble()), centavos(c.at(3).toDouble()),
                                   centavos(c.at(4).toDouble())});
        }
    }
    std::printf("%d terminals x %d sales: %zu confirmed, %d connections dropped, %.1f s\n", terminais, vendas,
                confirmadas.size(), derrubadas, double(limite.elapsed()) / 1000);
    const int abandonadas = (vendas + 4) / 9;
    ASSERT_EQ(int(confirmadas.size()), terminais * (vendas - abandonadas));

    // Exactly the confirmed sales, each whole.
    QSet<qint64> codigos;
    qint64 total = 0, dinheiro = 0, crediario = 0, vendasCrediario = 0;
    for (const Confirmada &c : confirmadas) {
        EXPECT_FALSE(codigos.contains(c.codigo)) << "sale " << c.codigo << " confirmed twice";
        codigos.insert(c.codigo);
        total += c.total;
        dinheiro += c.dinheiro;
        crediario += c.crediario;
        vendasCrediario += c.crediario > 0 ? 1 : 0;
    }
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM Venda")), qint64(confirmadas.size()));
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Venda")), qint64(confirmadas.size()));
    auto gravadas = db->select(QStringLiteral("SELECT Codigo FROM Venda"));
    ASSERT_TRUE(gravadas.ok());
    while (gravadas->next())
        EXPECT_TRUE(codigos.contains(gravadas->integer(QStringLiteral("Codigo"))))
            << "sale " << gravadas->integer(QStringLiteral("Codigo")) << " recorded but never confirmed";
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM (SELECT Venda FROM Venda_Item GROUP BY Venda"
                                     " HAVING COUNT(*) <> ?) x"),
                      {kProdutos}),
              0);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM Venda_Item WHERE Venda NOT IN (SELECT Codigo FROM Venda)")),
              0);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT ROUND(SUM(Valor_Final) * 100) FROM Venda")), total);

    // Receivables: two per store-credit sale, no number twice.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber")), 2 * vendasCrediario);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Contas_Receber")), 2 * vendasCrediario);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT ROUND(SUM(Valor) * 100) FROM Contas_Receber")), crediario);

    // Stock: one of each product per confirmed sale, not one more or less.
    for (int p = 1; p <= kProdutos; ++p)
        EXPECT_EQ(inteiro(QStringLiteral("SELECT ROUND(Qtde) FROM Estoque WHERE Produto = ? AND Deposito = 1"), {p}),
                  qint64(kEstoqueInicial) - qint64(confirmadas.size()))
            << "product " << p;

    // Cash: the registers' sale movements add up to what the cashiers took.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT ROUND(SUM(Valor) * 100) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'V'")),
              dinheiro + crediario);
    // A cancellation is booked on its own; one whose answer was lost may
    // be booked again by the retry, never lost.
    EXPECT_GE(inteiro(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV_Cancelamentos")),
              qint64(terminais) * abandonadas);
}

} // namespace
