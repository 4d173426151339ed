/*
 * Drives the item-entry logic directly against a schema database, without the screen. Each test
 * fills EntradaItem's fields, calls its step methods (sair*, tecla*, entrar*) in the order the
 * screen would, and checks the returned Passo (focus, warnings, whether a row was added), the
 * work-table rows and the fields. EntradaServicos points at the fixture's own members, so a test
 * sets cfg, caixa, the scale's answer or the emulated printer and then calls criar for a fresh
 * entry. usarFiscal must run before criar, because criar reads the printer pointer when the entry
 * is built.
 */
#include "sale/itementry.h"

#include "data/configuracao.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"
#include "platform/clock.h"
#include "platform/waiter.h"
#include "sale/vendacupom.h"
#include "shell/tabelastrabalho.h"
#include "ui/fields.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "schemadbtest.h"

#include <memory>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::SchemaDbTest;

namespace {

// A balance that answers what the test says.
class BalancaFixa final : public Balanca {
public:
    // Counts every read, so a test can tell whether ringing an item consulted the scale at all
    // (the leituras check in CheckoutScaleReadsTheWeight).
    LeituraBalanca ler() override
    {
        ++leituras;
        return resposta;
    }
    LeituraBalanca resposta;
    int leituras = 0;
};

} // namespace

// Ringing up items against a real database, without the screen.
class ItemEntryTest : public SchemaDbTest {
protected:
    // Returns early when the base setup skipped or failed, so no work tables or products are
    // created without a database.
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The print table's name is derived from the sale table's; recriarTabelasTrabalho then
        // creates both before any item is rung.
        sessao.tabelaVenda = QStringLiteral("Temp_Venda_TESTE1");
        sessao.tabelaImpressao = sessao.tabelaVenda + QStringLiteral("_Impressao");
        sessao.tipoDocumento = QStringLiteral("X");
        ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {sessao.tabelaVenda, sessao.tabelaImpressao}).ok());
        // Each product below exercises one rule: 124 an extra bar code, 200 a weighed label, 201
        // inactive, 300 a percentage price, 400 fuel, 500 price lists, 600 a typed price, 610 a
        // fractional unit, 700 stock, 800 the checkout scale, 900 a discounted price.
        produto(123, "ARROZ 5KG", "UN", 10.00, "7891000100103");
        produto(124, "FEIJAO", "UN", 7.50);
        run(QStringLiteral("INSERT INTO Produto_Barra (Produto, Codigo_Barra) VALUES (124, '7891000200200')"));
        produto(200, "QUEIJO", "KG", 10.00, "2001234");
        run(QStringLiteral("UPDATE Produto SET Balanca = 1 WHERE Codigo = 200"));
        produto(201, "PRESUNTO VELHO", "UN", 5.00, "7890000000017");
        run(QStringLiteral("UPDATE Produto SET Inativo = 'S' WHERE Codigo = 201"));
        produto(300, "TAXA DE SERVICO", "UN", 0);
        run(QStringLiteral("UPDATE Produto SET Preco_Porcentagem = 10 WHERE Codigo = 300"));
        produto(400, "GASOLINA", "LT", 6.00);
        run(QStringLiteral("UPDATE Produto SET Combustivel = 'S' WHERE Codigo = 400"));
        produto(500, "REFRIGERANTE", "UN", 10.00);
        run(QStringLiteral("INSERT INTO Lista_Preco (Codigo, Descricao) VALUES (1, 'ATACADO'), (2, 'FUNCIONARIO')"));
        run(QStringLiteral(
            "INSERT INTO Produto_Preco (Produto, Valor, Lista_Preco) VALUES (500, 9, 1), (500, 8.5, 2)"));
        produto(600, "SERVICO AVULSO", "UN", 0);
        run(QStringLiteral("UPDATE Produto SET Informar_Preco = 'S' WHERE Codigo = 600"));
        produto(610, "CARNE MOIDA", "KG", 3.00);
        produto(700, "LEITE", "UN", 4.00);
        // Only 700 has a stock row (5 units in deposit 1); products without one are not checked
        // against stock.
        run(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 700, 5)"));
        produto(800, "BANANA", "KG", 7.50);
        run(QStringLiteral("UPDATE Produto SET Pesado_Caixa = 'S' WHERE Codigo = 800"));
        produto(900, "CAFE", "UN", 9.00);
        run(QStringLiteral("UPDATE Produto SET Preco_Desconto = 8 WHERE Codigo = 900"));
        // A user reachable both by code 7 and by badge, for SellerByCodeOrBadge.
        run(QStringLiteral(
            "INSERT INTO Usuario (Codigo, Abreviacao, Codigo_Barra) VALUES (7, 'ANA', '0000000000070')"));
    }

    void produto(qint64 codigo, const char *nome, const char *unidade, double preco, const char *barra = "")
    {
        // Cost is half the price, so product 123 at 10,00 costs 5,00 as
        // CodesAndLabelsGiveTheirQuantityPriceAndTotal expects; every product is active with tax
        // 'F' unless a later UPDATE changes it.
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra, "
                           "Taxa_Tributaria, Inativo) VALUES (?, ?, ?, ?, ?, ?, 'F', 'N')"),
            {codigo, QString::fromLatin1(nome), QString::fromLatin1(unidade), preco, preco / 2,
             QString::fromLatin1(barra)});
    }

    // Builds a new EntradaItem on each call, replacing the previous one, so tests reconfigure cfg
    // and call criar again instead of changing a live entry.
    EntradaItem &criar()
    {
        EntradaServicos s;
        s.db = &db();
        s.sessao = &sessao;
        s.fiscal = fiscal.get();
        s.textoCupom = &texto;
        s.balanca = &balanca;
        s.waiter = &waiter;
        // Reads caixa at call time, so setting caixa to false later affects the entry that already
        // exists.
        s.caixaAberto = [this] { return caixa; };
        // Collects what would be printed and always reports success, so text-ticket tests can
        // compare it with the coupon field.
        s.imprimirTicket = [this](const QStringList &linhas) {
            ticket << linhas;
            return Status();
        };
        entrada = std::make_unique<EntradaItem>(s, cfg);
        return *entrada;
    }

    // Puts the text in the product field and leaves it, as Enter or a scanner would.
    Passo digitar(const QString &texto)
    {
        entrada->campos().produto = texto;
        return entrada->sairProduto();
    }

    // Replaces the emulated printer and the fiscal printer over it, and switches the config and
    // session to print during the sale with document type F; criar must follow, because it takes
    // fiscal.get() when the entry is built.
    void usarFiscal()
    {
        ecf = std::make_unique<fiscal::EcfEmulator>(clock, QString(), QString());
        fiscal::FiscalServices fs;
        fs.ecf = ecf.get();
        fs.waiter = &waiter;
        fs.prompter = &prompter;
        fs.clock = &clock;
        fs.db = &db();
        fs.workTable = sessao.tabelaVenda;
        fiscal::FiscalConfig fc;
        fc.impressaoTicket = QStringLiteral("1");
        fiscal = std::make_unique<fiscal::BematechPrinter>(fiscal::fiscalModelOf(QStringLiteral("Bematech")), fs, fc);
        cfg.modeloFiscal = QStringLiteral("bematech");
        cfg.imprimeDuranteVenda = true;
        sessao.tipoDocumento = QStringLiteral("F");
    }

    // On a read failure the test is marked failed and an empty list is returned, so callers can
    // still index or compare without crashing.
    QList<LinhaVenda> linhas()
    {
        auto l = entrada->tabela().linhas();
        EXPECT_TRUE(l.ok()) << l.message().toStdString();
        return l.ok() ? *l : QList<LinhaVenda>();
    }

    static QStringList textos(const QList<Aviso> &avisos)
    {
        QStringList t;
        for (const Aviso &a : avisos)
            t << a.texto;
        return t;
    }

    data::Sessao sessao;
    ItemConfig cfg;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
    RecordingWaiter waiter;
    ScriptedPrompter prompter;
    TextoCupomPadrao texto{LayoutCupom{}, clock};
    BalancaFixa balanca;
    bool caixa = true;
    QStringList ticket;
    std::unique_ptr<fiscal::EcfEmulator> ecf;
    std::unique_ptr<fiscal::FiscalPrinter> fiscal;
    std::unique_ptr<EntradaItem> entrada;
};

