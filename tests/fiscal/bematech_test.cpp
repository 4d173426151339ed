// Rules of single models that the per-model table does not reach: the
// Bematech status check, blocks, itemised payments, vouchers; the ECF32M
// polling and payment top-ups; the cash drawer by connection; the retry of
// the vouchers and closing payments of both.

#include "fiscaltest.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/drawer.h"
#include "fiscal/ecf32mprinter.h"

#include <QFile>

#include <algorithm>

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// Matches on the name plus "(" so that a function whose name only begins the same way is not
// counted.
QStringList callsOf(const FiscalPrinter &p, const QString &function)
{
    QStringList out;
    for (const QString &c : p.callLog())
        if (c.startsWith(function + QLatin1Char('(')))
            out << c;
    return out;
}

// A failed ASSERT here returns from this helper only, and the calling test carries on.
void ringUp(FiscalPrinter &p, double price = 100)
{
    ASSERT_TRUE(p.abrirCupomVenda().ok());
    ASSERT_TRUE(p.Vende_Item(FiscalItem{QStringLiteral("1"), QStringLiteral("TV"), 1, price, QStringLiteral("I1"),
                                        QStringLiteral("UN"), price, 1},
                             Phase::DuringSale)
                    .ok());
}

} // namespace

TEST(Bematech, StatusBitsDecodeAndLittlePaperAloneIsNoError)
{
    // The status pair gives both paper lines, each ended by CR LF.
    EXPECT_EQ(BematechPrinter::statusText(192, 0), QStringLiteral("Fim de Papel\r\nPouco Papel\r\n"));
    Bench b;
    auto p = b.printer(QStringLiteral("Bematech"));
    auto &bema = static_cast<BematechPrinter &>(*p);
    b.ecf->setPaper(EcfEmulator::Paper::Low);
    // Low paper alone counts as success, and the operator sees nothing.
    EXPECT_TRUE(bema.Verificar_Retorno(bema.lib().Bematech_FI_LeituraX()));
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    // End of paper with little paper: an error, shown with both lines.
    b.ecf->setPaper(EcfEmulator::Paper::Out);
    EXPECT_FALSE(bema.Verificar_Retorno(bema.lib().Bematech_FI_LeituraX()));
    ASSERT_EQ(b.prompter.shown.size(), 1);
    EXPECT_EQ(b.prompter.shown.first().text, QStringLiteral("Fim de Papel\r\nPouco Papel\r\n"));
    EXPECT_EQ(b.prompter.shown.first().icon, Icon::Warning);
    // NAK.
    b.prompter.shown.clear();
    b.ecf->setPaper(EcfEmulator::Paper::Ok);
    // failNext makes the next library call fail with a NAK, which is shown as a protocol error
    // under the title Atenção.
    b.ecf->failNext(EcfError::Nak);
    EXPECT_FALSE(bema.Verificar_Retorno(bema.lib().Bematech_FI_LeituraX()));
    EXPECT_EQ(b.prompter.shown.first().text,
              QStringLiteral("Erro de Protocolo de Comunicação !\r\nA Impressora retornou NAK !"));
    EXPECT_EQ(b.prompter.shown.first().title, QStringLiteral("Atenção"));
    // A library code other than 1 leaves TEF mode quietly.
    b.prompter.shown.clear();
    bema.IniciaModoTEF();
    // The injected code is what the next library call returns, here the LeituraX right below.
    bema.lib().injectResult(-6);
    EXPECT_FALSE(bema.Verificar_Retorno(bema.lib().Bematech_FI_LeituraX()));
    EXPECT_FALSE(b.ecf->tefMode());
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}

