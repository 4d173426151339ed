// One terminal of the shop benchmark (terminais_bench.cpp): on the shared
// PostgreSQL database it opens its register through the program's opening,
// rings up a 10-item sale once, says it is ready and, when told to go,
// records that sale again and again through the program's recording
// (Finalizar_Venda: its number, items, stock, ledger; every tenth sale on
// store credit, with two receivables), or writes the same rows with bare
// inserts. Then it prints
//   RESULTADO <sales> <first start ns> <last end ns> <p50 us> <p99 us> <max us> <retries>
// with the times of the system's monotonic clock, the same in every process.
//
//   pdv_terminal_bench <location> <schema> venda|nuas <index> <terminal> <sales>

#include "cashregister/abertura.h"
#include "data/database.h"
#include "data/dbconfig.h"
#include "data/transaction.h"
#include "platform/clock.h"
#include "sale/gravacao.h"
#include "sale/tabelavenda.h"
#include "shell/tabelastrabalho.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace pdv;

namespace {

// Product p costs 2.5 * p. kTentativas caps the extra attempts at one sale before the process
// gives up.
constexpr int kItens = 10;
constexpr int kTentativas = 100;

using Relogio = std::chrono::steady_clock;

// Wall clock for Finalizar_Venda and for the due dates of store-credit instalments.
class RelogioReal final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

double unitario(int produto)
{
    return 2.5 * produto;
}

// 2.5 * (1 + ... + 10) = 2.5 * 55 = 137.5, the value of every sale in both modes.
double totalDosItens()
{
    double t = 0;
    for (int p = 1; p <= kItens; ++p)
        t += unitario(p);
    return t;
}

// Exits with code 2 and the step's label. The parent then sees a nonzero exit code and fails the
// run.
void exigir(const char *passo, const Status &s)
{
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", passo, qPrintable(s.message()));
        std::exit(2);
    }
}

// What one terminal needs to record its sales.
struct Terminal {
    // indice is the 0-based process index and operator indice + 1. numero is the terminal number
    // from 1 to 9, shared by processes beyond nine. tabelaVenda stays empty in bare mode.
    data::Database &db;
    int indice = 0;
    int numero = 0;
    QString tabelaVenda;
    RelogioReal relogio;
    sale::ConfigGravacao cfg;
};

// Sales 9, 19, 29... go on store credit for client 55: two instalments of 68.75, due in 30 and 60
// days. All other sales are paid 147.5 in cash with 10 of change.
Status gravarVenda(Terminal &t, int n)
{
    const double total = totalDosItens();
    sale::VendaParaGravar v;
    v.terminal = t.numero;
    v.operador = t.indice + 1;
    v.vendedor = 1;
    v.tabelaVenda = t.tabelaVenda;
    v.tipoDocumento = QStringLiteral("X");
    payment::Resultado_Pagamento &p = v.pagamento;
    p.total = p.vista = p.aPagar = total;
    p.itens = p.volumes = kItens;
    p.tipoImpressao = QStringLiteral("X");
    if (n % 10 == 9) {
        payment::ResultadoCrediario c;
        c.cliente = 55;
        const QDate hoje = t.relogio.today();
        c.parcelas = {{1, hoje.addDays(30), total / 2}, {2, hoje.addDays(60), total / 2}};
        p.crediario = total;
        p.crediarioDetalhe = c;
    } else {
        p.dinheiro = total + 10;
        p.troco = 10;
    }
    auto g = sale::Finalizar_Venda(t.db, v, t.cfg, t.relogio);
    return g ? Status{} : Status(g.error());
}

// The same rows with no reads and no rules, as gravacao_bench writes them,
// under this terminal's own number range.
Status inserirNuas(Terminal &t, int n)
{
    data::Database &db = t.db;
    // Each process gets its own block of ten million sale numbers: index 2, sale 5 gives 30 000
    // 005. Blocks do not overlap while n stays below ten million.
    const qint64 codigo = qint64(t.indice + 1) * 10000000 + n;
    const QDateTime agora = QDateTime::currentDateTime();
    const double total = totalDosItens();
    // Each step runs only if the one before it succeeded. On any failure the function returns
    // before commit.
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    Status s = db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = ? WHERE Numero_PDV = ?"),
                       {codigo, t.numero});
    if (s)
        s = db.exec(
            QStringLiteral("INSERT INTO Venda (Codigo, Data, Cliente, Vendedor, Itens, Volumes, Valor, Desconto,"
                           " Valor_Final, Cancelada, Operador, Caixa, Valor_Dinheiro, Valor_Troco, PDV)"
                           " VALUES (?, ?, 0, 1, ?, ?, ?, 0, ?, 'N', ?, 1, ?, 10, ?)"),
            {codigo, agora, kItens, kItens, total, total, t.indice + 1, total + 10, t.numero});
    for (int i = 1; s && i <= kItens; ++i) {
        s = db.exec(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario,"
                                   " Valor_Total, Valor_Custo, Comissao, Cancelado, Atendimento, Vendedor, Bomba,"
                                   " Lista_Preco, Valor_Venda, Fator, Observacao, Preco_Desconto)"
                                   " VALUES (?, ?, ?, 1, ?, ?, ?, 0, 'N', 0, 1, 0, 999999, ?, 1, '', ?)"),
                    {codigo, i, i, unitario(i), unitario(i), 1.5 * i, unitario(i), unitario(i)});
        if (s)
            s = db.exec(QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem,"
                                       " Tela) VALUES (?, 1, 0, 1, 'S', ?, '2', 'Venda')"),
                        {i, agora});
        if (s)
            s = db.exec(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - 1 WHERE Produto = ? AND Deposito = 1"), {i});
    }
    // Two cash movements per sale: type 'V' for the 147.5 received and type 'T' for the 10 of
    // change.
    if (s)
        s = db.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                                   " VALUES (?, 1, ?, 'V', ?, ?, 1)"),
                    {t.numero, agora, codigo, total + 10});
    if (s)
        s = db.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                                   " VALUES (?, 1, ?, 'T', ?, 10, 1)"),
                    {t.numero, agora, codigo});
    if (s)
        s = tx.commit();
    return s;
}

