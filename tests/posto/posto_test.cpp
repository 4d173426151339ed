/*
 * Tests the fuel-station flow against a database. Fuelling files written into the controller
 * folder are imported by ImportacaoBombas or AutomacaoBomba into Posto_Bomba_Abastecimento. From
 * there C_MonBom shows them per pump, C_Abastec lists them, a Venda takes them in, and
 * Finalizar_Venda records the sale. The tests check the result by each fuelling's Venda flag and
 * by tank stock. The fixture seeds two fuels, two tanks and two pumps whose controller file names
 * point into the temporary folder pasta. The monitor opens the list through its callback and the
 * list opens or reuses the sale through abrirVenda, so the three widgets share the fixture's
 * QPointer fields.
 */
#include "data/configuracao.h"
#include "data/schema.h"
#include "posto/automacaobomba.h"
#include "posto/bombas.h"
#include "posto/c_abastec.h"
#include "posto/c_monbom.h"
#include "posto/importacaobombas.h"
#include "sale/gravacao.h"
#include "sale/venda.h"
#include "shell/tabelastrabalho.h"

#include "arquivoteste.h"
#include "shell/terminaltest.h"
#include "widgettest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <latch>
#include <thread>

using namespace pdv;
using pdv::test::child;
using pdv::test::RegistroTeste;

namespace {

// Fixes the year at 2026 so each fuelling time needs only day, hour, minute and second, in that
// order.
QDateTime quando(int dia, int h, int m, int s)
{
    return pdv::test::quando(dia, h, m, s, 2026);
}

// A cash sale of what the work table holds, as the finish command hands
// it to the recording.
sale::VendaParaGravar vendaDinheiro(int terminal, const QString &tabela, double total)
{
    sale::VendaParaGravar v;
    v.terminal = terminal;
    // Operator and seller 7 match the session operator and the user of the opened register; the
    // whole total is paid in cash, so total, vista, aPagar and dinheiro all carry the same figure,
    // e.g. 182.9 in the first test.
    v.operador = 7;
    v.vendedor = 7;
    v.tabelaVenda = tabela;
    v.tipoDocumento = QStringLiteral("X");
    payment::Resultado_Pagamento &p = v.pagamento;
    p.total = total;
    p.vista = total;
    p.aPagar = total;
    p.dinheiro = total;
    p.itens = 1;
    p.volumes = 1;
    p.tipoImpressao = QStringLiteral("X");
    return v;
}

} // namespace