TEST(Bematech, ALongReportGoesInBlocksOfAtMost617Characters)
{
    Bench b;
    auto p = b.printer(QStringLiteral("Bematech"));
    QStringList lines;
    // Twenty-five lines of 40 characters, joined below with CR LF.
    for (int i = 0; i < 25; ++i)
        lines << QString(40, QLatin1Char('a' + i % 26));
    ASSERT_TRUE(p->Imprimir_Gerencial(lines.join(QStringLiteral("\r\n")), false).ok());
    const QStringList blocks = callsOf(*p, QStringLiteral("Bematech_FI_RelatorioGerencial"));
    ASSERT_EQ(blocks.size(), 2);
    // 14 lines of 40 with 13 separators make 586; a 15th would pass 617.
    const QString first = blocks.first().mid(QStringLiteral("Bematech_FI_RelatorioGerencial(").size());
    EXPECT_EQ(first.size() - 1, 14 * 40 + 13 * 2);
    // Both blocks belong to one report, so it is closed once.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_FechaRelatorioGerencial")).size(), 1);
    EXPECT_EQ(b.ecf->documentKind(), EcfEmulator::DocKind::None);
    // One document was printed, so the counter stands at 1.
    EXPECT_EQ(b.ecf->coo(), 1);

    // A line longer than a block is split, never sent as an over-long block.
    Bench c;
    auto q = c.printer(QStringLiteral("Bematech"));
    // One unbroken line of 1300 characters must be split into at least three blocks of at most
    // 617.
    ASSERT_TRUE(q->Imprimir_Gerencial(QString(1300, QLatin1Char('x')), false).ok());
    for (const QString &call : callsOf(*q, QStringLiteral("Bematech_FI_RelatorioGerencial")))
        EXPECT_LE(call.size() - int(QStringLiteral("Bematech_FI_RelatorioGerencial()").size()), 617);
}

TEST(Bematech, APrinterThatStopsMidReportAsksAndClosesOnNo)
{
    Bench b;
    auto p = b.printer(QStringLiteral("Bematech"));
    QStringList lines(30, QString(40, QLatin1Char('z')));
    b.ecf->failNext(EcfError::None, 0);
    // The first block goes; the paper ends before the second.
    b.prompter.onAsk = [](const Message &) {};
    auto &bema = static_cast<BematechPrinter &>(*p);
    // Every report block ends the paper, so the first block goes and the next one finds no paper.
    bema.lib().onCall = [&](const VendorCall &call) {
        if (call.function == QStringLiteral("Bematech_FI_RelatorioGerencial"))
            b.ecf->setPaper(EcfEmulator::Paper::Out);
    };
    const FiscalResult r = p->Imprimir_Gerencial(lines.join(QStringLiteral("\r\n")), true);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(b.prompter.texts().contains(kRetryQuestion));
    // The failed report must not leave the printer in card mode.
    EXPECT_FALSE(b.ecf->tefMode());
}

TEST(Bematech, ClosingWithoutAdjustmentStillSendsAZeroDiscountAndItemisesCheques)
{
    Bench b;
    // With itemised payments, each cheque is sent as its own payment of 50,00.
    b.config.discriminarPagamentos = true;
    // The sale number line is built from the terminal and saleSequence 245.
    b.config.imprimirCodigoVenda = true;
    b.config.terminal = 1;
    auto p = b.printer(QStringLiteral("Bematech"));
    ringUp(*p);
    ClosingInput in;
    in.total = in.totalFinal = 100;
    in.cheque = 100;
    in.cheques = {data::ChequeCupom{QStringLiteral("1"), {}, 50}, data::ChequeCupom{QStringLiteral("2"), {}, 50}};
    in.totalRecebido = 100;
    in.saleSequence = 245;
    ASSERT_TRUE(p->Fechamento_Fiscal(in).ok()) << b.prompter.texts().join(" ").toStdString();
    // The closing opens with a zero discount even though no adjustment was asked for.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_IniciaFechamentoCupom")),
              QStringList{QStringLiteral("Bematech_FI_IniciaFechamentoCupom(D,$,0,00)")});
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
              (QStringList{QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Cheque,50,00)"),
                           QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Cheque,50,00)")}));
    EXPECT_TRUE(b.ecf->tape().contains(QStringLiteral("Pedido.....: 001245")));
    EXPECT_TRUE(b.ecf->tape().contains(QStringLiteral("GRATO PELA PREFERENCIA!")));
}

