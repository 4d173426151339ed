// Recording a paid sale: its number, the sale row, the items renumbered
// without the cancelled ones, the stock they take and the register's
// ledger, on SQLite and PostgreSQL.

#include "gravacaotest.h"

#include "platform/settingsstore.h"

using namespace pdv;
using namespace pdv::sale;

namespace {

// Fixture whose database starts terminal 1's sequence at 244 under register 12, as the checks
// below show.
class GravacaoVendaTest : public pdv::test::GravacaoTest {};

TEST_P(GravacaoVendaTest, VendaEmDinheiroGravaAsLinhasDaVendaDosItensDoEstoqueEDoCaixa)
{
    item(10, 2, 5); // 1
    item(20, 1, 8); // 2, cancelled below
    item(999999, 1, 3.5); // 3: the miscellaneous item, no such product
    item(20, 3, 8); // 4
    item(10, 1, 5); // 5: the same product again
    cancelarItem(2);
    // 10 + 3.50 + 24 + 5 = 42.50 from the four live items; 50 in cash leaves 7.50 change.
    VendaParaGravar v = vendaDinheiro(42.5, 50);

    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // 1245 is terminal 1 followed by the next sequence, 244 + 1 = 245; the result is also stored
    // on v.
    EXPECT_EQ(g->codigo, 1245);
    EXPECT_EQ(g->sequencia, 245);
    EXPECT_EQ(g->caixa, 12);
    ASSERT_TRUE(v.gravada.has_value());
    EXPECT_EQ(v.gravada->codigo, 1245);

    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 245);
    // Valor and Valor_Final are both 42.5 with no discount, Valor_Dinheiro is 50 and Valor_Troco
    // is 7.5.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT Codigo, Data, Cliente, Vendedor, Valor, Desconto, Valor_Final, Cancelada, Operador, Caixa,"
                  " Valor_Dinheiro, Valor_Cheque_Vista, Valor_Cheque_Prazo, Valor_Cartao, Valor_Ticket, Valor_Cliente,"
                  " Valor_Troco, PDV, Caixa_Interno, Deposito, Cupom_Fiscal, Codigo_Cupom_Fiscal, Tipo_Impressao,"
                  " Vista_Prazo, Valor_Contra_Vale, Cliente_Delivery, CDC FROM Venda")),
              QStringList{QStringLiteral("1245|2025-03-01 10:20:30|0|3|42.5|0|42.5|N|7|12|50|0|0|0|0|0|7.5|1|5|1|N|"
                                         "NULL|M|P|0|NULL|NULL")});

    // Numbered 1, 2, 3, 4 without the cancelled row; the cost as the product
    // has it now, or as rung up for an item without a product.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total, Valor_Custo,"
                                    " Cancelado, Vendedor, Bomba, Lista_Preco, Valor_Venda, Fator FROM Venda_Item"
                                    " ORDER BY Item")),
              (QStringList{QStringLiteral("1245|1|10|2|5|10|3|N|3|0|999999|5|1"),
                           QStringLiteral("1245|2|999999|1|3.5|3.5|1|N|3|0|999999|0|1"),
                           QStringLiteral("1245|3|20|3|8|24|4.5|N|3|0|999999|8|1"),
                           QStringLiteral("1245|4|10|1|5|5|3|N|3|0|999999|5|1")}));

    // Each movement's previous stock, the second one of a product after the first.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem, Tela FROM Kardex"
                                    " ORDER BY Codigo")),
              (QStringList{QStringLiteral("10|1|100|2|S|2025-03-01 10:20:30|2|Venda"),
                           QStringLiteral("999999|1|0|1|S|2025-03-01 10:20:30|2|Venda"),
                           QStringLiteral("20|1|50|3|S|2025-03-01 10:20:30|2|Venda"),
                           QStringLiteral("10|1|98|1|S|2025-03-01 10:20:30|2|Venda")}));
    // Product 10 ends at 100 - 2 - 1 = 97 and product 20 at 50 - 3 = 47; the cancelled 20 takes no
    // stock.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Qtde FROM Estoque WHERE Produto IN (10, 20) ORDER BY Produto")),
              (QStringList{QStringLiteral("10|97"), QStringLiteral("20|47")}));

    // Cash taken and change given; no row for the forms not used.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, Data, Tipo, Venda, Valor, Forma, Codigo_Cartao"
                                    " FROM Caixa_Movimentacao_PDV ORDER BY Tipo DESC")),
              (QStringList{QStringLiteral("1|12|2025-03-01 10:20:30|V|1245|50|1|NULL"),
                           QStringLiteral("1|12|2025-03-01 10:20:30|T|1245|7.5|1|NULL")}));
    // Payment forms other than cash leave no row in any of these tables.
    for (const char *t : {"Contas_Receber", "Venda_Pagamento", "Cheques", "Cheque_Situacao", "Cartao_Recebido",
                          "Venda_Ponto", "Caixa_Movimentacao"})
        EXPECT_EQ(contar(QLatin1String(t)), 0) << t;

    // The work table stays for the screen's new sale; no journal off router mode.
    EXPECT_EQ(contar(tabelas.venda), 5);
    // The journal text comes back empty and the folder holds no file.
    EXPECT_TRUE(g->journal.isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(GravacaoVendaTest, NumeroDaVendaVemDaLinhaDoProprioTerminal)
{
    // Terminal 3 has its own sequence at 99 and its own register 31.
    run(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (3, 99)"));
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (3, 31, 7, ?)"),
        {QDateTime(hoje(), QTime(7, 0))});
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    v.terminal = 3;

    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // 3 followed by 100 gives 3100 under register 31, while terminal 1's row stays at 244.
    EXPECT_EQ(g->codigo, 3100);
    EXPECT_EQ(g->caixa, 31);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Numero_PDV, Ultima_Venda FROM Configuracoes_PDV ORDER BY Numero_PDV")),
              (QStringList{QStringLiteral("1|244"), QStringLiteral("3|100")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, PDV, Caixa FROM Venda")), QStringList{QStringLiteral("3100|3|31")});
    // Ultima_Venda builds the same code from each terminal's stored sequence: 1244 for terminal 1.
    EXPECT_EQ(Ultima_Venda(db(), 3).valueOr(QString()), QStringLiteral("3100"));
    EXPECT_EQ(Ultima_Venda(db(), 1).valueOr(QString()), QStringLiteral("1244"));
}

TEST_P(GravacaoVendaTest, NumeroJaUsadoPulaParaOProximoLivre)
{
    // The sequence was set back by hand: 1245 exists already.
    run(QStringLiteral("INSERT INTO Venda (Codigo, PDV, Cancelada) VALUES (1245, 1, 'N')"));
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // 245 would give 1245, which is taken, so the next free 1246 is used and the sequence saved as
    // 246.
    EXPECT_EQ(g->codigo, 1246);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 246);
}

TEST_P(GravacaoVendaTest, ProdutoDeFormulaBaixaOsComponentes)
{
    // Product 30 has components: selling 3 moves 1.5 of 31 and 6 of 32, that is 0.5 and 2 per
    // unit.
    item(30, 3, 40);
    VendaParaGravar v = vendaDinheiro(120, 120);
    ASSERT_TRUE(gravar(v).ok());

    // Kardex rows exist only for the components: 31 goes from 40 to 38.5 and 32 from 60 to 54.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior, Qtde FROM Kardex ORDER BY Produto")),
              (QStringList{QStringLiteral("31|40|1.5"), QStringLiteral("32|60|6")}));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Produto, Qtde FROM Estoque WHERE Produto IN (30, 31, 32) ORDER BY Produto")),
        (QStringList{QStringLiteral("30|9"), QStringLiteral("31|38.5"), QStringLiteral("32|54")}));
    // The item row keeps the product sold, 30, not its components.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Item, Produto, Quantidade FROM Venda_Item")),
              QStringList{QStringLiteral("1|30|3")});
}