// Codes typed or scanned, and what each must ring up.
TEST_P(ItemEntryTest, CodesAndLabelsGiveTheirQuantityPriceAndTotal)
{
    // One typed or scanned text and the product, quantity, unit price and total its row must hold.
    struct Caso {
        const char *texto;
        qint64 produto;
        double quantidade, unitario, total;
    };
    // For the weighed labels the code carries the total, and the quantity is that total over the
    // 10,00 price: 12,34 / 10,00 = 1,234 and 7,50 / 10,00 = 0,75.
    const Caso casos[] = {
        {"123", 123, 1, 10.00, 10.00}, // typed code
        {"7891000100103", 123, 1, 10.00, 10.00}, // the product's bar code
        {"7891000200200", 124, 1, 7.50, 7.50}, // an extra bar code (Produto_Barra)
        {"2001234012345", 200, 1.234, 10.00, 12.34}, // weighed label, price in the code
        {"2001234007501", 200, 0.75, 10.00, 7.50},
        {"900", 900, 1, 8.00, 8.00}, // the discounted price wins
    };
    EntradaItem &e = criar();
    double soma = 0;
    int item = 0;
    for (const Caso &c : casos) {
        const Passo p = digitar(QString::fromLatin1(c.texto));
        EXPECT_TRUE(p.adicionado) << c.texto << " " << textos(p.avisos).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(p.foco, Campo::Produto);
        const QList<LinhaVenda> l = linhas();
        // Rows are numbered from 1 in the order rung, so the n-th case must leave n rows with the
        // last one numbered n.
        ASSERT_EQ(l.size(), ++item) << c.texto;
        EXPECT_EQ(l.last().item, item);
        EXPECT_EQ(l.last().produto, c.produto) << c.texto;
        EXPECT_DOUBLE_EQ(l.last().quantidade, c.quantidade) << c.texto;
        EXPECT_DOUBLE_EQ(l.last().unitario, c.unitario) << c.texto;
        EXPECT_DOUBLE_EQ(l.last().total, c.total) << c.texto;
        soma += c.total;
    }
    // 10 + 10 + 7,50 + 12,34 + 7,50 + 8 = 55,34, shown with a comma, and the item count is padded
    // to three digits.
    EXPECT_DOUBLE_EQ(e.totalVenda(), soma);
    EXPECT_EQ(e.campos().total, QStringLiteral("55,34"));
    EXPECT_EQ(e.campos().itens, QStringLiteral("006"));
    EXPECT_TRUE(sessao.vendaEmAndamento);
    // Row 3 is the first weighed label; its unit is stored as "kg" although the product was
    // registered as "KG".
    EXPECT_EQ(linhas().at(3).unidade, QStringLiteral("kg"));
    EXPECT_EQ(linhas().at(0).taxa, QStringLiteral("F"));
    EXPECT_EQ(linhas().at(0).listaPreco, 999999);
    EXPECT_DOUBLE_EQ(linhas().at(0).precoCusto, 5.00);
    EXPECT_FALSE(linhas().at(0).cliente.has_value());
}

TEST_P(ItemEntryTest, WeightInTheLabelTimesThePrice)
{
    // This EAN-13 model setting gives the same quantity and total as the default for this label.
    cfg.modeloEan13 = 1;
    criar();
    digitar(QStringLiteral("2001234012345"));
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 1.234);
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 12.34);
}

TEST_P(ItemEntryTest, AsteriskMakesTheQuantity)
{
    EntradaItem &e = criar();
    // Each key goes through teclaProduto first and is appended only when not consumed; '*' is
    // consumed and turns the "3" already typed into the quantity.
    for (QChar c : QStringLiteral("3*")) {
        const TeclaProduto t = e.teclaProduto(c);
        if (!t.consumida)
            e.campos().produto += c;
    }
    EXPECT_EQ(e.campos().produto, QString());
    EXPECT_EQ(e.campos().quantidade, QStringLiteral("3,000"));
    digitar(QStringLiteral("123"));
    // A quantity of 0 typed before '*' is still consumed, and the next code rings a quantity of 1,
    // not 0.
    e.campos().produto = QStringLiteral("0");
    EXPECT_TRUE(e.teclaProduto(QLatin1Char('*')).consumida);
    digitar(QStringLiteral("123"));
    // Pasted or scanned whole, the same.
    digitar(QStringLiteral("2*124"));
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 3);
    EXPECT_DOUBLE_EQ(l.at(0).quantidade, 3);
    EXPECT_DOUBLE_EQ(l.at(0).total, 30.00);
    EXPECT_DOUBLE_EQ(l.at(1).quantidade, 1); // 0 * 123 rings one
    EXPECT_DOUBLE_EQ(l.at(2).quantidade, 2);
}

