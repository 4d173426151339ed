/*
 * Checks SearchService and the request builders customerSearch, productSearch, sellerSearch and
 * citySearch on the program's schema, run on each engine that PDV_DB_TEST_SUITE gives. SetUp fills
 * customers, products, colours and one stock row, and sets the decimal places used to format
 * values. For product searches, configureProductColumns writes Configuracao_Procura rows, and
 * productSearch reads them to build the columns, select list and joins. A search returns an
 * outcome kind along with rows of display strings; firstColumn reduces those rows to their trimmed
 * codes, in the order they came.
 */
#include "search/searchrequest.h"
#include "search/searchservice.h"

#include "data/codes.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::search;
using pdv::test::SchemaDbTest;

namespace {

// Unlike a sorted comparison, this keeps the rows in the order the search returned them.
QStringList firstColumn(const SearchOutcome &out)
{
    QStringList codes;
    for (const QStringList &row : out.rows)
        codes << row.value(0).trimmed();
    return codes;
}

} // namespace

// Searches by name on the program's whole schema, the same on both engines.
class SearchServiceTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Prices are shown with two decimals and quantities with three, as in "12,90" and "25,500"
        // below.
        config.set(QStringLiteral("Casas_Decimais_Valor"), QStringLiteral("2"));
        config.set(QStringLiteral("Casas_Decimais_Qtde"), QStringLiteral("3"));
        config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        config.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("N"));

        // Customer 2 has a NULL Inativo, customer 3 matches only by her fantasy name, customer 4
        // is inactive, and customer 5's name has a quote in it.
        const struct {
            int code;
            const char *name;
            const char *fantasy;
            const char *cpf;
            const char *inactive;
        } customers[] = {
            {1, "JOSÉ DA SILVA", "", "111.444.777-35", "N"}, {2, "JOZE SOUZA", "", "", nullptr},
            {3, "MARIA JOSÉ", "JOSEFINA", "", "N"},          {4, "JOSUÉ ANTIGO", "", "", "S"},
            {5, "D'ÁVILA MATERIAIS", "", "", "N"},           {6, "CAFÉ DO PONTO", "", "", "N"},
        };
        for (const auto &c : customers)
            run(QStringLiteral(
                    "INSERT INTO Cliente (Codigo, Nome, Nome_Fantasia, CPF, Inativo) VALUES (?, ?, ?, ?, ?)"),
                {c.code, QString::fromUtf8(c.name), QString::fromUtf8(c.fantasy), QString::fromUtf8(c.cpf),
                 c.inactive ? QVariant(QString::fromLatin1(c.inactive)) : QVariant(QMetaType(QMetaType::QString))});

        // Product 12 has colour 0, which has no row in Cores. Only product 10 gets a stock row,
        // with 25.5 in deposit 1.
        const struct {
            int code;
            const char *name;
            const char *bar;
            double price;
            int color;
            const char *obs;
        } products[] = {
            {10, "CAFÉ TORRADO 500G", "7891000100103", 12.9, 1, "MOIDO NA HORA"},
            {11, "Cafeteira elétrica", "7891000200200", 149.5, 2, ""},
            {12, "AÇÚCAR CRISTAL", "7891000300307", 4.75, 0, "PACOTE"},
            {13, "LEITE COM CAFE", "7891000400404", 6.2, 1, ""},
        };
        for (const auto &p : products)
            run(QStringLiteral(
                    "INSERT INTO Produto (Codigo, Nome, Codigo_Barra, Preco_Produto, Cor, Observacao, Inativo) "
                    "VALUES (?, ?, ?, ?, ?, ?, 'N')"),
                {p.code, QString::fromUtf8(p.name), QString::fromLatin1(p.bar), p.price, p.color,
                 QString::fromUtf8(p.obs)});
        run(QStringLiteral("INSERT INTO Cores (Codigo, Nome) VALUES (1, 'MARROM'), (2, 'PRETO')"));
        run(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 10, 25.5)"));
    }

    SearchEnvironment env() { return SearchEnvironment{&db(), &config, {}, 1}; }

    // The columns are numbered in list order starting at 1, each with width 1000 and shown.
    void configureProductColumns(std::initializer_list<std::pair<const char *, const char *>> columns)
    {
        int order = 1;
        for (const auto &[banco, titulo] : columns)
            run(QStringLiteral("INSERT INTO Configuracao_Procura (Nome_Banco, Nome_Fantasia, Tamanho, Ordem, Aparecer) "
                               "VALUES (?, ?, 1000, ?, 'S')"),
                {QString::fromLatin1(banco), QString::fromLatin1(titulo), order++});
    }

    data::Configuracao config;
};

