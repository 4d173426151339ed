/*
 * Builds and tears down the payment screen's fixture. SetUp makes the settings, two users, the
 * session with its work tables, the app context, three products, the emulated fiscal printer and
 * the services bundle the screen is given. The other helpers write sale rows, plans, cards, users
 * and authorizations with plain SQL. configurar reloads the terminal's config into the session and
 * starts a new sale in estado, so a test that changes columns calls it before abrir. digitar and
 * tecla first bring the screen to the front through emFrente, so keys reach it and not a window
 * left over it.
 */
#include "pagamentotest.h"

#include "data/configuracao.h"
#include "data/passwords.h"
#include "fiscal/fiscalfactory.h"
#include "shell/supervisordialog.h"
#include "shell/tabelastrabalho.h"

namespace pdv::test {

void PagamentoTest::SetUp()
{
    SchemaDbTest::SetUp();
    // Stops when the base setup was skipped or failed, since the database may then not be usable.
    if (IsSkipped() || HasFatalFailure())
        return;
    store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
    settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
    // Defaults are written and synced so that Carregar_Configuracao in configurar reads them back.
    settings->applyStartupDefaults();
    settings->sync();

    addUser(1, QStringLiteral("SUPER"));
    addUser(2, QStringLiteral("MARIA"));
    // The operator is user 2, the same seller that entrada puts in every EntradaPagamento.
    sessao.operador = QStringLiteral("2");
    sessao.operadorNumero = 2;
    sessao.abreviacao = QStringLiteral("MARIA");
    sessao.terminal = 1;
    sessao.tabelaVenda = kTabela;
    sessao.tabelaImpressao = kTabela + QStringLiteral("_Impressao");
    // Sale rows from item go into kTabela, one of the two tables recreated here.
    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {sessao.tabelaVenda, sessao.tabelaImpressao}).ok());

    ctx.db = &db();
    ctx.settings = settings.get();
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.waiter = &waiter;
    ctx.hooks = &hooks;
    ctx.supervisor = &supervisor;
    ctx.abrirAjuda = [](QWidget *, const QString &, const QString &, bool) {};
    ctx.abrirArquivo = [](const QString &) {};
    // An empty list changes no column and leaves Usar_TEF off, so each test starts with a loaded
    // config and a new sale.
    configurar({});

    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto) VALUES "
                       "(10, 'ARROZ', 'PCT', 25), (20, 'FEIJAO', 'KG', 8), (30, 'OLEO', 'UN', 7)"));

    ecf = std::make_unique<fiscal::EcfEmulator>(clock, tempPath(QStringLiteral("ecf.json")),
                                                tempPath(QStringLiteral("fita.txt")));
    fiscal::FiscalServices fs;
    fs.ecf = ecf.get();
    fs.waiter = &waiter;
    fs.prompter = &prompter;
    fs.clock = &clock;
    fs.db = &db();
    fs.workTable = kTabela;
    fiscal::FiscalConfig fc;
    fc.impressaoTicket = QStringLiteral("0");
    fc.terminal = 1;
    impressora = fiscal::createFiscalPrinter(QStringLiteral("Bematech"), fs, fc);

    // The sale screen writes the new price into its work table row.
    venda.aoSubstituir = [this](const payment::PrecoItem &l) {
        // Keeps the work table in step with VendaFalsa, so later reads of Unitario and Total see
        // the new price; a row equal to falharItem never gets here, as Substituir_Preco_Cupom
        // returns before calling this.
        run(QStringLiteral("UPDATE %1 SET Unitario = ?, Total = ? WHERE Item = ?").arg(kTabela),
            {l.unitario, l.total, l.item});
    };
    servicos.ctx = &ctx;
    servicos.impressora = impressora.get();
    servicos.venda = &venda;
    servicos.clienteCupom = &clienteCupom;
    // roteiroCrediario is copied when the window is made, so a test sets it before the screen asks
    // for the window; crediario points at the latest one, which the caller owns.
    servicos.crediario = [this](payment::PaymentHost &host) -> std::unique_ptr<payment::JanelaCrediario> {
        auto j = std::make_unique<CrediarioFalso>(host);
        j->roteiro = roteiroCrediario;
        crediario = j.get();
        return j;
    };
}

void PagamentoTest::TearDown()
{
    // The screen goes first, then any window still visible is closed and pending deleteLater calls
    // are run, all before the base teardown.
    tela.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SchemaDbTest::TearDown();
}

void PagamentoTest::configurar(const QList<std::pair<QString, QString>> &colunas, bool usarTef)
{
    // The column name is spliced into the SQL and only the value is bound; only terminal 1's row
    // changes.
    for (const auto &[coluna, valor] : colunas)
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
    auto c = data::Carregar_Configuracao(db(), *settings);
    // A failing ASSERT returns here and leaves the session's config as it was.
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    sessao.config = *c;
    sessao.config.Usar_TEF = usarTef;
    estado.novaVenda(sessao.config);
}

void PagamentoTest::item(int item, qint64 produto, double quantidade, double unitario,
                         std::optional<double> precoDesconto, bool cancelado)
{
    // Total is quantity times price, e.g. 2 at 25 gives 50; with no discount price a typed null
    // double is bound.
    run(QStringLiteral("INSERT INTO %1 (Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado, Unidade, "
                       "Taxa_Tributaria, Preco_Desconto) VALUES (?, ?, 'ITEM', ?, ?, ?, ?, 'UN', 'I', ?)")
            .arg(kTabela),
        {item, produto, quantidade, unitario, quantidade * unitario,
         cancelado ? QStringLiteral("S") : QStringLiteral("N"),
         precoDesconto ? QVariant(*precoDesconto) : QVariant(QMetaType(QMetaType::Double))});
}

