// A power cut at every point of the recording: the recording process is
// killed (SIGKILL) just before each of its statements in turn, on both
// engines, with and without the router journal. After each kill the sale is
// either whole or absent - every table moved by exactly one sale or not at
// all - SQLite's integrity check is clean, and in router mode, once the
// next start sent what was left, one journal exists for each recorded sale
// and none for any other. The paid sale kept on disk before the recording
// tells the next start whether to record it: once, and only when the kill
// left it absent.

#include "data/journaloutbox.h"
#include "data/schema.h"
#include "data/values.h"
#include "sale/vendapaga.h"

#include "fixedclock.h"

#include "gravacaotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>

using namespace pdv;
using namespace pdv::test;

namespace {

using Retrato = QMap<QString, qint64>;

class GravacaoCrashTest : public GravacaoTest {
protected:
    // What a sale moves: the rows of every table, the stock and the
    // terminal's sale sequence.
    Retrato retrato()
    {
        Retrato r;
        for (const QString &t : data::schemaTables())
            if (db().hasTable(t))
                r[t] = qint64(numero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)));
        r[QStringLiteral("Estoque.Qtde*1000")] =
            std::llround(numero(QStringLiteral("SELECT SUM(Qtde) FROM Estoque")) * 1000);
        r[QStringLiteral("Ultima_Venda")] =
            qint64(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")));
        return r;
    }

    static Retrato mais(const Retrato &base, const Retrato &delta)
    {
        Retrato r = base;
        for (auto it = delta.begin(); it != delta.end(); ++it)
            r[it.key()] += it.value();
        return r;
    }

    static Retrato menos(const Retrato &a, const Retrato &b)
    {
        Retrato r;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.value() != b.value(it.key()))
                r[it.key()] = it.value() - b.value(it.key());
        return r;
    }

    struct Execucao {
        bool morto = false;
        int comandos = 0;
        QString saida;
    };

    Execucao gravarNoutroProcesso(int matarAntesDe, bool roteador)
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pdv_record_crash"),
                {config().engine == data::Engine::PostgreSQL ? postgresLocation() : config().file, config().schema,
                 tabelas.venda, QStringLiteral("58"), QString::number(matarAntesDe),
                 roteador ? pasta.path() : QString(), pastaPagas()});
        Execucao e;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            e.saida = QStringLiteral("no end within a minute");
            return e;
        }
        e.morto = p.exitStatus() == QProcess::CrashExit;
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        e.saida = out + QString::fromLocal8Bit(p.readAllStandardError());
        if (!e.morto && p.exitCode() == 0 && out.startsWith(QStringLiteral("OK ")))
            e.comandos = out.split(QLatin1Char(' ')).value(2).trimmed().toInt();
        return e;
    }

    QString pastaPagas() const { return pasta.path() + QStringLiteral("/pagas"); }

    // The next start: what the killed recording left on disk is recorded
    // unless it reached the database, and the file goes either way.
    void proximoInicio(bool roteador, bool jaGravada)
    {
        const sale::ArquivoVendaPaga arquivo(pastaPagas(), 1);
        auto lida = arquivo.ler();
        ASSERT_TRUE(lida.ok() && lida->has_value()) << lida.message().toStdString();
        sale::VendaPaga paga = **lida;
        auto ja = sale::vendaJaGravada(db(), paga);
        ASSERT_TRUE(ja.ok()) << ja.message().toStdString();
        EXPECT_EQ(ja->has_value(), jaGravada);
        if (!ja->has_value()) {
            sale::ConfigGravacao cfg;
            cfg.numeroCaixa = 5;
            cfg.roteador = roteador;
            cfg.pastaVendas = pasta.path();
            const FixedClock relogio(paga.pagaEm);
            auto g = sale::gravarVendaPaga(db(), paga, cfg, relogio);
            ASSERT_TRUE(g.ok()) << g.message().toStdString();
        }
        ASSERT_TRUE(arquivo.apagar().ok());
    }

    qint64 journais() const { return QDir(pasta.path()).entryList({QStringLiteral("*.pdv")}, QDir::Files).size(); }

    void integridade()
    {
        if (config().engine == data::Engine::SQLite) {
            EXPECT_EQ(linhas(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        }
    }
};

TEST_P(GravacaoCrashTest, MortaAntesDeCadaComandoAVendaFicaInteiraOuAusente)
{
    item(10, 2, 5);
    item(20, 1, 8);
    item(30, 1, 40);
    for (const bool roteador : {false, true}) {
        SCOPED_TRACE(roteador ? "router" : "normal");
        // A whole recording first: how many statements, what one sale moves.
        const Retrato antes = retrato();
        const qint64 journaisAntes = journais();
        const Execucao inteira = gravarNoutroProcesso(0, roteador);
        ASSERT_GT(inteira.comandos, 0) << inteira.saida.toStdString();
        const Retrato umaVenda = menos(retrato(), antes);
        ASSERT_EQ(umaVenda.value(QStringLiteral("Venda")), 1);
        // Receivables go to the back office in the journal alone.
        ASSERT_EQ(umaVenda.value(QStringLiteral("Contas_Receber")), roteador ? 0 : 2);
        EXPECT_EQ(journais() - journaisAntes, roteador ? 1 : 0);

        for (int k = 1; k <= inteira.comandos; ++k) {
            SCOPED_TRACE(k);
            const Retrato base = retrato();
            const Execucao e = gravarNoutroProcesso(k, roteador);
            ASSERT_TRUE(e.morto) << e.saida.toStdString();
            const Retrato depois = retrato();
            const bool ausente = depois == base;
            // In router mode a kill after the commit may leave the journal's
            // outbox row, for the next start to send.
            Retrato comJournalGuardado = mais(base, umaVenda);
            comJournalGuardado[QStringLiteral("Journal_Pendente")] += 1;
            comJournalGuardado[QStringLiteral("Journal_Escrito")] -= 1;
            const bool inteiraAgora = depois == mais(base, umaVenda) || (roteador && depois == comJournalGuardado);
            EXPECT_TRUE(ausente || inteiraAgora)
                << "after the kill, moved: " << QStringList(menos(depois, base).keys()).join(u' ').toStdString();
            integridade();
            if (roteador) {
                // The next start sends what was left, never a second copy.
                auto enviados = data::JournalOutbox(db(), 1, pasta.path()).sendAll();
                ASSERT_TRUE(enviados.ok()) << enviados.message().toStdString();
                EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Journal_Pendente")), 0);
                EXPECT_EQ(journais() - journaisAntes,
                          depois.value(QStringLiteral("Venda")) - antes.value(QStringLiteral("Venda")));
            }
            proximoInicio(roteador, !ausente);
            ASSERT_FALSE(HasFatalFailure());
            const Retrato recuperado = retrato();
            EXPECT_EQ(recuperado.value(QStringLiteral("Venda")), base.value(QStringLiteral("Venda")) + 1);
            EXPECT_EQ(recuperado.value(QStringLiteral("Venda_Item")),
                      base.value(QStringLiteral("Venda_Item")) + umaVenda.value(QStringLiteral("Venda_Item")));
            if (roteador) {
                EXPECT_EQ(journais() - journaisAntes,
                          recuperado.value(QStringLiteral("Venda")) - antes.value(QStringLiteral("Venda")));
            }
        }
    }
}

PDV_DB_TEST_SUITE(GravacaoCrashTest);

} // namespace
