/*
 * Drives the checkout with simulated keys and prepares the world it runs in. The free functions
 * find the window and widget that should get the keys, then type into them. SetUp fixes the clock,
 * the host and the printer files, seeds the shop's database rows and fills the context before any
 * test starts the program. iniciar and iniciarPeloLogin then build the registrations and the main
 * window. The payment helper registers its modal scripts with quandoModal before pressing the keys
 * that lead to those windows. The query helpers read back single values and return -1 or an empty
 * string when a query fails.
 */
#include "e2etest.h"

#include "app/screens.h"
#include "cashregister/abertura.h"
#include "data/passwords.h"
#include "shell/loginwindow.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace pdv::test {

namespace {

// The window in front (the modal one, else the active one) active again
// once a window opened over it is gone, and the widget its keys go to.
QWidget *foco()
{
    // A modal dialog outranks the active window, because while it is up it is the one taking keys.
    QWidget *frente = QApplication::activeModalWidget();
    if (!frente)
        frente = QApplication::activeWindow();
    // The main window, once the last dialog over it closed.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!frente && w->isVisible() && w->inherits("pdv::shell::MainWindow"))
            frente = w;
    // Activation is asynchronous in Qt, so this waits up to 200 short turns of the event loop for
    // the chosen window to become active. Without the wait, keys could go to a window that has
    // just closed.
    if (frente && QApplication::activeWindow() != frente) {
        frente->activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != frente; ++i)
            QTest::qWait(1);
    }
    // With no focused widget the window itself takes the keys. The result is null only when no
    // modal, active or visible main window exists.
    QWidget *f = QApplication::focusWidget();
    return f ? f : frente;
}

} // namespace

void digitarNoFoco(const QString &texto)
{
    QWidget *f = foco();
    // ASSERT_NE in a void function returns only from this helper. The caller's test goes on unless
    // it checks HasFatalFailure.
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, texto);
}

void teclar(int tecla, Qt::KeyboardModifiers mods)
{
    QWidget *f = foco();
    ASSERT_NE(f, nullptr);
    // The plain int is cast to Qt::Key so callers can pass key codes from any source.
    QTest::keyClick(f, Qt::Key(tecla), mods);
}

void digitarCampo(QWidget *janela, const char *nome, const QString &texto)
{
    // The field's own window is activated first, as foco does, so the key events go to it and not
    // to whichever window was on top.
    if (QApplication::activeWindow() != janela->window()) {
        janela->window()->activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != janela->window(); ++i)
            QTest::qWait(1);
    }
    // The field is searched for by object name among all descendants. A missing field fails with
    // its name in the message.
    auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(nome));
    ASSERT_NE(e, nullptr) << nome;
    e->setFocus();
    // selectAll makes the typed text replace the field's content instead of adding to it. For
    // example, a field showing 0,00 ends up holding only the new value.
    e->selectAll();
    QTest::keyClicks(e, texto);
}

void VendaE2eTest::SetUp()
{
    TerminalTest::SetUp();
    // A skipped or failed base setup leaves nothing to prepare.
    if (IsSkipped() || HasFatalFailure())
        return;
    // A fixed clock and host name make dates and the terminal's identity the same on every run.
    clock.set(QDateTime(QDate(2025, 5, 20), QTime(14, 30, 0)));
    host.set(QStringLiteral("CAIXA01"));
    // The emulated fiscal printer's state and its tape go into the test's temporary folder. fita()
    // reads the tape back from the same path.
    settings->setValue(QStringLiteral("ECF_Estado"), tempPath(QStringLiteral("ecf.json")));
    settings->setValue(QStringLiteral("ECF_Fita"), tempPath(QStringLiteral("fita.txt")));
    settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("0"));
    // A card exchange in a few turns of the event loop, with limits wide
    // enough (the client's 7 s activity check becomes 0,7 s) for a machine
    // busy with other work to answer in time.
    settings->setValue(QStringLiteral("TEF_Escala_Tempo"), QStringLiteral("0,1"));
    // The values are written out before the program reads its settings.
    settings->sync();
    // prepararLoja is virtual, so a derived fixture can seed another shop. Its ASSERTs abort only
    // that function, hence the check below.
    prepararLoja();
    if (HasFatalFailure())
        return;

    // These are read from the settings after they were written above.
    sessao.terminal = settings->terminalNumber();
    ctx.servidor = settings->serverDatabase();
    // Requests to open a file go to an empty handler and do nothing.
    ctx.abrirArquivo = [](const QString &) {};
}

