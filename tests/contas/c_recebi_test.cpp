/*
 * Drives the C_Recebi collection screen with keys and clicks as an operator would, checking the
 * rows written, the messages shown and the printer files. The fixture gives customer 55 three
 * installments, opens a register, turns on a two-copy receipt and writes the shop's heading and
 * footer files. Helpers type into named widgets, read the grid and the seven value fields, and
 * read the LPT1 output. Windows that open modally are answered by handlers registered with
 * quandoModal before the key that opens them, and message boxes take their answers from
 * prompter.answers in order. The tests cover full collections, retries after failures, card
 * charges, the authentication stamp and router mode against a separate back-office database.
 */
#include "contastest.h"

#include "card/cardservice.h"
#include "card/sim/tefsimulator.h"
#include "card/ui/tefjanelas.h"
#include "contas/baixa.h"
#include "contas/c_recebi.h"
#include "contas/consultarvenda.h"
#include "contas/pagamentorecebimento.h"
#include "data/schema.h"
#include "documents/cupomarquivos.h"
#include "modal.h"
#include "payment/carne.h"
#include "ui/textodata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace pdv;
using namespace pdv::contas;

namespace {

class C_RecebiTest : public test::ContasTest {
protected:
    void SetUp() override
    {
        ContasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The customer name carries an apostrophe, which the label and printouts must show as
        // typed.
        tresParcelas(QStringLiteral("MARIA D'ÁVILA"));
        // Without an open register the screen closes at once, as SemCaixaAbertoATelaFecha shows.
        abrirCaixa();
        // Two customer copies with forms of payment, paid accounts and remaining debts printed;
        // residues fall due after 30 days; cheques not tracked.
        configurar({{QStringLiteral("Recibo_Recebimento"), QStringLiteral("S")},
                    {QStringLiteral("Vias_Recebimento_Cliente"), QStringLiteral("2")},
                    {QStringLiteral("Rec_Cli_Impr_Forma_Pgto"), QStringLiteral("S")},
                    {QStringLiteral("Rec_Cli_Impr_Contas_Pagas"), QStringLiteral("S")},
                    {QStringLiteral("Imprimir_Debitos_Restantes"), QStringLiteral("S")},
                    {QStringLiteral("Dias_Residuo"), QStringLiteral("30")},
                    {QStringLiteral("Controlar_Cheque"), QStringLiteral("N")}});
        // The base path under the temporary folder may not exist yet.
        QDir().mkpath(settings->pathBanco());
        for (const auto &[arquivo, texto] : {std::pair{documents::kArquivoCabecalho, QStringLiteral("LOJA DA ESQUINA")},
                                             std::pair{documents::kArquivoRodape, QStringLiteral("VOLTE SEMPRE")}}) {
            QFile f(settings->pathBanco() + arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Each file ends in CRLF, as the printer file lines do.
            f.write(texto.toUtf8() + "\r\n");
        }
    }

    // Tests where the screen closes itself while opening pass false, since waiting for it to
    // become active would then fail.
    void abrirTela(bool esperarAtiva = true)
    {
        tela = new C_Recebi(ctx);
        tela->Preparar_Tela();
        tela->resize(1000, 700);
        tela->show();
        QApplication::setActiveWindow(tela);
        if (esperarAtiva) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
        }
    }
    template <typename T> T *child(const QString &nome)
    {
        // Null once the screen is gone; the EXPECT names the missing widget, and the caller still
        // gets the null pointer.
        T *w = tela ? tela->findChild<T *>(nome) : nullptr;
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QLineEdit *campo(const char *nome) { return child<QLineEdit>(QString::fromLatin1(nome)); }
    void focar(QWidget *w)
    {
        // Processing events lets the widget's focus handling run before any keys are sent.
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void digitar(QWidget *w, const QString &texto)
    {
        focar(w);
        QTest::keyClicks(w, texto);
    }
    // A key where the focus is, as the operator presses it.
    void tecla(Qt::Key k)
    {
        // F5 and similar keys go to whatever the screen focused last, as after a modal window
        // returns.
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
        QCoreApplication::processEvents();
    }
    void enter(QWidget *w)
    {
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList grade()
    {
        // Sp is the receivables grid.
        auto *sp = child<QTableWidget>(QStringLiteral("Sp"));
        QStringList linhas;
        for (int r = 0; r < sp->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < sp->columnCount(); ++c)
                celulas << (sp->item(r, c) ? sp->item(r, c)->text() : QString());
            linhas << celulas.join(QLatin1Char('|'));
        }
        return linhas;
    }
    QStringList campos()
    {
        QStringList l;
        // The order matches the seven-value lists the tests compare against.
        for (const char *nome :
             {"txtTotal_Debito", "txtDebito", "txtJuros", "txtAcrescimo", "txtTotal", "txtPago", "txtResiduo"})
            l << campo(nome)->text();
        return l;
    }
    QString impresso() const
    {
        QFile f(tempPath(QStringLiteral("base/Impressoras/LPT1.txt")));
        // A missing file reads as an empty string, which tests use for "nothing printed".
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The customer typed and left; the two late receivables marked.
    void carregarEMarcar()
    {
        // Enter on the customer code loads the receivables into the grid.
        digitar(campo("txtCliente"), QStringLiteral("55"));
        enter(campo("txtCliente"));
        auto *sp = child<QTableWidget>(QStringLiteral("Sp"));
        focar(sp);
        // Space marks the first row, Down then Space marks the second: the late accounts 12 and
        // 11, listed first.
        sp->setCurrentCell(0, 0);
        QTest::keyClick(sp, Qt::Key_Space);
        QTest::keyClick(sp, Qt::Key_Down);
        QTest::keyClick(sp, Qt::Key_Space);
    }
    // After a refused "Gravar": the fault gone, the screen in front again,
    // the grid focused; the next one prints no receipt.
    void deNovoNaGrade()
    {
        // The fault is cleared and old texts dropped, so texts() holds only the retry's messages.
        db().setFaultInjector({});
        prompter.clear();
        prompter.answers = {Answer::No, Answer::Ok}; // no receipt, success
        // Message boxes leave no active window, so the screen is made active again before keys are
        // sent.
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
        focar(child<QTableWidget>(QStringLiteral("Sp")));
    }
    // The customer looked up again, as after a new receivable.
    void carregarCliente55DeNovo()
    {
        auto *cliente = campo("txtCliente");
        focar(cliente);
        // Selecting all makes the typed code replace the old one.
        cliente->selectAll();
        QTest::keyClicks(cliente, QStringLiteral("55"));
        enter(cliente);
    }
    // The payment window: `dinheiro` in cash, the rest as a cheque.
    void pagar(const QString &dinheiro, const QString &cheque)
    {
        // Registered before the key that opens the payment window, since that window blocks until
        // answered.
        test::quandoModal(QStringLiteral("Recebimento"), [=](QWidget *w) {
            auto *txtDinheiro = w->findChild<QLineEdit *>(QStringLiteral("txtDinheiro"));
            auto *txtCheque = w->findChild<QLineEdit *>(QStringLiteral("txtCheque"));
            QTest::keyClicks(txtDinheiro, dinheiro);
            QTest::keyClick(txtDinheiro, Qt::Key_Return);
            QTest::keyClicks(txtCheque, cheque);
            // F5 in the cheque field confirms the payment window.
            QTest::keyClick(txtCheque, Qt::Key_F5);
        });
    }
    void vencimentoDoResiduo(QStringList *visto)
    {
        // Records the proposed due date and day count, then types 2,5 as the residue's interest
        // and presses OK.
        test::quandoModal(QStringLiteral("Vencimento_Residuo"), [=](QWidget *w) {
            *visto << w->findChild<ui::TextoData *>(QStringLiteral("txtVencimento"))->text()
                   << w->findChild<QLabel *>(QStringLiteral("lblDias"))->text();
            auto *jurosR = w->findChild<QLineEdit *>(QStringLiteral("txtJurosR"));
            jurosR->setFocus();
            jurosR->selectAll();
            QTest::keyClicks(jurosR, QStringLiteral("2,5"));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }

    QPointer<C_Recebi> tela;
};

TEST_P(C_RecebiTest, ContasComJurosMarcadasEPagasEmDinheiroECheque)
{
    abrirTela();
    carregarEMarcar();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblNome"))->text(), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(campo("txtDia")->text(), QStringLiteral("10"));
    // Account 12 is late with 1,00 interest, 11 is in grace with none, and 13 is not yet due and
    // left unmarked.
    EXPECT_EQ(grade(),
              (QStringList{QStringLiteral("12|1202|28/01/2026|100,00|1,00|101,00|10 dias|28/02/2026|X|+"),
                           QStringLiteral("11|1201|07/01/2026|100,00|0,00|100,00|3 dias (Carência)|07/03/2026|X|+"),
                           QStringLiteral("13|1203|01/03/2026|50,00||50,00|NÃO|10/04/2026||+")}));
    // Debt 251 = 100 + 100 + 50 plus 1 of interest; the marked 200 plus 1 makes the 201 pre-filled
    // as paid.
    EXPECT_EQ(
        campos(),
        (QStringList{QStringLiteral("251,00"), QStringLiteral("200,00"), QStringLiteral("1,00"), QStringLiteral("0,00"),
                     QStringLiteral("201,00"), QStringLiteral("201,00"), QStringLiteral("0,00")}));

    // 150,00 of the 201,00: 50,00 in cash and a cheque of 100,00.
    auto *pago = campo("txtPago");
    focar(pago);
    pago->selectAll();
    QTest::keyClicks(pago, QStringLiteral("150"));
    enter(pago);
    // 201 − 150 leaves a residue of 51.
    EXPECT_EQ(campo("txtResiduo")->text(), QStringLiteral("51,00"));
    // Both handlers are registered before F5: the payment window opens first, then the residue
    // window.
    pagar(QStringLiteral("50"), QStringLiteral("100"));
    QStringList residuo;
    vencimentoDoResiduo(&residuo);
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::No}; // receipt yes, success, residue note no
    tecla(Qt::Key_F5);

    // The 30 days come from Dias_Residuo.
    EXPECT_EQ(residuo, (QStringList{QStringLiteral("09/04/2026"), QStringLiteral("30 dias")}));
    EXPECT_EQ(prompter.texts(),
              (QStringList{C_Recebi::kImprimirComprovante, C_Recebi::kSucesso, C_Recebi::kImprimirResiduo}));
    // 150 / 201 rounds to 0,75: account 12 gets 101 × 0,75 = 75,75 and account 11 the rest, 150 −
    // 75,75 = 74,25.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Baixa, Valor_Recebido, Valor_Juros, PDV, Caixa, Operador"
                                    " FROM Contas_Receber ORDER BY Codigo")),
              (QStringList{QStringLiteral("11|S|74.25|1|1|7|3"), QStringLiteral("12|S|75.75|1|1|7|3"),
                           QStringLiteral("13|N|NULL|NULL|NULL|NULL|NULL"),
                           QStringLiteral("14|N|NULL|NULL|NULL|NULL|NULL")}));
    // 51 unpaid plus the 2,5 typed in the residue window gives 53,5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor, Data_Vencimento, Observacao FROM Contas_Receber WHERE Codigo = 14")),
              QStringList{QStringLiteral("53.5|2026-04-09|RESÍDUO DO RECEBIMENTO DO DIA 10/03/2026")});
    // One movement per form: 50 in cash and the 100 cheque.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Forma")),
              (QStringList{QStringLiteral("R|50|1"), QStringLiteral("R|100|2")}));

