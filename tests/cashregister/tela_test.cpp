/*
 * Drives the register screen through real widgets with synthetic mouse and key events across a
 * day: opening, withdrawals, a bill payment, a supply, sales and the closing. It then covers a
 * failed closing, refusals, user switching, the report buttons, the fiscal-printer path, the menu
 * guard, and the closing of open screens when the register is closed beneath them. Answers to
 * message boxes are queued on the scripted prompter and consumed in order, while each modal dialog
 * is handled by a callback given to test::quandoModal before the click that opens it. Screens that
 * close are deleted later, so tests flush DeferredDelete events before checking that the tela
 * pointer is null.
 */
#include "telatest.h"

#include "cashregister/saida.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "shell/mainwindow.h"
#include "shell/tela.h"

#include <QFile>
#include <QFileInfo>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::TelaCaixaTest;

namespace {

// Looks a button up by object name among the window's descendants; returns null when none matches.
QPushButton *botaoDe(QWidget *janela, const char *nome)
{
    return janela->findChild<QPushButton *>(QLatin1String(nome));
}

void clicar(QWidget *botao)
{
    // processEvents after the click lets queued slots run before the caller checks their effects.
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

// Fixture for full-day screen scenarios; the helpers replay what an operator types and clicks.
class TelaCaixaDia : public TelaCaixaTest {
protected:
    // Opens the register through the screen, as the operator does.
    void abrirPelaTela(const QString &dinheiro)
    {
        abrirTela();
        escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Abertura do Caixa"));
        digitar(campo(1), dinheiro);
        enter(campo(1));
        // The handler is registered before the click because the confirmation dialog is modal and
        // would otherwise block until it closes.
        test::quandoModal([](QWidget *w) { botaoDe(w, "cmdOK")->click(); });
        clicar(child<QPushButton>(QStringLiteral("cmdOK")));
        // Flushes deferred deletions so the screen, which closes itself after an opening, is
        // actually gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void movimento(const QString &operacao, const QString &motivo, int forma, const QString &valor)
    {
        escolher(child<QComboBox>(QStringLiteral("cboOperacao")), operacao);
        // The reason is typed only when given, so callers without a reason pass an empty string.
        if (!motivo.isEmpty())
            digitar(child<QPlainTextEdit>(QStringLiteral("txtMotivo")), motivo);
        digitar(campo(forma), valor);
        // Enter formats the value and updates the total before OK reads it.
        enter(campo(forma));
        clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    }
};

TEST_P(TelaCaixaDia, OpeningTwoWithdrawalsASupplySalesAndTheClosing)
{
    // Printing of the closing is switched on, and Baixar_Pagar lets money taken out settle a bill.
    configurar({{QStringLiteral("Imprimir_Fechamento"), QStringLiteral("S")},
                {QStringLiteral("Baixar_Pagar"), QStringLiteral("S")}});
    run(QStringLiteral("INSERT INTO Fornecedor (Codigo, Razao_Social) VALUES (1, 'Luz e Força SA')"));

    // --- opening -------------------------------------------------------
    abrirTela();
    auto *lista = child<QComboBox>(QStringLiteral("cboOperacao"));
    // With the register closed only the opening is offered and the report list stays hidden, its
    // second row reading CAIXA FECHADO.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_FALSE(child<QListWidget>(QStringLiteral("lstCaixa"))->isVisible());
    EXPECT_EQ(child<QListWidget>(QStringLiteral("lstCaixa"))->item(1)->text(), QStringLiteral("CAIXA FECHADO"));
    escolher(lista, QStringLiteral("Abertura do Caixa"));
    digitar(campo(1), QStringLiteral("150"));
    enter(campo(1));
    // Enter formats 150 as 150,00 and moves focus to the next form's field; the total label shows
    // it and its Tag property keeps the same text.
    EXPECT_EQ(campo(1)->text(), QStringLiteral("150,00"));
    EXPECT_TRUE(campo(2)->hasFocus());
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("Total Informado: 150,00"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblTotal"))->property("Tag").toString(), QStringLiteral("150,00"));

    QStringList confirmacao;
    // Collects what the date confirmation shows; lblUltimo is expected to be empty here.
    test::quandoModal([&](QWidget *w) {
        confirmacao << w->windowTitle() << w->findChild<QLabel *>(QStringLiteral("lblData"))->text()
                    << w->findChild<QLabel *>(QStringLiteral("lblHora"))->text()
                    << w->findChild<QLabel *>(QStringLiteral("lblUltimo"))->text();
        QTest::keyClick(w, Qt::Key_Return); // "&OK" has the focus
    });
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(confirmacao,
              (QStringList{QStringLiteral("Confirme a data e hora de abertura do caixa"),
                           QStringLiteral("terça-feira, 6 de março de 2007"), QStringLiteral("08:00:00"), QString()}));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Caixa Aberto !!!"));
    // After the opening the screen closes, Ultimo_Caixa becomes 1 and the opening cash is stored
    // as a Tipo 'A' row for form 1.
    EXPECT_TRUE(tela.isNull()) << "the screen closes after the opening";
    EXPECT_EQ(sessao.config.Ultimo_Caixa(), 1);
    const qint64 caixa = Caixa_Aberto(db(), alvo()).valueOr(0);
    ASSERT_EQ(caixa, 1);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor FROM Caixa_Movimentacao_PDV WHERE Tipo = 'A' AND Forma = 1")),
                     150);

    // --- a withdrawal with its voucher ------------------------------------
    clock.set(QDateTime(QDate(2007, 3, 6), QTime(10, 15, 0)));
    // The clock moves to 10:15 before reopening; an open register offers five operations and shows
    // the report list.
    abrirTela();
    lista = child<QComboBox>(QStringLiteral("cboOperacao"));
    EXPECT_EQ(lista->count(), 5);
    EXPECT_TRUE(child<QListWidget>(QStringLiteral("lstCaixa"))->isVisible());
    prompter.clear();
    // Two answers: Yes to the confirmation and Yes to printing the voucher; the success message is
    // the third text shown.
    prompter.answers = {Answer::Yes, Answer::Yes}; // confirm, print the voucher
    escolher(lista, QStringLiteral("Sangria"));
    EXPECT_TRUE(child<QPlainTextEdit>(QStringLiteral("txtMotivo"))->isVisible());
    // Money out with a reason may pay a bill (Baixar_Pagar).
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("txtPagar"))->isVisible());
    digitar(child<QPlainTextEdit>(QStringLiteral("txtMotivo")), QStringLiteral("Deposito no banco"));
    digitar(campo(1), QStringLiteral("30"));
    enter(campo(1));
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(
        textosMostrados(),
        (QStringList{QStringLiteral("Confirma a operação: Sangria ?"), QStringLiteral("Deseja imprimir o comprovante?"),
                     QStringLiteral("Operação realizada com sucesso !!!")}));
    // The voucher goes to the text printer and names the operation, the reason and the operator's
    // abbreviation.
    const QStringList voucher = linhasImpressas();
    EXPECT_TRUE(voucher.contains(QStringLiteral("Movimento: Sangria"))) << voucher.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(voucher.contains(QStringLiteral("Motivo  : Deposito no banco")));
    EXPECT_TRUE(voucher.contains(QStringLiteral("Respons. : ANA")));
    // After a movement the focus returns to the operation list and the value field is reset to
    // 0,00 for the next one.
    EXPECT_TRUE(lista->hasFocus());
    EXPECT_EQ(campo(1)->text(), QStringLiteral("0,00"));

    // --- a bill paid from the drawer --------------------------------------
    prompter.clear();
    // Yes confirms and No skips the voucher.
    prompter.answers = {Answer::Yes, Answer::No};
    escolher(lista, QStringLiteral("Pagamento de Contas"));
    auto *pagar = child<QLineEdit>(QStringLiteral("txtPagar"));
    EXPECT_TRUE(pagar->isVisible());
    digitar(pagar, QStringLiteral("77"));
    // Enter on bill code 77 fills the cash field with the bill's 45,90; after OK the bill is
    // marked paid.
    enter(pagar);
    EXPECT_EQ(campo(1)->text(), QStringLiteral("45,90"));
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Operação realizada com sucesso !!!"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Pago FROM Contas_Pagar WHERE Codigo = 77")), QStringLiteral("S"));

    // --- a supply -----------------------------------------------------------
    prompter.clear();
    prompter.answers = {Answer::Yes, Answer::No};
    movimento(QStringLiteral("Suprimento"), QStringLiteral("Troco"), 1, QStringLiteral("50"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Operação realizada com sucesso !!!"));
    // The supply shows in the live report with a plus sign.
    EXPECT_TRUE(tela->relatorio().linhas(38).contains(QStringLiteral("     Suprimento          :     50,00 +")));

    // --- what the sales of the day left --------------------------------------
    venda(1001, caixa, {{forma::Dinheiro, 100}}, 20);
    // The sales are written straight to the database while the screen is open; choosing the
    // closing recomputes the expected values, so they are counted. Cash gains 100 and 20, and the
    // first sale gives back 20.
    venda(1002, caixa, {{forma::Cartao, 80}, {forma::Dinheiro, 20}}, 0, 1);
    venda(1003, caixa, {{forma::Ticket, 12.3}});

    // --- closing --------------------------------------------------------------
    clock.set(QDateTime(QDate(2007, 3, 6), QTime(22, 30, 0)));
    // The clock at 22:30 stamps the closing and the report header.
    escolher(lista, QStringLiteral("Fechamento do Caixa"));
    EXPECT_TRUE(campo(1)->hasFocus());
    // 150 + 120 - 20 change - 30 - 45,90 + 50.
    EXPECT_EQ(campo(1)->text(), QStringLiteral("224,10"));
    // Card 80,00 and ticket 12,30 land in fields 3 and 5, and the total label adds them to the
    // cash: 224,10 + 80 + 12,30 = 316,40.
    EXPECT_EQ(campo(3)->text(), QStringLiteral("80,00"));
    EXPECT_EQ(campo(5)->text(), QStringLiteral("12,30"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("Total Informado: 316,40"));
    // Ten cents are missing from the drawer.
    QTest::keyClicks(campo(1), QStringLiteral("224"));
    enter(campo(1));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("224,00"));

    prompter.clear();
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes}; // close, closed, print the report
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(textosMostrados(),
              (QStringList{QStringLiteral("Deseja mesmo encerrar este Caixa ?"),
                           QStringLiteral("OK, Caixa Fechado !!!"), QStringLiteral("Deseja imprimir o relatório?")}));
    EXPECT_TRUE(tela.isNull());
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 0);
    // Six closing rows, one per form, sum to the counted 224 + 80 + 12,30 = 316,30, not the
    // expected 316,40.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 6);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT SUM(Valor) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 316.3);
    // The counted cash is kept in Abertura_Caixa, the amount the quick register offers at the next
    // opening.
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor FROM Abertura_Caixa WHERE Forma = 1")), 224);
    // Six Movimentacao_PDV rows for operator 1 carry the closing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao = 2 AND Operador = 1")), 6);

    // The printed report, then the counted values.
    const QStringList papel = linhasImpressas();
    // The header shows the closing time, the next line shows the 08:00 opening and the operator,
    // then the count of three sales.
    const int inicio = int(papel.indexOf(QStringLiteral("PDV: 01  DATA: 06/03/2007 22:30:00")));
    ASSERT_GE(inicio, 0) << papel.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(papel.mid(inicio, 3),
              (QStringList{QStringLiteral("PDV: 01  DATA: 06/03/2007 22:30:00"),
                           QStringLiteral("ABERTURA: 06/03/2007 08:00:00 ANA"), QStringLiteral("No. de Vendas: 3")}));
    EXPECT_TRUE(papel.contains(QStringLiteral("MOVIMENTACOES")));
    // The report keeps the expected 316,40 while the counted section below it shows 224,00, so the
    // ten-cent gap appears on paper.
    EXPECT_TRUE(papel.contains(QStringLiteral("     TOTAL NO CAIXA      :    316,40 =")));
    const int informados = int(papel.indexOf(QStringLiteral("Valores Informados no Fechamento")));
    ASSERT_GT(informados, inicio);
    EXPECT_EQ(papel.mid(informados + 1, 3),
              (QStringList{QStringLiteral("     Dinheiro            :     224,00"),
                           QStringLiteral("     Cheque a Vista      :     0,00"),
                           QStringLiteral("     Cartao              :     80,00")}));

    // The copy of the closed register is the same report, without accents.
    const QStringList copia =
        pdv::test::lerArquivo(settings->pathBanco() + QStringLiteral("ult_caixa.bkp")).split(QStringLiteral("\r\n"));
    // The backup starts at the report header and leaves out the counted values.
    EXPECT_EQ(copia.first(), QStringLiteral("PDV: 01  DATA: 06/03/2007 22:30:00"));
    EXPECT_TRUE(copia.contains(QStringLiteral("     TOTAL NO CAIXA      :    316,40 =")));
    EXPECT_FALSE(copia.contains(QStringLiteral("Valores Informados no Fechamento")));

    // "Reimprimir último caixa fechado" prints it again.
    QFile::remove(tempPath(QStringLiteral("base/Impressoras/LPT1.txt")));
    // The printer file was removed so the reprint is the only content read back. The last element
    // of the split copy, the empty text after its final line break, is left out of the comparison.
    prompter.clear();
    prompter.answers = {Answer::Ok};
    Reimprimir_Ultimo_Caixa(ctx);
    EXPECT_EQ(textosMostrados(), QStringList{kPressioneOk});
    EXPECT_EQ(linhasImpressas().mid(0, copia.size() - 1), copia.mid(0, copia.size() - 1));
}

