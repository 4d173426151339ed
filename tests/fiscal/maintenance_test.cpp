/*
 * Tests the maintenance menu that sits on a model's fiscal printer: X reading, Z reduction,
 * cancelling the last coupon, cheque printing, fiscal memory reading by dates, and the
 * BEMAFI32.INI panel. Each test builds a Menu. It opens the printer through the bench's factory,
 * points the X-reading log and the INI candidates into the bench's temporary folder, and gives the
 * printer, prompter, waiter and clock to FiscalMaintenance. Results are checked on the emulated
 * printer's counters and tape, on the boxes the prompter recorded, on the printer's call log and
 * on the log file.
 */
#include "fiscaltest.h"

#include "fiscal/bemafi32panel.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// Members are destroyed in reverse order of declaration, so menu goes first, then printer, and
// bench last, after everything built from it.
struct Menu {
    explicit Menu(const QString &model)
    {
        printer = bench.printer(model);
        // The printer goes through its start-of-program opening before the menu uses it, as it
        // would in a real run.
        openAtStartup(*printer);
        // The banco folder does not exist in the fresh temporary folder. The log lines the tests
        // expect show that the X reading path creates it.
        settings.xReadingLog = bench.dir.filePath(QStringLiteral("banco/LeituraX.Zlt"));
        // Neither candidate exists at first. The INI panel test writes only the second one.
        settings.bemafiIniCandidates = {bench.dir.filePath(QStringLiteral("win/bemafi32.ini")),
                                        bench.dir.filePath(QStringLiteral("sys/bemafi32.ini"))};
        menu = std::make_unique<FiscalMaintenance>(*printer, bench.prompter, bench.waiter, bench.clock, settings);
    }
    QString log() const
    {
        QFile f(settings.xReadingLog);
        // A missing or unreadable log reads as an empty string, so tests can compare it directly
        // with the expected lines.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    Bench bench;
    std::unique_ptr<FiscalPrinter> printer;
    MaintenanceSettings settings;
    std::unique_ptr<FiscalMaintenance> menu;
};

} // namespace

TEST(FiscalMaintenance, XReadingsPrintAndAppendOneLogLineEach)
{
    // Every listed model must give the same outcome: two successful readings, two readings counted
    // by the emulator, two CRLF-ended log lines and no box shown.
    for (const QString &model :
         {QStringLiteral("Bematech"), QStringLiteral("Daruma FS345"), QStringLiteral("Elgin"),
          QStringLiteral("Elgin Térmica"), QStringLiteral("Schalter"), QStringLiteral("Corisco")}) {
        Menu m(model);
        EXPECT_TRUE(m.menu->leituraX().ok()) << model.toStdString();
        EXPECT_TRUE(m.menu->leituraX().ok()) << model.toStdString();
        EXPECT_EQ(m.bench.ecf->xReadings(), 2) << model.toStdString();
        EXPECT_EQ(m.log(), QStringLiteral("LeituraX\r\nLeituraX\r\n")) << model.toStdString();
        EXPECT_TRUE(m.bench.prompter.shown.isEmpty()) << model.toStdString();
    }
    Menu bema(QStringLiteral("Bematech"));
    bema.menu->leituraX();
    // A fresh Bematech menu makes exactly two waits for one reading, recorded by the waiter in the
    // order asked.
    EXPECT_EQ(bema.bench.waiter.waits, (QList<int>{400, 2000}));
}

TEST(FiscalMaintenance, ZReductionAsksFirstAndShowsAFailure)
{
    Menu m(QStringLiteral("Bematech"));
    EXPECT_TRUE(m.menu->reducaoZ().notAvailable()); // No is the default answer
    // Declining the confirmation sends nothing, so the Z counter stays at zero.
    EXPECT_EQ(m.bench.ecf->crz(), 0);
    EXPECT_EQ(m.bench.prompter.shown.first().text, QStringLiteral("Deseja mesmo finalizar o dia fiscal ?"));

    // The queued Yes answers the confirmation box. An empty queue would give that box's escape
    // answer again.
    m.bench.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(m.menu->reducaoZ().ok());
    EXPECT_EQ(m.bench.ecf->crz(), 1);
    // The Z reduction's last wait is the 7000 one, recorded after the command.
    EXPECT_EQ(m.bench.waiter.waits.last(), 7000);

    // A second Z on the same day: the printer refuses and the operator sees why.
    m.bench.prompter.shown.clear();
    m.bench.prompter.answers = {Answer::Yes};
    // Two boxes are expected: the confirmation first, then the printer's refusal.
    const FiscalResult again = m.menu->reducaoZ();
    EXPECT_TRUE(again.failed());
    ASSERT_EQ(m.bench.prompter.shown.size(), 2);
    EXPECT_TRUE(m.bench.prompter.shown.at(1).text.contains(QStringLiteral("Comando não executado")));
    EXPECT_EQ(m.bench.ecf->crz(), 1);
}

