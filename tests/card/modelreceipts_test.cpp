// The card receipt routine of each fiscal printer model, on the emulated
// printer: the calls each makes, what lands on the tape, and what becomes
// of a printer that stops in the middle.
#include "receiptbench.h"

#include "card/print/bematechreceiptprinter.h"
#include "card/print/darumareceiptprinter.h"
#include "card/print/receiptprinters.h"
#include "card/print/schalterreceiptprinter.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/darumaprinter.h"
#include "fiscal/schalterprinter.h"

using namespace pdv;
using namespace pdv::card;
using namespace pdv::card::test;

namespace {

template <typename Printer> Printer &as(fiscal::FiscalPrinter &p)
{
    auto *typed = dynamic_cast<Printer *>(&p);
    EXPECT_NE(typed, nullptr);
    return *typed;
}

// Every argument the printer library was handed, joined.
QString allArguments(const QList<fiscal::VendorCall> &calls)
{
    // The argument lists of all calls are joined into one string with '|' as the separator. For
    // example, calls with arguments (a, b) and (c) give "a|b|c", so a single scan checks
    // everything sent to the library.
    QStringList out;
    for (const auto &c : calls)
        out << c.args;
    return out.join(QLatin1Char('|'));
}

// Characters below 32 and DEL (127) count as control characters unless allowed lists them. With
// allowed "\r\n", "A\r\nB" passes but "A\tB" fails, because tab is 9.
bool hasControlCharacter(const QString &text, const QString &allowed = {})
{
    for (QChar c : text)
        if ((c.unicode() < 32 || c.unicode() == 127) && !allowed.contains(c))
            return true;
    return false;
}

const QString kRetryQuestion = QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?");

} // namespace

// --- the choice ------------------------------------------------------------

TEST(CardReceiptChoice, EachModelGetsItsRoutineAndTheReceivableWindowOnlyTheFour)
{
    // The bench builds every model by name over the same emulated printer and services.
    ReceiptBench b;
    struct Case {
        const char *model;
        bool sale; // a routine for a sale and the administrative functions
        bool receivable; // a routine for a receivable paid by card
    };
    // Admin is checked against the sale column. Elgin, Elgin Térmica and Corisco have a sale
    // routine but no receivable routine; "<< Nenhuma >>" and Sigtron have neither.
    const Case cases[] = {
        {"Bematech", true, true},       {"Bematech Térmica", true, true}, {"Daruma FS345", true, true},
        {"Sweda", true, true},          {"Schalter", true, true},         {"Elgin", true, false},
        {"Elgin Térmica", true, false}, {"Corisco", true, false},         {"<< Nenhuma >>", false, false},
        {"Sigtron", false, false},
    };
    for (const Case &c : cases) {
        auto printer = b.printer(QString::fromUtf8(c.model));
        EXPECT_EQ(fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services()) != nullptr, c.sale) << c.model;
        EXPECT_EQ(fiscalReceiptPrinterFor(*printer, CardFlowKind::Admin, b.services()) != nullptr, c.sale) << c.model;
        EXPECT_EQ(fiscalReceiptPrinterFor(*printer, CardFlowKind::Receivable, b.services()) != nullptr, c.receivable)
            << c.model;
    }
    // The lower-case "bematech" and the upper-case "DARUMA FS345" still reach their routines, so
    // the model name is matched regardless of case.
    auto bematech = b.printer(QStringLiteral("bematech"));
    EXPECT_NE(dynamic_cast<BematechCardReceiptPrinter *>(
                  fiscalReceiptPrinterFor(*bematech, CardFlowKind::Sale, b.services()).get()),
              nullptr);
    auto daruma = b.printer(QStringLiteral("DARUMA FS345"));
    EXPECT_NE(dynamic_cast<DarumaCardReceiptPrinter *>(
                  fiscalReceiptPrinterFor(*daruma, CardFlowKind::Receivable, b.services()).get()),
              nullptr);
    // Elgin prints through the Schalter routine class, not one of its own.
    auto elgin = b.printer(QStringLiteral("Elgin"));
    EXPECT_NE(dynamic_cast<SchalterCardReceiptPrinter *>(
                  fiscalReceiptPrinterFor(*elgin, CardFlowKind::Admin, b.services()).get()),
              nullptr);
}

