/*
 * Checks the price lookup against a seeded database: PrecosService called directly, then the
 * V_Precos screen driven by simulated keys, then the Code 39 label helpers. PrecosTest's SetUp
 * seeds one brand, three sizes, four products, one extra bar code and stock in two depots, and
 * every test reads that data. PrecosScreenTest adds an AppContext whose prompter records each
 * message and whose hooks report the register from the caixa field, so a test opens the register
 * just by setting it. Both fixtures become parameterised suites at the end.
 */
#include "sale/leitorcodigo.h"
#include "sale/precosetiqueta.h"
#include "sale/precosservice.h"
#include "sale/v_precos.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "shell/shellhooks.h"

#include "scriptedprompter.h"

#include "schemadbtest.h"
#include "widgettest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::child;
using pdv::test::SchemaDbTest;

// The price check, by code and bar code, on both engines.
class PrecosTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp provides db(); when it skips or fails fatally there is no database to
        // seed, so the method stops here.
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao.config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        // With no decimal places for quantities, stock prints as whole numbers such as "25", which
        // every stock expectation below relies on.
        sessao.config.set(QStringLiteral("Casas_Decimais_Qtde"), QStringLiteral("0"));
        run(QStringLiteral("INSERT INTO Marca (Codigo, Nome) VALUES (1, 'NESTLÉ')"));
        run(QStringLiteral("INSERT INTO Tamanho (Codigo, Descricao) VALUES (1, 'P'), (2, 'M'), (3, 'G')"));
        // Product 10 is a pack of 12 at 24, which gives the per-unit part of its price text. The
        // three shirts share a name and the last twelve bar-code digits. Shirt 20 alone has an
        // offer price.
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Codigo_Barra, Preco_Produto, Preco_Desconto, "
                           "Quantidade, Marca, Referencia) "
                           "VALUES (10, 'LEITE CX 12', '7891000100103', 24, 0, 12, 1, 'LT12'), "
                           "(20, 'CAMISA POLO', '1789100020001', 59.9, 49.9, 1, NULL, ''), "
                           "(21, 'CAMISA POLO', '2789100020001', 59.9, 0, 1, NULL, ''), "
                           "(22, 'CAMISA POLO', '3789100020001', 59.9, 0, 0, NULL, '')"));
        // This second bar code lets the 14-digit lookup find product 10 even though its own
        // Codigo_Barra differs.
        run(QStringLiteral("INSERT INTO Produto_Barra (Produto, Codigo_Barra) VALUES (10, '17891000100100')"));
        // Product 10 also has 99 units in depot 2, so an estoque of 25 proves that depot is left
        // out. Shirt 22 has no stock row at all.
        run(QStringLiteral(
            "INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 10, 25), (1, 21, 3), (2, 10, 99)"));
    }

    // A new service per call works with the config as it stands at that moment, so settings
    // changed inside a test take effect. The empty DbConfig means no back-office connection.
    PrecosService service() { return PrecosService(db(), sessao.config, {}); }

    // Returns the product code, or -1 when the lookup finds nothing. A lookup error also records a
    // test failure, so "not found" must come back as an ok result holding an empty optional.
    qint64 found(const QString &text)
    {
        auto r = service().Procurar_Produto(text);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return r.ok() && r->has_value() ? (*r)->codigo : -1;
    }

    data::Sessao sessao;
};

TEST_P(PrecosTest, ByCodeBarCodeAndExtraBarCode)
{
    EXPECT_EQ(found(QStringLiteral("10")), 10);
    EXPECT_EQ(found(QStringLiteral(" 7891000100103 ")), 10);
    EXPECT_EQ(found(QStringLiteral("17891000100100")), 10);
    EXPECT_EQ(found(QStringLiteral("999")), -1);
    // Quote and OR fragments must match nothing, so the typed text has to reach the query as a
    // value, not as SQL.
    EXPECT_EQ(found(QStringLiteral("1' OR '1'='1")), -1);
    EXPECT_EQ(found(QStringLiteral("10 OR 1=1")), -1);
}

TEST_P(PrecosTest, ShopSpecificBarCodeCarriesTheInternalCode)
{
    sessao.config.set(QStringLiteral("Cod_Barras_Especifico"), QStringLiteral("S"));
    sessao.config.set(QStringLiteral("Cod_Barras_Especifico_Tamanho"), QStringLiteral("12"));
    sessao.config.set(QStringLiteral("Cod_Barras_Especifico_Inicio_Codigo"), QStringLiteral("3"));
    sessao.config.set(QStringLiteral("Cod_Barras_Especifico_Tam_Cod_Interno"), QStringLiteral("4"));
    // The code has 12 characters, and four digits from position 3 give "0020", which is product
    // 20.
    EXPECT_EQ(found(QStringLiteral("990020777777")), 20);
    EXPECT_EQ(found(QStringLiteral("99002077777")), -1); // another length
    EXPECT_EQ(found(QStringLiteral("99AB20777777")), -1); // not a number inside
}

