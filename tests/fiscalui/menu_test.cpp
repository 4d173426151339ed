// The main menu "Impressora Fiscal" on the emulated printer, chosen as the
// operator does: X reading, Z reduction, last coupon cancellation, cheque,
// fiscal memory reading, the Bematech panel; the fiscal buttons of the
// configuration screen and the managerial report hook.

#include "fiscal/bemafi32panel.h"
#include "fiscal/fiscalprinter.h"
#include "fiscalui/bemafi32tela.h"
#include "fiscalui/l_memfis.h"
#include "shell/configscreen.h"
#include "shell/menumodel.h"
#include "ui/qtprompter.h"
#include "ui/textodata.h"

#include "fiscaluitest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace pdv;
using namespace pdv::test;

// Each test chooses the model with modelo before abrir, then acts either through the menus, like
// the operator, or directly on the emulator.
class FiscalMenuTest : public FiscalUiTest {
protected:
    // A closed coupon of 10,00 on the printer.
    void cupom()
    {
        // Bypasses the sale screens: one item of quantity 1 at 10 with tax code "I", paid 10 in
        // cash. Each ASSERT stops the test at the first step the emulator refuses.
        fiscal::EcfEmulator &e = ecf();
        ASSERT_TRUE(e.openCoupon().ok());
        ASSERT_TRUE(e.sellItem(QStringLiteral("1"), QStringLiteral("ARROZ"), 1, 10, QStringLiteral("I"), {}).ok());
        ASSERT_TRUE(e.pay(QStringLiteral("Dinheiro"), 10).ok());
        ASSERT_TRUE(e.closeCoupon(QString()).ok());
    }
    // The X reading log sits in the database folder given by pathBanco; it is empty while no
    // reading was logged.
    QString logX() const { return lerArquivo(settings->pathBanco() + QStringLiteral("LeituraX.Zlt")); }
    // A double click as the mouse makes it: press, release, double click.
    static void duploClique(QTreeWidget *arvore, QTreeWidgetItem *item)
    {
        // The centre of the item's rectangle in viewport coordinates, where mouse events for the
        // tree must go.
        const QPoint p = arvore->visualItemRect(item).center();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, p);
    }
    // Escape where the operator's focus is.
    static void escape()
    {
        // The key goes to the focused widget rather than a window, so it reaches whichever modal
        // or field handles Escape; the test fails if nothing has focus.
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_Escape);
    }
};

TEST_P(FiscalMenuTest, XReadingPrintsItsBlockAndAppendsALogLineEachTime)
{
    modelo(QStringLiteral("Bematech"));
    shell::MainWindow &w = abrir();
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuLeituraX")));
    EXPECT_EQ(logX(), QStringLiteral("LeituraX\r\n"));
    EXPECT_TRUE(ecf().tape().contains(QStringLiteral("LEITURA X")));
    // The waits the first run asked for, in order; the second run's waits are not checked.
    EXPECT_EQ(waiter.waits, (QList<int>{400, 2000}));

    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuLeituraX")));
    EXPECT_EQ(logX(), QStringLiteral("LeituraX\r\nLeituraX\r\n"));
    EXPECT_EQ(ecf().xReadings(), 2);
    EXPECT_EQ(ecf().tape().count(QStringLiteral("LEITURA X")), 2);
    // No prompt on either run; on failure the last prompt's text is printed.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
}

TEST_P(FiscalMenuTest, ZReductionAsksFirstAndASecondOneOnTheSameDayIsRefusedWithThePrintersReason)
{
    modelo(QStringLiteral("Bematech"));
    shell::MainWindow &w = abrir();
    EXPECT_EQ(w.menus().legenda(shell::menu::ReducaoZ), QStringLiteral("Redução Z"));

    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuReduzao"))); // No is the default
    // No answer was queued, so the question got its default No: nothing reached the printer, as
    // the zero counter below shows.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Deseja mesmo finalizar o dia fiscal ?"));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Question);
    EXPECT_EQ(prompter.shown[0].escapeAnswer, Answer::No);
    // The box opens with "Não" preselected: Enter does not end the fiscal day.
    EXPECT_EQ(prompter.shown[0].defaultAnswer, std::optional<Answer>(Answer::No));
    // The real message box is built from the recorded prompt, so the default answer is checked as
    // the preselected button "&Não".
    std::unique_ptr<QMessageBox> caixa(ui::QtPrompter::buildBox(prompter.shown[0], nullptr));
    ASSERT_NE(caixa->defaultButton(), nullptr);
    EXPECT_EQ(caixa->defaultButton()->text(), QStringLiteral("&Não"));
    EXPECT_EQ(ecf().crz(), 0);
    EXPECT_FALSE(ecf().tape().contains(QStringLiteral("REDUCAO Z")));

    prompter.clear();
    // The single Yes is consumed by the question; the reduction's last recorded wait is checked
    // below.
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuReduzao")));
    EXPECT_EQ(ecf().crz(), 1);
    EXPECT_TRUE(ecf().tape().contains(QStringLiteral("REDUCAO Z")));
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(waiter.waits.last(), 7000);

    prompter.clear();
    prompter.answers = {Answer::Yes};
    // A second reduction on the same day: the emulator refuses, the counter stays at 1, and a
    // second prompt carries the printer's reason after the question.
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuReduzao")));
    EXPECT_EQ(ecf().crz(), 1);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("Comando não executado")))
        << prompter.shown[1].text.toStdString();
    EXPECT_EQ(ecf().tape().count(QStringLiteral("REDUCAO Z")), 1);
}

