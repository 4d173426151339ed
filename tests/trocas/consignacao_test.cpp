/*
 * Tests the consignment rules. gravarConsignacao takes goods out of stock under the number
 * Proxima_Consignacao would give. consignadosDoCliente reads the open lines back. moverConsignado
 * shifts quantities between the remaining, returned and sold lists, and concluirConsignacao writes
 * that split into the consignment tables. The fixture helpers record and read with fixed terminal,
 * seller and customer values, and dump every table the flow touches, so a test can prove that a
 * refused call wrote nothing. Further tests cover router-mode journals, the customer's debt and
 * limit, the return screen's typed entries, and the text and page printouts.
 */
#include "trocastest.h"

#include "trocas/c_devcon.h"
#include "trocas/consignacao.h"
#include "trocas/impressaoconsignacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv;
using namespace pdv::trocas;

namespace {

// Helpers report failures through EXPECT instead of stopping the test, and return 0 or an empty
// list, so a test can go on to its next checks.
class ConsignacaoTest : public test::TrocaTest {
protected:
    // Records one consignment for the customer (55 by default) with terminal 1 and seller 5 at the
    // fake clock's time, and returns its number, or 0 after flagging a failed write.
    qint64 consignar(QList<ItemConsignado> itens, qint64 cliente = 55)
    {
        ConsignacaoParaGravar c;
        c.terminal = 1;
        c.cliente = cliente;
        c.vendedor = 5;
        c.agora = clock.now();
        c.itens = std::move(itens);
        Result<ConsignacaoGravada> g = gravarConsignacao(db(), c);
        EXPECT_TRUE(g.ok()) << g.message().toStdString();
        return g ? g->numero : 0;
    }
    // Reads a customer's open consigned lines. The tests pass 0 to get every consignment of the
    // customer and pass a number to get that consignment alone.
    QList<LinhaConsignada> chamar(qint64 sequencial, qint64 cliente = 55)
    {
        Result<QList<LinhaConsignada>> l = consignadosDoCliente(db(), cliente, sequencial);
        EXPECT_TRUE(l.ok()) << l.message().toStdString();
        return l ? *l : QList<LinhaConsignada>();
    }
    // Dumps the same six columns from the three consignment tables, each ordered by product then
    // number, followed by stock per product. Comparing a dump taken before a call with one taken
    // after shows whether the call wrote anything.
    QStringList escrito()
    {
        QStringList tudo;
        for (const char *t : {"Consignacao", "Consignacao_Devolucao", "Consignacao_Venda"})
            tudo << linhas(QStringLiteral("SELECT Sequencial, Cliente, Produto, Qtde, Vendedor, Unitario FROM %1"
                                          " ORDER BY Produto, Sequencial")
                               .arg(QString::fromLatin1(t)));
        tudo << linhas(QStringLiteral("SELECT Produto, Qtde FROM Estoque ORDER BY Produto"));
        return tudo;
    }
};

TEST_P(ConsignacaoTest, FiveConsignedTwoBroughtBackThreeKept)
{
    // With no consignment recorded yet, numbering starts at 1.
    EXPECT_EQ(*Proxima_Consignacao(db()), 1);
    const qint64 numero = consignar({{101, 5, 50}});
    ASSERT_EQ(numero, 1);
    // Stock of 101 goes from 10 to 10 − 5 = 5, and Kardex records the prior 10 and the 5 as an S
    // movement.
    EXPECT_DOUBLE_EQ(estoque(101), 5);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior, Qtde, Tipo, Origem, Tela FROM Kardex")),
              QStringList{QStringLiteral("101|10|5|S|1|Consignação")});

    ConclusaoConsignacao c;
    c.cliente = 55;
    c.sequencial = numero;
    c.lidas = chamar(numero);
    ASSERT_EQ(c.lidas.size(), 1);
    // lidas stays exactly as read and only restantes is edited, so concluirConsignacao can tell
    // whether the table changed meanwhile, as the third test checks.
    c.restantes = c.lidas;
    // Arguments after the lists are product, seller and quantity. Moving 2 of the 5 to returned
    // and then the other 3 to sold empties the remaining list.
    ASSERT_TRUE(moverConsignado(c.restantes, c.devolvidas, 101, 5, 2).ok());
    ASSERT_TRUE(moverConsignado(c.restantes, c.vendidas, 101, 5, 3).ok());
    EXPECT_TRUE(c.restantes.isEmpty());
    c.agora = clock.now();
    ASSERT_TRUE(concluirConsignacao(db(), c).ok());

