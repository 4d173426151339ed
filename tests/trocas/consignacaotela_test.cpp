// F10 on the sale screen hands the sale over on consignment; the return
// screen brings goods back and rings the kept ones up on the sale screen.

#include "../sale/comandostest.h"

#include "data/schema.h"
#include "modal.h"
#include "trocas/c_devcon.h"
#include "trocas/consignacaovenda.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace pdv;
using pdv::sale::LinhaVenda;
using pdv::sale::Venda;

namespace {

class ConsignacaoTelaTest : public test::ComandosTest {
protected:
    // Turns consignment on and its printing off, adds an active customer 55 and an inactive
    // customer 56, gives products 123 and 124 stock of 50 and 40 in deposit 1, and points the
    // consignment service at consignarVenda.
    void SetUp() override
    {
        ComandosTest::SetUp();
        // Returns early when the base setup skipped or failed fatally, so no inserts run against a
        // database that was never prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        definir("Usar_Consignacao", "S");
        definir("Imprimir_Consignacao", "N");
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Inativo, Limite_Credito) VALUES (55, 'MARIA', 'N', 0),"
                           " (56, 'JOSE', 'S', 0)"));
        run(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 123, 50), (1, 124, 40)"));
        servicosComandos.consignar = [this](Venda &v) { return trocas::consignarVenda(ctx, v); };
    }

    // The Consig dialog answered with a customer code and "&OK".
    void consig(const QString &cliente, bool *viuInativo = nullptr)
    {
        // The handler is registered before F10 is pressed, so it is in place when the modal Consig
        // dialog appears.
        test::quandoModal(QStringLiteral("Consig"), [this, cliente, viuInativo](QWidget *j) {
            auto *txt = j->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
            auto *ok = j->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            ASSERT_TRUE(txt && ok);
            txt->setText(cliente);
            ok->click();
            // For a customer expected to be refused, records whether the inactive-customer message
            // was shown and then cancels the dialog.
            if (viuInativo) {
                *viuInativo = prompter.texts().contains(trocas::kClienteInativo);
                j->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
            }
        });
        tecla(Qt::Key_F10);
    }
};

TEST_P(ConsignacaoTelaTest, FiveConsignedTwoReturnedThreeKeptAndRungUp)
{
    Venda &v = abrir();
    // One scan per line: three units of 123 and two of 124 make five sale lines.
    for (const char *p : {"123", "123", "123", "124", "124"})
        registrar(QString::fromLatin1(p));
    ASSERT_EQ(linhas().size(), 5);

    // An inactive customer is refused; nothing is written.
    bool viuInativo = false;
    consig(QStringLiteral("56"), &viuInativo);
    EXPECT_TRUE(viuInativo);
    // The refusal leaves Consignacao empty and the sale's five lines intact.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao")), 0);
    EXPECT_EQ(linhas().size(), 5);

    // Customer 55 is accepted. All five lines are written under number 1, stock drops to 50 − 3 =
    // 47 and 40 − 2 = 38, and the sale is emptied.
    consig(QStringLiteral("55"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao WHERE Sequencial = 1 AND Cliente = 55")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(Qtde) FROM Estoque WHERE Produto = 123")), 47);
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(Qtde) FROM Estoque WHERE Produto = 124")), 38);
    // The goods left with the customer: the sale is empty.
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_DOUBLE_EQ(v.totalVenda(), 0);

    // The return screen: the two FEIJAO come back, the three ARROZ are kept.
    trocas::C_DevCon tela(ctx, &v);
    tela.show();
    auto *codigo = tela.findChild<QLineEdit *>(QStringLiteral("txtCodigo"));
    // Calling up number 1 fills Sp with the five lines and fills in the customer field.
    codigo->setText(QStringLiteral("1"));
    emit codigo->editingFinished();
    auto *sp = tela.findChild<QTableWidget *>(QStringLiteral("Sp"));
    ASSERT_EQ(sp->rowCount(), 5);
    EXPECT_EQ(tela.findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text(), QStringLiteral("55"));
    // Each double click takes row 0 out of Sp, so the loop ends when the grid is empty. Column 8
    // sends a row to returned and column 9 to sold, chosen by the product code in column 2.
    while (sp->rowCount() > 0) {
        const bool arroz = sp->item(0, 2)->text() == QLatin1String("123");
        emit sp->cellDoubleClicked(0, arroz ? 9 : 8);
    }
    // Each label reads 1 although 2 and 3 units moved.
    EXPECT_EQ(tela.findChild<QLabel *>(QStringLiteral("lblTotal_Dev"))->text(), QStringLiteral("Total: 1"));
    EXPECT_EQ(tela.findChild<QLabel *>(QStringLiteral("lblTotal_Ven"))->text(), QStringLiteral("Total: 1"));
    // One Yes answers the conclusion's confirmation.
    prompter.answers = {Answer::Yes};
    tela.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(tela.result(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('\n')).toStdString();

    // Nothing stays consigned. The returned 124 line holds 2, the sold 123 line holds 3, and the 2
    // returned units bring 124's stock back from 38 to 40.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao")), 0);
    EXPECT_EQ(test::DbTest::linhas(QStringLiteral("SELECT Sequencial, Produto, Qtde FROM Consignacao_Devolucao")),
              QStringList{QStringLiteral("1|124|2")});
    EXPECT_EQ(test::DbTest::linhas(QStringLiteral("SELECT Sequencial, Produto, Qtde FROM Consignacao_Venda")),
              QStringList{QStringLiteral("1|123|3")});
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(Qtde) FROM Estoque WHERE Produto = 124")), 40);
    // The kept goods are the sale on screen now.
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].produto, 123);
    EXPECT_DOUBLE_EQ(l[0].quantidade, 3);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 30);
}