TEST_P(SearchServiceTest, CustomerNamesMatchWhateverTheirAccentsAndSpelling)
{
    SearchService service(env());
    const SearchOutcome out = service.search(customerSearch(), QStringLiteral("jose"));
    ASSERT_EQ(out.kind, SearchOutcome::Found) << out.error.toStdString();
    // Begins-with: JOSÉ and JOZE by name, MARIA JOSÉ by her fantasy name; the
    // inactive JOSUÉ is not a "jose" anyway.
    EXPECT_EQ(firstColumn(out), (QStringList{"1", "2", "3"}));
    // The grid shows the values after a space; the code comes back trimmed.
    EXPECT_EQ(out.rows.first().value(0), QStringLiteral(" 1"));
    EXPECT_EQ(out.rows.first().value(1), QStringLiteral(" JOSÉ DA SILVA"));
}

TEST_P(SearchServiceTest, BeginsWithUnlessTheTerminalSearchesAnywhere)
{
    SearchService service(env());
    // Under begins-with, "silva" matches no name start, and the outcome is NotFound rather than
    // Found with no rows.
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("silva"))), QStringList());
    EXPECT_EQ(service.search(customerSearch(), QStringLiteral("silva")).kind, SearchOutcome::NotFound);

    config.set(QStringLiteral("Tela_Consulta"), QStringLiteral("S"));
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("silva"))), QStringList{"1"});
    // "*" is a wildcard in either mode.
    config.set(QStringLiteral("Tela_Consulta"), QStringLiteral("N"));
    // The "*" matches the text between JO and SOUZA even in begins-with mode.
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("jo*souza"))), QStringList{"2"});
}

TEST_P(SearchServiceTest, InactiveCustomersOnlyWhenAskedFor)
{
    SearchService service(env());
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("josu"))), QStringList());
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("josu"), {}, true)), QStringList{"4"});
    // A Null Inativo counts as active.
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("joze s"))), QStringList{"2"});
}

TEST_P(SearchServiceTest, TypedQuotesAndSqlAreOnlyText)
{
    SearchService service(env());
    // The typed quote is searched as a literal. Folding the accent makes "D'AVILA" find D'ÁVILA.
    EXPECT_EQ(firstColumn(service.search(customerSearch(), QStringLiteral("D'AVILA"))), QStringList{"5"});
    for (const QString &typed : {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DROP TABLE Cliente; --"),
                                 QStringLiteral("JO') OR (1=1"), QStringLiteral("%' --")}) {
        const SearchOutcome out = service.search(customerSearch(), typed);
        EXPECT_NE(out.kind, SearchOutcome::Failed) << typed.toStdString() << out.error.toStdString();
        EXPECT_TRUE(out.rows.isEmpty()) << typed.toStdString();
    }
    EXPECT_TRUE(db().hasTable(QStringLiteral("Cliente")));
    // The statement carries placeholders only.
    const auto st = service.statement(customerSearch(), QStringLiteral("x' OR '1'='1"), {}, false);
    EXPECT_FALSE(st.sql.contains(QStringLiteral("x'")));
    EXPECT_EQ(st.values.size(), 4);
}

TEST_P(SearchServiceTest, OneCharacterIsNotEnough)
{
    SearchService service(env());
    // Spaces alone count as too short, just like a single letter.
    EXPECT_EQ(service.search(customerSearch(), QStringLiteral("J")).kind, SearchOutcome::TooShort);
    EXPECT_EQ(service.search(customerSearch(), QStringLiteral("  ")).kind, SearchOutcome::TooShort);
    EXPECT_EQ(service.search(customerSearch(), QStringLiteral("JO")).kind, SearchOutcome::Found);
}

