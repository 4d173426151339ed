/*
 * Tests the text layout of the receipt with no printer involved. Heading, item lines, closing
 * block and credit voucher come back as string lists built from a CupomConfig and, for the
 * closing, a FechamentoCupom. Layouts are checked at widths 38, 42 and 48, with plain and credit
 * price columns. The expected lines are assembled from padded columns by the small helpers below.
 */
#include "documents/cupomtexto.h"

#include "ui/fields.h"

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::documents;

namespace {

// A fixed moment, so dates and times print as 15/03/2024 and 09:05:07.
const QDateTime kQuando(QDate(2024, 3, 15), QTime(9, 5, 7));

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}
// Right- and left-aligned in n characters, as the layouts say.
QString r(const QString &t, int n)
{
    return sp(n - int(t.size())) + t;
}
QString l(const QString &t, int n)
{
    return t + sp(n - int(t.size()));
}

// Three decimals for quantities and two for values; every other option keeps its default.
CupomConfig config(int width)
{
    CupomConfig c;
    c.largura = width;
    c.casasQtde = 3;
    c.casasValor = 2;
    return c;
}

void expectWithin(const QStringList &lines, int width, const std::string &what)
{
    for (const QString &line : lines)
        EXPECT_LE(line.size(), width) << what << ": \"" << line.toStdString() << "\"";
}

// Fills every field at its widest for the width test: amounts of 9999999.99, which print as
// 9.999.999,99, 100-character names and addresses, two installments and two cheques.
FechamentoCupom everything()
{
    FechamentoCupom f;
    f.venda = QStringLiteral("1000123");
    f.vendedorCodigo = QStringLiteral("7");
    f.vendedorNome = QStringLiteral("ana paula");
    f.total = 9999999.99;
    f.totalFinal = 9999998.99;
    f.desconto = 1;
    f.acrescimo = 9999999.99;
    f.dinheiro = 9999999.99;
    f.cheque = 9999999.99;
    f.cartao = 9999999.99;
    f.ticket = 9999999.99;
    f.crediario = 9999999.99;
    f.troco = 9999999.99;
    f.clienteCodigo = 123456;
    ClienteCupom c;
    c.codigo = 123456;
    c.nome = QString(100, QLatin1Char('N'));
    c.tipo = QStringLiteral("J");
    c.cpf = QStringLiteral("12.345.678/0001-95");
    c.endereco = QString(100, QLatin1Char('E'));
    c.observacaoEndereco = QString(90, QLatin1Char('O'));
    c.bairro = QString(50, QLatin1Char('B'));
    c.cep = QStringLiteral("01310-100");
    c.fone = QString(40, QLatin1Char('9'));
    c.diaPgto = 10;
    f.cliente = c;
    f.debito = DebitoCliente{9999999.99, 9999999.99};
    // The first installment falls on the sale date; a later test shows such an installment printed
    // as ENTRADA.
    f.parcelas = {{1, kQuando.date(), 9999999.99}, {12, QDate(2024, 4, 15), 9999999.99}};
    f.parcelasCliente = 123456;
    f.parcelasNome = QString(100, QLatin1Char('N'));
    f.parcelasCPF = QStringLiteral("123.456.789-09");
    f.cheques = {{QStringLiteral("123456789012345"), QDate(2024, 4, 1), 9999999.99},
                 {QStringLiteral("000321"), QDate(2024, 5, 1), 150}};
    f.quando = kQuando;
    return f;
}

} // namespace

TEST(CupomTextoTest, CentringAndWrapping)
{
    // LOJA has 4 characters: (10 - 4) / 2 = 3, and (11 - 4) / 2 = 3 by integer division. No
    // trailing padding is added, and text wider than the width comes back unchanged.
    EXPECT_EQ(Centralizar_Texto(QStringLiteral("LOJA"), 10), QStringLiteral("   LOJA"));
    EXPECT_EQ(Centralizar_Texto(QStringLiteral("LOJA"), 11), QStringLiteral("   LOJA"));
    EXPECT_EQ(Centralizar_Texto(QStringLiteral("MAIS LARGO QUE"), 5), QStringLiteral("MAIS LARGO QUE"));

    // Text is cut at exactly the width, without looking for spaces.
    EXPECT_EQ(Quebrar_Linhas(QStringLiteral("ABCDEFGHIJ"), 4), (QStringList{"ABCD", "EFGH", "IJ"}));
    // ABCDEF and XY run on with one space between them, while the blank line puts Z on a line of
    // its own.
    EXPECT_EQ(Quebrar_Linhas(QStringLiteral("ABCDEF\r\nXY\r\n\r\nZ"), 4), (QStringList{"ABCD", "EF X", "Y", "Z"}));
    EXPECT_TRUE(Quebrar_Linhas(QString(), 10).isEmpty());
    // Control characters in the data never reach the lines.
    EXPECT_EQ(Quebrar_Linhas(QStringLiteral("A\x1b"
                                            "B\x0c"),
                             10),
              QStringList{"AB"});
}