// A kept line is rung up under the seller who consigned it; what stays out
// is listed on the sale printer, by the button and before the conclusion.
TEST_P(ConsignacaoTelaTest, TheKeptLineKeepsItsSellerAndWhatStaysOutIsListed)
{
    // Seller 9 must exist so that the kept line can be rung up under that seller.
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES (9, 'BETO', 'BETO', 'N')"));
    // Consignment 7 holds 2 × 123 by seller 9 at 10 and 1 × 124 by seller 1 at 7.5.
    run(QStringLiteral("INSERT INTO Consignacao (Sequencial, Cliente, Data, Produto, Qtde, Vendedor, Unitario) VALUES"
                       " (7, 55, ?, 123, 2, 9, 10), (7, 55, ?, 124, 1, 1, 7.5)"),
        {clock.today(), clock.today()});
    definir("Texto_Consignacao", "DEVOLVER EM 7 DIAS");
    Venda &v = abrir();
    trocas::C_DevCon tela(ctx, &v);
    tela.show();
    auto *codigo = tela.findChild<QLineEdit *>(QStringLiteral("txtCodigo"));
    codigo->setText(QStringLiteral("7"));
    emit codigo->editingFinished();
    auto *sp = tela.findChild<QTableWidget *>(QStringLiteral("Sp"));
    ASSERT_EQ(sp->rowCount(), 2);
    ASSERT_EQ(sp->item(0, 2)->text(), QStringLiteral("123"));
    emit sp->cellDoubleClicked(0, 9); // the rice is kept

    // What the screen prints on LPT1 is read back from this file.
    QFile papel(tempPath(QStringLiteral("base/Impressoras/LPT1.txt")));
    // Only the 124 line stays out, so the list shows FEIJAO and not ARROZ, between the heading and
    // header lines and the seller and closing-text lines.
    tela.findChild<QPushButton *>(QStringLiteral("cmdImprimir"))->click();
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString lista = QString::fromLatin1(papel.readAll());
    papel.close();
    const QString esperado =
        QStringLiteral("\r\n--------------Consignacao---------------\r\nCodigo  : 7\r\nNome    : 55 - MARIA\r\n");
    EXPECT_TRUE(lista.startsWith(QStringLiteral("             MERCADO TESTE\r\nData:"))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(esperado)) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("    124  FEIJAO\r\n")));
    EXPECT_FALSE(lista.contains(QStringLiteral("ARROZ")));
    EXPECT_TRUE(lista.contains(QStringLiteral("Vendedor: 12 - MARIA\r\n\r\nDEVOLVER EM 7 DIAS\r\n")));
    // Printing asked the fake waiter for a wait of 2000.
    EXPECT_TRUE(waiter.waits.contains(2000));

    // Concluding offers the same list before anything is written.
    QFile::remove(papel.fileName());
    // The first Yes confirms the conclusion and the second accepts the offer to print what stays
    // out; that offer's default answer is No.
    prompter.answers = {Answer::Yes, Answer::Yes};
    tela.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(prompter.texts(), (QStringList{trocas::C_DevCon::kConcluir, trocas::C_DevCon::kImprimirRestantes}));
    EXPECT_EQ(prompter.shown.last().defaultAnswer, Answer::No);
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(papel.readAll()).contains(QStringLiteral("    124  FEIJAO\r\n")));
    // The kept 123 line is rung up under seller 9, the seller who consigned it, and only 124 stays
    // in Consignacao with its seller 1.
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].produto, 123);
    EXPECT_EQ(l[0].vendedor, 9);
    EXPECT_EQ(test::DbTest::linhas(QStringLiteral("SELECT Sequencial, Produto, Vendedor FROM Consignacao")),
              QStringList{QStringLiteral("7|124|1")});
}

