// The credit sale's rules without a window: due dates of plans, the
// installments of a plan and of a finance term, and the booklet's pages.

#include "payment/carne.h"
#include "payment/crediarioplano.h"
#include "payment/crediariovencimentos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::payment;

namespace {

// Builds a date in day, month, year order so each case reads like the dd/MM/yyyy dates it checks,
// while QDate itself takes the year first.
QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// A run of n spaces, used to spell out the fixed-column padding of the booklet's lines.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A credit plan with code 7 whose rows are (days, percent) pairs; tipo, valor and tipoDia go into
// the plan untouched, and tipoDia is 0 unless a test passes it.
PlanoCrediario plano(int tipo, double valor, const QList<std::pair<int, double>> &rows, int tipoDia = 0)
{
    PlanoCrediario p;
    p.codigo = 7;
    p.tipo = tipo;
    p.valor = valor;
    p.tipoDia = tipoDia;
    // Rows are appended in the order given, and the installments come out in that order: in the
    // sum test the rows 0, 30 and 60 become installments 1, 2 and 3.
    for (const auto &[dias, pct] : rows)
        p.dias << DiaPlano{dias, pct};
    return p;
}

} // namespace

// With the last argument true, the due dates keep one day of the month and no day above the 28th.
// A sale on 31/01 or 30/01 anchors on the 28th, so its down payment is dated 28/01, before the
// sale itself.
TEST(CrediarioVencimentos, SameDayPlansKeepOneDayOfTheMonth)
{
    struct Caso {
        const char *nome;
        QDate hoje;
        QList<int> dias;
        QList<QDate> esperado;
    };
    // Each case is the sale day, the plan's day counts and the dates expected; leap and plain
    // years give the same 28th.
    const QList<Caso> casos = {
        {"1 + 2 from 31/01", d(31, 1, 2025), {0, 30, 60}, {d(28, 1, 2025), d(28, 2, 2025), d(28, 3, 2025)}},
        {"1 + 2 from 31/01 of a leap year",
         d(31, 1, 2024),
         {0, 30, 60},
         {d(28, 1, 2024), d(28, 2, 2024), d(28, 3, 2024)}},
        {"1 + 2 from 30/01", d(30, 1, 2025), {0, 30, 60}, {d(28, 1, 2025), d(28, 2, 2025), d(28, 3, 2025)}},
        {"1 + 2 from 01/03", d(1, 3, 2025), {0, 30, 60}, {d(1, 3, 2025), d(1, 4, 2025), d(1, 5, 2025)}},
        {"1 + 2 from 15/01", d(15, 1, 2025), {0, 30, 60}, {d(15, 1, 2025), d(15, 2, 2025), d(15, 3, 2025)}},
        {"0 + 3 from 15/01", d(15, 1, 2025), {30, 60, 90}, {d(14, 2, 2025), d(14, 3, 2025), d(14, 4, 2025)}},
        // The anchor is the first due date's day: 30 days from 30/01 is 01/03.
        {"0 + 3 from 30/01", d(30, 1, 2025), {30, 60, 90}, {d(1, 3, 2025), d(1, 4, 2025), d(1, 5, 2025)}},
        {"0 + 3 from 28/01", d(28, 1, 2025), {30, 60, 90}, {d(27, 2, 2025), d(27, 3, 2025), d(27, 4, 2025)}},
        {"45 days after the 20th", d(20, 1, 2025), {0, 45}, {d(20, 1, 2025), d(6, 3, 2025)}},
        {"a day above the 28th goes back to the 28th", d(10, 1, 2025), {0, 20}, {d(10, 1, 2025), d(28, 1, 2025)}},
    };
    // The third argument false marks rows as day counts, where the month-plan test passes true;
    // the case name is streamed so a failing row can be told apart.
    for (const Caso &c : casos)
        EXPECT_EQ(vencimentosCrediario(c.hoje, c.dias, false, true), c.esperado) << c.nome;
}

// Runs a 1 + 4 same-day plan from every day of 2025, so month ends, February and the 29th to 31st
// are all crossed.
TEST(CrediarioVencimentos, OneDuePerMonthFromEveryDayOfTheYear)
{
    // Whatever day the sale is made, a 1 + 4 plan on the same day of the
    // month falls once in each of five months in a row.
    for (QDate hoje = d(1, 1, 2025); hoje.year() == 2025; hoje = hoje.addDays(1)) {
        const QList<QDate> datas = vencimentosCrediario(hoje, {0, 30, 60, 90, 120}, false, true);
        ASSERT_EQ(datas.size(), 5);
        for (int i = 1; i < datas.size(); ++i) {
            const QDate &a = datas[i - 1], &b = datas[i];
            EXPECT_EQ(a.day(), b.day()) << hoje.toString(Qt::ISODate).toStdString();
            // Adding one month to each date must give the next one exactly, so no month is skipped
            // and none is used twice.
            EXPECT_EQ(a.addMonths(1), b) << hoje.toString(Qt::ISODate).toStdString() << " row " << i;
        }
        // The first due date stays within three days of the sale: the furthest it moves is from
        // the 31st back to the 28th.
        EXPECT_LE(std::abs(datas[0].daysTo(hoje)), 3) << hoje.toString(Qt::ISODate).toStdString();
    }
}

