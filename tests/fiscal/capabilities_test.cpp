// What each model tells the rest of the program (waits, card receipts, the
// last sale's reprint...). The screens and services no longer compare model
// names, so a change of a model's behaviour shows up here first.

#include "fiscaltest.h"

#include "fiscal/capabilities.h"

#include <QMap>

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// Maps each card receipt routine to the short code written in the table's cardReceipt row, so a
// mismatch is reported as two readable codes. A value the switch does not list yields "?", which
// matches no cell and fails.
QString nameOf(CardReceiptRoutine r)
{
    switch (r) {
    case CardReceiptRoutine::None:
        return QStringLiteral("-");
    case CardReceiptRoutine::Bematech:
        return QStringLiteral("bema");
    case CardReceiptRoutine::Daruma:
        return QStringLiteral("daru");
    case CardReceiptRoutine::Sweda:
        return QStringLiteral("swed");
    case CardReceiptRoutine::Dll32phi:
        return QStringLiteral("dll");
    case CardReceiptRoutine::OwnOperations:
        return QStringLiteral("own");
    }
    return QStringLiteral("?");
}

// Gives the footer kinds the codes of the reprint.footer row. As above, an unlisted value becomes
// "?" and can never equal a cell.
QString nameOf(ReprintFooter f)
{
    switch (f) {
    case ReprintFooter::ConfiguredOnly:
        return QStringLiteral("-");
    case ReprintFooter::SaleAndCustomer:
        return QStringLiteral("s+c");
    case ReprintFooter::SaleAndSeller:
        return QStringLiteral("s+v");
    case ReprintFooter::CustomerDetails:
        return QStringLiteral("cust");
    case ReprintFooter::SaleNumberOnly:
        return QStringLiteral("nr");
    }
    return QStringLiteral("?");
}

// Flags appear in the table as "y" or "n", so they compare as text in the same map as the waits
// and codes.
QString yes(bool b)
{
    return b ? QStringLiteral("y") : QStringLiteral("n");
}

// Every capability by name, as the table below writes it.
QMap<QString, QString> described(const Capabilities &c)
{
    // Yields one entry per capability, 21 in all, the same count as the rows of kTable. The
    // reprint block's keys carry the "reprint." prefix so they cannot collide with the top-level
    // waits of the same name.
    const ReprintCapabilities &r = c.reprint;
    // An empty payment form or unit is written "-", so no expected cell has to be an empty string.
    // afterItemError reads "stop" for every value other than NextItem.
    return {
        {QStringLiteral("pauseAfterOpeningMs"), QString::number(c.pauseAfterOpeningMs)},
        {QStringLiteral("pauseAfterCancelMs"), QString::number(c.pauseAfterCancelMs)},
        {QStringLiteral("couponIdentifiesCard"), yes(c.couponIdentifiesCard)},
        {QStringLiteral("couponNumberRequired"), yes(c.couponNumberRequired)},
        {QStringLiteral("resetAfterCardUndone"), yes(c.resetAfterCardUndone)},
        {QStringLiteral("cardReceipt"), nameOf(c.cardReceipt)},
        {QStringLiteral("tearOffBetweenCopies"), yes(c.tearOffBetweenCopies)},
        {QStringLiteral("controlPanel"), yes(c.controlPanel)},
        {QStringLiteral("managerialReports"), yes(c.managerialReports)},
        {QStringLiteral("drawer"), yes(c.drawer)},
        {QStringLiteral("reprint.supported"), yes(r.supported)},
        {QStringLiteral("reprint.pauseAfterOpeningMs"), QString::number(r.pauseAfterOpeningMs)},
        {QStringLiteral("reprint.pauseAfterItemMs"), QString::number(r.pauseAfterItemMs)},
        {QStringLiteral("reprint.afterItemError"),
         r.afterItemError == AfterItemError::NextItem ? QStringLiteral("next") : QStringLiteral("stop")},
        {QStringLiteral("reprint.payments"), yes(r.payments)},
        {QStringLiteral("reprint.subtotalOnlyWhenAdjusted"), yes(r.subtotalOnlyWhenAdjusted)},
        {QStringLiteral("reprint.surchargeOnSubtotal"), yes(r.surchargeOnSubtotal)},
        {QStringLiteral("reprint.singlePaymentForm"),
         r.singlePaymentForm.isEmpty() ? QStringLiteral("-") : r.singlePaymentForm},
        {QStringLiteral("reprint.itemizedPayments"), yes(r.itemizedPayments)},
        {QStringLiteral("reprint.defaultUnit"), r.defaultUnit.isEmpty() ? QStringLiteral("-") : r.defaultUnit},
        {QStringLiteral("reprint.footer"), nameOf(r.footer)},
    };
}

// The settings, one column each in the table.
const char *const kModels[] = {"Bematech", "Bematech Térmica", "Daruma FS345", "Elgin Térmica",
                               "Elgin",    "Digiarte",         "Schalter",     "Sweda",
                               "Corisco",  "<< Nenhuma >>",    "Sigtron"};

// Holds one capability and its expected text for each model. Sizing the array by kModels makes a
// row with more cells than there are models a compile error.
struct Row {
    const char *capability;
    // Cell i belongs to kModels[i], in the order the table's header comment names the columns.
    std::array<const char *, std::size(kModels)> values;
};

