/*
 * Tests the collection of a customer's open receivables. contasAbertas reads her rows with the
 * interest settings from lerParametrosJuros, and Cobranca keeps the screen's marks and totals over
 * those rows. repartir splits a payment among the marked rows, and linhasExtrato prints the debt
 * statement. The fixture's customer 55 has three rows against a today of 10/03/2026, while row 14
 * belongs to customer 56 and must never show in her list.
 */
#include "contastest.h"

#include "contas/baixa.h"
#include "contas/cobranca.h"
#include "contas/comprovante.h"

using namespace pdv;
using namespace pdv::contas;

namespace {

class CobrancaTest : public test::ContasTest {
protected:
    void SetUp() override
    {
        ContasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cliente(55, QStringLiteral("MARIA"));
        // Today is 10/03/2026: one 3 days late (within 5 days of grace),
        // one 10 days late, one not yet due.
        conta(11, 55, 1201, QDate(2026, 1, 7), QDate(2026, 3, 7), 100);
        conta(12, 55, 1202, QDate(2026, 1, 28), QDate(2026, 2, 28), 100);
        // There is no document number here, so the expected grid shows this row's sale as NF 77,
        // taken from N_Doc_Merc set on the next line.
        conta(13, 55, QVariant(), QDate(2026, 3, 1), QDate(2026, 4, 10), 50.55);
        run(QStringLiteral("UPDATE Contas_Receber SET N_Doc_Merc = 'NF 77' WHERE Codigo = 13"));
        conta(14, 56, 1203, QDate(2026, 1, 7), QDate(2026, 2, 7), 80);
    }
};

TEST_P(CobrancaTest, JurosPorLinhaDepoisDaCarencia)
{
    juros(3, 5);
    const ParametrosJuros p = lerParametrosJuros(db());
    EXPECT_DOUBLE_EQ(p.carencia, 5);
    // A rate of 3 % a month becomes 0,1 % a day: 3 divided by 30.
    EXPECT_DOUBLE_EQ(p.taxaDiaria, 0.1);
    auto contas = contasAbertas(db(), 55, hoje(), p);
    ASSERT_TRUE(contas.ok()) << contas.message().toStdString();
    QStringList grade;
    for (const ContaAberta &c : *contas)
        grade << QStringList{QString::number(c.codigo), c.venda, c.textoJuros(), QString::number(c.aPagar()),
                             c.atraso()}
                     .join(QLatin1Char('|'));
    // Rows come oldest due date first. Row 12 is 10 days late, so 100 × 0,1 % × 10 = 1,00 and 101
    // to pay. Row 11's 3 days stay inside the 5 of grace, and row 13 is not due, so it has no
    // interest text. The amount goes through QString::number, hence the dot in 50.55.
    EXPECT_EQ(
        grade,
        (QStringList{QStringLiteral("12|1202|1,00|101|10 dias"), QStringLiteral("11|1201|0,00|100|3 dias (Carência)"),
                     QStringLiteral("13|NF 77||50.55|NÃO")}));

    // With 10 days of grace the late one pays none either; without a
    // configuration row nothing is charged.
    juros(3, 10);
    // A delay equal to the grace, 10 of 10, still counts as grace.
    EXPECT_EQ(contasAbertas(db(), 55, hoje(), lerParametrosJuros(db()))->first().atraso(),
              QStringLiteral("10 dias (Carência)"));
    run(QStringLiteral("DELETE FROM Configuracoes_Vevizeruda"));
    const ParametrosJuros nada = lerParametrosJuros(db());
    EXPECT_EQ(nada.carencia, 0);
    EXPECT_EQ(nada.taxaDiaria, 0);
}

TEST_P(CobrancaTest, MarcasECamposDaTela)
{
    juros(3, 5);
    Cobranca c;
    c.carregar(contasAbertas(db(), 55, hoje(), lerParametrosJuros(db())).value(), false);
    // 251,55 = 100 + 100 + 50,55, plus the 1,00 of interest on row 12.
    EXPECT_EQ(c.debitoTotal(), 251.55);
    EXPECT_EQ(c.valorPago(), 0);
    c.marcarOuDesmarcarTodas(); // nothing marked: all
    EXPECT_EQ(c.marcadas().size(), 3);
    // This is the values alone; the interest is kept apart, and the amount paid follows the total
    // to pay.
    EXPECT_EQ(c.valorASerPago(), 250.55);
    EXPECT_EQ(c.juros(), 1);
    EXPECT_EQ(c.valorPago(), 251.55);
    c.marcarOuDesmarcarTodas(); // something marked: none
    EXPECT_EQ(c.marcadas().size(), 0);
    EXPECT_EQ(c.aPagar(), 0);

    // Rows 11 and 12 were issued on 07/01 and 28/01, while row 13, issued on 01/03, stays out; 201
    // = 100 + 100 + 1,00 of interest.
    c.marcarEmitidasAte(QDate(2026, 1, 28)); // issued on or before
    EXPECT_EQ(c.marcadas().size(), 2);
    EXPECT_EQ(c.aPagar(), 201);
    // Index 0 is row 12, the first in due-date order, so only row 11 stays marked and there is no
    // interest.
    c.alternar(0); // unmarking recomputes from the rows still marked
    EXPECT_EQ(c.valorASerPago(), 100);
    EXPECT_EQ(c.juros(), 0);
    EXPECT_EQ(c.valorPago(), 100);
    EXPECT_TRUE(c.alternarCodigo(12));
    // Row 14 belongs to another customer and was never loaded.
    EXPECT_FALSE(c.alternarCodigo(14));

    c.definirAcrescimo(9.5);
    // 210,5 = 100 + 100 + 1,00 of interest + 9,5 of surcharge.
    EXPECT_EQ(c.aPagar(), 210.5);
    EXPECT_EQ(c.valorPago(), 210.5);
    c.definirValorPago(150);
    EXPECT_EQ(c.residuo(), 60.5);
    c.definirValorPago(-20); // never negative
    EXPECT_EQ(c.valorPago(), 0);
    c.definirJuros(-1);
    EXPECT_EQ(c.juros(), 0);
}

TEST(RepartirTest, CadaContaComSuaParteEOTotalExato)
{
    auto contas = [](std::initializer_list<double> valores) {
        QList<ContaAberta> l;
        qint64 codigo = 1;
        for (double v : valores) {
            ContaAberta c;
            c.codigo = codigo++;
            c.valor = v;
            l << c;
        }
        return l;
    };
    struct Caso {
        const char *nome;
        QList<ContaAberta> marcadas;
        double pago, aPagar, desconto;
        QList<BaixaConta> esperado;
    };
    // Each case gives the marked rows, the amount paid, the total to pay, the discount and the
    // expected split in row order. The received shares add up to paid minus discount, and the last
    // row takes what rounding left: 100 of 300 gives 33, 33, then 100 − 66 = 34.
    const Caso casos[] = {
        {"a third each, the last takes the rounding",
         contas({100, 100, 100}),
         100,
         300,
         0,
         {{1, 33, 0}, {2, 33, 0}, {3, 34, 0}}},
        {"ten percent off two rows", contas({100, 100}), 200, 200, 20, {{1, 100, 10}, {2, 80, 20}}},
        {"a discount in R$ stays exact",
         contas({100, 100, 100}),
         300,
         300,
         10,
         {{1, 100, 3.33}, {2, 100, 3.33}, {3, 90, 10}}},
        // The rounded ratio (0,01) would give the first 9,90 and the last -2,90.
        {"never a negative share", contas({990, 10}), 7, 1000, 0, {{1, 6.93, 0}, {2, 0.07, 0}}},
    };
    for (const Caso &c : casos) {
        // In the last case the ratio 7 / 1000 = 0,007 is kept unrounded, so 990 gets 6,93 and 10
        // gets 0,07.
        const QList<BaixaConta> r = repartir(c.marcadas, c.pago, c.aPagar, c.desconto);
        EXPECT_EQ(r, c.esperado) << c.nome;
        double soma = 0;
        for (const BaixaConta &b : r) {
            EXPECT_GE(b.recebido, 0) << c.nome;
            soma += b.recebido;
        }
        EXPECT_NEAR(soma, c.pago - c.desconto, 0.001) << c.nome;
    }
}

PDV_DB_TEST_SUITE(CobrancaTest);

} // namespace