TEST_P(PrecosTest, PackPriceOfferCashPriceAndStock)
{
    sessao.config.set(QStringLiteral("Desconto_A_Vista"), QStringLiteral("10"));
    auto leite = service().Procurar_Produto(QStringLiteral("10"));
    ASSERT_TRUE(leite.ok() && leite->has_value());
    const ProdutoPreco &p = **leite;
    // 24 spread over a quantity of 12 gives the unit part, 24 / 12 = 2,00.
    EXPECT_EQ(service().textoPrecoVenda(p), QStringLiteral("24,00 / 2,00"));
    EXPECT_EQ(service().textoOferta(p), QStringLiteral("Sem Oferta"));
    // A 10% cash discount gives 24 × 0.9 = 21,60, and 21,60 / 12 = 1,80 per unit.
    EXPECT_EQ(service().textoPrecoAVista(p), QStringLiteral("21,60 / 1,80"));
    EXPECT_EQ(p.marca, QStringLiteral("NESTLÉ"));
    EXPECT_EQ(service().estoque(10), QStringLiteral("25")); // this terminal's depot only

    auto camisa = service().Procurar_Produto(QStringLiteral("20"));
    ASSERT_TRUE(camisa.ok() && camisa->has_value());
    EXPECT_EQ(service().textoPrecoVenda(**camisa), QStringLiteral("59,90"));
    EXPECT_EQ(service().textoOferta(**camisa), QStringLiteral("49,90"));

    sessao.config.set(QStringLiteral("Desconto_A_Vista"), QStringLiteral("0"));
    // With no cash discount the cash-price text is empty, not a zero price.
    EXPECT_EQ(service().textoPrecoAVista(p), QString());
}

TEST_P(PrecosTest, RouterTerminalReadsTheBackOfficeStock)
{
    sessao.config.set(QStringLiteral("Roteador"), QStringLiteral("S"));
    // The location points into a directory that does not exist, so the back-office read fails and
    // the service returns its no-communication text.
    EXPECT_EQ(PrecosService(db(), sessao.config, data::DbConfig::fromLocation(tempPath(QStringLiteral("x/nada.db"))))
                  .estoque(10),
              PrecosService::kSemComunicacao);
    // config() reaches the same test database, so the back-office read sees depot 1's 25.
    EXPECT_EQ(PrecosService(db(), sessao.config, config()).estoque(10), QStringLiteral("25"));
}

TEST_P(PrecosTest, OtherSizesOfTheSameArticle)
{
    auto camisa = service().Procurar_Produto(QStringLiteral("20"));
    ASSERT_TRUE(camisa.ok() && camisa->has_value());
    auto outros = service().mesmoArtigo(**camisa);
    ASSERT_TRUE(outros.ok()) << outros.message().toStdString();
    // Shirts 21 and 22 come back, 22 included even though it has zero quantity and no stock row.
    ASSERT_EQ(outros->size(), 2);
    EXPECT_EQ(outros->at(0).codigo, 21);
    EXPECT_EQ(outros->at(0).tamanho, QStringLiteral("(2) M"));
    EXPECT_EQ(outros->at(0).estoque, QStringLiteral("3"));
    EXPECT_EQ(outros->at(1).tamanho, QStringLiteral("(3) G"));
    // Size 9 does not exist, and the injection text must also match nothing; both give an empty
    // string.
    EXPECT_EQ(service().Tamanho_Produto(QStringLiteral("9")), QString());
    EXPECT_EQ(service().Tamanho_Produto(QStringLiteral("1' OR '1'='1")), QString());
    // A short bar code has no sizes.
    auto leite = service().Procurar_Produto(QStringLiteral("10"));
    ProdutoPreco semBarras = **leite;
    semBarras.codigoBarra = QStringLiteral("123");
    EXPECT_TRUE(service().mesmoArtigo(semBarras)->isEmpty());
}

class PrecosScreenTest : public PrecosTest {
protected:
    void SetUp() override
    {
        PrecosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ctx.db = &db();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.hooks = &hooks;
        // The hook reports the caixa field, so 0 means no open register until a test assigns a
        // number.
        hooks.caixaAberto = [this](shell::AppContext &) { return caixa; };
    }

    ScriptedPrompter prompter;
    shell::ShellHooks hooks;
    shell::AppContext ctx;
    qint64 caixa = 0;
};

