// The product search index narrows the rows a search by name reads and
// never changes what it finds: each search is compared with the same
// search run without it (on PostgreSQL with the index scans turned off),
// on a catalogue that holds what folding, trigrams and codes make hard,
// and again after products are inserted, renamed and deleted.
#include "search/searchrequest.h"
#include "search/searchservice.h"

#include "data/pesquisaprodutos.h"

#include "schemadbtest.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace pdv;
using namespace pdv::search;

namespace {

// Returns the trimmed first column, sorted, so that two searches can be compared whatever order
// their rows come in. The product without a code shows up as an empty string.
QStringList codigos(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(0).trimmed();
    out.sort();
    return out;
}

} // namespace

class PesquisaProdutosTest : public pdv::test::SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        config.set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("N"));
        // Without configured columns productSearch gives no request, so Código and Descrição are
        // set up here.
        run(QStringLiteral("INSERT INTO Configuracao_Procura (Nome_Banco, Nome_Fantasia, Tamanho, Ordem, Aparecer) "
                           "VALUES ('Codigo', 'Código', 800, 1, 'S'), ('Nome', 'Descrição', 4000, 2, 'S')"));
        // The catalogue holds a NULL name for product 18, which "caf" finds only through its
        // reference, and NULL Inativo values. It also has an inactive product 17, which no search
        // without inactive products may return.
        const struct {
            QVariant code;
            const char *name;
            const char *reference;
            const char *bar;
            const char *inactive;
        } products[] = {
            {10, "CAFÉ TORRADO 500G", "", "7891000100103", "N"},
            {11, "Cafeteira elétrica", "CF-11", "7891000200200", nullptr},
            {12, "AÇÚCAR CRISTAL", "", "7891000300307", "N"},
            {13, "LEITE COM CAFE", "", "7891000400404", "N"},
            {14, "JOSÉ DOCES", "", "", "N"},
            {15, "DOCE DO JOZE", "", "", "N"},
            {16, "ÁGUA MINERAL", "AGU-1", "7890000000016", "N"},
            {17, "CAFÉ INATIVO", "", "", "S"},
            {18, nullptr, "XCAFX", "", "N"},
            {19, "STRAßE MOLHO", "", "", "N"},
            // A code two products share, and a product without one: they
            // cannot be the index's rowid and are read by every search.
            {20, "CAFEZAL", "", "", "N"},
            {20, "PÃO FRANCÊS", "", "", "N"},
            {QVariant(QMetaType(QMetaType::Int)), "CAFÉ SEM CÓDIGO", "", "", "N"},
        };
        // Null names and null Inativo values are bound as typed null strings, not as empty text.
        for (const auto &p : products)
            run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Referencia, Codigo_Barra, Inativo) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {p.code, p.name ? QVariant(QString::fromUtf8(p.name)) : QVariant(QMetaType(QMetaType::QString)),
                 QString::fromLatin1(p.reference), QString::fromLatin1(p.bar),
                 p.inactive ? QVariant(QString::fromLatin1(p.inactive)) : QVariant(QMetaType(QMetaType::QString))});
        // As the next start does with products written since.
        data::prepararPesquisaProdutos(db());
    }

    // productSearch gives a Result holding an optional request. Both levels are checked, and an
    // empty request is returned so the test can go on recording failures instead of stopping.
    SearchRequest pedido()
    {
        auto r = productSearch(db(), config);
        EXPECT_TRUE(r && *r);
        return r && *r ? **r : SearchRequest{};
    }

    // What the search finds without the index: the same statement without
    // the narrowing, and on PostgreSQL without index scans.
    QStringList semIndice(const SearchRequest &comIndice, const QString &texto, bool inativos)
    {
        SearchRequest r = comIndice;
        // Running the same request with productIndex off gives the statement without the narrowing
        // by Produto_Pesquisa.
        r.productIndex = false;
        SearchService service(SearchEnvironment{&db(), &config, {}, 1});
        const auto st = service.statement(r, texto, {}, inativos);
        // The session's index and bitmap scans are turned off, so PostgreSQL has to read the table
        // itself. They are turned back on after the rows are read, because the connection is
        // shared with the searches that follow.
        if (db().isPostgres())
            run(QStringLiteral("SET enable_indexscan = off; SET enable_bitmapscan = off"));
        QList<QStringList> linhas;
        {
            auto rows = db().select(st.sql, st.values);
            EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
            while (rows && rows->next())
                linhas << QStringList{rows->text(0)};
        }
        if (db().isPostgres())
            run(QStringLiteral("RESET enable_indexscan; RESET enable_bitmapscan"));
        return codigos(linhas);
    }

    // Every fragment in both modes finds what it found without the index.
    void mesmosAchados(const char *momento)
    {
        const SearchRequest r = pedido();
        // The fragments cover several hard cases: accented and folded spellings, "*" wildcards,
        // "%" and "_" typed as text, two-letter texts shorter than a trigram, bar-code digits,
        // reference codes, and texts that match nothing.
        const char *fragmentos[] = {"CAF", "café", "CAFE", "jos",   "JOS",  "AGU", "ÁGU", "789100", "C*FE",
                                    "CA",  "AF",   "XCA",  "SSE",   "ASS",  "GUA", "ção", "CF-",    "CAFÉ T",
                                    "%%",  "_AF",  "PÃO",  "FRANC", "MINE", "zzz", "SEM", "CHÁ",    "VERDE"};
        // Tela_Consulta "S" searches anywhere in the text and "N" searches at the start; every
        // fragment is checked in both modes.
        for (bool contem : {false, true}) {
            config.set(QStringLiteral("Tela_Consulta"), contem ? QStringLiteral("S") : QStringLiteral("N"));
            SearchService service(SearchEnvironment{&db(), &config, {}, 1});
            for (const char *f : fragmentos)
                for (bool inativos : {false, true}) {
                    const QString texto = QString::fromUtf8(f);
                    SCOPED_TRACE(std::string(momento) + ": " + f + (contem ? " contains" : " begins-with")
                                 + (inativos ? " with inactive" : ""));
                    const SearchOutcome out = service.search(r, texto, {}, inativos);
                    ASSERT_NE(out.kind, SearchOutcome::Failed) << out.error.toStdString();
                    EXPECT_EQ(codigos(out.rows), semIndice(r, texto, inativos));
                }
        }
    }

    QStringList achados(const char *texto, bool contem)
    {
        config.set(QStringLiteral("Tela_Consulta"), contem ? QStringLiteral("S") : QStringLiteral("N"));
        SearchService service(SearchEnvironment{&db(), &config, {}, 1});
        return codigos(service.search(pedido(), QString::fromUtf8(texto)).rows);
    }

    data::Configuracao config;
};