void PagamentoTest::restringir(int programa)
{
    // Pairs with autorizar, which gives a user an Autorizacao row for the same program with
    // Sistema 2 and Gravar 1.
    run(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = ?"), {programa});
}

void PagamentoTest::autorizar(int programa, qint64 usuario)
{
    run(QStringLiteral("INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar) VALUES (?, 2, ?, 1)"),
        {programa, usuario});
}

void PagamentoTest::addUser(qint64 codigo, const QString &abreviacao, bool demitido)
{
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, ?)"),
        {codigo, abreviacao, data::hashPassword(QStringLiteral("123456")), abreviacao,
         demitido ? QStringLiteral("S") : QStringLiteral("N")});
}

void PagamentoTest::plano(qint64 codigo, const QString &descricao, qint64 categoria, int tipo, double valor,
                          const QList<std::pair<int, double>> &dias)
{
    // The category is inserted only once, so several plans can share it.
    if (contar(QStringLiteral("SELECT COUNT(*) FROM Categoria_Pagamento WHERE Codigo = ?"), {categoria}) == 0)
        run(QStringLiteral("INSERT INTO Categoria_Pagamento (Codigo, Descricao) VALUES (?, ?)"),
            {categoria, QStringLiteral("Categoria ") + QString::number(categoria)});
    run(QStringLiteral(
            "INSERT INTO Forma_Pagamento (Codigo, Descricao, Categoria, Tipo, Valor) VALUES (?, ?, ?, ?, ?)"),
        {codigo, descricao, categoria, tipo, valor});
    // One Forma_Pagamento_Dias row per pair; an empty list adds none.
    for (const auto &[d, p] : dias)
        run(QStringLiteral("INSERT INTO Forma_Pagamento_Dias (Codigo, Dias, Porcentagem) VALUES (?, ?, ?)"),
            {codigo, d, p});
}

void PagamentoTest::cartao(qint64 codigo, const QString &descricao, double descontado, const QString &tipo,
                           const QList<std::tuple<int, double, double>> &dias)
{
    run(QStringLiteral(
            "INSERT INTO Cartao (Codigo, Descricao, Descontado, Tipo, Conta_Corrente) VALUES (?, ?, ?, ?, '7')"),
        {codigo, descricao, descontado, tipo});
    for (const auto &[d, p, j] : dias)
        run(QStringLiteral("INSERT INTO Cartao_Dias (Cartao, Dias, Porcentagem, Juros) VALUES (?, ?, ?, ?)"),
            {codigo, d, p, j});
}

payment::EntradaPagamento PagamentoTest::entrada(double total, const QString &tipo) const
{
    payment::EntradaPagamento e;
    e.totalVenda = total;
    e.tabelaVenda = kTabela;
    e.tipoImpressao = tipo;
    e.vendedor = 2;
    e.nomeVendedor = QStringLiteral("MARIA");
    return e;
}

payment::Pagto2 &PagamentoTest::abrir(const payment::EntradaPagamento &e)
{
    // Replaces any earlier screen; if ativar already concluded or cancelled it, it is never shown.
    tela = std::make_unique<payment::Pagto2>(servicos, estado, e);
    tela->ativar();
    if (!tela->concluido() && !tela->cancelado()) {
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    return *tela;
}

void PagamentoTest::emFrente()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Nothing to do with no visible screen, with another modal window active, or when the screen
    // is already active.
    if (!tela || !tela->isVisible() || (modal && modal != tela.get()) || QApplication::activeWindow() == tela.get())
        return;
    tela->activateWindow();
    // Waits at most 100 one-millisecond rounds for the window manager.
    for (int i = 0; i < 100 && QApplication::activeWindow() != tela.get(); ++i)
        QTest::qWait(1);
}

void PagamentoTest::digitar(const char *campo, const QString &texto)
{
    emFrente();
    QLineEdit *e = w(campo);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    // Fails if a window over the screen kept the focus.
    ASSERT_EQ(QApplication::focusWidget(), e) << campo;
    e->selectAll();
    QTest::keyClicks(e, texto);
}

void PagamentoTest::tecla(int key, Qt::KeyboardModifiers mods)
{
    emFrente();
    QWidget *alvo = QApplication::focusWidget();
    // With nothing focused the key goes to the screen itself.
    QTest::keyClick(alvo ? alvo : tela.get(), Qt::Key(key), mods);
}

void PagamentoTest::recusarNoDialogoSupervisor(const QString &abreviacao, const QString &senha)
{
    quandoModal(QStringLiteral("I_Senha"), [this, abreviacao, senha](QWidget *janela) {
        auto *d = qobject_cast<shell::SupervisorDialog *>(janela);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->campoOperador(), abreviacao);
        d->campoSenha()->setFocus();
        QTest::keyClicks(d->campoSenha(), senha);
        // The refusal must be shown before Escape closes the dialog.
        EXPECT_EQ(prompter.lastText(), shell::SupervisorDialog::kNaoCadastrado);
        QTest::keyClick(d->campoSenha(), Qt::Key_Escape);
    });
}

double PagamentoTest::somar(const QString &sql, const QVariantList &values)
{
    auto v = db().scalar(sql, values);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // A failed query gives 0 here but -1 in contar, so a count of zero stays distinct from an
    // error.
    return v.ok() ? data::numberOf(*v) : 0;
}

int PagamentoTest::contar(const QString &sql, const QVariantList &values)
{
    auto v = db().scalar(sql, values);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    return v.ok() ? int(data::integerOf(*v)) : -1;
}

} // namespace pdv::test
