// A long day at one register on SQLite: 10 000 sales of 10 items recorded
// as the till records them (Finalizar_Venda), then the register's closing and
// its report as text, as the laid-out page with its charts (PDF) and as the
// workbook with the sales sheet. Prints the time of the closing and of each
// report, and the resident memory of the process after 10 and after 1 000
// sales (recording must not hold on to what it wrote). One run:
//
//   QT_QPA_PLATFORM=offscreen build/bench/pdv_dialongo_bench [--vendas 10000]

#include "cashregister/abertura.h"
#include "cashregister/diacaixa.h"
#include "cashregister/fechamento.h"
#include "cashregister/movimento.h"
#include "cashregister/paginacaixa.h"
#include "cashregister/saida.h"
#include "sale/gravacao.h"

#include "bancobench.h"
#include "fixedclock.h"
#include "vendabench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace pdv;
using bench::exigir;

namespace {

const QString kTabela = QStringLiteral("Temp_Venda_BENCH_DIA");
constexpr int kItens = 10;

// The resident memory now (not the peak), in KiB.
long residenteKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

template <typename T> T obter(Result<T> r)
{
    if (!r)
        qFatal("%s", qPrintable(r.message()));
    return std::move(r).value();
}

double ms(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addOption(
        {QStringLiteral("vendas"), QStringLiteral("sales in the day"), QStringLiteral("n"), QStringLiteral("10000")});
    args.process(app);
    const int vendas = std::max(1000, args.value(QStringLiteral("vendas")).toInt());

    auto banco = bench::novoBanco(data::Engine::SQLite, QStringLiteral("dialongo"));
    data::Database &db = *banco->db;
    bench::vendaDeDezItens(db, kTabela, kItens);
    FixedClock clock(QDateTime(QDate(2025, 3, 1), QTime(7, 0)));

    cashregister::PedidoAbertura abertura;
    abertura.alvo = cashregister::AlvoCaixa{1, false, 1};
    abertura.operador = 1;
    abertura.valores = {200, 0, 0, 0, 0, 0};
    abertura.agora = clock.now();
    const qint64 caixa = obter(cashregister::Abrir_Caixa(db, abertura)).caixa;

    double total = 0;
    for (int i = 1; i <= kItens; ++i)
        total += 2.5 * i;
    sale::ConfigGravacao cfg;
    long depoisDe10 = 0, depoisDe1000 = 0;
    QElapsedTimer gravacao;
    gravacao.start();
    for (int n = 1; n <= vendas; ++n) {
        sale::VendaParaGravar v = bench::vendaEmDinheiro(kTabela, total, kItens);
        obter(sale::Finalizar_Venda(db, v, cfg, clock));
        clock.advanceSecs(5); // 10 000 sales from 7:00 to about 20:50
        if (n == 10)
            depoisDe10 = residenteKb();
        if (n == 1000)
            depoisDe1000 = residenteKb();
    }
    const double msGravacao = ms(gravacao);
    const long noFim = residenteKb();

    const cashregister::Valores esperado = obter(cashregister::Get_Valores(db, 1, caixa));
    cashregister::PedidoFechamento fechamento;
    fechamento.alvo = abertura.alvo;
    fechamento.operador = 1;
    fechamento.valores = esperado;
    fechamento.agora = clock.now();
    QElapsedTimer t;
    t.start();
    obter(cashregister::Fechar_Caixa(db, fechamento));
    const double msFechamento = ms(t);

    cashregister::OpcoesRelatorio opcoes;
    opcoes.mostrarTotaisCaixa = true;
    t.restart();
    const QStringList linhas = obter(cashregister::Preencher_Caixa(db, 1, caixa, opcoes, clock.now())).linhas(38);
    const double msTexto = ms(t);

    t.restart();
    const cashregister::DiaCaixa dia = obter(cashregister::lerDiaCaixa(db, 1, caixa, opcoes, clock.now()));
    const double msDia = ms(t);
    t.restart();
    exigir(cashregister::gravarPdfCaixa(banco->dir.filePath(QStringLiteral("dia.pdf")), dia));
    const double msPdf = ms(t);
    t.restart();
    cashregister::TextosInformados contados;
    for (int i = 0; i < cashregister::kFormas; ++i)
        contados[i] = cashregister::dinheiro(esperado[i]);
    exigir(cashregister::exportarXlsxDia(banco->dir.filePath(QStringLiteral("dia.xlsx")), cashregister::kTituloTela,
                                         dia, contados));
    const double msPlanilha = ms(t);

    std::printf("sales recorded:              %d of %d items (%.0f ms, %.2f ms/sale)\n", vendas, kItens, msGravacao,
                msGravacao / vendas);
    std::printf("resident after 10 sales:     %ld KiB\n", depoisDe10);
    std::printf("resident after 1 000 sales:  %ld KiB (%+ld KiB)\n", depoisDe1000, depoisDe1000 - depoisDe10);
    // SQLite's page cache (2 MB by default) fills in the first sales; past
    // it, a figure that still grows would be the program holding on.
    std::printf("resident after %d sales: %ld KiB (%+ld KiB)\n", vendas, noFim, noFim - depoisDe1000);
    std::printf("closing:                     %8.1f ms\n", msFechamento);
    std::printf("report as text:              %8.1f ms (%lld lines)\n", msTexto, static_cast<long long>(linhas.size()));
    std::printf("the day read (sales, drawer):%8.1f ms (%lld sales)\n", msDia,
                static_cast<long long>(dia.vendas.size()));
    std::printf("report as PDF page:          %8.1f ms\n", msPdf);
    std::printf("report as workbook:          %8.1f ms\n", msPlanilha);
    std::printf("closing + reports:           %8.1f ms\n", msFechamento + msTexto + msDia + msPdf + msPlanilha);
    return 0;
}