    // Two copies of the receipt, each with the shop's heading and footer.
    const QString papel = impresso();
    // Vias_Recebimento_Cliente is 2, so each text appears once per copy.
    EXPECT_EQ(papel.count(QStringLiteral("COMPROVANTE  DE  RECEBIMENTO")), 2);
    EXPECT_EQ(papel.count(QStringLiteral("LOJA DA ESQUINA")), 2);
    EXPECT_EQ(papel.count(QStringLiteral("VOLTE SEMPRE")), 2);
    EXPECT_TRUE(papel.contains(QStringLiteral("A quantia de: R$150,00"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("Dinheiro: 50,00")));
    EXPECT_TRUE(papel.contains(QStringLiteral("Cheque: 100,00")));
    // The paid-accounts section shows account 12 with issue date, due date and value with
    // interest.
    EXPECT_TRUE(papel.contains(QStringLiteral("28/01/2026 28/02/2026     101,00        12")));
    // The remaining-debts section lists the new residue.
    EXPECT_TRUE(papel.contains(QStringLiteral("      1 09/04/2026        53,50")));

    // The grid again: what is still owed.
    EXPECT_EQ(grade(),
              (QStringList{QStringLiteral("14||10/03/2026|53,50||53,50|NÃO|09/04/2026||+"),
                           QStringLiteral("13|1203|01/03/2026|50,00||50,00|NÃO|10/04/2026||+")}));
}

TEST_P(C_RecebiTest, FalhaNoMeioDesfazTudoEONovoGravarBaixaUmaVez)
{
    abrirTela();
    carregarEMarcar();
    const QStringList antes = escrito();
    // Only the register movement insert fails; everything else runs.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("INSERT INTO Caixa_Movimentacao_PDV")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    // 101 + 100 pays the full 201, so no residue window opens.
    pagar(QStringLiteral("101"), QStringLiteral("100"));
    tecla(Qt::Key_F5);
    // Only the failure message: nothing recorded, so no receipt question.
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("O recebimento não foi gravado.")));
    EXPECT_TRUE(prompter.texts().first().contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(escrito(), antes);
    // Still on screen, marked as before.
    EXPECT_EQ(campo("txtPago")->text(), QStringLiteral("201,00"));

    deNovoNaGrade();
    pagar(QStringLiteral("101"), QStringLiteral("100"));
    tecla(Qt::Key_F5);
    // The receipt question is answered No, so nothing is printed on the retry.
    EXPECT_EQ(prompter.texts(), (QStringList{C_Recebi::kImprimirComprovante, C_Recebi::kSucesso}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Valor_Recebido FROM Contas_Receber WHERE Baixa = 'S'"
                                    " ORDER BY Codigo")),
              (QStringList{QStringLiteral("11|100"), QStringLiteral("12|101")}));
    // Exactly two movements: the failed attempt left none behind.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")), QStringList{QStringLiteral("2")});
    // Still three receivables: a full payment creates no residue.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber")), QStringList{QStringLiteral("3")});
}