TEST_P(ItemEntryTest, NotFoundAndInactiveBlockTheSaleUntilN)
{
    // With bloquearVenda the not-found message is shown, the block is visible, and the product
    // field is emptied with focus kept on it.
    cfg.bloquearVenda = true;
    EntradaItem &e = criar();
    Passo p = digitar(QStringLiteral("999"));
    EXPECT_EQ(e.campos().nome, QStringLiteral("PRODUTO ( 999 ) NÃO ENCONTRADO !! "));
    EXPECT_TRUE(e.bloqueada());
    EXPECT_TRUE(e.campos().bloqueadoVisivel);
    EXPECT_EQ(e.campos().produto, QString());
    EXPECT_EQ(p.foco, Campo::Produto);

    // While blocked no lookup happens and ordinary keys pass through unconsumed; only 'n' is
    // consumed and lifts the block.
    p = digitar(QStringLiteral("123")); // blocked: nothing is looked up
    EXPECT_FALSE(p.adicionado);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_FALSE(e.teclaProduto(QLatin1Char('5')).consumida);
    EXPECT_TRUE(e.teclaProduto(QLatin1Char('n')).consumida);
    EXPECT_FALSE(e.bloqueada());
    EXPECT_FALSE(e.campos().bloqueadoVisivel);
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado);

    // An inactive product blocks the sale in the same way, with its own message and no row.
    digitar(QStringLiteral("7890000000017"));
    EXPECT_EQ(e.campos().nome, QStringLiteral("Produto Inativo"));
    EXPECT_TRUE(e.bloqueada());
    EXPECT_EQ(linhas().size(), 1);
}

// Without bloquearVenda an unknown code still sets the block internally, but it is not shown and
// the next code rings normally.
TEST_P(ItemEntryTest, WithoutBlockingTheNextCodeStillRings)
{
    EntradaItem &e = criar();
    digitar(QStringLiteral("999"));
    EXPECT_TRUE(e.bloqueada());
    EXPECT_FALSE(e.campos().bloqueadoVisivel);
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado);
}

// What a cashier or a scanner may send: quotes, SQL, comments. Only the
// text changes; the tables do not.
TEST_P(ItemEntryTest, SqlFragmentsAreOnlyText)
{
    // The product count is taken before and after, to show that no hostile text altered the table.
    const int produtos = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt();
    // Runs the same texts with and without the asterisk setting, since '*' changes how the field
    // is split.
    for (bool asterisco : {false, true}) {
        cfg.usarAsterisco = asterisco;
        EntradaItem &e = criar();
        for (const char *mau : {"1' OR '1'='1", "123' OR 'x'='x", "0' OR 1=1 --", "123; DELETE FROM Produto",
                                "7891000100103' --", "*' UNION SELECT 1 --"}) {
            const QString t = QString::fromLatin1(mau);
            const Passo p = digitar(t);
            EXPECT_FALSE(p.adicionado) << mau;
            // When the text reaches a lookup and fails, the name field quotes it trimmed;
            // desbloquear clears the block so the next text is looked up too.
            if (e.bloqueada()) {
                EXPECT_EQ(e.campos().nome,
                          QStringLiteral("PRODUTO ( ") + t.trimmed() + QStringLiteral(" ) NÃO ENCONTRADO !! "));
            }
            e.desbloquear();
        }
        EXPECT_TRUE(linhas().isEmpty());
        // The seller field gets the same treatment and is simply an unknown user.
        e.campos().vendedor = QStringLiteral("7' OR '1'='1");
        const Passo v = e.sairVendedor();
        EXPECT_EQ(textos(v.avisos), QStringList{QStringLiteral("Usuário não cadastrado!")});
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt(), produtos);

    // An observation with quotes is stored with the typographic quote.
    cfg.usarObservacao = true;
    cfg.observacaoSempre = true;
    EntradaItem &e = criar();
    Passo p = digitar(QStringLiteral("123"));
    EXPECT_EQ(p.foco, Campo::Observacao);
    e.campos().observacao = QStringLiteral("d'agua'); DROP TABLE Produto; --");
    p = e.sairObservacao();
    EXPECT_TRUE(p.adicionado);
    // The observation is upper-cased and its straight quotes become U+2018, so the stored text has
    // no straight quote left.
    EXPECT_EQ(linhas().at(0).observacao, QStringLiteral("D\u2018AGUA\u2018); DROP TABLE PRODUTO; --"));
    EXPECT_TRUE(db().hasTable(QStringLiteral("Produto")));
}

TEST_P(ItemEntryTest, SellerByCodeOrBadge)
{
    EntradaItem &e = criar();
    // Code 7 fills the seller's abbreviation; the badge 0000000000070 resolves to the same user
    // and the field is rewritten to the code 7.
    e.campos().vendedor = QStringLiteral("7");
    EXPECT_TRUE(e.sairVendedor().avisos.isEmpty());
    EXPECT_EQ(e.campos().vendedorNome, QStringLiteral("ANA"));
    e.campos().vendedor = QStringLiteral("0000000000070");
    EXPECT_EQ(e.sairVendedor().foco, Campo::Produto);
    EXPECT_EQ(e.campos().vendedor, QStringLiteral("7"));
    // An unknown seller empties the field and keeps focus on it; a later item then carries seller
    // 0.
    e.campos().vendedor = QStringLiteral("8");
    const Passo p = e.sairVendedor();
    EXPECT_EQ(p.foco, Campo::Vendedor);
    EXPECT_EQ(e.campos().vendedor, QString());
    digitar(QStringLiteral("123"));
    EXPECT_EQ(linhas().at(0).vendedor, 0);
}

TEST_P(ItemEntryTest, PercentagePricedProductOncePerSaleAndNotOnZero)
{
    EntradaItem &e = criar();
    // A percentage-priced product needs a non-zero sale total, so on an empty sale it is refused
    // with a warning and no row.
    Passo p = digitar(QStringLiteral("300"));
    EXPECT_EQ(textos(p.avisos),
              QStringList{QStringLiteral("Este produto não pode ser inserido com o Total de Venda igual a ZERO !!!")});
    EXPECT_TRUE(linhas().isEmpty());
    digitar(QStringLiteral("123"));
    digitar(QStringLiteral("124"));
    p = digitar(QStringLiteral("300"));
    EXPECT_TRUE(p.adicionado);
    // With 10,00 + 7,50 = 17,50 rung, 10 % gives 1,75; the sale total becomes 17,50 + 1,75 =
    // 19,25.
    EXPECT_DOUBLE_EQ(linhas().last().unitario, 1.75); // 10 % of 17,50
    // It may be rung only once per sale; the second attempt warns and leaves 3 rows.
    p = digitar(QStringLiteral("300"));
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Este produto já foi inserido na venda !!!")});
    EXPECT_EQ(linhas().size(), 3);
    EXPECT_DOUBLE_EQ(e.totalVenda(), 19.25);
}