TEST(Bematech, ChangeVoucherIsTiedToTheCashPaymentAndWithdrawalsUseFourteenDigits)
{
    Bench b;
    b.config.contraVale = true;
    auto p = b.printer(QStringLiteral("Bematech"));
    ringUp(*p, 80);
    ClosingInput in;
    in.total = in.totalFinal = 80;
    in.dinheiro = 100;
    in.totalRecebido = 100;
    // Change of 20 on a cash sale, which contraVale prints as a voucher.
    in.troco = 20;
    ASSERT_TRUE(p->Fechamento_Fiscal(in).ok());
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.texts().join(" ").toStdString();
    const QStringList opens = callsOf(*p, QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"));
    EXPECT_EQ(opens.size(), 2); // "Ticket" refused, then "Dinheiro"
    const QString tape = b.ecf->tape();
    EXPECT_TRUE(tape.contains(QStringLiteral("------------------CONTRA-VALE------------------")));
    // Date and time come from the bench's clock, not the real one.
    EXPECT_TRUE(tape.contains(QStringLiteral("Data:15/03/2024                  Hora:10:20:30")));
    EXPECT_TRUE(tape.contains(QStringLiteral("Valor: 20,00")));
    // The sale and the change voucher make two documents.
    EXPECT_EQ(b.ecf->coo(), 2);

    ASSERT_TRUE(p->Sangria(12.5).ok());
    // 12.5 is sent as 1250 cents, padded to fourteen digits.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_Sangria")),
              QStringList{QStringLiteral("Bematech_FI_Sangria(00000000001250)")});
    ASSERT_TRUE(p->Suprimento(1234.56).ok());
    EXPECT_DOUBLE_EQ(b.ecf->daySupplies(), 1234.56);
}

TEST(Ecf32m, PaymentTopUpsAndPollingAreBounded)
{
    // A few cents short (rounding): topped up one cent at a time.
    {
        Bench b;
        auto p = b.printer(QStringLiteral("Elgin"));
        openAtStartup(*p);
        ringUp(*p, 10);
        ClosingInput in;
        in.total = in.totalFinal = 10;
        // Three cents short, so three one-cent payments close the coupon.
        in.totalRecebido = 9.97;
        ASSERT_TRUE(p->Fechamento_Fiscal(in).ok());
        // Only the one-cent top-up payments carry this field.
        EXPECT_EQ(callsOf(*p, QStringLiteral("Pagamento")).filter(QStringLiteral("000000000000001")).size(), 3);
        EXPECT_FALSE(b.ecf->couponOpen());
    }
    // Far short: at most the cap, then reported and the coupon stays open.
    {
        Bench b;
        auto p = b.printer(QStringLiteral("Elgin"));
        ringUp(*p, 10);
        ClosingInput in;
        in.total = in.totalFinal = 10;
        // Five short is more than the cap can cover, so closing fails after kMaxCentTopUps top-ups
        // and the coupon stays open.
        in.totalRecebido = 5;
        EXPECT_TRUE(p->Fechamento_Fiscal(in).failed());
        EXPECT_EQ(callsOf(*p, QStringLiteral("Pagamento")).filter(QStringLiteral("000000000000001")).size(),
                  Ecf32mPrinter::kMaxCentTopUps);
        EXPECT_TRUE(b.ecf->couponOpen());
    }
    // A late answer is waited for; none at all is bounded and asked about.
    {
        Bench b;
        auto p = b.printer(QStringLiteral("Elgin"));
        auto &elgin = static_cast<Ecf32mPrinter &>(*p);
        // The answer is late three times and then comes, so LeituraX still succeeds.
        elgin.lib().delayNextAnswer(3);
        EXPECT_TRUE(p->LeituraX().ok());
        b.ecf->setPowered(false);
        const FiscalResult r = p->abrirCupomVenda();
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(b.prompter.texts(), QStringList{kRetryQuestion});
        // Three late polls and the answer make 4 for LeituraX; the powered-off opening adds
        // kMaxPolls before the operator is asked.
        EXPECT_EQ(callsOf(*p, QStringLiteral("ObtemRetorno")).size(), 4 + Ecf32mPrinter::kMaxPolls);
    }
    // A surcharge is never sent as a negative field.
    {
        Bench b;
        auto p = b.printer(QStringLiteral("Elgin"));
        ringUp(*p, 10);
        ClosingInput in;
        in.total = 10;
        // totalFinal above total is a surcharge; the expected call carries a zero field instead of
        // a negative one.
        in.totalFinal = 11;
        in.totalRecebido = 11;
        ASSERT_TRUE(p->Fechamento_Fiscal(in).ok());
        EXPECT_EQ(callsOf(*p, QStringLiteral("TotalizarCupom")),
                  QStringList{QStringLiteral("TotalizarCupom(0,38,000000000000000,TOTALIZACAO   )")});
        // The surcharge closing shows exactly one message.
        EXPECT_EQ(b.prompter.shown.size(), 1);
    }
}