TEST_P(PesquisaProdutosTest, FindsWhatTheSearchFoundWithoutIndex)
{
    mesmosAchados("as made");
    // A few by hand, so both ways cannot be wrong together.
    EXPECT_EQ(achados("caf", false), (QStringList{"", "10", "11", "20"}));
    // Searching anywhere adds 13 by its name and 18 by its reference.
    EXPECT_EQ(achados("caf", true), (QStringList{"", "10", "11", "13", "18", "20"}));
    EXPECT_EQ(achados("jos", true), (QStringList{"14", "15"}));
    // Two letters are too few for a trigram, yet "ca" must find the same products as "caf".
    EXPECT_EQ(achados("ca", false), (QStringList{"", "10", "11", "20"}));
    EXPECT_EQ(achados("ÁGU", false), (QStringList{"16"}));
}

TEST_P(PesquisaProdutosTest, StaysRightAsProductsChange)
{
    // Covers each kind of change the index must follow: an insert, a rename (10 becomes CHÁ
    // VERDE), a change of code (13 to 31), a delete (11), and a change of code for one of the two
    // products sharing code 20.
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Inativo) VALUES (30, 'CAFÉ SOLÚVEL', 'N')"));
    run(QStringLiteral("UPDATE Produto SET Nome = 'CHÁ VERDE' WHERE Codigo = 10"));
    run(QStringLiteral("UPDATE Produto SET Codigo = 31 WHERE Codigo = 13"));
    run(QStringLiteral("DELETE FROM Produto WHERE Codigo = 11"));
    run(QStringLiteral("UPDATE Produto SET Codigo = 21 WHERE Nome = 'CAFEZAL'"));
    EXPECT_EQ(achados("caf", true), (QStringList{"", "18", "21", "30", "31"}));
    EXPECT_EQ(achados("caf", false), (QStringList{"", "21", "30"}));
    EXPECT_EQ(achados("cha", false), QStringList{"10"});
    mesmosAchados("changed, not yet folded");

    // Refolding must keep the results unchanged.
    ASSERT_TRUE(data::atualizarPesquisaProdutos(db()).ok());
    EXPECT_EQ(achados("caf", false), (QStringList{"", "21", "30"}));
    EXPECT_EQ(achados("cha", false), QStringList{"10"});
    mesmosAchados("folded again");
}

