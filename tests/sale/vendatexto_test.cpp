// The sale file another system leaves for the sale screen: read exactly as
// its positions say, and refused whole when anything in it is not what a
// sale can take.

#include "sale/vendatexto.h"

#include <gtest/gtest.h>

using namespace pdv::sale;

namespace {

// An item record with its fields at their positions.
QByteArray item(const char *codigo, const char *nome, const char *unidade, const char *qtde, const char *qtdeDec,
                const char *preco, const char *precoDec, const char *taxa)
{
    // Builds a record by fixed positions: the code is padded with leading zeros to 13 characters,
    // and the name to 30 and the unit to 3, both cut if longer. The quantity, price and tax parts
    // follow exactly as given. With the widths used here the fixed part runs to 66 characters
    // (13+30+3+7+3+7+3), and the tax starts at position 66. For example, "123" becomes
    // "0000000000123".
    return QByteArray(codigo).rightJustified(13, '0') + QByteArray(nome).leftJustified(30, ' ', true)
        + QByteArray(unidade).leftJustified(3, ' ', true) + qtde + qtdeDec + preco + precoDec + taxa;
}

// The header line that the tests below expect to give a discount of 123.45 (see the check on
// desconto).
const QByteArray kCabecalho = "PEDIDO 001"
                              "00000123"
                              "45";

} // namespace

TEST(VendaTexto, FieldsAreReadAtTheirPositionsToTheLastDecimal)
{
    // The header is record 1, so ARROZ is record 2. The blank line after it is record 3, LEITE is
    // record 4 and PAO, after the comma, is record 5. LEITE has no tax, so its record ends right
    // after the price decimals.
    const QByteArray arquivo = kCabecalho + "\r\n"
        + item("123", "ARROZ TIPO 1 5KG", "UN", "0000002", "500", "0000010", "000", "T18") + "\r\n\r\n"
        + item("7891234000231", "LEITE D'OURO 1L", "LT", "0000000", "125", "0000005", "490", "") + ","
        + item("9", "PAO", "KG", "0000001", "000", "0000000", "001", "F") + "\n";
    auto v = lerVendaTexto(arquivo);
    ASSERT_TRUE(v.ok()) << v.message().toStdString();
    EXPECT_DOUBLE_EQ(v->desconto, 123.45);
    ASSERT_EQ(v->itens.size(), 3);
    const ItemTexto &a = v->itens[0];
    EXPECT_EQ(a.registro, 2);
    EXPECT_EQ(a.produto, 123);
    EXPECT_EQ(a.nome, QStringLiteral("ARROZ TIPO 1 5KG"));
    EXPECT_EQ(a.unidade, QStringLiteral("UN"));
    // The quantity is the integer part "0000002" followed by the decimal part "500", so it reads
    // as 2.5.
    EXPECT_DOUBLE_EQ(a.quantidade, 2.5);
    EXPECT_DOUBLE_EQ(a.unitario, 10);
    EXPECT_EQ(a.taxa, QStringLiteral("T18"));
    // The empty record keeps its number; a comma ends a record too.
    EXPECT_EQ(v->itens[1].registro, 4);
    EXPECT_EQ(v->itens[1].produto, 7891234000231);
    EXPECT_EQ(v->itens[1].nome, QStringLiteral("LEITE D'OURO 1L"));
    // The parts "0000000" and "125" give 0.125. A quantity below one is accepted as long as it is
    // not zero.
    EXPECT_DOUBLE_EQ(v->itens[1].quantidade, 0.125);
    EXPECT_DOUBLE_EQ(v->itens[1].unitario, 5.49);
    EXPECT_TRUE(v->itens[1].taxa.isEmpty());
    EXPECT_EQ(v->itens[2].registro, 5);
    // The price parts "0000000" and "001" give 0.001, so the last decimal position is read too.
    EXPECT_DOUBLE_EQ(v->itens[2].unitario, 0.001);
}