TEST(CashDrawer, FollowsTheConnectionSetting)
{
    struct Case {
        QString model, connection;
        int ecfOpenings;
        bool lptBytes;
    };
    const QList<Case> cases{{"Bematech", "ECF", 1, false},     {"Bematech Térmica", "ECF", 1, false},
                            {"Daruma FS345", "ECF", 0, false}, {"Elgin", "Serial", 1, false},
                            {"Schalter", "Serial", 1, false},  {"Bematech", "Serial", 0, true},
                            {"Bematech", "LPT1", 0, false}};
    for (const Case &c : cases) {
        Bench b;
        b.config.gaveta = true;
        b.config.modeloGaveta = c.connection;
        const QString lpt = b.dir.filePath(QStringLiteral("lpt1.out"));
        // Every port name maps to the one file, so the test can see whether anything was written
        // to the port.
        b.services.portDevice = [&](const QString &) { return lpt; };
        auto p = b.printer(c.model);
        // The drawer opens through the printer, through the port file, or not at all, depending on
        // model and connection.
        Abrir_Gaveta_Caixa(*p, b.services);
        EXPECT_EQ(b.ecf->drawerOpenings(), c.ecfOpenings) << c.model.toStdString() << c.connection.toStdString();
        QFile f(lpt);
        EXPECT_EQ(f.exists(), c.lptBytes) << c.model.toStdString();
        if (c.lptBytes && f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(f.readAll(), QByteArray("\x1bv\x8c", 3));
        }
        // Every case ends with a wait of 1000.
        EXPECT_EQ(b.waiter.waits.last(), 1000);
    }
}