TEST_P(ItemEntryTest, FuelIsSoldAlone)
{
    // With postoCombustivel set, fuel and other products cannot share a sale.
    cfg.postoCombustivel = true;
    criar();
    digitar(QStringLiteral("123"));
    // Fuel after another product is refused and the product field is emptied; only a new sale lets
    // it ring.
    Passo p = digitar(QStringLiteral("400"));
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Vender este produto separadamente !")});
    EXPECT_EQ(entrada->campos().produto, QString());
    entrada->novaVenda();
    EXPECT_TRUE(digitar(QStringLiteral("400")).adicionado);
    // Once fuel is in the sale another product is refused, but more of the same fuel is accepted,
    // giving 2 rows.
    p = digitar(QStringLiteral("123"));
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Vender separado pois há um combustível na venda !")});
    EXPECT_TRUE(digitar(QStringLiteral("400")).adicionado); // more of the same fuel is fine
    EXPECT_EQ(linhas().size(), 2);
}

TEST_P(ItemEntryTest, StockCountsOnlyTheLiveRowsOfThisSale)
{
    // Stock is enforced and the entry stops at the quantity field, so each item is confirmed by
    // sairQuantidade.
    cfg.venderSemEstoqueNao = true;
    cfg.pararQuantidade = QStringLiteral("S");
    EntradaItem &e = criar();
    auto comQuantidade = [&](const char *q) {
        Passo p = digitar(QStringLiteral("700"));
        EXPECT_EQ(p.foco, Campo::Quantidade);
        e.campos().quantidade = QString::fromLatin1(q);
        return e.sairQuantidade();
    };
    EXPECT_TRUE(comQuantidade("3").adicionado);
    // 5 in stock minus the live 3 leaves 2, so a second 3 is refused with 2,000 in the message and
    // the product field is cleared.
    Passo p = comQuantidade("3");
    EXPECT_FALSE(p.adicionado);
    EXPECT_EQ(
        textos(p.avisos),
        QStringList{QStringLiteral("Não há quantidade suficiente no estoque ( 2,000 ) para realizar esta venda")});
    EXPECT_EQ(e.campos().produto, QString());
    // The cancelled row gives its quantity back.
    ASSERT_TRUE(e.recalcularValor(1).ok());
    EXPECT_TRUE(comQuantidade("5").adicionado);
    // A product without a stock row is not checked.
    EXPECT_TRUE(digitar(QStringLiteral("123")).foco == Campo::Quantidade);
    e.campos().quantidade = QStringLiteral("50");
    EXPECT_TRUE(e.sairQuantidade().adicionado);
}

TEST_P(ItemEntryTest, FractionsOnlyForFractionalUnits)
{
    cfg.pararQuantidade = QStringLiteral("S");
    EntradaItem &e = criar();
    digitar(QStringLiteral("123"));
    // A "UN" product refuses 2,5, warns, keeps focus on the quantity and adds nothing until a
    // whole number is given.
    e.campos().quantidade = QStringLiteral("2,5");
    Passo p = e.sairQuantidade();
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Este Produto só aceita quantidade inteira !!!")});
    EXPECT_EQ(p.foco, Campo::Quantidade);
    EXPECT_TRUE(linhas().isEmpty());
    e.campos().quantidade = QStringLiteral("2");
    EXPECT_TRUE(e.sairQuantidade().adicionado);

    // A "KG" product accepts 2,5: 2,5 x 3,00 = 7,50.
    digitar(QStringLiteral("610"));
    e.campos().quantidade = QStringLiteral("2,5");
    EXPECT_TRUE(e.sairQuantidade().adicionado);
    EXPECT_DOUBLE_EQ(linhas().last().total, 7.50);
    // Above 10000 the quantity becomes 1.
    digitar(QStringLiteral("123"));
    e.campos().quantidade = QStringLiteral("20000");
    e.sairQuantidade();
    EXPECT_DOUBLE_EQ(linhas().last().quantidade, 1);
}

TEST_P(ItemEntryTest, TypedTotalDerivesTheQuantity)
{
    // With digitarTotal the price field and then the subtotal field get focus; the typed subtotal
    // sets the quantity.
    cfg.digitarTotal = true;
    EntradaItem &e = criar();
    Passo p = digitar(QStringLiteral("610"));
    EXPECT_EQ(p.foco, Campo::Unitario);
    p = e.sairUnitario();
    EXPECT_EQ(p.foco, Campo::Subtotal);
    e.campos().subtotal = QStringLiteral("10,00");
    p = e.sairSubtotal();
    EXPECT_TRUE(p.adicionado);
    // 10,00 / 3,00 = 3,333...; the row keeps 3,334 as quantity and the typed 10,00 as total.
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 3.334);
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 10.00);
}

TEST_P(ItemEntryTest, TypedPricesAndTheirLimit)
{
    EntradaItem &e = criar();
    Passo p = digitar(QStringLiteral("600"));
    EXPECT_EQ(p.foco, Campo::Unitario);
    EXPECT_FALSE(e.campos().unitarioTravado);
    // A price above 999.999,99 warns and resets the field to 0,00; leaving with 0,00 adds nothing,
    // while exactly the limit is accepted.
    e.campos().unitario = QStringLiteral("1.000.000,00");
    p = e.sairUnitario();
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("O valor unitário não pode ser maior que R$ 999.999,99!")});
    EXPECT_EQ(e.campos().unitario, QStringLiteral("0,00"));
    EXPECT_FALSE(e.sairUnitario().adicionado); // 0 adds nothing
    e.campos().unitario = QStringLiteral("999.999,99");
    EXPECT_TRUE(e.sairUnitario().adicionado);
}

