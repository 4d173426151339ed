/*
 * Checks the text builders of the order and quote forms without any printer or database.
 * Imprimir_Pedido_Modelo1 and Imprimir_Pedido_Modelo2 turn a PedidoConfig and a PedidoVenda into
 * pages of lines; orcamentoLargo does the same for an OrcamentoLargo, and Imprimir_Orcamento_Cupom
 * gives receipt lines for a given width. venda() supplies one sale with two items, a registered
 * customer and two installments, and config() a two-line heading with '-' rules and condensed
 * print. Most expectations are whole lines, so spacing, accent removal, the 120-column layout and
 * the pairing of emphasis controls are all pinned down; larguraVisivel measures width without the
 * control characters.
 */
#include "documents/pedidotexto.h"

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::documents;

namespace {

// G and H are the emphasis pair; every form must emit them in equal numbers.
const QString G = kNegritoLiga;
const QString H = kNegritoDesliga;

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// `esquerda`, spaces, `direita` ending at column 120 (controls take no room).
QString ate120(const QString &esquerda, const QString &direita)
{
    // Right-aligns `direita` at column 120. For example, the 20-column "Vendedor: ANA       " and
    // the 12-column "Total: 27,00" get 120 - 20 - 12 = 88 spaces between them.
    return esquerda + sp(120 - larguraVisivel(esquerda) - larguraVisivel(direita)) + direita;
}

ItemPedido item(qint64 produto, const QString &nome, const QString &un, double qtde, double unit, double fator = 0)
{
    ItemPedido i;
    i.produto = produto;
    i.nome = nome;
    i.unidade = un;
    i.quantidade = qtde;
    i.unitario = unit;
    // The total is derived the way the form prints it, e.g. 1.5 × 4 = 6,00.
    i.total = qtde * unit;
    // A factor of 0 prints nothing after the name; the second item's factor 2 shows as "(2,00)" in
    // the first model.
    i.fator = fator;
    return i;
}

PedidoConfig config()
{
    PedidoConfig c;
    c.caracterLinha = QLatin1Char('-');
    // The accent in the first line is dropped on output, so the expected heading reads LOJA DO ZE.
    c.cabecalho = QStringList{QStringLiteral("LOJA DO ZÉ"), QStringLiteral("RUA X")};
    c.condensado = QStringLiteral("\x0f");
    // Makes the form print the customer's obs line (CLIENTE BOM near the end of the first model).
    c.observacaoCliente = true;
    return c;
}

PedidoVenda venda()
{
    PedidoVenda v;
    v.codigo = 42;
    v.data = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    v.vendedorAbreviacao = QStringLiteral("ANA");
    ClientePedido c;
    c.codigo = 7;
    c.nome = QStringLiteral("JOSÉ DA SILVA");
    c.tipo = QStringLiteral("F");
    c.cpf = QStringLiteral("123.456.789-09");
    c.rg = QStringLiteral("12345");
    c.fone = QStringLiteral("3333-4444");
    c.endereco = QStringLiteral("RUA DAS FLORES 10");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("SÃO PAULO");
    c.estado = QStringLiteral("SP");
    c.obs = QStringLiteral("CLIENTE BOM");
    v.clienteCodigo = 7;
    v.cliente = c;
    // Items add up to 21 + 6 = 27, and the form prints Total: 27,00 from them, not valorFinal 77.
    v.itens << item(123, QStringLiteral("CAFÉ"), QStringLiteral("UN"), 2, 10.5)
            << item(456, QStringLiteral("AÇÚCAR"), QStringLiteral("KG"), 1.5, 4, 2);
    v.dinheiro = 50;
    v.cartao = 30;
    v.desconto = 2;
    v.troco = 3;
    v.valorFinal = 77;
    // The first installment prints as Entrada and the later one as Crediario.
    v.parcelas << ParcelaPedido{1, QDate(2026, 12, 13), 10} << ParcelaPedido{2, QDate(2027, 1, 13), 20};
    return v;
}

// Tests find the items as the line two below this one, because a rule lies between.
const QString kCabecalho =
    QStringLiteral("    Quantidade  UN  Codigo   Descricao") + sp(58) + QStringLiteral("Valor Unit.  Valor Total");

void esperarLargura(const QList<PaginaTexto> &paginas)
{
    // Runs through every line of every page and reports the one that passes 120 visible columns.
    for (const PaginaTexto &p : paginas)
        for (const QString &l : p)
            EXPECT_LE(larguraVisivel(l), 120) << l.toStdString();
}

} // namespace

