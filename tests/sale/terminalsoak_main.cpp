// One terminal of the shop-day test (terminaissimultaneos_test.cpp): rings up
// and records sales on the shared database the way the sale screen does,
// retrying whatever failed (a dropped connection included), and prints one
// line per sale it confirmed to the cashier:
//   VENDA <code> <total> <cash> <store credit>
//
//   pdv_terminal_soak <database location> <terminal> <sales>
// Every 9th sale is abandoned (cancelled before payment), every 4th is paid
// in store credit in two installments, the rest in cash.

#include "data/database.h"
#include "data/dbconfig.h"
#include "data/sessao.h"
#include "platform/clock.h"
#include "sale/gravacao.h"
#include "sale/tabelavenda.h"
#include "shell/tabelastrabalho.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>
#include <functional>

using namespace pdv;

namespace {

constexpr int kItens = 10;
constexpr int kTentativas = 200;

class RelogioReal final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// What the cashier does when a step fails: tries again, a little later.
bool insistir(const char *passo, const std::function<Status()> &acao)
{
    QString ultimo;
    for (int i = 0; i < kTentativas; ++i) {
        const Status s = acao();
        if (s)
            return true;
        ultimo = s.message();
        QThread::msleep(20);
    }
    std::fprintf(stderr, "%s: %s\n", passo, qPrintable(ultimo));
    return false;
}

double unitario(int produto)
{
    return 2.5 * produto;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: pdv_terminal_soak <location> <terminal> <sales>\n");
        return 64;
    }
    const int terminal = args.at(2).toInt();
    const int vendas = args.at(3).toInt();

    auto aberto = data::Database::open(data::DbConfig::fromLocation(args.at(1)));
    if (!aberto) {
        std::fprintf(stderr, "open: %s\n", qPrintable(aberto.message()));
        return 2;
    }
    data::Database &db = **aberto;
    RelogioReal relogio;
    const shell::TabelasTrabalho tabelas =
        shell::nomesTabelasTrabalho(QStringLiteral("SOAK%1").arg(terminal), QStringLiteral("1"));
    if (!insistir("work tables", [&] { return shell::recriarTabelasTrabalho(db, tabelas); }))
        return 2;
    sale::TabelaVenda trabalho(db, tabelas.venda);
    data::Sessao sessao;
    sessao.terminal = terminal;
    sessao.tabelaVenda = tabelas.venda;
    sessao.tabelaImpressao = tabelas.impressao;
    sale::ConfigGravacao cfg;

    for (int n = 0; n < vendas; ++n) {
        // A fresh sale: whatever a failed attempt left in the work table goes.
        if (!insistir("new sale", [&] { return sale::Nova_Venda(db, sessao); }))
            return 2;
        double total = 0;
        for (int p = 1; p <= kItens; ++p) {
            sale::LinhaVenda l;
            l.item = p;
            l.produto = p;
            l.nome = QStringLiteral("PRODUTO %1").arg(p);
            l.quantidade = 1;
            l.unitario = unitario(p);
            l.total = unitario(p);
            l.precoCusto = 1;
            l.vendedor = 1;
            l.fator = 1;
            l.precoDesconto = unitario(p);
            // An insert whose answer was lost may have landed: the item is
            // written again only when it is not there.
            if (!insistir("item", [&]() -> Status {
                    auto ja =
                        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Item = ?").arg(tabelas.venda), {p});
                    if (!ja)
                        return ja.error();
                    if (ja->toInt() > 0)
                        return {};
                    return trabalho.inserir(l);
                }))
                return 2;
            total += unitario(p);
        }

        if (n % 9 == 4) {
            sale::CancelamentoVenda c;
            c.terminal = terminal;
            c.operador = 1;
            c.total = total;
            sale::ServicosCancelamento servicos;
            servicos.clock = &relogio;
            if (!insistir("cancel", [&]() -> Status {
                    auto r = sale::Cancelar_Venda(db, sessao, c, servicos);
                    return r ? Status{} : Status(r.error());
                }))
                return 2;
            continue;
        }

        sale::VendaParaGravar v;
        v.terminal = terminal;
        v.operador = 1;
        v.vendedor = 1;
        v.tabelaVenda = tabelas.venda;
        v.tipoDocumento = QStringLiteral("X");
        payment::Resultado_Pagamento &pg = v.pagamento;
        pg.total = pg.vista = pg.aPagar = total;
        pg.itens = pg.volumes = kItens;
        pg.tipoImpressao = QStringLiteral("X");
        double dinheiro = total;
        double crediario = 0;
        if (n % 4 == 1) {
            payment::ResultadoCrediario c;
            c.cliente = 55;
            const QDate hoje = relogio.today();
            c.parcelas = {{1, hoje.addDays(30), total / 2}, {2, hoje.addDays(60), total / 2}};
            pg.crediario = crediario = total;
            pg.crediarioDetalhe = c;
            dinheiro = 0;
        } else {
            pg.dinheiro = total;
        }
        // A retry after an unclear commit finds the sale it may have
        // recorded instead of recording it again.
        std::optional<sale::VendaGravada> gravada;
        if (!insistir("record", [&]() -> Status {
                auto g = sale::Finalizar_Venda(db, v, cfg, relogio);
                if (!g)
                    return g.error();
                gravada = *g;
                return {};
            }))
            return 2;
        std::printf("VENDA %lld %.2f %.2f %.2f\n", static_cast<long long>(gravada->codigo), total, dinheiro, crediario);
        std::fflush(stdout);
    }
    return 0;
}
