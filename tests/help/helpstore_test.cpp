/*
 * Checks the help page store against a schema database. A page saved by gravarAjuda comes back
 * from carregarAjuda unchanged, whatever the case of the screen name. The stored text carries
 * character code 2 in place of each apostrophe. Saving the same screen twice keeps one row, and a
 * failed insert leaves the previous page readable. The last test needs no database: it checks that
 * RTF is recognised and reduced to its visible text.
 */
#include "help/helpstore.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::help;

// Adds nothing to SchemaDbTest; the TEST_P cases below depend on the parameterised instantiation
// made by PDV_DB_TEST_SUITE at the end of the file.
class HelpStoreTest : public pdv::test::SchemaDbTest {};

TEST_P(HelpStoreTest, ApostropheIsStoredAsCodeTwoAndComesBack)
{
    const QString page = QStringLiteral("<p>Tecle F3 para a venda d'água</p>");
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("Venda"), page).ok());

    // The raw row is looked up with the key 'venda' although the page was saved as "Venda", so
    // this only finds it if the screen name is stored lower-cased.
    auto raw = db().scalar(QStringLiteral("SELECT Texto FROM Help WHERE Tela = 'venda'"));
    ASSERT_TRUE(raw.ok());
    // The raw text must hold no apostrophe and must hold code 2 instead; both checks are needed,
    // since either alone would pass if the text were dropped or doubled.
    EXPECT_FALSE(raw->toString().contains(QLatin1Char('\'')));
    EXPECT_TRUE(raw->toString().contains(QChar(2)));

    // Loading with "VENDA" and comparing with the exact original shows two things: the name is
    // folded on load too, and code 2 is turned back into the apostrophe.
    auto back = carregarAjuda(db(), QStringLiteral("VENDA"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, page);
}

TEST_P(HelpStoreTest, SaveKeepsOnePageAndAMissingPageIsEmpty)
{
    // The two names differ only in case, so the second save must replace the first row, not add
    // one: the count is 1 and the text is "dois".
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("venda"), QStringLiteral("um")).ok());
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("Venda"), QStringLiteral("dois")).ok());
    auto count = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Help"));
    EXPECT_EQ(count->toInt(), 1);
    EXPECT_EQ(*carregarAjuda(db(), QStringLiteral("venda")), QStringLiteral("dois"));
    // A screen that was never saved loads as a successful empty string, not as an error.
    EXPECT_EQ(*carregarAjuda(db(), QStringLiteral("Pagto2")), QString());
}

TEST_P(HelpStoreTest, FailedSaveKeepsThePreviousPage)
{
    ASSERT_TRUE(gravarAjuda(db(), QStringLiteral("venda"), QStringLiteral("antiga")).ok());
    // Only statements starting with INSERT INTO Help fail, and the returned text becomes the
    // error; anything else the save runs still executes, yet the old page must still load
    // afterwards.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("INSERT INTO Help")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    const Status s = gravarAjuda(db(), QStringLiteral("venda"), QStringLiteral("nova"));
    // Cleared before the checks, so the load below runs without the injected fault.
    db().setFaultInjector({});
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(*carregarAjuda(db(), QStringLiteral("venda")), QStringLiteral("antiga"));
}

PDV_DB_TEST_SUITE(HelpStoreTest);

TEST(HelpRtf, OldPagesShowTheirTextWithoutControlWords)
{
    // An RTF page with font and colour tables, a generator group, bold on and off, \par breaks and
    // a hex escape; only the words and the line breaks may survive the conversion.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "{\\*\\generator Msftedit;}\\viewkind4\\pard\\b\\f0\\fs17 Venda\\b0\\par Tecle F3 para abrir a venda "
        "d\\'e1gua\\par }");
    EXPECT_TRUE(pareceRtf(rtf));
    EXPECT_EQ(rtfParaTexto(rtf), QString::fromUtf8("Venda\nTecle F3 para abrir a venda dágua"));
    // Plain HTML must not be taken for RTF, so stored HTML pages are not run through the
    // converter's detection path.
    EXPECT_FALSE(pareceRtf(QStringLiteral("<p>html</p>")));
}