TEST(PedidoTextoTest, FirstModelLineByLine)
{
    // The date passed in, a day after the sale, is the one printed in the Data field.
    const QList<PaginaTexto> paginas = Imprimir_Pedido_Modelo1(config(), venda(), QDate(2026, 12, 14));
    ASSERT_EQ(paginas.size(), 1);
    QStringList esperado{
        QStringLiteral("\x0fLOJA DO ZE"),
        QStringLiteral("\x0fRUA X"),
        QString(),
        G + QStringLiteral("Cliente: 7-JOSE DA SILVA    CPF: 123.456.789-09   RG: 12345  Fone: 3333-4444") + H,
        QStringLiteral("End  : RUA DAS FLORES 10     Bairro: CENTRO      Cidade: SAO PAULO-SP"),
        QStringLiteral("Cod. Venda: 000042") + sp(20) + G + QStringLiteral("Data: 14/12/2026") + H,
        QString(120, QLatin1Char('-')),
        kCabecalho,
        QString(120, QLatin1Char('-')),
        sp(10) + QStringLiteral("2,00  UN     123   CAFE") + sp(61) + sp(8) + QStringLiteral("10,50") + sp(8)
            + QStringLiteral("21,00"),
        sp(10) + QStringLiteral("1,50  KG     456   ACUCAR  (2,00)") + sp(51) + sp(9) + QStringLiteral("4,00") + sp(9)
            + QStringLiteral("6,00"),
    };
    // The 13 item slots hold 2 items, so 11 empty lines follow.
    for (int i = 0; i < 11; ++i)
        esperado << QString();
    esperado << QString(120, QLatin1Char('-'))
             << ate120(QStringLiteral("Vendedor: ANA       ") + G, QStringLiteral("Total: 27,00") + H)
             << ate120(QStringLiteral("Dinheiro: 50,00/Cartao: 30,00"), QStringLiteral("Desconto: 2,00"))
             << QStringLiteral("Entrada: 13/12/2026 R$ 10,00")
             << ate120(QStringLiteral("Crediario: 13/01/2027 R$ 20,00"), QStringLiteral("Troco: 3,00")) << QString()
             << QStringLiteral("CLIENTE BOM") << QString() << QString();
    EXPECT_EQ(paginas.first(), esperado);
}

TEST(PedidoTextoTest, PagesOfThirteenItemsOrOneWholeSheet)
{
    PedidoVenda v = venda();
    v.itens.clear();
    for (int i = 1; i <= 14; ++i)
        v.itens << item(i, QStringLiteral("ITEM %1").arg(i), QStringLiteral("UN"), 1, 1);
    PedidoConfig cfg = config();
    const QString regua(120, QLatin1Char('-'));

    const QList<PaginaTexto> duas = Imprimir_Pedido_Modelo1(cfg, v, QDate(2026, 12, 13));
    ASSERT_EQ(duas.size(), 2);
    // The first page: heading, customer, the 13 items, a rule and ten empty lines.
    const PaginaTexto &um = duas.at(0);
    // Plus 2 skips the rule under the column heading and lands on the first item.
    const qsizetype inicio = um.indexOf(kCabecalho) + 2;
    EXPECT_TRUE(um.at(inicio).contains(QStringLiteral("ITEM 1 ")));
    EXPECT_TRUE(um.at(inicio + 12).contains(QStringLiteral("ITEM 13")));
    EXPECT_EQ(um.at(inicio + 13), regua);
    // A page that is not the last ends with a rule and ten empty lines, with no totals.
    EXPECT_EQ(um.mid(inicio + 14), QStringList(10, QString()));
    // The second: the heading again, item 14 and twelve empty slots, the total of all 14.
    const PaginaTexto &dois = duas.at(1);
    EXPECT_EQ(dois.first(), QStringLiteral("\x0fLOJA DO ZE"));
    const qsizetype j = dois.indexOf(kCabecalho) + 2;
    EXPECT_TRUE(dois.at(j).contains(QStringLiteral("ITEM 14")));
    // Item 14 fills one of the 13 slots, and the other 12 stay empty.
    EXPECT_EQ(dois.mid(j + 1, 12), QStringList(12, QString()));
    EXPECT_EQ(dois.at(j + 13), regua);
    // The last page carries the total of all 14 items, 14 × 1 = 14,00.
    EXPECT_TRUE(dois.at(j + 14).endsWith(QStringLiteral("Total: 14,00") + H));

    // folhaInteira puts all 14 items on one page, with an empty line after item 14 before the
    // rule.
    cfg.folhaInteira = true;
    // saltos adds that many empty lines at the very end of the page.
    cfg.saltos = 3;
    const QList<PaginaTexto> uma = Imprimir_Pedido_Modelo1(cfg, v, QDate(2026, 12, 13));
    ASSERT_EQ(uma.size(), 1);
    const qsizetype k = uma.first().indexOf(kCabecalho) + 2;
    EXPECT_TRUE(uma.first().at(k + 13).contains(QStringLiteral("ITEM 14")));
    EXPECT_EQ(uma.first().at(k + 14), QString());
    EXPECT_EQ(uma.first().at(k + 15), regua);
    EXPECT_EQ(uma.first().mid(uma.first().size() - 3), QStringList(3, QString())); // Saltos
}