TEST(CupomTextoTest, HeadingWithTheShopsFileAndTheConsumer)
{
    CupomConfig c = config(42);
    c.cabecalho = QStringList{QStringLiteral("MERCADO SÃO JOSÉ"), QString(60, QLatin1Char('X'))};
    // The shop's first heading line, 16 characters, gets (42 - 16) / 2 = 13 spaces. The
    // 60-character line is cut to 42, and the date line fills 15 + 14 + 13 = 42.
    const Cabecalho h = Montar_Cabecalho_Cupom(
        c, {0, QStringLiteral("JOÃO"), QStringLiteral("123.456.789-09"), QStringLiteral("RUA A, 1")}, kQuando);
    EXPECT_FALSE(h.semArquivo);
    EXPECT_EQ(h.linhas,
              (QStringList{
                  QStringLiteral("             MERCADO SÃO JOSÉ"),
                  QString(42, QLatin1Char('X')),
                  QStringLiteral("Data:15/03/2024") + sp(14) + QStringLiteral("Hora:09:05:07"),
                  QStringLiteral("CPF/CNPJ do consumidor: 123.456.789-09"),
                  QStringLiteral("Nome: JOÃO"),
                  QStringLiteral("Endereco: RUA A, 1"),
                  QStringLiteral("DESCRICAO---------------------------------"),
                  QStringLiteral("ITEM---COD----QUANT---UNITARIO------TOTAL-"),
              }));
}

TEST(CupomTextoTest, HeadingWithoutTheFileAndItsColumnTitlesPerWidth)
{
    // Without a heading file the block opens with --- VENDA -- and a line exactly as wide as the
    // receipt, then the column titles. At 38, ITEM heads the description title; at 42 and 48 it
    // heads the code title. Credit prices rename UNITARIO and TOTAL to A VISTA and A PRAZO, and
    // width 40, not laid out, gets one empty title line.
    const struct {
        int width;
        bool aPrazo;
        QStringList titles;
    } cases[] = {
        {38, false, {"ITEM-DESCRICAO------------------------", "---COD-----QUANT---UNITARIO------TOTAL"}},
        {38, true, {"ITEM-DESCRICAO------------------------", "---COD-----QUANT----A VISTA----A PRAZO"}},
        {42, true, {"DESCRICAO---------------------------------", "ITEM---COD----QUANT----A VISTA----A PRAZO-"}},
        {48,
         false,
         {"------------------ DESCRICAO -------------------", "ITEM---COD----QUANT---UNITARIO------TOTAL-------"}},
        {40, false, {""}},
    };
    for (const auto &tc : cases) {
        CupomConfig c = config(tc.width);
        c.usarPrecoAPrazo = tc.aPrazo;
        const Cabecalho h = Montar_Cabecalho_Cupom(c, {}, kQuando);
        EXPECT_TRUE(h.semArquivo);
        ASSERT_EQ(h.linhas.size(), 2 + tc.titles.size()) << tc.width;
        EXPECT_EQ(h.linhas.at(0), QStringLiteral("--- VENDA --"));
        EXPECT_EQ(h.linhas.at(1).size(), tc.width) << tc.width;
        EXPECT_EQ(h.linhas.mid(2), tc.titles) << tc.width;
        for (const QString &t : tc.titles)
            EXPECT_TRUE(t.isEmpty() || t.size() == tc.width);
    }
}

