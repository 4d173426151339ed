// The command-string driver on a real serial port (a pseudo-terminal) with
// the printer simulator at the other end: the bytes of each command, and
// what becomes of a refused, garbled or missing reply.

#include "fiscaltest.h"

#include "fiscal/sweda.h"
#include "fiscal/swedaprinter.h"
#include "fiscal/swedasimulator.h"

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// SetUp starts the simulator and builds Swecf with a port map that gives port 1 the simulator's
// device and any other port an empty path. It then builds the Sweda driver over it with the
// bench's waiter and prompter.
class SwedaWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when no pseudo-terminal can be made.
        ASSERT_TRUE(sim.start());
        lib = std::make_unique<Swecf>([this](int port) { return port == 1 ? sim.devicePath() : QString(); },
                                      SerialLine{9600, 300});
        driver = std::make_unique<Sweda>(*lib, &bench.waiter, &bench.prompter);
    }
    // Returns the last command the simulator received, or an empty array when none arrived.
    QByteArray lastSent() const
    {
        const auto c = sim.commands();
        return c.isEmpty() ? QByteArray() : c.last();
    }

    Bench bench;
    // Declared after bench because it is built from bench's emulator, and members are initialized
    // in declaration order.
    SwedaSimulator sim{*bench.ecf};
    std::unique_ptr<Swecf> lib;
    std::unique_ptr<Sweda> driver;
};

// Every command frame starts with ESC and ends with '}'.
const QByteArray esc("\x1b");

} // namespace