// --- the coupon's card payment and its receipt ----------------------------

// The closing registers the card of a sale paid through the card client
// under the name the receipt's voucher is opened against: a printer that
// matches payments by their exact name takes the receipt.
TEST(CardReceiptOnTheClosedCoupon, TheCouponsCardPaymentIsTheOneTheVoucherIsOpenedOn)
{
    for (const QString &model :
         {QStringLiteral("Bematech"), QStringLiteral("Bematech Térmica"), QStringLiteral("Daruma FS345")}) {
        // Each model gets a fresh bench, so the coupon numbers and the tape start over for every
        // model.
        ReceiptBench b;
        auto printer = b.printer(model);
        ASSERT_TRUE(b.ecf->openCoupon().ok());
        ASSERT_TRUE(
            b.ecf->sellItem(QStringLiteral("1"), QStringLiteral("ARROZ"), 1, 12.34, QStringLiteral("I"), QString())
                .ok());
        fiscal::ClosingInput in;
        // The whole total is paid by card, so the closing registers exactly one payment, and the
        // voucher must be opened against that payment.
        in.total = in.totalFinal = in.cartao = in.totalRecebido = 12.34;
        in.tefInUse = true;
        in.saleSequence = 1;
        ASSERT_TRUE(printer->Fechamento_Fiscal(in).ok()) << model.toStdString();
        auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
        CardReceipt receipt = twoCopies(ReceiptKind::LinkedVoucher);
        // The identification matches the number of the coupon just closed, which the voucher links
        // to.
        receipt.identification = QStringLiteral("000001");

        EXPECT_TRUE(routine->printCardReceipt(receipt).printed) << model.toStdString();

        ASSERT_EQ(b.ecf->lastCoupon().payments.size(), 1);
        // The payment is stored under kFormaCartaoTef. This is the name the routine opens the
        // voucher on, which is why the voucher prints exactly once.
        EXPECT_EQ(b.ecf->lastCoupon().payments.first().form, data::kFormaCartaoTef);
        EXPECT_EQ(b.ecf->tape().count(QStringLiteral("COMPROVANTE NAO FISCAL VINCULADO")), 1) << model.toStdString();
    }
}

// --- Bematech ---------------------------------------------------------------

