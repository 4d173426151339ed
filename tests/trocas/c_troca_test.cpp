/*
 * Drives the exchange screen C_Troca and the free-voucher screen E_ConVal through their real
 * widgets, found by object name, against the fixture's database. Payment and voucher printing are
 * replaced by lambdas that record each request, and the payment lambda returns whatever the test
 * put in pagamento. Each test types as the operator would and answers message boxes through the
 * scripted prompter. It then checks labels, grid rows, printed files and the rows written to the
 * Troca, Troca_Item and Caixa_Movimentacao_PDV tables.
 */
#include "trocastest.h"

#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "modal.h"
#include "trocas/c_troca.h"
#include "trocas/e_conval.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace pdv;
using namespace pdv::trocas;

namespace {

class C_TrocaTest : public test::TrocaTest {
protected:
    void TearDown() override
    {
        // Deleted before the base teardown drops the database; if the screen already destroyed
        // itself the QPointer is null and the delete does nothing.
        delete tela.data();
        TrocaTest::TearDown();
    }

    void abrirTela()
    {
        ServicosTroca s;
        // Records the amount asked for and returns pagamento, which stays empty until a test fills
        // it.
        s.pagar = [this](double valor, qint64, QWidget *) -> std::optional<contas::PagamentoCobranca> {
            pedidos << valor;
            return pagamento;
        };
        // Records value and operator as text, so 40 and "5-JOAO" become "40 5-JOAO", and reports
        // success without printing anything.
        s.imprimirContraVale = [this](double valor, const QString &operador) {
            vales << QStringLiteral("%1 %2").arg(valor).arg(operador);
            return success();
        };
        tela = new C_Troca(ctx, s);
        tela->Preparar_Tela();
        tela->resize(1000, 700);
        tela->show();
        // Simulated keys only reach the active window, so the screen must be active before any
        // typing.
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    }
    template <typename T> T *w(const QString &nome)
    {
        // Yields null once the screen is gone, and records a failure naming the missing widget.
        T *x = tela ? tela->findChild<T *>(nome) : nullptr;
        EXPECT_NE(x, nullptr) << nome.toStdString();
        return x;
    }
    QLineEdit *campo(const QString &nome) { return w<QLineEdit>(nome); }
    // Types into the field and leaves it with Tab, as the operator does.
    void digitar(const QString &nome, const QString &texto)
    {
        QLineEdit *c = campo(nome);
        // Focusing with a Tab reason and processing events lets the field's own focus handling run
        // first; selectAll then makes the typed text replace what was there, and the Tab triggers
        // the field's leave handling.
        c->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // A product line: code, quantity, price kept, Enter on the price.
    void linha(int grade, const QString &produto, const QString &qtde = QStringLiteral("1"))
    {
        const QString n = QString::number(grade);
        digitar(QStringLiteral("txtProduto_") + n, produto);
        digitar(QStringLiteral("txtQtde_") + n, qtde);
        // The price field keeps the value it loaded with; Enter there commits the line.
        QLineEdit *preco = campo(QStringLiteral("txtUnitario_") + n);
        preco->setFocus(Qt::TabFocusReason);
        QTest::keyClick(preco, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList grade(int indice)
    {
        // Each row becomes code|quantity|unit price from columns 0, 5 and 6, for example
        // "103|2,000|10,00".
        auto *sp = w<QTableWidget>(QStringLiteral("Sp_") + QString::number(indice));
        QStringList l;
        for (int r = 0; sp && r < sp->rowCount(); ++r)
            l << sp->item(r, 0)->text() + QLatin1Char('|') + sp->item(r, 5)->text() + QLatin1Char('|')
                    + sp->item(r, 6)->text();
        return l;
    }

    // A guarded pointer, so the tests and TearDown can tell when the screen has deleted itself.
    QPointer<C_Troca> tela;
    std::optional<contas::PagamentoCobranca> pagamento;
    QList<double> pedidos;
    QStringList vales;
};

TEST_P(C_TrocaTest, OneOfThreeItemsReturnedAnotherTakenAndTheDifferencePaidInCash)
{
    // Sale 1001 totals 150,00, and loading it fills in seller 5.
    abrirTela();
    digitar(QStringLiteral("txtVenda"), QStringLiteral("1001"));
    EXPECT_TRUE(w<QLabel>(QStringLiteral("lblVenda"))->text().contains(QStringLiteral("Valor Venda: 150,00")));
    EXPECT_EQ(campo(QStringLiteral("txtVendedor"))->text(), QStringLiteral("5"));
    EXPECT_EQ(w<QLabel>(QStringLiteral("lblVendedor"))->text(), QStringLiteral("JOAO"));

    // F7: the sale's items; the shirt is marked in "Devolver".
    bool viu = false;
    // Registered before F7 because the dialog's exec blocks until it closes; the result goes out
    // through viu, since an assertion inside the lambda only leaves the lambda.
    test::quandoModal(QStringLiteral("Produtos_Venda"), [&](QWidget *j) {
        auto *g = j->findChild<QTableWidget *>(QStringLiteral("grdProdutos"));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->rowCount(), 3);
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->item(r, 1)->text() == QLatin1String("101")) {
                const QRect cel = g->visualItemRect(g->item(r, 0));
                // The click goes to the viewport at the cell's centre, as a real mouse click
                // would.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cel.center());
            }
        }
        viu = j->findChild<QLabel *>(QStringLiteral("lblTotal_Selecionado"))->text()
            == QLatin1String("Total Selecionado: 50,00");
        j->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    QTest::keyClick(campo(QStringLiteral("txtProduto_0")), Qt::Key_F7);
    EXPECT_TRUE(viu);
    // Back from the dialog, the screen is the active window again.
    QApplication::setActiveWindow(tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    // Only the marked shirt lands in the returned grid, at 50,00.
    EXPECT_EQ(grade(0), QStringList{QStringLiteral("101|1,000|50,00")});

    linha(1, QStringLiteral("104"));
    EXPECT_EQ(grade(1), QStringList{QStringLiteral("104|1,000|80,00")});
    // The difference is what is taken less what is returned: 80,00 - 50,00 = 30,00.
    EXPECT_EQ(w<QLabel>(QStringLiteral("lblDiferenca"))->text(), QStringLiteral("Valor da Diferença: 30,00"));

    // Saved, and its receipt printed on the exchange's printer.
    prompter.answers = {Answer::Ok, Answer::Yes};
    // Ok dismisses the saved notice and Yes accepts the receipt, which lands in a file under the
    // temporary base directory.
    w<QPushButton>(QStringLiteral("cmdGravar"))->click();
    EXPECT_TRUE(prompter.texts().contains(C_Troca::kGravada));
    EXPECT_EQ(prompter.lastText(), C_Troca::kImprimirComprovante);
    EXPECT_EQ(campo(QStringLiteral("txtCodigo"))->text(), QStringLiteral("110"));
    QFile papel(tempPath(QStringLiteral("base/Impressoras/LPT1.txt")));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(papel.readAll());
    for (const char *linha : {"Comprovante de Troca de Produtos", "  Troca: 110", "  Venda: 1001", "   101 CAMISA ",
                              "   104 JAQUETA ", "Valor da Diferenca:        30,00"})
        EXPECT_TRUE(impresso.contains(QLatin1String(linha))) << linha << "\n" << impresso.toStdString();
    // The returned shirt goes back into stock, and the jacket taken leaves it.
    EXPECT_DOUBLE_EQ(estoque(101), 11);
    EXPECT_DOUBLE_EQ(estoque(104), 4);
    // After saving, the product lines no longer accept input.
    EXPECT_FALSE(campo(QStringLiteral("txtProduto_0"))->isEnabled());

    // 50,00 in cash for 30,00: 20,00 of change.
    pagamento = contas::PagamentoCobranca{};
    // The amounts handed over and returned; the test checks that they reach the Troca row
    // unchanged.
    pagamento->dinheiro = 50;
    pagamento->troco = 20;
    w<QPushButton>(QStringLiteral("cmdFinalizar"))->click();
    // The payment is asked for only the 30,00 difference, not the full sale.
    EXPECT_EQ(pedidos, QList<double>{30});
    EXPECT_EQ(prompter.lastText(), C_Troca::kFinalizada);
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Venda, Finalizada, Total_Diferenca, Valor_Dinheiro, Valor_Troco FROM Troca")),
        QStringList{QStringLiteral("1001|S|30|50|20")});
    // Ordered by Tipo, the returned shirt comes first as E and the jacket taken as S.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Qtde, Unitario, Tipo FROM Troca_Item ORDER BY Tipo")),
              (QStringList{QStringLiteral("101|1|50|E"), QStringLiteral("104|1|80|S")}));
    // Exchange 110 has two cash movements, the 20 of change and the 50 received, in Tipo order.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Tipo, Codigo_Troca, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Tipo")),
        (QStringList{QStringLiteral("T|110|20|10"), QStringLiteral("X|110|50|1")}));
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("cmdFinalizar"))->isEnabled());
    // Finalised: leaving asks nothing.
    prompter.clear();
    // Fechar_Tela is called directly, the same path the operator's close takes.
    tela->Fechar_Tela();
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_P(C_TrocaTest, TheCreditBecomesAVoucherPrintedOnTheSalePrinter)
{
    // Contra_Vale set to S turns a credit into a voucher instead of a payment.
    configurar({{QStringLiteral("Contra_Vale"), QStringLiteral("S")}});
    abrirTela();
    // There is no sale this time, so the seller is typed in by hand.
    digitar(QStringLiteral("txtVendedor"), QStringLiteral("5"));
    linha(0, QStringLiteral("7891010")); // the shirt by its bar code
    linha(1, QStringLiteral("103"));
    // The shirt comes back at 50,00 and the sock is taken at 10,00, so 10,00 - 50,00 = -40,00, a
    // credit to the customer.
    EXPECT_EQ(w<QLabel>(QStringLiteral("lblDiferenca"))->text(), QStringLiteral("Valor da Diferença: -40,00"));
    // With no queued answers, each message box takes its escape answer.
    w<QPushButton>(QStringLiteral("cmdGravar"))->click();
    ASSERT_TRUE(prompter.texts().contains(C_Troca::kGravada));
    prompter.answers = {Answer::Yes};
    w<QPushButton>(QStringLiteral("cmdFinalizar"))->click();
    EXPECT_TRUE(prompter.texts().contains(C_Troca::kEmitirContraVale));
    // The voucher carries the credit's size, 40, and seller 5-JOAO.
    EXPECT_EQ(vales, QStringList{QStringLiteral("40 5-JOAO")});
    EXPECT_EQ(texto(QStringLiteral("SELECT Finalizada FROM Troca")), kContraVale);
    // A voucher moves no cash.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")), 0);
}