TEST(CupomTextoTest, ItemLinesAtEachWidth)
{
    // Product 123 at 24,90, quantity 2, total 49,80. At 38 the second line is the code in 6, a
    // space, the quantity in 9, and the unit and total in 11 each, 38 in all. At 42 the item
    // number takes 4 left-aligned columns ahead of them, 41 in all, and at 48 the line stays 41
    // long.
    const ItemCupom item{1, 123, QStringLiteral("ARROZ TIPO 1 5KG"), 24.9, 2, {}};
    CupomConfig c38 = config(38);
    EXPECT_EQ(
        Montar_Item_Cupom(c38, item),
        (QStringList{"   1 ARROZ TIPO 1 5KG", r("123", 6) + " " + r("2,000", 9) + r("24,90", 11) + r("49,80", 11)}));
    EXPECT_EQ(
        Montar_Item_Cupom(config(42), item),
        (QStringList{"ARROZ TIPO 1 5KG", l("1", 4) + r("123", 6) + r("2,000", 9) + r("24,90", 11) + r("49,80", 11)}));
    EXPECT_EQ(Montar_Item_Cupom(config(48), item).value(1).size(), 41);
}

TEST(CupomTextoTest, ItemTotalIsTruncatedAndTheUnitRounded)
{
    CupomConfig c = config(42);
    // 3 x 0,333 = 0,999 comes out as 0,99, not 1,00, and the unit shows as 0,33.
    EXPECT_DOUBLE_EQ(totalItemCupom(c, 3, 0.333), 0.99);
    const QStringList lines = Montar_Item_Cupom(c, {2, 55, QStringLiteral("BALA"), 0.333, 3, {}});
    EXPECT_EQ(lines.value(1), l("2", 4) + r("55", 6) + r("3,000", 9) + r("0,33", 11) + r("0,99", 11));
    // 7,50 x 1,234 = 9,255: exact, not 9,25 through binary error nor rounded up.
    EXPECT_DOUBLE_EQ(totalItemCupom(c, 1.234, 7.5), 9.25);
    // With no quantity decimals, 2,6 counts as 2, not 3.
    c.casasQtde = 0;
    EXPECT_DOUBLE_EQ(totalItemCupom(c, 2.6, 1), 2); // the quantity as shown, whole units
}

TEST(CupomTextoTest, CashPriceColumnWithCreditPrices)
{
    CupomConfig c = config(42);
    c.usarPrecoAPrazo = true;
    c.descontoAVista = 10;
    // With 10 % off for cash, 50 becomes 45; for 2 units the cash column shows 90,00 and the
    // credit column the full 100,00.
    EXPECT_EQ(Montar_Item_Cupom(c, {1, 9, QStringLiteral("X"), 50, 2, {}}).value(1),
              l("1", 4) + r("9", 6) + r("2,000", 9) + r("90,00", 11) + r("100,00", 11));
}

TEST(CupomTextoTest, LongDescriptionsAreCutToTheirRoom)
{
    const QString name = QStringLiteral("PRODUTO ") + QString(92, QLatin1Char('Z'));
    // At 42 the description has the whole line; at 38 the item-number prefix of 5 characters
    // leaves 33.
    EXPECT_EQ(Montar_Item_Cupom(config(42), {1, 1, name, 1, 1, {}}).value(0), name.left(42));
    EXPECT_EQ(Montar_Item_Cupom(config(38), {1, 1, name, 1, 1, {}}).value(0), QStringLiteral("   1 ") + name.left(33));
}

TEST(CupomTextoTest, ObservationLinesEndInAnArrow)
{
    CupomConfig c = config(42);
    // 50 characters: at width 42, 39 fit before the 3-character arrow ending, so the B's carry to
    // a second line.
    const QString obs = QString(39, QLatin1Char('A')) + QString(11, QLatin1Char('B'));
    // Not printed unless the setting asks.
    EXPECT_EQ(Montar_Item_Cupom(c, {1, 1, QStringLiteral("X"), 1, 1, obs}).size(), 2);
    c.imprimirObservacao = true;
    const QStringList lines = Montar_Item_Cupom(c, {1, 1, QStringLiteral("X"), 1, 1, obs});
    EXPECT_EQ(lines.mid(2),
              (QStringList{QString(39, QLatin1Char('A')) + " ->", QString(11, QLatin1Char('B')) + " ->"}));
    // Line breaks start new lines; nothing is lost however long the text.
    const QStringList more = Montar_Item_Cupom(
        c, {1, 1, QStringLiteral("X"), 1, 1, QStringLiteral("SEM CEBOLA\r\n") + QString(400, QLatin1Char('Q'))});
    EXPECT_EQ(more.value(2), QStringLiteral("SEM CEBOLA ->"));
    int qs = 0;
    // Every continuation ends in the arrow, and counting the Q's across them shows all 400 were
    // kept.
    for (const QString &l : more.mid(3)) {
        EXPECT_TRUE(l.endsWith(QStringLiteral(" ->")));
        qs += int(l.count(QLatin1Char('Q')));
    }
    EXPECT_EQ(qs, 400);
}