TEST(PedidoTextoTest, LongNamesHugeValuesAndControlsNeverBreakALine)
{
    PedidoVenda v = venda();
    const QString longo = QString(100, QLatin1Char('N'));
    v.cliente->nome = longo + QStringLiteral("\x1bJ\x0c");
    v.cliente->endereco = longo;
    v.cliente->bairro = longo;
    v.cliente->cidade = longo;
    v.cliente->fone = QString(40, QLatin1Char('9'));
    v.cliente->rg = QString(20, QLatin1Char('8'));
    // Name, unit and reference are far wider than their columns, and the total has 13 integer
    // digits, to show the value is kept whole while text is cut.
    v.itens = {item(999999, longo + QStringLiteral("\x1b@"), QStringLiteral("UNIDADE"), 12345678, 99999999.99)};
    v.itens.first().total = 1234567899999.99;
    v.itens.first().referencia = longo;
    // Twelve cheques, enough to spill past 160 characters onto more lines.
    v.cheques << data::ChequeCupom{QStringLiteral("1"), QDate(2027, 1, 1), 1} << data::ChequeCupom{};
    for (int i = 0; i < 10; ++i)
        v.cheques << data::ChequeCupom{QString::number(100000 + i), QDate(2027, 1, 1), 1234567.89};
    v.chequePrazo = 5;
    PedidoConfig cfg = config();
    cfg.chequeImprimirCupom = true;
    const QString total = QStringLiteral("1.234.567.899.999,99");

    // With and without the reference column, since it changes how the item line is split.
    for (bool referencia : {false, true}) {
        cfg.imprimirReferencia = referencia;
        const QList<PaginaTexto> m1 = Imprimir_Pedido_Modelo1(cfg, v, QDate(2026, 12, 13));
        const QList<PaginaTexto> m2 = Imprimir_Pedido_Modelo2(cfg, v, QDate(2026, 12, 13), longo);
        esperarLargura(m1);
        esperarLargura(m2);
        for (const QList<PaginaTexto> &form : {m1, m2}) {
            // Joined with newlines, so the count of G and H is taken over the whole first page.
            const QString tudo = form.first().join(QLatin1Char('\n'));
            EXPECT_TRUE(tudo.contains(total)) << "the value is never cut";
            // The only controls are the form's own: condensed print and emphasis pairs.
            EXPECT_FALSE(tudo.contains(QStringLiteral("\x1bJ")) || tudo.contains(QStringLiteral("\x1b@"))
                         || tudo.contains(QChar(12)));
            EXPECT_EQ(tudo.count(G), tudo.count(H));
        }
        // Every cheque is listed, the ones past 160 characters on further lines.
        const QString m1texto = m1.first().join(QString());
        EXPECT_TRUE(m1texto.contains(QStringLiteral("100009 01/01/2027 R$ 1.234.567,89")));
    }
}

