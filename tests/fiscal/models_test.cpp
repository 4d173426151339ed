// The same sale on every model: the per-model operations, over the makers'
// library stand-ins (or the serial driver and its simulator), must leave the
// same fiscal coupon on the emulated printer, and each error path must end
// with the printer in a state the sale can go on from.

#include "fiscaltest.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/swedasimulator.h"

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// Expected outcome of the shared sale for one model. The fields are compared with the emulator
// after Fechamento_Fiscal.
struct ModelCase {
    QString model;
    // What the printer's payment lines are called on this model.
    QStringList paymentForms;
    // The values in the order the printer recorded the payment lines.
    QList<double> paymentValues;
    double total; // coupon total after the adjustment
    bool discount; // the model registers the subtotal discount
    bool cancelsLeftOpen; // opening a sale cancels a coupon left open
};

// Most models record the two payments 15 + 10 and the 2.00 discount that takes 22 to 20. Elgin
// records a single payment of 25. Corisco records neither discount nor change and shows 22 paid in
// cash. Only the two Bematech models cancel a coupon left open.
QList<ModelCase> modelCases()
{
    const QString cartao = QStringLiteral("Cartao");
    return {
        {QStringLiteral("Bematech"), {QStringLiteral("Dinheiro"), QStringLiteral("Cartão")}, {15, 10}, 20, true, true},
        {QStringLiteral("Bematech Térmica"),
         {QStringLiteral("Dinheiro"), QStringLiteral("Cartão")},
         {15, 10},
         20,
         true,
         true},
        {QStringLiteral("Daruma FS345"),
         {QStringLiteral("Dinheiro"), QStringLiteral("Cartão")},
         {15, 10},
         20,
         true,
         false},
        {QStringLiteral("Elgin Térmica"), {QStringLiteral("Dinheiro"), cartao}, {15, 10}, 20, true, false},
        {QStringLiteral("Elgin"), {QStringLiteral("Dinheiro")}, {25}, 20, true, false},
        {QStringLiteral("Schalter"), {QStringLiteral("Dinheiro"), cartao}, {15, 10}, 20, true, false},
        {QStringLiteral("Sweda"), {QStringLiteral("Dinheiro"), cartao}, {15, 10}, 20, true, false},
        {QStringLiteral("Corisco"), {QStringLiteral("Dinheiro")}, {22}, 22, false, false},
    };
}

// Google Test parameter names take only letters, digits and underscores, so "Elgin Térmica"
// becomes "Elgin_Termica".
std::string caseName(const ::testing::TestParamInfo<ModelCase> &info)
{
    QString n = info.param.model;
    n.replace(QLatin1Char(' '), QLatin1Char('_'));
    n.replace(QStringLiteral("é"), QStringLiteral("e"));
    return n.toStdString();
}

// The items as the sale screen shows them, with the tax code the work
// table holds for the model.
QList<FiscalItem> saleItems(const QString &model)
{
    // Bematech models hold translated tax codes, so the raw codes go through
    // BematechPrinter::translateTax. The others keep the raw code.
    const bool bematech = model.startsWith(QStringLiteral("Bematech"));
    auto tax = [&](const QString &t) { return bematech ? BematechPrinter::translateTax(t) : t; };
    // Line totals are 2 x 5.00 = 10.00, 8.50 and 3 x 4.00 = 12.00, with sequence numbers 1 to 3.
    // Cancelling item 2 leaves 22.00, the total closing() uses.
    return {FiscalItem{QStringLiteral("10"), QStringLiteral("ARROZ TIPO 1"), 2, 5.00, tax(QStringLiteral("I")),
                       QStringLiteral("UN"), 10.00, 1},
            FiscalItem{QStringLiteral("20"), QStringLiteral("FEIJAO"), 1, 8.50, tax(QStringLiteral("F")),
                       QStringLiteral("KG"), 8.50, 2},
            FiscalItem{QStringLiteral("30"), QStringLiteral("OLEO"), 3, 4.00, tax(QStringLiteral("01")),
                       QStringLiteral("UN"), 12.00, 3}};
}

// 22 minus a 2 discount gives 20. It is paid with 15 cash and 10 card, so 25 is received and 5 is
// given back as change.
ClosingInput closing()
{
    ClosingInput in;
    in.total = 22;
    in.totalFinal = 20;
    in.descontoR = 2;
    in.dinheiro = 15;
    in.cartao = 10;
    in.totalRecebido = 25;
    in.troco = 5;
    in.saleSequence = 245;
    return in;
}

