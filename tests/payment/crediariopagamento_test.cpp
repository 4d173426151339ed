// The credit sale window in the payment screen (F11), and the booklets of
// the recorded sale.

#include "payment/carne.h"
#include "payment/crediariofabrica.h"
#include "payment/pagto2.h"

#include "pagamentotest.h"

#include <QComboBox>
#include <QFile>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::payment;

namespace {

// Customer 7's usual plan is 5, "0 + 2", with two halves at 30 and 60 days. Putting the real
// credit factory into the services makes F11 open the real window.
class CrediarioPagamentoTest : public pdv::test::PagamentoTest {
protected:
    void SetUp() override
    {
        PagamentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Condicao_Pagamento) VALUES (7, 'JOSE', 5)"));
        plano(5, QStringLiteral("0 + 2"), 1, 0, 0, {{30, 50}, {60, 50}});
        // Built after the plan and the customer are inserted, at the end of SetUp.
        servicos.crediario = fabricaCrediario(ctx);
    }
};

} // namespace

// A sale of 80 split in two halves gives 40 and 40. The due dates 31/03/2025 and 30/04/2025 lie 30
// and 60 days after the test clock's day.
TEST_P(CrediarioPagamentoTest, F11SellsOnCreditAndTheRecordedSalePrintsItsBooklet)
{
    configurar({{QStringLiteral("Imprimir_Carne"), QStringLiteral("S")}});
    Pagto2 &t = abrir(entrada(80));
    // The handler is registered before the key that opens the window, because the window is modal.
    pdv::test::quandoModal(QStringLiteral("Cliente"), [](QWidget *w) {
        pdv::test::digitarEm(w, "txtCliente", QStringLiteral("7"));
        QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("txtCliente")), Qt::Key_Tab);
        // The customer's usual plan came with the customer.
        auto *sp = w->findChild<QTableWidget *>(QStringLiteral("Sp"));
        // Three rows, and the third row's third column carries 80,00, the two installments' sum.
        ASSERT_EQ(sp->rowCount(), 3);
        EXPECT_EQ(sp->item(2, 2)->text(), QStringLiteral("80,00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    tecla(Qt::Key_F11);
    // Once the window concludes, the payment screen's credit field holds the financed 80,00.
    EXPECT_EQ(texto("txtCliente"), QStringLiteral("80,00"));
    EXPECT_EQ(w<QLabel>("lblCliente")->text(), QStringLiteral("JOSE"));

    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento r = *t.resultado();
    EXPECT_EQ(r.clienteVenda(), 7);
    ASSERT_TRUE(r.crediarioDetalhe.has_value());
    EXPECT_EQ(r.crediarioDetalhe->parcelas,
              (QList<ParcelaCrediario>{{1, QDate(2025, 3, 31), 40}, {2, QDate(2025, 4, 30), 40}}));

    // After the recording: asked, then one page per installment.
    prompter.clear();
    prompter.answers = {Answer::Ok};
    // "1245" is the sale's number, which the fiscal case shows printed as "Contrato: 1245".
    EXPECT_TRUE(imprimirCarnesDaVenda(ctx, QStringLiteral("1245"), r));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kConfirmarCarne);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso"));
    // The booklet port resolves to a device that can be opened as a file, so the printed bytes are
    // read back.
    QFile f(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Booklet)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray b = f.readAll();
    // This byte sequence is counted at 2, one for each of the two installments.
    EXPECT_EQ(b.count("\x1b"
                      "0"),
              2);
    // The last page carries its number out of the total.
    EXPECT_TRUE(b.contains("2  de  2"));
    f.close();

    // Cancelled: nothing more printed.
    prompter.answers = {Answer::Cancel};
    EXPECT_TRUE(imprimirCarnesDaVenda(ctx, QStringLiteral("1245"), r));
    // Cancelling still returns true, and the file's size is unchanged: nothing more was written.
    EXPECT_EQ(QFile(f.fileName()).size(), b.size());
}

// The voucher is pending only when four things hold together: Crediario_Vinculado is "S", the
// print type is "F", some amount went by card, and the last argument is true. Each check below
// drops one of these.
TEST_P(CrediarioPagamentoTest, TheFiscalVoucherIsLeftToTheRecordingOnlyAfterACardClientSale)
{
    Resultado_Pagamento r;
    r.tipoImpressao = QStringLiteral("F");
    r.crediario = 80;
    r.cartoes = 20;
    ResultadoCrediario c;
    c.cliente = 7;
    c.nomeCliente = QStringLiteral("JOSE");
    c.parcelas = {{1, QDate(2025, 3, 31), 80}};
    r.crediarioDetalhe = c;

    configurar({{QStringLiteral("Crediario_Vinculado"), QStringLiteral("S")}});
    EXPECT_TRUE(carneFiscalPendente(sessao.config, r, true));
    // The fiscal closing printed it already.
    EXPECT_FALSE(carneFiscalPendente(sessao.config, r, false));
    Resultado_Pagamento semCartao = r;
    semCartao.cartoes = 0;
    EXPECT_FALSE(carneFiscalPendente(sessao.config, semCartao, true));
    Resultado_Pagamento texto = r;
    texto.tipoImpressao = QStringLiteral("M");
    EXPECT_FALSE(carneFiscalPendente(sessao.config, texto, true));
    configurar({{QStringLiteral("Crediario_Vinculado"), QStringLiteral("N")}});
    EXPECT_FALSE(carneFiscalPendente(sessao.config, r, true));

    // On the Bematech after a card sale: a managerial report with the text.
    const Result<bool> impresso = imprimirCarneFiscal(*impressora, carneDaVenda(QStringLiteral("1245"), r), true);
    ASSERT_TRUE(impresso.ok()) << impresso.message().toStdString();
    EXPECT_TRUE(*impresso);
    QFile fita(tempPath(QStringLiteral("fita.txt")));
    ASSERT_TRUE(fita.open(QIODevice::ReadOnly));
    const QString impressa = QString::fromUtf8(fita.readAll());
    EXPECT_TRUE(impressa.contains(QStringLiteral("Contrato: 1245"))) << impressa.toStdString();
    // One line per installment: number, due date and value.
    EXPECT_TRUE(impressa.contains(QStringLiteral("1 31/03/2025      80,00"))) << impressa.toStdString();
}

TEST_P(CrediarioPagamentoTest, ASecondF11ShowsTheWindowAsItWasLeft)
{
    // With the customer's usual plan cleared, the plan offered comes from the payment screen, plan
    // 1.
    run(QStringLiteral("UPDATE Cliente SET Condicao_Pagamento = 0 WHERE Codigo = 7"));
    plano(1, QStringLiteral("A VISTA"), 1, 0, 0, {{0, 100}});
    abrir(entrada(80));
    pdv::test::quandoModal(QStringLiteral("Cliente"), [](QWidget *w) {
        pdv::test::digitarEm(w, "txtCliente", QStringLiteral("7"));
        QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("txtCliente")), Qt::Key_Tab);
        // The payment screen's plan "1" came with F11; another one is chosen.
        auto *planos = w->findChild<QComboBox *>(QStringLiteral("cboForma_Pagamento"));
        EXPECT_EQ(planos->currentText(), QStringLiteral("A VISTA"));
        planos->setFocus();
        // Home selects the list's first entry, here "0 + 2".
        QTest::keyClick(planos, Qt::Key_Home);
        EXPECT_EQ(planos->currentText(), QStringLiteral("0 + 2"));
        QTest::keyClick(planos, Qt::Key_F5);
    });
    tecla(Qt::Key_F11);
    EXPECT_EQ(texto("txtCliente"), QStringLiteral("80,00"));
    pdv::test::quandoModal(QStringLiteral("Cliente"), [](QWidget *w) {
        // The second F11 opens with customer 7 and the three rows of the plan chosen before.
        auto *sp = w->findChild<QTableWidget *>(QStringLiteral("Sp"));
        EXPECT_EQ(sp->rowCount(), 3);
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    tecla(Qt::Key_F11);
    EXPECT_EQ(texto("txtCliente"), QStringLiteral("80,00"));
}

PDV_DB_TEST_SUITE(CrediarioPagamentoTest);
