#include "ui/fields.h"

#include "platform/prompter.h"

#include "scriptedprompter.h"

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::ui;

namespace {

struct FormatCase {
    QVariant value;
    int decimals;
    QString expected;
};

} // namespace

TEST(FormatarNumero, BrazilianFormatWithExactHalfAwayRounding)
{
    const QList<FormatCase> cases = {
        {QStringLiteral(""), 2, QStringLiteral("0,00")},
        {1234567.891, 2, QStringLiteral("1.234.567,89")},
        {1234.5, 2, QStringLiteral("1.234,50")},
        {QStringLiteral("1234,5"), 2, QStringLiteral("1.234,50")},
        {2.675, 2, QStringLiteral("2,68")}, // 2,67499999... as a double
        {1.005, 2, QStringLiteral("1,01")}, // 1,00499999... as a double
        {QStringLiteral("2,675"), 2, QStringLiteral("2,68")},
        {-1234.5, 2, QStringLiteral("-1.234,50")},
        {-2.675, 2, QStringLiteral("-2,68")}, // away from zero on the negative side too
        {-0.001, 2, QStringLiteral("0,00")}, // no "-0,00"
        {0.995, 2, QStringLiteral("1,00")}, // carry into the whole part
        {999999.995, 2, QStringLiteral("1.000.000,00")},
        {12, 3, QStringLiteral("12,000")},
        {QStringLiteral("abc"), 2, QStringLiteral("0,00")},
        {QVariant(), 2, QStringLiteral("0,00")},
        {100, 2, QStringLiteral("100,00")},
        {QStringLiteral("1.234,56"), 1, QStringLiteral("1.234,6")},
        // No decimals: the fraction is dropped, never rounded.
        {2.5, 0, QStringLiteral("2")},
        {2.99, 0, QStringLiteral("2")},
        {-2.5, 0, QStringLiteral("-2")},
        {-0.5, 0, QStringLiteral("0")},
        {QStringLiteral("2,5"), 0, QStringLiteral("2")},
        {1234567.0, 0, QStringLiteral("1234567")},
        {QStringLiteral(""), 0, QStringLiteral("0")},
        {QStringLiteral("xyz"), 0, QStringLiteral("0")},
        // A grouped text read by the plain-number rule keeps its old reading.
        {QStringLiteral("1.234"), 0, QStringLiteral("1,234")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formatar_Numero(c.value, c.decimals), c.expected)
            << c.value.toString().toStdString() << " with " << c.decimals;
}

TEST(ValorNumerico, ReadsTheBrazilianWayWhateverTheLocale)
{
    const QList<QPair<QString, double>> cases = {
        {QStringLiteral("1.234,56"), 1234.56},
        {QStringLiteral("-3,5"), -3.5},
        {QStringLiteral("12"), 12},
        {QStringLiteral("12.5"), 125}, // "." groups thousands
        {QStringLiteral(" 7,25 "), 7.25},
        {QStringLiteral(",5"), 0.5},
        {QStringLiteral("5,"), 5},
        {QStringLiteral("+2"), 2},
        {QStringLiteral(""), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("1,2,3"), 0},
        {QStringLiteral("1,2.3"), 0},
        {QStringLiteral(","), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("R$ 5"), 0},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_DOUBLE_EQ(Valor_Numerico(text), expected) << text.toStdString();

    EXPECT_TRUE(isNumeric(QStringLiteral("1.234,56")));
    EXPECT_FALSE(isNumeric(QStringLiteral("")));
    EXPECT_FALSE(isNumeric(QStringLiteral("1e5")));
}

TEST(ValorNumerico, ResetsTheCallersTextWhenNotNumeric)
{
    QString bad = QStringLiteral("12a");
    EXPECT_EQ(Valor_Numerico(&bad), 0.0);
    EXPECT_EQ(bad, QStringLiteral("0"));
    QString good = QStringLiteral("1.000,5");
    EXPECT_EQ(Valor_Numerico(&good), 1000.5);
    EXPECT_EQ(good, QStringLiteral("1.000,5"));
    QString empty;
    EXPECT_EQ(Valor_Numerico(&empty), 0.0);
    EXPECT_EQ(empty, QStringLiteral("0"));
}

TEST(ValorSql, PlainDecimalPointAndNeverRawText)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral(""), QStringLiteral("0")},
        {QStringLiteral("   "), QStringLiteral("0")},
        {QStringLiteral(","), QStringLiteral("0")},
        {QStringLiteral("1.234,5"), QStringLiteral("1234.5")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("-3,25"), QStringLiteral("-3.25")},
        {QStringLiteral("1.234,567"), QStringLiteral("1234.567")},
        {QStringLiteral("0,00005"), QStringLiteral("0.0001")}, // four decimals, rounded
        {QStringLiteral("2,12344"), QStringLiteral("2.1234")},
        {QStringLiteral("007"), QStringLiteral("7")},
        {QStringLiteral("-0,00001"), QStringLiteral("0")},
        // Not a number: "0", never the text itself.
        {QStringLiteral("1; DROP TABLE Venda"), QStringLiteral("0")},
        {QStringLiteral("abc"), QStringLiteral("0")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Valor_SQL(text), expected) << text.toStdString();
}