// Every line of every part at every width, with the largest values and the
// longest names the records allow: nothing is wider than the receipt and no
// value is cut.
TEST(CupomTextoTest, NoLineIsWiderThanTheReceipt)
{
    const QString longName = QString(100, QLatin1Char('W'));
    const struct {
        int width;
        bool aPrazo;
    } widths[] = {{38, false}, {38, true}, {42, false}, {42, true}, {48, false}, {48, true}};
    for (const auto &w : widths) {
        const std::string label = "width " + std::to_string(w.width) + (w.aPrazo ? " a prazo" : "");
        CupomConfig c = config(w.width);
        c.usarPrecoAPrazo = w.aPrazo;
        c.descontoAVista = 5;
        c.imprimirObservacao = c.imprimirPgto = c.imprimirNome = c.imprimirCPF = c.imprimirEndereco = true;
        c.imprimirBairro = c.imprimirTelefone = c.saldoDevedor = c.chequeImprimirCupom = true;
        c.contraVale = c.termoCompromisso = true;
        c.saltos = 2;
        c.cabecalho = QStringList{QString(80, QLatin1Char('H')), QStringLiteral("LOJA")};
        c.rodape = QStringList{QString(80, QLatin1Char('R'))};

        expectWithin(
            Montar_Cabecalho_Cupom(c, {0, longName, QStringLiteral("12.345.678/0001-95"), longName}, kQuando).linhas,
            w.width, label + " heading");
        // Extremes per field: a 4-digit item, a 7-digit code, quantities of 10000 and 9999.999,
        // with and without an observation.
        const ItemCupom items[] = {
            {9999, 9999999, longName, 9999999.99, 10000, longName},
            {1, 999999, longName, 9999999.99, 1, {}},
            {12, 123456, longName, 999999.99, 9999.999, {}},
        };
        for (const ItemCupom &item : items) {
            const QStringList lines = Montar_Item_Cupom(c, item);
            expectWithin(lines, w.width, label + " item");
            const QString all = lines.join(QLatin1Char(' '));
            // The unit price must appear as formatted unless the credit columns replace it.
            EXPECT_TRUE(all.contains(ui::Formatar_Numero(item.unitario, 2)) || w.aPrazo) << label << all.toStdString();
            EXPECT_TRUE(all.contains(QString::number(item.produto))) << label;
        }
        FechamentoCupom f = everything();
        const Fechamento closing = Finalizar_Impressao_Matricial(c, f);
        expectWithin(closing.linhas, w.width, label + " closing");
        // With contraVale on and the change set in everything(), the voucher starts inside the
        // closing lines.
        EXPECT_GE(closing.inicioContraVale, 0);
        EXPECT_TRUE(closing.linhas.join(QLatin1Char('\n')).contains(QStringLiteral("9.999.999,99")));
        expectWithin(Imprimir_Contra_Vale(c, 9999999.99, kQuando), w.width, label + " voucher");
    }
}

