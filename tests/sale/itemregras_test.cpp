/*
 * Tests the pure sale rules and the two scale readers against fixed inputs. Money helpers take a
 * quantity, price, percentage or factor and a number of decimals and return a rounded value. The
 * parsers for labels, the asterisk quantity, codes, tax codes, units and Toledo replies return an
 * empty optional when the input is refused. The Filizola case instead drives a BalancaFilizola
 * through a PcScaleEmulador whose status queue, weights and init flag the test sets before each
 * ler() call.
 */
#include "sale/balancafilizola.h"
#include "sale/balancatoledo.h"
#include "sale/itemregras.h"

#include <gtest/gtest.h>

using namespace pdv::sale;

// Item totals to the cent: the five-decimal step, then rounding or cutting.
TEST(ItemMoney, TotalsRoundHalfAwayOrCutWhenTruncating)
{
    struct Caso {
        double q, u;
        bool truncar;
        double esperado;
    };
    // Each case is quantity, unit price, truncation flag and the expected total at 2 decimals:
    // 1.234 × 7.50 = 9.255 becomes 9.26 when rounding and 9.25 when cutting, and 2.5 × 1.99 =
    // 4.975 becomes 4.98 or 4.97.
    const Caso casos[] = {
        {1.234, 7.50, false, 9.26}, // 9,255 rounds up, not down through binary error
        {1.234, 7.50, true, 9.25}, // a pump fuelling cuts
        {3, 3.33, false, 9.99},     {0.333, 2.99, false, 1.00}, // 0,99567
        {2.5, 1.99, false, 4.98}, // 4,975
        {2.5, 1.99, true, 4.97},    {10, 0.1, false, 1.00},     {1.005, 1, false, 1.01},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(totalItem(c.q, c.u, c.truncar, 2), c.esperado) << c.q << " x " << c.u;
}

TEST(ItemMoney, TypedTotalGivesTheFirstQuantityThatReachesIt)
{
    // 10 / 3 = 3.3333…, but 3.333 × 3 = 9.999 falls short of 10, so the answer is rounded up to
    // 3.334, the first quantity at 3 decimals that reaches the total.
    EXPECT_DOUBLE_EQ(quantidadePorTotal(10.00, 3.00, 3), 3.334);
    EXPECT_DOUBLE_EQ(quantidadePorTotal(12.34, 10.00, 3), 1.234);
    EXPECT_DOUBLE_EQ(quantidadePorTotal(9.99, 3.33, 3), 3.0);
    // A zero total or a zero unit price gives quantity 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(quantidadePorTotal(0, 3.00, 3), 0);
    EXPECT_DOUBLE_EQ(quantidadePorTotal(10, 0, 3), 0);
}

TEST(ItemMoney, CashDiscountAndFactor)
{
    EXPECT_DOUBLE_EQ(precoComDesconto(10.00, 0, 2), 10.00);
    EXPECT_DOUBLE_EQ(precoComDesconto(10.00, 5, 2), 9.50);
    // 3.33 less 10% is 2.997, which rounds up to 3.00; 2.35 × 1.5 below is 3.525, which rounds up
    // to 3.53.
    EXPECT_DOUBLE_EQ(precoComDesconto(3.33, 10, 2), 3.00); // 2,997
    EXPECT_DOUBLE_EQ(precoComFator(2.35, 1.5, 2), 3.53); // 3,525
}

TEST(WeighedLabel, PriceOrWeightInTheCode)
{
    // In mode 0 the first seven characters become the lookup code, and the five digits after them
    // ("01234") are read as the price 12.34.
    auto preco = lerEtiqueta(QStringLiteral("2001234012345"), 0);
    ASSERT_TRUE(preco);
    EXPECT_EQ(preco->codigoBusca, QStringLiteral("2001234"));
    EXPECT_TRUE(preco->precoNoCodigo);
    EXPECT_DOUBLE_EQ(preco->valor, 12.34);

    // In mode 1 the same five digits are read as a weight with three decimals, 1.234, and no price
    // is taken from the code.
    auto peso = lerEtiqueta(QStringLiteral("2001234012345"), 1);
    ASSERT_TRUE(peso);
    EXPECT_FALSE(peso->precoNoCodigo);
    EXPECT_DOUBLE_EQ(peso->peso, 1.234);

    auto zero = lerEtiqueta(QStringLiteral("0001234099990"), 0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->codigoBusca, QStringLiteral("0001234099990")); // "0" labels are looked up whole
    EXPECT_DOUBLE_EQ(zero->valor, 99.99);

    // Refused labels: one that starts with neither 2 nor 0, one only 12 characters long, one with
    // a letter among the digits, and one carrying quoted SQL text.
    for (const char *nao : {"7891000100103", "200123401234", "20012340123A5", "2' OR '1'='1"})
        EXPECT_FALSE(lerEtiqueta(QString::fromLatin1(nao), 0)) << nao;
}

TEST(ProductField, AsteriskQuantity)
{
    struct Caso {
        const char *texto;
        double q;
        const char *resto;
    };
    // A number before the asterisk becomes the quantity, with a comma as the decimal mark. A
    // non-number, 20000 or an empty prefix falls back to 1, while an explicit 0 is kept. The text
    // after the asterisk is the remainder.
    const Caso casos[] = {{"3*", 3, ""},       {"0*123", 0, "123"}, {"2,5*7891", 2.5, "7891"},
                          {"ABC*12", 1, "12"}, {"20000*5", 1, "5"}, {"*", 1, ""}};
    for (const Caso &c : casos) {
        auto a = separarAsterisco(QString::fromLatin1(c.texto));
        ASSERT_TRUE(a) << c.texto;
        EXPECT_DOUBLE_EQ(a->quantidade, c.q) << c.texto;
        EXPECT_EQ(a->resto, QString::fromLatin1(c.resto)) << c.texto;
    }
    // Without an asterisk nothing is split off.
    EXPECT_FALSE(separarAsterisco(QStringLiteral("123")));
}

TEST(ProductField, CodesAreNumbersOnlyWhenAllDigits)
{
    EXPECT_EQ(codigoNumerico(QStringLiteral("123")), 123);
    EXPECT_EQ(codigoNumerico(QStringLiteral("7891000100103")), 7891000100103LL);
    // Only an unsigned string made entirely of digits is accepted; the 19-digit string is refused
    // even though it fits in a qint64.
    for (const char *nao : {"", "12AB", "1' OR '1'='1", "1;DROP TABLE Produto", "-5", "1234567890123456789"})
        EXPECT_FALSE(codigoNumerico(QString::fromLatin1(nao))) << nao;
    // The shop's own bar code: 10 characters, the code in positions 3 to 6.
    EXPECT_EQ(codigoEspecifico(QStringLiteral("99012345XX"), 10, 3, 4), 123);
    // A code of the wrong length (9 instead of 10) or with letters inside the four-character
    // window is refused.
    EXPECT_FALSE(codigoEspecifico(QStringLiteral("9901234XX"), 10, 3, 4));
    EXPECT_FALSE(codigoEspecifico(QStringLiteral("99AB2345XX"), 10, 3, 4));
}

TEST(TaxCodes, MappedForEachModel)
{
    struct Caso {
        const char *modelo, *taxa, *esperado;
    };
    // The rate is matched without regard to case ("ii" maps like "II"), an empty rate gets each
    // model's default, an unknown model gives an empty result, and "<< nenhuma >>" passes the rate
    // through unchanged.
    const Caso casos[] = {
        {"bematech", "", "I1"},
        {"bematech térmica", "ii", "I1"},
        {"bematech", "T01", "T01"},
        {"sweda", "II", "I"},
        {"sweda", "", "I"},
        {"sweda", "F", "F"},
        {"elgin", "i", "I00"},
        {"elgin", "F1", "F00"},
        {"elgin", "n", "N00"},
        {"elgin", "1", "T01"},
        {"elgin", "17", "T17"},
        {"elgin", "", "I00"},
        {"elgin térmica", "II", "-3"},
        {"elgin térmica", "F", "-2"},
        {"elgin térmica", "N", "-3"},
        {"schalter", "", "00"},
        {"schalter", "T1", "T1"},
        {"daruma fs345", "I", "II"},
        {"daruma fs345", "", "I"},
        {"corisco", "", ""},
        {"<< nenhuma >>", "F", "F"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(taxaParaModelo(QString::fromUtf8(c.modelo), QString::fromLatin1(c.taxa)),
                  QString::fromLatin1(c.esperado))
            << c.modelo << " " << c.taxa;
}

TEST(Units, OnlyTheFractionalUnitsTakeFractions)
{
    // Units are matched whole against the pipe-separated list, ignoring case.
    const QString lista = QStringLiteral("kg|lt|litro|kilo|mt|metro");
    EXPECT_TRUE(unidadeFracionaria(QStringLiteral("KG"), lista));
    EXPECT_TRUE(unidadeFracionaria(QStringLiteral("Litro"), lista));
    EXPECT_FALSE(unidadeFracionaria(QStringLiteral("UN"), lista));
    EXPECT_FALSE(unidadeFracionaria(QStringLiteral("g"), lista)); // no part of a word
    EXPECT_TRUE(temFracao(2.5));
    EXPECT_FALSE(temFracao(3));
}

TEST(ToledoScale, AnswersAndGarbledAnswers)
{
    // The reply is a leading STX byte followed by a weight written as six characters with a dot.
    // The STX and the trailing CR may each be missing.
    EXPECT_DOUBLE_EQ(*lerRespostaToledo(QByteArray("\x02"
                                                   "01.250")),
                     1.25);
    EXPECT_DOUBLE_EQ(*lerRespostaToledo(QByteArray("01.250\r")), 1.25); // STX missing
    EXPECT_DOUBLE_EQ(*lerRespostaToledo(QByteArray("\x02"
                                                   "12.005\r")),
                     12.005);
    // Refused replies: an empty reply, a letter in place of a digit, too few characters, carriage
    // returns in place of digits, and a stray letter after the dot.
    for (const QByteArray &mau : {QByteArray(),
                                  QByteArray("\x02"
                                             "0A.250"),
                                  QByteArray("\x02"
                                             "01.2"),
                                  QByteArray("\x02"
                                             "\r\r\r\r\r\r"),
                                  QByteArray("\x02"
                                             "01.2X0")})
        EXPECT_FALSE(lerRespostaToledo(mau)) << mau.toHex().constData();
}

TEST(FilizolaScale, StatusesAndWeights)
{
    PcScaleEmulador lib;
    BalancaFilizola balanca(lib, 3);
    ASSERT_TRUE(balanca.inicializar());

    // With the status queue 1, 1, 2, a single ler() reads three times and turns the raw 1250 into
    // 1.25.
    lib.status = {1, 1, 2};
    lib.peso = 1250;
    LeituraBalanca l = balanca.ler();
    EXPECT_TRUE(l.ok);
    EXPECT_DOUBLE_EQ(l.quantidade, 1.25);
    EXPECT_EQ(lib.leituras, 3);

    // A lone status 1 ends the reading as a failure with the "oscillating" message, the retry
    // prompt and the "Aviso" title.
    lib.status = {1};
    l = balanca.ler();
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.mensagem, QStringLiteral("Peso oscilando."));
    EXPECT_EQ(l.nome, QStringLiteral("Peso oscilando. Tente novamente"));
    EXPECT_EQ(l.titulo, QStringLiteral("Aviso"));

    // With status 2 and a zero main weight, the alternative weight is used: 500 comes back as 0.5.
    lib.status = {2};
    lib.peso = 0;
    lib.pesoAlternativo = 500;
    l = balanca.ler();
    EXPECT_TRUE(l.ok);
    EXPECT_DOUBLE_EQ(l.quantidade, 0.5);

    // When both weights are zero the reading fails with the "no weight" message.
    lib.pesoAlternativo = 0;
    l = balanca.ler();
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.mensagem, QStringLiteral("Balança sem peso !!!"));
    EXPECT_EQ(l.nome, QStringLiteral("Balança sem peso. Tente novamente"));

    lib.status = {3};
    l = balanca.ler();
    EXPECT_EQ(l.mensagem, QStringLiteral("Sobrecarga no peso ou falta bandeja."));
    // Status codes are mapped to fixed texts, and an unknown code such as 9 gets the generic read
    // error.
    EXPECT_EQ(textoStatusFilizola(-1), QStringLiteral("O número da balança deve ser de 0 a 7."));
    EXPECT_EQ(textoStatusFilizola(4), QStringLiteral("Licença de software não encontrada."));
    EXPECT_EQ(textoStatusFilizola(9), QStringLiteral("Erro ao ler a balança."));

    // Once the emulator refuses to initialise, inicializar() reports false.
    lib.inicializa = false;
    EXPECT_FALSE(balanca.inicializar());
}