TEST(BematechCardReceipt, TwoCopiesGoInOneLinkedVoucherWithTheTearOffLine)
{
    ReceiptBench b;
    // cardCoupon leaves a coupon of 12,34 paid by card, which the tape below shows as COO
    // VINCULADO 000001.
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Bematech"));
    auto &bematech = as<fiscal::BematechPrinter>(*printer);
    // The tape length before printing is taken as a mark, so tapeFrom(mark) holds only this
    // receipt's output.
    const qsizetype mark = b.ecf->tape().size();
    BematechCardReceiptPrinter routine(bematech, b.services());
    CardReceipt receipt = twoCopies(ReceiptKind::LinkedVoucher);
    receipt.identification = QStringLiteral("000001");

    ASSERT_TRUE(routine.printCardReceipt(receipt).printed);

    // Three lines of one space before the tear-off line, two after it, one
    // after the last copy.
    const QString text = QStringLiteral("VIA CLIENTE\r\n \r\nVALOR 12,34\r\n \r\n \r\n \r\n"
                                        "----------- DESTAQUE AQUI -----------\r\n \r\n \r\n"
                                        "VIA CLIENTE\r\n \r\nVALOR 12,34\r\n ");
    // TEF mode is started, then started again after a reset. The voucher is opened with the form
    // name, the value 12,34 and the identification. Both copies go to the printer in a single Usa
    // call, joined by CR LF. The voucher is closed, and TEF mode is ended last.
    EXPECT_EQ(bematech.lib().callTexts(),
              (QStringList{
                  QStringLiteral("Bematech_FI_ResetaImpressora()"), QStringLiteral("Bematech_FI_RetornoImpressora()"),
                  QStringLiteral("Bematech_FI_IniciaModoTEF()"), QStringLiteral("Bematech_FI_RetornoImpressora()"),
                  QStringLiteral("Bematech_FI_ResetaImpressora()"), QStringLiteral("Bematech_FI_IniciaModoTEF()"),
                  QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado(Cartao,12,34,000001)"),
                  QStringLiteral("Bematech_FI_RetornoImpressora()"),
                  QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado(") + text + QLatin1Char(')'),
                  QStringLiteral("Bematech_FI_RetornoImpressora()"),
                  QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado()"),
                  QStringLiteral("Bematech_FI_RetornoImpressora()"), QStringLiteral("Bematech_FI_ResetaImpressora()"),
                  QStringLiteral("Bematech_FI_RetornoImpressora()"), QStringLiteral("Bematech_FI_FinalizaModoTEF()"),
                  QStringLiteral("Bematech_FI_RetornoImpressora()")}));
    // On the tape the CR LF line ends become single line feeds, and the voucher header repeats the
    // linked coupon number, the form name and the value.
    EXPECT_EQ(b.tapeFrom(mark),
              QStringLiteral("================================================\n"
                             "COO: 000002                  15/03/2024 10:20:30\n"
                             "COMPROVANTE NAO FISCAL VINCULADO\n"
                             "COO VINCULADO: 000001 Cartao               12,34\n"
                             "VIA CLIENTE\n \nVALOR 12,34\n \n \n \n"
                             "----------- DESTAQUE AQUI -----------\n \n \n"
                             "VIA CLIENTE\n \nVALOR 12,34\n \n"
                             "FIM COO 000002\n"));
    // TEF mode is left off once the routine finishes, so later fiscal documents print normally.
    EXPECT_FALSE(b.ecf->tefMode());
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}

TEST(BematechCardReceipt, AReportCancelsACouponLeftOpenAndPrintsTwoCopiesWhenNoneAreSet)
{
    ReceiptBench b;
    // The coupon is opened and never closed, so the report has to clear it before it can print.
    ASSERT_TRUE(b.ecf->openCoupon().ok());
    auto printer = b.printer(QStringLiteral("Bematech Térmica"));
    auto &bematech = as<fiscal::BematechPrinter>(*printer);
    BematechCardReceiptPrinter routine(bematech, b.services());
    CardReceipt receipt = twoCopies(ReceiptKind::ManagerialReport);
    // Zero copies still prints two, as the two VIA CLIENTE lines and the single tear-off line
    // below show.
    receipt.copies = 0; // Vias_TEF empty or 0

    ASSERT_TRUE(routine.printCardReceipt(receipt).printed);

    const QStringList names = bematech.lib().functionNames();
    const qsizetype flags = names.indexOf(QStringLiteral("Bematech_FI_FlagsFiscais"));
    ASSERT_GE(flags, 0);
    // Two calls after the fiscal flags are read, the open coupon is cancelled, and the emulator
    // confirms that cancellation.
    EXPECT_EQ(names.at(flags + 2), QStringLiteral("Bematech_FI_CancelaCupomMFD"));
    EXPECT_TRUE(b.ecf->lastCoupon().cancelled);
    const QString tape = b.ecf->tape();
    EXPECT_TRUE(tape.contains(QStringLiteral("RELATORIO GERENCIAL")));
    EXPECT_EQ(tape.count(QStringLiteral("VIA CLIENTE")), 2);
    EXPECT_EQ(tape.count(CardReceipt::kTearOff), 1);
    // TEF mode is ended, and its status is read, as the very last two calls of the routine.
    EXPECT_EQ(
        names.last(2),
        (QStringList{QStringLiteral("Bematech_FI_FinalizaModoTEF"), QStringLiteral("Bematech_FI_RetornoImpressora")}));
    EXPECT_FALSE(b.ecf->tefMode());
}

// --- Daruma -----------------------------------------------------------------

TEST(DarumaCardReceipt, EachLineIsCheckedAndTheCopiesAreFiveBlankLinesApart)
{
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Daruma FS345"));
    auto &daruma = as<fiscal::DarumaPrinter>(*printer);
    const qsizetype mark = b.ecf->tape().size();
    DarumaCardReceiptPrinter routine(daruma, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);

    // No identification was set on this receipt, so the voucher is opened with an empty final
    // argument: "Cartao,12,34,".
    QStringList expected{QStringLiteral("Daruma_FI_ResetaImpressora()"),
                         QStringLiteral("Daruma_FI_RetornoImpressora()"),
                         QStringLiteral("Daruma_FI_VerificaImpressoraLigada()"),
                         QStringLiteral("Daruma_FI_AbreComprovanteNaoFiscalVinculado(Cartao,12,34,)"),
                         QStringLiteral("Daruma_FI_RetornoImpressora()")};
    // Each voucher line costs three calls: a check that the printer is on, the line itself, and a
    // status read.
    const auto line = [&expected](const QString &text) {
        expected << QStringLiteral("Daruma_FI_VerificaImpressoraLigada()")
                 << QStringLiteral("Daruma_FI_UsaComprovanteNaoFiscalVinculado(") + text + QLatin1Char(')')
                 << QStringLiteral("Daruma_FI_RetornoImpressora()");
    };
    // From the second copy onward, five single-space lines come before the copy. With two copies
    // of three lines each, that is 11 line triples in all.
    for (int copy = 0; copy < 2; ++copy) {
        if (copy > 0)
            for (int i = 0; i < 5; ++i)
                line(QStringLiteral(" "));
        line(QStringLiteral("VIA CLIENTE"));
        // The middle line reaches Daruma as two spaces, while the Bematech block above carries
        // one.
        line(QStringLiteral("  "));
        line(QStringLiteral("VALOR 12,34"));
    }
    expected << QStringLiteral("Daruma_FI_FechaComprovanteNaoFiscalVinculado()")
             << QStringLiteral("Daruma_FI_RetornoImpressora()") << QStringLiteral("Daruma_FI_ResetaImpressora()")
             << QStringLiteral("Daruma_FI_RetornoImpressora()");
    EXPECT_EQ(daruma.lib().callTexts(), expected);
    EXPECT_EQ(b.tapeFrom(mark),
              QStringLiteral("================================================\n"
                             "COO: 000002                  15/03/2024 10:20:30\n"
                             "COMPROVANTE NAO FISCAL VINCULADO\n"
                             "COO VINCULADO: 000001 Cartao               12,34\n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n \n \n \n \n \n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n"
                             "FIM COO 000002\n"));
    // The waiter records the pauses the routine asked for, in the order it made them.
    EXPECT_EQ(b.waiter.waits, (QList<int>{1000, 2000, 500}));
}

TEST(DarumaCardReceipt, APaperJamInTheSecondCopyThenYesReprintsItAllAsAManagerialReport)
{
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Daruma FS345"));
    auto &daruma = as<fiscal::DarumaPrinter>(*printer);
    // The paper jams after the ninth voucher line (the first copy, the five
    // blank lines, "VIA CLIENTE" of the second copy): its next line is refused.
    int voucherLines = 0;
    daruma.lib().onCall = [&](const fiscal::VendorCall &c) {
        if (c.function == QLatin1String("Daruma_FI_UsaComprovanteNaoFiscalVinculado") && ++voucherLines == 9)
            b.ecf->setPaper(fiscal::EcfEmulator::Paper::Out);
    };
    // The operator puts the paper back when asked, and says Yes.
    b.prompter.onAsk = [&](const Message &) { b.ecf->setPaper(fiscal::EcfEmulator::Paper::Ok); };
    // Only one answer is queued, so a second question would find no scripted reply.
    b.prompter.answers << Answer::Yes;
    const qsizetype mark = b.ecf->tape().size();
    DarumaCardReceiptPrinter routine(daruma, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);

    // The retry question is asked once, with Yes and No buttons.
    ASSERT_EQ(b.prompter.shown.size(), 1);
    EXPECT_EQ(b.prompter.shown.first().text, QStringLiteral("Tentar imprimir novamente ?\nImpressora não responde."));
    EXPECT_EQ(b.prompter.shown.first().title, QStringLiteral("Atenção"));
    EXPECT_EQ(b.prompter.shown.first().buttons, Buttons::YesNo);
    // The voucher is closed right after the line that was refused. A new managerial report then
    // reprints both copies in full from the start, not just the part that was missing.
    EXPECT_EQ(b.tapeFrom(mark),
              QStringLiteral("================================================\n"
                             "COO: 000002                  15/03/2024 10:20:30\n"
                             "COMPROVANTE NAO FISCAL VINCULADO\n"
                             "COO VINCULADO: 000001 Cartao               12,34\n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n \n \n \n \n \n"
                             "VIA CLIENTE\n"
                             "FIM COO 000002\n"
                             "================================================\n"
                             "COO: 000003                  15/03/2024 10:20:30\n"
                             "RELATORIO GERENCIAL\n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n \n \n \n \n \n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n"
                             "FIM COO 000003\n"));
    // No document is left open on the printer once the reprint finishes.
    EXPECT_EQ(b.ecf->documentKind(), fiscal::EcfEmulator::DocKind::None);
}

TEST(DarumaCardReceipt, NoToTheQuestionGivesUpAndLeavesNothingOpen)
{
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Daruma FS345"));
    auto &daruma = as<fiscal::DarumaPrinter>(*printer);
    int voucherLines = 0;
    daruma.lib().onCall = [&](const fiscal::VendorCall &c) {
        // The printer goes dark during the second voucher line, so only the first line has
        // printed.
        if (c.function == QLatin1String("Daruma_FI_UsaComprovanteNaoFiscalVinculado") && ++voucherLines == 2)
            b.ecf->setPowered(false);
    };
    // Back on for the closing, after the operator gave up.
    b.prompter.onAsk = [&](const Message &) { b.ecf->setPowered(true); };
    b.prompter.answers << Answer::No;
    DarumaCardReceiptPrinter routine(daruma, b.services());

    const ReceiptPrintResult r = routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher));

    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(r.operatorGaveUp);
    // Exactly one question is asked, and answering No ends the routine without a reprint.
    EXPECT_EQ(b.prompter.texts(), QStringList{kPrintAgainQuestion});
    EXPECT_EQ(b.ecf->documentKind(), fiscal::EcfEmulator::DocKind::None);
    // Only the first copy's VIA CLIENTE reached the tape, so giving up printed nothing more.
    EXPECT_EQ(b.ecf->tape().count(QStringLiteral("VIA CLIENTE")), 1);
}

