/*
 * Checks the outputs built from a closed-register report: the text printer file, a managerial
 * report and movements on an emulated fiscal printer, a paged PDF, an .xlsx export, the copy of
 * the last closed register, the movement voucher and the choice of printer from the settings. Most
 * cases share relatorioSimples, which opens a register with 50 in cash, records two sales and
 * fills a summarized report at 22:00, so the expected total of 222,30 recurs throughout. Files are
 * written under tempPath and read back to check their bytes, and the spreadsheet's members are
 * pulled out with the external unzip tool.
 */
#include "caixatest.h"

#include "cashregister/saida.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::CaixaTest;

namespace {

// Counted values in the order the printed report lists them: Dinheiro, Cheque a Vista, Cartao, A
// Prazo, Ticket, Cheque a Prazo. They sum to 247,30, unlike the report's 222,30, so the counted
// section and the report's own figures cannot be mistaken for each other.
const TextosInformados kContados{QStringLiteral("135,00"), QStringLiteral("20,00"), QStringLiteral("80,00"),
                                 QStringLiteral("0,00"),   QStringLiteral("12,30"), QStringLiteral("0,00")};

// One member of an .xlsx (a zip) as text.
QString membroXlsx(const QString &arquivo, const QString &membro)
{
    // unzip -p writes the member to standard output, so nothing is extracted to disk.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, membro});
    // Any run that does not finish within ten seconds, including an unzip that cannot start,
    // yields an empty string; callers then fail an assertion or a contains check.
    if (!unzip.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

// Fixture whose cases share one report; PDV_DB_TEST_SUITE at the end instantiates them.
class SaidaTest : public CaixaTest {
protected:
    // Opens a register with 50 in cash, records a cash sale of 100 with 20 given back, and a sale
    // paid with 80 by card and 12,30 by ticket. The expected total is 50 + 100 - 20 + 80 + 12,30 =
    // 222,30, the figure the cases check.
    RelatorioCaixa relatorioSimples()
    {
        const qint64 caixa = abrir({50, 0, 0, 0, 0, 0});
        venda(1, caixa, {{forma::Dinheiro, 100}}, 20);
        venda(2, caixa, {{forma::Cartao, 80}, {forma::Ticket, 12.3}}, 0, 2);
        OpcoesRelatorio o;
        o.resumido = true;
        // Summarized report for PDV 1 at 22:00, the time the fiscal tape's header later shows.
        auto r = Preencher_Caixa(db(), 1, caixa, o, quando(22, 0));
        EXPECT_TRUE(r.ok());
        // On failure the EXPECT is recorded and an empty report is returned so the calling case
        // still runs.
        return r.ok() ? *r : RelatorioCaixa{};
    }
};

TEST_P(SaidaTest, TextPrinterGetsTheReportAndTheCountedValues)
{
    const RelatorioCaixa r = relatorioSimples();
    SettingsStore store(tempPath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, tempPath(QStringLiteral("base")));
    // 38 columns, with 2 blank lines after the counted values.
    ASSERT_TRUE(imprimirTexto(settings, linhasRelatorioImpresso(r, kContados, 38, 2)).ok());

    // The file ends with a line break, so splitting on CRLF turns the two blank lines into three
    // empty elements at the end of the list.
    const QStringList linhas =
        pdv::test::lerArquivo(tempPath(QStringLiteral("base/Impressoras/LPT1.txt"))).split(QStringLiteral("\r\n"));
    // The report without accents, the counted values, two empty lines.
    EXPECT_EQ(linhas.mid(linhas.size() - 10),
              (QStringList{QStringLiteral("Valores Informados no Fechamento"),
                           QStringLiteral("     Dinheiro            :     135,00"),
                           QStringLiteral("     Cheque a Vista      :     20,00"),
                           QStringLiteral("     Cartao              :     80,00"),
                           QStringLiteral("     A Prazo             :     0,00"),
                           QStringLiteral("     Ticket              :     12,30"),
                           QStringLiteral("     Cheque a Prazo      :     0,00"), QString(), QString(), QString()}));
    // The card section is accepted either by its heading or by its debit total line.
    EXPECT_TRUE(linhas.contains(QStringLiteral("RECEBIMENTO EM CARTOES:"))
                || linhas.contains(QStringLiteral("     TOTAL DEBITO        :     80,00")));
    // 222,30 matches the worked total in relatorioSimples.
    EXPECT_TRUE(linhas.contains(QStringLiteral("     TOTAL NO CAIXA      :    222,30 =")));
    // No line, header or value, may exceed the 38 columns asked for.
    for (const QString &l : linhas)
        EXPECT_LE(l.size(), 38) << l.toStdString();
}

TEST_P(SaidaTest, FiscalPrinterPrintsTheReportAsAManagerialReport)
{
    const RelatorioCaixa r = relatorioSimples();
    FixedClock clock(quando(22, 1));
    // Emulator stamped by the fixed clock at 22:01, keeping its tape in fita.txt.
    fiscal::EcfEmulator ecf(clock, QString(), tempPath(QStringLiteral("fita.txt")));
    RecordingWaiter waiter;
    ScriptedPrompter prompter;
    fiscal::FiscalServices services;
    services.ecf = &ecf;
    services.waiter = &waiter;
    services.prompter = &prompter;
    services.clock = &clock;
    // The printer is created by model name over the emulator and the recording test doubles.
    auto printer = fiscal::createFiscalPrinter(QStringLiteral("Bematech"), services, fiscal::FiscalConfig{});
    // Report lines at 48 columns, so the colon sits further right than on the 38-column text
    // printer.
    ASSERT_TRUE(imprimirGerencial(*printer, r.linhas(48)).ok());

    const QString fita = ecf.tape();
    EXPECT_TRUE(fita.contains(QStringLiteral("RELATORIO GERENCIAL"))) << fita.toStdString();
    const int inicio = int(fita.indexOf(QStringLiteral("PDV: 01  DATA: 06/03/2007 22:00:00")));
    ASSERT_GE(inicio, 0) << fita.toStdString();
    EXPECT_GT(fita.indexOf(QStringLiteral("     TOTAL DEBITO                  :     80,00")), inicio);
    EXPECT_GT(fita.indexOf(QStringLiteral("     TOTAL NO CAIXA                :    222,30 =")), inicio);
    // Only the report lines reach the managerial report; the counted values are added only by
    // linhasRelatorioImpresso.
    EXPECT_FALSE(fita.contains(QStringLiteral("Valores Informados")));
    // No document is left open on the emulator after the report.
    EXPECT_EQ(ecf.documentKind(), fiscal::EcfEmulator::DocKind::None);

    // A withdrawal of 1.234,50 and a supply go to the printer as such.
    Movimento saida;
    // es S is a withdrawal and E a supply; each adds to its own day total on the emulator.
    saida.es = QStringLiteral("S");
    saida.total = 1234.5;
    ASSERT_TRUE(registrarNaImpressoraFiscal(*printer, saida).ok());
    Movimento entrada;
    entrada.es = QStringLiteral("E");
    entrada.total = 50;
    ASSERT_TRUE(registrarNaImpressoraFiscal(*printer, entrada).ok());
    EXPECT_DOUBLE_EQ(ecf.dayWithdrawals(), 1234.5);
    EXPECT_DOUBLE_EQ(ecf.daySupplies(), 50);
    // 1.234,50 reaches the printer's call log as 123450 in cents, zero-padded to 14 digits.
    EXPECT_TRUE(printer->callLog().join(QLatin1Char('\n')).contains(QStringLiteral("00000000123450")))
        << printer->callLog().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SaidaTest, PageReportIsAPdfThatOpens)
{
    const RelatorioCaixa r = relatorioSimples();
    // 0 blank lines at the end this time.
    QStringList linhas = linhasRelatorioImpresso(r, kContados, 38, 0);
    // Enough lines for a second page.
    for (int i = 0; i < 120; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    const QString arquivo = tempPath(QStringLiteral("caixa.pdf"));
    // The result must be a complete PDF file on disk, titled with kTituloTela.
    ASSERT_TRUE(gravarPdf(arquivo, kTituloTela, linhas).ok());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
    EXPECT_GT(pdf.size(), 1000);
    // Latin-1 keeps every byte as one character, so the binary file can be searched as text.
    const QRegularExpressionMatch paginas =
        QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(paginas.hasMatch());
    // The page tree's /Count must report three pages for these lines.
    EXPECT_EQ(paginas.captured(1).toInt(), 3);
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST_P(SaidaTest, SpreadsheetHoldsTheFiguresAsNumbers)
{
    const RelatorioCaixa r = relatorioSimples();
    const QString arquivo = tempPath(QStringLiteral("caixa.xlsx"));
    ASSERT_TRUE(exportarXlsx(arquivo, kTituloTela, r, kContados).ok());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An .xlsx is a zip archive, which starts with the local file header signature PK\x03\x04.
    EXPECT_TRUE(f.read(4) == QByteArray("PK\x03\x04", 4));

    const QString folha = membroXlsx(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = membroXlsx(arquivo, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_FALSE(folha.isEmpty());
    // Figures are stored as numeric cells with a dot, 222.3 rather than the text 222,30, while
    // labels go to the shared strings.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>222.3</v>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>12.3</v>")));
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>135</v>")));
    EXPECT_TRUE(textos.contains(QStringLiteral("TOTAL NO CAIXA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Movimentação - PDV")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Valores Informados no Fechamento")));
}

TEST_P(SaidaTest, SpreadsheetTextIsNeverAFormula)
{
    // Payment form code 2 gets a description beginning with '=', which a spreadsheet would read as
    // a formula.
    run(QStringLiteral("UPDATE Forma_Pgto SET Descricao = '=HYPERLINK(\"x\")' WHERE Codigo = 2"));
    const RelatorioCaixa r = relatorioSimples();
    const QString arquivo = tempPath(QStringLiteral("caixa.xlsx"));
    ASSERT_TRUE(exportarXlsx(arquivo, kTituloTela, r, kContados).ok());
    // The sheet must hold no formula element, so that description stays plain text.
    EXPECT_FALSE(membroXlsx(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<f>")));
}

TEST_P(SaidaTest, LastClosedRegisterCopy)
{
    const QString arquivo = tempPath(QStringLiteral("ult_caixa.bkp"));
    // A missing file reads as success with no value; a failed read would give the empty-list
    // fallback instead, which does not equal nullopt.
    EXPECT_EQ(lerUltimoCaixa(arquivo).valueOr(QStringList{}), std::nullopt);
    ASSERT_TRUE(gravarUltimoCaixa(arquivo, {QStringLiteral("MOVIMENTAÇÕES"), QStringLiteral("x")}, 2).ok());
    // Accents are stripped, lines end in CRLF and the 2 adds two blank lines.
    EXPECT_EQ(pdv::test::lerArquivo(arquivo), QStringLiteral("MOVIMENTACOES\r\nx\r\n\r\n\r\n"));
    auto lidas = lerUltimoCaixa(arquivo);
    ASSERT_TRUE(lidas.ok() && lidas->has_value());
    // Reading back returns the four lines; the final line break adds no element.
    EXPECT_EQ(**lidas, (QStringList{QStringLiteral("MOVIMENTACOES"), QStringLiteral("x"), QString(), QString()}));
}

TEST(ComprovanteTest, MovementVoucher)
{
    Movimento m;
    m.tipo.descricao = QStringLiteral("Pagamento de Contas");
    m.valores = {45.9, 1234.5, 0, 0, 0, 0};
    m.total = 1280.4;
    m.motivo = QStringLiteral("Conta de luz do mês de fevereiro, paga ao leiturista na porta da loja");
    m.contaPagar = 77;
    // 38 columns for PDV 1, stamped with the given date and time.
    const QStringList linhas =
        comprovanteMovimento(m, 1, QStringLiteral("ANA"), QDateTime(QDate(2007, 3, 6), QTime(10, 5, 9)), 38, 1);
    // Only the nonzero values are printed, and 45,90 + 1.234,50 = 1.280,40. The reason wraps at
    // word boundaries within 38 columns, continuing after a 10-space indent under its first
    // letter; thousands use dots and accents are kept.
    EXPECT_EQ(linhas,
              (QStringList{
                  QStringLiteral("PDV 01"),
                  QStringLiteral("Data: 06/03/2007 - 10:05:09"),
                  QString(38, QLatin1Char('-')),
                  QStringLiteral("Movimento: Pagamento de Contas"),
                  QStringLiteral("Motivo  : Conta de luz do mês de"),
                  QStringLiteral("          fevereiro, paga ao"),
                  QStringLiteral("          leiturista na porta da loja"),
                  QStringLiteral("Contas Pagar  : 77"),
                  QStringLiteral("Dinheiro:             45,90"),
                  QStringLiteral("Cheque à Vista:    1.234,50"),
                  QString(),
                  QStringLiteral("Total:             1.280,40"),
                  QString(),
                  QStringLiteral("Respons. : ANA"),
                  QString(),
              }));
}

TEST(DestinoTest, WhichPrinterTakesTheRegisterPapers)
{
    // Each row sets the printing options and the fiscal model, then names the expected destination
    // and whether printing the closing is asked about.
    struct Caso {
        const char *padrao, *alterarImpressora, *matricial, *fiscal, *modelo;
        Destino destino;
        bool pergunta;
    } casos[] = {
        {"M", "N", "N", "N", "<< Nenhuma >>", Destino::Texto, true},
        {"F", "S", "S", "N", "Bematech", Destino::Texto, true},
        {"F", "S", "N", "N", "Bematech", Destino::Fiscal, true},
        {"F", "N", "S", "N", "Bematech Térmica", Destino::Fiscal, true}, // Alterar_Matricial forced off
        {"F", "S", "N", "N", "Daruma FS345", Destino::Nenhum, true},
        {"N", "S", "N", "S", "Bematech", Destino::Nenhum, true},
        {"N", "S", "N", "N", "Bematech", Destino::Nenhum, false},
    };
    // Imprimir_Fechamento is S in every row.
    for (const Caso &c : casos) {
        data::Configuracao config;
        config.set(QStringLiteral("Alterar_Padrao"), QLatin1String(c.padrao));
        config.set(QStringLiteral("Alterar_Impressora_Venda"), QLatin1String(c.alterarImpressora));
        config.set(QStringLiteral("Alterar_Matricial"), QLatin1String(c.matricial));
        config.set(QStringLiteral("Alterar_Fiscal"), QLatin1String(c.fiscal));
        config.set(QStringLiteral("Impressora_Fiscal"), QString::fromUtf8(c.modelo));
        config.set(QStringLiteral("Imprimir_Fechamento"), QStringLiteral("S"));
        // M leads to the text printer. F leads to it while Alterar_Matricial is S, except for the
        // thermal model; otherwise it leads to the fiscal printer for the first model and to none
        // for the other. N leads to none, and of its two rows the question is asked only in the
        // one with Alterar_Fiscal S.
        EXPECT_EQ(destinoImpressao(config), c.destino) << c.padrao << c.matricial << c.modelo;
        EXPECT_EQ(perguntarImpressaoFechamento(config), c.pergunta) << c.padrao << c.fiscal;
    }
}

// Instantiates the TEST_P cases above with the suite's parameters.
PDV_DB_TEST_SUITE(SaidaTest);