TEST_P(SearchServiceTest, ProductColumnsComeFromTheConfigurationWithTheirJoins)
{
    configureProductColumns({{"Codigo", "Código"},
                             {"Nome", "Descrição"},
                             {"Cor", "Cor"},
                             {"Marca", "Marca"},
                             {"Preco_Produto", "Preço"},
                             {"Estoque", "Estoque"}});
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok()) << request.message().toStdString();
    ASSERT_TRUE(request->has_value());
    const SearchRequest &r = **request;
    // The stock is read (Roteador "N"): its column and join are there.
    EXPECT_EQ(r.columns.size(), 6);
    // The joins are nested in a fixed order (stock, then colour, then brand), whatever the column
    // order in the configuration.
    EXPECT_EQ(r.from,
              QStringLiteral("((Produto P Left Join Estoque E On E.Produto = P.Codigo) "
                             "Left Join Cores C On C.Codigo = P.Cor) Left Join Marca M On M.Codigo = P.Marca"));

    SearchService service(env());
    const SearchOutcome out = service.search(r, QStringLiteral("cafe"));
    ASSERT_EQ(out.kind, SearchOutcome::Found) << out.error.toStdString();
    EXPECT_EQ(firstColumn(out), (QStringList{"10", "11"}));
    // The product has no brand, so its brand cell holds only the leading space. Numbers have no
    // leading space and use a comma with the configured decimals: price 12.9 becomes "12,90" and
    // stock 25.5 becomes "25,500".
    EXPECT_EQ(out.rows.at(0), (QStringList{" 10", " CAFÉ TORRADO 500G", " MARROM", " ", "12,90", "25,500"}));
    EXPECT_EQ(out.rows.at(1).value(4), QStringLiteral("149,50"));
    // A product without a stock row shows 0.
    EXPECT_EQ(out.rows.at(1).value(5), QStringLiteral("0,000"));
}

TEST_P(SearchServiceTest, RouterTerminalWithoutBackOfficeStockKeepsColumnsInLine)
{
    // With Roteador "S" and back-office stock off, the stock column and its join are dropped.
    config.set(QStringLiteral("Roteador"), QStringLiteral("S"));
    config.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("N"));
    configureProductColumns({{"Codigo", "Código"}, {"Estoque", "Estoque"}, {"Cor", "Cor"}, {"Marca", "Marca"}});
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok());
    const SearchRequest &r = **request;
    // No stock column, so no stock title either: the colour stays under "Cor".
    ASSERT_EQ(r.columns.size(), 3);
    EXPECT_EQ(r.columns.at(1).title, QStringLiteral("Cor"));
    EXPECT_EQ(
        r.from,
        QStringLiteral("(Produto P Left Join Cores C On C.Codigo = P.Cor) Left Join Marca M On M.Codigo = P.Marca"));
    SearchService service(env());
    const SearchOutcome out = service.search(r, QStringLiteral("cafe"));
    ASSERT_EQ(out.kind, SearchOutcome::Found) << out.error.toStdString();
    EXPECT_EQ(out.rows.at(0), (QStringList{" 10", " MARROM", " "}));
}

TEST_P(SearchServiceTest, NoConfiguredColumnMeansNoProductSearch)
{
    // SetUp writes no Configuracao_Procura rows, so there is nothing to build a product search
    // from.
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok());
    EXPECT_FALSE(request->has_value());
}

TEST_P(SearchServiceTest, ProductsByBarCodeAndByObservation)
{
    configureProductColumns({{"Codigo", "Código"}, {"Nome", "Descrição"}});
    // Pesquisar_Observacao "S" in this table gives the request a second field for the observation.
    run(QStringLiteral("INSERT INTO Configuracoes_Vevizeruda (Pesquisar_Observacao, Tela_Consulta) VALUES ('S', 'S')"));
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok());
    const SearchRequest &r = **request;
    ASSERT_TRUE(r.hasSecondField());
    SearchService service(env());
    // Digits are matched against the bar code, where the prefix 7891000300 belongs only to product
    // 12.
    EXPECT_EQ(firstColumn(service.search(r, QStringLiteral("7891000300"))), QStringList{"12"});
    // Name and observation together; the observation anywhere in the text.
    EXPECT_EQ(firstColumn(service.search(r, QStringLiteral("CAF"), QStringLiteral("hora"))), QStringList{"10"});
    // The observation alone is enough to search by.
    EXPECT_EQ(firstColumn(service.search(r, QString(), QStringLiteral("pacote"))), QStringList{"12"});
    // A name alone does not leave out the products without an observation.
    EXPECT_EQ(firstColumn(service.search(r, QStringLiteral("leite"))), QStringList{"13"});
    // "cafet" rules out CAFÉ TORRADO, leaving only the coffee maker.
    EXPECT_EQ(firstColumn(service.search(r, QStringLiteral("cafet"))), QStringList{"11"});
}