TEST(FiscalMaintenance, ElginTermicaShowsItsOwnResultMessages)
{
    Menu m(QStringLiteral("Elgin Térmica"));
    // A powered-off emulator makes the reading fail at the port.
    m.bench.ecf->setPowered(false);
    const FiscalResult r = m.menu->leituraX();
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(m.bench.prompter.shown.size(), 1);
    EXPECT_EQ(m.bench.prompter.shown.first().text, QStringLiteral("Erro ao abrir a porta de comunicação."));
    EXPECT_EQ(m.bench.prompter.shown.first().title, QStringLiteral("DemoFit32"));
    EXPECT_EQ(m.bench.prompter.shown.first().icon, Icon::Critical);
    // The log line is written even though the reading failed.
    EXPECT_EQ(m.log(), QStringLiteral("LeituraX\r\n"));
}

TEST(FiscalMaintenance, CancelsTheLastCouponPerModel)
{
    // The coupon is sold and closed directly on the emulator, without the driver, so the menu has
    // to find it on the printer itself.
    for (const QString &model : {QStringLiteral("Bematech"), QStringLiteral("Bematech Térmica"),
                                 QStringLiteral("Daruma FS345"), QStringLiteral("Schalter")}) {
        Menu m(model);
        EcfEmulator &e = *m.bench.ecf;
        e.openCoupon();
        e.sellItem(QStringLiteral("1"), QStringLiteral("X"), 1, 10, QStringLiteral("I"), QString());
        e.pay(QStringLiteral("Dinheiro"), 10);
        e.closeCoupon(QString());
        EXPECT_TRUE(m.menu->cancelarUltimoCupom().ok()) << model.toStdString();
        EXPECT_TRUE(e.lastCoupon().cancelled) << model.toStdString();
        // Nothing left to cancel: shown, not hidden.
        EXPECT_TRUE(m.menu->cancelarUltimoCupom().failed()) << model.toStdString();
        // The second cancel fails because the last coupon is already cancelled, and a box explains
        // it.
        EXPECT_FALSE(m.bench.prompter.shown.isEmpty()) << model.toStdString();
    }
    // Schalter cancels an open sale when the printer answers 90.
    Menu s(QStringLiteral("Schalter"));
    // The coupon is open with no items and no payment.
    s.bench.ecf->openCoupon();
    EXPECT_TRUE(s.menu->cancelarUltimoCupom().ok());
    EXPECT_FALSE(s.bench.ecf->couponOpen());
}

TEST(FiscalMaintenance, ChequeOnlyOnBematechWithANumber)
{
    Menu termica(QStringLiteral("Bematech Térmica"));
    // Bematech Térmica refuses the cheque before asking anything, so neither a box nor a text
    // prompt is recorded.
    EXPECT_TRUE(termica.menu->imprimirCheque().notAvailable());
    EXPECT_TRUE(termica.bench.prompter.shown.isEmpty());

    Menu m(QStringLiteral("Bematech"));
    // A value that is not a number ends the operation as not available rather than as a failure.
    m.bench.prompter.textAnswers = {QStringLiteral("abc")};
    EXPECT_TRUE(m.menu->imprimirCheque().notAvailable());
    // The amount uses a comma as decimal separator, and the call log shows it passed on as typed.
    m.bench.prompter.textAnswers = {QStringLiteral("150,25")};
    EXPECT_TRUE(m.menu->imprimirCheque().ok());
    const QStringList calls = m.printer->callLog();
    // The date in the call is the fixed clock's day, 15/03/2024.
    EXPECT_TRUE(calls.contains(QStringLiteral("Bematech_FI_ImprimeCheque(001,150,25,,,15/03/2024,)")))
        << calls.join(" ").toStdString();
    EXPECT_TRUE(m.bench.ecf->tape().contains(QStringLiteral("CHEQUE BANCO 001")));
}

