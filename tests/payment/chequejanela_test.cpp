// The cheque window with its host's figures, driven by keys.

#include "payment/chequejanela.h"
#include "payment/paymenthost.h"
#include "ui/textodata.h"

#include "pagamentotest.h"

#include <QComboBox>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::payment;

namespace {

// A host with a value to pay and what was received so far.
class HostFalso final : public PaymentHost {
public:
    QWidget *janelaHost() override { return nullptr; }
    bool telaDePagamento() const override { return true; }
    double valorVenda() const override { return aPagar; }
    double valorAPagar() const override { return aPagar; }
    double totalRecebido() const override { return recebido; }
    // Only the cheque field has a value, parsed from the stored cheque text.
    double valorCampo(Campo c) const override { return c == Campo::Cheque ? valorDe(cheque) : 0; }
    double Valor_Pago(Campo) const override { return recebido; }
    // With the defaults the remainder is 100 − 0. The first test raises recebido to 74,5, which
    // leaves 25,50, and that is the value the "=" shortcut is expected to put in txtValor.
    QString Total_Venda(Campo) const override { return dinheiro(aPagar - recebido); }
    qint64 planoSelecionado() const override { return 0; }
    ClienteCupom clienteCupom() const override { return cupom; }
    double descontoPercentual() const override { return 0; }
    bool descontoPercentualVisivel() const override { return true; }
    void definirCampo(Campo c, const QString &texto) override
    {
        // Only the cheque field is kept, so the cancel test can check that the window emptied it.
        if (c == Campo::Cheque)
            cheque = texto;
    }
    void definirJuros(double) override {}
    void definirDescontoValor(double) override {}
    void definirDescontoPercentual(double) override {}
    void travarDescontoPercentual(bool) override {}
    void definirAcrescimoValor(double) override {}
    void definirAcrescimoPercentual(double) override {}
    void definirClientePosto(qint64, qint64, const QString &, const QString &) override {}

    double aPagar = 100;
    double recebido = 0;
    // Starts non-empty so that clearing it on Esc can be seen.
    QString cheque = QStringLiteral("x");
    ClienteCupom cupom;
};

class ChequeJanelaTest : public pdv::test::PagamentoTest {
protected:
    void SetUp() override
    {
        PagamentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Endereco, Fone) VALUES (7, 'JOSE', 'RUA A 1', '3333')"));
        // Built after the customer row exists, with the fixture's context and the fake host.
        // TearDown releases it before the base fixture's teardown.
        janela = std::make_unique<ChequeJanela>(ctx, host);
    }
    void TearDown() override
    {
        janela.reset();
        PagamentoTest::TearDown();
    }

    template <typename T = QLineEdit> T *c(const char *nome)
    {
        // Finds a child widget by object name; the result is null when no child of that type has
        // that name.
        return janela->findChild<T *>(QString::fromLatin1(nome));
    }
    // Shows the window (modally, as its hosts do) and acts inside it.
    void abrirE(std::function<void()> acao)
    {
        // Registered before showing, because the window is shown modally and the action has to run
        // while it is open.
        pdv::test::quandoModal(QStringLiteral("Cheque"), [acao](QWidget *) { acao(); });
        janela->mostrar();
    }
    // Types a cheque and leaves the address forwards.
    void cheque(const QDate &vencimento, const QString &valor, const QString &numero = {})
    {
        c<ui::TextoData>("txtVencimento")->setDate(vencimento);
        // Typing the number is optional, so a test can keep the suggested one.
        pdv::test::digitarEm(janela.get(), "txtValor", valor);
        if (!numero.isEmpty())
            pdv::test::digitarEm(janela.get(), "txtCheque", numero);
        c("txtEndereco")->setFocus();
        // Tabbing off the address commits the cheque: the tests then see the code advance and the
        // list grow.
        QTest::keyClick(c("txtEndereco"), Qt::Key_Tab);
    }
    // Sent to whichever widget has focus; the tests use F5 to finish, after which tag() holds the
    // total.
    void f5() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }

    HostFalso host;
    std::unique_ptr<ChequeJanela> janela;
};

} // namespace