TEST_P(C_TrocaTest, RefusedLinesAndAnUnfinishedExchangeAsksBeforeLeaving)
{
    abrirTela();
    // Sale 1002 is refused with kVendaCancelada, and the field is emptied.
    digitar(QStringLiteral("txtVenda"), QStringLiteral("1002"));
    EXPECT_EQ(prompter.lastText(), kVendaCancelada);
    EXPECT_TRUE(campo(QStringLiteral("txtVenda"))->text().isEmpty());

    digitar(QStringLiteral("txtVenda"), QStringLiteral("1001"));
    // Product 104 is not among sale 1001's items.
    digitar(QStringLiteral("txtProduto_0"), QStringLiteral("104"));
    EXPECT_EQ(prompter.lastText(), kNaoPertence);
    // Three socks exceed the quantity sold, so the line is refused and the grid stays empty; two
    // socks are then accepted.
    linha(0, QStringLiteral("103"), QStringLiteral("3"));
    EXPECT_EQ(prompter.lastText(), kMaiorQueVendida);
    EXPECT_TRUE(grade(0).isEmpty());
    linha(0, QStringLiteral("103"), QStringLiteral("2"));
    EXPECT_EQ(grade(0), QStringList{QStringLiteral("103|2,000|10,00")});

    w<QPushButton>(QStringLiteral("cmdGravar"))->click();
    ASSERT_TRUE(prompter.texts().contains(C_Troca::kGravada));
    // No: the screen stays with the exchange.
    prompter.answers = {Answer::No};
    // Events are processed after answering so that any deferred delete can run; the null check
    // then proves the screen really stayed.
    tela->Fechar_Tela();
    QCoreApplication::processEvents();
    ASSERT_FALSE(tela.isNull());
    EXPECT_EQ(prompter.lastText(), C_Troca::kSairSemFinalizar);
    EXPECT_TRUE(tela->isVisible());
}