// --- Schalter and the models without a routine of their own ----------------

TEST(SchalterCardReceipt, AlwaysTwoCopiesOnAVoucherOpenedWithTheIdentificationAndTheValue)
{
    ReceiptBench b;
    b.cardCoupon(1234.56, 10);
    auto printer = b.printer(QStringLiteral("Schalter"));
    auto &schalter = as<fiscal::SchalterPrinter>(*printer);
    const qsizetype mark = b.ecf->tape().size();
    SchalterCardReceiptPrinter routine(schalter, b.services());
    CardReceipt receipt = twoCopies(ReceiptKind::LinkedVoucher);
    receipt.copies = 3; // the model prints two whatever Vias_TEF says
    // Only the last six digits of the identification reach ecfAbreVinculado.
    receipt.identification = QStringLiteral("0000004711");
    // The value text reaches the library as ten digits with its separators dropped: "1.234,56"
    // becomes "123456", then zero-padded to "0000123456".
    receipt.valueText = QStringLiteral("1.234,56");

    ASSERT_TRUE(routine.printCardReceipt(receipt).printed);

    // The operator's name is passed to ecfFimTrans before the voucher opens and again after it
    // closes.
    QStringList expected{QStringLiteral("ecfFimTrans(MARIA)"),
                         QStringLiteral("ecfAbreVinculado(004711,0-1,0000123456)")};
    for (int copy = 0; copy < 2; ++copy) {
        if (copy > 0)
            for (int i = 0; i < 5; ++i)
                expected << QStringLiteral("ecfImpLinha()");
        expected << QStringLiteral("ecfImpLinha(VIA CLIENTE)") << QStringLiteral("ecfImpLinha(  )")
                 << QStringLiteral("ecfImpLinha(VALOR 12,34)");
    }
    expected << QStringLiteral("ecfFimTrans(MARIA)");
    EXPECT_EQ(schalter.lib().callTexts(), expected);
    // The voucher header shows the value text 1.234,56, while the receipt's own VALOR line is
    // printed unchanged.
    EXPECT_EQ(b.tapeFrom(mark),
              QStringLiteral("================================================\n"
                             "COO: 000002                  15/03/2024 10:20:30\n"
                             "COMPROVANTE NAO FISCAL VINCULADO\n"
                             "COO VINCULADO: 000001 Cartao            1.234,56\n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n\n\n\n\n\n"
                             "VIA CLIENTE\n  \nVALOR 12,34\n"
                             "FIM COO 000002\n"));
    // This routine asks for the same pauses, in the same order, as the Daruma routine.
    EXPECT_EQ(b.waiter.waits, (QList<int>{1000, 2000, 500}));
}