// A fuel station: two pumps on two tanks, the register open, the
// controller's folder.
class PostoTest : public pdv::test::TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(settings->pathBanco());
        QFile cabecalho(settings->pathBanco() + QStringLiteral("imp_cabe.cfg"));
        ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
        cabecalho.write("POSTO TESTE\r\n");
        cabecalho.close();
        // The mode is set in the table before Carregar_Configuracao reads it, so the loaded
        // configuration already carries AUTO POSTO.
        run(QStringLiteral("UPDATE Configuracoes_PDV SET Modo_Funcionamento = 'AUTO POSTO'"));
        auto config = data::Carregar_Configuracao(db(), *settings);
        ASSERT_TRUE(config.ok()) << config.message().toStdString();
        sessao.config = *config;
        sessao.config.set(QStringLiteral("Alterar_Padrao"), QStringLiteral("N"));
        sessao.config.set(QStringLiteral("Mostrar_Ultima_Venda"), QStringLiteral("N"));
        sessao.terminal = 1;
        sessao.operadorNumero = 7;
        sessao.tabelaVenda = QStringLiteral("Temp_Venda_POSTO1");
        sessao.tabelaImpressao = sessao.tabelaVenda + QStringLiteral("_Impressao");
        // The sale's work tables are recreated empty, so each test starts with no lines.
        ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {sessao.tabelaVenda, sessao.tabelaImpressao}).ok());
        // Reports register 1 as open, matching the Caixa_PDV row inserted next for terminal 1 and
        // user 7.
        hooks.caixaAberto = [](shell::AppContext &) { return qint64(1); };

        run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 1, 7, ?)"),
            {QDateTime(clock.today(), QTime(7, 0))});
        // Gasoline 400 at 6.19 and ethanol 401 at 4.29 are both marked as fuel; tank 1 holds 5000
        // of 400 and tank 2 holds 3000 of 401, the stocks the tests subtract from.
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Taxa_Tributaria,"
                           " Inativo, Combustivel) VALUES (400, 'GASOLINA', 'LT', 6.19, 5, 'F', 'N', 'S'),"
                           " (401, 'ETANOL', 'LT', 4.29, 3, 'F', 'N', 'S')"));
        run(QStringLiteral("INSERT INTO Posto_Tanque (Codigo, Descricao, Combustivel, Estoque) VALUES"
                           " (1, 'TANQUE GASOLINA', 400, 5000), (2, 'TANQUE ETANOL', 401, 3000)"));
        // Each pump names its controller file, bomba01.dbf or bomba02.dbf, which the tests write
        // into pasta.
        run(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Descricao, Tanque, Arquivo_IONICS) VALUES"
                           " (1, 'BOMBA 1', 1, 'bomba01.dbf'), (2, 'BOMBA 2', 2, 'bomba02.dbf')"));
        pasta = tempPath(QStringLiteral("ionics"));
        QDir().mkpath(pasta);
    }

    void TearDown() override
    {
        // QPointer fields become null once their widget is gone, so these deletes do nothing for
        // windows already destroyed; the list and monitor go before the sale.
        delete lista.data();
        delete monitor.data();
        // An open sale has its in-progress flag cleared before it is closed and deleted.
        if (venda) {
            sessao.vendaEmAndamento = false;
            venda->close();
        }
        delete venda.data();
        TerminalTest::TearDown();
    }

    // Creates the sale window on first use and returns the same one afterwards, so everything
    // brought in from the list lands in one sale.
    sale::Venda *abrirVenda()
    {
        if (!venda) {
            venda = new sale::Venda(ctx, {});
            venda->Preparar_Tela();
            venda->show();
        }
        return venda;
    }

    // Lists every fuelling as "dd HH:mm:ss|Venda" ordered by time, e.g. "10 08:00:01|S" once sold,
    // so one comparison checks the sold and unsold states together.
    QStringList vendidos()
    {
        QStringList out;
        auto r = db().select(QStringLiteral("SELECT Data, Venda FROM Posto_Bomba_Abastecimento ORDER BY Data"));
        EXPECT_TRUE(r.ok());
        while (r && r->next())
            out << r->dateTime(QStringLiteral("Data")).toString(QStringLiteral("dd HH:mm:ss")) + QLatin1Char('|')
                    + r->text(1);
        return out;
    }

    double estoqueTanque(int tanque)
    {
        auto v = db().scalar(QStringLiteral("SELECT Estoque FROM Posto_Tanque WHERE Codigo = ?"), {tanque});
        EXPECT_TRUE(v.ok());
        // -1 on a failed read makes the caller's stock comparison fail too, besides the EXPECT
        // above.
        return v ? data::numberOf(*v) : -1;
    }

    QString pasta;
    QPointer<posto::C_MonBom> monitor;
    QPointer<posto::C_Abastec> lista;
    QPointer<sale::Venda> venda;
};