TEST_P(C_RecebiTest, ContaDigitadaSemCaixaEEntradasRecusadas)
{
    // The receivable's code brings its customer and marks it.
    abrirTela();
    // Typing a receivable code instead of a customer.
    digitar(campo("txtContas_Receber"), QStringLiteral("13"));
    enter(campo("txtContas_Receber"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblNome"))->text(), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(grade().last(), QStringLiteral("13|1203|01/03/2026|50,00||50,00|NÃO|10/04/2026|X|+"));
    // The paid value is pre-filled with that receivable's value.
    EXPECT_EQ(campo("txtPago")->text(), QStringLiteral("50,00"));

    // Letters never reach a value field; more than is due is refused.
    auto *pago = campo("txtPago");
    focar(pago);
    pago->selectAll();
    QTest::keyClicks(pago, QStringLiteral("abc-99999"));
    // The field drops the letters and the minus sign, keeping only the digits.
    EXPECT_EQ(pago->text(), QStringLiteral("99999"));
    // F5 in the field tries to record 99 999 against 50 due.
    QTest::keyClick(pago, Qt::Key_F5);
    EXPECT_EQ(prompter.lastText(), kPagoMaiorQueDevido);

    // Unknown codes.
    prompter.clear();
    digitar(campo("txtContas_Receber"), QStringLiteral("999"));
    enter(campo("txtContas_Receber"));
    // An unknown code shows its message and marks nothing.
    EXPECT_EQ(prompter.texts(), QStringList{C_Recebi::kContaNaoEncontrada});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber WHERE Baixa = 'S'")),
              QStringList{QStringLiteral("0")});
}

TEST_P(C_RecebiTest, SemCaixaAbertoATelaFecha)
{
    // Closing time set to opening time closes every register.
    run(QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = Data_Abertura"));
    abrirTela(false);
    // The screen closes from its own event handling, so the test polls for up to 5000 ms.
    EXPECT_TRUE(test::girarAte([&] { return tela.isNull() || !tela->isVisible(); }, 5000));
    EXPECT_EQ(prompter.texts(), QStringList{C_Recebi::kAbraCaixa});
}

TEST_P(C_RecebiTest, CarneDasParcelasMarcadas)
{
    // Turns on the carnê button before the screen is opened.
    configurar({{QStringLiteral("Imprimir_Carne"), QStringLiteral("S")}});
    abrirTela();
    carregarEMarcar();
    prompter.answers = {Answer::Ok};
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdCarne")), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{payment::kConfirmarCarne});
    const QString papel = impresso();
    // One slip per marked installment, each with the customer's name; only the part before the
    // apostrophe is matched.
    EXPECT_EQ(papel.count(QStringLiteral("MARIA D")), 2) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("28/02/2026"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("07/03/2026")));
    EXPECT_FALSE(papel.contains(QStringLiteral("10/04/2026"))); // not marked
}

// "&Imprimir": nothing to print with an empty grid; otherwise every
// receivable, marked or not, with the subtotal, interest and total.
TEST_P(C_RecebiTest, ExtratoDoDebitoComTodasAsContas)
{
    abrirTela();
    // With no customer loaded the grid is empty.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdImprimir")), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{C_Recebi::kNadaParaImprimir});
    EXPECT_TRUE(impresso().isEmpty());

    carregarEMarcar();
    prompter.clear();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdImprimir")), Qt::LeftButton);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    const QString papel = impresso();
    EXPECT_TRUE(papel.contains(QStringLiteral("DEBITO DO CLIENTE     55-MARIA D"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("10/04/2026"))); // not marked, listed all the same
    EXPECT_TRUE(papel.contains(QStringLiteral("SUB TOTAL")));
    // The interest line holds any number and ends in CRLF.
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("       JUROS +[0-9.,]+\r\n"))));
    // Printing neither reloads nor changes the grid.
    EXPECT_EQ(grade().size(), 3); // the grid as it was
}

