// The recording of one sale, killed on purpose (gravacaocrash_test.cpp):
// records the sale of the work table and, when asked, kills itself with
// SIGKILL just before its n-th statement, as a power cut would. As the sale
// screen does, the paid sale is kept on disk first and the file removed once
// recorded. Prints "OK <code> <statements>" when it got to the end.
//
//   pdv_record_crash <location> <schema> <work table> <total> <kill before n, 0: never> <journal folder or "">
//                    <paid-sale folder>

#include "data/database.h"
#include "data/dbconfig.h"
#include "platform/clock.h"
#include "sale/gravacao.h"
#include "sale/vendapaga.h"

#include <QCoreApplication>
#include <QDateTime>

#include <csignal>
#include <cstdio>

using namespace pdv;

namespace {

class RelogioFixo final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30)); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8) {
        std::fprintf(stderr,
                     "usage: pdv_record_crash <location> <schema> <table> <total> <kill before> <folder> <paid>\n");
        return 64;
    }
    data::DbConfig config = data::DbConfig::fromLocation(a.at(1));
    config.schema = a.at(2);
    auto aberto = data::Database::open(config);
    if (!aberto) {
        std::fprintf(stderr, "open: %s\n", qPrintable(aberto.message()));
        return 2;
    }
    data::Database &db = **aberto;
    const double total = a.at(4).toDouble();
    const int matarAntesDe = a.at(5).toInt();

    sale::VendaParaGravar v;
    v.terminal = 1;
    v.operador = 7;
    v.vendedor = 3;
    v.tabelaVenda = a.at(3);
    v.tipoDocumento = QStringLiteral("M");
    payment::Resultado_Pagamento &p = v.pagamento;
    p.total = p.vista = p.aPagar = total;
    p.tipoImpressao = QStringLiteral("M");
    p.itens = p.volumes = 3;
    // Half in cash, half in two store-credit installments: receivables too.
    p.dinheiro = total / 2;
    payment::ResultadoCrediario c;
    c.cliente = 55;
    c.parcelas = {{1, QDate(2025, 3, 31), total / 4}, {2, QDate(2025, 4, 30), total / 4}};
    p.crediario = total / 2;
    p.crediarioDetalhe = c;

    sale::ConfigGravacao cfg;
    cfg.numeroCaixa = 5;
    cfg.roteador = !a.at(6).isEmpty();
    cfg.pastaVendas = a.at(6);
    RelogioFixo relogio;

    sale::VendaPaga paga;
    paga.venda = v;
    paga.pagaEm = relogio.now();
    paga.ultimaVendaAntes = sale::ultimaVendaDoTerminal(db, v.terminal).valueOr(0);
    paga.itens = sale::TabelaVenda(db, v.tabelaVenda).linhas().valueOr({});
    const sale::ArquivoVendaPaga arquivo(a.at(7), v.terminal);
    if (Status s = arquivo.guardar(paga); !s) {
        std::fprintf(stderr, "keep: %s\n", qPrintable(s.message()));
        return 3;
    }

    int comandos = 0;
    db.setFaultInjector([&](const QString &) -> std::optional<QString> {
        if (++comandos == matarAntesDe)
            std::raise(SIGKILL);
        return std::nullopt;
    });
    auto g = sale::Finalizar_Venda(db, v, cfg, relogio);
    if (!g) {
        std::fprintf(stderr, "record: %s\n", qPrintable(g.message()));
        return 1;
    }
    db.setFaultInjector({});
    (void)arquivo.apagar();
    std::printf("OK %lld %d\n", static_cast<long long>(g->codigo), comandos);
    return 0;
}