// Without the same-day rule each row is a plain count of days: 31/01 plus 30 days is 02/03 and
// plus 60 days is 01/04 in 2025.
TEST(CrediarioVencimentos, WithoutSameDayTheDaysAreCounted)
{
    EXPECT_EQ(vencimentosCrediario(d(31, 1, 2025), {0, 30, 60}, false, false),
              (QList<QDate>{d(31, 1, 2025), d(2, 3, 2025), d(1, 4, 2025)}));
}

// With the third argument true each row names a day of the month, starting in the month after the
// sale: day 10 from 20/05 gives 10/06, 10/07 and 10/08, whichever the same-day flag.
TEST(CrediarioVencimentos, MonthPlansNameTheDayOfEachMonth)
{
    for (bool mesmoDia : {false, true})
        EXPECT_EQ(vencimentosCrediario(d(20, 5, 2025), {10, 10, 10}, true, mesmoDia),
                  (QList<QDate>{d(10, 6, 2025), d(10, 7, 2025), d(10, 8, 2025)}))
            << mesmoDia;
    // A day the month lacks is its last day; day 0 the first.
    EXPECT_EQ(vencimentosCrediario(d(15, 12, 2024), {31, 31, 31, 31, 0}, true, false),
              (QList<QDate>{d(31, 1, 2025), d(28, 2, 2025), d(31, 3, 2025), d(30, 4, 2025), d(1, 5, 2025)}));
    // Under the same-day rule no day after the 28th.
    EXPECT_EQ(vencimentosCrediario(d(15, 12, 2024), {30, 30}, true, true),
              (QList<QDate>{d(28, 1, 2025), d(28, 2, 2025)}));
}

TEST(CrediarioVencimentos, ADueDateNeverRepeats)
{
    // 29 and 30 days from 30/01 would both fall on 28/02.
    const QList<QDate> datas = vencimentosCrediario(d(30, 1, 2025), {0, 29, 30}, false, true);
    // From 30/01 the anchor is the 28th; both 29 and 30 days land on 28/02, so the third date
    // moves on a month to 28/03 and the three stay distinct.
    EXPECT_EQ(datas, (QList<QDate>{d(28, 1, 2025), d(28, 2, 2025), d(28, 3, 2025)}));
}

// The last argument false counts days, so 10/03 plus 30 is 09/04. 33.33% of 100 three times leaves
// 0.01 over, which the last installment takes, 33.34, so the total is exactly 100.
TEST(CrediarioPlano, InstallmentsAddUpToTheFinancedValue)
{
    const QList<ParcelaCrediario> p =
        parcelasDoPlano(plano(0, 0, {{0, 33.33}, {30, 33.33}, {60, 33.33}}), 100, d(10, 3, 2025), false);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0], (ParcelaCrediario{1, d(10, 3, 2025), 33.33}));
    EXPECT_EQ(p[1], (ParcelaCrediario{2, d(9, 4, 2025), 33.33}));
    EXPECT_EQ(p[2], (ParcelaCrediario{3, d(9, 5, 2025), 33.34}));
    EXPECT_DOUBLE_EQ(totalParcelas(p), 100);
}

// Plan type 3 with value 2: the day-0 installment stays at 50 and the 30-day one gains 2%, 50 to
// 51, for a total of 101.
TEST(CrediarioPlano, InterestGoesOnEveryInstallmentAfterTheDownPayment)
{
    const QList<ParcelaCrediario> p = parcelasDoPlano(plano(3, 2, {{0, 50}, {30, 50}}), 100, d(10, 3, 2025), false);
    ASSERT_EQ(p.size(), 2);
    EXPECT_DOUBLE_EQ(p[0].valor, 50);
    EXPECT_DOUBLE_EQ(p[1].valor, 51);
    EXPECT_DOUBLE_EQ(totalParcelas(p), 101);
    // A plan without rows makes none.
    EXPECT_TRUE(parcelasDoPlano(plano(0, 0, {}), 100, d(10, 3, 2025), false).isEmpty());
}

