// The payment screen driven with an operator's keys, on SQLite and
// PostgreSQL.

#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "shell/supervisordialog.h"
#include "ui/textodata.h"

#include "pagamentotest.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <tuple>

using namespace pdv;
using namespace pdv::payment;
using pdv::test::CrediarioFalso;
using pdv::test::PagamentoTest;

namespace {

// Fixture for every test below. The base class supplies the screen, printer double, prompter,
// supervisor double and helpers such as abrir, tecla and digitar; this class only adds a fixed
// two-row sale and one customer on top of it.
class Pagto2Test : public PagamentoTest {
protected:
    void SetUp() override
    {
        PagamentoTest::SetUp();
        // When the base setup skipped the test or failed fatally, there is nothing to insert into,
        // so the rows and the customer are written only after it succeeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 2 x 25,00 + 3 x 10,00 = 80,00 in 2 items, 5 volumes.
        item(1, 10, 2, 25);
        // The second row gives the 30,00 of the 80,00 total. With two rows and five units, "itens"
        // reads 2 and "volumes" reads 5.
        item(2, 20, 3, 10);
        // Customer 7 is the one the credit, fuel-station, CPF and loyalty tests refer to by code,
        // so its name and CPF must match what they compare.
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, CPF, Endereco) VALUES "
                           "(7, 'JOSE DA SILVA', '123.456.789-09', 'RUA A 1')"));
    }
};

// A card client that approves: the fiscal coupon closes between the
// approval and the receipt, as the real flow does.
class TefAprova final : public PagamentoTef {
public:
    // Records the amount charged, closes the coupon through the screen's callback first, and only
    // then reports. The end counts as approved only when the coupon closed; otherwise it carries
    // the undone message.
    void cobrar(double v, std::function<bool()> fecharCupom, std::function<void(const FimTef &)> fim) override
    {
        valor = v;
        const bool fechou = fecharCupom();
        fim(FimTef{fechou, fechou ? QString() : QStringLiteral("cartão desfeito")});
    }
    // There is never a coupon of its own to cancel, so this always reports Nenhum.
    void cancelarCupom(std::function<void(FimTef::Cupom)> fim) override { fim(FimTef::Cupom::Nenhum); }
    // Holds the amount of the last charge, so a test can check that the whole value to pay reached
    // the card client.
    double valor = 0;
};

// A card client that approves, then undoes the card because its receipt did
// not print: the coupon closed for it is cancelled on the printer as the
// card flow does, or the printer refuses the first `recusas` tries.
class TefDesfaz final : public PagamentoTef {
public:
    // Keeps a reference, not a copy, so the printer must outlive this object; the cancellations go
    // to the same printer double the test inspects.
    explicit TefDesfaz(fiscal::FiscalPrinter &p) : impressora(p) {}
    void cobrar(double, std::function<bool()> fecharCupom, std::function<void(const FimTef &)> fim) override
    {
        ++cobrancas;
        // If the coupon did not close, it reports the card as undone and leaves the printer alone,
        // because there is no closed coupon to cancel.
        if (!fecharCupom()) {
            fim(FimTef{false, QStringLiteral("cartão desfeito")});
            return;
        }
        // Even after the coupon closed, the end is a failure and carries the coupon state returned
        // by cancelar. This tells the screen whether the closed coupon is already cancelled or
        // still stands.
        fim(FimTef{false, QString(), cancelar()});
    }
    // This is the path the screen takes when it asks again for the coupon to be cancelled. It
    // shares the refusal counter with cobrar, so each refusal is used up only once.
    void cancelarCupom(std::function<void(FimTef::Cupom)> fim) override { fim(cancelar()); }
    // While recusas is positive, each call uses up one refusal and reports the coupon still valid.
    // After that it asks the printer to cancel the last coupon, reporting Cancelado only when the
    // printer answers ok. With recusas 1, the first call reports Valido and the second reaches the
    // printer.
    FimTef::Cupom cancelar()
    {
        if (recusas > 0) {
            --recusas;
            return FimTef::Cupom::Valido;
        }
        return impressora.Cancela_Cupom(fiscal::CancelScope::LastCoupon).ok() ? FimTef::Cupom::Cancelado
                                                                              : FimTef::Cupom::Valido;
    }
    fiscal::FiscalPrinter &impressora;
    // Counts calls to cobrar. The tests expect one charge in all, even after the sale is paid
    // again in cash.
    int cobrancas = 0;
    int recusas = 0;
};

// Loyalty window double that returns whatever resposta holds; an empty resposta stands for the
// operator closing the window without choosing.
class FidelidadeFalsa final : public JanelaFidelidade {
public:
    std::optional<Fidelidade> resgatar(const std::optional<Fidelidade> &, QWidget *) override { return resposta; }
    std::optional<Fidelidade> resposta;
};

// Exchange search double with the same rule: an empty resposta means no exchange was chosen.
class TrocaFalsa final : public BuscaTroca {
public:
    std::optional<qint64> escolherTroca(QWidget *) override { return resposta; }
    std::optional<qint64> resposta;
};

} // namespace

