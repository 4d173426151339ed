// The paid sale kept on disk until it is recorded: what a restart finds
// after the program stopped before, during or after the recording.

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/settingsstore.h"
#include "sale/recuperacaovendapaga.h"
#include "sale/vendapaga.h"
#include "shell/appcontext.h"

#include "gravacaotest.h"
#include "scriptedprompter.h"

#include <QFile>

using namespace pdv;
using namespace pdv::sale;
using namespace pdv::test;

namespace {

class VendaPagaTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The customer has the points the sales spend.
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Pontos_Fidelidade) VALUES (55, 'JOSÉ', 1000)"));
    }

    VendaPaga pagar(VendaParaGravar venda)
    {
        VendaPaga p;
        p.venda = std::move(venda);
        auto itens = trabalho->linhas();
        EXPECT_TRUE(itens.ok());
        p.itens = itens.valueOr({});
        p.ultimaVendaAntes = ultimaVendaDoTerminal(db(), 1).valueOr(-1);
        p.pagaEm = clock.now();
        return p;
    }

    // What the start-up does to the work table before anything else.
    void reiniciar() { ASSERT_TRUE(trabalho->limpar().ok()); }

    VendaParaGravar vendaCompleta()
    {
        VendaParaGravar v = vendaDinheiro(58, 30);
        payment::ResultadoCrediario c;
        c.cliente = 55;
        c.nomeCliente = QStringLiteral("JOSÉ D\u2018ÁVILA");
        c.parcelas = {{1, hoje().addDays(30), 14.5}, {2, hoje().addDays(60), 14.5}};
        v.pagamento.crediario = 29;
        v.pagamento.dinheiro = 29;
        v.pagamento.crediarioDetalhe = c;
        payment::ChequeLinha ch;
        ch.codigo = 1;
        ch.vencimento = hoje();
        ch.valor = 0.1;
        ch.nome = QStringLiteral("LINHA\r\nDUPLA");
        v.pagamento.listaCheques = {ch};
        v.pagamento.listaCartoes = {{3, QStringLiteral("VISA"), 0.3}};
        v.pagamento.fidelidade = payment::Fidelidade{55, QStringLiteral("JOSÉ"), 120.5, 1.25};
        v.pagamento.clienteCupom = {55, QStringLiteral("JOSÉ"), QStringLiteral("123.456.789-09"), QString()};
        v.cupomFiscal = 4711;
        v.abastecimentos = {{2, QDateTime(hoje(), QTime(9, 59, 58)), 99}};
        return v;
    }
};

