// Closings that read the database: the coupon printed at the end from the
// sale's work table, the customer's footer lines, the card receipt rules.
// On SQLite and on PostgreSQL.

#include "dbtest.h"
#include "fiscaltest.h"

#include "fiscal/saledata.h"

using namespace pdv;
using namespace pdv::fiscal;
using namespace pdv::fiscal::test;

namespace {

// This is the sale's work table. SetUp creates and fills it and points the bench's services at it,
// so the closing reads its items from here.
const QString kWork = QStringLiteral("Temp_Venda_CAIXA_017");

class FiscalClosingDb : public pdv::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base setup skipped this backend or failed fatally, no tables are built, and gtest
        // then does not run the test body.
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("Create Table Produto (Codigo double precision, Nome varchar(60), Unidade varchar(10))"));
        // The column order is the order the nine placeholders of ins fill: item, product, name,
        // quantity, unit price, total, cancelled flag, unit, tax code.
        run(QStringLiteral("Create Table ") + kWork
            + QStringLiteral(" (Item numeric, Produto double precision, Nome varchar(60), Quantidade double precision, "
                             "Unitario double precision, Total double precision, Cancelado varchar(1), "
                             "Unidade varchar(10), Taxa_Tributaria varchar(10))"));
        run(QStringLiteral("Create Table Cidade (Codigo numeric, Cidade varchar(50), Estado varchar(2))"));
        run(QStringLiteral(
            "Create Table Cliente (Codigo numeric, Nome varchar(60), CPF varchar(20), Tipo varchar(1), "
            "RG varchar(20), Endereco varchar(60), Bairro varchar(40), Fone varchar(20), Cidade numeric)"));
        run(QStringLiteral("Create Table Cartao (Codigo numeric, Descontado varchar(1))"));
        run(QStringLiteral("Create Table Cartao_Dias (Cartao numeric, Dias numeric, Porcentagem double precision, "
                           "Juros double precision)"));
        run(QStringLiteral("Insert Into Produto Values (10, 'ARROZ TIPO 1', 'PCT'), (20, 'FEIJAO', 'KG'), "
                           "(30, 'OLEO', 'UN')"));
        const QString ins = QStringLiteral("Insert Into ") + kWork + QStringLiteral(" Values (?,?,?,?,?,?,?,?,?)");
        // Items 1 and 3 are live, and 10.00 + 12.00 = 22.00, the input's total. Item 2 is flagged
        // cancelled with "S" and must reach neither the printer nor the tape.
        run(ins,
            {1, 10, QStringLiteral("ARROZ TIPO 1"), 2, 5.0, 10.0, QStringLiteral("N"), QStringLiteral("PCT"),
             QStringLiteral("I1")});
        run(ins,
            {2, 20, QStringLiteral("FEIJAO"), 1, 8.5, 8.5, QStringLiteral("S"), QStringLiteral("KG"),
             QStringLiteral("F")});
        run(ins,
            {3, 30, QStringLiteral("OLEO"), 3, 4.0, 12.0, QStringLiteral("N"), QStringLiteral("UN"),
             QStringLiteral("I")});
        run(QStringLiteral("Insert Into Cidade Values (1, 'CAMPINAS', 'SP')"));
        run(QStringLiteral("Insert Into Cliente Values (7, 'JOSE DA SILVA', '123.456.789-09', 'F', '', 'RUA A 1', "
                           "'CENTRO', '3333-4444', 1)"));
        run(QStringLiteral("Insert Into Cartao Values (5, 'N')"));
        // Card 5 splits its 20 into three parts: 20 × 33.33 % = 6.666 is printed as 6,67 twice,
        // and the last part takes what is left, 20 − 13.34 = 6.66.
        run(QStringLiteral("Insert Into Cartao_Dias Values (5, 30, 33.33, 0), (5, 60, 33.33, 0), (5, 90, 33.34, 0)"));

        // The printer under test reads this fixture's database and work table. The flags below are
        // set so the footer can carry the sale, customer, CPF and address lines the tests look
        // for.
        bench.services.db = &db();
        bench.services.workTable = kWork;
        bench.config.impressaoTicket = QStringLiteral("0");
        bench.config.discriminarPagamentos = true;
        bench.config.imprimirCodigoVenda = true;
        bench.config.imprimirNomeCupom = true;
        bench.config.imprimirCPFCupom = true;
        bench.config.imprimirEnderecoCupom = true;
        bench.config.terminal = 1;
    }

    // Matches the work table: 22 to pay, split into 2 in cash and 20 on card 5 with its three
    // parts. Customer 7 and the typed CPF digits feed the opening call and the footer.
    ClosingInput input() const
    {
        ClosingInput in;
        in.total = in.totalFinal = 22;
        in.dinheiro = 2;
        in.cartao = 20;
        in.cards = {data::CartaoLinha{5, {}, 20}};
        in.totalRecebido = 22;
        in.customerCode = 7;
        in.customerName = QStringLiteral("JOSE DA SILVA");
        in.typedCpf = QStringLiteral("12345678909");
        // Appears on the tape padded to six digits, so 245 becomes 001245.
        in.saleSequence = 245;
        return in;
    }

    Bench bench;
};

// Keeps the logged calls of one function by matching its name followed by "(", so a function whose
// name merely starts with the same text is not counted.
QStringList callsOf(const FiscalPrinter &p, const QString &function)
{
    QStringList out;
    for (const QString &c : p.callLog())
        if (c.startsWith(function + QLatin1Char('(')))
            out << c;
    return out;
}

} // namespace