// A term of 12 at factor 0.1 over 1000 gives twelve installments of 100, 1200 in all. Its text
// shows the factor with five decimals and a decimal comma, and the count is read from the term's
// field.
TEST(CrediarioPlano, FinanceTermsTakeTheCountFromTheTermNotItsText)
{
    const PrazoCdc doze{12, 0.1};
    EXPECT_EQ(doze.texto(), QStringLiteral("12  -       0,10000"));
    const QList<ParcelaCrediario> p = parcelasCdc(doze, 1000, d(31, 1, 2025));
    ASSERT_EQ(p.size(), 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(p[k].parcela, k + 1);
        EXPECT_DOUBLE_EQ(p[k].valor, 100);
        // Each due date is k + 1 months after the sale; addMonths pulls 31/01 plus one month back
        // to 28/02.
        EXPECT_EQ(p[k].vencimento, d(31, 1, 2025).addMonths(k + 1));
    }
    EXPECT_EQ(p[0].vencimento, d(28, 2, 2025));
    EXPECT_DOUBLE_EQ(totalParcelas(p), 1200);
    // A term of a hundred installments or more is counted whole.
    EXPECT_EQ(parcelasCdc(PrazoCdc{120, 0.012}, 500, d(1, 1, 2025)).size(), 120);
}

namespace {

// Page ordem of a three-installment booklet for sale 1245 and customer 12. The eight due-date and
// value slots are filled for the first three and left empty after. The page's own due date and
// value are read at ordem - 1, so ordem starts at 1.
FolhaCarne folha(int ordem, bool ultima)
{
    FolhaCarne f;
    f.venda = QStringLiteral("1245");
    f.cliente = 12;
    // A name longer than 32 characters that carries accented letters, to check both the cut and
    // the accent removal.
    f.nome = QString::fromUtf8("MARIA APARECIDA DOS SANTOS CONCEIÇÃO");
    f.vencimentos = {QStringLiteral("10/03/2025"),
                     QStringLiteral("10/04/2025"),
                     QStringLiteral("10/05/2025"),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
    f.valores = {QStringLiteral("100,00"),
                 QStringLiteral("100,00"),
                 QStringLiteral("100,50"),
                 QString(),
                 QString(),
                 QString(),
                 QString(),
                 QString()};
    f.hoje = QStringLiteral("10/02/2025");
    f.total = 300.5;
    f.ordem = ordem;
    f.paginas = 3;
    f.vencimento = f.vencimentos[ordem - 1];
    f.valor = f.valores[ordem - 1];
    f.ultima = ultima;
    return f;
}

} // namespace

TEST(Carne, APageInTheFormsColumns)
{
    // Page two of three comes out as 20 lines, each pairing printer bytes with text.
    const QList<LinhaCarne> l = linhasFolhaCarne(folha(2, false));
    ASSERT_EQ(l.size(), 20);
    // The first line carries ESC '0' and the sale number twice, at column 40 and again 15 spaces
    // after it.
    EXPECT_EQ(l[0],
              (LinhaCarne{QByteArray("\x1b"
                                     "0"),
                          sp(40) + "1245" + sp(15) + "1245"}));
    // The name: its first 32 characters in a column of 35, without accents.
    EXPECT_EQ(l[3].texto, sp(7) + "000012" + sp(7) + "MARIA APARECIDA DOS SANTOS CONCE" + sp(3) + "2  de  3");
    // The left column gives the sale date, then the total right-aligned in ten columns, then
    // 10/03/2025; the middle columns list the booklet's due dates and values, one per line.
    EXPECT_EQ(l[7].texto, sp(15) + "10/02/2025" + sp(4) + "10/03/2025" + sp(4) + "100,00" + sp(14) + "000012");
    EXPECT_EQ(l[8].texto, sp(15) + "    300,50" + sp(4) + "10/04/2025" + sp(4) + "100,00");
    EXPECT_EQ(l[9].texto, sp(15) + "10/03/2025" + sp(4) + "10/05/2025" + sp(4) + "100,50");
    // The last due date, then the fourth installment's columns (none here).
    EXPECT_EQ(l[11].texto, sp(15) + "10/05/2025" + sp(6) + sp(16) + sp(10) + "10/04/2025");
    // This page's number, its due date and its value, which is printed twice.
    EXPECT_EQ(l[15].texto, sp(7) + "2       " + "10/04/2025" + sp(15) + "100,00" + sp(12) + "100,00");
    EXPECT_EQ(l[18],
              (LinhaCarne{QByteArray("\x1b"
                                     "2"),
                          QString()}));
    // Every other line is an empty LinhaCarne; the message reports lines counted from 1.
    for (int i : {1, 2, 4, 5, 6, 10, 12, 13, 14, 16, 17, 19})
        EXPECT_EQ(l[i], LinhaCarne{}) << "line " << i + 1;
    // Every line fits the form: the widest is the heading's.
    for (const LinhaCarne &x : l)
        EXPECT_LE(x.texto.size(), 80);
}

// Page 8 of 8, marked as the last page, gives 38 lines: the usual 20 and then 18 empty ones.
TEST(Carne, TheLastPageBringsTheFormOutAndTheLastDateIsTheLastOne)
{
    FolhaCarne f = folha(3, true);
    f.vencimentos = {};
    f.valores = {};
    for (int i = 0; i < 8; ++i) {
        f.vencimentos << QDate(2025, 3 + i, 10).toString(QStringLiteral("dd/MM/yyyy"));
        f.valores << QStringLiteral("50,00");
    }
    f.paginas = 8;
    f.ordem = 8;
    const QList<LinhaCarne> l = linhasFolhaCarne(f);
    ASSERT_EQ(l.size(), 38);
    EXPECT_TRUE(l[11].texto.startsWith(sp(15) + "10/10/2025" + sp(6) + "10/06/2025" + sp(6) + "50,00     "));
    for (int i = 20; i < 38; ++i)
        EXPECT_EQ(l[i], LinhaCarne{});
}

// ESC and form feed in the name and the sale number are dropped from every text, so no character
// is below 32; the printable '@' stays, giving "JOSE@ SILVA".
TEST(Carne, DataCannotCarryPrinterCommands)
{
    FolhaCarne f = folha(1, false);
    f.nome = QStringLiteral("JOSE\x1b@\x0c SILVA");
    f.venda = QStringLiteral("12\x1b"
                             "45");
    const QList<LinhaCarne> l = linhasFolhaCarne(f);
    for (const LinhaCarne &x : l)
        for (QChar c : x.texto)
            EXPECT_GE(c.unicode(), 32) << x.texto.toStdString();
    EXPECT_TRUE(l[3].texto.contains(QStringLiteral("JOSE@ SILVA")));
}

TEST(Carne, TheBookletPrintsOnePagePerInstallmentOnTheBookletPort)
{
    QTemporaryDir dir;
    // The settings live in a temporary directory, and Porta_carne names LPT3:, which deviceForPort
    // later maps to a file the test can read back.
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, dir.path());
    settings.setValue(QStringLiteral("Porta_carne"), QStringLiteral("LPT3:"));