TEST_P(GravacaoVendaTest, UmaVendaJaGravadaNaoEGravadaDeNovo)
{
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    Result<VendaGravada> primeira = gravar(v);
    ASSERT_TRUE(primeira.ok());
    // The second call sees v already recorded and returns the same code without writing rows or
    // moving the sequence past 245.
    Result<VendaGravada> segunda = gravar(v);
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda->codigo, primeira->codigo);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(contar(QStringLiteral("Venda_Item")), 1);
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 245);
}

TEST_P(GravacaoVendaTest, ModoSimplesGravaAVendaEOsMovimentosSemItensNemEstoque)
{
    item(10, 2, 5);
    // Simple mode writes only the sale and the cash movement; product 10 keeps its 100 in stock.
    cfg.modoSimples = true;
    VendaParaGravar v = vendaDinheiro(10, 10);
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV")), 1);
    EXPECT_EQ(contar(QStringLiteral("Venda_Item")), 0);
    EXPECT_EQ(contar(QStringLiteral("Kardex")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 10")), 100);
}

TEST_P(GravacaoVendaTest, RecusasAntesDeGravarNaoEscrevemNada)
{
    item(10, 1, 5);
    struct Caso {
        const char *nome;
        std::function<void(VendaParaGravar &)> preparar;
        QString mensagem;
    };
    // Three refusals: an installment of 0 in second place, terminal 10, and a work table name
    // carrying SQL.
    const QList<Caso> casos{
        {"parcela zero",
         [](VendaParaGravar &v) {
             payment::ResultadoCrediario c;
             c.cliente = 55;
             c.parcelas = {{1, QDate(2025, 4, 1), 5}, {2, QDate(2025, 5, 1), 0}};
             v.pagamento.crediario = 5;
             v.pagamento.dinheiro = 0;
             v.pagamento.crediarioDetalhe = c;
         },
         kParcelaZero.arg(2)},
        {"terminal 10", [](VendaParaGravar &v) { v.terminal = 10; }, QString()},
        {"tabela de trabalho", [](VendaParaGravar &v) { v.tabelaVenda = QStringLiteral("x; DROP TABLE Venda"); },
         QString()},
    };
    for (const Caso &c : casos) {
        // Each case starts from a fresh cash sale and must fail without marking v as recorded.
        VendaParaGravar v = vendaDinheiro(5, 5);
        c.preparar(v);
        Result<VendaGravada> g = gravar(v);
        ASSERT_FALSE(g.ok()) << c.nome;
        // Only the installment case has a fixed message to compare.
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(g.message(), c.mensagem) << c.nome;
        }
        EXPECT_FALSE(v.gravada.has_value()) << c.nome;
    }
    // After all three no sale row exists and terminal 1's sequence is still 244, so no number was
    // used up.
    EXPECT_EQ(contar(QStringLiteral("Venda")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 244);
}

PDV_DB_TEST_SUITE(GravacaoVendaTest);

TEST(ConfigGravacao, LidaDaConfiguracaoDoTerminal)
{
    struct Caso {
        const char *controlarCheque;
        bool controlar, gravar;
    };
    for (const Caso &c :
         {Caso{"S", true, true}, Caso{"N", false, false}, Caso{"", true, false}, Caso{"n", false, false}}) {
        data::Configuracao config;
        config.set(QStringLiteral("Controlar_Cheque"), QLatin1String(c.controlarCheque));
        config.set(QStringLiteral("Finalizar_Modo_Simples"), QStringLiteral("S"));
        config.set(QStringLiteral("Contra_Vale"), QStringLiteral("S"));
        config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        config.set(QStringLiteral("Numero_Caixa"), QStringLiteral("5"));
        // AUTO POSTO mode sets postoCombustivel; Contra_Ticket is not set here, so contraTicket
        // stays false.
        config.set(QStringLiteral("Modo_Funcionamento"), QStringLiteral("AUTO POSTO"));
        // Usar_TEF is a field rather than a keyed setting and comes through as usarTef.
        config.Usar_TEF = true;
        QTemporaryDir dir;
        // Terminal settings backed by an ini file in a temporary folder that is removed after each
        // pass.
        SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
        data::TerminalSettings settings(store, dir.path());
        const ConfigGravacao cfg = ConfigGravacao::from(config, settings);
        EXPECT_EQ(cfg.controlarCheque, c.controlar) << c.controlarCheque;
        EXPECT_EQ(cfg.gravarCheques, c.gravar) << c.controlarCheque;
        EXPECT_TRUE(cfg.modoSimples);
        EXPECT_TRUE(cfg.contraVale);
        EXPECT_FALSE(cfg.contraTicket);
        EXPECT_FALSE(cfg.roteador);
        EXPECT_TRUE(cfg.usarTef);
        EXPECT_TRUE(cfg.postoCombustivel);
        EXPECT_EQ(cfg.numeroCaixa, 5);
    }
}

} // namespace