TEST(CupomTextoTest, PlainClosingBlock)
{
    CupomConfig c = config(42);
    FechamentoCupom f;
    f.venda = QStringLiteral("1000123");
    // The seller on screen prints as code, dash and upper-cased abbreviation: 3-BIA.
    f.telaVendedorCodigo = QStringLiteral("3");
    f.telaVendedorAbreviacao = QStringLiteral("bia");
    f.total = f.totalFinal = 49.8;
    f.dinheiro = 50;
    f.troco = 0.2;
    f.quando = kQuando;
    Fechamento out = Finalizar_Impressao_Matricial(c, f);
    // Amounts are right-aligned to end at column 41 of the 42: TOTAL: is 6 characters, then 30
    // spaces, then 49,80 in 5.
    EXPECT_EQ(out.linhas,
              (QStringList{
                  QString(42, QLatin1Char('-')),
                  "TOTAL:" + sp(30) + "49,80",
                  QString(42, QLatin1Char('-')),
                  QStringLiteral("Pedido....: 1000123"),
                  QStringLiteral("Atendente.: 3-BIA"),
              }));
    // indicePedido is the index of the Pedido line, 3 here, and -1 in inicioContraVale means no
    // voucher was printed.
    EXPECT_EQ(out.indicePedido, 3);
    EXPECT_EQ(out.inicioContraVale, -1);

    // Discount and payments.
    c.imprimirPgto = true;
    f.totalFinal = 44.82;
    f.desconto = 4.98;
    f.dinheiro = 45;
    f.troco = 0.18;
    out = Finalizar_Impressao_Matricial(c, f);
    // A discount adds SUBTOTAL and DESCONTO above TOTAL, and imprimirPgto adds the payment block
    // with its own rule. The Pedido line therefore moves down and is found through indicePedido.
    EXPECT_EQ(out.linhas.mid(1, 7),
              (QStringList{
                  "SUBTOTAL:" + sp(27) + "49,80",
                  "DESCONTO:" + sp(28) + "4,98",
                  "TOTAL:" + sp(30) + "44,82",
                  QString(42, QLatin1Char('-')),
                  "DINHEIRO:" + sp(27) + "45,00",
                  "TROCO:" + sp(31) + "0,18",
                  QString(42, QLatin1Char('-')),
              }));
    EXPECT_EQ(out.linhas.at(out.indicePedido), QStringLiteral("Pedido....: 1000123"));
}

TEST(CupomTextoTest, CustomerWithoutARecordStillSignsAndInstallmentsShowTheDownPayment)
{
    CupomConfig c = config(42);
    FechamentoCupom f;
    f.venda = QStringLiteral("1");
    f.total = f.totalFinal = 300;
    f.crediario = 300;
    // No ClienteCupom is set, yet the signature line is still printed.
    f.clienteCodigo = 77; // no record
    f.parcelas = {{1, kQuando.date(), 100}, {2, QDate(2024, 4, 15), 200}};
    f.quando = kQuando;
    const QStringList lines = Finalizar_Impressao_Matricial(c, f).linhas;
    const qsizetype at = lines.indexOf(QStringLiteral("ASS. DO CLIENTE:__________________________"));
    ASSERT_GE(at, 0);
    // Installment columns: the number right-aligned in 7, three spaces, ENTRADA or the date padded
    // to 13, then the value right-aligned in 12. The installment due on the sale date reads
    // ENTRADA.
    EXPECT_EQ(lines.mid(at - 1, 7),
              (QStringList{
                  QString(),
                  QStringLiteral("ASS. DO CLIENTE:__________________________"),
                  QStringLiteral("VALORES A RECEBER"),
                  QString(),
                  QStringLiteral("PARCELA   VENCIMENTO          VALOR"),
                  r("1", 7) + "   " + "ENTRADA      " + r("100,00", 12),
                  r("2", 7) + "   " + "15/04/2024   " + r("200,00", 12),
              }));
}