TEST(FiscalMaintenance, FiscalMemoryReadingChecksTheDatesBeforeSendingAnything)
{
    Menu m(QStringLiteral("Bematech"));
    // The default start is the first day of the clock's month: 2024-03-15 gives 01/03/2024.
    EXPECT_EQ(m.menu->dataInicialPadrao(), QStringLiteral("01/03/2024"));
    struct Case {
        QString from, to, message;
        FiscalMaintenance::Campo focus;
    };
    // Each case is invalid in one way: start after end, a day that does not exist (31 February),
    // and an empty end date. The focus tells which field the screen should return to.
    const QList<Case> cases{
        {"15/03/2007", "01/03/2007", "Data Inicial maior que a data final!", FiscalMaintenance::Campo::Inicial},
        {"31/02/2007", "01/03/2007", "Data Inicial inválida!", FiscalMaintenance::Campo::Inicial},
        {"01/03/2007", "", "Data Final inválida!", FiscalMaintenance::Campo::Final},
    };
    for (const Case &c : cases) {
        m.bench.prompter.shown.clear();
        // A Yes is queued in case a confirmation comes first. The check looks at the last box,
        // which holds the date message.
        m.bench.prompter.answers = {Answer::Yes};
        FiscalMaintenance::Campo focus{};
        EXPECT_TRUE(m.menu->leituraMemoriaFiscal(c.from, c.to, &focus).failed());
        EXPECT_EQ(m.bench.prompter.shown.last().text, c.message);
        EXPECT_EQ(focus, c.focus);
    }
    // None of the invalid cases reached the printer: the dates are checked before any call.
    EXPECT_TRUE(m.printer->callLog().isEmpty());
    m.bench.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(m.menu->leituraMemoriaFiscal(QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024")).ok());
    EXPECT_TRUE(
        m.printer->callLog().contains(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalData(01/03/2024,15/03/2024)")));
}

TEST(Bemafi32PanelTest, ShowsTheFileAndChangesAParameterInEverySection)
{
    Menu m(QStringLiteral("Bematech"));
    // No candidate file exists yet, so opening fails with the not-found message.
    EXPECT_FALSE(Bemafi32Panel::open(m.settings.bemafiIniCandidates).ok());
    EXPECT_EQ(Bemafi32Panel::open(m.settings.bemafiIniCandidates).message(),
              QStringLiteral("arquivo BEMAFI32.INI não encontrado"));
    // The plain caption is shown while there is no INI file.
    EXPECT_EQ(m.menu->legendaReducaoZ(), QStringLiteral("Redução Z"));

    // Only the second candidate is written, which shows that the panel looks past a missing first
    // one.
    const QString path = m.settings.bemafiIniCandidates.at(1);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two sections with keys in mixed case, comment lines starting with ';', and a version
        // comment padded with spaces.
        f.write("; BemaFI32\r\n[Sistema]\r\nPorta=COM1\r\n;  Versao 5.0 BEMA  "
                "\r\n\r\n[MFD]\r\nporta=COM2\r\nPath=C:\\\r\n");
    }
    auto panel = Bemafi32Panel::open(m.settings.bemafiIniCandidates);
    ASSERT_TRUE(panel.ok());
    EXPECT_EQ(panel->path(), path);
    // Sections appear in file order, and each keeps its parameter names with their own case.
    ASSERT_EQ(panel->arvore().size(), 2);
    EXPECT_EQ(panel->arvore().at(1).name, QStringLiteral("MFD"));
    EXPECT_EQ(panel->arvore().at(1).parameters, (QStringList{QStringLiteral("porta"), QStringLiteral("Path")}));
    // The lookup ignores case and returns the first match in file order: PORTA finds COM1 in
    // Sistema ahead of COM2 in MFD.
    EXPECT_EQ(panel->valor(QStringLiteral("PORTA")), QStringLiteral("COM1"));
    const QStringList info = panel->informacao().split(QStringLiteral("\r\n"));
    EXPECT_EQ(info.at(0), QStringLiteral("Local: ") + path.toUpper());
    EXPECT_EQ(info.at(2), QStringLiteral("Versao 5.0 BEMA"));
    EXPECT_EQ(info.at(4), QStringLiteral("BEMAFI32.DLL ---> ERRO"));

    // Changing Porta rewrites it in every section that has it, whatever its case, and leaves Path
    // untouched.
    ASSERT_TRUE(panel->alterar(QStringLiteral("Porta"), QStringLiteral("COM3")).ok());
    EXPECT_EQ(panel->tabela().at(0).value, QStringLiteral("COM3"));
    EXPECT_EQ(panel->tabela().at(1).value, QStringLiteral("COM3"));
    EXPECT_EQ(panel->valor(QStringLiteral("Path")), QStringLiteral("C:\\"));
    // A value carrying a line break and a section header is refused, and the stored value stays
    // COM3.
    EXPECT_FALSE(panel->alterar(QStringLiteral("Porta"), QStringLiteral("COM4\r\n[Novo]")).ok());
    EXPECT_EQ(panel->valor(QStringLiteral("Porta")), QStringLiteral("COM3"));
    // A recent file turns the Z caption.
    EXPECT_EQ(m.menu->legendaReducaoZ(), QStringLiteral("Redução Z (+ Arquivo Fiscal)"));

    // The cast relies on the factory building a BematechPrinter for the Bematech model.
    auto &bematech = static_cast<BematechPrinter &>(*m.printer);
    // The MFD download writes Download.MFD into the folder it is given.
    EXPECT_TRUE(Bemafi32Panel::downloadMfd(bematech, m.bench.dir.path()).ok());
    EXPECT_TRUE(QFileInfo::exists(m.bench.dir.filePath(QStringLiteral("Download.MFD"))));
}