TEST_F(SwedaWire, CommandsGoOverTheLineInTheirFixedFraming)
{
    // Opening a coupon sends ".17" with no fields and makes a single 1000 wait.
    ASSERT_TRUE(driver->Abertura_Cupom(1, 4).ok());
    EXPECT_EQ(lastSent(), esc + ".17}");
    EXPECT_EQ(bench.waiter.waits, QList<int>{1000});

    // 1,5 x 2,999: the price is rounded, the total cut (4,4985 -> 4,49).
    ASSERT_TRUE(
        driver->Venda(1, 123, 1.5, 2.999, QStringLiteral("OLEO DE SOJA"), QStringLiteral("ta"), QString()).ok());
    const QByteArray sale = lastSent();
    // Field widths: code 13, quantity 7 (1.5 gives 0001500), a 0, price 8 (2.999 rounded to 3.00),
    // a 0, total 11 (449), description padded to 24, and tax code 3 ("ta" becomes T01). With ESC,
    // ".01" and '}' that is 73 bytes, so the description starts at byte 45 and the tax code at 69.
    EXPECT_EQ(sale,
              esc + ".01" + "0000000000123" + "0001500" + "0" + "00000300" + "0" + "00000000449"
                  + "OLEO DE SOJA            " + "T01" + "}");
    EXPECT_EQ(sale.size(), 73);

    // Version 4 sends the item number as three digits.
    ASSERT_TRUE(driver->Cancela_Item(1, 4, 1).ok());
    EXPECT_EQ(lastSent(), esc + ".04001}");

    ASSERT_TRUE(
        driver->Venda(1, 7, 1, 10, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"), QStringLiteral("I"), QString())
            .ok());
    // A 30-character name is cut to 24, and the one-letter tax code is padded to three with
    // spaces.
    EXPECT_EQ(lastSent().mid(45, 24), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX"));
    EXPECT_EQ(lastSent().mid(69), QByteArray("I  }"));

    const int before = int(sim.commands().size());
    ASSERT_TRUE(driver->Fecha_Cupom(0).ok());
    EXPECT_EQ(sim.commands().size(), before); // a zero discount sends nothing
    ASSERT_TRUE(driver->Fecha_Cupom(1.50).ok());
    // The discount goes as 12 digits without a separator (1.50 gives 150), after ten spaces and
    // before S.
    EXPECT_EQ(lastSent(), esc + ".03" + QByteArray(10, ' ') + "000000000150" + "S}");

    driver->setPort(1);
    ASSERT_TRUE(driver->Efetua_Pagamento(QStringLiteral("01"), 12.50).ok());
    // Payment form "01", then 12.50 as 12 digits: 1250.
    EXPECT_EQ(lastSent(), esc + ".10" + "01" + "000000001250" + "}");

    ASSERT_TRUE(driver->Finaliza_Cupom(1, 4, 12.5, 1245, {}, {}, QString()).ok());
    // With no due dates, the closing carries a single 41-byte footer line.
    EXPECT_EQ(lastSent(), esc + ".12NN" + "0       OBRIGADO PELA PREFERENCIA !!     " + "}");
    EXPECT_TRUE(sim.framingErrors().isEmpty());

    sim.withPrinter([](EcfEmulator &e) {
        EXPECT_FALSE(e.couponOpen());
        EXPECT_DOUBLE_EQ(e.lastCoupon().total, 8.50); // 4,49 + 10,00 - 4,49 cancelled - 1,50
    });
}

TEST_F(SwedaWire, TheCustomerClosingListsOnlyValidDueDates)
{
    ASSERT_TRUE(driver->Abertura_Cupom(1, 4).ok());
    ASSERT_TRUE(driver->Venda(1, 1, 1, 90, QStringLiteral("TV"), QStringLiteral("I"), QString()).ok());
    driver->setPort(1);
    ASSERT_TRUE(driver->Efetua_Pagamento(QStringLiteral("01"), 90).ok());
    // The second due date is unreadable and paired with 0,00, and it is left out. The customer
    // name holds É, '}' and ESC.
    ASSERT_TRUE(driver
                    ->Finaliza_Cupom(1, 4, 90, 1245, {"15/04/2024", "xx/yy", "15/05/2024"}, {"30,00", "0,00", "30,00"},
                                     QStringLiteral("12-JOSÉ}\x1b"
                                                    "DA SILVA"))
                    .ok());
    const QByteArray sent = lastSent();
    // Strips ESC plus ".12NN" (6 bytes) and the closing '}' (1 byte), leaving 41-byte lines.
    const QByteArray lines = sent.mid(6, sent.size() - 7);
    ASSERT_EQ(lines.size() % 41, 0) << sent.toStdString();
    QList<QByteArray> split;
    for (int i = 0; i < lines.size(); i += 41)
        split << lines.mid(i, 41);
    ASSERT_EQ(split.size(), 5);
    // É is printed as E, and the '}' and ESC each became a space.
    EXPECT_EQ(split[0], QByteArray("0Nome: 12-JOSE  DA SILVA                 "));
    EXPECT_EQ(split[1], QByteArray("0Doc.: 001245                            "));
    EXPECT_EQ(split[2], QByteArray("001  15/04/2024       30,00              "));
    // Numbering stays consecutive after the dropped entry: 002, not 003.
    EXPECT_EQ(split[3], QByteArray("002  15/05/2024       30,00              "));
    EXPECT_EQ(split[4], QByteArray("0Ass.: ") + QByteArray(34, ' '));
}

TEST_F(SwedaWire, OldPrintersCancelTheLastItemAndTaxCodesPassThrough)
{
    // Version 3 is below the level that cancels by number.
    ASSERT_TRUE(driver->Abertura_Cupom(1, 3).ok());
    ASSERT_TRUE(driver->Venda(1, 1, 1, 1, QStringLiteral("A"), QStringLiteral("NN"), QString()).ok());
    // A tax code outside the translated ones passes through unchanged.
    EXPECT_TRUE(lastSent().endsWith("NN}"));
    ASSERT_TRUE(driver->Cancela_Item(1, 3, 7).ok());
    // Version 3 cancels without a number, so the item number 7 is not sent.
    EXPECT_EQ(lastSent(), esc + ".04}");
}

TEST_F(SwedaWire, ARefusedGarbledOrMissingReplyIsReportedNotTakenAsDone)
{
    // trouble is the expected deviceTrouble: false for a printer that answered with a refusal,
    // true for a garbled or missing reply.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        bool trouble;
    };
    const QList<Case> cases{
        {"refused", [this]() { sim.refuseNext(12); }, false},
        {"garbled",
         [this]() {
             sim.withPrinter([](EcfEmulator &e) { e.openCoupon(); });
             sim.setMode(SwedaSimulator::Mode::Garbled);
         },
         true},
        {"no reply", [this]() { sim.setMode(SwedaSimulator::Mode::Silent); }, true},
    };
    for (const Case &c : cases) {
        bench.prompter.shown.clear();
        // Each case starts from normal mode so one case's mode does not leak into the next.
        sim.setMode(SwedaSimulator::Mode::Normal);
        c.arrange();
        const FiscalResult r = driver->Cancela_Cupom(1);
        EXPECT_TRUE(r.failed()) << c.name;
        EXPECT_EQ(r.deviceTrouble, c.trouble) << c.name;
        ASSERT_EQ(bench.prompter.shown.size(), 1) << c.name;
        EXPECT_TRUE(bench.prompter.shown.first().text.startsWith(QStringLiteral("Erro no Cancelamento do Cupom: ")))
            << c.name;
    }
    sim.setMode(SwedaSimulator::Mode::Normal);
    sim.refuseNext(12);
    bench.prompter.shown.clear();
    driver->Cancela_Cupom(1);
    // The box quotes the printer's reply as received after the prefix.
    EXPECT_EQ(bench.prompter.shown.first().text, QStringLiteral("Erro no Cancelamento do Cupom: .-0012}"));
}

TEST_F(SwedaWire, APortThatDoesNotOpenSendsNothingAndFails)
{
    // Port 2 maps to an empty path, so the line never opens and nothing is written.
    const FiscalResult r = driver->LeituraX(2); // no device for port 2
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.deviceTrouble);
    EXPECT_EQ(bench.prompter.shown.first().text, QStringLiteral("Erro na LeituraX"));
    EXPECT_TRUE(lib->written().isEmpty());
}