TEST_P(FiscalMenuTest, CancelsTheLastCouponButNeverInTheMiddleOfASale)
{
    modelo(QStringLiteral("Bematech"));
    shell::MainWindow &w = abrir();
    cupom();

    // The sale flag is set on the session directly. Both cancellation and X reading are then
    // refused with kVendaEmAndamento, and nothing reaches the printer or the log.
    sessao.vendaEmAndamento = true;
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuUltimo")));
    EXPECT_EQ(prompter.texts(), QStringList{fiscalui::kVendaEmAndamento});
    EXPECT_FALSE(ecf().lastCoupon().cancelled);
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuLeituraX")));
    EXPECT_EQ(ecf().xReadings(), 0);
    EXPECT_TRUE(logX().isEmpty());

    sessao.vendaEmAndamento = false;
    prompter.clear();
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuUltimo")));
    EXPECT_TRUE(ecf().lastCoupon().cancelled);
    EXPECT_TRUE(ecf().tape().contains(QStringLiteral("CANCELADO")));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();

    // Nothing left to cancel: the printer's refusal is shown, not hidden.
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuUltimo")));
    // prompter.shown was empty after the successful cancel, so this one prompt is the printer's
    // refusal.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
}

TEST_P(FiscalMenuTest, TheChequeEntryPrintsOnlyOnTheModelBematech)
{
    struct Caso {
        const char *modelo;
        bool imprime;
    };
    // registrar runs again for every model and replaces sessaoFiscal; the window is reset at the
    // end of each pass so abrir can build a new one.
    for (const Caso c : {Caso{"Bematech", true}, Caso{"Bematech Térmica", false}, Caso{"Elgin", false}}) {
        SCOPED_TRACE(c.modelo);
        modelo(QString::fromUtf8(c.modelo));
        prompter.clear();
        // Typed in answer to the value prompt; only the Bematech case asks for it.
        prompter.textAnswers = {QStringLiteral("150,25")};
        shell::MainWindow &w = abrir();
        // Counted before the run, so the check holds whatever the tape already carries.
        const int antes = int(ecf().tape().count(QStringLiteral("CHEQUE")));
        ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuImp_Che")));
        if (c.imprime) {
            ASSERT_FALSE(prompter.shown.isEmpty());
            EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Informe o valor do cheque !!!"));
            EXPECT_EQ(ecf().tape().count(QStringLiteral("CHEQUE")), antes + 1);
            EXPECT_TRUE(ecf().tape().contains(QStringLiteral("150,25")));
        } else {
            EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
            EXPECT_EQ(ecf().tape().count(QStringLiteral("CHEQUE")), antes);
        }
        // The window goes before the next model is written, so the next abrir loads with that
        // model.
        janela.reset();
    }
}