// A bench with the model's device: the emulated printer directly, or behind
// the serial simulator for the command-string model.
class Rig {
public:
    explicit Rig(const QString &model) : m_model(model)
    {
        // Terminal 1 for every model.
        bench.config.terminal = 1;
        if (model == QStringLiteral("Sweda")) {
            // Printers above version 3 cancel an item by its number.
            bench.config.versaoImpressora = 4;
            sim = std::make_unique<SwedaSimulator>(*bench.ecf);
            // Without a pseudo-terminal the test is marked failed but goes on, and later steps
            // fail on their own.
            if (!sim->start()) {
                ADD_FAILURE() << "no pseudo-terminal";
            }
            // Every port number maps to the simulator's device.
            bench.services.serialDevice = [this](int) { return sim->devicePath(); };
            // Each wait for a reply is bounded at 300 ms.
            bench.services.serialLine.readTimeoutMs = 300;
        }
        printer = bench.printer(model);
        openAtStartup(*printer);
    }
    // With a simulator, emulator access goes through it, so tests read and change the same printer
    // the driver talks to.
    void ecf(const std::function<void(EcfEmulator &)> &fn)
    {
        if (sim)
            sim->withPrinter(fn);
        else
            fn(*bench.ecf);
    }
    // T must be default-constructible. The value is assigned inside the callback and returned
    // after it.
    template <typename T> T read(const std::function<T(EcfEmulator &)> &fn)
    {
        T value{};
        ecf([&](EcfEmulator &e) { value = fn(e); });
        return value;
    }

    Bench bench;
    std::unique_ptr<SwedaSimulator> sim;
    std::unique_ptr<FiscalPrinter> printer;

private:
    QString m_model;
};

// Parameterized over modelCases(), instantiated at the end of the file.
class EveryModel : public ::testing::TestWithParam<ModelCase> {};

} // namespace

TEST_P(EveryModel, AWholeCouponLeavesTheExpectedTapeAndCounters)
{
    const ModelCase &c = GetParam();
    Rig rig(c.model);
    FiscalPrinter &p = *rig.printer;

    ASSERT_TRUE(p.abrirCupomVenda().ok()) << rig.bench.prompter.texts().join(" | ").toStdString();
    const QList<FiscalItem> items = saleItems(c.model);
    for (const FiscalItem &item : items)
        ASSERT_TRUE(p.Vende_Item(item, Phase::DuringSale).ok()) << item.description.toStdString();
    // Item number 2 is FEIJAO. Its 8.50 reappears in the day's cancelled total.
    ASSERT_TRUE(p.Cancela_Item(2, items.at(1)).ok());

    const FiscalResult closed = p.Fechamento_Fiscal(closing());
    ASSERT_TRUE(closed.ok()) << closed.text.toStdString() << " / "
                             << rig.bench.prompter.texts().join(" | ").toStdString();
    // A clean sale shows no box on any model.
    EXPECT_TRUE(rig.bench.prompter.shown.isEmpty()) << rig.bench.prompter.texts().join(" | ").toStdString();

    rig.ecf([&](EcfEmulator &e) {
        EXPECT_FALSE(e.couponOpen());
        // This is the first coupon, so both the counter and the last coupon's number are 1.
        EXPECT_EQ(e.coo(), 1);
        EXPECT_EQ(e.lastCoupon().coo, 1);
        EXPECT_DOUBLE_EQ(e.lastCoupon().total, c.total);
        QStringList forms;
        QList<double> values;
        for (const auto &pay : e.lastCoupon().payments) {
            forms << pay.form;
            values << pay.value;
        }
        EXPECT_EQ(forms, c.paymentForms);
        EXPECT_EQ(values, c.paymentValues);
        EXPECT_DOUBLE_EQ(e.dayCancelled(), 8.50);
        EXPECT_DOUBLE_EQ(e.dayDiscounts(), c.discount ? 2.0 : 0.0);
        double day = 0;
        // The day's totals by tax sum to the coupon total: 22 less the 2 discount is 20, or 22 on
        // Corisco.
        for (double v : e.dayByTax())
            day += v;
        EXPECT_NEAR(day, c.total, 0.001);

        const QString tape = e.tape();
        EXPECT_TRUE(tape.contains(QStringLiteral("ARROZ TIPO 1")));
        EXPECT_TRUE(tape.contains(QStringLiteral("CANCELADO ITEM 002")));
        EXPECT_EQ(tape.contains(QStringLiteral("DESCONTO")), c.discount);
        // Only Corisco prints no change line.
        EXPECT_EQ(tape.contains(QStringLiteral("TROCO")), c.model != QStringLiteral("Corisco"));
        EXPECT_TRUE(tape.contains(QStringLiteral("FIM COO 000001")));
    });
}