TEST_P(PrecosScreenTest, TypeACodeSeeThePricesAndTakeItToTheSale)
{
    QString vendido;
    auto *tela = new V_Precos(ctx, [&](shell::AppContext &, const QString &codigo) {
        vendido = codigo;
        return true;
    });
    // The screen may delete itself when it closes after F5. The QPointer then becomes null, and
    // deleting through it does nothing.
    QPointer<V_Precos> guard(tela);
    tela->Preparar_Tela();
    test::showActive(*tela);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Vendas - Consulta de Preços"));
    auto *produto = child<QLineEdit>(tela, "txtProduto");
    produto->setFocus();
    QTest::keyClicks(produto, QStringLiteral("7891000100103"));
    QTest::keyClick(produto, Qt::Key_Return);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(child<QLabel>(tela, "lblNome")->text(), QStringLiteral("LEITE CX 12"));
    EXPECT_EQ(child<QLabel>(tela, "lblPreco")->text(), QStringLiteral("24,00 / 2,00"));
    EXPECT_EQ(child<QLabel>(tela, "lblReferencia")->text(), QStringLiteral("Ref.: LT12"));
    EXPECT_EQ(child<QLabel>(tela, "lblEstoque")->text(), QStringLiteral("25"));
    EXPECT_FALSE(child<QLabel>(tela, "picEtiqueta")->pixmap().isNull());
    // Because the field is selected, the next keyClicks replace the text without clearing it
    // first.
    EXPECT_EQ(produto->text(), QStringLiteral("10")); // the code, selected for the next one
    EXPECT_TRUE(produto->hasSelectedText());

    QTest::keyClicks(produto, QStringLiteral("20"));
    QTest::keyClick(produto, Qt::Key_Return);
    EXPECT_FALSE(child<QTableWidget>(tela, "grdTamanhos")->isHidden());
    EXPECT_EQ(child<QTableWidget>(tela, "grdTamanhos")->rowCount(), 2);

    QTest::keyClicks(produto, QStringLiteral("555"));
    QTest::keyClick(produto, Qt::Key_Return);
    // An unknown code shows the not-registered message and clears the details of the previous
    // product.
    EXPECT_EQ(prompter.lastText(), V_Precos::kNaoCadastrado);
    EXPECT_TRUE(child<QLabel>(tela, "lblNome")->text().isEmpty());

    // F5 needs an open cash register.
    QTest::keyClicks(produto, QStringLiteral("20"));
    QTest::keyClick(produto, Qt::Key_Return);
    // With caixa at 0 the sale callback is not called and a critical message appears instead.
    QTest::keyClick(produto, Qt::Key_F5);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Abra o Caixa!"));
    EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
    EXPECT_TRUE(vendido.isEmpty());
    caixa = 7;
    QTest::keyClick(produto, Qt::Key_F5);
    EXPECT_EQ(vendido, QStringLiteral("20"));
    test::settle();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible()); // the price check closed
    delete guard.data();
}

TEST_P(PrecosScreenTest, TheScannerFeedsTheProductFieldWhenConnected)
{
    // The same scan is sent with the scanner connected and disconnected; only "S" may feed the
    // product field.
    for (const char *conexao : {"S", "N"}) {
        sessao.config.set(QStringLiteral("Conexao_Leitor"), QString::fromLatin1(conexao));
        LeitorCodigo leitor;
        auto *tela = new V_Precos(ctx, {}, &leitor);
        QPointer<V_Precos> guard(tela);
        tela->Preparar_Tela();
        test::showActive(*tela);
        auto *produto = child<QLineEdit>(tela, "txtProduto");
        produto->setFocus();
        // Focus arrives only after window activation, so the scan waits for it.
        ASSERT_TRUE(QTest::qWaitFor([produto] { return produto->hasFocus(); }, 2000));
        // The scan keeps its CR LF, and the lookup must still find the milk.
        emit leitor.codigoLido(QStringLiteral("7891000100103\r\n"));
        const QString nome = child<QLabel>(tela, "lblNome")->text();
        EXPECT_EQ(nome, QLatin1String(conexao) == QLatin1String("S") ? QStringLiteral("LEITE CX 12") : QString())
            << conexao;
        delete guard.data();
    }
}

TEST(EtiquetaTest, Code39Elements)
{
    EXPECT_EQ(code39(QLatin1Char('*')), QStringLiteral("nwnnwnwnn"));
    EXPECT_EQ(code39(QLatin1Char('0')), QStringLiteral("nnnwwnwnn"));
    EXPECT_TRUE(code39(QLatin1Char('#')).isEmpty());
    // Every Code 39 element is nine bars and spaces, exactly three of them wide; '#' is outside
    // the set and gives an empty pattern.
    for (QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*")) {
        const QString e = code39(c);
        ASSERT_EQ(e.size(), 9) << c.toLatin1();
        EXPECT_EQ(e.count(QLatin1Char('w')), 3) << c.toLatin1();
    }
    // Without a bar code, the internal code is zero-padded to six digits between the start and
    // stop asterisks.
    EXPECT_EQ(textoEtiqueta(QString(), 123), QStringLiteral("*000123*"));
    EXPECT_EQ(textoEtiqueta(QStringLiteral("7891000100103"), 10), QStringLiteral("*7891000100103*"));
}

PDV_DB_TEST_SUITE(PrecosTest);
PDV_DB_TEST_SUITE(PrecosScreenTest);