TEST_P(FiscalMenuTest, MemoryReadingBetweenTwoDatesListsTheirZRecords)
{
    modelo(QStringLiteral("Bematech"));
    shell::MainWindow &w = abrir();
    // Two Z records on two different days, with the clock moved between them; the reading's final
    // date lies between them, so only the first is listed.
    ASSERT_TRUE(ecf().reductionZ().ok()); // 10/03/2026
    clock.set(QDateTime(QDate(2026, 3, 12), QTime(8, 0, 0)));
    ASSERT_TRUE(ecf().reductionZ().ok()); // 12/03/2026

    QString titulo, inicial, final, focoAposRecusa;
    bool entradaBloqueada = false;
    // The callback gets the modal screen the menu opens. Its values are copied into locals, so the
    // checks run after executarMenu returns.
    quandoModal([&](QWidget *modal) {
        auto *tela = qobject_cast<fiscalui::L_MemFis *>(modal);
        ASSERT_NE(tela, nullptr);
        titulo = tela->windowTitle();
        inicial = tela->txtInicial()->text();
        final = tela->txtFinal()->text();
        // Read while the screen is open: its menu entry stays disabled until the screen closes.
        entradaBloqueada = !w.menus().habilitado(QStringLiteral("mnuL_MemFis"));
        // Without a final date: refused, the focus back on it.
        prompter.answers = {Answer::Yes};
        QTest::mouseClick(tela->cmdIniciar(), Qt::LeftButton);
        QApplication::processEvents();
        // The parent's name is taken because focus lands on the inner field of the txtFinal date
        // widget.
        focoAposRecusa =
            QApplication::focusWidget() ? QApplication::focusWidget()->parentWidget()->objectName() : QString();
        // Typed as the operator does, then Alt+I.
        tela->txtFinal()->field()->selectAll();
        // Digits only: the date field's mask supplies the slashes.
        QTest::keyClicks(tela->txtFinal()->field(), QStringLiteral("11032026"));
        prompter.answers = {Answer::Yes};
        // The second Yes starts the reading over the now valid range. It makes the third prompt,
        // the question asked again.
        QTest::mouseClick(tela->cmdIniciar(), Qt::LeftButton);
        // The QPointer turns null if Escape deletes the screen, so the check below never touches a
        // freed widget.
        QPointer<fiscalui::L_MemFis> aberta(tela);
        escape();
        if (aberta && aberta->isVisible()) {
            ADD_FAILURE() << "Escape did not close the screen";
            aberta->close();
        }
    });
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnuL_MemFis")));

    EXPECT_EQ(titulo, QStringLiteral("Leitura da Memória Fiscal"));
    EXPECT_EQ(inicial, QStringLiteral("01/03/2026"));
    // An empty date shows as its mask.
    EXPECT_EQ(final, QStringLiteral("__/__/____"));
    EXPECT_TRUE(entradaBloqueada);
    EXPECT_EQ(focoAposRecusa, QStringLiteral("txtFinal"));
    const QStringList textos = prompter.texts();
    // The question, the refusal of the empty final date, and the question again for the second
    // click.
    ASSERT_EQ(textos.size(), 3) << textos.join(" | ").toStdString();
    EXPECT_EQ(textos[0],
              QStringLiteral("Deseja realmente iniciar a leitura da memória fiscal? O sistema ficará instável "
                             "enquanto imprime."));
    EXPECT_EQ(textos[1], QStringLiteral("Data Final inválida!"));
    EXPECT_EQ(prompter.shown[0].defaultAnswer, std::optional<Answer>(Answer::No));
    const QString fita = ecf().tape();
    EXPECT_TRUE(fita.contains(QStringLiteral("LEITURA DA MEMORIA FISCAL")));
    EXPECT_TRUE(fita.contains(QStringLiteral("PERIODO: 01/03/2026 A 11/03/2026")));
    EXPECT_TRUE(fita.contains(QStringLiteral("CRZ 0001 10/03/2026")));
    // This record's day is after the final date, so it is left out.
    EXPECT_FALSE(fita.contains(QStringLiteral("CRZ 0002 12/03/2026")));
    EXPECT_TRUE(w.menus().habilitado(QStringLiteral("mnuL_MemFis"))); // closed by Escape
}

TEST_P(FiscalMenuTest, MemoryReadingRefusesAnInitialDateAfterTheFinalOneAndSendsNothing)
{
    modelo(QStringLiteral("Bematech"));
    abrir();
    fiscalui::L_MemFis tela(ctx, *sessaoFiscal);
    // The screen lives on the stack, so deletion on close is turned off.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    // Called directly because this screen is built without the menu.
    tela.Preparar_Tela();
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.txtInicial()->field()->setFocus();
    tela.txtInicial()->field()->selectAll();
    QTest::keyClicks(tela.txtInicial()->field(), QStringLiteral("15032007"));
    // Enter moves focus to txtFinal, so the next keys land there without setFocus.
    QTest::keyClick(tela.txtInicial()->field(), Qt::Key_Return); // Enter moves on
    QTest::keyClicks(tela.txtFinal()->field(), QStringLiteral("01032007"));
    // Counted before, so the checks below prove no new call reached the printer.
    const int chamadas = int(ctx.fiscal->callLog().size());
    prompter.answers = {Answer::Yes};
    // Iniciar is called directly to get its Status: the one Yes answers the question, then the
    // dates are checked and refused.
    EXPECT_TRUE(tela.Iniciar().failed());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data Inicial maior que a data final!"));
    EXPECT_EQ(prompter.shown.last().icon, Icon::Warning);
    // Focus goes back to the initial date, the field to correct.
    EXPECT_TRUE(tela.txtInicial()->field()->hasFocus());
    EXPECT_EQ(ctx.fiscal->callLog().size(), chamadas);

    // No to the question: nothing is checked or sent.
    prompter.clear();
    // With the answers cleared, the question is not answered Yes: Iniciar returns notAvailable,
    // and the question is the only prompt.
    EXPECT_TRUE(tela.Iniciar().notAvailable());
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(ctx.fiscal->callLog().size(), chamadas);
}

