/*
 * Runs Padrao_Pesquisa against a Cliente table on each engine DbTest provides. SetUp creates and
 * fills the table. find turns typed text into a pattern and binds it into a LIKE against
 * pdv_fold(Nome). Each test compares the names found, in Codigo order, with the expected list.
 */
#include "ui/fields.h"

#include "data/database.h"

#include "dbtest.h"

using namespace pdv;
using pdv::test::DbTest;

// The search pattern compared with pdv_fold(column) finds names whatever
// their accents, case and S/Z spelling, the same way on both engines.
class SearchPatternTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The table is only created when the base set-up neither skipped nor failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("CREATE TABLE Cliente (Codigo integer, Nome varchar(60))"));
        const QStringList names = {
            QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("JOZE SOUZA"),     QStringLiteral("Maria José"),
            QStringLiteral("CAFÉ EXPRESSO"), QStringLiteral("cafe com leite"), QStringLiteral("CAFETEIRA"),
            QStringLiteral("CHÁ MATE"),      QStringLiteral("AÇAÍ 500ML"),     QStringLiteral("D'ÁVILA"),
            QStringLiteral("ARROZ 5KG"),     QStringLiteral("JOAO"),
        };
        // Codes follow the list order, so ORDER BY Codigo returns matches in the order written
        // here.
        int code = 1;
        for (const QString &name : names)
            run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (?, ?)"), {code++, name});
    }

    QStringList find(const QString &typed)
    {
        // Padrao_Pesquisa gets a copy, so typed stays as passed whatever the call does to its
        // argument.
        QString text = typed;
        const QString pattern = ui::Padrao_Pesquisa(text);
        // The pattern is a bound parameter, not spliced into the SQL, so quotes in it stay plain
        // text.
        auto rows = db().select(QStringLiteral("SELECT Nome FROM Cliente WHERE pdv_fold(Nome) LIKE ? ORDER BY Codigo"),
                                {pattern});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        // rows.ok() is tested before next(), so a failed select yields an empty list after the
        // failure is reported.
        while (rows.ok() && rows->next())
            out << rows->text(0);
        return out;
    }
};

TEST_P(SearchPatternTest, AccentsCaseAndSZDoNotMatter)
{
    // The "Maria José" match shows the pattern is not tied to the start of the name.
    EXPECT_EQ(
        find(QStringLiteral("jose")),
        (QStringList{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("JOZE SOUZA"), QStringLiteral("Maria José")}));
    EXPECT_EQ(
        find(QStringLiteral("JOZÉ")),
        (QStringList{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("JOZE SOUZA"), QStringLiteral("Maria José")}));
    EXPECT_EQ(find(QStringLiteral("acai")), (QStringList{QStringLiteral("AÇAÍ 500ML")}));
    EXPECT_EQ(find(QStringLiteral("cha")), (QStringList{QStringLiteral("CHÁ MATE")}));
    // S and Z fold alike, so "arros" finds ARROZ.
    EXPECT_EQ(find(QStringLiteral("arros")), (QStringList{QStringLiteral("ARROZ 5KG")}));
}

TEST_P(SearchPatternTest, StarIsAWildcardInsideTheName)
{
    EXPECT_EQ(
        find(QStringLiteral("café*")),
        (QStringList{QStringLiteral("CAFÉ EXPRESSO"), QStringLiteral("cafe com leite"), QStringLiteral("CAFETEIRA")}));
    // The star matches any run of characters between "caf" and "leite".
    EXPECT_EQ(find(QStringLiteral("caf*leite")), (QStringList{QStringLiteral("cafe com leite")}));
    EXPECT_EQ(find(QStringLiteral("j*souza")), (QStringList{QStringLiteral("JOZE SOUZA")}));
}

TEST_P(SearchPatternTest, QuotesInTheSearchAreOnlyText)
{
    EXPECT_EQ(find(QStringLiteral("d'avila")), (QStringList{QStringLiteral("D'ÁVILA")}));
    EXPECT_TRUE(find(QStringLiteral("x' OR '1'='1")).isEmpty());
    EXPECT_TRUE(find(QStringLiteral("nada assim")).isEmpty());
}

PDV_DB_TEST_SUITE(SearchPatternTest);
