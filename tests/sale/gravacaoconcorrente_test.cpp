// Terminals recording at once, each on its own connection: two of them
// under one terminal number, every sale taking the same best-seller (in a
// different order on different terminals), some on store credit. No two
// sales or receivables share a number, the stock ends exact, and each
// Kardex row of the best-seller records the stock really there before it.

#include "gravacaotest.h"

#include <QThread>

#include <iterator>
#include <vector>

namespace pdv::test {

namespace {

using sale::VendaParaGravar;

constexpr int kVendasPorTerminal = 15;
// Terminal numbers of the recording threads: two share number 2.
const int kTerminais[] = {1, 2, 2, 3};
constexpr double kEstoqueArroz = 100; // product 10, in every sale
constexpr double kEstoqueFeijao = 50; // product 20, in every sale

class GravacaoConcorrenteTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int terminal : {2, 3}) {
            run(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (?, 0)"), {terminal});
            run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (?, ?, 7, ?)"),
                {terminal, 20 + terminal, QDateTime(hoje(), QTime(8, 0))});
        }
    }
};

// One terminal's thread: its own connection and work table, sales of
// products 10 and 20 (20 first on odd threads), every third on store
// credit in two installments. Returns what went wrong, empty when nothing.
QString venderNoTerminal(const data::DbConfig &config, int indice, const sale::ConfigGravacao &cfg, const Clock &clock)
{
    auto aberto = data::Database::open(config);
    if (!aberto)
        return aberto.message();
    data::Database &db = **aberto;
    const shell::TabelasTrabalho tabelas =
        shell::nomesTabelasTrabalho(QStringLiteral("CONC%1").arg(indice), QStringLiteral("7"));
    if (Status s = shell::recriarTabelasTrabalho(db, tabelas); !s)
        return s.message();
    sale::TabelaVenda trabalho(db, tabelas.venda);
    const int terminal = kTerminais[indice];
    for (int n = 0; n < kVendasPorTerminal; ++n) {
        if (Status s = db.exec(QStringLiteral("DELETE FROM %1").arg(tabelas.venda)); !s)
            return s.message();
        const QList<qint64> produtos = indice % 2 ? QList<qint64>{20, 10} : QList<qint64>{10, 20};
        int item = 0;
        for (qint64 produto : produtos) {
            sale::LinhaVenda l;
            l.item = ++item;
            l.produto = produto;
            l.nome = QStringLiteral("ITEM %1").arg(produto);
            l.quantidade = 1;
            l.unitario = l.total = l.precoDesconto = 5;
            l.vendedor = 3;
            l.fator = 1;
            if (Status s = trabalho.inserir(l); !s)
                return s.message();
        }
        VendaParaGravar v;
        v.terminal = terminal;
        v.operador = 7;
        v.vendedor = 3;
        v.tabelaVenda = tabelas.venda;
        v.tipoDocumento = QStringLiteral("M");
        payment::Resultado_Pagamento &p = v.pagamento;
        p.total = p.vista = p.aPagar = 10;
        p.itens = p.volumes = 2;
        if (n % 3 == 0) {
            payment::ResultadoCrediario c;
            c.cliente = 55;
            c.parcelas = {{1, clock.today().addDays(30), 5}, {2, clock.today().addDays(60), 5}};
            p.crediario = 10;
            p.crediarioDetalhe = c;
        } else {
            p.dinheiro = 10;
        }
        Result<sale::VendaGravada> g = sale::Finalizar_Venda(db, v, cfg, clock);
        if (!g)
            return QStringLiteral("terminal %1, sale %2: %3").arg(terminal).arg(n).arg(g.message());
    }
    return {};
}

TEST_P(GravacaoConcorrenteTest, NumerosUnicosEEstoqueExatoComTerminaisAoMesmoTempo)
{
    const int threads = int(std::size(kTerminais));
    std::vector<QString> falhas(threads);
    std::vector<QThread *> terminais;
    for (int i = 0; i < threads; ++i) {
        terminais.push_back(
            QThread::create([this, i, &falhas] { falhas[i] = venderNoTerminal(config(), i, cfg, clock); }));
        terminais.back()->start();
    }
    for (QThread *t : terminais) {
        ASSERT_TRUE(t->wait(QDeadlineTimer(120000)));
        delete t;
    }
    for (const QString &f : falhas)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();

    const qint64 vendas = threads * kVendasPorTerminal;
    const qint64 aPrazo = threads * ((kVendasPorTerminal + 2) / 3);
    EXPECT_EQ(contar(QStringLiteral("Venda")), vendas);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Venda")), double(vendas));
    EXPECT_EQ(contar(QStringLiteral("Venda_Item")), 2 * vendas);
    EXPECT_EQ(contar(QStringLiteral("Contas_Receber")), 2 * aPrazo);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Contas_Receber")), double(2 * aPrazo));
    // Each terminal number's sequence counted every sale of its threads.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Numero_PDV, Ultima_Venda FROM Configuracoes_PDV ORDER BY Numero_PDV")),
              (QStringList{QStringLiteral("1|%1").arg(244 + kVendasPorTerminal),
                           QStringLiteral("2|%1").arg(2 * kVendasPorTerminal),
                           QStringLiteral("3|%1").arg(kVendasPorTerminal)}));

    for (const auto &[produto, inicial] : {std::pair{10, kEstoqueArroz}, std::pair{20, kEstoqueFeijao}}) {
        SCOPED_TRACE(produto);
        EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = ? AND Deposito = 1"), {produto}),
                  inicial - double(vendas));
        // The stock before each movement, taken in turn: every value from
        // the first stock down, each once.
        QStringList esperado;
        for (qint64 k = 0; k < vendas; ++k)
            esperado << textoDoValor(inicial - double(vendas) + 1 + double(k));
        EXPECT_EQ(linhas(QStringLiteral("SELECT Anterior FROM Kardex WHERE Produto = ? ORDER BY Anterior"), {produto}),
                  esperado);
    }
}

PDV_DB_TEST_SUITE(GravacaoConcorrenteTest);

} // namespace

} // namespace pdv::test