TEST_P(FiscalMenuTest, ThePanelWithoutItsFileSaysSoAndCloses)
{
    modelo(QStringLiteral("Bematech"));
    shell::MainWindow &w = abrir();
    EXPECT_TRUE(w.menus().visivel(shell::menu::Bematech));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("arquivo BEMAFI32.INI não encontrado"));
    EXPECT_TRUE(w.telas().isEmpty());
    EXPECT_TRUE(w.menus().habilitado(shell::menu::Bematech));
}

TEST_P(FiscalMenuTest, ThePanelShowsTheFileChangesAParameterEverywhereAndDownloadsTheMemory)
{
    // Written before abrir because the load reads the file's date for the Z caption and the
    // panel's info.
    escreverIni(QDateTime(QDate(2008, 1, 2), QTime(3, 4, 5)));
    modelo(QStringLiteral("Bematech Térmica"));
    shell::MainWindow &w = abrir();
    EXPECT_EQ(w.menus().legenda(shell::menu::ReducaoZ), QStringLiteral("Redução Z (+ Arquivo Fiscal)"));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);

    ASSERT_EQ(prompter.shown.size(), 1);
    // The info prompt's lines are split on CRLF: the location, upper-cased, then the file's date.
    const QStringList info = prompter.shown[0].text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(info.value(0), QStringLiteral("Local: ") + iniPath().toUpper());
    EXPECT_EQ(info.value(1), QStringLiteral("Data do Arquivo: 02/01/2008 03:04:05"));
    auto *tela = qobject_cast<fiscalui::Bemafi32Tela *>(w.telaAberta(QStringLiteral("Bemafi32")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Painel de Controle BEMATECH"));
    // The menu is disabled while the panel is open; it is enabled again once Escape closes the
    // panel.
    EXPECT_FALSE(w.menus().habilitado(shell::menu::Bematech));

    QTreeWidget *arvore = tela->arvore();
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), QStringLiteral("Sistema"));
    QTreeWidgetItem *mfd = arvore->topLevelItem(1);
    EXPECT_EQ(mfd->text(0), QStringLiteral("MFD"));
    ASSERT_EQ(mfd->childCount(), 2);
    // Hidden but already filled with the three parameters of defaultIni.
    EXPECT_TRUE(tela->tabela()->isHidden());
    EXPECT_EQ(tela->tabela()->rowCount(), 3);
    EXPECT_EQ(tela->tabela()->horizontalHeaderItem(0)->text(), QStringLiteral("Parâmetro"));

    // A section node asks nothing; the parameter "porta" changes both lines.
    prompter.clear();
    duploClique(arvore, mfd);
    EXPECT_TRUE(prompter.shown.isEmpty());
    prompter.textAnswers = {QStringLiteral("COM3")};
    QTreeWidgetItem *porta = mfd->child(0);
    duploClique(arvore, porta);
    ASSERT_EQ(prompter.shown.size(), 1);
    // The title names the parameter. The answer is written to both port lines, in either section
    // and whatever their case, and the other keys are kept.
    EXPECT_EQ(prompter.shown[0].text, fiscal::Bemafi32Panel::kPergunta);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Alterar configuração: porta"));
    const QString ini = lerArquivo(iniPath());
    EXPECT_EQ(ini.count(QStringLiteral("porta=COM3")), 2) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Path=C:\\")));
    // Row 0 of the table shows the new value.
    EXPECT_EQ(tela->tabela()->item(0, 1)->text(), QStringLiteral("COM3"));

    // Cancelled: the file stays as it is.
    prompter.clear();
    // No text answer queued: the prompt is cancelled and the file stays byte for byte.
    duploClique(arvore, mfd->child(1));
    EXPECT_EQ(lerArquivo(iniPath()), ini);

    QString tituloPasta;
    const QString pasta = tempPath(QStringLiteral("mfd"));
    QDir().mkpath(pasta);
    // Replaces the folder chooser, so no dialog opens; it records the title and returns the
    // temporary folder.
    tela->escolherPasta = [&](QWidget *, const QString &t) {
        tituloPasta = t;
        return pasta;
    };
    QTest::mouseClick(tela->cmdDownload(), Qt::LeftButton);
    EXPECT_EQ(tituloPasta, QStringLiteral("Selecione a Pasta"));
    // The memory download is written into the chosen folder as Download.MFD.
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/Download.MFD")));

    escape();
    // Posted deletions are flushed so the panel closed by Escape is gone before the menu is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.menus().habilitado(shell::menu::Bematech));
}

