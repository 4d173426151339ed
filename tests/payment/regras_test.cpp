// The payment rules without widgets or database: due dates on the same day
// of the month, the cheque list, card lines, the plan grid, the amount in
// words.

#include "payment/cartaolista.h"
#include "payment/chequelista.h"
#include "payment/extenso.h"
#include "payment/planos.h"
#include "payment/vencimentos.h"

#include <gtest/gtest.h>

using namespace pdv::payment;

namespace {

// Takes day, month and year in that order, with the year defaulting to 2025; QDate itself takes
// year, month, day, so d(30, 1) is 30 January 2025.
QDate d(int dia, int mes, int ano = 2025)
{
    return QDate(ano, mes, dia);
}

// One row of the same-day table: the start date, the day offsets of the plan's terms, and the
// exact dates vencimentosPlano must return when its third argument is true.
struct CasoMesmoDia {
    QDate hoje;
    QList<int> dias;
    QList<QDate> esperado;
};

} // namespace

TEST(Vencimentos, MesmoDiaFallsOnTheNearestDateOfTheAnchorDay)
{
    // For example, from 30 January 2025 plain counting puts +30 on 1 March (see the next test),
    // but the expected same-day list starts on 28 February, so no month is left without a term.
    const QList<CasoMesmoDia> casos = {
        // The plan's terms land on the first of each month, never twice in March.
        {d(1, 3), {0, 30, 60}, {d(1, 3), d(1, 4), d(1, 5)}},
        // From the 30th the anchor is the 28th; February is not skipped.
        {d(30, 1), {30, 60, 90}, {d(28, 2), d(28, 3), d(28, 4)}},
        {d(30, 1), {0, 30, 60}, {d(28, 1), d(28, 2), d(28, 3)}},
        {d(15, 1), {0, 30, 60}, {d(15, 1), d(15, 2), d(15, 3)}},
        // Cheques keep the day of the payment (the credit window anchors on its first due date).
        {d(15, 1), {30, 60, 90}, {d(15, 2), d(15, 3), d(15, 4)}},
        {d(10, 1), {0, 30, 60}, {d(10, 1), d(10, 2), d(10, 3)}},
        // Terms closer than a month never share a date.
        {d(10, 1), {0, 7, 14}, {d(10, 1), d(10, 2), d(10, 3)}},
        // 31/12 into a leap February.
        {d(31, 12, 2023), {30, 60}, {d(28, 1, 2024), d(28, 2, 2024)}},
    };
    // Each case is checked twice: against its expected list, and for dates that strictly increase.
    // The start date is streamed into the message so a failure names its row.
    for (const CasoMesmoDia &c : casos) {
        const QList<QDate> datas = vencimentosPlano(c.hoje, c.dias, true);
        EXPECT_EQ(datas, c.esperado) << c.hoje.toString("dd/MM/yyyy").toStdString();
        // This check is independent of the table, so two terms falling on the same date fail even
        // if an expected row were written wrong.
        for (int i = 1; i < datas.size(); ++i)
            EXPECT_LT(datas[i - 1], datas[i]);
    }
}

TEST(Vencimentos, WithoutMesmoDiaTheDatesAreTodayPlusTheDays)
{
    // With false the offsets are plain day counts: 30 Jan + 30 = 1 Mar, because February 2025 has
    // 28 days, and 30 Jan + 60 = 31 Mar.
    EXPECT_EQ(vencimentosPlano(d(30, 1), {0, 30, 60}, false), (QList<QDate>{d(30, 1), d(1, 3), d(31, 3)}));
}

TEST(ChequeLista, PreparedChequesAddUpToWhatIsStillToPay)
{
    // Each pair is a day offset and a share; the sale is 100 and the start date 10 January.
    const QList<DiaPlano> plano = {{0, 33.33}, {30, 33.33}, {60, 33.34}};
    const QList<ChequeLinha> c = ChequeLista::preparar(plano, d(10, 1), 100, false);
    ASSERT_EQ(c.size(), 3);
    EXPECT_DOUBLE_EQ(c[0].valor, 33.33);
    EXPECT_DOUBLE_EQ(c[1].valor, 33.33);
    EXPECT_DOUBLE_EQ(c[2].valor, 33.34);
    // 10 Jan + 30 days = 9 Feb, so with false the cheque dates are plain day counts, as in the
    // plain-date test above.
    EXPECT_EQ(c[1].vencimento, d(9, 2));
    // Codes and cheque numbers both count from 1. A new line starts with the blank-document
    // constant and bank 0.
    EXPECT_EQ(c[2].codigo, 3);
    EXPECT_EQ(c[2].cheque, 3);
    EXPECT_EQ(c[0].cpf, kCpfEmBranco);
    EXPECT_EQ(c[0].banco, 0);

    // Shares that do not divide evenly: the last cheque takes the difference.
    const QList<ChequeLinha> tres = ChequeLista::preparar({{0, 33.3}, {30, 33.3}, {60, 33.3}}, d(10, 1), 100, false);
    // 3 × 33.3 = 99.9, so the last cheque gets 100 − 66.6 = 33.4 and the sum matches the 100 still
    // to pay.
    EXPECT_DOUBLE_EQ(tres[0].valor + tres[1].valor + tres[2].valor, 100.0);
    EXPECT_DOUBLE_EQ(tres[2].valor, 33.4);
}