    // Consignacao ends empty, Consignacao_Devolucao holds 2 and Consignacao_Venda holds 3, all
    // under number 1. Both the returned and the sold units re-enter stock (5 + 2 + 3 = 10), as the
    // two E rows in Kardex below confirm.
    EXPECT_EQ(
        escrito(),
        (QStringList{QStringLiteral("1|55|101|2|5|50"), QStringLiteral("1|55|101|3|5|50"), QStringLiteral("101|10"),
                     QStringLiteral("102|5"), QStringLiteral("103|20"), QStringLiteral("104|5")}));
    // Both kinds of lines keep the number, so it is never handed out again.
    EXPECT_EQ(*Proxima_Consignacao(db()), 2);
    // The returned entry is tagged with the return screen's name and the sold entry with its own
    // label.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Qtde, Tela FROM Kardex WHERE Tipo = 'E' ORDER BY Qtde")),
              (QStringList{QStringLiteral("E|2|C_DevCon"), QStringLiteral("E|3|Consignação Vendida")}));
}

TEST_P(ConsignacaoTest, CalledUpByCustomerEachLineKeepsItsNumber)
{
    // Two consignments for one customer get numbers 1 and 2.
    consignar({{101, 5, 50}});
    consignar({{103, 2, 10}});
    ConclusaoConsignacao c;
    c.cliente = 55;
    c.lidas = chamar(0);
    ASSERT_EQ(c.lidas.size(), 2);
    c.restantes = c.lidas;
    ASSERT_TRUE(moverConsignado(c.restantes, c.devolvidas, 103, 5, 1).ok());
    c.agora = clock.now();
    ASSERT_TRUE(concluirConsignacao(db(), c).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Sequencial, Produto, Qtde FROM Consignacao ORDER BY Sequencial")),
              (QStringList{QStringLiteral("1|101|5"), QStringLiteral("2|103|1")}));
    // The leftover line can still be called up by its own number.
    EXPECT_EQ(chamar(2).size(), 1);
}

TEST_P(ConsignacaoTest, AConclusionOverLinesChangedMeanwhileWritesNothing)
{
    const qint64 numero = consignar({{101, 5, 50}});
    ConclusaoConsignacao primeira;
    primeira.cliente = 55;
    primeira.sequencial = numero;
    primeira.lidas = chamar(numero);
    primeira.restantes = primeira.lidas;
    ConclusaoConsignacao segunda = primeira; // another terminal, same goods
    ASSERT_TRUE(moverConsignado(primeira.restantes, primeira.devolvidas, 101, 5, 5).ok());
    ASSERT_TRUE(moverConsignado(segunda.restantes, segunda.vendidas, 101, 5, 5).ok());
    // The first conclusion returns all 5 units. The second conclusion's lidas then no longer match
    // the table, so it is refused with kConsignacaoAlterada and the dump stays as it was.
    ASSERT_TRUE(concluirConsignacao(db(), primeira).ok());
    const QStringList antes = escrito();
    EXPECT_EQ(concluirConsignacao(db(), segunda).message(), kConsignacaoAlterada);
    EXPECT_EQ(escrito(), antes);
}

// Router mode: the consignment goes to the back office as a journal, its
// number left for the back office to fill in, the stock moves with it.
TEST_P(ConsignacaoTest, ARouterTerminalJournalsTheConsignment)
{
    QTemporaryDir pasta;
    ConsignacaoParaGravar c;
    c.terminal = 1;
    c.cliente = 55;
    c.vendedor = 5;
    c.agora = clock.now();
    c.itens = {{101, 2, 50}};
    // With roteador set, the recording also writes one journal file into pastaJournal and returns
    // its path in journal; avisoJournal stays empty when the file was written.
    c.roteador = true;
    c.pastaJournal = pasta.path();
    Result<ConsignacaoGravada> g = gravarConsignacao(db(), c);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_TRUE(g->avisoJournal.isEmpty()) << g->avisoJournal.toStdString();
    ASSERT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
    QFile arquivo(g->journal);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO Consignacao"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Estoque"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("'MARIA'")));
    // Stock still moves on the terminal itself: 10 − 2 = 8.
    EXPECT_DOUBLE_EQ(estoque(101), 8);
}