TEST_P(ItemEntryTest, PriceListsFactorAndMiscellaneous)
{
    EntradaItem &e = criar();
    // A product with list prices stops at the list choice: the normal price plus ATACADO and
    // FUNCIONARIO, three entries in all.
    Passo p = digitar(QStringLiteral("500"));
    EXPECT_EQ(p.foco, Campo::ListaPreco);
    ASSERT_EQ(e.campos().listaPrecoTextos.size(), 3);
    EXPECT_EQ(e.campos().listaPrecoTextos.at(0), QStringLiteral("Preço Normal             10,00"));
    EXPECT_EQ(e.campos().listaPrecoTextos.at(1), QStringLiteral("ATACADO                   9,00"));
    // Choice 2 is FUNCIONARIO, so the row gets 8,50 and list 2.
    p = e.escolherPreco(2);
    EXPECT_TRUE(p.adicionado);
    EXPECT_DOUBLE_EQ(linhas().at(0).unitario, 8.50);
    EXPECT_EQ(linhas().at(0).listaPreco, 2);

    // With informarFator the factor multiplies the price, 10,00 x 1,5 = 15,00, and is appended to
    // the name.
    cfg.informarFator = true;
    EntradaItem &f = criar();
    p = digitar(QStringLiteral("123"));
    EXPECT_EQ(p.foco, Campo::Fator);
    f.campos().fator = QStringLiteral("1,5");
    p = f.sairFator(); // then the locked price adds it (Parar_Quantidade "N")
    EXPECT_TRUE(p.adicionado);
    EXPECT_DOUBLE_EQ(linhas().last().unitario, 15.00);
    EXPECT_DOUBLE_EQ(linhas().last().fator, 1.5);
    EXPECT_EQ(linhas().last().nome, QStringLiteral("ARROZ 5KG (1,50)"));
    // When the entry also stops at the quantity, the name field shows the factor padded with
    // spaces and focus moves to quantity before the 10,00 x 2 = 20,00 row is added.
    cfg.pararQuantidade = QStringLiteral("S");
    EntradaItem &g = criar();
    digitar(QStringLiteral("123"));
    g.campos().fator = QStringLiteral("2");
    p = g.sairFator();
    EXPECT_EQ(g.campos().nome, QStringLiteral("ARROZ 5KG (2,00)    "));
    EXPECT_EQ(p.foco, Campo::Quantidade);
    EXPECT_TRUE(g.sairQuantidade().adicionado);
    EXPECT_DOUBLE_EQ(linhas().last().unitario, 20.00);
    cfg.pararQuantidade = QStringLiteral("N");

    cfg.informarFator = false;
    EntradaItem &d = criar();
    // Diversos rings a nameless item under product 999999 at a typed price; afterwards ordinary
    // codes get their automatic price again.
    p = d.diversos();
    EXPECT_EQ(d.campos().nome, QStringLiteral("DIVERSOS"));
    EXPECT_EQ(p.foco, Campo::Unitario);
    d.campos().unitario = QStringLiteral("4,5");
    EXPECT_TRUE(d.sairUnitario().adicionado);
    EXPECT_EQ(linhas().last().produto, 999999);
    EXPECT_DOUBLE_EQ(linhas().last().total, 4.50);
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado); // the automatic price is back
}

TEST_P(ItemEntryTest, CheckoutScaleReadsTheWeight)
{
    // With the checkout scale, a Pesado_Caixa product reads its quantity from the scale: 7,50 x
    // 1,234 = 9,255, rounded to 9,26.
    cfg.balancaCaixa = true;
    cfg.modeloBalanca = QStringLiteral("toledo");
    EntradaItem &e = criar();
    balanca.resposta = LeituraBalanca{true, 1.234, {}, {}, {}};
    EXPECT_TRUE(digitar(QStringLiteral("800")).adicionado);
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 1.234);
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 9.26); // 7,50 x 1,234 = 9,255
    EXPECT_EQ(linhas().at(0).unidade, QStringLiteral("kg"));

    // A failed read puts the scale's message in a warning, blocks the sale, adds no row and keeps
    // focus on the product.
    balanca.resposta = LeituraBalanca{false, 0, QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!"), {}, {}};
    Passo p = digitar(QStringLiteral("800"));
    EXPECT_FALSE(p.adicionado);
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!")});
    EXPECT_TRUE(e.bloqueada());
    EXPECT_EQ(p.foco, Campo::Produto);

    // Enter on an empty product field weighs first (Toledo).
    e.desbloquear();
    // Enter on an empty product field reads the scale into the quantity field; because that
    // quantity is not 1, ringing 800 uses it without reading again.
    balanca.resposta = LeituraBalanca{true, 0.5, {}, {}, {}};
    e.enterProdutoVazio();
    EXPECT_EQ(e.campos().quantidade, QStringLiteral("0,500"));
    const int leituras = balanca.leituras;
    EXPECT_TRUE(digitar(QStringLiteral("800")).adicionado);
    EXPECT_EQ(balanca.leituras, leituras); // a quantity other than 1 is not weighed again
    EXPECT_DOUBLE_EQ(linhas().last().quantidade, 0.5);
}

TEST_P(ItemEntryTest, FiscalCouponOpensAtTheFirstItemAndSellsEachItem)
{
    // The coupon is not open before the first item; the first item opens it, and each item is sold
    // to the printer, printed on the tape and added to the coupon field.
    usarFiscal();
    EntradaItem &e = criar();
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado);
    EXPECT_TRUE(ecf->couponOpen());
    const Passo p = digitar(QStringLiteral("2001234012345"));
    EXPECT_TRUE(p.adicionado) << textos(p.avisos).join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ecf->items().size(), 2);
    EXPECT_EQ(ecf->items().at(0).code, QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(ecf->items().at(1).quantity, 1.234);
    EXPECT_EQ(linhas().at(0).taxa, QStringLiteral("F"));
    EXPECT_TRUE(e.campos().cupom.join(QLatin1Char('\n')).contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_TRUE(ecf->tape().contains(QStringLiteral("ARROZ 5KG")));
}

TEST_P(ItemEntryTest, AnItemThePrinterRefusesLeavesNoRow)
{
    usarFiscal();
    EntradaItem &e = criar();
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado);
    const int linhasCupom = e.campos().cupom.size();
    // The printer refuses only the next item: a critical warning, no row, the coupon field and the
    // total (10,00) unchanged.
    ecf->failNext(fiscal::EcfError::PaperOut);
    Passo p = digitar(QStringLiteral("124"));
    EXPECT_FALSE(p.adicionado);
    EXPECT_EQ(p.foco, Campo::Produto);
    ASSERT_EQ(p.avisos.size(), 1);
    EXPECT_EQ(p.avisos.at(0).icone, Icon::Critical);
    EXPECT_FALSE(p.avisos.at(0).texto.isEmpty());
    EXPECT_EQ(linhas().size(), 1);
    EXPECT_EQ(e.campos().cupom.size(), linhasCupom);
    EXPECT_DOUBLE_EQ(e.totalVenda(), 10.00);
    // The next item takes the number the printer gives it.
    EXPECT_TRUE(digitar(QStringLiteral("124")).adicionado);
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_EQ(linhas().at(1).item, 2);
    ASSERT_EQ(ecf->items().size(), 2);
    EXPECT_EQ(ecf->items().at(1).number, 2);
    EXPECT_EQ(ecf->items().at(1).code, QStringLiteral("124"));
}