// The debt statement line by line: every receivable, the subtotal of the
// values, then the interest and the total ending at column 30.
TEST(ExtratoTest, LinhaALinha)
{
    ContaAberta a;
    a.venda = QStringLiteral("1234567890");
    a.emissao = QDate(2026, 1, 5);
    a.vencimento = QDate(2026, 2, 5);
    a.valor = 1234.5;
    a.juros = 12.35;
    ContaAberta b;
    b.venda = QStringLiteral("88");
    b.emissao = QDate(2026, 1, 6);
    b.vencimento = QDate(2026, 3, 6);
    b.valor = 100;
    // The name loses its accent and the escape character, leaving JOAO@. The sale number is cut to
    // seven characters and runs into the date. Sub total 1.334,50 = 1.234,50 + 100,00, and only
    // the first row carries interest, so the total is 1.346,85.
    const QStringList l = linhasExtrato(55, QStringLiteral("JOÃO\x1b@"), {a, b});
    EXPECT_EQ(l,
              (QStringList{QString(), QStringLiteral("DEBITO DO CLIENTE     55-JOAO@"), QString(), QString(),
                           QStringLiteral("Venda  Emissao           Valor     Vencimento"),
                           QStringLiteral("123456705/01/2026     1.234,50     05/02/2026"),
                           QStringLiteral("88     06/01/2026       100,00     06/03/2026"), QString(),
                           QStringLiteral("       SUB TOTAL      1.334,50     "),
                           QStringLiteral("       JUROS             12,35"),
                           QStringLiteral("       TOTAL          1.346,85")}));
}