// The parent takes the earliest start and the latest end over all processes. That only works
// because every process reads the same steady clock.
qint64 nanos(Relogio::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Sorts v in place and rounds to the nearest rank. With 200 samples, p = 0.99 gives index 197 and
// p = 0.5 gives index 100.
qint64 percentil(std::vector<qint64> &v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Seven arguments, counting the program name.
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: pdv_terminal_bench <location> <schema> venda|nuas <index> <terminal> <sales>\n");
        return 64;
    }
    data::DbConfig config = data::DbConfig::fromLocation(args.at(1));
    config.schema = args.at(2);
    // Any mode other than "nuas" records through the program.
    const bool nuas = args.at(3) == QLatin1String("nuas");
    const int vendas = args.at(6).toInt();

    auto aberto = data::Database::open(config);
    if (!aberto) {
        std::fprintf(stderr, "open: %s\n", qPrintable(aberto.message()));
        return 2;
    }
    Terminal t{**aberto, args.at(4).toInt(), args.at(5).toInt(), {}, {}, {}};
    t.cfg.multiCaixa = true;

    // Setup runs only in program mode: this user's register, work tables named from the index,
    // then ten one-unit lines.
    if (!nuas) {
        // The register of this terminal's user, through the program's opening.
        cashregister::PedidoAbertura pedido;
        pedido.alvo = cashregister::AlvoCaixa{t.numero, true, t.indice + 1};
        pedido.operador = t.indice + 1;
        pedido.agora = QDateTime::currentDateTime();
        auto caixa = cashregister::Abrir_Caixa(t.db, pedido);
        exigir("register", caixa ? Status{} : Status(caixa.error()));
        const shell::TabelasTrabalho tabelas =
            shell::nomesTabelasTrabalho(QStringLiteral("BENCH%1").arg(t.indice), QString::number(t.indice + 1));
        exigir("work tables", shell::recriarTabelasTrabalho(t.db, tabelas));
        t.tabelaVenda = tabelas.venda;
        sale::TabelaVenda trabalho(t.db, tabelas.venda);
        for (int p = 1; p <= kItens; ++p) {
            sale::LinhaVenda l;
            l.produto = p;
            l.nome = QStringLiteral("PRODUTO %1").arg(p);
            l.quantidade = 1;
            l.unitario = l.total = l.precoDesconto = unitario(p);
            l.precoCusto = 1.5 * p;
            l.vendedor = 1;
            exigir("item", trabalho.inserir(l));
        }
    }

    // Handshake with the parent: announce readiness, then block until its newline arrives. If
    // stdin reaches end of file instead, the process exits with code 3.
    std::printf("PRONTO\n");
    std::fflush(stdout);
    if (std::getchar() == EOF)
        return 3;

    const std::function<Status(Terminal &, int)> registrar = nuas ? inserirNuas : gravarVenda;
    std::vector<qint64> latencias;
    latencias.reserve(size_t(vendas));
    int repeticoes = 0;
    // Taken after the go signal, so the time spent on setup is never counted.
    const Relogio::time_point inicio = Relogio::now();
    for (int n = 0; n < vendas; ++n) {
        const Relogio::time_point antes = Relogio::now();
        Status s = registrar(t, n);
        // A wait past its limit is tried again, as the cashier would.
        for (int k = 0; !s && k < kTentativas; ++k) {
            // Every extra attempt is counted. The sale's latency includes all its attempts and 5
            // ms sleeps, because antes is taken before the first one.
            ++repeticoes;
            QThread::msleep(5);
            s = registrar(t, n);
        }
        // If the first attempt and all 100 retries fail, the process exits.
        exigir("record", s);
        latencias.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Relogio::now() - antes).count());
    }
    const Relogio::time_point fim = Relogio::now();
    // percentil sorts ordem, so after it ordem.back() is the largest latency.
    std::vector<qint64> ordem = latencias;
    const qint64 p50 = percentil(ordem, 0.50);
    const qint64 p99 = percentil(ordem, 0.99);
    // Eight fields, the count the parent requires, led by RESULTADO.
    std::printf("RESULTADO %d %lld %lld %lld %lld %lld %d\n", vendas, static_cast<long long>(nanos(inicio)),
                static_cast<long long>(nanos(fim)), static_cast<long long>(p50), static_cast<long long>(p99),
                static_cast<long long>(ordem.back()), repeticoes);
    std::fflush(stdout);
    return 0;
}