TEST_P(TelaCaixaDia, AFailedClosingKeepsTheScreenAndTheRegisterAndTheRetryClosesOnce)
{
    abrir({100, 0, 0, 0, 0, 0});
    abrirTela();
    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Fechamento do Caixa"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("100,00"));
    int falhas = 0;
    // Only the first UPDATE that sets the closing date fails with a lock error; falhas++ == 0
    // holds once, so the retry goes through.
    db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("UPDATE Caixa_PDV SET Data_Fechamento")) && falhas++ == 0)
            return QStringLiteral("database is locked");
        return std::nullopt;
    });
    prompter.answers = {Answer::Yes};
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(prompter.lastText(), kFalhaFechamento);
    // After the failure the screen stays, register 1 is still open, no closing rows or backup
    // exist and the operation list is reloaded with nothing chosen.
    ASSERT_FALSE(tela.isNull());
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 0);
    EXPECT_FALSE(QFile::exists(settings->pathBanco() + QStringLiteral("ult_caixa.bkp")));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cboOperacao"))->currentIndex(), -1) << "the list was reloaded";

    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Fechamento do Caixa"));
    prompter.clear();
    prompter.answers = {Answer::Yes};
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    // Index 1 follows the confirmation. Exactly six closing rows and one closed register show that
    // the failed attempt left nothing behind.
    EXPECT_EQ(prompter.texts().at(1), kCaixaFechadoOk);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Data_Fechamento IS NOT NULL")), 1);
}