// The controller's file with three fuellings shows on the monitor; two of
// them are brought into the sale and the list is rebuilt before the sale
// is recorded (the minute's refresh): exactly those two are sold and leave
// the tank, the third stays on the monitor.
TEST_P(PostoTest, TwoOfThreeFuellingsAreSoldAndOnlyThoseAreMarked)
{
    // Three fuellings on pump 1, day 10: 10 L for 59.9, 30.25 L for 181.5 and 20.5 L for 123.0.
    ASSERT_TRUE(pdv::test::escreverArquivoBomba(
        QDir(pasta).filePath(QStringLiteral("bomba01.dbf")),
        {{quando(10, 8, 0, 1), 10, 59.9}, {quando(10, 8, 5, 30), 30.25, 181.5}, {quando(10, 9, 15, 42), 20.5, 123.0}}));
    // Imports the folder into Posto_Bomba_Abastecimento with all three fuellings unsold.
    posto::ImportacaoBombas importacao(db(), pasta);
    ASSERT_TRUE(importacao.importar().ok());

    // The callback gets the pump of the double-clicked panel and opens its list, whose own
    // callback opens or reuses the sale.
    monitor = new posto::C_MonBom(ctx, [this](qint64 bomba) {
        lista = new posto::C_Abastec(ctx, bomba, [this] { return abrirVenda(); });
        lista->show();
    });
    pdv::test::showActive(*monitor);
    EXPECT_EQ(child<QLabel>(monitor, "lblBomba0")->text(), QStringLiteral("BOMBA 1 - GASOLINA"));
    // 364,40 is 59.9 + 181.5 + 123.0; lblUltimo0 shows the latest fuelling, 123,00; pump 2 has
    // none.
    EXPECT_EQ(child<QLabel>(monitor, "lblAcumulado0")->text(), QStringLiteral("364,40"));
    EXPECT_EQ(child<QLabel>(monitor, "lblTotal0")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(monitor, "lblUltimo0")->text(), QStringLiteral("123,00"));
    EXPECT_EQ(child<QLabel>(monitor, "lblBomba1")->text(), QStringLiteral("BOMBA 2 - ETANOL"));
    EXPECT_EQ(child<QLabel>(monitor, "lblAcumulado1")->text(), QStringLiteral("0,00"));
    // Only two pumps exist, so the third panel stays hidden.
    EXPECT_TRUE(child<QWidget>(monitor, "fraBomba2")->isHidden());

    // Double-clicking the first panel opens its list.
    QLabel *acumulado = child<QLabel>(monitor, "lblAcumulado0");
    QTest::mouseDClick(acumulado, Qt::LeftButton);
    ASSERT_TRUE(lista);
    pdv::test::settle();
    EXPECT_EQ(lista->bomba(), 1);
    auto *grade = child<QTableWidget>(lista, "grdAbastecimentos");
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("08:00:01"));
    // Row 2 is the 09:15:42 fuelling, its litres shown with three decimals.
    EXPECT_EQ(grade->item(2, 2)->text(), QStringLiteral("20,500"));

    // The first and the last are chosen (a click each) and brought in.
    for (int linha : {0, 2}) {
        // A click on column 0 of each row toggles its mark, so marcadas then holds rows 0 and 2.
        const QRect r = grade->visualItemRect(grade->item(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(lista->marcadas(), (QList<int>{0, 2}));
    QTest::mouseClick(child<QPushButton>(lista, "cmdVenda"), Qt::LeftButton);
    ASSERT_TRUE(venda);
    auto linhas = venda->entrada().tabela().linhas();
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 2);
    EXPECT_EQ(linhas->at(0).produto, 400);
    EXPECT_DOUBLE_EQ(linhas->at(0).quantidade, 10);
    // The unit price matches 59.9 / 10 = 5.99, from the fuelling, not the product's 6.19.
    EXPECT_DOUBLE_EQ(linhas->at(0).unitario, 5.99);
    EXPECT_DOUBLE_EQ(linhas->at(0).total, 59.9);
    EXPECT_DOUBLE_EQ(linhas->at(1).quantidade, 20.5);
    EXPECT_DOUBLE_EQ(linhas->at(1).total, 123.0);
    // 182.9 = 59.9 + 123.0.
    EXPECT_DOUBLE_EQ(venda->totalVenda(), 182.9);
    ASSERT_EQ(venda->entrada().abastecimentos.size(), 2);

    // The list is rebuilt and another row marked before the sale is paid:
    // neither changes what is sold.
    lista->Ler_Bomba();
    lista->alternar(1);

    sale::VendaParaGravar v = vendaDinheiro(1, sessao.tabelaVenda, 182.9);
    v.abastecimentos = venda->entrada().abastecimentos;
    sale::ConfigGravacao cfg;
    cfg.postoCombustivel = true;
    cfg.pastaVendas = tempPath(QStringLiteral("vendas"));
    Result<sale::VendaGravada> g = sale::Finalizar_Venda(db(), v, cfg, clock);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // Only the two brought-in fuellings are flagged S; the middle one stays N.
    EXPECT_EQ(vendidos(),
              (QStringList{QStringLiteral("10 08:00:01|S"), QStringLiteral("10 08:05:30|N"),
                           QStringLiteral("10 09:15:42|S")}));
    // 30.5 litres leave tank 1 (10 + 20.5); tank 2 is untouched.
    EXPECT_DOUBLE_EQ(estoqueTanque(1), 5000 - 30.5);
    EXPECT_DOUBLE_EQ(estoqueTanque(2), 3000);
    // Each of the two recorded items carries pump 1.
    auto bombas = db().select(QStringLiteral("SELECT Bomba FROM Venda_Item ORDER BY Item"));
    ASSERT_TRUE(bombas.ok());
    int itens = 0;
    while (bombas->next()) {
        EXPECT_EQ(bombas->integer(0), 1);
        ++itens;
    }
    EXPECT_EQ(itens, 2);

    // After a refresh the monitor shows only the unsold 181,50 fuelling, and the list one row.
    monitor->Ler_Bombas();
    EXPECT_EQ(child<QLabel>(monitor, "lblAcumulado0")->text(), QStringLiteral("181,50"));
    EXPECT_EQ(child<QLabel>(monitor, "lblTotal0")->text(), QStringLiteral("1"));
    lista->Ler_Bomba();
    EXPECT_EQ(grade->rowCount(), 1);

    // A cancelled fuel item takes its fuelling out of the sale.
    venda->novaVenda();
    EXPECT_TRUE(venda->entrada().abastecimentos.isEmpty());
}

// Two terminals sell the same fuelling at the same moment: one sale is
// recorded with it, the other is refused whole and records nothing.
TEST_P(PostoTest, TwoTerminalsSellingOneFuellingSellItOnce)
{
    ASSERT_TRUE(data::createSchema(db(), 2).ok());
    // Register 2 is opened for terminal 2 the same way SetUp opened register 1.
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (2, 2, 7, ?)"),
        {QDateTime(clock.today(), QTime(7, 0))});
    const QDateTime abastecido = quando(10, 9, 15, 42);
    // One unsold fuelling of 20.5 L for 123 on pump 1, which both sales claim.
    run(QStringLiteral("INSERT INTO Posto_Bomba_Abastecimento (Codigo, Bomba, Data, Litros, Valor, Venda)"
                       " VALUES (1, 1, ?, 20.5, 123, 'N')"),
        {abastecido});
    QList<sale::VendaParaGravar> vendas;
    // Each terminal gets its own work tables holding the same gasoline line, 20.5 at 6 = 123, and
    // a cash sale naming that fuelling.
    for (int terminal : {1, 2}) {
        const auto tabelas = shell::nomesTabelasTrabalho(QStringLiteral("POSTO%1").arg(terminal), QStringLiteral("7"));
        ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), tabelas).ok());
        sale::LinhaVenda l;
        l.produto = 400;
        l.nome = QStringLiteral("GASOLINA");
        l.quantidade = 20.5;
        l.unitario = 6;
        l.total = 123;
        l.vendedor = 7;
        l.fator = 1;
        l.precoDesconto = 6;
        ASSERT_TRUE(sale::TabelaVenda(db(), tabelas.venda).inserir(l).ok());
        sale::VendaParaGravar v = vendaDinheiro(terminal, tabelas.venda, 123);
        v.abastecimentos = {{1, abastecido, 400, 1}};
        vendas << v;
    }
    sale::ConfigGravacao cfg;
    cfg.postoCombustivel = true;
    cfg.pastaVendas = tempPath(QStringLiteral("vendas"));

    // Both threads meet at the latch so they call Finalizar_Venda together; a thread whose
    // connection fails only counts down, so the other is not left waiting.
    std::latch largada(2);
    Result<sale::VendaGravada> resultados[2] = {Error{}, Error{}};
    const data::DbConfig local = config();
    const auto terminal = [&](int i) {
        // Each thread opens its own connection with the fixture's settings, as a separate terminal
        // would.
        auto conexao = data::Database::open(local);
        if (!conexao) {
            largada.count_down();
            resultados[i] = conexao.error();
            return;
        }
        largada.arrive_and_wait();
        resultados[i] = sale::Finalizar_Venda(**conexao, vendas[i], cfg, clock);
    };
    std::thread primeiro(terminal, 0);
    std::thread segundo(terminal, 1);
    primeiro.join();
    segundo.join();

    const int gravadas = int(resultados[0].ok()) + int(resultados[1].ok());
    // Exactly one sale may be recorded; otherwise both messages are printed.
    ASSERT_EQ(gravadas, 1) << resultados[0].message().toStdString() << " / " << resultados[1].message().toStdString();
    const Result<sale::VendaGravada> &recusada = resultados[0].ok() ? resultados[1] : resultados[0];
    // The refused sale must fail as a Conflict, and the checks below show it left no second sale,
    // no second stock drop and the fuelling sold once.
    EXPECT_EQ(recusada.error().kind, Error::Kind::Conflict) << recusada.message().toStdString();
    EXPECT_EQ(vendidos(), QStringList{QStringLiteral("10 09:15:42|S")});
    // 5000 - 20.5: the litres leave the tank once.
    EXPECT_DOUBLE_EQ(estoqueTanque(1), 5000 - 20.5);
    auto contagem = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Venda"));
    ASSERT_TRUE(contagem.ok());
    EXPECT_EQ(contagem->toInt(), 1);
}