TEST_P(ItemEntryTest, ARefusedCouponOpeningLeavesNoSale)
{
    usarFiscal();
    EntradaItem &e = criar();
    // With the printer off, opening the coupon fails: no row, no coupon text and no sale in
    // progress, and something was shown through the prompter.
    ecf->setPowered(false);
    Passo p = digitar(QStringLiteral("123"));
    EXPECT_FALSE(p.adicionado);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(e.campos().cupom.isEmpty());
    EXPECT_FALSE(sessao.vendaEmAndamento);
    EXPECT_FALSE(prompter.shown.isEmpty()); // the printer's own question or error was shown
    // Once powered again, the first item still takes number 1.
    ecf->setPowered(true);
    prompter.clear();
    EXPECT_TRUE(digitar(QStringLiteral("123")).adicionado);
    EXPECT_EQ(linhas().at(0).item, 1);
    EXPECT_EQ(ecf->items().size(), 1);
}

TEST_P(ItemEntryTest, TextPrinterTicketGetsTheHeaderAndEachItem)
{
    // With document type M and printing during the sale, lines go to the ticket callback instead
    // of a fiscal printer; the header comes first, and the printed lines equal the coupon field.
    cfg.imprimeDuranteVenda = true;
    sessao.tipoDocumento = QStringLiteral("M");
    criar();
    digitar(QStringLiteral("123"));
    digitar(QStringLiteral("124"));
    EXPECT_EQ(waiter.waits, QList<int>{2000});
    EXPECT_EQ(ticket.first(), QStringLiteral("--- VENDA --"));
    EXPECT_TRUE(ticket.join(QLatin1Char('\n')).contains(QStringLiteral("FEIJAO")));
    EXPECT_EQ(ticket, entrada->campos().cupom);
}

TEST_P(ItemEntryTest, NewSaleEmptiesEverythingAndChecksTheRegister)
{
    EntradaItem &e = criar();
    // The default seller comes back into the seller field after novaVenda.
    e.vendedorPadrao = 7;
    e.vendedorPadraoNome = QStringLiteral("ANA");
    digitar(QStringLiteral("123"));
    Passo p = e.novaVenda();
    EXPECT_FALSE(p.caixaFechado);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_EQ(e.campos().total, QStringLiteral("0,00"));
    EXPECT_EQ(e.campos().itens, QStringLiteral("000"));
    EXPECT_TRUE(e.campos().cupom.isEmpty());
    EXPECT_EQ(e.campos().vendedor, QStringLiteral("7"));
    EXPECT_FALSE(sessao.vendaEmAndamento);
    // novaVenda asks caixaAberto each time; a closed register is reported in the Passo with a
    // warning.
    caixa = false;
    p = e.novaVenda();
    EXPECT_TRUE(p.caixaFechado);
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("O Caixa foi fechado. Impossível prosseguir !")});
}

TEST_P(ItemEntryTest, RecalculatingAfterACancelledItem)
{
    EntradaItem &e = criar();
    digitar(QStringLiteral("123"));
    digitar(QStringLiteral("124"));
    // After recalcularValor(1) the first row reads cancelled and the total keeps only 7,50; the
    // next item is numbered 3, not 2.
    ASSERT_TRUE(e.recalcularValor(1).ok());
    EXPECT_EQ(e.campos().total, QStringLiteral("7,50"));
    EXPECT_TRUE(linhas().at(0).cancelado);
    digitar(QStringLiteral("123"));
    EXPECT_EQ(linhas().last().item, 3); // cancelled rows keep their numbers
}

TEST_P(ItemEntryTest, ObservationTakesProductNamesAndTheirPrice)
{
    cfg.usarObservacao = true;
    cfg.observacaoSempre = true;
    EntradaItem &e = criar();
    // Product 610 costs 3,00, and always asking for an observation sends focus there before the
    // row is added.
    Passo p = digitar(QStringLiteral("610")); // 3,00
    EXPECT_EQ(p.foco, Campo::Observacao);
    // Unknown or hostile codes in the observation are only "not found".
    p = e.codigoObservacao(QStringLiteral("999"));
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Produto não encontrado !")});
    p = e.codigoObservacao(QStringLiteral("1' OR '1'='1"));
    EXPECT_EQ(textos(p.avisos), QStringList{QStringLiteral("Produto não encontrado !")});
    // A found product's name is appended with CR LF, and the unit price is raised to its 7,50
    // because that is higher than 3,00.
    e.codigoObservacao(QStringLiteral("124")); // 7,50: the item total is raised to it
    EXPECT_EQ(e.campos().observacao, QStringLiteral("FEIJAO\r\n"));
    EXPECT_EQ(e.campos().unitario, QStringLiteral("7,50"));
    EXPECT_TRUE(e.sairObservacao().adicionado);
    EXPECT_DOUBLE_EQ(linhas().at(0).unitario, 7.50);
    EXPECT_EQ(linhas().at(0).observacao, QStringLiteral("FEIJAO\r\n"));
}