TEST_P(Pagto2Test, CashWithChange)
{
    // entrada(80) builds the screen's input for an 80,00 sale, and abrir shows that screen and
    // returns it for the checks.
    Pagto2 &t = abrir(entrada(80));
    EXPECT_EQ(texto("txtTotal"), QStringLiteral("80,00"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("80,00"));
    // The label counts rows, not units, so it reads 2 although five units were sold.
    EXPECT_EQ(w<QLabel>("lblItens")->text(), QStringLiteral("2"));

    // Nothing received.
    tecla(Qt::Key_F5);
    // With nothing received, F5 only shows the prompt and the screen stays open.
    EXPECT_EQ(prompter.lastText(), Pagto2::kInformeValor);
    EXPECT_FALSE(t.concluido());

    // Short: the change shows the missing part and the payment is refused.
    digitar("txtDinheiro", QStringLiteral("50"));
    // 50 - 80 = -30. The change field shows the missing part as a negative value before any key is
    // pressed.
    EXPECT_EQ(texto("txtTroco"), QStringLiteral("-30,00"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(prompter.lastText(), Pagto2::kInferior);
    EXPECT_FALSE(t.concluido());
    // After the refusal, focus goes back to the cash field so the operator can correct the amount.
    EXPECT_EQ(QApplication::focusWidget(), w("txtDinheiro"));

    digitar("txtDinheiro", QStringLiteral("100"));
    // Leaving the field formats it with two decimals. Because 100 now covers 80, focus moves on to
    // Concluir.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(texto("txtDinheiro"), QStringLiteral("100,00"));
    EXPECT_EQ(texto("txtTotal_Recebido"), QStringLiteral("100,00"));
    EXPECT_EQ(texto("txtTroco"), QStringLiteral("20,00"));
    EXPECT_EQ(QApplication::focusWidget(), w<QPushButton>("cmdConcluir"));
    tecla(Qt::Key_F5);
    // On failure, the streamed text lists every prompt shown, so the cause is visible in the test
    // output.
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    // A successful conclusion leaves the tag empty.
    EXPECT_EQ(t.tag(), QString());
    EXPECT_FALSE(t.isVisible());
    EXPECT_DOUBLE_EQ(t.resultado()->dinheiro, 100.0);
    EXPECT_DOUBLE_EQ(t.resultado()->troco, 20.0);
    EXPECT_DOUBLE_EQ(venda.troco, 20.0); // "TROCO" on the sale screen
}

TEST_P(Pagto2Test, ChangeAboveOneHundredIsAskedAndExactlyOneHundredIsNot)
{
    Pagto2 &t = abrir(entrada(80));
    // 180,01 - 80 = 100,01 of change, which is above the 100,00 limit, so the operator is asked to
    // confirm.
    digitar("txtDinheiro", QStringLiteral("180,01"));
    // The queued No refuses the large change and keeps the payment open.
    prompter.answers << Answer::No;
    tecla(Qt::Key_F5);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().text, Pagto2::kTrocoMaior);
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    // Escape on this question counts as No, so dismissing it cannot approve the change.
    EXPECT_EQ(prompter.shown.last().escapeAnswer, Answer::No);
    EXPECT_FALSE(t.concluido());

    prompter.clear();
    // 180 - 80 gives exactly 100,00. That does not exceed the limit, so no question is asked and
    // the payment closes.
    digitar("txtDinheiro", QStringLiteral("180"));
    tecla(Qt::Key_F5);
    EXPECT_TRUE(t.concluido());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

TEST_P(Pagto2Test, SplitOverCashTwoChequesACardAndATicketClosesTheFiscalCoupon)
{
    // With Controlar_Cheque the cheque field becomes read-only; it is filled only through the F7
    // window, as checked just below.
    configurar({{QStringLiteral("Controlar_Cheque"), QStringLiteral("S")}});
    // Registers card type 5 (VISA), so the card window has a type to offer.
    cartao(5, QStringLiteral("VISA"), 3, QStringLiteral("C"), {{30, 100, 0}});
    // The "F" argument is the case in which the sale below ends with its fiscal coupon closed on
    // the printer double.
    Pagto2 &t = abrir(entrada(80, QStringLiteral("F")));
    EXPECT_TRUE(w("txtCheque")->isReadOnly());
    // The card field is read-only as well, because this terminal has no card client; cards are
    // entered only through F9.
    EXPECT_TRUE(w("txtCartao")->isReadOnly());

    digitar("txtDinheiro", QStringLiteral("10"));
    // F7: two cheques, one for today and one for 30 days.
    pdv::test::quandoModal(QStringLiteral("Cheque"), [](QWidget *j) {
        // The handler runs once the modal titled Cheque opens, inside its event loop, so it has to
        // finish the window itself.
        auto *vencimento = j->findChild<ui::TextoData *>(QStringLiteral("txtVencimento"));
        ASSERT_NE(vencimento, nullptr);
        vencimento->setDate(QDate(2025, 3, 1));
        pdv::test::digitarEm(j, "txtValor", QStringLiteral("20"));
        pdv::test::digitarEm(j, "txtBanco", QStringLiteral("001"));
        pdv::test::digitarEm(j, "txtConta", QStringLiteral("12345-6"));
        pdv::test::digitarEm(j, "txtCheque", QStringLiteral("000123"));
        pdv::test::digitarEm(j, "txtEndereco", QStringLiteral("RUA B"));
        // Tab after the first cheque adds its line. The window then proposes 124, the number after
        // 000123, for the next cheque.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(j->findChild<QLineEdit *>(QStringLiteral("txtCheque"))->text(), QStringLiteral("124"));
        // The second cheque changes only its date and value, keeping the bank and account typed
        // for the first.
        vencimento->setDate(QDate(2025, 3, 31));
        pdv::test::digitarEm(j, "txtValor", QStringLiteral("15"));
        j->findChild<QLineEdit *>(QStringLiteral("txtEndereco"))->setFocus();
        // Tab from the address field adds the second line, and the F5 that follows closes the
        // window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    // F7 opens the cheque window, and the handler queued above drives it.
    tecla(Qt::Key_F7);
    // 20 + 15 = 35, written back to the read-only field.
    EXPECT_EQ(texto("txtCheque"), QStringLiteral("35,00"));

    // F9: the card window (no card client on this terminal).
    pdv::test::quandoModal(QStringLiteral("Cartao"), [](QWidget *j) {
        auto *cbo = j->findChild<QComboBox *>(QStringLiteral("cboCartao"));
        ASSERT_NE(cbo, nullptr);
        cbo->setFocus();
        // Focus starts on the type combo, so the typed 25 goes to the one type available.
        pdv::test::digitarEm(j, "txtValor", QStringLiteral("25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    tecla(Qt::Key_F9);
    EXPECT_EQ(texto("txtCartao"), QStringLiteral("25,00"));

    digitar("txtTicket", QStringLiteral("10"));
    // 10 cash + 35 in cheques + 25 on card + 10 in tickets = 80, so there is no change.
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento &r = *t.resultado();
    EXPECT_DOUBLE_EQ(r.dinheiro, 10.0);
    EXPECT_DOUBLE_EQ(r.cheques, 35.0);
    EXPECT_DOUBLE_EQ(r.cartoes, 25.0);
    EXPECT_DOUBLE_EQ(r.tickets, 10.0);
    EXPECT_DOUBLE_EQ(r.troco, 0.0);
    ASSERT_EQ(r.listaCheques.size(), 2);
    EXPECT_EQ(r.listaCheques[0].vencimento, QDate(2025, 3, 1));
    // The typed text becomes numbers: "001" gives 1, "12345-6" gives 12345 and "000123" gives 123.
    EXPECT_EQ(r.listaCheques[0].banco, 1);
    EXPECT_EQ(r.listaCheques[0].conta, 12345);
    EXPECT_EQ(r.listaCheques[0].cheque, 123);
    EXPECT_EQ(r.listaCheques[1].vencimento, QDate(2025, 3, 31));
    EXPECT_EQ(r.listaCheques[1].cheque, 124);
    EXPECT_EQ(r.listaCheques[1].banco, 1); // a series of one account keeps its bank data
    // The split is by due date against the fixture clock: the 20,00 cheque counts as at sight and
    // the 15,00 cheque as term.
    EXPECT_DOUBLE_EQ(r.chequesAVista(clock.today(), true), 20.0);
    EXPECT_DOUBLE_EQ(r.chequesAPrazo(clock.today(), true), 15.0);
    ASSERT_EQ(r.listaCartoes.size(), 1);
    EXPECT_EQ(r.listaCartoes[0], (CartaoLinha{5, QStringLiteral("VISA"), 25}));
    // The card was typed in the window, not charged through a card client.
    EXPECT_FALSE(r.cartaoPeloTef);
    EXPECT_EQ(r.cupomFiscal(), QStringLiteral("S"));

    // The printer closed the coupon with the items of the work table.
    EXPECT_FALSE(ecf->couponOpen());
    // The coupon total is that of the two fixture rows, 50 + 30.
    EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, 80.0);
}

TEST_P(Pagto2Test, ADiscountNeedsTheRightAndASupervisorCanGiveIt)
{
    configurar({{QStringLiteral("Senha_Desconto"), QStringLiteral("S")}});
    // Code 505 is restricted and granted to user 1 only. Typing "1" to the supervisor prompt below
    // is what unlocks it.
    restringir(505);
    autorizar(505, 1);
    Pagto2 &t = abrir(entrada(80));
    EXPECT_TRUE(w("txtDescontoR")->isHidden());
    // While the right is missing, the discount field stays hidden and a hint label shows in its
    // place.
    EXPECT_TRUE(w<QLabel>("lblDica_Desconto")->isVisibleTo(&t));

    // The operator has no right and no supervisor identifies: refused.
    tecla(Qt::Key_F8);
    // The supervisor double was asked once, as one recorded caption shows, and had no answer
    // queued.
    EXPECT_EQ(supervisor.legendas.size(), 1);
    EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
    EXPECT_TRUE(w("txtDescontoR")->isHidden());

    // A supervisor with the right gives it.
    supervisor.respostas << QStringLiteral("1");
    // With "1" queued, the right is granted, the field appears and receives focus.
    tecla(Qt::Key_F8);
    ASSERT_FALSE(w("txtDescontoR")->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w("txtDescontoR"));
    QTest::keyClicks(w("txtDescontoR"), QStringLiteral("10"));
    tecla(Qt::Key_Tab);
    // 10 / 80 = 12,5 %, so the percentage field follows the value typed.
    EXPECT_EQ(texto("txtDescontoP"), QStringLiteral("12,50"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("70,00"));
    // Given once, the right holds for the rest of this sale.
    EXPECT_EQ(supervisor.legendas.size(), 2);

    digitar("txtDinheiro", QStringLiteral("70"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido());
    // 80 - 10 = 70, which the 70 in cash covers exactly.
    EXPECT_DOUBLE_EQ(t.resultado()->desconto, 10.0);
    EXPECT_DOUBLE_EQ(t.resultado()->aPagar, 70.0);
}

TEST_P(Pagto2Test, DiscountAndSurchargeRightsAreRefusedWithoutASupervisorOrWithADismissedOne)
{
    // User 3, ANTIGO, is the name the dismissed-supervisor step enters below.
    addUser(3, QStringLiteral("ANTIGO"), true);
    // One case per right. Each case gives the setting that demands it, the right's code, the
    // modifier (F8 alone for the discount, Ctrl+F8 for the surcharge), the field it opens, the
    // value typed and the expected final total: 80 - 10 = 70 and 80 + 8 = 88.
    const struct {
        const char *senha; // the setting that asks for the right
        int direito;
        Qt::KeyboardModifiers modificador;
        const char *campo;
        const char *valor;
        const char *aPagar;
    } casos[] = {
        {"Senha_Desconto", shell::operacao::PermitirDesconto, Qt::NoModifier, "txtDescontoR", "10", "70,00"},
        {"Senha_Acrescimo", shell::operacao::PermitirAcrescimo, Qt::ControlModifier, "txtAcrescimoR", "8", "88,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.senha);
        // Only this key's right is restricted: a key checking the other one
        // would go through.
        run(QStringLiteral("UPDATE Programa SET Autorizar = 'N' WHERE Codigo IN (?, ?)"),
            {shell::operacao::PermitirDesconto, shell::operacao::PermitirAcrescimo});
        // Both rights are set unrestricted and every grant is removed at the start of each case.
        // Without this, the first case's restriction and grants would still apply in the second.
        run(QStringLiteral("DELETE FROM Autorizacao"));
        configurar({{QLatin1String(c.senha), QStringLiteral("S")}});
        restringir(c.direito);
        autorizar(c.direito, 1);
        // User 3 also holds the right, so in the dismissed-supervisor step only the dismissal can
        // explain the refusal.
        autorizar(c.direito, 3);
        supervisor.legendas.clear();
        // The fixture's doubles live across the loop, so their captions and prompts are cleared to
        // let each case count from zero.
        prompter.clear();
        Pagto2 &t = abrir(entrada(80));
        EXPECT_TRUE(w(c.campo)->isHidden());

        // The operator has no right and no supervisor identifies: refused.
        tecla(Qt::Key_F8, c.modificador);
        EXPECT_EQ(supervisor.legendas.size(), 1);
        EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
        EXPECT_TRUE(w(c.campo)->isHidden());

        // A dismissed supervisor holding the right is nobody.
        shell::SupervisorDialog dialogo(ctx);
        ctx.supervisor = &dialogo;
        // Prepares the real dialog to be answered with ANTIGO's name and password.
        recusarNoDialogoSupervisor(QStringLiteral("ANTIGO"), QStringLiteral("123456"));
        tecla(Qt::Key_F8, c.modificador);
        // The double is put back at once. dialogo is a local that ends with this pass of the loop,
        // and the next steps queue their answers on the double.
        ctx.supervisor = &supervisor;
        EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
        EXPECT_TRUE(w(c.campo)->isHidden());

        // A supervisor with the right gives it: the field opens and counts.
        supervisor.respostas << QStringLiteral("1");
        // With "1" queued on the double, the right is granted, and the field opens with focus.
        tecla(Qt::Key_F8, c.modificador);
        ASSERT_FALSE(w(c.campo)->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), w(c.campo));
        QTest::keyClicks(w(c.campo), QLatin1String(c.valor));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(texto("txtTotal_Final"), QLatin1String(c.aPagar));
        // The double saw exactly two requests; the dismissed step went to the real dialog.
        EXPECT_EQ(supervisor.legendas.size(), 2);
        // Opening a field and changing the total does not conclude the payment.
        EXPECT_FALSE(t.concluido());
    }
}

TEST_P(Pagto2Test, ALowerValueToPayIsADiscountAndNeedsTheSameRight)
{
    // Informar_Valor_a_Pagar makes the final total editable, and a lower total counts as a
    // discount, so Senha_Desconto governs it as well.
    configurar({{QStringLiteral("Senha_Desconto"), QStringLiteral("S")},
                {QStringLiteral("Informar_Valor_a_Pagar"), QStringLiteral("S")}});
    restringir(505);
    autorizar(505, 1);
    Pagto2 &t = abrir(entrada(80));
    ASSERT_FALSE(w("txtTotal_Final")->isReadOnly());

    digitar("txtTotal_Final", QStringLiteral("70"));
    // Tab checks the right. Without it the total goes back to 80,00, focus stays on the field and
    // no discount is written.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("80,00"));
    EXPECT_EQ(QApplication::focusWidget(), w("txtTotal_Final"));
    EXPECT_TRUE(texto("txtDescontoR").isEmpty());

    supervisor.respostas << QStringLiteral("1");
    digitar("txtTotal_Final", QStringLiteral("70"));
    // With the supervisor's grant, 80 - 70 = 10 becomes the discount value.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("70,00"));
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("10,00"));

    // Zero and more than the sale are refused.
    digitar("txtTotal_Final", QStringLiteral("0"));
    // Zero is refused with kInformeFinal, and the field is restored to 80,00.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kInformeFinal);
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("80,00"));
    digitar("txtTotal_Final", QStringLiteral("90"));
    // 90 is above the 80,00 sale and is refused with a different message.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kFinalIncorreto);
    EXPECT_FALSE(t.concluido());
}

TEST_P(Pagto2Test, DiscountAndSurchargeLimits)
{
    // None of the Senha settings are set, so both fields are visible from the start.
    Pagto2 &t = abrir(entrada(80));
    ASSERT_FALSE(w("txtDescontoR")->isHidden());
    ASSERT_FALSE(w("txtAcrescimoR")->isHidden());

    digitar("txtDescontoP", QStringLiteral("10"));
    // 10 % of 80 = 8,00, which leaves a final total of 72,00.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("8,00"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("72,00"));

    digitar("txtDescontoP", QStringLiteral("100"));
    // A 100 % discount would leave nothing to pay. It is refused, and focus stays on the
    // percentage field.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kDescontoMaior);
    EXPECT_EQ(QApplication::focusWidget(), w("txtDescontoP"));

    digitar("txtDescontoR", QStringLiteral("80"));
    // The same limit applies to a value of 80, the whole sale; the value field is reset to 0,00.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kDescontoMaior);
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("0,00"));
    // Emptying the field leaves no discount, so the surcharge steps below start from 80,00.
    digitar("txtDescontoR", QStringLiteral(""));
    tecla(Qt::Key_Tab);

    // Over 100 % is refused as it is typed; 100 % is a surcharge.
    prompter.clear();
    // Typing 101 is rejected with no Tab pressed, and both surcharge fields are emptied.
    digitar("txtAcrescimoP", QStringLiteral("101"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().text, Pagto2::kAcrescimoMaior);
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    EXPECT_TRUE(texto("txtAcrescimoP").isEmpty());
    EXPECT_TRUE(texto("txtAcrescimoR").isEmpty());
    digitar("txtAcrescimoP", QStringLiteral("100"));
    // 100 % of 80 = 80,00 of surcharge, giving 160,00 to pay.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(texto("txtAcrescimoR"), QStringLiteral("80,00"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("160,00"));
    EXPECT_FALSE(t.concluido());
}

TEST_P(Pagto2Test, CardsThroughTheCardClientGiveNoChange)
{
    // With the second argument true, the card field accepts typing (checked below), while no card
    // client object is set yet.
    configurar({}, true);
    Pagto2 &t = abrir(entrada(80));
    ASSERT_FALSE(w("txtCartao")->isReadOnly());

    // "=" fills what is still missing.
    digitar("txtDinheiro", QStringLiteral("30"));
    // "=" puts what cash leaves unpaid into the card field: 80 - 30 = 50.
    digitar("txtCartao", QStringLiteral("="));
    EXPECT_EQ(texto("txtCartao"), QStringLiteral("50,00"));
    digitar("txtDinheiro", QStringLiteral("120"));
    tecla(Qt::Key_Tab); // covered: the focus goes to "Concluir"
    EXPECT_EQ(QApplication::focusWidget(), w<QPushButton>("cmdConcluir"));
    // Cash of 120 already covers 80, so "=" gives 0,00.
    digitar("txtCartao", QStringLiteral("="));
    EXPECT_EQ(texto("txtCartao"), QStringLiteral("0,00"));
    // The cash is cleared so the card alone faces the 80,00 below.
    w("txtDinheiro")->clear();

    digitar("txtCartao", QStringLiteral("100"));
    // 100 on card exceeds 80. A card cannot give change, so F5 refuses and focus returns to the
    // card field.
    tecla(Qt::Key_F5);
    EXPECT_EQ(prompter.lastText(), Pagto2::kTrocoCartao);
    EXPECT_EQ(QApplication::focusWidget(), w("txtCartao"));
    EXPECT_FALSE(t.concluido());

    // Without the card client there is nobody to charge the card.
    digitar("txtCartao", QStringLiteral("80"));
    // With no card client to charge, F5 refuses and Concluir is enabled again for another try.
    tecla(Qt::Key_F5);
    EXPECT_EQ(prompter.lastText(), Pagto2::kSemTef);
    EXPECT_FALSE(t.concluido());
    EXPECT_TRUE(w<QPushButton>("cmdConcluir")->isEnabled());

    // The card client approves; the coupon closes before its receipt.
    TefAprova tef;
    servicos.tef = &tef;
    // tela.reset() discards the first screen before abrir builds another one, which sees the
    // approving client set above.
    tela.reset();
    Pagto2 &t2 = abrir(entrada(80));
    digitar("txtCartao", QStringLiteral("80"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t2.concluido()) << mensagens().join(" | ").toStdString();
    // The whole value to pay went to the card client.
    EXPECT_DOUBLE_EQ(tef.valor, 80.0);
    EXPECT_EQ(t2.resultado()->tipoImpressao, QStringLiteral("F"));
    // The card was charged through the card client this time.
    EXPECT_TRUE(t2.resultado()->cartaoPeloTef);
    EXPECT_FALSE(ecf->couponOpen());
    EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, 80.0);
}

// The card is undone after the coupon closed with it: the sale knows, the
// coupon is cancelled (at once, or at the next "Concluir" when the printer
// refused), and paying again in cash ends with exactly one valid coupon, of
// the whole sale, paid in cash. Both ways of printing the coupon.
TEST_P(Pagto2Test, AnUndoneCardLeavesOneValidCouponWhenTheSaleIsPaidAgain)
{
    configurar({}, true);
    // There are two printing modes and zero or one printer refusal, so this runs four passes, each
    // starting from a reset printer double.
    for (const QString &modo : {QStringLiteral("0"), QStringLiteral("1")}) {
        for (int recusas : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("Impressao_Ticket %1, %2 refusal(s)").arg(modo).arg(recusas).toStdString());
            ecf->reset();
            fiscal::FiscalConfig fc = impressora->config();
            fc.impressaoTicket = modo;
            impressora->setConfig(fc);
            // In the mode that prints during the sale, the coupon must already be open with both
            // rows, as the sale screen would have left it before payment.
            if (fc.printsDuringSale()) {
                // The sale screen opened the coupon at the first item.
                ASSERT_TRUE(impressora->abrirCupomVenda().ok());
                // Each tuple mirrors a fixture row (row, product, quantity, price), and the item
                // total is quantity times price.
                for (const auto &[item, produto, qtde, preco] :
                     {std::tuple{1, 10, 2.0, 25.0}, std::tuple{2, 20, 3.0, 10.0}})
                    ASSERT_TRUE(impressora
                                    ->Vende_Item(fiscal::FiscalItem{QString::number(produto), QStringLiteral("ITEM"),
                                                                    qtde, preco, QStringLiteral("I"),
                                                                    QStringLiteral("UN"), qtde * preco, item},
                                                 fiscal::Phase::DuringSale)
                                    .ok());
            }
            // Starts a new sale state, so the coupon state left by the previous pass does not
            // carry over.
            estado.novaVenda(sessao.config);
            // tef is local to the pass, so servicos.tef is pointed at the new one each time.
            TefDesfaz tef(*impressora);
            tef.recusas = recusas;
            servicos.tef = &tef;
            tela.reset();
            Pagto2 &t = abrir(entrada(80, QStringLiteral("F")));
            digitar("txtCartao", QStringLiteral("80"));
            // The card is charged once and undone, so the payment stays open.
            tecla(Qt::Key_F5);
            ASSERT_FALSE(t.concluido());
            EXPECT_EQ(tef.cobrancas, 1);
            // With no refusal, the closed coupon is cancelled at once. With one refusal, the
            // coupon still stands and the sale state records it as valid.
            EXPECT_EQ(ecf->lastCoupon().cancelled, recusas == 0);
            EXPECT_EQ(estado.cupomTef, recusas == 0 ? FimTef::Cupom::Cancelado : FimTef::Cupom::Valido);

            w("txtCartao")->clear();
            // The operator pays the same 80 again in cash.
            digitar("txtDinheiro", QStringLiteral("80"));
            tecla(Qt::Key_F5);
            // A coupon still recorded as valid is cancelled by this F5 before anything else, and a
            // further F5 is needed to conclude.
            if (recusas > 0) {
                // "Concluir" cancels the coupon first; the operator concludes again.
                ASSERT_FALSE(t.concluido());
                EXPECT_TRUE(ecf->lastCoupon().cancelled);
                EXPECT_EQ(estado.cupomTef, FimTef::Cupom::Cancelado);
                tecla(Qt::Key_F5);
            }
            ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
            EXPECT_EQ(tef.cobrancas, 1);
            EXPECT_FALSE(ecf->couponOpen());
            EXPECT_FALSE(ecf->lastCoupon().cancelled);
            EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, 80.0);
            // The surviving coupon has one payment, in cash, whatever happened to the card.
            ASSERT_EQ(ecf->lastCoupon().payments.size(), 1);
            EXPECT_EQ(ecf->lastCoupon().payments.first().form, QStringLiteral("Dinheiro"));
            const QString fita = ecf->tape();
            // The tape holds exactly one cancellation on every path, whether it happened at once
            // or on the later F5.
            EXPECT_EQ(fita.count(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL")), 1);
            EXPECT_EQ(fita.count(QStringLiteral("CUPOM CANCELADO")), 0);
            // What the day holds: the cash coupon only.
            EXPECT_DOUBLE_EQ(ecf->dayByForm().value(QStringLiteral("Dinheiro")), 80.0);
            EXPECT_DOUBLE_EQ(ecf->dayByForm().value(data::kFormaCartaoTef), 0.0);
            // Concluding clears the card coupon state.
            EXPECT_EQ(estado.cupomTef, FimTef::Cupom::Nenhum);
        }
    }
}

TEST_P(Pagto2Test, APlanWithInterestAndTheCreditSale)
{
    // Mostrar_Pgto shows the plan grid "Sp".
    configurar(
        {{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")}, {QStringLiteral("ModeloImp"), QStringLiteral("0")}});
    // Plan 3 has three installments: 40 % at 0 days, 30 % at 30 days and 30 % at 60 days.
    plano(3, QStringLiteral("Entrada + 2"), 1, 3, 2, {{0, 40}, {30, 30}, {60, 30}});
    // The script runs whenever the credit window opens. It sets 1,20 of interest and 81,20
    // financed, and fills in the customer and installments.
    roteiroCrediario = [](CrediarioFalso &j, PaymentHost &host) {
        // The window finances what is to pay with 2 % on each installment.
        host.definirJuros(1.2);
        host.definirCampo(Campo::Crediario, QStringLiteral("81,20"));
        j.r.cliente = 7;
        j.r.nomeCliente = QStringLiteral("JOSE DA SILVA");
        // 32,48 + 24,36 + 24,36 = 81,20, which matches the field set above.
        j.r.parcelas = {{1, QDate(2025, 3, 1), 32.48}, {2, QDate(2025, 3, 31), 24.36}, {3, QDate(2025, 4, 30), 24.36}};
    };
    Pagto2 &t = abrir(entrada(80));
    auto *sp = w<QTableWidget>("Sp");
    ASSERT_EQ(sp->rowCount(), 2);
    // Row 0 is the category heading and row 1 is the plan; "1 + 2" reads as an entry plus two
    // installments.
    EXPECT_EQ(sp->item(1, 2)->text(), QStringLiteral("1 + 2"));
    // 40 % of 80 = 32, and 32 x 1,02 = 32,64. In the same way, 30 % of 80 = 24, and 24 x 1,02 =
    // 24,48.
    EXPECT_EQ(sp->item(1, 5)->text(), QStringLiteral("32,64")); // 40 % of 80 with 2 %
    EXPECT_EQ(sp->item(1, 6)->text(), QStringLiteral("24,48"));

    tecla(Qt::Key_Down); // the category heading
    EXPECT_EQ(estado.plano, 0);
    tecla(Qt::Key_Down); // the plan
    // The second Down lands on the plan. Choosing it puts nothing in the cash field.
    EXPECT_EQ(estado.plano, 3);
    EXPECT_TRUE(texto("txtDinheiro").isEmpty());
    // F11 opens the credit window with the chosen plan first in its list.
    tecla(Qt::Key_F11);
    ASSERT_NE(crediario, nullptr);
    EXPECT_EQ(crediario->planos.value(0), 3);
    EXPECT_EQ(texto("txtCliente"), QStringLiteral("81,20"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("81,20"));
    EXPECT_EQ(w<QLabel>("lblCliente")->text(), QStringLiteral("JOSE DA SILVA"));

    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento &r = *t.resultado();
    // The interest went into the surcharge.
    EXPECT_DOUBLE_EQ(r.acrescimo, 1.2);
    EXPECT_DOUBLE_EQ(r.aPagar, 81.2);
    EXPECT_DOUBLE_EQ(r.crediario, 81.2);
    // The interest field is left empty, so the 1,20 is not counted a second time.
    EXPECT_TRUE(texto("txtJuros").isEmpty());
    EXPECT_EQ(r.plano, 3);
    // The sale's customer is the one the credit window returned.
    EXPECT_EQ(r.clienteVenda(), 7);
    ASSERT_TRUE(r.crediarioDetalhe.has_value());
    EXPECT_EQ(r.crediarioDetalhe->parcelas.size(), 3);
}

TEST_P(Pagto2Test, ACreditSaleNeedsACustomerAndPositiveInstallments)
{
    // Counts the openings of the credit window. Each opening adds data, so each F5 below meets a
    // different state.
    int vezes = 0;
    roteiroCrediario = [&vezes](CrediarioFalso &j, PaymentHost &host) {
        ++vezes;
        host.definirCampo(Campo::Crediario, QStringLiteral("80,00"));
        // The second opening supplies the customer but makes installment 2 zero.
        if (vezes == 2) {
            j.r.cliente = 7;
            j.r.parcelas = {{1, QDate(2025, 3, 31), 80}, {2, QDate(2025, 4, 30), 0}};
        }
        // The third opening replaces the installments. The customer set on the second opening is
        // still there, which is why the next F5 concludes.
        if (vezes == 3)
            j.r.parcelas = {{1, QDate(2025, 3, 31), 80}};
    };
    Pagto2 &t = abrir(entrada(80));
    tecla(Qt::Key_F11);
    // With no customer, F5 shows kClienteNaoInformado and reopens the credit window instead of
    // concluding.
    tecla(Qt::Key_F5);
    EXPECT_EQ(prompter.shown.value(0).text, Pagto2::kClienteNaoInformado);
    EXPECT_EQ(vezes, 2); // the credit window opened again
    EXPECT_FALSE(t.concluido());
    tecla(Qt::Key_F5);
    // The zero installment is refused by its number, and the window opens a third time.
    EXPECT_EQ(prompter.lastText(), Pagto2::parcelaInvalida(2));
    EXPECT_EQ(vezes, 3);
    tecla(Qt::Key_F5);
    EXPECT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
}

TEST_P(Pagto2Test, CashPriceReplacesEachRowsPriceAndGivesItBackWhenAbandoned)
{
    // Clears the fixture rows so this test's rows are the only ones.
    run(QStringLiteral("DELETE FROM %1").arg(kTabela));
    // One product in two rows, and a recalled row without its cash price.
    item(1, 10, 1, 25, 22.5);
    item(2, 10, 3, 25, 22.5);
    // This row has no cash price, so it gets 9 = 10 less the 10 % from Desconto_A_Vista (see
    // "vista" below).
    item(3, 20, 2, 10);
    // With the last flag set, this row is left out: the totals 120 = 25 + 75 + 20 and 108 do not
    // include it, and it has no price entry.
    item(4, 30, 1, 7, 6.3, true);
    configurar({{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Usar_Preco_APrazo"), QStringLiteral("S")},
                {QStringLiteral("Desconto_A_Vista"), QStringLiteral("10")}});
    plano(1, QStringLiteral("A vista"), 1, 0, 0, {{0, 100}});
    plano(2, QStringLiteral("30 dias"), 1, 0, 0, {{30, 100}});

    // The term value is 120. The at-sight value, 22,5 + 67,5 + 18 = 108, is 90 % of 120.
    Pagto2 &t = abrir(entrada(120, QStringLiteral("F")));
    EXPECT_EQ(w<QLabel>("lblTotal")->text(), QStringLiteral("Valor a Prazo"));
    EXPECT_EQ(texto("txtVista"), QStringLiteral("108,00"));
    // One Down picks plan 1, the at-sight plan, so its Tag is "S" and 108,00 is what is to pay.
    tecla(Qt::Key_Down);
    EXPECT_EQ(w("txtVista")->property("Tag").toString(), QStringLiteral("S"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("108,00"));
    EXPECT_EQ(QApplication::focusWidget(), w("txtDinheiro"));

    // The printer is off: the coupon does not close and the payment stays open.
    ecf->setPowered(false);
    // Three No answers are queued for the prompts raised by the refused closing, so none of them
    // blocks the test.
    prompter.answers << Answer::No << Answer::No << Answer::No;
    digitar("txtDinheiro", QStringLiteral("108"));
    tecla(Qt::Key_F5);
    EXPECT_FALSE(t.concluido());
    EXPECT_EQ(venda.titulos, 1);
    // The rows were given their cash prices before the closing was tried, and that stays recorded
    // while the payment is open.
    const QList<PrecoItem> vista = {{1, 10, 1, 22.5, 22.5}, {2, 10, 3, 22.5, 67.5}, {3, 20, 2, 9, 18}};
    EXPECT_EQ(venda.precos, vista);

    // Abandoned: the rows get their own prices back.
    prompter.answers = {Answer::Yes};
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(t.cancelado());
    // The entries after the first three are the rows getting their own prices back: 25, 75 and 20.
    EXPECT_EQ(venda.precos.mid(3), (QList<PrecoItem>{{1, 10, 1, 25, 25}, {2, 10, 3, 25, 75}, {3, 20, 2, 10, 20}}));

    // Paid again with the printer on.
    ecf->setPowered(true);
    // Cleared so the next comparison sees only what this second payment writes.
    venda.precos.clear();
    prompter.clear();
    Pagto2 &t2 = abrir(entrada(120, QStringLiteral("F")));
    // The plan chosen is remembered for the sale.
    EXPECT_EQ(w("txtVista")->property("Tag").toString(), QStringLiteral("S"));
    digitar("txtDinheiro", QStringLiteral("108"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t2.concluido()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(venda.precos, vista);
    const Resultado_Pagamento &r = *t2.resultado();
    // The at-sight price was applied, so the sale is worth 108 and is recorded as "V".
    EXPECT_TRUE(r.vistaAplicada);
    EXPECT_DOUBLE_EQ(r.valorVenda(), 108.0);
    EXPECT_EQ(r.vistaPrazo(), QStringLiteral("V"));
    EXPECT_EQ(r.plano, 1);
}

TEST_P(Pagto2Test, ATermPlanChosenAfterARefusedClosingGivesTheRowsTheirTermPrices)
{
    run(QStringLiteral("DELETE FROM %1").arg(kTabela));
    item(1, 10, 1, 25, 22.5);
    item(2, 10, 3, 25, 22.5);
    item(3, 20, 2, 10);
    configurar({{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Usar_Preco_APrazo"), QStringLiteral("S")},
                {QStringLiteral("Desconto_A_Vista"), QStringLiteral("10")}});
    plano(1, QStringLiteral("A vista"), 1, 0, 0, {{0, 100}});
    plano(2, QStringLiteral("30 dias"), 1, 0, 0, {{30, 100}});
    // Sums the rows not cancelled. This is what the coupon prints from.
    const QString tabela = QStringLiteral("SELECT SUM(Total) FROM %1 WHERE Cancelado = 'N'").arg(kTabela);

    // At the cash price the printer refuses the closing: the rows keep
    // their cash prices while the payment stays open.
    Pagto2 &t = abrir(entrada(120, QStringLiteral("F")));
    tecla(Qt::Key_Down);
    ASSERT_EQ(w("txtVista")->property("Tag").toString(), QStringLiteral("S"));
    ecf->setPowered(false);
    prompter.answers << Answer::No << Answer::No << Answer::No;
    digitar("txtDinheiro", QStringLiteral("108"));
    tecla(Qt::Key_F5);
    ASSERT_FALSE(t.concluido());
    // The failed closing leaves the rows at their cash prices, 108.
    EXPECT_DOUBLE_EQ(somar(tabela), 108.0);

    // The operator takes the 30-day plan instead and pays the term total.
    ecf->setPowered(true);
    prompter.clear();
    // The next Down moves to the 30-day plan, so the Tag becomes "N" and the final total is back
    // to 120.
    tecla(Qt::Key_Down);
    ASSERT_EQ(w("txtVista")->property("Tag").toString(), QStringLiteral("N"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("120,00"));
    digitar("txtDinheiro", QStringLiteral("120"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento &r = *t.resultado();
    EXPECT_FALSE(r.vistaAplicada);
    EXPECT_EQ(r.plano, 2);
    EXPECT_DOUBLE_EQ(r.valorVenda(), 120.0);
    // The rows, and the coupon printed from them, are at the term prices.
    EXPECT_DOUBLE_EQ(somar(tabela), r.valorVenda());
    // Row 3 is back at its own unit price, 10, not the 9 it had at the cash price.
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Unitario FROM %1 WHERE Item = 3").arg(kTabela)), 10.0);
    // The coupon printed after the switch shows the term total too.
    EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, r.valorVenda());
}

TEST_P(Pagto2Test, AFiscalClosingThePrinterRefusesLeavesTheSaleOpenAndPayable)
{
    // The printer is off before the screen opens, so the first F5 reaches a refused closing.
    ecf->setPowered(false);
    prompter.answers << Answer::No << Answer::No << Answer::No;
    Pagto2 &t = abrir(entrada(80, QStringLiteral("F")));
    digitar("txtDinheiro", QStringLiteral("100"));
    tecla(Qt::Key_F5);
    EXPECT_FALSE(t.concluido());
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(w<QPushButton>("cmdConcluir")->isEnabled());
    EXPECT_FALSE(prompter.shown.isEmpty()); // the printer's error was shown
    // The printer double's coupon counter still reads zero.
    EXPECT_EQ(ecf->coo(), 0);

    ecf->setPowered(true);
    prompter.clear();
    // The same screen retries on F5 with the printer back on, and no reopening is needed.
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    EXPECT_FALSE(ecf->couponOpen());
    EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, 80.0);
    // The 100 received earlier still gives 20 of change.
    EXPECT_DOUBLE_EQ(t.resultado()->troco, 20.0);
}

TEST_P(Pagto2Test, TheResultHoldsTheFiguresTheRecordingWrites)
{
    // With Informar_CPF, F4 opens the customer window, which returns the customer queued here.
    configurar({{QStringLiteral("Informar_CPF"), QStringLiteral("S")}});
    clienteCupom.resposta =
        ClienteCupom{7, QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09"), QStringLiteral("RUA A 1")};
    Pagto2 &t = abrir(entrada(80));
    tecla(Qt::Key_F4);
    EXPECT_EQ(clienteCupom.aberturas, 1);
    digitar("txtDescontoP", QStringLiteral("10"));
    // 10 % of 80 = 8 of discount, plus 4 of surcharge, gives 80 - 8 + 4 = 76.
    digitar("txtAcrescimoR", QStringLiteral("4"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("76,00"));
    digitar("txtDinheiro", QStringLiteral("50"));
    // 50 + 30 = 80 received for 76, so the change is 4.
    digitar("txtTicket", QStringLiteral("30"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();

    // Fields left unset keep their defaults, and they are compared as well, so cheques, cards,
    // credit and km must all come out zero.
    Resultado_Pagamento esperado;
    esperado.total = 80;
    esperado.vista = 0;
    esperado.vistaAplicada = false;
    esperado.desconto = 8;
    esperado.acrescimo = 4;
    esperado.aPagar = 76;
    esperado.dinheiro = 50;
    esperado.tickets = 30;
    esperado.troco = 4;
    esperado.itens = 2;
    esperado.volumes = 5;
    esperado.tipoImpressao = QStringLiteral("M");
    esperado.clienteCupom = *clienteCupom.resposta;
    const Resultado_Pagamento &r = *t.resultado();
    // Each numeric field is compared under its own name, so a failure says which figure differs.
    for (auto [nome, a, b] : {std::tuple{"total", r.total, esperado.total},
                              {"vista", r.vista, esperado.vista},
                              {"desconto", r.desconto, esperado.desconto},
                              {"acrescimo", r.acrescimo, esperado.acrescimo},
                              {"aPagar", r.aPagar, esperado.aPagar},
                              {"dinheiro", r.dinheiro, esperado.dinheiro},
                              {"cheques", r.cheques, esperado.cheques},
                              {"cartoes", r.cartoes, esperado.cartoes},
                              {"tickets", r.tickets, esperado.tickets},
                              {"crediario", r.crediario, esperado.crediario},
                              {"troco", r.troco, esperado.troco},
                              {"volumes", r.volumes, esperado.volumes},
                              {"km", r.km, esperado.km}})
        EXPECT_DOUBLE_EQ(a, b) << nome;
    EXPECT_EQ(r.vistaAplicada, esperado.vistaAplicada);
    EXPECT_EQ(r.itens, esperado.itens);
    EXPECT_EQ(r.plano, 0);
    EXPECT_EQ(r.troca, 0);
    EXPECT_EQ(r.veiculo, 0);
    EXPECT_EQ(r.tipoImpressao, esperado.tipoImpressao);
    EXPECT_EQ(r.clienteCupom, esperado.clienteCupom);
    EXPECT_TRUE(r.listaCheques.isEmpty());
    EXPECT_TRUE(r.listaCartoes.isEmpty());
    EXPECT_FALSE(r.crediarioDetalhe.has_value());
    // The sale row: its value less the discount plus the surcharge is what was paid.
    EXPECT_DOUBLE_EQ(r.valorVenda() - r.desconto + r.acrescimo, r.aPagar);
    // With no at-sight plan chosen, the sale is recorded as "P".
    EXPECT_EQ(r.vistaPrazo(), QStringLiteral("P"));
    EXPECT_EQ(r.clienteVenda(), 7);
    EXPECT_EQ(r.cupomFiscal(), QStringLiteral("N"));
    // The customer with a CPF rebuilt the coupon preview's header.
    ASSERT_EQ(venda.cabecalhos.size(), 1);
    EXPECT_EQ(venda.cabecalhos[0].cpf, QStringLiteral("123.456.789-09"));
}

TEST_P(Pagto2Test, QuickKeysPayWhatIsToPay)
{
    // Alt+F6 on the sale screen with a discount brought from a quote.
    estado.teclaRapida = Campo::Dinheiro;
    auto e = entrada(80);
    // With the quick key set, opening the screen pays at once: 80 - 10 = 70 in cash, with no
    // change.
    e.descontoR = QStringLiteral("10,00");
    Pagto2 &t = abrir(e);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(t.resultado()->dinheiro, 70.0);
    EXPECT_DOUBLE_EQ(t.resultado()->troco, 0.0);
    // The quick key is consumed, so the next screen opens normally.
    EXPECT_FALSE(estado.teclaRapida.has_value());
}

TEST_P(Pagto2Test, AskingForTheCustomerOpensItsWindowOnce)
{
    // Pedir_Cliente makes the first F5 open the customer window instead of concluding.
    configurar({{QStringLiteral("Pedir_Cliente"), QStringLiteral("S")}});
    Pagto2 &t = abrir(entrada(80));
    digitar("txtDinheiro", QStringLiteral("80"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(clienteCupom.aberturas, 1);
    EXPECT_FALSE(t.concluido());
    tecla(Qt::Key_F5); // closed empty: having opened it is enough
    EXPECT_TRUE(t.concluido());
    EXPECT_EQ(clienteCupom.aberturas, 1);
}

TEST_P(Pagto2Test, CancellingAPaymentWithMoneyReceivedIsAsked)
{
    Pagto2 &t = abrir(entrada(80));
    digitar("txtDinheiro", QStringLiteral("20"));
    // No keeps the screen open with the 20 already typed.
    prompter.answers << Answer::No;
    tecla(Qt::Key_Escape);
    EXPECT_EQ(prompter.lastText(), Pagto2::kCancelar);
    EXPECT_FALSE(t.cancelado());
    prompter.answers << Answer::Yes;
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(t.cancelado());
    // A cancelled payment has no result.
    EXPECT_FALSE(t.resultado().has_value());
    EXPECT_FALSE(t.isVisible());
}

TEST_P(Pagto2Test, ChequesPreparedFromThePlanFallOnTheSameDayOfTheMonth)
{
    // With Mesmo_Dia, the prepared cheques fall on the same day of each month.
    configurar({{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Controlar_Cheque"), QStringLiteral("S")},
                {QStringLiteral("Mesmo_Dia"), QStringLiteral("S")}});
    // 33,33 + 33,33 + 33,34 = 100, the sale value used here.
    plano(4, QStringLiteral("3 cheques"), 1, 0, 0, {{0, 33.33}, {30, 33.33}, {60, 33.34}});
    Pagto2 &t = abrir(entrada(100));
    // The first Down lands on the category heading and the second on plan 4.
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    ASSERT_EQ(estado.plano, 4);
    QList<ChequeLinha> vistos;
    // Captures the lines the window prepared from the plan before anything is typed, then closes
    // it with F5.
    pdv::test::quandoModal(QStringLiteral("Cheque"), [&vistos](QWidget *j) {
        vistos = static_cast<ChequeJanela *>(j)->lista().linhas();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    tecla(Qt::Key_F7);
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0].vencimento, QDate(2025, 3, 1));
    // Each later cheque falls one calendar month after the previous, on the same day, rather than
    // at 30 and 60 days.
    EXPECT_EQ(vistos[1].vencimento, QDate(2025, 4, 1));
    EXPECT_EQ(vistos[2].vencimento, QDate(2025, 5, 1));
    // The last cheque takes the rounding remainder, 33,34.
    EXPECT_DOUBLE_EQ(vistos[2].valor, 33.34);
    EXPECT_EQ(texto("txtCheque"), QStringLiteral("100,00"));
    tecla(Qt::Key_F5);
    EXPECT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
}

TEST_P(Pagto2Test, FuelStationCustomerAndVehicle)
{
    // This operating mode shows the customer and vehicle frame.
    configurar({{QStringLiteral("Modo_Funcionamento"), QStringLiteral("AUTO POSTO")}});
    // Customer 7 gets vehicle 1 on file. The plate typed below becomes vehicle 2.
    run(QStringLiteral("INSERT INTO Cliente_Veiculo (Cliente, Codigo, Identificacao1, Identificacao2) "
                       "VALUES (7, 1, 'ABC1234', 'GOL')"));
    Pagto2 &t = abrir(entrada(80));
    ASSERT_TRUE(w<QFrame>("pctPosto")->isVisibleTo(&t));

    digitar("txtCodCliente", QStringLiteral("99"));
    // Code 99 does not exist, so it is refused, the field is cleared and focus stays there.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kClienteNaoEncontrado);
    EXPECT_EQ(QApplication::focusWidget(), w("txtCodCliente"));
    EXPECT_TRUE(texto("txtCodCliente").isEmpty());

    digitar("txtCodCliente", QStringLiteral("7"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w<QLabel>("lblNomeCliente")->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(w<QLabel>("lblCliente")->text(), QStringLiteral("JOSE DA SILVA"));
    auto *veiculos = w<QComboBox>("cboID1");
    // The combo lists the one vehicle on file for customer 7.
    ASSERT_EQ(veiculos->count(), 1);

    // A plate not on file is recorded when the operator says so.
    veiculos->setFocus();
    QTest::keyClicks(veiculos->lineEdit(), QStringLiteral("XYZ9876"));
    digitar("txtID2", QStringLiteral("UNO"));
    prompter.answers << Answer::Yes;
    // Yes records the new plate, with code 2 as the next one for this customer.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), Pagto2::kGravarVeiculo);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cliente_Veiculo WHERE Cliente = 7 AND Codigo = 2 "
                                    "AND Identificacao1 = 'XYZ9876' AND Identificacao2 = 'UNO'")),
              1);
    digitar("txtKm", QStringLiteral("12345"));

    digitar("txtDinheiro", QStringLiteral("80"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido()) << mensagens().join(" | ").toStdString();
    // The sale carries the new vehicle's code, the km typed and the customer.
    EXPECT_EQ(t.resultado()->veiculo, 2);
    EXPECT_DOUBLE_EQ(t.resultado()->km, 12345.0);
    EXPECT_EQ(t.resultado()->clienteVenda(), 7);
}

TEST_P(Pagto2Test, LoyaltyPointsAsDiscountAndACancelledWindowChangesNothing)
{
    FidelidadeFalsa fidelidade;
    servicos.fidelidade = &fidelidade;
    Pagto2 &t = abrir(entrada(80));
    // The first F3 returns nothing, so no discount appears.
    tecla(Qt::Key_F3);
    EXPECT_TRUE(texto("txtDescontoR").isEmpty());

    fidelidade.resposta = Fidelidade{7, QStringLiteral("JOSE DA SILVA"), 100, 5};
    tecla(Qt::Key_F3);
    // Redeeming 100 points is worth 5, which becomes the discount value.
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("5,00"));
    EXPECT_EQ(w<QLabel>("lblCliente")->text(), QStringLiteral("JOSE DA SILVA"));
    // Spending more points replaces the loyalty discount, it does not add up.
    fidelidade.resposta = Fidelidade{7, QStringLiteral("JOSE DA SILVA"), 200, 10};
    // Redeeming 200 points replaces the 5 with 10; the two are not added.
    tecla(Qt::Key_F3);
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("10,00"));
    fidelidade.resposta.reset();
    tecla(Qt::Key_F3);
    // A window closed without a choice leaves the last loyalty discount as it was.
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("10,00"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("70,00"));

    digitar("txtDinheiro", QStringLiteral("70"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido());
    ASSERT_TRUE(t.resultado()->fidelidade.has_value());
    // The result keeps the last loyalty choice, with 200 points.
    EXPECT_DOUBLE_EQ(t.resultado()->fidelidade->pontos, 200.0);
    EXPECT_EQ(t.resultado()->clienteCupom.codigo, 7);
}

TEST_P(Pagto2Test, AnUnfinishedExchangeTakenAsDiscount)
{
    configurar({{QStringLiteral("Troca_Desconto"), QStringLiteral("S")}});
    // Exchange 5 has 15 returned and is not finished, so it can be taken as a discount.
    run(QStringLiteral("INSERT INTO Troca (Codigo, Total_Devolvido, Finalizada) VALUES (5, 15, 'N')"));
    TrocaFalsa trocas;
    servicos.trocas = &trocas;
    Pagto2 &t = abrir(entrada(80));
    tecla(Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T with no exchange chosen changes nothing, and the return picture stays hidden.
    EXPECT_TRUE(w<QLabel>("pctDevolucao")->isHidden());
    trocas.resposta = 5;
    tecla(Qt::Key_T, Qt::ControlModifier);
    // The 15 returned becomes the discount: 80 - 15 = 65.
    EXPECT_EQ(texto("txtDescontoR"), QStringLiteral("15,00"));
    EXPECT_FALSE(w<QLabel>("pctDevolucao")->isHidden());
    // The button's Tag keeps the exchange code, which the result reports as "troca".
    EXPECT_EQ(w<QPushButton>("cmdTroca_Desconto")->property("Tag").toString(), QStringLiteral("5"));
    EXPECT_EQ(texto("txtTotal_Final"), QStringLiteral("65,00"));
    digitar("txtDinheiro", QStringLiteral("65"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(t.concluido());
    EXPECT_EQ(t.resultado()->troca, 5);
    EXPECT_DOUBLE_EQ(t.resultado()->desconto, 15.0);
}

TEST_P(Pagto2Test, TheCardWindowKeepsOneLinePerCardType)
{
    cartao(5, QStringLiteral("VISA"), 3, QStringLiteral("C"), {{30, 100, 0}});
    cartao(6, QStringLiteral("MASTER"), 3, QStringLiteral("C"), {{30, 100, 0}});
    Pagto2 &t = abrir(entrada(80));
    digitar("txtDinheiro", QStringLiteral("20"));
    pdv::test::quandoModal(QStringLiteral("Cartao"), [](QWidget *j) {
        auto *cbo = j->findChild<QComboBox *>(QStringLiteral("cboCartao"));
        ASSERT_NE(cbo, nullptr);
        // Both registered card types are offered.
        ASSERT_EQ(cbo->count(), 2);
        cbo->setFocus();
        cbo->setCurrentIndex(cbo->findText(QStringLiteral("VISA")));
        // "=": what is still to pay besides the cash.
        pdv::test::digitarEm(j, "txtValor", QStringLiteral("="));
        // "=" gives what cash leaves unpaid: 80 - 20 = 60.
        EXPECT_EQ(j->findChild<QLineEdit *>(QStringLiteral("txtValor"))->text(), QStringLiteral("60,00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        cbo->setFocus();
        // Entering the same type again with 50 replaces its line instead of adding a second one.
        cbo->setCurrentIndex(cbo->findText(QStringLiteral("VISA")));
        pdv::test::digitarEm(j, "txtValor", QStringLiteral("50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Esc finishes as F5 does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    tecla(Qt::Key_F9);
    EXPECT_EQ(texto("txtCartao"), QStringLiteral("50,00"));
    // The screen keeps the card window after it closes, and its list holds one line of 50.
    ASSERT_NE(t.janelaCartao(), nullptr);
    ASSERT_EQ(t.janelaCartao()->lista().linhas().size(), 1);
    EXPECT_DOUBLE_EQ(t.janelaCartao()->lista().linhas()[0].valor, 50.0);
}

// TEST_P tests run only once instantiated with parameters; this line does that for the fixture.
PDV_DB_TEST_SUITE(Pagto2Test);
