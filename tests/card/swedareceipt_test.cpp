// Card receipts on the command-string model, over a real serial line (a
// pseudo-terminal) with the printer simulator at the other end: the bytes of
// every command, a refused line, and receipt lines that try to be commands.
#include "receiptbench.h"

#include "card/print/swedareceiptprinter.h"
#include "fiscal/swedaprinter.h"
#include "fiscal/swedasimulator.h"

using namespace pdv;
using namespace pdv::card;
using namespace pdv::card::test;

namespace {

// Every command frame starts with ESC and ends with '}'.
const QByteArray esc("\x1b");

class SwedaReceipt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start());
        // Only port 1 resolves to the pseudo-terminal; any other port gets an empty path.
        b.fiscalServices.serialDevice = [this](int port) { return port == 1 ? sim.devicePath() : QString(); };
        b.fiscalServices.serialLine = fiscal::SerialLine{9600, 300};
        printer = b.printer(QStringLiteral("Sweda"));
        // The factory must build a SwedaPrinter for "Sweda"; the routine under test needs that
        // type.
        sweda = dynamic_cast<fiscal::SwedaPrinter *>(printer.get());
        ASSERT_NE(sweda, nullptr);
    }

    // The coupon the payment screen closed, then a clean command log.
    void cardCoupon()
    {
        sim.withPrinter([](fiscal::EcfEmulator &e) { ReceiptBench::cardCoupon(e, 12.34); });
        sim.clear();
    }
    QString tape()
    {
        QString t;
        sim.withPrinter([&t](fiscal::EcfEmulator &e) { t = e.tape(); });
        return t;
    }

    // The frames a two-copy receipt of these lines sends between its
    // opening and its closing.
    static QList<QByteArray> body(const QList<QByteArray> &lines)
    {
        // Builds two copies of the lines as .080 frames, with .0895 between the copies. Three
        // lines give seven frames: three, the cut, and three again.
        QList<QByteArray> out;
        for (int copy = 0; copy < 2; ++copy) {
            if (copy > 0)
                out << esc + ".0895}";
            for (const QByteArray &l : lines)
                out << esc + ".080" + l + "}";
        }
        return out;
    }

    ReceiptBench b;
    fiscal::SwedaSimulator sim{*b.ecf};
    std::unique_ptr<fiscal::FiscalPrinter> printer;
    fiscal::SwedaPrinter *sweda = nullptr;
};

// The blank middle line of twoCopies is expected on the wire as two spaces.
const QList<QByteArray> kLines{"VIA CLIENTE", "  ", "VALOR 12,34"};

} // namespace

TEST_F(SwedaReceipt, ALinkedVoucherOnTheCouponCounterLineByLine)
{
    cardCoupon();
    SwedaCardReceiptPrinter routine(*sweda, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);

    // Two opening frames, the body and the .12 close make ten frames in all for this receipt.
    QList<QByteArray> expected{esc + ".271}", esc + ".1900000103}"};
    expected << body(kLines) << esc + ".12}";
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_TRUE(sim.framingErrors().isEmpty());
    // Pins the exact pauses the routine asks the waiter for, in order. Any change to the pacing
    // between commands shows up here.
    EXPECT_EQ(b.waiter.waits, (QList<int>{1000, 1000, 2000, 250, 250, 250, 2000, 250, 250, 250, 500}));
    const QString t = tape();
    EXPECT_TRUE(t.endsWith(QStringLiteral("COMPROVANTE NAO FISCAL VINCULADO\n"
                                          "COO VINCULADO: 000001 Cartao                    \n"
                                          "VIA CLIENTE\n  \nVALOR 12,34\n"
                                          "VIA CLIENTE\n  \nVALOR 12,34\n"
                                          "FIM COO 000002\n")))
        << t.toStdString();
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}

// For both one and three copies the .0895 cut comes only after the first copy. The report always
// closes with .08.
TEST_F(SwedaReceipt, ThePaperIsCutOnceAfterTheFirstCopyWhateverTheCopies)
{
    SwedaCardReceiptPrinter routine(*sweda, b.services());
    for (int copies : {1, 3}) {
        sim.clear();
        CardReceipt receipt = twoCopies(ReceiptKind::ManagerialReport);
        receipt.copies = copies;

        ASSERT_TRUE(routine.printCardReceipt(receipt).printed);

        QList<QByteArray> expected{esc + ".13S}"};
        for (int copy = 0; copy < copies; ++copy) {
            for (const QByteArray &l : kLines)
                expected << esc + ".080" + l + "}";
            if (copy == 0)
                expected << esc + ".0895}";
        }
        expected << esc + ".08}";
        EXPECT_EQ(sim.commands(), expected) << copies << " copies";
    }
}