TEST_P(PesquisaProdutosTest, TrigramsServeThreeLettersInARow)
{
    if (!db().isSqlite())
        GTEST_SKIP() << "the narrowing condition is SQLite's; PostgreSQL's planner picks its indexes";
    // The index table must exist for the narrowing to be added to the statement.
    ASSERT_TRUE(data::temPesquisaProdutos(db()));
    SearchService service(SearchEnvironment{&db(), &config, {}, 1});
    const SearchRequest r = pedido();
    // "caf" has a three-letter run, so the statement reads Produto_Pesquisa. "ca" is too short,
    // and "c*a*f" has no three letters in a row, so both search without it.
    EXPECT_TRUE(
        service.statement(r, QStringLiteral("caf"), {}, false).sql.contains(QStringLiteral("Produto_Pesquisa")));
    EXPECT_FALSE(
        service.statement(r, QStringLiteral("ca"), {}, false).sql.contains(QStringLiteral("Produto_Pesquisa")));
    EXPECT_FALSE(
        service.statement(r, QStringLiteral("c*a*f"), {}, false).sql.contains(QStringLiteral("Produto_Pesquisa")));
    // "%CA%FE%" has no three literal letters in a row, while "C%AFE%" contains "AFE".
    EXPECT_FALSE(data::padraoServidoPorTrigramas(QStringLiteral("%CA%FE%")));
    EXPECT_TRUE(data::padraoServidoPorTrigramas(QStringLiteral("C%AFE%")));
}

// The triggers use SQLite's own functions only: another program writes
// products without the program's, and the search still sees its changes.
TEST_P(PesquisaProdutosTest, AnotherProgramWritingProductsIsSeen)
{
    if (!db().isSqlite())
        GTEST_SKIP() << "PostgreSQL keeps its indexes itself";
    {
        // A plain QSQLITE connection to the same file, which has none of the program's own SQL
        // functions.
        QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro_programa"));
        outra.setDatabaseName(db().config().file);
        ASSERT_TRUE(outra.open());
        QSqlQuery q(outra);
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE Produto SET Nome = 'BOLO DE FUBÁ' WHERE Codigo = 12")));
        EXPECT_TRUE(
            q.exec(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Inativo) VALUES (40, 'BOLO INGLÊS', 'N')")));
        outra.close();
    }
    // The connection is removed only after the QSqlDatabase object above has gone out of scope, as
    // Qt requires.
    QSqlDatabase::removeDatabase(QStringLiteral("outro_programa"));
    EXPECT_EQ(achados("bolo", false), (QStringList{"12", "40"}));
    // Product 12 was renamed by the other program, so "acu" no longer finds it.
    EXPECT_EQ(achados("acu", false), QStringList());
    mesmosAchados("written by another program");
}

PDV_DB_TEST_SUITE(PesquisaProdutosTest);
