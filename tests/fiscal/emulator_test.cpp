/*
 * Drives the fiscal printer emulator directly, through a Bench that holds it, its clock and a way
 * to reopen it over the state it kept. The tests follow a coupon from opening through payment to
 * closing, and check that refused commands leave every counter and the tape unchanged. They also
 * check that an open coupon survives a reopen, that Z reductions lock days and fill the fiscal
 * memory, and that the last coupon can be cancelled with vouchers tied to its payment forms.
 * sellTwo is the shared start: an open coupon holding items of 10.00 and 4.49.
 */
#include "fiscaltest.h"

#include <QFile>

using namespace pdv;
using namespace pdv::fiscal;
using pdv::fiscal::test::Bench;

namespace {

// Leaves a coupon open with item totals 10.00 and 4.49, 14.49 in all. ASSERT_TRUE inside a void
// helper only returns from the helper, so callers carry on after a failure here.
void sellTwo(EcfEmulator &e)
{
    ASSERT_TRUE(e.openCoupon().ok());
    ASSERT_TRUE(
        e.sellItem(QStringLiteral("10"), QStringLiteral("ARROZ"), 2, 5.0, QStringLiteral("I"), QStringLiteral("UN"))
            .ok());
    ASSERT_TRUE(e.sellItem(QStringLiteral("20"), QStringLiteral("OLEO"), 1.5, 2.999, QStringLiteral("T01"),
                           QStringLiteral("LT"))
                    .ok());
}

} // namespace

// Follows one coupon through every phase: two sales, item 1 cancelled, 0.49 taken off at
// totalising, two payments past the total, and a close with footer text.
TEST(EcfEmulator, WholeCouponKeepsTotalsCountersAndTape)
{
    Bench b;
    EcfEmulator &e = *b.ecf;
    sellTwo(e);
    // 1,5 x 2,999 = 4,4985: the item total is cut at the cent.
    EXPECT_DOUBLE_EQ(e.items().at(1).total, 4.49);
    // Items are numbered from 1 here while items() indexes from 0. Cancelling item 1 drops the
    // 10.00 ARROZ line and leaves the 4.49 one.
    ASSERT_TRUE(e.cancelItem(1).ok());
    // Totalising with 'D' takes the value off: 4.49 − 0.49 = 4.00.
    ASSERT_TRUE(e.totalise(QLatin1Char('D'), 0.49).ok());
    EXPECT_DOUBLE_EQ(e.couponTotal(), 4.00);
    // 3 in cash is under the 4.00 total, so the coupon stays Paying. The next 2 bring the paid
    // amount to 5, which makes it Paid with 1.0 of change.
    ASSERT_TRUE(e.pay(QStringLiteral("Dinheiro"), 3).ok());
    EXPECT_EQ(e.phase(), EcfEmulator::Phase::Paying);
    ASSERT_TRUE(e.pay(QStringLiteral("Cartao"), 2).ok());
    EXPECT_EQ(e.phase(), EcfEmulator::Phase::Paid);
    EXPECT_DOUBLE_EQ(e.change(), 1.0);
    ASSERT_TRUE(e.closeCoupon(QStringLiteral("Pedido.....: 001245\r\nOBRIGADO")).ok());

    // This is the emulator's first document, so its COO is 1 and the last coupon record carries
    // the same number.
    EXPECT_EQ(e.coo(), 1);
    EXPECT_FALSE(e.couponOpen());
    EXPECT_EQ(e.lastCoupon().coo, 1);
    EXPECT_DOUBLE_EQ(e.lastCoupon().total, 4.0);
    EXPECT_DOUBLE_EQ(e.dayByTax().value(QStringLiteral("T01")), 4.0);
    EXPECT_FALSE(e.dayByTax().contains(QStringLiteral("I")) && e.dayByTax().value(QStringLiteral("I")) != 0);
    // The change leaves in cash: the day keeps what stayed.
    EXPECT_DOUBLE_EQ(e.dayByForm().value(QStringLiteral("Dinheiro")), 2.0);
    // Card keeps its 2.0 and cash keeps 3 − 1 = 2.0, together the coupon's 4.0.
    EXPECT_DOUBLE_EQ(e.dayByForm().value(QStringLiteral("Cartao")), 2.0);
    // The cancelled 10.0 and the 0.49 discount are kept as day totals of their own.
    EXPECT_DOUBLE_EQ(e.dayCancelled(), 10.0);
    EXPECT_DOUBLE_EQ(e.dayDiscounts(), 0.49);

    // The tape must hold the COO, the bench clock's time, the item line, the cancellation,
    // subtotal, discount, total, change, the footer passed to closeCoupon and the closing marker.
    const QString tape = e.tape();
    for (const char *expected :
         {"COO: 000001", "15/03/2024 10:20:30", "CUPOM FISCAL", "001 10 ARROZ", "CANCELADO ITEM 001", "SUBTOTAL",
          "DESCONTO", "TOTAL", "TROCO", "Pedido.....: 001245", "OBRIGADO", "FIM COO 000001"})
        EXPECT_TRUE(tape.contains(QString::fromUtf8(expected))) << expected << "\n" << tape.toStdString();
}