TEST(ChequeLista, WritingRemovingAndRenumbering)
{
    // gravar accepts only a code already in the list, which rewrites it, or the next free one.
    // With two lines, code 5 is refused and the count stays at 2.
    ChequeLista l;
    ChequeLinha a;
    a.codigo = 1;
    a.valor = 50;
    EXPECT_TRUE(l.gravar(a));
    ChequeLinha b = a;
    b.codigo = 2;
    b.valor = 25.5;
    EXPECT_TRUE(l.gravar(b));
    EXPECT_DOUBLE_EQ(l.total(), 75.5);
    b.codigo = 5; // neither an existing cheque nor the next one
    EXPECT_FALSE(l.gravar(b));
    EXPECT_EQ(l.quantidade(), 2);
    a.valor = 60; // rewriting cheque 1
    EXPECT_TRUE(l.gravar(a));
    EXPECT_DOUBLE_EQ(l.cheque(1)->valor, 60.0);
    // Removing cheque 1 renumbers the rest, so the 25.5 cheque becomes code 1 and the next number
    // falls back to 2.
    EXPECT_TRUE(l.remover(1));
    ASSERT_EQ(l.quantidade(), 1);
    EXPECT_EQ(l.linhas()[0].codigo, 1);
    EXPECT_DOUBLE_EQ(l.linhas()[0].valor, 25.5);
    EXPECT_EQ(l.proximoNumero(), 2);
}

TEST(ChequeLista, WholeNumbersOfTheBankFields)
{
    // Only leading digits count: "12345-6" gives 12345, leading zeros drop out, and empty text or
    // text starting with a letter gives 0.
    EXPECT_EQ(numeroInteiro(QStringLiteral("001")), 1);
    EXPECT_EQ(numeroInteiro(QStringLiteral("12345-6")), 12345);
    EXPECT_EQ(numeroInteiro(QString()), 0);
    EXPECT_EQ(numeroInteiro(QStringLiteral("X12")), 0);
    EXPECT_EQ(numeroInteiro(QStringLiteral("000123")), 123);
}

TEST(ChequeLista, PersonByTheLengthOfTheDocumentText)
{
    // The formatted CPF is 14 characters and gives "F"; the formatted CNPJ is 18 characters and
    // gives "J".
    ChequeLinha c;
    c.cpf = QStringLiteral("123.456.789-09");
    EXPECT_EQ(c.pessoa(), QStringLiteral("F"));
    c.cpf = QStringLiteral("12.345.678/0001-95");
    EXPECT_EQ(c.pessoa(), QStringLiteral("J"));
}

TEST(CartaoLista, ACardTypeAlreadyListedTakesTheNewValue)
{
    // A second VISA line with code 5 replaces 100 with 70, and the zero-valued ELO line is not
    // kept. That leaves 70 + 30 = 100, and after row 0 is removed, 30.
    CartaoLista l;
    l.lancar({5, QStringLiteral("VISA"), 100});
    l.lancar({6, QStringLiteral("MASTER"), 30});
    l.lancar({5, QStringLiteral("VISA"), 70});
    l.lancar({7, QStringLiteral("ELO"), 0});
    ASSERT_EQ(l.linhas().size(), 2);
    EXPECT_DOUBLE_EQ(l.linhas()[0].valor, 70.0);
    EXPECT_DOUBLE_EQ(l.total(), 100.0);
    l.removerLinha(0);
    EXPECT_DOUBLE_EQ(l.total(), 30.0);
}