TEST_F(SwedaWire, FieldsThatWouldOverflowAreRefusedBeforeSending)
{
    // Cases: a quantity one past four integer digits, a price one past six, and a pair within
    // those limits whose total is too large for its field.
    for (auto [qty, price] : {std::pair{10000.0, 1.0}, std::pair{1.0, 1000000.0}, std::pair{9999.0, 999999.0}}) {
        bench.prompter.shown.clear();
        const FiscalResult r = driver->Venda(1, 1, qty, price, QStringLiteral("X"), QStringLiteral("I"), QString());
        EXPECT_TRUE(r.failed());
        ASSERT_FALSE(bench.prompter.shown.isEmpty());
        EXPECT_EQ(bench.prompter.shown.first().icon, Icon::Critical);
        EXPECT_TRUE(bench.prompter.shown.first().text.startsWith(QStringLiteral("Erro na Venda: ")));
    }
    // Every refusal happened before sending: the simulator received no command.
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(SwedaWire, TheUnitTakesItsPlaceInsideTheDescription)
{
    ASSERT_TRUE(driver->Abertura_Cupom(1, 4).ok());
    ASSERT_TRUE(driver
                    ->Venda(1, 5, 2, 1.234, QStringLiteral("PARAFUSO SEXTAVADO GRANDE"), QStringLiteral("F"),
                            QStringLiteral("~"))
                    .ok());
    const QByteArray sent = lastSent();
    EXPECT_EQ(sent.mid(25, 8), QByteArray("00001234")); // five integer digits and three decimals
    // The unit symbol replaces the last character of the 24-character description.
    EXPECT_EQ(sent.mid(45, 24), QByteArray("PARAFUSO SEXTAVADO GRAN~"));
    sim.withPrinter([](EcfEmulator &e) { EXPECT_DOUBLE_EQ(e.items().last().unitPrice, 1.234); });
}