// Each case prepares a fresh emulator, then runs one command that must fail with the expected
// error. That command must leave the COO, the item count, the document kind and the tape as they
// were.
TEST(EcfEmulator, RefusesWhatAFiscalPrinterRefusesAndChangesNothing)
{
    struct Case {
        const char *name;
        std::function<void(EcfEmulator &)> setup;
        std::function<EcfReply(EcfEmulator &)> command;
        EcfError expected;
    };
    // The setup calls ignore their own replies; only the command's reply is checked.
    const QList<Case> cases{
        {"item without coupon", [](EcfEmulator &) {},
         [](EcfEmulator &e) { return e.sellItem("1", "X", 1, 1, "I", "UN"); }, EcfError::NoDocument},
        {"unknown tax code", [](EcfEmulator &e) { e.openCoupon(); },
         [](EcfEmulator &e) { return e.sellItem("1", "X", 1, 1, "ZZ", "UN"); }, EcfError::TaxNotProgrammed},
        {"close unpaid",
         [](EcfEmulator &e) {
             sellTwo(e);
             e.pay("Dinheiro", 1);
         },
         [](EcfEmulator &e) { return e.closeCoupon(QString()); }, EcfError::NotPaid},
        {"discount of the whole subtotal", [](EcfEmulator &e) { sellTwo(e); },
         [](EcfEmulator &e) { return e.totalise(QLatin1Char('D'), 14.49); }, EcfError::InvalidParameter},
        {"item after totalising",
         [](EcfEmulator &e) {
             sellTwo(e);
             e.totalise(QLatin1Char('D'), 0);
         },
         [](EcfEmulator &e) { return e.sellItem("1", "X", 1, 1, "I", ""); }, EcfError::WrongPhase},
        {"second coupon while one is open", [](EcfEmulator &e) { e.openCoupon(); },
         [](EcfEmulator &e) { return e.openCoupon(); }, EcfError::CouponOpen},
        {"Z with a coupon open", [](EcfEmulator &e) { e.openCoupon(); }, [](EcfEmulator &e) { return e.reductionZ(); },
         EcfError::CouponOpen},
        {"second Z on the same day", [](EcfEmulator &e) { e.reductionZ(); },
         [](EcfEmulator &e) { return e.reductionZ(); }, EcfError::DayClosed},
        {"coupon after the day's Z", [](EcfEmulator &e) { e.reductionZ(); },
         [](EcfEmulator &e) { return e.openCoupon(); }, EcfError::DayClosed},
        {"voucher on a form the coupon did not use",
         [](EcfEmulator &e) {
             sellTwo(e);
             e.pay("Dinheiro", 20);
             e.closeCoupon(QString());
         },
         [](EcfEmulator &e) { return e.openVoucher("Cartao", 0, 0); }, EcfError::VoucherRefused},
        {"cancel the last coupon after another document",
         [](EcfEmulator &e) {
             sellTwo(e);
             e.pay("Dinheiro", 20);
             e.closeCoupon(QString());
             e.readingX();
         },
         [](EcfEmulator &e) { return e.cancelCoupon(); }, EcfError::CancelNotAllowed},
        {"cancel an item twice",
         [](EcfEmulator &e) {
             sellTwo(e);
             e.cancelItem(2);
         },
         [](EcfEmulator &e) { return e.cancelItem(2); }, EcfError::CancelNotAllowed},
        {"paper out",
         [](EcfEmulator &e) {
             e.openCoupon();
             e.setPaper(EcfEmulator::Paper::Out);
         },
         [](EcfEmulator &e) { return e.sellItem("1", "X", 1, 1, "I", ""); }, EcfError::PaperOut},
        {"no answer",
         [](EcfEmulator &e) {
             e.openCoupon();
             e.failNext(EcfError::NoAnswer);
         },
         [](EcfEmulator &e) { return e.sellItem("1", "X", 1, 1, "I", ""); }, EcfError::NoAnswer},
    };
    // A new Bench per case keeps one case's open coupon, Z or paper state away from the next.
    for (const Case &c : cases) {
        Bench b;
        c.setup(*b.ecf);
        // The snapshot is taken after the setup and before the command, so only the refused
        // command's effect is measured.
        const int coo = b.ecf->coo();
        const auto items = b.ecf->items().size();
        const auto doc = b.ecf->documentKind();
        const QString tape = b.ecf->tape();
        // Errors are compared as ints so that a failure prints readable numbers.
        EXPECT_EQ(int(c.command(*b.ecf).error), int(c.expected)) << c.name;
        EXPECT_EQ(b.ecf->coo(), coo) << c.name;
        EXPECT_EQ(b.ecf->items().size(), items) << c.name;
        EXPECT_EQ(b.ecf->documentKind(), doc) << c.name;
        EXPECT_EQ(b.ecf->tape(), tape) << c.name;
    }
}