TEST(PedidoTextoTest, SecondModelDatesItsFirstInstallmentAndAsksForASignature)
{
    PedidoVenda v = venda();
    v.cliente.reset();
    v.clienteCodigo = 0;
    // Without a registered customer, the second model prints the typed name and CPF under the
    // label CPF / CNPJ.
    v.nomeCliente = QStringLiteral("CONSUMIDOR FINAL");
    v.cpfCliente = QStringLiteral("111.222.333-96");
    const QList<PaginaTexto> paginas = Imprimir_Pedido_Modelo2(config(), v, QDate(2026, 12, 14), QStringLiteral("BIA"));
    ASSERT_EQ(paginas.size(), 1);
    const PaginaTexto &p = paginas.first();
    // No condensed print before the heading.
    EXPECT_EQ(p.at(0), QStringLiteral("LOJA DO ZE"));
    EXPECT_EQ(p.at(2), QString());
    EXPECT_EQ(p.at(3), G + QStringLiteral("Cliente: CONSUMIDOR FINAL   CPF / CNPJ: 111.222.333-96") + H);
    EXPECT_EQ(p.at(4), QString());
    // Data Vencimento is the first installment's due date, not the print day.
    EXPECT_EQ(p.at(5),
              QStringLiteral("Cod. Venda: 000042") + sp(20) + G + QStringLiteral("Data Emissao: 14/12/2026") + sp(10)
                  + QStringLiteral("Data Vencimento: 13/12/2026") + H);
    // This model draws its rules with '_' whatever caracterLinha says.
    EXPECT_EQ(p.at(6), QString(120, QLatin1Char('_')));
    // No factor after the name in this model.
    EXPECT_FALSE(p.join(QString()).contains(QStringLiteral("(2,00)")));
    // The last nine lines hold the rule, the total, the operator and the signature block.
    const QStringList fim = p.mid(p.size() - 9);
    EXPECT_EQ(fim.at(0), QString(120, QLatin1Char('_')));
    // In this model the label has no colon or space, so it reads Total27,00.
    EXPECT_EQ(fim.at(1), ate120(G, QStringLiteral("Total27,00") + H));
    EXPECT_EQ(fim.at(2), QStringLiteral("Vendedor: BIA"));
    EXPECT_EQ(fim.at(4), QStringLiteral("RECEBI____/____/______ Ass:____________________________").rightJustified(120));
    EXPECT_EQ(fim.at(5), QStringLiteral("Favor conferir as mercadorias, pois nao aceitamos").rightJustified(120));
    EXPECT_EQ(fim.at(6), QStringLiteral("reclamacoes posteriores.").rightJustified(120));
    // Unlike the first model, the second lists no payment forms.
    EXPECT_FALSE(p.join(QString()).contains(QStringLiteral("Dinheiro")));
}

TEST(PedidoTextoTest, WideQuoteWithCustomerOrTypedName)
{
    OrcamentoLargo o;
    o.vendedor = QStringLiteral("VENDEDOR COMPRIDO");
    o.itens << item(1, QString(100, QLatin1Char('X')), QStringLiteral("UN"), 3, 2.5);
    o.parcelas << ParcelaPedido{1, QDate(2026, 12, 13), 2.5} << ParcelaPedido{2, QDate(2027, 1, 13), 5};
    o.mensagem = QStringLiteral("VALIDO POR 5 DIAS");
    // With no customer the typed name is used, and its accent is dropped.
    o.nomeDigitado = QStringLiteral("JOÃO");
    PedidoConfig cfg = config();
    const QDate hoje(2026, 12, 13);

    QList<PaginaTexto> paginas = orcamentoLargo(cfg, o, hoje);
    ASSERT_EQ(paginas.size(), 1);
    PaginaTexto p = paginas.first();
    esperarLargura(paginas);
    EXPECT_EQ(p.at(2), sp(51) + kExpandidoLiga + QStringLiteral("ORCAMENTO") + kExpandidoDesliga);
    EXPECT_EQ(p.at(3), kExpandidoDesliga);
    EXPECT_EQ(p.at(4), G + QStringLiteral("Cliente: JOAO") + H);
    EXPECT_EQ(p.at(5), QStringLiteral("13/12/2026").rightJustified(120));
    // The name is cut to its 65-column field, and 3 × 2,50 gives the 7,50 total.
    EXPECT_EQ(p.at(9),
              sp(10) + QStringLiteral("3,00  UN       1   ") + QString(65, QLatin1Char('X'))
                  + QStringLiteral("2,50").rightJustified(13) + QStringLiteral("7,50").rightJustified(13));
    // fim starts after the 13 item slots, at the rule.
    const QStringList fim = p.mid(9 + 13);
    // The seller field is 20 columns with its label, so the name is cut to "VENDEDOR C".
    EXPECT_EQ(fim.at(1), ate120(QStringLiteral("Vendedor: VENDEDOR C") + G, QStringLiteral("Total: 7,50") + H));
    EXPECT_EQ(fim.at(2), QStringLiteral("Entrada: 13/12/2026 R$ 2,50"));
    EXPECT_EQ(fim.at(3), QStringLiteral("Crediario: 13/01/2027 R$ 5,00"));
    EXPECT_EQ(
        fim.mid(4),
        (QStringList{QString(), QStringLiteral("VALIDO POR 5 DIAS"), QString(), QString(), QString(), QString()}));

    o.cliente = venda().cliente;
    o.cliente->observacaoEndereco = QString(50, QLatin1Char('O'));
    // larguraCupom 40 limits the Obs line: "Obs  : " takes 7 columns, leaving 33 of the 50 O's,
    // and the other 17 go on the next line.
    cfg.larguraCupom = 40;
    p = orcamentoLargo(cfg, o, hoje).first();
    EXPECT_EQ(p.at(4),
              G + QStringLiteral("Cliente: JOSE DA SILVA    CPF: 123.456.789-09   RG: 12345  Fone: 3333-4444") + H);
    // With a customer, the date shares the address line, at its right edge.
    EXPECT_EQ(p.at(5), ate120(QStringLiteral("End  : RUA DAS FLORES 10"), QStringLiteral("13/12/2026")));
    EXPECT_EQ(p.at(6), QStringLiteral("Obs  : ") + QString(33, QLatin1Char('O')));
    EXPECT_EQ(p.at(7), QString(17, QLatin1Char('O')));
}