TEST(Extenso, AmountsInWords)
{
    // The singular is used for exactly one real or one centavo, and zero or a negative value gives
    // an empty string.
    const QList<std::pair<double, QString>> casos = {
        {1234.56, QStringLiteral("Um Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos")},
        {1.00, QStringLiteral("Um Real")},
        {100.00, QStringLiteral(" Cem  Reais")},
        {2000000.00, QStringLiteral("Dois Milhões Reais")},
        {0.45, QStringLiteral("Quarenta e Cinco Centavos")},
        {21.01, QStringLiteral("Vinte e Um Reais e Um Centavo")},
        {110.00, QStringLiteral("Cento e Dez Reais")},
        {1000.00, QStringLiteral("Um Mil Reais")},
        {0, QString()},
        {-5, QString()},
    };
    for (const auto &[valor, texto] : casos)
        EXPECT_EQ(Valor_Por_Extenso(valor), texto) << valor;
}

TEST(GradePlanos, ModelOneShowsEachInstallmentWithItsInterest)
{
    // In the expected cells, the two numbers after each description decide the rate: (3, 2) raises
    // every share by 2 %, (2, 5) fills Desconto, and (1, 10) fills Acrésc.
    CategoriaPlanos c{1, QStringLiteral("Crediário"), {}};
    c.planos << Plano{3, QStringLiteral("Entrada + 2"), 3, 2, {{0, 40}, {30, 30}, {60, 30}}};
    c.planos << Plano{4, QStringLiteral("A vista"), 2, 5, {{0, 100}}};
    c.planos << Plano{5, QStringLiteral("30/60/90"), 1, 10, {{30, 33.33}, {60, 33.33}, {90, 33.34}}};
    // Model 1, per the test name, on a total of 100 with the third option off.
    const GradePlanos g = montarGrade({c}, OpcoesGrade{1, 100, false, 0});

    EXPECT_EQ(g.titulos,
              (QStringList{"Código", "Descrição", "Parcelas", "Desconto(%)", "Acrésc.(%)", "Entrada", "Parc 1",
                           "Parc 2", "Parc 3"}));
    // One heading row for the category, with its name upper-cased, then one row per plan in the
    // order added.
    ASSERT_EQ(g.linhas.size(), 4);
    EXPECT_TRUE(g.linhas[0].cabecalho);
    EXPECT_EQ(g.linhas[0].celulas[1], QStringLiteral("CREDIÁRIO"));
    // 2 % interest on every installment.
    EXPECT_EQ(g.linhas[1].celulas.mid(0, 8),
              (QStringList{"3", "Entrada + 2    ", "1 + 2", "", "", "40,80", "30,60", "30,60"}));
    // A 5 % discount on 100 shows the immediate share as 95,00.
    EXPECT_EQ(g.linhas[2].celulas.mid(2, 4), (QStringList{"1 + 0", "5,00", "", "95,00"}));
    // With a 10 % surcharge, 33.33 × 1.10 = 36.663 shows as 36,66 and 33.34 × 1.10 = 36.674 as
    // 36,67.
    EXPECT_EQ(g.linhas[3].celulas.mid(2, 7), (QStringList{"0 + 3", "", "10,00", "", "36,66", "36,66", "36,67"}));
    // The plan with code 5 sits in row 3 because the heading row counts.
    EXPECT_EQ(g.linhaDoPlano(5), 3);
}

TEST(GradePlanos, ModelTwoShowsTheInstallmentValueAndTotal)
{
    CategoriaPlanos c{1, QStringLiteral("Cartões"), {}};
    c.planos << Plano{5, QStringLiteral("3x"), 0, 0, {{30, 33.33}, {60, 33.33}, {90, 33.34}}};
    c.planos << Plano{6, QStringLiteral("A vista"), 0, 0, {{0, 100}}};
    // In the cash-price mode there are no headings and the single immediate
    // payment is shown at the cash price.
    const GradePlanos g = montarGrade({c}, OpcoesGrade{2, 100, true, 10});
    ASSERT_EQ(g.linhas.size(), 2);
    EXPECT_EQ(g.titulos.mid(5), (QStringList{"Valor Parcelas", "Total"}));
    // The value column shows the first share, 33,33, and the total is 100,00.
    EXPECT_EQ(g.linhas[0].celulas.mid(2), (QStringList{"0 + 3", "", "", "33,33", "100,00"}));
    // 100 less 10 % = 90,00, shown both as the share and as the total.
    EXPECT_EQ(g.linhas[1].celulas.mid(2), (QStringList{"1 + 0", "", "", "90,00", "90,00"}));
}