// reopen gives a new emulator over the state the first one kept. The open coupon, its items and
// its COO must come back, and a cancellation made on the reopened emulator must persist to a
// further reopen.
TEST(EcfEmulator, AnOpenCouponSurvivesARestart)
{
    Bench b;
    sellTwo(*b.ecf);
    auto again = b.reopen();
    EXPECT_TRUE(again->couponOpen());
    EXPECT_EQ(again->fiscalFlags(), 33);
    ASSERT_EQ(again->items().size(), 2);
    EXPECT_EQ(again->items().at(1).description, QStringLiteral("OLEO"));
    EXPECT_EQ(again->coo(), 1);
    ASSERT_TRUE(again->cancelCoupon().ok());
    EXPECT_FALSE(b.reopen()->couponOpen());
}

TEST(EcfEmulator, ZReductionsLockTheDayAndFillTheFiscalMemory)
{
    Bench b;
    EcfEmulator &e = *b.ecf;
    sellTwo(e);
    e.pay(QStringLiteral("Dinheiro"), 20);
    ASSERT_TRUE(e.closeCoupon(QString()).ok());

    // The next day the previous day must be reduced first.
    b.clock.set(QDateTime(QDate(2024, 3, 16), QTime(8, 0)));
    // With the clock on the next day and the previous day not reduced, a new coupon is refused
    // with ZPending, while a reading X still works.
    EXPECT_EQ(e.openCoupon().error, EcfError::ZPending);
    EXPECT_TRUE(e.readingX().ok());
    // The first Z reduces the previous day: CRZ becomes 1, one record holds that day's date and
    // 14.49 net (both items, no discount), and the tax totals are emptied.
    ASSERT_TRUE(e.reductionZ().ok());
    EXPECT_EQ(e.crz(), 1);
    ASSERT_EQ(e.zRecords().size(), 1);
    EXPECT_EQ(e.zRecords().at(0).movementDate, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(e.zRecords().at(0).dayNet, 14.49);
    EXPECT_TRUE(e.dayByTax().isEmpty());
    // Yesterday's Z does not close today.
    ASSERT_TRUE(e.openCoupon().ok());
    // After a coupon is opened and cancelled on the new day, a second Z succeeds and locks the
    // current day, so the next coupon gets DayClosed.
    ASSERT_TRUE(e.cancelCoupon().ok());
    ASSERT_TRUE(e.reductionZ().ok());
    EXPECT_EQ(e.openCoupon().error, EcfError::DayClosed);
    EXPECT_EQ(e.fiscalFlags(), 8);

    // The reading is itself a document and raises the COO by one. Of the two Z records only the
    // one inside the range counts, and a range that ends before it starts is refused.
    const int before = e.coo();
    const EcfReply reading = e.fiscalMemoryReading(QDate(2024, 3, 16), QDate(2024, 3, 31));
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading.number, 1); // only the Z of the 16th
    EXPECT_EQ(e.coo(), before + 1);
    EXPECT_EQ(e.fiscalMemoryReading(QDate(2024, 3, 20), QDate(2024, 3, 1)).error, EcfError::InvalidParameter);
}