TEST_P(ConsignacaoTest, TheNextNumberLooksAtTheThreeTables)
{
    run(QStringLiteral("INSERT INTO Consignacao (Sequencial, Cliente, Produto, Qtde) VALUES (3, 55, 101, 1)"));
    run(QStringLiteral("INSERT INTO Consignacao_Venda (Sequencial, Cliente, Produto, Qtde) VALUES (7, 55, 101, 1)"));
    // The next number is one past the highest Sequencial found: 3 and 7 are present, so max 7 + 1
    // = 8.
    EXPECT_EQ(*Proxima_Consignacao(db()), 8);
}

TEST_P(ConsignacaoTest, TheCustomerOfTheDialog)
{
    run(QStringLiteral("UPDATE Cliente SET Limite_Credito = 100, Inativo = 'N', Endereco = 'RUA A' WHERE Codigo = 55"));
    // Only unsettled receivables count as debt: 80 + 30 = 110, while the 500 with Baixa 'S' is
    // left out.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Baixa) VALUES (1, 55, 80, 'N'),"
                       " (2, 55, 30, 'N'), (3, 55, 500, 'S')"));
    auto c = lerClienteConsignacao(db(), 55, false);
    ASSERT_TRUE(c.ok() && c->has_value());
    EXPECT_DOUBLE_EQ((*c)->debito, 110);
    // A debt of 110 is above the limit of 100.
    EXPECT_TRUE((*c)->limiteUltrapassado());
    run(QStringLiteral("UPDATE Cliente SET Limite_Credito = 0"));
    EXPECT_FALSE((*lerClienteConsignacao(db(), 55, false))->limiteUltrapassado()); // 0: no limit
    // An unknown customer code is a success carrying no value, not an error.
    EXPECT_FALSE(lerClienteConsignacao(db(), 99, false)->has_value());
}