TEST(CupomTextoTest, CustomerRecordDebtChequesAndFooter)
{
    CupomConfig c = config(48);
    c.imprimirNome = c.imprimirCPF = c.imprimirTelefone = c.saldoDevedor = c.chequeImprimirCupom = true;
    c.rodape = QStringList{QStringLiteral("  VOLTE SEMPRE  ")};
    c.saltos = 1;
    FechamentoCupom f;
    f.venda = QStringLiteral("5");
    f.total = f.totalFinal = f.crediario = 100;
    f.clienteCodigo = 12;
    f.cliente = ClienteCupom{12,
                             QStringLiteral("MARIA"),
                             QStringLiteral("F"),
                             QStringLiteral("123.456.789-09"),
                             {},
                             {},
                             {},
                             {},
                             QStringLiteral("3333-4444"),
                             0};
    // An open balance of 250 plus this sale's 100 on credit gives 350; adding interest of 12,50
    // gives 362,50.
    f.debito = DebitoCliente{250, 12.5};
    f.cheques = {{QStringLiteral("000321"), QDate(2024, 5, 1), 150}};
    f.quando = kQuando;
    const QStringList lines = Finalizar_Impressao_Matricial(c, f).linhas;
    // The footer is trimmed and then centred: (48 - 12) / 2 = 18 spaces. The cheque line is the
    // number right-aligned in 12, the date, and R$ with the value in 12, with three spaces between
    // each.
    const QStringList expected = {"Cliente...: 12-MARIA",
                                  "CPF.......: 123.456.789-09",
                                  "Telefone..: 3333-4444",
                                  "Saldo Devedor......: 350,00", // the open debt and this sale's credit
                                  "Juros..............: 12,50",
                                  "Saldo Devedor Total: 362,50",
                                  QStringLiteral("Cheques(Nº/Venc/Valor): "),
                                  r("000321", 12) + "   " + "01/05/2024" + "   " + "R$ " + r("150,00", 12),
                                  sp(18) + "VOLTE SEMPRE",
                                  "  "};
    for (const QString &e : expected)
        EXPECT_TRUE(lines.contains(e)) << e.toStdString();
}

TEST(CupomTextoTest, CreditVoucherAndDebtAcknowledgement)
{
    CupomConfig c = config(42);
    c.contraVale = true;
    c.cabecalho = QStringList{QStringLiteral("LOJA")};
    // At 42, LOJA gets (42 - 4) / 2 = 19 spaces, and the VALOR line fills 5 + 30 dots + 7 = 42.
    const QStringList voucher = Imprimir_Contra_Vale(c, 12.5, kQuando);
    const QString stars(42, QLatin1Char('*'));
    EXPECT_EQ(voucher,
              (QStringList{stars, sp(19) + "LOJA", stars, "Data:15/03/2024" + sp(13) + "Hora:09:05:07", stars,
                           sp(16) + "CONTRA VALE", stars, "VALOR" + QString(30, QLatin1Char('.')) + "  12,50",
                           QString(), QString(32, QLatin1Char('-')), "Assinatura"}));

    // With meal tickets, the voucher is for a ticket above the total only.
    c.contraTicket = true;
    FechamentoCupom f;
    f.total = f.totalFinal = 30;
    f.ticket = 30;
    f.troco = 0;
    f.quando = kQuando;
    // With contraTicket, a ticket equal to the total leaves no change and no voucher. A ticket of
    // 35 on a total of 30 gives change of 5 and a voucher starting at a line of stars.
    EXPECT_EQ(Finalizar_Impressao_Matricial(c, f).inicioContraVale, -1);
    f.ticket = 35;
    f.troco = 5;
    const Fechamento withVoucher = Finalizar_Impressao_Matricial(c, f);
    ASSERT_GE(withVoucher.inicioContraVale, 0);
    EXPECT_EQ(withVoucher.linhas.at(withVoucher.inicioContraVale), QString(42, QLatin1Char('*')));

    CupomConfig t = config(42);
    t.termoCompromisso = true;
    FechamentoCupom credit;
    credit.total = credit.totalFinal = credit.crediario = 300;
    credit.parcelas = {{1, QDate(2024, 4, 15), 150}, {2, QDate(2024, 5, 15), 150}};
    credit.parcelasCliente = 12;
    credit.parcelasNome = QStringLiteral("MARIA");
    credit.parcelasCPF = QStringLiteral("123.456.789-09");
    credit.quando = kQuando;
    // termoCompromisso prints the installments in a table of its own, then the acknowledgement
    // text and the customer taken from the installment fields, as code - name and CPF.
    const QStringList lines = Finalizar_Impressao_Matricial(t, credit).linhas;
    const QStringList expected = {"PARC" + sp(4) + "VENCIMENTO" + sp(10) + "VALOR",
                                  l("1", 8) + "15/04/2024" + r("150,00", 15),
                                  "RECONHECO E PAGAREI A DIVIDA",
                                  "AQUI REPRESENTADA",
                                  "12 - MARIA",
                                  "CPF: 123.456.789-09"};
    for (const QString &e : expected)
        EXPECT_TRUE(lines.contains(e)) << e.toStdString();
}