TEST_P(ChequeJanelaTest, ASeriesOfChequesOfOneAccount)
{
    abrirE([this] {
        EXPECT_EQ(c("txtCodigo")->text(), QStringLiteral("1"));
        pdv::test::digitarEm(janela.get(), "txtBanco", QStringLiteral("001"));
        pdv::test::digitarEm(janela.get(), "txtConta", QStringLiteral("12345-6"));
        // "000123" is stored as 123. After the commit the next number, 124, is suggested, the
        // focus goes back to txtCheque and the code moves to 2.
        cheque(QDate(2025, 3, 1), QStringLiteral("50"), QStringLiteral("000123"));
        EXPECT_EQ(c("txtCheque")->text(), QStringLiteral("124"));
        EXPECT_EQ(QApplication::focusWidget(), c("txtCheque"));
        EXPECT_EQ(c("txtCodigo")->text(), QStringLiteral("2"));
        // "=" takes what is still to pay.
        host.recebido = 74.5;
        c<ui::TextoData>("txtVencimento")->setDate(QDate(2025, 4, 1));
        pdv::test::digitarEm(janela.get(), "txtValor", QStringLiteral("="));
        EXPECT_EQ(c("txtValor")->text(), QStringLiteral("25,50"));
        c("txtEndereco")->setFocus();
        QTest::keyClick(c("txtEndereco"), Qt::Key_Tab);
        // A new cheque of 0,00 adds nothing.
        cheque(QDate(2025, 5, 1), QStringLiteral("0"));
        f5();
    });
    EXPECT_EQ(janela->tag(), QStringLiteral("75,50"));
    ASSERT_EQ(janela->lista().quantidade(), 2);
    const ChequeLinha &a = janela->lista().linhas()[0];
    EXPECT_EQ(a.banco, 1);
    // Of "12345-6", only the digits before the dash are kept as the account.
    EXPECT_EQ(a.conta, 12345);
    EXPECT_EQ(a.cheque, 123);
    EXPECT_EQ(a.cpf, kCpfEmBranco);
    EXPECT_EQ(janela->lista().linhas()[1].cheque, 124);
    EXPECT_EQ(janela->lista().linhas()[1].vencimento, QDate(2025, 4, 1));
    EXPECT_EQ(c<QTableWidget>("Sp")->item(1, 2)->text(), QStringLiteral("25,50"));
}

TEST_P(ChequeJanelaTest, AZeroValueRemovesACheckAndTheRestAreNumberedAgain)
{
    abrirE([this] {
        cheque(QDate(2025, 3, 1), QStringLiteral("10"));
        cheque(QDate(2025, 3, 2), QStringLiteral("20"));
        pdv::test::digitarEm(janela.get(), "txtCodigo", QStringLiteral("1"));
        // Typing an existing code and tabbing loads that cheque back into the fields.
        QTest::keyClick(c("txtCodigo"), Qt::Key_Tab); // loads cheque 1
        EXPECT_EQ(c("txtValor")->text(), QStringLiteral("10,00"));
        // Saving it with 0 removes it and returns the focus to the code. The remaining cheque of
        // 20 is renumbered to 1.
        cheque(QDate(2025, 3, 1), QStringLiteral("0"));
        EXPECT_EQ(QApplication::focusWidget(), c("txtCodigo"));
        f5();
    });
    ASSERT_EQ(janela->lista().quantidade(), 1);
    EXPECT_EQ(janela->lista().linhas()[0].codigo, 1);
    EXPECT_DOUBLE_EQ(janela->lista().linhas()[0].valor, 20.0);
}

TEST_P(ChequeJanelaTest, HolderDocumentAndCancel)
{
    host.cupom = ClienteCupom{7, QStringLiteral("JOSE"), {}, {}};
    abrirE([this] {
        // The coupon's customer is the holder unless another is typed.
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("7"));
        EXPECT_EQ(c("txtNome")->text(), QStringLiteral("JOSE"));
        pdv::test::digitarEm(janela.get(), "txtCliente", QStringLiteral("99"));
        QTest::keyClick(c("txtCliente"), Qt::Key_Tab);
        // An unknown customer code shows the message and empties the field.
        EXPECT_EQ(prompter.lastText(), ChequeJanela::kClienteNaoEncontrado);
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());

        // A wrong CPF keeps the focus; a company takes a CNPJ.
        pdv::test::digitarEm(janela.get(), "txtCPF", QStringLiteral("12345678900"));
        QTest::keyClick(c("txtCPF"), Qt::Key_Tab);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("CPF Digitado Errado!"));
        EXPECT_EQ(QApplication::focusWidget(), c("txtCPF"));
        auto *tipo = c<QComboBox>("cboTipo");
        tipo->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which only fires on user selection, so
        // the signal is emitted here to switch to a company.
        emit tipo->activated(1);
        // A valid 14-digit CNPJ is stored with its mask, and the cheque's person type becomes "J".
        pdv::test::digitarEm(janela.get(), "txtCPF", QStringLiteral("11222333000181"));
        QTest::keyClick(c("txtCPF"), Qt::Key_Tab);
        cheque(QDate(2025, 3, 1), QStringLiteral("30"));
        EXPECT_EQ(janela->lista().linhas().value(0).cpf, QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(janela->lista().linhas().value(0).pessoa(), QStringLiteral("J"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // Esc: no cheques, the host's cheque field emptied, no total.
    EXPECT_TRUE(janela->lista().vazia());
    EXPECT_TRUE(host.cheque.isEmpty());
    EXPECT_TRUE(janela->tag().isEmpty());
}

PDV_DB_TEST_SUITE(ChequeJanelaTest);