    CarneVenda carne;
    carne.venda = QStringLiteral("1245");
    carne.cliente = 12;
    carne.nome = QStringLiteral("JOSE");
    carne.total = 300;
    for (int k = 1; k <= 3; ++k)
        carne.parcelas << ParcelaCrediario{k, d(10, 2 + k, 2025), 100};
    // Three installments of 100, so one page is printed for each.
    ASSERT_TRUE(imprimirCarne(settings, carne, d(10, 2, 2025)).ok());

    QFile f(settings.deviceForPort(QStringLiteral("LPT3:")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray b = f.readAll();
    // One ESC '0' and one ESC '2' for each of the three pages.
    EXPECT_EQ(b.count("\x1b"
                      "0"),
              3);
    EXPECT_EQ(b.count("\x1b"
                      "2"),
              3);
    // Each line ends in CRLF: 20 for each of the first two pages and 38 for the last.
    EXPECT_EQ(b.count("\r\n"), 20 + 20 + 38);
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b"
                                        "0")
                             + QByteArray(40, ' ') + "1245"));
    // Page 3's number followed by its due date.
    EXPECT_TRUE(b.contains(QByteArray(7, ' ') + "3       10/05/2025"));
    // The output ends with the ESC '2' line, an empty line and the last page's 18 extra empty
    // lines.
    EXPECT_TRUE(b.endsWith(QByteArray("\x1b"
                                      "2\r\n\r\n")
                           + QByteArray("\r\n").repeated(18)));

    // Nothing to print for a booklet without customer.
    carne.cliente = 0;
    // With customer 0 the call still reports success but writes nothing, so the file keeps its
    // size.
    EXPECT_TRUE(imprimirCarne(settings, carne, d(10, 2, 2025)).ok());
    EXPECT_EQ(QFile(f.fileName()).size(), b.size());
}

// The voucher text has the contract, then "code-name", a blank line and a heading, then one line
// per installment with its number, date and value right-aligned in ten columns with a thousands
// dot. Lines are joined by CRLF, with none after the last.
TEST(Carne, TheFiscalVoucherText)
{
    CarneVenda carne;
    carne.venda = QStringLiteral("1245");
    carne.cliente = 12;
    carne.nome = QStringLiteral("JOSE");
    carne.parcelas = {ParcelaCrediario{1, d(10, 3, 2025), 1250.5}, ParcelaCrediario{2, d(10, 4, 2025), 50}};
    EXPECT_EQ(textoCarneFiscal(carne),
              QStringLiteral("Contrato: 1245\r\nCliente: 12-JOSE\r\n\r\nVencimentos\r\n1 10/03/2025   1.250,50\r\n"
                             "2 10/04/2025      50,00"));
}