TEST(Arredondar, ExactAtTheDecimalPlaces)
{
    struct Case {
        double value;
        int decimals;
        double rounded;
        double truncated;
    };
    const QList<Case> cases = {
        {7.50 * 1.234, 2, 9.26, 9.25}, // 9,255 held as 9,25499999...
        {3 * 0.1, 2, 0.30, 0.30}, // 0,30000000000000004 is not 0,29
        {10.0 / 3, 3, 3.333, 3.333},
        {2.675, 2, 2.68, 2.67},
        {1.005, 2, 1.01, 1.00},
        {-2.675, 2, -2.68, -2.67}, // away from zero, toward zero
        {0.1 + 0.2, 1, 0.3, 0.3},
        {1.15 * 100, 0, 115, 115}, // 114,99999999999999 read as 115
        {123456789.255, 2, 123456789.26, 123456789.25},
        {19.999, 0, 20, 19},
        {0.0, 2, 0.0, 0.0},
        {2.5, 0, 3, 2},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(Arredondar(c.value, c.decimals), c.rounded) << c.value << " at " << c.decimals;
        EXPECT_DOUBLE_EQ(Truncar(c.value, c.decimals), c.truncated) << c.value << " at " << c.decimals;
    }
}

TEST(Arredondar, SumOfRoundedItemsHasNoDrift)
{
    double total = 0;
    for (int i = 0; i < 1000; ++i)
        total = Arredondar(total + Arredondar(0.1 * 3, 2), 2);
    EXPECT_EQ(Formatar_Numero(total, 2), QStringLiteral("300,00"));
    EXPECT_DOUBLE_EQ(total, 300.0);
}

TEST(Apostrofo, BecomesLeftQuotationMark)
{
    EXPECT_EQ(Trocar_Apostrofo(QStringLiteral("D'Ávila 'X'")), QStringLiteral("D\u2018Ávila \u2018X\u2018"));
    EXPECT_EQ(Trocar_Apostrofo(QStringLiteral("sem \"aspas\"")), QStringLiteral("sem \"aspas\""));
}

TEST(SemControle, StripsEveryControlCharacter)
{
    const QString hostile = QStringLiteral("CAFE\x1b"
                                           "d\x01\r\nPAO\x7f\tX");
    EXPECT_EQ(semControle(hostile), QStringLiteral("CAFEdPAOX"));
    EXPECT_EQ(semControle(QStringLiteral("AÇÃO nº 5")), QStringLiteral("AÇÃO nº 5"));
    // The C1 range (0x80-0x9F): commands to a printer taking 8-bit bytes.
    EXPECT_EQ(semControle(QStringLiteral("ABCDE F")), QStringLiteral("ABCDE F"));
}

TEST(RemoverAcentos, PortugueseAccentsOffOthersKept)
{
    EXPECT_EQ(Remover_Acentos(QStringLiteral("AÇÃO nº 5")), QStringLiteral("ACAO no 5"));
    EXPECT_EQ(Remover_Acentos(QStringLiteral("áàâãéèêíìîóòôõúùûçÁÀÂÃÉÈÊÍÌÎÓÒÔÕÚÙÛÇºª")),
              QStringLiteral("aaaaeeeiiioooouuucAAAAEEEIIIOOOOUUUCoa"));
    EXPECT_EQ(Remover_Acentos(QStringLiteral("äëïöü Ñ")), QStringLiteral("äëïöü Ñ"));
}