TEST_P(FiscalMenuTest, NoPanelOffAnotherModel)
{
    escreverIni(QDateTime(QDate(2008, 1, 2), QTime(3, 4, 5)));
    modelo(QStringLiteral("Elgin"));
    shell::MainWindow &w = abrir();
    EXPECT_FALSE(w.menus().visivel(shell::menu::Bematech));
    EXPECT_FALSE(w.executarMenu(QStringLiteral("mnuBemafi32")));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(w.telas().isEmpty());
}

TEST_P(FiscalMenuTest, TheConfigurationScreensBematechButtonsReachThePrinter)
{
    modelo(QStringLiteral("Elgin")); // Bematech chosen on the screen, not saved yet
    shell::MainWindow &w = abrir();
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnu_Config2")));
    auto *config = qobject_cast<shell::ConfigScreen *>(w.telaAberta(QStringLiteral("Config2")));
    ASSERT_NE(config, nullptr);
    // Changed on the screen but not saved; the Bematech buttons follow the screen's choice.
    qobject_cast<QComboBox *>(config->controle(QStringLiteral("cboImpressora_Fiscal")))
        ->setCurrentText(QStringLiteral("Bematech"));
    auto *verao = config->findChild<QPushButton *>(QStringLiteral("cmdHorario_Verao"));
    auto *umaLinha = config->findChild<QPushButton *>(QStringLiteral("cmdUmaLInha"));
    ASSERT_TRUE(verao && umaLinha);
    EXPECT_TRUE(!verao->isHidden() && verao->isEnabled());
    EXPECT_TRUE(!umaLinha->isHidden() && umaLinha->isEnabled());

    // Before a Z reduction the printer refuses: said as an error.
    prompter.answers = {Answer::Yes};
    verao->click();
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.endsWith(QStringLiteral(" Deseja continuar?")));
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Erro ao atualizar horário de Verão!"));
    EXPECT_EQ(prompter.shown[1].icon, Icon::Critical);
    EXPECT_FALSE(ecf().daylightSaving());

    // The reduction is done on the emulator directly, so the next change is accepted.
    ASSERT_TRUE(ecf().reductionZ().ok());
    prompter.clear();
    prompter.answers = {Answer::Yes};
    verao->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Horário de Verão atualizado com sucesso!"));
    EXPECT_TRUE(ecf().daylightSaving());

    prompter.clear();
    // "1" answers yes, as the prompt explains.
    prompter.textAnswers = {QStringLiteral("1")};
    umaLinha->click();
    EXPECT_EQ(prompter.shown.value(0).text, QStringLiteral("Informe 0 para NÃO e 1 para SIM"));
    EXPECT_TRUE(ecf().oneLineMode());
    // The saved model is still Elgin, yet the commands reached the one emulator.
    EXPECT_EQ(ctx.fiscal->modelId().text, QStringLiteral("Elgin")); // nothing saved
}

TEST_P(FiscalMenuTest, TheManagerialReportHookPrintsOrSaysWhyNot)
{
    modelo(QStringLiteral("Bematech"));
    abrir();
    // Installed by registrar during abrir.
    ASSERT_TRUE(hooks.imprimirGerencial);
    const QString texto = QStringLiteral("Relatório de Vendas\r\n\r\nGASOLINA            12,500 L.");
    EXPECT_TRUE(hooks.imprimirGerencial(ctx, texto, true).ok());
    // The accented title reaches the tape without its accent, and the spacing of the line is kept.
    EXPECT_TRUE(ecf().tape().contains(QStringLiteral("Relatorio de Vendas")));
    EXPECT_TRUE(ecf().tape().contains(QStringLiteral("GASOLINA            12,500 L.")));

    // With the emulator off, the hook returns a failed Status whose message says the report was
    // not printed.
    ecf().setPowered(false);
    const Status falhou = hooks.imprimirGerencial(ctx, texto, true);
    EXPECT_FALSE(falhou.ok());
    EXPECT_TRUE(falhou.message().startsWith(QStringLiteral("O relatório gerencial não foi impresso")))
        << falhou.message().toStdString();
}

PDV_DB_TEST_SUITE(FiscalMenuTest);