// F6 cycles the print type; the customer's payment then prints by it: "F"
// a fiscal coupon of the goods taken less the goods returned, each form
// with its amount; "M" the payment receipt on the exchange's printer.
TEST_P(C_TrocaTest, ThePrintTypeChoosesTheFiscalCouponOrTheReceiptOfThePayment)
{
    // Allows every print type, makes X the default and names the fiscal printer model.
    configurar({{QStringLiteral("Alterar_Impressora_Venda"), QStringLiteral("S")},
                {QStringLiteral("Alterar_Fiscal"), QStringLiteral("S")},
                {QStringLiteral("Alterar_Matricial"), QStringLiteral("S")},
                {QStringLiteral("Alterar_Nenhuma"), QStringLiteral("S")},
                {QStringLiteral("Alterar_Padrao"), QStringLiteral("X")},
                {QStringLiteral("Impressora_Fiscal"), QStringLiteral("Bematech")}});
    // The jacket, the item sold on the fiscal coupon, gets a tax rate.
    run(QStringLiteral("UPDATE Produto SET Taxa_Tributaria = '01' WHERE Codigo = 104"));
    // The emulator keeps the last coupon, so its total and payments can be checked.
    fiscal::EcfEmulator ecf(clock, QString(), QString());
    fiscal::FiscalServices servicos;
    servicos.ecf = &ecf;
    servicos.prompter = &prompter;
    servicos.clock = &clock;
    auto impressora = fiscal::createFiscalPrinter(QStringLiteral("Bematech"), servicos, fiscal::FiscalConfig{});
    ctx.fiscal = impressora.get();
    sessao.operador = QStringLiteral("0"); // the maintenance login may switch at once
    sessao.operadorNumero = 0;
    abrirTela();
    auto *tipo = w<QLabel>(QStringLiteral("lblTipo"));
    QStringList ciclo{tipo->text()};
    campo(QStringLiteral("txtVenda"))->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Four F6 presses from the default X run X, F, M, back to X, then F.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        ciclo << tipo->text();
    }
    EXPECT_EQ(ciclo,
              (QStringList{QStringLiteral("X"), QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("X"),
                           QStringLiteral("F")}));

    // A sock back for the jacket: 70,00, paid with 100,00 in cash.
    auto trocar = [&](const QString &levado) {
        // Each call saves a fresh exchange on sale 1001, with a sock returned and one item taken.
        digitar(QStringLiteral("txtVenda"), QStringLiteral("1001"));
        linha(0, QStringLiteral("103"));
        linha(1, levado);
        prompter.answers = {Answer::Ok, Answer::No}; // saved, no exchange receipt
        w<QPushButton>(QStringLiteral("cmdGravar"))->click();
        ASSERT_TRUE(prompter.texts().contains(C_Troca::kGravada));
        prompter.clear();
    };
    trocar(QStringLiteral("104"));
    pagamento = contas::PagamentoCobranca{};
    pagamento->dinheiro = 100;
    pagamento->troco = 30;
    w<QPushButton>(QStringLiteral("cmdFinalizar"))->click();
    // Only the finalised notice shows, because the fiscal type asks nothing before printing.
    EXPECT_EQ(prompter.texts(), QStringList{C_Troca::kFinalizada});
    const fiscal::EcfEmulator::LastCoupon &cupom = ecf.lastCoupon();
    EXPECT_TRUE(cupom.closed);
    // The coupon's only payment is the whole 100,00 handed over, not that amount less the change.
    EXPECT_DOUBLE_EQ(cupom.total, 70);
    ASSERT_EQ(cupom.payments.size(), 1);
    EXPECT_EQ(cupom.payments.first().form, QStringLiteral("Dinheiro"));
    EXPECT_DOUBLE_EQ(cupom.payments.first().value, 100);

    // The next exchange starts from the default type; "M" prints the receipt.
    campo(QStringLiteral("txtCodigo"))->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(tipo->text(), QStringLiteral("X"));
    // Two F6 presses from X reach M, following the cycle checked above.
    QTest::keyClick(campo(QStringLiteral("txtCodigo")), Qt::Key_F6);
    QTest::keyClick(campo(QStringLiteral("txtCodigo")), Qt::Key_F6);
    EXPECT_EQ(tipo->text(), QStringLiteral("M"));
    trocar(QStringLiteral("102"));
    pagamento = contas::PagamentoCobranca{};
    pagamento->dinheiro = 50;
    pagamento->cheque = 20;
    // Yes to printing the payment receipt, Ok to the finalised notice.
    prompter.answers = {Answer::Yes, Answer::Ok};
    w<QPushButton>(QStringLiteral("cmdFinalizar"))->click();
    EXPECT_EQ(prompter.texts(), (QStringList{C_Troca::kImprimirRecebimento, C_Troca::kFinalizada}));
    // The receipt question defaults to No.
    EXPECT_EQ(prompter.shown.first().defaultAnswer, Answer::No);
    QFile papel(tempPath(QStringLiteral("base/Impressoras/LPT1.txt")));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(papel.readAll());
    // The dashed rules are as wide as the session's coupon columns; the receipt lists each payment
    // form used and exchange 111, one past the first exchange's 110.
    const QString traco(sessao.colunasCupom, QLatin1Char('-'));
    EXPECT_TRUE(impresso.contains(traco + QStringLiteral("\r\nRecebimento da Troca\r\n") + traco
                                  + QStringLiteral("\r\nDinheiro: 50,00\r\nCheque: 20,00\r\nReferente a troca: 111"
                                                   "\r\nOperador: 5-JOAO\r\n")))
        << impresso.toStdString();
    // ctx lives on in the fixture while this test's printer is destroyed at scope end, so the
    // pointer is cleared first.
    ctx.fiscal = nullptr;
}