TEST(Bematech, AVoucherThatDidNotOpenIsSentAgainWhenTheOperatorRetries)
{
    Bench b;
    auto p = b.printer(QStringLiteral("Bematech"));
    ringUp(*p, 80);
    ClosingInput in;
    in.total = in.totalFinal = 80;
    in.dinheiro = 80;
    in.totalRecebido = 80;
    ASSERT_TRUE(p->Fechamento_Fiscal(in).ok()) << b.prompter.texts().join(" ").toStdString();
    b.prompter.shown.clear();

    // The reset, the card mode and the opening find the printer silent.
    b.ecf->failNext(EcfError::NoAnswer, 3);
    // The operator's Yes is queued for the single question.
    b.prompter.answers << Answer::Yes;
    const FiscalResult r = p->Imprimir_Vinculado(QStringLiteral("Dinheiro"), QStringLiteral("80,00"), QString(),
                                                 QStringLiteral("COMPROVANTE DE TESTE"));
    EXPECT_TRUE(r.ok()) << b.prompter.texts().join(" ").toStdString();
    EXPECT_EQ(b.prompter.texts(),
              QStringList{QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?")});
    // The opening that got no answer was sent again after the Yes.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado")).size(), 2);
    EXPECT_TRUE(b.ecf->tape().contains(QStringLiteral("COMPROVANTE DE TESTE")));
    // The card mode that did not start went again with the opening, and
    // stays on for the caller to end.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_IniciaModoTEF")).size(), 2);
    EXPECT_TRUE(b.ecf->tefMode());
}

namespace {

// A sequence step the operator is asked to retry: the paper ends once, right
// after the call named, and is back by the time the operator answers.
struct RetryCase {
    const char *name;
    QString model;
    std::function<void(FiscalPrinter &)> before; // the sale up to the step
    QString paperEndsAfter; // "" = before the step begins
    std::function<FiscalResult(FiscalPrinter &)> step;
    QString met; // the call that met the empty printer
    // How many calls starting with met are expected in the step after each answer.
    int sentOnNo, sentOnYes;
    QString once; // on the tape once after a retry
    // The document kind left open after the operator answers No.
    EcfEmulator::DocKind leftOnNo;
};

// Any printer that is not a BematechPrinter is treated as an Ecf32mPrinter, so the table uses only
// those two models.
VendorLibrary &libraryOf(FiscalPrinter &p)
{
    if (auto *bematech = dynamic_cast<BematechPrinter *>(&p))
        return bematech->lib();
    return static_cast<Ecf32mPrinter &>(p).lib();
}

ClosingInput paidInCash(double total, double received)
{
    ClosingInput in;
    in.total = in.totalFinal = total;
    in.dinheiro = received;
    in.totalRecebido = received;
    // The change is what was received minus the total, e.g. 100 - 80 = 20 for the Bematech
    // voucher.
    in.troco = received - total;
    return in;
}

// The whole 80 goes on the customer account as one installment, which is what the credit voucher
// prints.
ClosingInput paidOnCredit()
{
    ClosingInput in;
    in.total = in.totalFinal = 80;
    in.cliente = 80;
    in.totalRecebido = 80;
    in.customerCode = 7;
    in.customerName = QStringLiteral("JOAO DA SILVA");
    in.installments = {InstallmentRow{1, QStringLiteral("15/04/2024"), 80}};
    return in;
}

void closeSale(FiscalPrinter &p, double price, const ClosingInput &in)
{
    ringUp(p, price);
    ASSERT_TRUE(p.Fechamento_Fiscal(in).ok());
}

QList<RetryCase> retryCases()
{
    using Doc = EcfEmulator::DocKind;
    auto credit = [](FiscalPrinter &p) { closeSale(p, 80, paidOnCredit()); };
    // asReport chooses between printing the credit text as a voucher and as a management report.
    auto crediario = [](bool asReport) {
        return [asReport](FiscalPrinter &p) {
            auto &bematech = static_cast<BematechPrinter &>(p);
            return bematech.imprimirCrediario(bematech.textoCrediario(paidOnCredit()), 80, asReport);
        };
    };
    auto bematechCash = [](FiscalPrinter &p) { closeSale(p, 80, paidInCash(80, 100)); };
    auto changeVoucher = [](double value) { return [value](FiscalPrinter &p) { return p.Contra_Vale(value); }; };
    auto elginItem = [](FiscalPrinter &p) { ringUp(p, 10); };
    // Paying 25 for 10 leaves change of 15, which is the value of the ECF32M change voucher cases.
    auto elginClosing = [](FiscalPrinter &p) { return p.Fechamento_Fiscal(paidInCash(10, 25)); };
    auto elginSale = [](FiscalPrinter &p) { closeSale(p, 10, paidInCash(10, 25)); };
    const QString bema = QStringLiteral("Bematech"), elgin = QStringLiteral("Elgin");
    const QString juros = QStringLiteral("Juros de mora por dia de atraso");
    return {
        {"credit voucher opening", bema, credit, QStringLiteral("Bematech_FI_NumeroCupom"), crediario(false),
         QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado(Cliente"), 1, 2, juros, Doc::None},
        {"credit voucher text", bema, credit, QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"),
         crediario(false), QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado("), 1, 2, juros, Doc::None},
        {"credit voucher close", bema, credit, QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado"),
         crediario(false), QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado("), 1, 2, juros,
         Doc::Voucher},
        {"credit report", bema, credit, QString(), crediario(true), QStringLiteral("Bematech_FI_RelatorioGerencial("),
         1, 2, juros, Doc::None},
        // The "Ticket" opening is refused after a cash sale and the "Dinheiro" one follows.
        {"Bematech change voucher opening", bema, bematechCash, QString(), changeVoucher(20),
         QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado("), 2, 4, QStringLiteral("CONTRA-VALE"),
         Doc::None},
        {"Bematech change voucher line", bema, bematechCash,
         QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado"), changeVoucher(20),
         QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado(Data:"), 1, 2, QStringLiteral("Valor: 20,00"),
         Doc::None},
        {"Bematech card voucher opening", bema, bematechCash, QString(),
         [](FiscalPrinter &p) {
             return p.Imprimir_Vinculado(QStringLiteral("Dinheiro"), QStringLiteral("20,00"), QString(),
                                         QStringLiteral("COMPROVANTE DE TESTE"));
         },
         QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado("), 1, 2, QStringLiteral("COMPROVANTE DE TESTE"),
         Doc::None},
        {"ECF32M received value", elgin, elginItem, QStringLiteral("TotalizarCupom"), elginClosing,
         QStringLiteral("Pagamento(01,000000000002500,"), 1, 2, QStringLiteral("25,00"), Doc::Coupon},
        {"ECF32M zero payment", elgin, elginItem, QStringLiteral("Pagamento"), elginClosing,
         QStringLiteral("Pagamento(01,000000000000000,"), 1, 2, QStringLiteral("25,00"), Doc::Coupon},
        {"ECF32M change voucher opening", elgin, elginSale, QString(), changeVoucher(15),
         QStringLiteral("AbreCupomVinculado("), 1, 2, QStringLiteral("CONTRA VALE"), Doc::None},
        {"ECF32M change voucher line", elgin, elginSale, QStringLiteral("ImprimeNaoFiscal"), changeVoucher(15),
         QStringLiteral("ImprimeNaoFiscal("), 2, 7, QStringLiteral("Valor...... 15,00"), Doc::None},
    };
}

} // namespace

TEST(SequenceRetry, YesSendsTheFailedCommandAgainAndNoGivesUp)
{
    for (const RetryCase &c : retryCases()) {
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            const bool retry = answer == Answer::Yes;
            SCOPED_TRACE(std::string(c.name) + (retry ? " / Yes" : " / No"));
            Bench b;
            auto p = b.printer(c.model);
            c.before(*p);
            ASSERT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.texts().join(" ").toStdString();
            // Marks where the step starts, so only its own calls and tape are counted.
            const qsizetype mark = p->callLog().size();
            const qsizetype tapeMark = b.ecf->tape().size();

            // An empty paperEndsAfter means the paper is out before the step's first call.
            if (c.paperEndsAfter.isEmpty())
                b.ecf->setPaper(EcfEmulator::Paper::Out);
            // armed makes the paper end only after the first matching call, never again.
            libraryOf(*p).onCall = [&, armed = false](const VendorCall &call) mutable {
                if (!armed && call.function == c.paperEndsAfter) {
                    armed = true;
                    b.ecf->setPaper(EcfEmulator::Paper::Out);
                }
            };
            // Putting the paper back when asked lets a Yes resend the failed command and succeed.
            b.prompter.onAsk = [&](const Message &) { b.ecf->setPaper(EcfEmulator::Paper::Ok); };
            b.prompter.answers << answer;

            const FiscalResult r = c.step(*p);
            // Each case asks the operator exactly once.
            EXPECT_EQ(b.prompter.texts(), QStringList{kRetryQuestion});
            const QStringList calls = p->callLog().mid(mark);
            EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [&](const QString &t) { return t.startsWith(c.met); }),
                      retry ? c.sentOnYes : c.sentOnNo);
            const QString printed = b.ecf->tape().mid(tapeMark);
            if (retry) {
                EXPECT_TRUE(r.ok()) << r.text.toStdString();
                // After a retry the case's text is on the tape exactly once: sent again, never
                // twice.
                EXPECT_EQ(printed.count(c.once), 1) << printed.toStdString();
                EXPECT_EQ(b.ecf->documentKind(), EcfEmulator::DocKind::None);
            } else {
                EXPECT_TRUE(r.failed());
                EXPECT_TRUE(r.shown);
                // After No the failure was already shown to the operator, and the printer is left
                // in the case's document kind.
                EXPECT_EQ(b.ecf->documentKind(), c.leftOnNo);
            }
        }
    }
}

// The running program keeps no record of the stand-ins' calls (it would
// grow all day); only the test programs ask for one.
TEST(Bematech, CallsAreKeptOnlyWhenAsked)
{
    Bench b;
    auto p = b.printer(QStringLiteral("Bematech"));
    auto &bema = static_cast<BematechPrinter &>(*p);
    bema.lib().clearCalls();
    // With the variable unset, the call is not recorded, yet onCall still fires.
    qunsetenv("PDV_FISCAL_CALL_LOG");
    int chamadas = 0;
    bema.lib().onCall = [&chamadas](const VendorCall &) { ++chamadas; };
    EXPECT_EQ(bema.lib().Bematech_FI_LeituraX(), 1);
    // Setting the variable later does not record calls made before it.
    qputenv("PDV_FISCAL_CALL_LOG", "1");
    EXPECT_TRUE(bema.lib().calls().isEmpty());
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(bema.lib().Bematech_FI_LeituraX(), 1);
    // Once the variable is set, each new call is recorded as its text.
    EXPECT_EQ(bema.lib().callTexts(), QStringList{QStringLiteral("Bematech_FI_LeituraX()")});
}