TEST_P(SearchServiceTest, UnreachableBackOfficeSwitchesItsStockOff)
{
    config.set(QStringLiteral("Roteador"), QStringLiteral("S"));
    config.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("S"));
    configureProductColumns({{"Codigo", "Código"}, {"Nome", "Descrição"}, {"Estoque", "Estoque"}});
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok());

    SearchEnvironment e = env();
    // The server points to a file in a directory that does not exist, so it cannot be reached.
    e.servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("nao-existe/servidor.db")));
    SearchService service(e);
    const SearchOutcome out = service.search(**request, QStringLiteral("acucar"));
    // The search still finds its rows locally and flags that the server could not be reached.
    EXPECT_TRUE(out.serverUnreachable);
    ASSERT_EQ(out.kind, SearchOutcome::Found) << out.error.toStdString();
    EXPECT_EQ(firstColumn(out), QStringList{"12"});
    // The setting is switched off in memory and also stored for terminal 1 in Configuracoes_PDV,
    // so the next start also skips the server.
    EXPECT_EQ(config.valor(QStringLiteral("Ler_Estoque_Vevizeruda")), QStringLiteral("N"));
    Result<QString> stored =
        data::Ler_Configuracao(db(), QStringLiteral("Configuracoes_PDV"), QStringLiteral("Ler_Estoque_Vevizeruda"), 1);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(*stored, QStringLiteral("N"));
    // Later searches do not try the server again.
    EXPECT_FALSE(service.search(**request, QStringLiteral("acucar")).serverUnreachable);
}

TEST_P(SearchServiceTest, ReachableBackOfficeIsWhereProductsAreRead)
{
    config.set(QStringLiteral("Roteador"), QStringLiteral("S"));
    config.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("S"));
    configureProductColumns({{"Codigo", "Código"}, {"Estoque", "Estoque"}});
    Result<std::optional<SearchRequest>> request = productSearch(db(), config);
    ASSERT_TRUE(request.ok());
    SearchEnvironment e = env();
    // The server is the test database itself, so the stock read through it is product 10's 25.5.
    e.servidor = DbTest::config();
    SearchService service(e);
    const SearchOutcome out = service.search(**request, QStringLiteral("cafe"));
    EXPECT_FALSE(out.serverUnreachable);
    ASSERT_EQ(out.kind, SearchOutcome::Found) << out.error.toStdString();
    EXPECT_EQ(out.rows.at(0), (QStringList{" 10", "25,500"}));
}

TEST_P(SearchServiceTest, ADatabaseErrorIsReportedNotThrown)
{
    // The select names a column that does not exist, so the database rejects the statement.
    SearchRequest broken = customerSearch();
    broken.select = QStringLiteral("Cl.Codigo, Cl.Coluna_Que_Nao_Existe");
    SearchService service(env());
    // The error comes back as a Failed outcome with a message; no exception is thrown.
    const SearchOutcome out = service.search(broken, QStringLiteral("jose"));
    EXPECT_EQ(out.kind, SearchOutcome::Failed);
    EXPECT_FALSE(out.error.isEmpty());
}

TEST_P(SearchServiceTest, NumberColumnsCanBeSearchedToo)
{
    // A request built by hand that searches the number column Cl.Codigo. With codes 1 to 6, "5*"
    // finds only 5.
    SearchRequest r;
    r.columns = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 3000}};
    r.select = QStringLiteral("Cl.Codigo, Cl.Nome");
    r.from = QStringLiteral("Cliente Cl");
    r.fields = {QStringLiteral("Cl.Codigo")};
    SearchService service(env());
    EXPECT_EQ(firstColumn(service.search(r, QStringLiteral("5*"))), QStringList{"5"});
}

TEST_P(SearchServiceTest, SellersAndCities)
{
    // ANTÔNIO begins with "AN" but has Demitido "S", so the seller search leaves him out.
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES "
                       "(7, 'ANA', 'ANA PAULA', 'N'), (8, 'ANTONIO', 'ANTÔNIO', 'S')"));
    run(QStringLiteral(
        "INSERT INTO Cidade (Codigo, Cidade, Estado) VALUES (1, 'SÃO PAULO', 'SP'), (2, 'SANTOS', 'SP')"));
    SearchService service(env());
    // Folding makes "sao" match SÃO PAULO. SANTOS is left out because it does not begin with
    // "sao".
    EXPECT_EQ(firstColumn(service.search(sellerSearch(), QStringLiteral("an"))), QStringList{"7"});
    EXPECT_EQ(firstColumn(service.search(citySearch(), QStringLiteral("sao"))), QStringList{"1"});
}

PDV_DB_TEST_SUITE(SearchServiceTest);