TEST_P(C_TrocaTest, TheFreeVoucherWritesNothing)
{
    QStringList impressos;
    // E_ConVal prints through this lambda, and the last check shows it writes no cash movement.
    QPointer<E_ConVal> vale = new E_ConVal(ctx, [&](double v, const QString &op) {
        impressos << QStringLiteral("%1 %2").arg(v).arg(op);
        return success();
    });
    vale->Preparar_Tela();
    vale->show();
    auto *valor = vale->findChild<QLineEdit *>(QStringLiteral("txtValor"));
    auto *emitir = vale->findChild<QPushButton *>(QStringLiteral("cmdMatricial"));
    ASSERT_TRUE(valor && emitir);
    // An empty value is refused with kValorInvalido.
    emitir->click();
    EXPECT_EQ(prompter.lastText(), E_ConVal::kValorInvalido);
    valor->setText(QStringLiteral("25"));
    emitir->click();
    // The voucher carries the logged-in operator, and after it is issued the field is reformatted
    // to 25,00.
    EXPECT_EQ(impressos, QStringList{QStringLiteral("25 3-ANA")});
    EXPECT_EQ(valor->text(), QStringLiteral("25,00"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")), 0);
    // The QPointer makes this delete do nothing if the window is already gone.
    delete vale.data();
}

// Instantiates the parameterized tests through the project's suite macro.
PDV_DB_TEST_SUITE(C_TrocaTest);

} // namespace