TEST(CpfCnpj, ValidDocumentsAreRewrittenPunctuated)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("12345678909"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("123.456.789-09"), QStringLiteral("123.456.789-09")},
        {QStringLiteral(" 529 982 247 25 "), QStringLiteral("529.982.247-25")},
        {QStringLiteral("11111111111"), QStringLiteral("111.111.111-11")}, // all equal: no other check
        {QStringLiteral("12345678000195"), QStringLiteral("12.345.678/0001-95")},
        {QStringLiteral("11.222.333/0001-81"), QStringLiteral("11.222.333/0001-81")},
    };
    for (const auto &[typed, shown] : cases) {
        ScriptedPrompter prompter;
        QString text = typed;
        EXPECT_TRUE(Validar_CPF_CNPJ(text, &prompter)) << typed.toStdString();
        EXPECT_EQ(text, shown);
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_TRUE(cpfCnpjValido(typed));
    }
}

TEST(CpfCnpj, WrongCheckDigitsAreReportedOtherLengthsSilently)
{
    struct Case {
        QString typed;
        QString message; // empty: no message
    };
    const QList<Case> cases = {
        {QStringLiteral("123.456.789-00"), QStringLiteral("CPF Digitado Errado!")},
        {QStringLiteral("12345678919"), QStringLiteral("CPF Digitado Errado!")},
        {QStringLiteral("11.222.333/0001-80"), QStringLiteral("CNPJ Digitado Errado!")},
        {QStringLiteral("1234567890"), QString()}, // 10 digits
        {QStringLiteral("123456789012"), QString()}, // 12 digits
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        ScriptedPrompter prompter;
        QString text = c.typed;
        EXPECT_FALSE(Validar_CPF_CNPJ(text, &prompter)) << c.typed.toStdString();
        EXPECT_EQ(text, c.typed); // left as typed
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.shown.isEmpty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_EQ(prompter.shown[0].text, c.message);
            EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Atenção"));
            EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
        }
        // Without a prompter the answer is the same and nothing breaks.
        QString again = c.typed;
        EXPECT_FALSE(Validar_CPF_CNPJ(again, nullptr));
    }
}

TEST(CpfCnpj, MaskFillsFromTheLeft)
{
    EXPECT_EQ(Mascara_CPF_CNPJ(QString(), true), QStringLiteral("___.___.___-__"));
    EXPECT_EQ(Mascara_CPF_CNPJ(QStringLiteral("  "), false), QStringLiteral("__.___.___/____-__"));
    EXPECT_EQ(Mascara_CPF_CNPJ(QStringLiteral("12345678909"), true), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(Mascara_CPF_CNPJ(QStringLiteral("1234"), true), QStringLiteral("123.4__.___-__"));
    EXPECT_EQ(Mascara_CPF_CNPJ(QStringLiteral("12345678000195"), false), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(Mascara_CPF_CNPJ(QStringLiteral("123456789012345"), true), QStringLiteral("123.456.789-01"));
}

TEST(CompletarAno, TwoDigitYearsTakeTheirCentury)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("05/03/07__"), QStringLiteral("05/03/2007")},
        {QStringLiteral("05/03/98__"), QStringLiteral("05/03/1998")},
        {QStringLiteral("01/01/20__"), QStringLiteral("01/01/2020")},
        {QStringLiteral("01/01/21__"), QStringLiteral("01/01/1921")},
        {QStringLiteral("01/01/00__"), QStringLiteral("01/01/2000")},
        {QStringLiteral("01/01/____"), QStringLiteral("01/01/____")}, // no year typed
        {QStringLiteral("01/01/2021"), QStringLiteral("01/01/2021")}, // whole year
        {QStringLiteral("__/__/____"), QStringLiteral("__/__/____")},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(Completar_Ano(typed), expected) << typed.toStdString();
}

TEST(SomenteDigitos, KeepsDigitsInOrder)
{
    EXPECT_EQ(Somente_Digitos(QStringLiteral("a1.2-3/4 5")), QStringLiteral("12345"));
    EXPECT_EQ(Somente_Digitos(QStringLiteral("١٢")), QString()); // only 0-9
}

TEST(PadraoPesquisa, UpperCasesInPlaceAndFoldsThePattern)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("café*"), QStringLiteral("%CAFE%%")},
        {QStringLiteral("jose"), QStringLiteral("%JOSE%")},
        {QStringLiteral("Zé"), QStringLiteral("%SE%")},
        {QStringLiteral("açaí 500"), QStringLiteral("%ACAI 500%")},
        {QStringLiteral("a\\b"), QStringLiteral("%A_B%")},
        {QString(), QStringLiteral("%%")},
    };
    for (const auto &[typed, pattern] : cases) {
        QString text = typed;
        EXPECT_EQ(Padrao_Pesquisa(text), pattern) << typed.toStdString();
        EXPECT_EQ(text, typed.toUpper());
    }
}