TEST(SchalterCardReceipt, AReportOpensWithTheOperatorsName)
{
    ReceiptBench b;
    auto printer = b.printer(QStringLiteral("Schalter"));
    auto &schalter = as<fiscal::SchalterPrinter>(*printer);
    SchalterCardReceiptPrinter routine(schalter, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::ManagerialReport)).printed);

    const QStringList calls = schalter.lib().callTexts();
    // A report is opened and closed with the operator's name, and it carries both copies.
    EXPECT_EQ(calls.first(), QStringLiteral("ecfRelatorioGerencial(MARIA)"));
    EXPECT_EQ(calls.last(), QStringLiteral("ecfFimTrans(MARIA)"));
    EXPECT_EQ(b.ecf->tape().count(QStringLiteral("VIA CLIENTE")), 2);
    EXPECT_TRUE(b.ecf->tape().contains(QStringLiteral("RELATORIO GERENCIAL")));
}

TEST(SchalterCardReceipt, ALineThatFailsIsPutToTheOperatorAndYesReprintsAsAReport)
{
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Schalter"));
    auto &schalter = as<fiscal::SchalterPrinter>(*printer);
    // The injected paper-out result makes the first ecfImpLinha fail.
    schalter.lib().injectResult(fiscal::Dll32phi::kPaperOut, 1, QStringLiteral("ecfImpLinha"));
    b.prompter.answers << Answer::Yes;
    SchalterCardReceiptPrinter routine(schalter, b.services());

    ASSERT_TRUE(routine.printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);

    EXPECT_EQ(b.prompter.texts(), QStringList{kPrintAgainQuestion});
    const QStringList calls = schalter.lib().callTexts();
    // Calls 0 and 1 are ecfFimTrans and the voucher opening. Call 2 is the line that failed, and
    // no further voucher line follows it.
    EXPECT_EQ(calls.at(2), QStringLiteral("ecfImpLinha(VIA CLIENTE)"));
    EXPECT_EQ(calls.at(3), QStringLiteral("ecfFimTrans(MARIA)")); // the voucher is closed
    EXPECT_EQ(calls.at(4), QStringLiteral("ecfRelatorioGerencial(MARIA)"));
    EXPECT_EQ(b.ecf->documentKind(), fiscal::EcfEmulator::DocKind::None);
    EXPECT_TRUE(b.ecf->tape().contains(QStringLiteral("RELATORIO GERENCIAL")));
}