TEST(VendaTexto, AccentsInLatin1OrUtf8KeepThePositions)
{
    for (const bool utf8 : {false, true}) {
        const QString nome = QStringLiteral("CAFÉ TORRADO");
        const QByteArray bytes = utf8 ? nome.toUtf8() : nome.toLatin1();
        const QByteArray registro = item("4", "", "PC", "0000001", "000", "0000012", "990", "T");
        QByteArray com = registro;
        // The name's 30 characters hold the accented name, padded.
        com.replace(13, 30, bytes + QByteArray(30 - nome.size(), ' '));
        auto v = lerVendaTexto(kCabecalho + "\n" + com);
        ASSERT_TRUE(v.ok()) << utf8 << " " << v.message().toStdString();
        EXPECT_EQ(v->itens[0].nome, nome) << utf8;
        EXPECT_EQ(v->itens[0].unidade, QStringLiteral("PC")) << utf8;
        EXPECT_DOUBLE_EQ(v->itens[0].unitario, 12.99) << utf8;
    }
}

TEST(VendaTexto, AnythingASaleCannotTakeRefusesTheWholeFile)
{
    struct Caso {
        const char *o;
        QByteArray arquivo;
        QString motivo; // part of the message
    };
    const QByteArray bom = item("5", "CAFE", "PC", "0000003", "000", "0000012", "990", "F");
    QByteArray controle = bom;
    // Position 20 lies inside the name field (positions 13 to 42), in the spaces after "CAFE". An
    // escape byte there must be dropped, not refused.
    controle[20] = '\x1b';
    const QList<Caso> casos = {
        {"letters in the code", kCabecalho + "\n" + item("12A4", "X", "UN", "0000001", "000", "0000001", "000", ""),
         QStringLiteral("registro 2: código")},
        {"a code of zeros", kCabecalho + "\n" + item("0", "X", "UN", "0000001", "000", "0000001", "000", ""),
         QStringLiteral("código")},
        {"SQL in the code", kCabecalho + "\n" + item("1;DROP TABLE", "X", "UN", "0000001", "000", "0000001", "000", ""),
         QStringLiteral("código")},
        {"a sign in the quantity", kCabecalho + "\n" + item("5", "X", "UN", "-000001", "000", "0000001", "000", ""),
         QStringLiteral("quantidade")},
        {"a zero quantity", kCabecalho + "\n" + item("5", "X", "UN", "0000000", "000", "0000001", "000", ""),
         QStringLiteral("quantidade")},
        {"a point in the price", kCabecalho + "\n" + item("5", "X", "UN", "0000001", "000", "00001.5", "000", ""),
         QStringLiteral("preço")},
        {"a record too short", kCabecalho + "\n" + bom + "\n" + bom.left(60), QStringLiteral("registro 3")},
        {"a discount in words", QByteArray("PEDIDO 001CEM REAIS00\n") + bom, QStringLiteral("desconto")},
        {"a header alone", kCabecalho + "\n\n", QStringLiteral("sem itens")},
        {"an empty file", QByteArray(), QStringLiteral("sem itens")},
        {"too big", kCabecalho + "\n" + QByteArray(kTamanhoMaximoVendaTexto, 'x'), QStringLiteral("grande")},
    };
    // Each case must fail with a message that names the offending part and also says that nothing
    // was imported.
    for (const Caso &c : casos) {
        auto v = lerVendaTexto(c.arquivo);
        ASSERT_FALSE(v.ok()) << c.o;
        EXPECT_TRUE(v.message().contains(c.motivo)) << c.o << ": " << v.message().toStdString();
        EXPECT_TRUE(v.message().contains(QStringLiteral("Nada foi importado"))) << c.o;
    }
    // Control characters in a text are dropped, not refused.
    auto v = lerVendaTexto(kCabecalho + "\n" + controle);
    ASSERT_TRUE(v.ok()) << v.message().toStdString();
    EXPECT_EQ(v->itens[0].nome, QStringLiteral("CAFE"));
}