void VendaE2eTest::prepararLoja()
{
    // The shop's heading on every coupon.
    QDir().mkpath(settings->pathBanco());
    // The heading file goes into the database folder made just above, written with a CRLF ending.
    // A failed open stops the rest of the seeding.
    QFile cabecalho(settings->pathBanco() + QStringLiteral("imp_cabe.cfg"));
    ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
    cabecalho.write("MERCADO BOA COMPRA\r\n");
    cabecalho.close();

    // The password column holds the value from hashPassword, not the plain digits that the login
    // test types.
    run(QStringLiteral(
            "INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (1, 'ANA', ?, 'Ana', 'N')"),
        {data::hashPassword(QStringLiteral("111111"))});
    // The three products are found in different ways. 123 has no barcode and is typed by its code,
    // 124 has a barcode, and 200 is a scale item (Balanca 1) sold by the kilogram.
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra, "
                       "Taxa_Tributaria, Inativo, Balanca) VALUES "
                       "(123, 'ARROZ 5KG', 'UN', 10, 6, '', 'F', 'N', 0), "
                       "(124, 'FEIJAO 1KG', 'UN', 7.5, 4, '7891000200200', 'F', 'N', 0), "
                       "(200, 'QUEIJO MINAS', 'KG', 10, 5, '2001234', 'F', 'N', 1)"));
    // Stock in warehouse 1 for each product, so sales have a quantity to draw from.
    run(QStringLiteral(
        "INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 123, 50), (1, 124, 40), (1, 200, 20)"));
    // No salesperson is asked for and no drawer is used, so a sale runs on keys alone. The
    // last-sale counter starts from a fixed value.
    configurar({{QStringLiteral("Pedir_Vendedor"), QStringLiteral("N")},
                {QStringLiteral("Gaveta"), QStringLiteral("N")},
                {QStringLiteral("Ultima_Venda"), QStringLiteral("41")}});
}

void VendaE2eTest::TearDown()
{
    // venda is a QPointer, so this is false once the sale screen has been deleted.
    if (venda) {
        // A sale a failing test left on screen must not keep the screen open.
        sessao.vendaEmAndamento = false;
    }
    // Every other visible top-level window, such as a dialog a failed test left open, is closed
    // before reset destroys the main window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != janela.get())
            w->close();
    janela.reset();
    TerminalTest::TearDown();
}

void VendaE2eTest::configurar(const QList<std::pair<QString, QString>> &colunas)
{
    // The column name is put into the SQL text because placeholders bind only values. Only
    // terminal 1's row changes.
    for (const auto &[coluna, valor] : colunas)
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
}

void VendaE2eTest::terminalFiscal()
{
    configurar({{QStringLiteral("Impressora_Fiscal"), QStringLiteral("Bematech")},
                {QStringLiteral("Impressao_Ticket"), QStringLiteral("1")},
                {QStringLiteral("Alterar_Padrao"), QStringLiteral("F")},
                {QStringLiteral("Controlar_Cheque"), QStringLiteral("S")}});
}

void VendaE2eTest::terminalMatricial()
{
    configurar({{QStringLiteral("Impressora_Fiscal"), QStringLiteral("<< Nenhuma >>")},
                {QStringLiteral("Impressao_Ticket"), QStringLiteral("1")},
                {QStringLiteral("Alterar_Padrao"), QStringLiteral("M")},
                {QStringLiteral("Tipo_Impressao_Venda"), QStringLiteral("C")},
                {QStringLiteral("Imprimir_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Controlar_Cheque"), QStringLiteral("S")}});
}