TEST(SchalterCardReceipt, AnotherModelPrintsThroughItsOwnVoucherOrCannotPrintAtAll)
{
    {
        ReceiptBench b;
        b.cardCoupon(12.34);
        // Elgin goes through the fiscalReceiptPrinterFor choice, not a routine class built by
        // hand.
        auto printer = b.printer(QStringLiteral("Elgin"));
        const qsizetype mark = b.ecf->tape().size();
        auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
        ASSERT_TRUE(routine->printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher)).printed);
        const QString tape = b.tapeFrom(mark);
        EXPECT_TRUE(tape.contains(QStringLiteral("COMPROVANTE NAO FISCAL VINCULADO")));
        EXPECT_EQ(tape.count(QStringLiteral("VIA CLIENTE")), 2);
        EXPECT_TRUE(b.prompter.shown.isEmpty());
    }
    {
        ReceiptBench b;
        b.cardCoupon(12.34);
        auto printer = b.printer(QStringLiteral("Elgin Térmica"));
        auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
        const ReceiptPrintResult r = routine->printCardReceipt(twoCopies(ReceiptKind::LinkedVoucher));
        EXPECT_FALSE(r.printed);
        // Asking to try again would change nothing: the operator is told
        // and the card flow undoes the card.
        EXPECT_TRUE(r.operatorGaveUp);
        // The only message is kNoReceiptOnThisPrinter; the retry question is never asked.
        EXPECT_EQ(b.prompter.texts(), QStringList{kNoReceiptOnThisPrinter});
    }
}