TEST_P(TelaCaixaDia, RefusalsOnTheScreen)
{
    // The register is opened with no values.
    abrir({});
    abrirTela();
    auto *lista = child<QComboBox>(QStringLiteral("cboOperacao"));
    // No value.
    escolher(lista, QStringLiteral("Sangria"));
    // OK with no value warns under the title Aviso and puts the focus back on the first field.
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(prompter.lastText(), kInformeValor);
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    EXPECT_TRUE(campo(1)->hasFocus());
    // Answering No to the confirmation writes nothing.
    digitar(campo(1), QStringLiteral("10"));
    // Answering No to the confirmation writes no movement row.
    enter(campo(1));
    prompter.answers = {Answer::No};
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao = 5")), 0);
    // A bill already paid.
    run(QStringLiteral("UPDATE Contas_Pagar SET Pago = 'S' WHERE Codigo = 77"));
    // A bill already paid is refused when OK is pressed.
    configurar({{QStringLiteral("Baixar_Pagar"), QStringLiteral("S")}});
    escolher(lista, QStringLiteral("Pagamento de Contas"));
    digitar(child<QLineEdit>(QStringLiteral("txtPagar")), QStringLiteral("77"));
    enter(child<QLineEdit>(QStringLiteral("txtPagar")));
    prompter.answers = {Answer::Yes};
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(prompter.lastText(), kContaJaPaga);
    // An unknown bill clears the field.
    digitar(child<QLineEdit>(QStringLiteral("txtPagar")), QStringLiteral("999"));
    // An unknown code is rejected on Enter and clears the field.
    enter(child<QLineEdit>(QStringLiteral("txtPagar")));
    EXPECT_EQ(prompter.lastText(), kContaNaoEncontrada);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("txtPagar"))->text().isEmpty());
    // Escape leaves the screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape on the focused widget closes the screen; the flush then deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull());
}