void VendaE2eTest::mostrarJanelaPrincipal()
{
    // The window is built on the shared context, so it sees the settings, session and database
    // that SetUp prepared.
    janela = std::make_unique<shell::MainWindow>(ctx);
    janela->resize(1024, 740);
    // When the load is refused, the test fails with every text the prompter showed, joined by " |
    // ".
    ASSERT_TRUE(janela->carregar()) << prompter.texts().join(" | ").toStdString();
    janela->show();
    janela->activateWindow();
    // The wait matters because the key helpers send their keys to the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
}

void VendaE2eTest::iniciar()
{
    // The operator the login window would have put in the session.
    sessao.operador = QStringLiteral("1");
    sessao.operadorNumero = 1;
    sessao.abreviacao = QStringLiteral("ANA");
    // The registrations are made before the main window is built and loaded.
    app::montarPdv(ctx, telas, hooks);
    mostrarJanelaPrincipal();
    ASSERT_FALSE(HasFatalFailure());

    // The register is opened directly through the service, not through its screen. It gets 100 in
    // the first form and zero in the other five, for this terminal and operator, at the fixed
    // clock's time.
    cashregister::PedidoAbertura abertura;
    abertura.alvo = cashregister::AlvoCaixa{sessao.terminal, false, sessao.operadorNumero};
    abertura.operador = sessao.operadorNumero;
    abertura.valores = {100, 0, 0, 0, 0, 0};
    abertura.agora = clock.now();
    Result<cashregister::Abertura> aberto = cashregister::Abrir_Caixa(db(), abertura);
    ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
    // The opened register's id is kept for the tests' queries.
    caixa = aberto->caixa;

    // The sale screen is opened the way the menu entry opens it, then found among the main
    // window's children.
    ASSERT_TRUE(janela->executarMenu(QStringLiteral("mnuVenda")));
    venda = janela->findChild<sale::Venda *>();
    ASSERT_NE(venda, nullptr) << prompter.texts().join(" | ").toStdString();
    auto *produto = venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    // The product field may take the focus a little later, so the event loop spins for up to 5 s
    // before anything is typed.
    ASSERT_TRUE(girarAte([produto] { return produto->hasFocus(); }, 5000));
}

void VendaE2eTest::iniciarPeloLogin(const QString &abreviacao, const QString &senha)
{
    // Unlike iniciar, this fills no session fields and opens no register.
    app::montarPdv(ctx, telas, hooks);
    shell::LoginWindow login(ctx);
    // The script is registered before exec blocks. It types the abbreviation, presses Enter and
    // then types the password.
    quandoModal(QStringLiteral("Menu"), [abreviacao, senha](QWidget *) {
        digitarNoFoco(abreviacao);
        teclar(Qt::Key_Return);
        digitarNoFoco(senha); // the sixth digit logs in
    });
    // A rejected login fails with the prompter's texts.
    ASSERT_EQ(login.exec(), QDialog::Accepted) << prompter.texts().join(" | ").toStdString();
    mostrarJanelaPrincipal();
}

void VendaE2eTest::registrar(const QString &codigo)
{
    digitarNoFoco(codigo);
    teclar(Qt::Key_Return);
}

void VendaE2eTest::pagarDinheiroECheque(const QString &dinheiro, const QString &cheque)
{
    // The cheque window's script is registered inside the payment window's script, before F7 and
    // F5 are pressed there. That way it is already waiting if one of those keys brings up the
    // cheque window.
    quandoModal(QStringLiteral("Pagto2"), [dinheiro, cheque](QWidget *pagto) {
        digitarCampo(pagto, "txtDinheiro", dinheiro);
        quandoModal(QStringLiteral("Cheque"), [cheque](QWidget *j) {
            digitarCampo(j, "txtValor", cheque);
            digitarCampo(j, "txtBanco", QStringLiteral("001"));
            digitarCampo(j, "txtAgencia", QStringLiteral("1234"));
            digitarCampo(j, "txtConta", QStringLiteral("56789-0"));
            digitarCampo(j, "txtCheque", QStringLiteral("000321"));
            digitarCampo(j, "txtNome", QStringLiteral("CARLOS PEREIRA"));
            digitarCampo(j, "txtEndereco", QStringLiteral("RUA DAS FLORES 10"));
            // Tab leaves the last field before F5 is pressed.
            teclar(Qt::Key_Tab);
            teclar(Qt::Key_F5);
        });
        teclar(Qt::Key_F7);
        teclar(Qt::Key_F5);
    });
    // This key is pressed only after both scripts are in place.
    teclar(Qt::Key_F5);
}