TEST_P(EveryModel, NoAnswerAtTheOpeningIsReportedAndNothingIsLeftOpen)
{
    const ModelCase &c = GetParam();
    Rig rig(c.model);
    // The printer is off before the opening, so no coupon can start.
    rig.ecf([](EcfEmulator &e) { e.setPowered(false); });
    const FiscalResult r = rig.printer->abrirCupomVenda();
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.shown);
    ASSERT_FALSE(rig.bench.prompter.shown.isEmpty());
    // Sweda shows its error message, while every other model asks the retry question.
    if (c.model == QStringLiteral("Sweda")) {
        EXPECT_TRUE(
            rig.bench.prompter.texts().first().startsWith(QStringLiteral("Erro na Abertura do Cupom Fiscal: ")));
    } else {
        EXPECT_EQ(rig.bench.prompter.texts().first(), kRetryQuestion);
    }
    rig.ecf([](EcfEmulator &e) {
        e.setPowered(true);
        EXPECT_FALSE(e.couponOpen());
        // After power returns, no coupon was opened and the counter is still 0.
        EXPECT_EQ(e.coo(), 0);
    });
}

TEST_P(EveryModel, TheOperatorRetriesOnceThePrinterIsBack)
{
    const ModelCase &c = GetParam();
    if (c.model == QStringLiteral("Sweda")) {
        GTEST_SKIP() << "the command-string driver shows its message and does not ask";
    }
    Rig rig(c.model);
    rig.ecf([](EcfEmulator &e) { e.setPowered(false); });
    rig.bench.prompter.answers = {Answer::Yes};
    // The printer comes back on while the box is up, so the queued Yes retries against a working
    // printer.
    rig.bench.prompter.onAsk = [&](const Message &) { rig.ecf([](EcfEmulator &e) { e.setPowered(true); }); };
    EXPECT_TRUE(rig.printer->abrirCupomVenda().ok());
    // Exactly one question was asked, so the retry succeeded the first time.
    EXPECT_EQ(rig.bench.prompter.texts(), QStringList{kRetryQuestion});
    EXPECT_TRUE(rig.read<bool>([](EcfEmulator &e) { return e.couponOpen(); }));
}

TEST_P(EveryModel, PaperOutRefusesTheItemAndKeepsTheCoupon)
{
    const ModelCase &c = GetParam();
    Rig rig(c.model);
    ASSERT_TRUE(rig.printer->abrirCupomVenda().ok());
    // Paper runs out after the coupon is already open.
    rig.ecf([](EcfEmulator &e) { e.setPaper(EcfEmulator::Paper::Out); });
    const FiscalItem item = saleItems(c.model).first();
    const FiscalResult r = rig.printer->Vende_Item(item, Phase::DuringSale);
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.text.isEmpty());
    rig.ecf([](EcfEmulator &e) {
        EXPECT_TRUE(e.couponOpen());
        // The refused item was not recorded, but the coupon stays open.
        EXPECT_TRUE(e.items().isEmpty());
        e.setPaper(EcfEmulator::Paper::Ok);
    });
    // Clearing the boxes keeps the second sale's check independent of the failure's messages.
    rig.bench.prompter.shown.clear();
    EXPECT_TRUE(rig.printer->Vende_Item(item, Phase::DuringSale).ok());
    // Exactly one item is stored after recovery, so the refused attempt left nothing behind.
    EXPECT_EQ(rig.read<qsizetype>([](EcfEmulator &e) { return e.items().size(); }), 1);
}

TEST_P(EveryModel, ACouponLeftOpenIsCancelledOnlyWhereTheModelCanTell)
{
    const ModelCase &c = GetParam();
    Rig rig(c.model);
    // A coupon is left open with one item worth 1.00, made directly on the emulator as if by an
    // earlier run.
    rig.ecf([](EcfEmulator &e) {
        e.openCoupon();
        e.sellItem(QStringLiteral("99"), QStringLiteral("ESQUECIDO"), 1, 1, QStringLiteral("I"), QString());
    });
    const FiscalResult r = rig.printer->abrirCupomVenda();
    rig.ecf([&](EcfEmulator &e) {
        EXPECT_TRUE(e.couponOpen());
        // Models that cancel it leave coupon 1 cancelled (1.00 in the day's cancelled total) and a
        // new, empty coupon 2 open. The others leave coupon 1 open with its item.
        if (c.cancelsLeftOpen) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(e.coo(), 2);
            EXPECT_TRUE(e.items().isEmpty());
            EXPECT_DOUBLE_EQ(e.dayCancelled(), 1.0);
        } else {
            // Refused and said so: the sale does not go on as if printed.
            EXPECT_TRUE(r.failed());
            EXPECT_TRUE(r.shown);
            EXPECT_EQ(e.coo(), 1);
            EXPECT_EQ(e.items().size(), 1);
        }
    });
}