// Payment is made on "Cartão", and a voucher must name that form exactly, case included. Only one
// document may be open at a time, and the voucher takes COO 2.
TEST(EcfEmulator, CancelsTheLastCouponAndTiesVouchersToItsForms)
{
    Bench b;
    EcfEmulator &e = *b.ecf;
    sellTwo(e);
    e.pay(QStringLiteral("Cartão"), 14.49);
    ASSERT_TRUE(e.closeCoupon(QString()).ok());
    // Forms are matched by their exact name, as a real printer does: a
    // voucher on "Cartao" finds no "Cartão" payment.
    EXPECT_EQ(e.openVoucher(QStringLiteral("Cartao"), 14.49, 1).error, EcfError::VoucherRefused);
    EXPECT_EQ(e.openVoucher(QStringLiteral("cartão"), 14.49, 1).error, EcfError::VoucherRefused);
    ASSERT_TRUE(e.openVoucher(QStringLiteral("Cartão"), 14.49, 1).ok());
    EXPECT_EQ(e.openVoucher(QStringLiteral("Cartão"), 0, 0).error, EcfError::DocumentOpen);
    ASSERT_TRUE(e.printLine(QStringLiteral("VIA DO CLIENTE")).ok());
    ASSERT_TRUE(e.closeVoucher().ok());
    EXPECT_EQ(e.coo(), 2);
    // Its own voucher does not stop the coupon's cancellation.
    ASSERT_TRUE(e.cancelCoupon().ok());
    EXPECT_TRUE(e.lastCoupon().cancelled);

    // A second bench cancels right after closing. The cancellation takes COO 2, T01 returns to
    // zero, and a second cancellation of the same coupon is refused.
    Bench c;
    sellTwo(*c.ecf);
    c.ecf->pay(QStringLiteral("Dinheiro"), 15);
    ASSERT_TRUE(c.ecf->closeCoupon(QString()).ok());
    ASSERT_TRUE(c.ecf->cancelCoupon().ok());
    EXPECT_EQ(c.ecf->coo(), 2);
    EXPECT_TRUE(c.ecf->lastCoupon().cancelled);
    EXPECT_DOUBLE_EQ(c.ecf->dayByTax().value(QStringLiteral("T01")), 0.0);
    EXPECT_EQ(c.ecf->cancelCoupon().error, EcfError::CancelNotAllowed);
}