TEST_F(SwedaReceipt, AManagerialReportOpensWithTheXCommandAndClosesWith08)
{
    SwedaCardReceiptPrinter routine(*sweda, b.services());
    CardReceipt receipt = twoCopies(ReceiptKind::ManagerialReport);
    receipt.copies = 0; // Vias_TEF 0: two

    // Zero copies still prints two: the body built by body() always has two copies.
    ASSERT_TRUE(routine.printCardReceipt(receipt).printed);

    QList<QByteArray> expected{esc + ".13S}"};
    expected << body(kLines) << esc + ".08}";
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(tape().count(QStringLiteral("RELATORIO GERENCIAL")), 1);
}

TEST_F(SwedaReceipt, ARefusedLineShowsItsMessageThePrintingGoesOnAndYesReprintsAsAReport)
{
    cardCoupon();
    // The printer refuses the third line (after the second 250 ms pause).
    int lines = 0;
    // The simulator refuses the command sent after the second 250 ms pause, with code 12.
    b.waiter.onWait = [&](int ms) {
        if (ms == 250 && ++lines == 2)
            sim.refuseNext(12);
    };
    // Ok dismisses the error message. Yes answers the print-again question.
    b.prompter.answers << Answer::Ok << Answer::Yes;
    SwedaCardReceiptPrinter routine(*sweda, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);

    EXPECT_EQ(b.prompter.texts(), (QStringList{QStringLiteral("Erro na impressão"), kPrintAgainQuestion}));
    EXPECT_EQ(b.prompter.shown.last().title, QStringLiteral("Atenção"));
    // The voucher went on to its end and was closed; then the whole receipt
    // again as a managerial report.
    QList<QByteArray> expected{esc + ".271}", esc + ".1900000103}"};
    expected << body(kLines) << esc + ".12}" << esc + ".13S}" << body(kLines) << esc + ".08}";
    EXPECT_EQ(sim.commands(), expected);
    const QString t = tape();
    // Three VALOR lines in total: the first voucher copy lost its refused third line, leaving one,
    // and the report reprint adds two.
    EXPECT_EQ(t.count(QStringLiteral("VALOR 12,34")), 3);
    EXPECT_TRUE(t.contains(QStringLiteral("RELATORIO GERENCIAL")));
}

TEST_F(SwedaReceipt, NoAfterAPrinterThatStoppedAnsweringGivesUpAtOnce)
{
    cardCoupon();
    // The simulator goes silent at the first 250 ms pause, so the lines that follow get no answer.
    b.waiter.onWait = [&](int ms) {
        if (ms == 250)
            sim.setMode(fiscal::SwedaSimulator::Mode::Silent);
    };
    // Ok dismisses the error; No answers the print-again question, so the routine gives up.
    b.prompter.answers << Answer::Ok << Answer::No;
    SwedaCardReceiptPrinter routine(*sweda, b.services());

    const ReceiptPrintResult r = routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher));

    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(r.operatorGaveUp);
    // One line unanswered is enough: the rest are not sent to time out one by one.
    EXPECT_EQ(sim.commands().size(), 4);
    EXPECT_EQ(b.prompter.texts().last(), kPrintAgainQuestion);
}

TEST_F(SwedaReceipt, ReceiptLinesCannotEndTheirCommandOrStartAnother)
{
    cardCoupon();
    SwedaCardReceiptPrinter routine(*sweda, b.services());
    // Each line embeds an ESC, a '}', CR and LF, or a NUL, trying to close its frame early or
    // start a new command.
    const QStringList hostile{QStringLiteral("A\x1b.05}B"), QStringLiteral("C}\r\nD"),
                              QStringLiteral("E\x1b.13S}") + QString(QChar(0)) + QStringLiteral("F")};

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher, hostile)).printed);

    EXPECT_TRUE(sim.framingErrors().isEmpty());
    for (const QByteArray &frame : sim.commands()) {
        EXPECT_EQ(frame.count('\x1b'), 1) << frame.toStdString();
        EXPECT_EQ(frame.indexOf('}'), frame.size() - 1) << frame.toStdString();
        // After the leading ESC no byte may be below 32.
        for (char c : frame.mid(1))
            EXPECT_GE(static_cast<unsigned char>(c), 32) << frame.toStdString();
    }
    // ESC and '}' each become a space: "A\x1b.05}B" is sent as "A .05 B".
    EXPECT_TRUE(sim.commands().contains(esc + ".080A .05 B}"));
    // '}', CR and LF each become a space, so "C}\r\nD" is sent as "C   D" with three spaces.
    EXPECT_TRUE(sim.commands().contains(esc + ".080C   D}"));
    EXPECT_TRUE(sim.commands().contains(esc + ".080E .13S  F}"));
    // No smuggled command cancelled the coupon.
    sim.withPrinter([](fiscal::EcfEmulator &e) { EXPECT_FALSE(e.lastCoupon().cancelled); });
}