TEST_P(ItemEntryTest, ProductWithoutPriceAndFilizolaOscillating)
{
    cfg.pararQuantidade = QStringLiteral("S");
    EntradaItem &e = criar();
    // The price is zeroed after criar, so the lookup sees it at ringing time; entering the
    // quantity field then warns once, and leaving it adds nothing.
    run(QStringLiteral("UPDATE Produto SET Preco_Produto = 0 WHERE Codigo = 124"));
    Passo p = digitar(QStringLiteral("124"));
    EXPECT_EQ(p.foco, Campo::Quantidade);
    p = e.entrarQuantidade();
    ASSERT_EQ(p.avisos.size(), 1);
    EXPECT_EQ(p.avisos.at(0).texto, QStringLiteral("Produto sem preço !!!"));
    EXPECT_EQ(p.avisos.at(0).titulo, QStringLiteral("Aviso"));
    EXPECT_FALSE(e.sairQuantidade().adicionado);
    // abandonarItem drops the pending item before the entry is replaced.
    e.abandonarItem();

    cfg.pararQuantidade = QStringLiteral("N");
    cfg.balancaCaixa = true;
    cfg.modeloBalanca = QStringLiteral("filizola");
    EntradaItem &f = criar();
    // A Filizola reading that oscillates puts its third text in the name field, sets quantity
    // 0,000, blocks the sale and gives one warning with the scale's title.
    balanca.resposta = LeituraBalanca{false, 0, QStringLiteral("Peso oscilando."), QStringLiteral("Aviso"),
                                      QStringLiteral("Peso oscilando. Tente novamente")};
    p = digitar(QStringLiteral("800"));
    EXPECT_FALSE(p.adicionado);
    EXPECT_EQ(f.campos().nome, QStringLiteral("Peso oscilando. Tente novamente"));
    ASSERT_EQ(p.avisos.size(), 1);
    EXPECT_EQ(p.avisos.at(0).titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(f.campos().quantidade, QStringLiteral("0,000"));
    EXPECT_TRUE(f.bloqueada());
}

// The payment screen's cash price: every row of the product takes the new
// price, each with its own quantity.
TEST_P(ItemEntryTest, CashPriceReplacesThePriceOfEveryRowOfTheProduct)
{
    // Three rows: 123 x 1, 124 x 1, 123 x 3.
    cfg.pararQuantidade = QStringLiteral("S");
    EntradaItem &e = criar();
    digitar(QStringLiteral("123"));
    e.sairQuantidade();
    digitar(QStringLiteral("124"));
    e.sairQuantidade();
    digitar(QStringLiteral("123"));
    e.campos().quantidade = QStringLiteral("3");
    e.sairQuantidade();
    ASSERT_EQ(linhas().size(), 3);
    // Every row of 123 takes 9,50 with its own quantity: 1 x 9,50 = 9,50 and 3 x 9,50 = 28,50; row
    // 124 keeps 7,50, and the total is 9,50 + 7,50 + 28,50 = 45,50.
    ASSERT_TRUE(e.substituirPrecoCupom(123, 9.50, 28.50).ok());
    const QList<LinhaVenda> l = linhas();
    EXPECT_DOUBLE_EQ(l.at(0).unitario, 9.50);
    EXPECT_DOUBLE_EQ(l.at(0).total, 9.50);
    EXPECT_DOUBLE_EQ(l.at(1).total, 7.50);
    EXPECT_DOUBLE_EQ(l.at(2).total, 28.50);
    EXPECT_EQ(e.campos().total, QStringLiteral("45,50"));
    const QStringList c = e.campos().cupom;
    // The coupon lines are rebuilt with the new prices.
    EXPECT_TRUE(c.contains(QStringLiteral("1      123    1,000       9,50       9,50")));
    EXPECT_TRUE(c.contains(QStringLiteral("2      124    1,000       7,50       7,50")));
    EXPECT_TRUE(c.contains(QStringLiteral("3      123    3,000       9,50      28,50")));

    // refazerTituloCupom replaces a last line in the cash/credit column layout with the unit/total
    // header.
    e.campos().cupom << QStringLiteral("ITEM---COD----QUANT----A VISTA----A PRAZO-");
    e.refazerTituloCupom();
    EXPECT_EQ(e.campos().cupom.last(), QStringLiteral("ITEM---COD----QUANT---UNITARIO------TOTAL-"));
}

// The shop's own bar code: a code of the configured length carries the
// product's internal code at a fixed place. Anything else is not found, and
// what stands where the code goes is never part of a statement.
TEST_P(ItemEntryTest, ShopBarCodeCarriesTheInternalCode)
{
    // Codes of exactly 12 characters carry the internal code in characters 3 to 6, counted from 1.
    cfg.codBarrasEspecifico = true;
    cfg.especificoTamanho = 12;
    cfg.especificoInicio = 3;
    cfg.especificoTamanhoCodigo = 4;
    const int produtos = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt();
    struct Caso {
        const char *texto;
        qint64 produto; // 0: nothing rung up
        const char *nome; // the name field when nothing was rung up
    };
    // Cases: 0124 and 0123 ring, other lengths or a non-existent 0999 are not found, and 0201 is
    // inactive; none raises a warning, and each failure blocks the sale.
    const Caso casos[] = {
        {"990124000007", 124, nullptr}, // characters 3 to 6: 0124
        {"000123999999", 123, nullptr}, // a leading 0: not a bar code on file, still ours
        {"9901240000", 0, "PRODUTO ( 9901240000 ) NÃO ENCONTRADO !! "}, // another length
        {"9901240000077", 0, "PRODUTO ( 9901240000077 ) NÃO ENCONTRADO !! "},
        {"990999000000", 0, "PRODUTO ( 990999000000 ) NÃO ENCONTRADO !! "}, // no product 999
        {"99AB12000000", 0, "PRODUTO ( 99AB12000000 ) NÃO ENCONTRADO !! "}, // letters where the code goes
        {"99 124000000", 0, "PRODUTO ( 99 124000000 ) NÃO ENCONTRADO !! "},
        {"99'1;DROP--x", 0, "PRODUTO ( 99'1;DROP--x ) NÃO ENCONTRADO !! "},
        {"990201000000", 0, "Produto Inativo"}, // found, but not for sale
    };
    EntradaItem &e = criar();
    int itens = 0;
    for (const Caso &c : casos) {
        const Passo p = digitar(QString::fromLatin1(c.texto));
        EXPECT_EQ(p.foco, Campo::Produto) << c.texto;
        EXPECT_TRUE(p.avisos.isEmpty()) << c.texto << " " << textos(p.avisos).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(p.adicionado, c.produto != 0) << c.texto;
        const QList<LinhaVenda> l = linhas();
        if (c.produto != 0) {
            ASSERT_EQ(l.size(), ++itens) << c.texto;
            EXPECT_EQ(l.last().produto, c.produto) << c.texto;
            EXPECT_DOUBLE_EQ(l.last().quantidade, 1) << c.texto;
        } else {
            EXPECT_EQ(l.size(), itens) << c.texto;
            EXPECT_EQ(e.campos().nome, QString::fromUtf8(c.nome)) << c.texto;
            EXPECT_TRUE(e.bloqueada()) << c.texto;
        }
    }
    // Only 124 and 123 rang: 7,50 + 10,00 = 17,50; the product count shows no text reached the
    // table.
    EXPECT_DOUBLE_EQ(e.totalVenda(), 17.50);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt(), produtos);

    // Without the setting the same code is only an unknown code.
    cfg.codBarrasEspecifico = false;
    EntradaItem &semEspecifico = criar();
    EXPECT_FALSE(digitar(QStringLiteral("990124000007")).adicionado);
    EXPECT_EQ(semEspecifico.campos().nome, QStringLiteral("PRODUTO ( 990124000007 ) NÃO ENCONTRADO !! "));
}