TEST_P(EveryModel, AnUnpaidCloseIsRefusedAndTheCouponStaysOpen)
{
    const ModelCase &c = GetParam();
    if (c.model == QStringLiteral("Corisco")) {
        GTEST_SKIP() << "the component pays the coupon itself";
    }
    Rig rig(c.model);
    ASSERT_TRUE(rig.printer->abrirCupomVenda().ok());
    for (const FiscalItem &item : saleItems(c.model))
        ASSERT_TRUE(rig.printer->Vende_Item(item, Phase::DuringSale).ok());
    ClosingInput in = closing();
    // All three items sum to 30.50, or 28.50 after the discount, but only 5 is paid, so the close
    // cannot complete.
    in.total = 30.5;
    in.totalFinal = 28.5;
    in.dinheiro = 5;
    in.cartao = 0;
    in.totalRecebido = 5;
    in.troco = 0;
    const FiscalResult r = rig.printer->Fechamento_Fiscal(in);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.shown);
    EXPECT_FALSE(rig.bench.prompter.shown.isEmpty());
    rig.ecf([](EcfEmulator &e) {
        EXPECT_TRUE(e.couponOpen());
        EXPECT_NE(e.phase(), EcfEmulator::Phase::Paid);
        // A last-coupon number of 0 means no coupon was closed on the printer.
        EXPECT_EQ(e.lastCoupon().coo, 0);
    });
}

TEST_P(EveryModel, ControlCharactersInAProductNameNeverReachThePrinter)
{
    const ModelCase &c = GetParam();
    Rig rig(c.model);
    ASSERT_TRUE(rig.printer->abrirCupomVenda().ok());
    FiscalItem item = saleItems(c.model).first();
    // The name carries ESC, '}', CR, LF and BEL, all characters a command line could misread.
    item.description = QStringLiteral("AR\x1B"
                                      "ROZ}\r\nX\x07");
    ASSERT_TRUE(rig.printer->Vende_Item(item, Phase::DuringSale).ok());
    QStringList sent = rig.printer->callLog();
    if (rig.sim)
        for (const QByteArray &cmd : rig.sim->commands())
            sent << QString::fromLatin1(cmd.mid(1)); // after the command's own ESC
    // Every character of every call and every command sent over the line must be printable (code
    // 32 or above).
    for (const QString &s : sent)
        for (QChar ch : s)
            EXPECT_GE(ch.unicode(), 32) << s.toStdString();
    const QString description = rig.read<QString>([](EcfEmulator &e) { return e.items().last().description; });
    // The stored name keeps its printable start and has no ESC.
    EXPECT_TRUE(description.startsWith(QStringLiteral("AR"))) << description.toStdString();
    EXPECT_FALSE(description.contains(QChar(27)));
    if (rig.sim) {
        // The simulator parsed every frame, so the name did not break the framing.
        EXPECT_TRUE(rig.sim->framingErrors().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(modelCases()), caseName);

TEST(NoModel, EveryOperationIsNotAvailableAndNothingIsPrinted)
{
    // A no-printer entry, a model with no driver here, and an empty name all get a printer object
    // with no driver.
    for (const QString &model : {QStringLiteral("<< Nenhuma >>"), QStringLiteral("Sigtron"), QString()}) {
        Bench b;
        auto p = b.printer(model);
        EXPECT_FALSE(p->hasDriver());
        EXPECT_TRUE(p->abrirCupomVenda().notAvailable());
        EXPECT_TRUE(p->Vende_Item(FiscalItem{}, Phase::DuringSale).notAvailable());
        EXPECT_TRUE(p->Fechamento_Fiscal(ClosingInput{}).notAvailable());
        EXPECT_TRUE(p->LeituraX().notAvailable());
        EXPECT_TRUE(p->ReducaoZ().notAvailable());
        EXPECT_TRUE(b.prompter.shown.isEmpty());
        // Nothing reached the emulator, so the coupon counter stays 0.
        EXPECT_EQ(b.ecf->coo(), 0);
    }
}