// Impressao_Consignacao "L": the consignment shows as a page report in a
// print preview; nothing goes to the text printer.
TEST_P(ConsignacaoTelaTest, TheLaserModeShowsThePageReport)
{
    definir("Imprimir_Consignacao", "S");
    definir("Impressao_Consignacao", "L");
    abrir();
    registrar(QStringLiteral("123"));
    QString titulo;
    // The preview dialog is closed as soon as it appears, and its title is kept for the check.
    test::quandoModal(QStringLiteral("Consignacao_Grafica"), [&](QWidget *j) {
        titulo = j->windowTitle();
        j->close();
    });
    consig(QStringLiteral("55"));
    EXPECT_EQ(titulo, QStringLiteral("Consignação"));
    // The consignment is still written, and no LPT1 file is created.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao WHERE Cliente = 55")), 1);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("base/Impressoras/LPT1.txt"))));
}

// Router mode: the return screen reads and concludes in the back office
// through a connection of its own; without the back office it says so and
// closes.
TEST_P(ConsignacaoTelaTest, ARouterTerminalConcludesInTheBackOffice)
{
    // A separate database file is seeded with the schema, a customer, product 124 and consignment
    // 3 of 2 units.
    const data::DbConfig servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("retaguarda.db")));
    {
        // The inner scope ends this seeding connection before the screen makes its own.
        auto aberto = data::Database::open(servidor, data::Database::OpenMode::Create);
        ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
        data::Database &r = **aberto;
        ASSERT_TRUE(data::createSchema(r, 1).ok());
        ASSERT_TRUE(r.exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (55, 'MARIA')")).ok());
        ASSERT_TRUE(
            r.exec(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto) VALUES (124, 'FEIJAO', 7.5)"))
                .ok());
        ASSERT_TRUE(r.exec(QStringLiteral("INSERT INTO Consignacao (Sequencial, Cliente, Data, Produto, Qtde,"
                                          " Vendedor, Unitario) VALUES (3, 55, ?, 124, 2, 1, 7.5)"),
                           {clock.today()})
                        .ok());
    }
    // Roteador set to 'S' together with ctx.servidor makes the return screen read and conclude
    // against that database.
    definir("Roteador", "S");
    ctx.servidor = servidor;
    Venda &v = abrir();
    {
        // The screen is destroyed before the back-office database is reopened for the checks.
        trocas::C_DevCon tela(ctx, &v);
        tela.show();
        auto *codigo = tela.findChild<QLineEdit *>(QStringLiteral("txtCodigo"));
        codigo->setText(QStringLiteral("3"));
        emit codigo->editingFinished();
        auto *sp = tela.findChild<QTableWidget *>(QStringLiteral("Sp"));
        ASSERT_EQ(sp->rowCount(), 1);
        emit sp->cellDoubleClicked(0, 8); // both back
        prompter.answers = {Answer::Yes};
        tela.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(tela.result(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    }
    auto retaguarda = data::Database::open(servidor);
    ASSERT_TRUE(retaguarda.ok());
    EXPECT_EQ(test::DbTest::linhas(**retaguarda, QStringLiteral("SELECT Produto, Qtde FROM Consignacao_Devolucao")),
              QStringList{QStringLiteral("124|2")});
    EXPECT_EQ(test::DbTest::linhas(**retaguarda, QStringLiteral("SELECT COUNT(*) FROM Consignacao")),
              QStringList{QStringLiteral("0")});
    // The terminal's own database gets no return row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao_Devolucao")), 0);

    // The server now points at a file that does not exist. The screen reports one error naming the
    // location and closes itself, and girarAte waits up to 5000 for that.
    ctx.servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("longe/nada.db")));
    prompter.clear();
    trocas::C_DevCon fora(ctx, &v);
    fora.show();
    EXPECT_TRUE(test::girarAte([&] { return !fora.isVisible(); }, 5000));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Erro ao localizar banco de dados do servidor: \r\n")
                                                    + ctx.servidor.location))
        << prompter.texts().first().toStdString();
}

TEST_P(ConsignacaoTelaTest, ACustomerPastTheCreditLimitNeedsTheRight)
{
    // Customer 57 owes 150 against a limit of 100.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Inativo, Limite_Credito) VALUES (57, 'ANA', 'N', 100)"));
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Baixa) VALUES (1, 57, 150, 'N')"));
    // The user is restricted by restringir(503), so the over-limit customer cannot be accepted.
    restringir(503);
    abrir();
    registrar(QStringLiteral("123"));
    bool recusado = false;
    test::quandoModal(QStringLiteral("Consig"), [&](QWidget *j) {
        j->findChild<QLineEdit *>(QStringLiteral("txtCliente"))->setText(QStringLiteral("57"));
        j->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        // Refused means three things: the limit message was shown, the last message asks for a
        // customer again, and the dialog is still open. Cancel then closes it.
        recusado = prompter.texts().contains(trocas::kLimiteUltrapassado)
            && prompter.lastText() == trocas::kInformeCliente && j->isVisible();
        j->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
    });
    tecla(Qt::Key_F10);
    EXPECT_TRUE(recusado) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // Nothing is consigned, and the sale keeps its one line.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Consignacao")), 0);
    EXPECT_EQ(linhas().size(), 1);
}

PDV_DB_TEST_SUITE(ConsignacaoTelaTest);

} // namespace