// The return screen's entry rows: part of a line moved by typing it.
TEST_P(ConsignacaoTest, TheReturnScreenMovesPartOfALine)
{
    consignar({{101, 5, 50}});
    C_DevCon tela(ctx, nullptr);
    tela.show();
    QApplication::setActiveWindow(&tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    auto *cliente = tela.findChild<QLineEdit *>(QStringLiteral("txtCliente"));
    cliente->setText(QStringLiteral("55"));
    // Emitting editingFinished runs the screen's lookup as leaving the field would, and fills grid
    // Sp with the customer's one open line.
    emit cliente->editingFinished();
    auto *sp = tela.findChild<QTableWidget *>(QStringLiteral("Sp"));
    ASSERT_EQ(sp->rowCount(), 1);
    // Types product 101 and a quantity into the first entry row and then tabs out of the quantity
    // field. processEvents lets the focus change and the key press reach the widgets before
    // anything is checked.
    auto entrar = [&](const QString &qtde) {
        tela.findChild<QLineEdit *>(QStringLiteral("txtProduto_0"))->setText(QStringLiteral("101"));
        auto *q = tela.findChild<QLineEdit *>(QStringLiteral("txtQtde_0"));
        q->setText(qtde);
        q->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(q, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    entrar(QStringLiteral("2"));
    // Column 4 shows the remaining 5 − 2 = 3 with a comma as the decimal separator, and the
    // returned label reads Total: 1 even though 2 units moved.
    EXPECT_EQ(sp->item(0, 4)->text(), QStringLiteral("3,000"));
    EXPECT_EQ(tela.findChild<QLabel *>(QStringLiteral("lblTotal_Dev"))->text(), QStringLiteral("Total: 1"));
    entrar(QStringLiteral("4"));
    // Asking for 4 when only 3 remain is refused with kQtdeMaiorConsignada, and the grid keeps 3.
    EXPECT_EQ(prompter.lastText(), kQtdeMaiorConsignada);
    EXPECT_EQ(sp->item(0, 4)->text(), QStringLiteral("3,000"));

    // F5 concludes and the single Yes confirms it. Then 3 units stay consigned under number 1, 2
    // go to the return table, and stock is 5 + 2 = 7.
    prompter.answers = {Answer::Yes};
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(tela.result(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Sequencial, Produto, Qtde FROM Consignacao")),
              QStringList{QStringLiteral("1|101|3")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Sequencial, Produto, Qtde FROM Consignacao_Devolucao")),
              QStringList{QStringLiteral("1|101|2")});
    EXPECT_DOUBLE_EQ(estoque(101), 7);
}

PDV_DB_TEST_SUITE(ConsignacaoTest);

// Moving goods between the grids, as the return screen does.
TEST(MoverConsignado, RefusalsAndMerges)
{
    LinhaConsignada base;
    base.sequencial = 1;
    base.produto = 101;
    base.qtde = 5;
    base.vendedor = 5;
    base.unitario = 50;
    QList<LinhaConsignada> sp{base}, sp2;
    // 6 exceeds the 5 held. Seller 9 and unit price 49.99 each match no line, which shows that a
    // move must match product, seller and price together.
    EXPECT_EQ(moverConsignado(sp, sp2, 101, 5, 6).message(), kQtdeMaiorConsignada);
    EXPECT_EQ(moverConsignado(sp, sp2, 101, 9, 1).message(), kNaoConsignadoVendedor);
    EXPECT_EQ(moverConsignado(sp, sp2, 101, 5, 1, 49.99).message(), kNaoConsignadoVendedor);
    // A partial move shrinks the source row: 5 − 2 = 3. Moving the other 3 removes the row, and
    // the destination merges both moves into one row.
    ASSERT_TRUE(moverConsignado(sp, sp2, 101, 5, 2).ok());
    ASSERT_EQ(sp.size(), 1);
    EXPECT_DOUBLE_EQ(sp[0].qtde, 3);
    ASSERT_TRUE(moverConsignado(sp, sp2, 101, 5, 3).ok());
    EXPECT_TRUE(sp.isEmpty());
    ASSERT_EQ(sp2.size(), 1); // one row of 5
    EXPECT_DOUBLE_EQ(sp2[0].qtde, 5);
    // voltarConsignado moves destination row 0 back whole, which restores the single row of 5.
    voltarConsignado(sp2, 0, sp);
    ASSERT_EQ(sp.size(), 1);
    EXPECT_DOUBLE_EQ(sp[0].qtde, 5);
}

TEST(ImpressaoConsignacao, ItemLinesAndTotals)
{
    DadosImpressaoConsignacao d;
    d.numero = 8;
    d.cliente = 55;
    d.nome = QStringLiteral("MARIA");
    d.fone = QStringLiteral("11 5555-1234");
    d.vendedor = QStringLiteral("5 - JOAO");
    d.itens = {{101, QStringLiteral("CAMISA"), QStringLiteral("CM-01"), 2, 50, {}, {}, {}}};
    d.agora = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    const QStringList l = textoConsignacao(d);
    EXPECT_TRUE(l.contains(QStringLiteral("Codigo  : 8")));
    EXPECT_TRUE(l.contains(QStringLiteral("    101  CAMISA")));
    // In the text form, 2 × 50,00 = 100,00, and each value is padded into a fixed column on the
    // line after the code and name.
    EXPECT_TRUE(l.contains(QStringLiteral("CM-01            2     50,00     100,00   ")));
    EXPECT_TRUE(l.contains(QString(18, QLatin1Char(' ')) + QStringLiteral("Total : 100,00")));
    EXPECT_TRUE(l.contains(QStringLiteral("Vendedor: 5 - JOAO")));

    // The same consignment as a page report: its heading, one table row with
    // the numbers right-aligned, the closing; the data's markup is escaped.
    d.nome = QStringLiteral("MARIA <b>&</b>");
    d.texto = QStringLiteral("DEVOLVER EM 7 DIAS");
    // In the page report, padding is made of U+00A0 characters rather than plain spaces: the total
    // is indented by 18 of them and the free text is followed by one.
    const QString h = htmlConsignacao(d, 3, 2);
    const QString branco(QChar(0xA0));
    for (const QString &trecho :
         {QStringLiteral("CÓDIGO: 8\nCliente   : 55 - MARIA &lt;b&gt;&amp;&lt;/b&gt;"),
          QStringLiteral("Data: 10/03/2026               Hora: 09:30:00"),
          QStringLiteral("<td align=\"right\">101</td><td>CAMISA</td><td>CM-01</td><td align=\"right\">2,000</td>"
                         "<td align=\"right\">50,00</td><td align=\"right\">100,00</td>"),
          QString(18, QChar(0xA0)) + QStringLiteral("Total: 100,00"), QStringLiteral("DEVOLVER EM 7 DIAS") + branco,
          QStringLiteral("Ass. Responsavel: ______________________")})
        EXPECT_TRUE(h.contains(trecho)) << trecho.toStdString() << "\n" << h.toStdString();
}

} // namespace