TEST(PedidoTextoTest, ReceiptQuoteAt40And80Columns)
{
    OrcamentoCupom o;
    // The receipt lines pass through as given except that accents are dropped (CAFÉ becomes CAFE).
    o.cupom << QStringLiteral("LOJA") << QStringLiteral("Data:13/12/2026     Hora:10:00:00")
            << QStringLiteral("   1 CAFÉ");
    o.total = 1234.5;
    o.comanda = QStringLiteral("12");
    o.imprimirComanda = true;
    o.textoEspera = QStringLiteral("MESA");
    o.mensagem = QString(100, QLatin1Char('M'));
    o.pessoas = 3;
    o.valorPorPessoa = 411.5;
    o.entrega = 7;
    o.vendedorCodigo = QStringLiteral("5");
    o.vendedorAbreviacao = QStringLiteral("ANA");
    o.proprietario = QString(100, QLatin1Char('P'));
    o.formasPagamento = QStringLiteral("A VISTA   R$ 1.234,50");
    // Both widths give the same lines except the rules, the message cut to w and the owner's name
    // cut to w - 14 after its 14-column label.
    for (int w : {40, 80}) {
        CupomConfig cfg;
        cfg.largura = w;
        const QStringList l = Imprimir_Orcamento_Cupom(cfg, o);
        const QString t(w, QLatin1Char('-'));
        const QString e(w, QLatin1Char('*'));
        const QStringList esperado{QStringLiteral("LOJA"),
                                   sp(20) + QStringLiteral("ORCAMENTO"),
                                   t,
                                   QStringLiteral("MESA: 12"),
                                   t,
                                   QStringLiteral("Data:13/12/2026     Hora:10:00:00"),
                                   QStringLiteral("   1 CAFE"),
                                   e,
                                   QStringLiteral("TOTAL:     1.234,50"),
                                   QStringLiteral(" "),
                                   QStringLiteral(" MESA: 12"),
                                   e,
                                   QString(w, QLatin1Char('M')),
                                   QStringLiteral("No. de Pessoas...:          3"),
                                   QStringLiteral("Valor por Pessoa.:     411,50"),
                                   QStringLiteral("*** No de Entrega: 7"),
                                   QStringLiteral(" "),
                                   QStringLiteral("Vendedor: 5-ANA"),
                                   QStringLiteral("Proprietario: ") + QString(w - 14, QLatin1Char('P')),
                                   QStringLiteral("FORMAS DE PAGAMENTO:"),
                                   QStringLiteral("A VISTA   R$ 1.234,50")};
        EXPECT_EQ(l, esperado) << w;
        // No line may pass the receipt width, including the cut message and owner lines.
        for (const QString &linha : l)
            EXPECT_LE(linha.size(), w);
    }
}