// Insert on a row shows the sale the receivable came from; a receivable
// of no sale, or of a sale no longer there, says so.
TEST_P(C_RecebiTest, InsertMostraAVendaDaConta)
{
    // A fourth receivable for customer 55 with 0 where the others carry a sale number; it is
    // listed last in the grid.
    conta(14, 55, 0, QDate(2026, 1, 2), QDate(2026, 5, 2), 10);
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao) VALUES (3, 'ANA')"));
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade) VALUES (7, 'CAFE', 'UN')"));
    // Only sale 1202 exists; the receivable pointing to 1201 has no sale.
    run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Vendedor, Codigo_Cupom_Fiscal) VALUES (1202, ?, 3, 345)"),
        {QDateTime(QDate(2026, 1, 28), QTime(15, 40))});
    run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total)"
                       " VALUES (1202, 1, 7, 2, 50, 100)"));
    abrirTela();
    digitar(campo("txtCliente"), QStringLiteral("55"));
    enter(campo("txtCliente"));
    auto *sp = child<QTableWidget>(QStringLiteral("Sp"));
    ASSERT_EQ(sp->rowCount(), 4);
    focar(sp);

    QStringList visto;
    // Reads the sale's labels and its first item row, then closes the window with Escape.
    test::quandoModal(QStringLiteral("Consultar_Venda"), [&](QWidget *w) {
        for (const char *nome : {"lblVenda", "lblData", "lblCupom", "lblVendedor"})
            visto << w->findChild<QLabel *>(QLatin1String(nome))->text();
        auto *itens = w->findChild<QTableWidget *>(QStringLiteral("grdItens"));
        for (int c = 0; c < itens->columnCount(); ++c)
            visto << itens->item(0, c)->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    sp->setCurrentCell(0, 0); // 1202, due 28/02
    QTest::keyClick(sp, Qt::Key_Insert);
    // The coupon number is shown with six digits, 345 as 000345, and the quantity with three
    // decimals.
    EXPECT_EQ(visto,
              (QStringList{QStringLiteral("1202"), QStringLiteral("28/01/2026 15:40"), QStringLiteral("000345"),
                           QStringLiteral("3-ANA"), QStringLiteral("7"), QStringLiteral("CAFE"), QStringLiteral("UN"),
                           QStringLiteral("2,000"), QStringLiteral("50,00"), QStringLiteral("100,00")}));

    // Offscreen, the closed window leaves no active one: the screen again.
    QApplication::setActiveWindow(tela);
    focar(sp);
    sp->setCurrentCell(1, 0); // 1201: no such sale
    QTest::keyClick(sp, Qt::Key_Insert);
    sp->setCurrentCell(3, 0); // not from a sale
    QTest::keyClick(sp, Qt::Key_Insert);
    // One message per row, in order: the missing sale, then the receivable of no sale.
    EXPECT_EQ(prompter.texts(), (QStringList{kVendaNaoEncontrada, kContaSemVenda}));
}

// The card amount through the card client: charged once as "Concluir" is
// pressed; a collection that then fails to record keeps the charged card for
// the next "Gravar", which records it as a card movement and settles it.
TEST_P(C_RecebiTest, CartaoPeloTefCobradoUmaVezMesmoQuandoAGravacaoFalha)
{
    settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
    settings->setValue(QStringLiteral("TEF_Escala_Tempo"), QStringLiteral("0,01"));
    settings->sync();
    // The session config was read before these settings, so the flag is set there as well.
    ctx.sessao->config.Usar_TEF = true;
    card::sim::SimOptions opcoes;
    opcoes.pollMs = 2;
    // The simulated card client works from the card-client folder the settings name.
    card::sim::TefSimulator cliente(settings->cardClientFolder(), opcoes);
    ASSERT_TRUE(cliente.start());
    card::CardService cartoes(*settings, prompter, clock);
    ctx.cartoes = &cartoes;

    abrirTela();
    carregarEMarcar();
    // Records what the card field shows when the window opens; with cobrar it presses F9, types
    // 201 and answers the card windows, otherwise it only confirms.
    auto pagarNoCartao = [&](bool cobrar, QString *cartaoVisto) {
        test::quandoModal(QStringLiteral("Recebimento"), [=](QWidget *w) {
            auto *txtCartao = w->findChild<QLineEdit *>(QStringLiteral("txtCartao"));
            *cartaoVisto = txtCartao->text();
            if (cobrar) {
                QTest::keyClick(w, Qt::Key_F9);
                QTest::keyClicks(txtCartao, QStringLiteral("201"));
                test::quandoModal(QStringLiteral("Relat_G"), [](QWidget *j) {
                    // Handler for the next modal, whatever its name, that opens inside Relat_G.
                    test::quandoModal([](QWidget *b) { QTest::keyClick(b, Qt::Key_1); }); // the network
                    qobject_cast<cardui::Relat_G *>(j)->cmdOK()->click();
                });
            }
            QTest::keyClick(txtCartao, Qt::Key_F5);
        });
    };

    // The movement fails after the card was charged: nothing written, the
    // operator told the card is charged.
    const QStringList antes = escrito();
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("INSERT INTO Caixa_Movimentacao_PDV")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    QString cartaoVisto;
    pagarNoCartao(true, &cartaoVisto);
    tecla(Qt::Key_F5);
    // The card field starts empty on the first attempt.
    EXPECT_EQ(cartaoVisto, QString());
    ASSERT_EQ(cliente.transactions().size(), 1);
    // 201,00 is sent as 20100 cents.
    EXPECT_EQ(cliente.transactions().first().valueCents, QStringLiteral("20100"));
    EXPECT_EQ(cliente.transactions().first().state, card::sim::TefSimulator::TxState::Confirmed);
    EXPECT_EQ(escrito(), antes);
    const QString falha = prompter.lastText();
    EXPECT_TRUE(falha.startsWith(QStringLiteral("O recebimento não foi gravado."))) << falha.toStdString();
    EXPECT_TRUE(falha.contains(QStringLiteral("O cartão de 201,00 (NSU "))) << falha.toStdString();
    // The charged card stays pending so the next "Gravar" can use it.
    EXPECT_TRUE(cartoes.pending().exists());

    // "Gravar" again: the card comes back as paid and is not charged again.
    deNovoNaGrade();
    pagarNoCartao(false, &cartaoVisto);
    tecla(Qt::Key_F5);
    // The field now shows the card already charged; no F9 is pressed, and the client still has one
    // transaction.
    EXPECT_EQ(cartaoVisto, QStringLiteral("201,00"));
    EXPECT_EQ(prompter.texts(), (QStringList{C_Recebi::kImprimirComprovante, C_Recebi::kSucesso}));
    EXPECT_EQ(cliente.transactions().size(), 1);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma, Codigo_Cartao FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("R|201|3|1")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Valor_Recebido FROM Contas_Receber WHERE Baixa = 'S'"
                                    " ORDER BY Codigo")),
              (QStringList{QStringLiteral("11|100"), QStringLiteral("12|101")}));
    // Recording the collection clears the pending card.
    EXPECT_FALSE(cartoes.pending().exists());
    // cartoes is local to this test, so the context must stop pointing to it before it is
    // destroyed.
    ctx.cartoes = nullptr;
}