// What every model did when the model names were compared where they were used.
const Row kTable[] = {
    //                                   Bema    BemaT   Daruma  ElginT  Elgin   Digi    Schal   Sweda   Coris   None
    //                                   Sigt
    {"pauseAfterOpeningMs", {"0", "0", "250", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"pauseAfterCancelMs", {"0", "0", "2000", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"couponIdentifiesCard", {"y", "y", "y", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"couponNumberRequired", {"y", "y", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"resetAfterCardUndone", {"y", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"cardReceipt", {"bema", "bema", "daru", "own", "own", "own", "dll", "swed", "own", "-", "-"}},
    {"tearOffBetweenCopies", {"y", "y", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"controlPanel", {"y", "y", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"managerialReports", {"y", "y", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"drawer", {"y", "y", "n", "n", "n", "n", "n", "y", "n", "n", "n"}},
    {"reprint.supported", {"y", "y", "y", "y", "n", "n", "n", "y", "y", "n", "n"}},
    {"reprint.pauseAfterOpeningMs", {"4000", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"reprint.pauseAfterItemMs", {"0", "0", "200", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"reprint.afterItemError",
     {"next", "next", "stop", "stop", "stop", "stop", "stop", "stop", "stop", "stop", "stop"}},
    {"reprint.payments", {"y", "y", "y", "y", "y", "y", "y", "y", "n", "y", "y"}},
    {"reprint.subtotalOnlyWhenAdjusted", {"n", "n", "n", "y", "n", "n", "n", "n", "n", "n", "n"}},
    {"reprint.surchargeOnSubtotal", {"y", "y", "y", "y", "y", "y", "y", "n", "y", "y", "y"}},
    {"reprint.singlePaymentForm", {"-", "-", "-", "-", "-", "-", "-", "01", "-", "-", "-"}},
    {"reprint.itemizedPayments", {"y", "y", "n", "n", "n", "n", "n", "n", "n", "n", "n"}},
    {"reprint.defaultUnit", {"-", "-", "-", "UN", "-", "-", "-", "-", "-", "-", "-"}},
    {"reprint.footer", {"cust", "cust", "s+c", "s+v", "-", "-", "-", "nr", "-", "-", "-"}},
};

// Checks `actual` (the capabilities found for `model`) against its column.
void expectColumn(const QString &model, std::size_t column, const Capabilities &actual)
{
    // Turning the capabilities into text first lets every row use the same comparison and print
    // both values on failure.
    const QMap<QString, QString> found = described(actual);
    // Catches a capability added to described() without a table row. A row whose name is missing
    // from the map comes back from value() as an empty string and fails below.
    EXPECT_EQ(found.size(), qsizetype(std::size(kTable))) << "a capability missing from the table";
    // Rows are checked with EXPECT, not ASSERT, so every wrong capability of a model is reported,
    // each tagged with the model and the row name.
    for (const Row &row : kTable)
        EXPECT_EQ(found.value(QLatin1String(row.capability)), QLatin1String(row.values[column]))
            << model.toStdString() << ": " << row.capability;
}

} // namespace

// Each setting is looked up twice, first as written and then upper-cased with a blank on each
// side, and both lookups must give that setting's column.
TEST(CapabilitiesTest, EachModelAsItHasAlwaysBehaved)
{
    for (std::size_t i = 0; i < std::size(kModels); ++i) {
        const QString model = QString::fromUtf8(kModels[i]);
        expectColumn(model, i, capabilitiesOf(model));
        // Read in any case and with stray blanks, as the comparisons it
        // replaces read the setting.
        expectColumn(model, i, capabilitiesOf(QLatin1Char(' ') + model.toUpper() + QLatin1Char(' ')));
    }
}

// The printer the bench builds for each model must report, through capabilities(), the same column
// as the lookup by name.
TEST(CapabilitiesTest, ThePrinterAnswersForItsModel)
{
    Bench bench;
    for (std::size_t i = 0; i < std::size(kModels); ++i) {
        const QString model = QString::fromUtf8(kModels[i]);
        expectColumn(model, i, bench.printer(model)->capabilities());
    }
}

// Texts that are close to a setting but not equal to one after case and blanks are set aside must
// all fall back to the None column. These are an empty text, extra words, a missing word, a
// missing accent and an extra letter.
TEST(CapabilitiesTest, UnknownTextsHaveNone)
{
    // The None setting is second to last in kModels, so with 11 models its index is 11 − 2 = 9. A
    // model added after it would shift what this index points at.
    const std::size_t none = std::size(kModels) - 2;
    for (const char *text : {"", "bematech mp-20", "daruma", "elgin termica", "xsweda"})
        expectColumn(QString::fromUtf8(text), none, capabilitiesOf(QString::fromUtf8(text)));
}

// Every model the configuration screen offers must have a column, so no offered choice escapes the
// tests above.
TEST(CapabilitiesTest, EveryModelOfferedOnTheConfigurationScreenIsInTheTable)
{
    QStringList inTable;
    for (const char *m : kModels)
        inTable << QString::fromUtf8(m);
    // contains() compares case-sensitively here, so a choice must equal a kModels entry exactly,
    // even though capabilitiesOf also accepts other case and blanks.
    for (const QString &choice : fiscalModelChoices())
        EXPECT_TRUE(inTable.contains(choice)) << choice.toStdString();
}