// Order matters here: exactly one opening carrying the typed CPF, then one sale call per live item
// with the work table's unit, then the cash part before the three card parts.
TEST_P(FiscalClosingDb, BematechPrintsTheWholeCouponFromTheWorkTable)
{
    auto p = bench.printer(QStringLiteral("Bematech"));
    const FiscalResult r = p->Fechamento_Fiscal(input());
    // On failure prints the result text and every text the prompter showed, so a closing that
    // stopped at a prompt shows why.
    ASSERT_TRUE(r.ok()) << r.text.toStdString() << bench.prompter.texts().join(" ").toStdString();

    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_AbreCupom")),
              QStringList{QStringLiteral("Bematech_FI_AbreCupom(12345678909)")});
    // Expected arguments use comma decimals. The unit "PCT" reaches this model as "PC", and the
    // one-letter tax "I" is padded with a blank to two characters.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_VendeItemDepartamento")),
              (QStringList{
                  QStringLiteral("Bematech_FI_VendeItemDepartamento(10,ARROZ TIPO 1,I1,5,000,2,000,0,00,0,00,01,PC)"),
                  QStringLiteral("Bematech_FI_VendeItemDepartamento(30,OLEO,I ,4,000,3,000,0,00,0,00,01,UN)")}));
    // 33,33 % + 33,33 % + the rest: the card parts add up to the card value.
    EXPECT_EQ(callsOf(*p, QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
              (QStringList{QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Dinheiro,2,00)"),
                           QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Cartão,6,67)"),
                           QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Cartão,6,67)"),
                           QStringLiteral("Bematech_FI_EfetuaFormaPagamento(Cartão,6,66)")}));
    // Waits: 2 s after the opening, 1 s per item, 1 s before the subtotal.
    EXPECT_EQ(bench.waiter.waits, (QList<int>{2000, 1000, 1000, 1000}));

    // After the closing the emulator has no open coupon, and the last coupon's total is 22.0, the
    // sum of both payments.
    EXPECT_FALSE(bench.ecf->couponOpen());
    EXPECT_DOUBLE_EQ(bench.ecf->lastCoupon().total, 22.0);
    const QString tape = bench.ecf->tape();
    for (const char *line : {"Pedido.....: 001245", "Cliente...: 7-JOSE DA SILVA", "CPF.......: 123.456.789-09",
                             "Endereco..: RUA A 1 CENTRO  CAMPINAS-SP", "GRATO PELA PREFERENCIA!"})
        EXPECT_TRUE(tape.contains(QString::fromUtf8(line))) << line << "\n" << tape.toStdString();
    // Item 2 is cancelled in the work table, so even its name is absent from the tape.
    EXPECT_FALSE(tape.contains(QStringLiteral("FEIJAO")));
}

// The setup leaves COO 1 open with a 1.0 item. The closing must cancel it first, so its own coupon
// is COO 2 and the day's cancelled total is that 1.0.
TEST_P(FiscalClosingDb, ACouponLeftOpenIsCancelledBeforeTheClosingOpensItsOwn)
{
    bench.ecf->openCoupon();
    bench.ecf->sellItem(QStringLiteral("99"), QStringLiteral("RESTO"), 1, 1, QStringLiteral("I"), QString());
    auto p = bench.printer(QStringLiteral("Daruma FS345"));
    ASSERT_TRUE(p->Fechamento_Fiscal(input()).ok()) << bench.prompter.texts().join(" ").toStdString();
    EXPECT_EQ(bench.ecf->coo(), 2);
    EXPECT_DOUBLE_EQ(bench.ecf->dayCancelled(), 1.0);
    // Daruma prints the product's own name, padded to 28.
    EXPECT_TRUE(
        callsOf(*p, QStringLiteral("Daruma_FI_VendeItem"))
            .contains(QStringLiteral("Daruma_FI_VendeItem(30,OLEO                        ,II,F,3,000,2,4,00,%,0)")))
        << p->callLog().join("\n").toStdString();
    // This model labels the sale number differently on the tape but pads it the same way.
    EXPECT_TRUE(bench.ecf->tape().contains(QStringLiteral("Venda.....: 001245")));
}

// A table name carrying a second statement must make the closing fail before any query runs. The
// product table must survive, and no item may be sent to the printer.
TEST_P(FiscalClosingDb, AWorkTableNameThatIsNotAnIdentifierNeverReachesSql)
{
    bench.services.workTable = QStringLiteral("Temp_Venda_X; Drop Table Produto");
    auto p = bench.printer(QStringLiteral("Bematech"));
    const FiscalResult r = p->Fechamento_Fiscal(input());
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(db().hasTable(QStringLiteral("Produto")));
    EXPECT_TRUE(callsOf(*p, QStringLiteral("Bematech_FI_VendeItemDepartamento")).isEmpty());
}

// Calls the read helpers directly. Customer 7 joins to city 1 and its type 'F' gives company()
// false, an unknown customer is NotFound, and a card without rules gives an empty list rather than
// an error.
TEST_P(FiscalClosingDb, ReadsCustomerAndCardRules)
{
    auto c = readCustomer(db(), 7);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->city, QStringLiteral("CAMPINAS"));
    EXPECT_FALSE(c->company());
    EXPECT_EQ(readCustomer(db(), 8).error().kind, Error::Kind::NotFound);
    auto rules = readCardRules(db(), 5);
    ASSERT_TRUE(rules.ok());
    EXPECT_EQ(rules->size(), 3);
    EXPECT_TRUE(readCardRules(db(), 6)->isEmpty());
}

PDV_DB_TEST_SUITE(FiscalClosingDb);