// --- what the client sends is data ------------------------------------------

TEST(CardReceiptLines, ControlCharactersNeverReachThePrinter)
{
    // The lines carry ESC, tab, CR, LF, NUL and DEL, mixed in with ordinary characters.
    const QStringList hostile{QStringLiteral("A\x1b.05}B"), QStringLiteral("C\tD\rE\nF"),
                              QString(QChar(0)) + QStringLiteral("G\x7f")};
    // Each model's routine is checked, covering every routine class shown in this file.
    for (const char *model : {"Bematech", "Daruma FS345", "Schalter", "Elgin"}) {
        ReceiptBench b;
        b.cardCoupon(12.34);
        auto printer = b.printer(QString::fromUtf8(model));
        auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
        CardReceipt receipt = twoCopies(ReceiptKind::LinkedVoucher, hostile);
        receipt.identification = QStringLiteral("000001");
        ASSERT_TRUE(routine->printCardReceipt(receipt).printed) << model;

        // Arguments come from the vendor library of each printer class known here; any other
        // printer falls back to its own call log.
        QString args;
        if (auto *p = dynamic_cast<fiscal::BematechPrinter *>(printer.get()))
            args = allArguments(p->lib().calls());
        else if (auto *p = dynamic_cast<fiscal::DarumaPrinter *>(printer.get()))
            args = allArguments(p->lib().calls());
        else if (auto *p = dynamic_cast<fiscal::SchalterPrinter *>(printer.get()))
            args = allArguments(p->lib().calls());
        else
            args = printer->callLog().join(QLatin1Char('|'));
        // Bematech joins the lines of a block by CR LF itself; the ECF32M
        // free text ends its line with LF.
        const QString allowed = QString::fromUtf8(model) == QLatin1String("Bematech") ? QStringLiteral("\r\n")
            : QString::fromUtf8(model) == QLatin1String("Elgin")                      ? QStringLiteral("\n")
                                                                                      : QString();
        EXPECT_FALSE(hasControlCharacter(args, allowed)) << model << ": " << args.toStdString();
        // Each copy shows the line with the ESC replaced by a space, so the line appears twice on
        // the tape.
        EXPECT_EQ(b.ecf->tape().count(QStringLiteral("A .05}B")), 2) << model;
        // Tab, CR and LF each become a space, one line per copy.
        EXPECT_EQ(b.ecf->tape().count(QStringLiteral("C D E F")), 2) << model;
        // The hostile text did not make the routine cancel the sale's coupon.
        EXPECT_FALSE(b.ecf->lastCoupon().cancelled) << model;
    }
}