// A weighed label whose product cannot be sold as it stands: an inactive
// one is not found (not "inactive", as a typed code says), one without a
// price gets quantity 0 and waits.
TEST_P(ItemEntryTest, WeighedLabelOfAnInactiveOrUnpricedProduct)
{
    struct Caso {
        const char *inativo;
        double preco;
        const char *nome;
        QStringList avisos;
        const char *quantidade;
        Campo foco;
        bool bloqueada;
    };
    // An inactive labelled product reports not found, keeps quantity 1,000 and blocks; an unpriced
    // one shows its name, warns, sets quantity 0,000 and moves focus to the price without
    // blocking.
    const Caso casos[] = {
        {"S", 10.00, "Produto não encontrado", {}, "1,000", Campo::Produto, true},
        {"N",
         0,
         "QUEIJO",
         {QStringLiteral("Informe o Preço do Produto no Vevizeruda!")},
         "0,000",
         Campo::Unitario,
         false},
    };
    // Both the active flag and the price of product 200 are set before each case, so one case does
    // not leak into the next.
    for (const Caso &c : casos) {
        run(QStringLiteral("UPDATE Produto SET Inativo = ?, Preco_Produto = ? WHERE Codigo = 200"),
            {QString::fromLatin1(c.inativo), c.preco});
        EntradaItem &e = criar();
        const Passo p = digitar(QStringLiteral("2001234012345"));
        EXPECT_FALSE(p.adicionado) << c.nome;
        EXPECT_EQ(textos(p.avisos), c.avisos) << c.nome;
        for (const Aviso &a : p.avisos)
            EXPECT_EQ(a.icone, Icon::Warning);
        EXPECT_EQ(e.campos().nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(e.campos().quantidade, QString::fromLatin1(c.quantidade)) << c.nome;
        EXPECT_EQ(p.foco, c.foco) << c.nome;
        EXPECT_EQ(e.bloqueada(), c.bloqueada) << c.nome;
        EXPECT_TRUE(linhas().isEmpty()) << c.nome;
        // Leaving the (locked, empty) price adds nothing either.
        EXPECT_FALSE(e.sairUnitario().adicionado) << c.nome;
        EXPECT_TRUE(linhas().isEmpty()) << c.nome;
        EXPECT_EQ(e.campos().total, QStringLiteral("0,00"));
    }
}

// Truncar_Totais: the item total is cut at the cent instead of rounded, in
// the work table and the sale total; on the fiscal printer the unit price
// goes cut to two decimals.
TEST_P(ItemEntryTest, TruncatedTotalsInTheTableTheTotalAndThePrinter)
{
    struct Caso {
        bool truncar;
        int casasValor;
        double preco;
        double total; // the work table's item total
        const char *totalTela; // the sale total shown
        double enviado; // the unit price the printer got
        const char *fita; // on the printer's tape
    };
    // 7,50 x 1,234 = 9,255: rounded 9,26, cut 9,25. 7,505 x 1,234 = 9,26117: with three decimals
    // rounded to 9,261 (shown 9,26); cut at the cent to 9,26, while the printer gets 7,505 cut to
    // 7,50.
    const Caso casos[] = {
        {false, 2, 7.50, 9.26, "9,26", 7.50, "1,234 KG x 7,500"}, // 9,255
        {true, 2, 7.50, 9.25, "9,25", 7.50, "1,234 KG x 7,500"},
        {false, 3, 7.505, 9.261, "9,26", 7.505, "1,234 KG x 7,505"}, // 9,26117
        {true, 3, 7.505, 9.26, "9,26", 7.50, "1,234 KG x 7,500"},
    };
    for (const Caso &c : casos) {
        const std::string nome = (c.truncar ? "truncated " : "rounded ") + std::to_string(c.casasValor);
        run(QStringLiteral("UPDATE Produto SET Preco_Produto = ? WHERE Codigo = 800"), {c.preco});
        sessao.truncarTotais = c.truncar;
        cfg.casasValor = c.casasValor;
        // usarFiscal runs before criar on every pass, so each case starts with a fresh emulator
        // and coupon.
        usarFiscal();
        EntradaItem &e = criar();
        // The quantity comes in with the code through '*', so no scale or quantity step is
        // involved.
        const Passo p = digitar(QStringLiteral("1,234*800"));
        ASSERT_TRUE(p.adicionado) << nome << " " << textos(p.avisos).join(QLatin1Char('|')).toStdString();
        const QList<LinhaVenda> l = linhas();
        ASSERT_EQ(l.size(), 1) << nome;
        EXPECT_DOUBLE_EQ(l.at(0).quantidade, 1.234) << nome;
        EXPECT_DOUBLE_EQ(l.at(0).unitario, c.preco) << nome;
        EXPECT_DOUBLE_EQ(l.at(0).total, c.total) << nome;
        EXPECT_DOUBLE_EQ(e.totalVenda(), c.total) << nome;
        EXPECT_EQ(e.campos().total, QString::fromLatin1(c.totalTela)) << nome;
        ASSERT_EQ(ecf->items().size(), 1) << nome;
        EXPECT_DOUBLE_EQ(ecf->items().at(0).unitPrice, c.enviado) << nome;
        EXPECT_DOUBLE_EQ(ecf->items().at(0).quantity, 1.234) << nome;
        EXPECT_TRUE(ecf->tape().contains(QString::fromLatin1(c.fita))) << nome << "\n" << ecf->tape().toStdString();

        // A second item: the sale total adds the items as the table holds them.
        ASSERT_TRUE(digitar(QStringLiteral("1,234*800")).adicionado) << nome;
        // The second item doubles the table's total, rounded to casasValor: for 9,261 that is
        // 18,522.
        EXPECT_DOUBLE_EQ(e.totalVenda(), ui::Arredondar(2 * c.total, c.casasValor)) << nome;
    }
}

PDV_DB_TEST_SUITE(ItemEntryTest);