TEST_P(TelaCaixaDia, QuickRegisterOffersTheCashLeftAtTheLastClosing)
{
    configurar({{QStringLiteral("Usar_Caixa_Rapido"), QStringLiteral("S")}});
    // A stored amount of 80 for form 1 is what the quick register offers.
    run(QStringLiteral("INSERT INTO Abertura_Caixa (Forma, Valor) VALUES (1, 80)"));
    abrirTela();
    // The opening is preselected, the value prefilled and the focus on OK, so two Returns open the
    // register.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cboOperacao"))->currentText(), QStringLiteral("Abertura do Caixa"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("80,00"));
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdOK"))->hasFocus());
    // Return in the date confirmation accepts it; Return on OK starts the opening.
    test::quandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    QTest::keyClick(child<QPushButton>(QStringLiteral("cmdOK")), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.lastText(), kCaixaAbertoOk);
    // The opening uses the 80 and the stored Abertura_Caixa row is consumed.
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor FROM Movimentacao_PDV WHERE Operacao = 1 AND Forma = 1")), 80);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Abertura_Caixa")), 0);
}

TEST_P(TelaCaixaDia, CancellingTheDateConfirmationOpensNothingAndTheClockServiceRefusalIsShown)
{
    // The clock service refuses every change with code 1.
    relogio.resposta = Error::of(QStringLiteral("Access denied"), Error::Kind::Refused, 1);
    abrirTela();
    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Abertura do Caixa"));
    // Yes answers the warning that the computer's date and time will change.
    prompter.answers = {Answer::Yes}; // "serão alteradas. Deseja continuar?"
    // The date dialog opens from inside the confirmation, so its handler is registered within the
    // outer one, before cmdAlterar is clicked.
    test::quandoModal([this](QWidget *confirma) {
        test::quandoModal([](QWidget *alterar) {
            EXPECT_EQ(alterar->windowTitle(), QStringLiteral("Alterar data do Computador"));
            auto *hora = alterar->findChild<QLineEdit *>(QStringLiteral("txtHora"));
            hora->setFocus();
            hora->selectAll();
            // Typing 091500 over the selected hour requests 09:15:00 on the same day.
            QTest::keyClicks(hora, QStringLiteral("091500"));
            botaoDe(alterar, "cmdOK")->click();
        });
        botaoDe(confirma, "cmdAlterar")->click();
        EXPECT_EQ(relogio.pedidos, (QList<QDateTime>{QDateTime(QDate(2007, 3, 6), QTime(9, 15, 0))}));
        // Escape cancels the confirmation, so no register row is written and the screen stays
        // open.
        QTest::keyClick(confirma, Qt::Key_Escape);
    });
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    ASSERT_GE(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Atenção a data de hora do seu computador serão alteradas. Deseja continuar?"));
    // The refusal message carries the error's code and text.
    EXPECT_EQ(
        prompter.shown[1].text,
        QStringLiteral("Não foi possível alterar a data do seu comutador!\n1 - Access denied\nPara alterar a data "
                       "manualmente dê um duplo clique sobre o relógio do windows localizado na barra de tarefas"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV")), 0);
    EXPECT_FALSE(tela.isNull());
}

TEST_P(TelaCaixaDia, AnotherUserTakesTheRegisterWithTheirPassword)
{
    configurar({{QStringLiteral("Multi_Caixa"), QStringLiteral("S")}});
    senha(2, QStringLiteral("222222"));
    abrir({}); // user 1's register
    abrirTela();
    auto *usuario = child<QLineEdit>(QStringLiteral("txtUsuario"));
    // With Multi_Caixa the user field shows; user 1's open register gives five operations.
    ASSERT_TRUE(usuario->isVisible());
    EXPECT_EQ(usuario->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cboOperacao"))->count(), 5);

    // Unknown user.
    usuario->setFocus();
    // User 9 does not exist, so a message is shown and the field is cleared.
    usuario->selectAll();
    QTest::keyClicks(usuario, QStringLiteral("9"));
    enter(usuario);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Usuário não encontrado !!!"));
    EXPECT_TRUE(usuario->text().isEmpty());

    // Wrong password: the previous user stays.
    prompter.clear();
    // Yes to switching, then a wrong password. The password dialog's title and user 2's
    // abbreviation are joined by a bar in titulosSenha, and user 1 stays active in both the field
    // and the session.
    prompter.answers = {Answer::Yes};
    senhas = {QStringLiteral("111111")};
    digitar(usuario, QStringLiteral("2"));
    enter(usuario);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        textosMostrados(),
        (QStringList{QStringLiteral("Deseja mesmo trocar o Usuário ativo?"), QStringLiteral("Senha inválida !!!")}));
    EXPECT_EQ(titulosSenha, QStringList{QStringLiteral("Alterar Usuário|BETO")});
    EXPECT_EQ(usuario->text(), QStringLiteral("1"));
    EXPECT_EQ(sessao.operadorNumero, 1);

    // The right one: user 2 has no register open.
    prompter.clear();
    // The right password switches the screen and the session to user 2; since user 2 has no open
    // register, only the opening is offered.
    prompter.answers = {Answer::Yes};
    senhas = {QStringLiteral("222222")};
    usuario->setFocus();
    usuario->selectAll();
    QTest::keyClicks(usuario, QStringLiteral("2"));
    enter(usuario);
    QCoreApplication::processEvents();
    EXPECT_EQ(tela->usuarioAtivo(), 2);
    EXPECT_EQ(sessao.operadorNumero, 2);
    EXPECT_EQ(sessao.abreviacao, QStringLiteral("BETO"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblUsuario"))->text(), QStringLiteral("BETO"));
    auto *lista = child<QComboBox>(QStringLiteral("cboOperacao"));
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("Abertura do Caixa"));

    // User 2 opens their own register beside user 1's.
    escolher(lista, QStringLiteral("Abertura do Caixa"));
    // User 2's opening leaves user 1's register open, and alvo picks each user's register.
    test::quandoModal([](QWidget *w) { botaoDe(w, "cmdOK")->click(); });
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(Caixa_Aberto(db(), alvo(2, true)).valueOr(-1), 2);
    EXPECT_EQ(Caixa_Aberto(db(), alvo(1, true)).valueOr(-1), 1);
}

TEST_P(TelaCaixaDia, TheReportWaitsForTheOperatorsPasswordWhenAsked)
{
    configurar({{QStringLiteral("Multi_Caixa"), QStringLiteral("S")},
                {QStringLiteral("Pedir_Senha_Relatorio"), QStringLiteral("S")}});
    // User 1 has a password, and Pedir_Senha_Relatorio asks for it before the report is shown.
    senha(1, QStringLiteral("123456"));
    abrir({25, 0, 0, 0, 0, 0});
    abrirTela();
    auto *usuario = child<QLineEdit>(QStringLiteral("txtUsuario"));
    auto *lstCaixa = child<QListWidget>(QStringLiteral("lstCaixa"));
    // Until then the user field is empty and the report list is hidden and empty.
    EXPECT_TRUE(usuario->text().isEmpty());
    EXPECT_EQ(lstCaixa->count(), 0);
    EXPECT_FALSE(lstCaixa->isVisible());

    senhas = {QStringLiteral("123456")};
    digitar(usuario, QStringLiteral("1"));
    enter(usuario);
    QCoreApplication::processEvents();
    // Entering user 1 asks for the password once and shows no message; the report then appears
    // with the 25,00 opening.
    EXPECT_EQ(titulosSenha, QStringList{QStringLiteral("Informe a Senha|ANA")});
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lstCaixa->isVisible());
    EXPECT_TRUE(tela->relatorio().linhas(38).contains(QStringLiteral("     Dinheiro            :     25,00 +")));
}

TEST_P(TelaCaixaDia, ReportButtonsPrintExportAndSearch)
{
    // Laser printing goes to a PDF page, and paginas records one file.
    configurar({{QStringLiteral("Impressao_Caixa"), QStringLiteral("Laser")},
                {QStringLiteral("Baixar_Pagar"), QStringLiteral("S")}});
    const qint64 caixa = abrir({50, 0, 0, 0, 0, 0});
    venda(1, caixa, {{forma::Dinheiro, 100}}, 20);
    abrirTela();

    clicar(child<QPushButton>(QStringLiteral("cmdImprimir")));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(pdv::test::lerArquivo(paginas[0]).startsWith(QStringLiteral("%PDF")));

    // The Excel button writes and opens an .xlsx larger than 1000 bytes.
    QTest::mouseClick(child<QToolButton>(QStringLiteral("cmdExcel")), Qt::LeftButton);
    ASSERT_EQ(arquivosAbertos.size(), 1);
    EXPECT_TRUE(arquivosAbertos[0].endsWith(QStringLiteral(".xlsx")));
    EXPECT_GT(QFileInfo(arquivosAbertos[0]).size(), 1000);

    // Matricial sends the report to the text printer: 50 + 100 - 20 = 130,00.
    configurar({{QStringLiteral("Impressao_Caixa"), QStringLiteral("Matricial")}});
    clicar(child<QPushButton>(QStringLiteral("cmdImprimir")));
    EXPECT_TRUE(linhasImpressas().contains(QStringLiteral("     TOTAL NO CAIXA      :    130,00 =")));

    // F2 and letters open the searches.
    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Pagamento de Contas"));
    // F2 opens the bill search, and the scripted answer 77 fills the code and the 45,90 amount. A
    // letter key opens the search seeded with that letter, as pesquisas records.
    respostasPesquisa = {QStringLiteral("77")};
    auto *pagar = child<QLineEdit>(QStringLiteral("txtPagar"));
    pagar->setFocus();
    QTest::keyClick(pagar, Qt::Key_F2);
    EXPECT_EQ(pagar->text(), QStringLiteral("77"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("45,90"));
    QTest::keyClick(pagar, Qt::Key_L);
    EXPECT_EQ(pesquisas, (QStringList{QStringLiteral("(Contas_Pagar|"), QStringLiteral("(Contas_Pagar|l")}));

    // With Relatorio_Caixa N the print button refuses and says the report is printed only at
    // closing.
    configurar({{QStringLiteral("Relatorio_Caixa"), QStringLiteral("N")}});
    prompter.clear();
    clicar(child<QPushButton>(QStringLiteral("cmdImprimir")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("O relatório do caixa somente será impresso ao fechar o caixa!"));
}

TEST_P(TelaCaixaDia, WithoutTheReportPanelTheScreenIsNarrowAndNoExpectedValuesAreFilled)
{
    // Without the report panel the report frame is hidden and Travar_APrazo locks field 4; the
    // closing proposes 0,00 for cash instead of the 40 opened with.
    configurar({{QStringLiteral("Relatorio_Caixa"), QStringLiteral("N")},
                {QStringLiteral("Travar_APrazo"), QStringLiteral("S")}});
    abrir({40, 0, 0, 0, 0, 0});
    abrirTela();
    EXPECT_FALSE(child<QFrame>(QStringLiteral("fraRelatorio"))->isVisible());
    EXPECT_TRUE(campo(4)->isReadOnly());
    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Fechamento do Caixa"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(campo(1)->hasFocus());
}

TEST_P(TelaCaixaDia, FiscalTerminalRegistersMovementsAndPrintsTheReportOnThePrinter)
{
    // This configuration is the one the destination table maps to the fiscal printer.
    configurar({{QStringLiteral("Alterar_Padrao"), QStringLiteral("F")},
                {QStringLiteral("Alterar_Matricial"), QStringLiteral("N")},
                {QStringLiteral("Impressora_Fiscal"), QStringLiteral("Bematech")},
                {QStringLiteral("Imprimir_Fechamento"), QStringLiteral("S")}});
    // 48 columns, so the report on the tape uses the wider layout.
    sessao.colunasCupom = 48;
    fiscal::EcfEmulator ecf(clock, QString(), tempPath(QStringLiteral("fita.txt")));
    fiscal::FiscalServices services;
    services.ecf = &ecf;
    services.waiter = &waiter;
    services.prompter = &prompter;
    services.clock = &clock;
    auto printer = fiscal::createFiscalPrinter(QStringLiteral("Bematech"), services, fiscal::FiscalConfig{});
    // The lambda captures printer by reference, so printer must outlive every use the screen makes
    // of it.
    deps.impressoraFiscal = [&printer] { return printer.get(); };

    abrir({100, 0, 0, 0, 0, 0});
    abrirTela();
    prompter.answers = {Answer::Yes};
    // A withdrawal of 1234,5 with no reason is registered on the fiscal printer as the day's
    // withdrawals.
    movimento(QStringLiteral("Sangria"), QString(), 1, QStringLiteral("1234,5"));
    EXPECT_EQ(prompter.lastText(), kOperacaoOk);
    EXPECT_DOUBLE_EQ(ecf.dayWithdrawals(), 1234.5);
    prompter.answers = {Answer::Yes};
    movimento(QStringLiteral("Suprimento"), QString(), 1, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(ecf.daySupplies(), 200);

    escolher(child<QComboBox>(QStringLiteral("cboOperacao")), QStringLiteral("Fechamento do Caixa"));
    prompter.clear();
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    clicar(child<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_TRUE(prompter.texts().contains(kCaixaFechadoOk));
    const QString fita = ecf.tape();
    const int relatorio = int(fita.indexOf(QStringLiteral("RELATORIO GERENCIAL")));
    ASSERT_GE(relatorio, 0) << fita.toStdString();
    EXPECT_GT(fita.indexOf(QStringLiteral("     Sangria                       :  1.234,50 -")), relatorio)
        << fita.toStdString();
    // The expected cash is 100 - 1.234,50 + 200 = -934,50.
    EXPECT_GT(fita.indexOf(QStringLiteral("     TOTAL NO CAIXA                :   -934,50 =")), relatorio);
    // Nothing goes to the text printer file.
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("base/Impressoras/LPT1.txt"))));
}

TEST_P(TelaCaixaDia, TheMenuEntryIsRefusedDuringASale)
{
    // registrar wires the menu entries, hooks and dependencies used below.
    registrar(ctx, telas, hooks, deps);
    // A sale in progress makes the register entry refuse with a critical Aviso, while executar
    // still returns true.
    sessao.vendaEmAndamento = true;
    ASSERT_TRUE(telas.executar(QStringLiteral("mnuF_Caixa"), ctx));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kTermineVenda);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);

    // Nothing closed yet: the reprint finds no copy.
    prompter.clear();
    prompter.answers = {Answer::Ok};
    // The reprint finds no copy because no register has been closed.
    ASSERT_TRUE(telas.executar(QStringLiteral("mnuR_Caixa"), ctx));
    EXPECT_EQ(prompter.lastText(), kArquivoCaixaNaoEncontrado);

    // hooks.caixaAberto reports the open register's number, and 0 while none is open.
    ASSERT_TRUE(hooks.caixaAberto);
    EXPECT_EQ(hooks.caixaAberto(ctx), 0);
    abrir({});
    EXPECT_EQ(hooks.caixaAberto(ctx), 1);
}

PDV_DB_TEST_SUITE(TelaCaixaDia);

// Fixture for the main-window guard.
class GuardaTelas : public TelaCaixaTest {};

TEST_P(GuardaTelas, ARegisterClosedUnderTheScreensClosesThemAll)
{
    shell::MainWindow janela(ctx);
    janela.resize(1024, 700);
    janela.show();
    abrir({});
    // Two screens are opened in the main window: the register screen and a plain sale screen.
    janela.abrirTela(new F_Caixa(ctx, deps));
    auto *venda = new shell::Tela(ctx, QStringLiteral("Venda"), QStringLiteral("Venda"));
    janela.abrirTela(venda);
    ASSERT_EQ(janela.telas().size(), 2);

    // While the register is open the check passes silently and both screens stay.
    EXPECT_EQ(cashregister::Caixa_Aberto(ctx), 1);
    EXPECT_TRUE(Verificar_Caixa_Aberto(ctx));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(janela.telas().size(), 2);

    // Closed on another terminal's screen (the same user, Multi_Caixa off).
    ASSERT_TRUE(Fechar_Caixa(db(), fechamento({})).ok());
    EXPECT_FALSE(Verificar_Caixa_Aberto(ctx));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("O Caixa foi fechado. Impossível prosseguir !"));
    EXPECT_TRUE(janela.telas().isEmpty());
}

// Instantiates the guard's parameterized cases.
PDV_DB_TEST_SUITE(GuardaTelas);