// Usar_Autenticacao: after the collection is recorded the paper is stamped
// on the authentication printer ("Porta_") with today, the shop's text and
// the value paid; Cancel leaves the paper unstamped.
TEST_P(C_RecebiTest, AutenticadoraCarimbaDataTextoEValorPago)
{
    // The receipt is off so the only messages are the stamp question and success.
    configurar({{QStringLiteral("Usar_Autenticacao"), QStringLiteral("S")},
                {QStringLiteral("Texto_Autenticacao"), QStringLiteral("RECEBIDO LOJA 1")},
                {QStringLiteral("Recibo_Recebimento"), QStringLiteral("N")}});
    // The port named in Porta_ decides the printer file, here COM3.txt under base/Impressoras.
    settings->setValue(QStringLiteral("Porta_"), QStringLiteral("COM3:"));
    settings->sync();
    abrirTela();
    carregarEMarcar();
    pagar(QStringLiteral("201"), QString());
    prompter.answers = {Answer::Ok, Answer::Ok}; // stamp it, success
    tecla(Qt::Key_F5);
    ASSERT_EQ(prompter.texts(), (QStringList{C_Recebi::kAutenticar, C_Recebi::kSucesso}));
    // The stamp question offers Ok and Cancel.
    EXPECT_EQ(prompter.shown.first().buttons, Buttons::OkCancel);
    QFile carimbo(tempPath(QStringLiteral("base/Impressoras/COM3.txt")));
    ASSERT_TRUE(carimbo.open(QIODevice::ReadOnly));
    EXPECT_EQ(carimbo.readAll(), QByteArray("10/03/2026 RECEBIDO LOJA 1 201,00\r\n"));
    // The waiter recorded a wait of 2000 among its waits.
    EXPECT_TRUE(waiter.waits.contains(2000));

    // The next customer's paper left unstamped.
    carimbo.close();
    QFile::remove(carimbo.fileName());
    // A new receivable of 10 gives the customer something more to pay.
    conta(20, 55, {}, hoje(), hoje().addDays(30), 10);
    prompter.clear();
    prompter.answers = {Answer::Cancel, Answer::Ok};
    QApplication::setActiveWindow(tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    carregarCliente55DeNovo();
    focar(child<QTableWidget>(QStringLiteral("Sp")));
    // F6 marks every row.
    tecla(Qt::Key_F6); // every row
    // 50 of account 13 plus the new 10.
    EXPECT_EQ(campo("txtPago")->text(), QStringLiteral("60,00"));
    pagar(QStringLiteral("60"), QString());
    tecla(Qt::Key_F5);
    // Nothing left to pay: the reload says so.
    EXPECT_EQ(prompter.texts(), (QStringList{C_Recebi::kAutenticar, C_Recebi::kSucesso, C_Recebi::kSemDebitos}));
    EXPECT_FALSE(QFile::exists(carimbo.fileName()));
}

// Router mode: the receivables come from the back office and are settled
// there; the register's movements are written there and on this terminal.
TEST_P(C_RecebiTest, RoteadorBaixaNoServidorEMovimentaNosDois)
{
    // The back office lives in its own temporary file; its connection is closed at the end of this
    // block, before the screen opens it.
    const data::DbConfig servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("retaguarda.db")));
    {
        auto aberto = data::Database::open(servidor, data::Database::OpenMode::Create);
        ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
        data::Database &r = **aberto;
        ASSERT_TRUE(data::createSchema(r, 1).ok());
        ASSERT_TRUE(
            r.exec(QStringLiteral("INSERT INTO Configuracoes_Vevizeruda (Juros, Carencia) VALUES (3, 5)")).ok());
        ASSERT_TRUE(
            r.exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Dia_Pgto) VALUES (55, 'MARIA', 10)")).ok());
        // Only the back office knows the second installment was renegotiated.
        for (const QVariantList &c : {QVariantList{11, 1201, QDate(2026, 1, 7), QDate(2026, 3, 7), 100},
                                      QVariantList{12, 1202, QDate(2026, 1, 28), QDate(2026, 3, 9), 80}})
            ASSERT_TRUE(r.exec(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Numero_Documento,"
                                              " Parcela, Data_Emissao, Data_Vencimento, Valor, Baixa)"
                                              " VALUES (?, 55, ?, 1, ?, ?, ?, 'N')"),
                               c)
                            .ok());
    }
    configurar({{QStringLiteral("Roteador"), QStringLiteral("S")}});
    ctx.servidor = servidor;
    abrirTela();
    carregarEMarcar();
    // 100 + 80 from the back office, not this terminal's values for account 12, so the rows were
    // read from the server.
    EXPECT_EQ(campo("txtPago")->text(), QStringLiteral("180,00"));
    pagar(QStringLiteral("180"), QString());
    prompter.answers = {Answer::No, Answer::Ok}; // no receipt, success
    tecla(Qt::Key_F5);
    // The reload reads the back office, where nothing is owed any more.
    EXPECT_EQ(prompter.texts(),
              (QStringList{C_Recebi::kImprimirComprovante, C_Recebi::kSucesso, C_Recebi::kSemDebitos}));

    auto retaguarda = data::Database::open(servidor);
    ASSERT_TRUE(retaguarda.ok());
    // Settled on the back office with this terminal's register.
    EXPECT_EQ(linhas(**retaguarda,
                     QStringLiteral("SELECT Codigo, Baixa, Valor_Recebido, Caixa"
                                    " FROM Contas_Receber ORDER BY Codigo")),
              (QStringList{QStringLiteral("11|S|100|7"), QStringLiteral("12|S|80|7")}));
    EXPECT_EQ(linhas(**retaguarda, QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("R|180|1")});
    // This terminal: the movement, and its own receivables untouched.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("R|180|1")});
    // This terminal's receivables are left open.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber WHERE Baixa = 'S'")),
              QStringList{QStringLiteral("0")});
}

TEST_P(C_RecebiTest, RoteadorSemServidorAvisaEFecha)
{
    configurar({{QStringLiteral("Roteador"), QStringLiteral("S")}});
    // A server config pointing to a file that does not exist.
    ctx.servidor = data::DbConfig{};
    ctx.servidor.file = tempPath(QStringLiteral("servidor/nao-existe.mdb"));
    ctx.servidor.location = ctx.servidor.file;
    abrirTela(false);
    EXPECT_TRUE(test::girarAte([&] { return tela.isNull() || !tela->isVisible(); }, 5000));
    // Exactly one message: the critical warning that there is no server.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first().text, C_Recebi::kSemServidor);
    EXPECT_EQ(prompter.shown.first().title, C_Recebi::kAviso);
    EXPECT_EQ(prompter.shown.first().icon, Icon::Critical);
}

PDV_DB_TEST_SUITE(C_RecebiTest);

} // namespace