// tmrIONICS: without the controller's folder it says so once and stays
// off; with it, each tick imports. A monitor without pumps says so.
TEST_P(PostoTest, TheImportNeedsTheControllerFolderAndTheMonitorItsPumps)
{
    // With no Pasta_Automacao_Bomba set, iniciar leaves the automation off and shows
    // kSemPastaIonics.
    posto::AutomacaoBomba automacao;
    automacao.iniciar(ctx);
    EXPECT_FALSE(automacao.ativa());
    EXPECT_EQ(prompter.lastText(), posto::kSemPastaIonics);

    ASSERT_TRUE(pdv::test::escreverArquivoBomba(QDir(pasta).filePath(QStringLiteral("bomba02.dbf")),
                                                {{quando(10, 7, 30, 0), 12, 51.48}}));
    // Once the folder is set, a second iniciar turns it on and passo imports, here the pump 2 file
    // with one unsold fuelling.
    sessao.config.set(QStringLiteral("Pasta_Automacao_Bomba"), pasta);
    automacao.iniciar(ctx);
    EXPECT_TRUE(automacao.ativa());
    automacao.passo();
    EXPECT_EQ(vendidos(), QStringList{QStringLiteral("10 07:30:00|N")});

    // With no pumps left, the monitor shows the message and hides even the first panel.
    run(QStringLiteral("DELETE FROM Posto_Bomba"));
    prompter.clear();
    monitor = new posto::C_MonBom(ctx, {});
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Nenhuma bomba cadastrada no sistema !"));
    EXPECT_TRUE(child<QWidget>(monitor, "fraBomba0")->isHidden());
}

PDV_DB_TEST_SUITE(PostoTest);