cashregister::F_Caixa *VendaE2eTest::telaCaixa() const
{
    // Null when no register screen is open or when the open screen is not an F_Caixa.
    return qobject_cast<cashregister::F_Caixa *>(janela->telaAberta(cashregister::F_Caixa::kNome));
}

void VendaE2eTest::escolherNoCaixa(const QString &operacao)
{
    teclar(Qt::Key_F5, Qt::ControlModifier);
    cashregister::F_Caixa *tela = telaCaixa();
    ASSERT_NE(tela, nullptr) << prompter.texts().join(" | ").toStdString();
    auto *lista = tela->findChild<QComboBox *>(QStringLiteral("cboOperacao"));
    ASSERT_NE(lista, nullptr);
    // At most four Tabs are pressed to reach the list. The assertion after the loop reports it if
    // the tab order changed.
    for (int i = 0; i < 4 && !lista->hasFocus(); ++i)
        teclar(Qt::Key_Tab);
    ASSERT_TRUE(lista->hasFocus());
    // Home starts from the first item, then Down is pressed at most count times until the text
    // matches. For example, the third item takes two Downs.
    teclar(Qt::Key_Home);
    for (int i = 0; i < lista->count() && lista->currentText() != operacao; ++i)
        teclar(Qt::Key_Down);
    ASSERT_EQ(lista->currentText(), operacao);
}

void VendaE2eTest::okNoCaixa()
{
    // A QPointer, because the screen may be deleted while the wait below still checks it.
    QPointer<cashregister::F_Caixa> tela = telaCaixa();
    ASSERT_NE(tela, nullptr);
    teclar(Qt::Key_O, Qt::AltModifier);
    // Waits up to 10 s for the screen to be deleted or hidden.
    EXPECT_TRUE(girarAte([tela] { return !tela || !tela->isVisible(); }, 10000))
        << prompter.texts().join(" | ").toStdString();
    // Deferred deletions run now, so a screen closed with deleteLater is gone before the test's
    // next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VendaE2eTest::digitarValor(cashregister::F_Caixa *tela, int forma, const QString &valor)
{
    // Fields are named by form number, so form 2 is txtCampo2. The field must already have the
    // focus, because the value is typed where the focus is.
    auto *campo = tela->findChild<QLineEdit *>(QStringLiteral("txtCampo%1").arg(forma));
    ASSERT_TRUE(campo && campo->hasFocus()) << forma;
    digitarNoFoco(valor);
    teclar(Qt::Key_Return);
}

int VendaE2eTest::contar(const QString &sql, const QVariantList &valores)
{
    Result<QVariant> v = db().scalar(sql, valores);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // -1 marks a failed query, so an assertion on the count fails as well.
    return v.ok() ? v->toInt() : -1;
}

double VendaE2eTest::somar(const QString &sql, const QVariantList &valores)
{
    Result<QVariant> v = db().scalar(sql, valores);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    return v.ok() ? v->toDouble() : -1;
}

QString VendaE2eTest::texto(const QString &sql, const QVariantList &valores)
{
    Result<QVariant> v = db().scalar(sql, valores);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // An empty string marks a failed query.
    return v.ok() ? v->toString() : QString();
}

QString VendaE2eTest::fita() const
{
    QFile f(tempPath(QStringLiteral("fita.txt")));
    // The emulator's tape is read as UTF-8, while the sale port's file below is read as Latin-1.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString VendaE2eTest::impressoSaida() const
{
    // The device path that the settings map to the sale printing port.
    QFile f(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace pdv::test