TEST_P(VendaPagaTest, OArquivoGuardaAVendaInteiraEIlegivelEUmErro)
{
    item(10, 2, 5);
    item(20, 1, 8);
    cancelarItem(2);
    const VendaPaga paga = pagar(vendaCompleta());
    ArquivoVendaPaga arquivo(tempPath(QStringLiteral("pendentes")), 1);
    ASSERT_TRUE(arquivo.guardar(paga).ok());
    EXPECT_EQ(QFile(arquivo.caminho()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    auto lida = arquivo.ler();
    ASSERT_TRUE(lida.ok()) << lida.message().toStdString();
    ASSERT_TRUE(lida->has_value());
    const VendaPaga &v = **lida;
    EXPECT_EQ(v.json(), paga.json()); // every field back, money to the last bit
    ASSERT_EQ(v.itens.size(), 2);
    EXPECT_TRUE(v.itens.at(1).cancelado);
    EXPECT_EQ(v.venda.pagamento.listaCheques.at(0).nome, QStringLiteral("LINHA\r\nDUPLA"));
    EXPECT_EQ(v.venda.pagamento.crediarioDetalhe->nomeCliente, QStringLiteral("JOSÉ D\u2018ÁVILA"));
    EXPECT_DOUBLE_EQ(v.venda.pagamento.listaCartoes.at(0).valor, 0.3);
    EXPECT_EQ(v.venda.cupomFiscal, std::optional<qint64>(4711));
    EXPECT_EQ(v.pagaEm, paga.pagaEm);

    ASSERT_TRUE(arquivo.apagar().ok());
    auto nada = arquivo.ler();
    ASSERT_TRUE(nada.ok());
    EXPECT_FALSE(nada->has_value());

    for (const QByteArray &estragado : {QByteArray("{\"versao\": 1, \"terminal\""), QByteArray("[]"),
                                        QByteArray("{\"versao\": 1, \"terminal\": 1, \"itens\": []}")}) {
        QFile f(arquivo.caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(estragado);
        f.close();
        auto r = arquivo.ler();
        EXPECT_FALSE(r.ok()) << estragado.toStdString();
        EXPECT_TRUE(QFile::exists(arquivo.caminho())); // kept for the technician
    }
}

// Stopped after payment, before the recording: the restart puts the items
// back and records the sale once; a second restart finds nothing to do.
TEST_P(VendaPagaTest, PagaENaoGravadaEGravadaUmaVezNoReinicio)
{
    item(10, 2, 5);
    item(30, 1, 48);
    ArquivoVendaPaga arquivo(tempPath(QStringLiteral("pendentes")), 1);
    ASSERT_TRUE(arquivo.guardar(pagar(vendaCompleta())).ok());
    reiniciar();

    auto lida = arquivo.ler();
    ASSERT_TRUE(lida.ok() && lida->has_value());
    VendaPaga paga = **lida;
    auto gravada = vendaJaGravada(db(), paga);
    ASSERT_TRUE(gravada.ok());
    EXPECT_FALSE(gravada->has_value());
    auto g = gravarVendaPaga(db(), paga, cfg, clock);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    ASSERT_TRUE(arquivo.apagar().ok());
    EXPECT_EQ(g->codigo, 1245);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Quantidade FROM Venda_Item ORDER BY Item")),
              (QStringList{QStringLiteral("10|2"), QStringLiteral("30|1")}));
    EXPECT_EQ(contar(QStringLiteral("Contas_Receber")), 2);
    auto depois = arquivo.ler();
    ASSERT_TRUE(depois.ok());
    EXPECT_FALSE(depois->has_value());
}

// Stopped after the commit, before the file was removed: the restart sees
// the sale in the database and records nothing again.
TEST_P(VendaPagaTest, GravadaAntesDaParadaNaoEGravadaDeNovo)
{
    item(10, 2, 5);
    item(30, 1, 48);
    ArquivoVendaPaga arquivo(tempPath(QStringLiteral("pendentes")), 1);
    const VendaPaga paga = pagar(vendaCompleta());
    ASSERT_TRUE(arquivo.guardar(paga).ok());
    VendaParaGravar v = paga.venda;
    clock.advanceSecs(3);
    ASSERT_TRUE(gravar(v).ok());
    reiniciar();

    auto lida = arquivo.ler();
    ASSERT_TRUE(lida.ok() && lida->has_value());
    auto gravada = vendaJaGravada(db(), **lida);
    ASSERT_TRUE(gravada.ok());
    EXPECT_EQ(gravada->value_or(0), 1245);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);

    // Another operator's sale after it on this terminal is not taken for it.
    VendaPaga outra = **lida;
    outra.venda.operador = 8;
    auto naoEla = vendaJaGravada(db(), outra);
    ASSERT_TRUE(naoEla.ok());
    EXPECT_FALSE(naoEla->has_value());
}

// The start-up's offer: "No" keeps the sale for the next start, and the
// sales this terminal records meanwhile are not taken for it; "Yes" then
// records it on the session's work table, once.
TEST_P(VendaPagaTest, RecusadaNoInicioEOferecidaDeNovoSemSeConfundirComOutrasVendas)
{
    SettingsStore store(tempPath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, tempPath(QStringLiteral("base")));
    data::Sessao sessao;
    sessao.terminal = 1;
    sessao.tabelaVenda = tabelas.venda;
    ScriptedPrompter prompter;
    shell::AppContext ctx;
    ctx.db = &db();
    ctx.settings = &settings;
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;

    item(10, 2, 5);
    item(30, 1, 48);
    const ArquivoVendaPaga arquivo = arquivoVendaPaga(settings, 1);
    ASSERT_TRUE(arquivo.guardar(pagar(vendaCompleta())).ok());
    reiniciar();

    prompter.answers << Answer::No;
    recuperarVendaPaga(ctx);
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("Há uma venda paga e não gravada")).size(), 1);
    EXPECT_TRUE(QFile::exists(arquivo.caminho()));
    EXPECT_EQ(contar(QStringLiteral("Venda")), 0);

    // The same operator sells 58,00 again before the next start.
    item(10, 2, 5);
    item(30, 1, 48);
    VendaParaGravar outra = vendaCompleta();
    clock.advanceSecs(60);
    ASSERT_TRUE(gravar(outra).ok());
    reiniciar();

    prompter.clear();
    prompter.answers << Answer::Yes;
    recuperarVendaPaga(ctx);
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("Há uma venda paga e não gravada")).size(), 1)
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("Venda nº 1246 gravada.")).size(), 1)
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("Venda")), 2);
    EXPECT_FALSE(QFile::exists(arquivo.caminho()));
    EXPECT_EQ(trabalho->quantidadeLinhas().valueOr(-1), 0);

    prompter.clear();
    recuperarVendaPaga(ctx);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

PDV_DB_TEST_SUITE(VendaPagaTest);

} // namespace
