/*
 * Drives the sale screen (Venda) the way a cashier would and checks what each action leaves
 * behind. A test types keys into the real fields, or writes bytes to a pseudo terminal that stands
 * in for the scanner or the scale. It then checks the rows in the work table, the labels, the
 * on-screen coupon and the messages the scripted prompter collected. SetUp builds the terminal
 * settings, the coupon heading file, empty work tables and the products every case relies on, and
 * wires the fixed clock, recording waiter, prompter and hooks into the shared context. definir()
 * changes only the session's copy of the configuration, so a test sets values before abrir(), and
 * closes and reopens the screen when a value must change mid-test.
 */
#include "sale/venda.h"

#include "data/configuracao.h"
#include "data/terminalsettings.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "sale/balancafilizola.h"
#include "sale/leitorcodigo.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"
#include "ui/keys.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "pty.h"
#include "schemadbtest.h"
#include "widgettest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::child;
using pdv::test::SchemaDbTest;

// The sale screen driven as a cashier drives it: keys typed into the real
// fields, codes arriving from the scanner.
class VendaTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // When the database fixture was skipped or failed there is no schema to work on, so every
        // later step would only add confusing failures.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test gets its own settings file under the temporary path, so values written by one
        // test never reach the next.
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        settings->applyStartupDefaults();
        // The shop's heading of the coupon.
        QDir().mkpath(settings->pathBanco());
        // The heading file sits under the database path. Its first line is the coupon's first
        // line, which CashierRingsUpCodesAndLabels checks, and
        // MissingShopHeadingIsSaidAtTheFirstItem deletes it.
        QFile cabecalho(settings->pathBanco() + QStringLiteral("imp_cabe.cfg"));
        ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
        cabecalho.write("MERCADO TESTE\r\n");
        cabecalho.close();
        // The loaded configuration is copied into the session; on failure the loader's message is
        // printed with the assertion.
        auto config = data::Carregar_Configuracao(db(), *settings);
        ASSERT_TRUE(config.ok()) << config.message().toStdString();
        sessao.config = *config;
        sessao.terminal = 1;
        sessao.tabelaVenda = QStringLiteral("Temp_Venda_CAIXA1");
        // The print table's name is derived from the sale table: Temp_Venda_CAIXA1 gives
        // Temp_Venda_CAIXA1_Impressao.
        sessao.tabelaImpressao = sessao.tabelaVenda + QStringLiteral("_Impressao");
        // Recreating both work tables here means every test starts with no rows, so row counts in
        // the tests start from zero.
        ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {sessao.tabelaVenda, sessao.tabelaImpressao}).ok());
        definir("Alterar_Padrao", "N"); // no printed document unless a test says so
        definir("Mostrar_Ultima_Venda", "N");

        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra, "
                           "Taxa_Tributaria, Inativo, Balanca) VALUES "
                           "(123, 'ARROZ 5KG', 'UN', 10, 6, '7891000100103', 'F', 'N', 0), "
                           "(124, 'FEIJAO', 'UN', 7.5, 4, '', 'I', 'N', 0), "
                           "(200, 'QUEIJO', 'KG', 10, 5, '2001234', 'F', 'N', 1), "
                           "(610, 'CARNE MOIDA', 'KG', 3, 2, '', 'F', 'N', 0), "
                           "(800, 'BANANA', 'KG', 7.5, 3, '', 'F', 'N', 0)"));
        run(QStringLiteral("UPDATE Produto SET Pesado_Caixa = 'S' WHERE Codigo = 800"));
        run(QStringLiteral("INSERT INTO Produto_Barra (Produto, Codigo_Barra) VALUES (124, '7891000200200')"));

        // The hook reads the member caixa each time it is called, so a test can close and reopen
        // the register by changing that field.
        hooks.caixaAberto = [this](shell::AppContext &) { return caixa; };
        ctx.db = &db();
        ctx.settings = settings.get();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        ctx.waiter = &waiter;
        ctx.hooks = &hooks;
        // Help is a no-op so no help window can open and block the test.
        ctx.abrirAjuda = [](QWidget *, const QString &, const QString &, bool) {};
    }

    void TearDown() override
    {
        // Closing is refused while a sale is in progress, so the flag is cleared first or the
        // screen would stay open.
        if (venda) {
            sessao.vendaEmAndamento = false;
            venda->close();
        }
        // venda is a QPointer, so if the screen was already deleted this deletes a null pointer
        // and does nothing.
        delete venda.data();
        SchemaDbTest::TearDown();
    }

    void definir(const char *coluna, const char *valor)
    {
        // The column name is taken as Latin-1 and the value as UTF-8, so accented values pass
        // through intact.
        sessao.config.set(QString::fromLatin1(coluna), QString::fromUtf8(valor));
    }

    void usarFiscal()
    {
        // The emulator writes its tape to fita.txt under the temporary path, and the Bematech
        // printer built on it is placed in servicos, which the Venda constructor receives in
        // abrir(); so this must run before abrir().
        ecf = std::make_unique<fiscal::EcfEmulator>(clock, QString(), tempPath(QStringLiteral("fita.txt")));
        fiscal::FiscalServices fs;
        fs.ecf = ecf.get();
        fs.waiter = &waiter;
        fs.prompter = &prompter;
        fs.clock = &clock;
        fs.db = &db();
        fs.workTable = sessao.tabelaVenda;
        fiscal::FiscalConfig fc;
        fc.impressaoTicket = QStringLiteral("1");
        impressora =
            std::make_unique<fiscal::BematechPrinter>(fiscal::fiscalModelOf(QStringLiteral("Bematech")), fs, fc);
        servicos.fiscal = impressora.get();
        definir("Impressora_Fiscal", "Bematech");
        definir("Impressao_Ticket", "1");
        // These values match the printer just built; with Alterar_Padrao "F" the screen reports
        // document type "F", as the fiscal test checks.
        definir("Alterar_Padrao", "F");
    }

    Venda &abrir()
    {
        // A new screen is built on every call. Because venda is a QPointer, it empties itself once
        // the screen is deleted.
        venda = new Venda(ctx, servicos);
        venda->Preparar_Tela();
        test::showActive(*venda);
        produto = child<QLineEdit>(venda, "txtProduto");
        auto *vendedor = child<QLineEdit>(venda, "txtVendedor");
        // Which field gets focus depends on Pedir_Vendedor. The wait uses EXPECT, not ASSERT, so a
        // slow start is reported but the caller still gets the screen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return produto->hasFocus() || vendedor->hasFocus(); }, 2000));
        return *venda;
    }

    // Ends the sale and closes the screen, so that the next abrir() reads
    // the settings again.
    void fecharTela()
    {
        // novaVenda() ends the sale first, because close() is refused while a sale is in progress.
        venda->novaVenda();
        venda->close();
        delete venda.data();
    }

    // Types the text in the product field and presses Enter.
    void registrar(const QString &texto)
    {
        // The keys go to whatever widget has focus, not necessarily the product field. This lets a
        // test type into the field the screen moved to.
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    QList<LinhaVenda> linhas()
    {
        // Rows are read back from the work table through the screen's entry. On a read error the
        // test is marked failed and an empty list is returned, so size checks fail instead of
        // dereferencing an error.
        auto l = venda->entrada().tabela().linhas();
        EXPECT_TRUE(l.ok());
        return l.ok() ? *l : QList<LinhaVenda>();
    }

    QStringList cupom() { return venda->cupom(); }
    QString texto(const char *nome) { return child<QLabel>(venda, nome)->text(); }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    data::Sessao sessao;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
    RecordingWaiter waiter;
    shell::ShellHooks hooks;
    shell::AppContext ctx;
    // Any non-zero value tells the screen through the caixaAberto hook that the register is open;
    // TheMenuEntryNeedsAnOpenRegister sets it to 0.
    qint64 caixa = 1;
    VendaServicos servicos;
    std::unique_ptr<fiscal::EcfEmulator> ecf;
    std::unique_ptr<fiscal::FiscalPrinter> impressora;
    PcScaleEmulador filizola; // outlives the screen, which stops it on closing
    QPointer<Venda> venda;
    QLineEdit *produto = nullptr;
};

TEST_P(VendaTest, CashierRingsUpCodesAndLabels)
{
    // Each case gives the text typed and the row it must add, plus the sale total as the label
    // shows it, with a decimal comma.
    struct Caso {
        const char *digitado;
        qint64 produto;
        double quantidade, unitario, total;
        const char *totalVenda;
    };
    // A worked example: 3*124 is 3 × 7,50 = 22,50. In the label 2001234012345, the prefix 2001234
    // is QUEIJO's and the digits 01234 read as 12,34; at 10,00 the kilo that is a quantity of
    // 1,234. The running totals add up to 10 + 10 + 7,50 + 22,50 + 12,34 + 100 = 162,34.
    const Caso casos[] = {
        {"123", 123, 1, 10.00, 10.00, "10,00"},
        {"7891000100103", 123, 1, 10.00, 10.00, "20,00"},
        {"7891000200200", 124, 1, 7.50, 7.50, "27,50"},
        {"3*124", 124, 3, 7.50, 22.50, "50,00"},
        {"2001234012345", 200, 1.234, 10.00, 12.34, "62,34"},
        {"2001234100000", 200, 10, 10.00, 100.00, "162,34"},
    };
    Venda &v = abrir();
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("0,00"));
    int n = 0;
    for (const Caso &c : casos) {
        registrar(QString::fromLatin1(c.digitado));
        EXPECT_TRUE(prompter.shown.isEmpty()) << c.digitado << " " << prompter.lastText().toStdString();
        const QList<LinhaVenda> l = linhas();
        ASSERT_EQ(l.size(), ++n) << c.digitado;
        EXPECT_EQ(l.last().produto, c.produto) << c.digitado;
        EXPECT_DOUBLE_EQ(l.last().quantidade, c.quantidade) << c.digitado;
        EXPECT_DOUBLE_EQ(l.last().unitario, c.unitario) << c.digitado;
        EXPECT_DOUBLE_EQ(l.last().total, c.total) << c.digitado;
        EXPECT_EQ(texto("lblTotal"), QString::fromLatin1(c.totalVenda)) << c.digitado;
        // After each item, focus returns to the product field and the field is empty, ready for
        // the next code.
        EXPECT_TRUE(produto->hasFocus()) << c.digitado;
        EXPECT_EQ(produto->text(), QString()) << c.digitado;
    }
    // The item count is zero-padded to three digits.
    EXPECT_EQ(texto("lblItens"), QStringLiteral("006"));
    // The quantity field is back to 1,000 after the last item, whatever quantity the earlier items
    // used.
    EXPECT_EQ(child<QLineEdit>(&v, "lblQtde")->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(v.vendaEmAndamento());
    EXPECT_DOUBLE_EQ(v.totalVenda(), 162.34);
    // The on-screen coupon: the heading and two lines per item.
    auto *lista = child<QListWidget>(&v, "lstCupom");
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->count(), cupom().size());
    EXPECT_EQ(cupom().first().trimmed(), QStringLiteral("MERCADO TESTE"));
    EXPECT_TRUE(cupom().contains(QStringLiteral("ARROZ 5KG")));
    // Item 4 is the 3*124 line: item number, code, quantity, unit price and total in fixed
    // columns.
    EXPECT_TRUE(cupom().contains(QStringLiteral("4      124    3,000       7,50      22,50")));
    EXPECT_TRUE(cupom().contains(QStringLiteral("5      200    1,234      10,00      12,34")));
}

TEST_P(VendaTest, NotFoundBlocksUntilNAndTheClosingIsRefusedDuringASale)
{
    // With Bloquear_Venda "S", an unknown code blocks any further item until the cashier presses
    // N.
    definir("Bloquear_Venda", "S");
    Venda &v = abrir();
    auto *bloqueado = child<QLabel>(&v, "lblBloqueado");
    registrar(QStringLiteral("999"));
    EXPECT_EQ(texto("lblProduto"), QStringLiteral("PRODUTO ( 999 ) NÃO ENCONTRADO !! "));
    EXPECT_TRUE(bloqueado->isVisible());
    EXPECT_EQ(produto->text(), QString());
    registrar(QStringLiteral("123"));
    EXPECT_TRUE(linhas().isEmpty()); // blocked
    QTest::keyClick(produto, Qt::Key_A, Qt::NoModifier); // clears the field's text first
    produto->clear();
    // N on the blocked field lifts the block and hides the label.
    QTest::keyClick(produto, Qt::Key_N);
    EXPECT_FALSE(bloqueado->isVisible());
    EXPECT_EQ(produto->text(), QString()); // the N is not typed
    registrar(QStringLiteral("123"));
    EXPECT_EQ(linhas().size(), 1);

    prompter.clear();
    // Closing mid-sale is refused: the screen stays visible and the prompter shows a warning.
    v.close();
    EXPECT_TRUE(v.isVisible());
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("Termine ou Cancele a venda antes de sair !!!"));
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
}

TEST_P(VendaTest, FiscalCouponItemsOnTheTapeAndARefusedItemLeavesNoRow)
{
    usarFiscal();
    Venda &v = abrir();
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("F"));
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("2001234012345"));
    ASSERT_EQ(ecf->items().size(), 2);
    // Only the next ECF command fails, so the first attempt to ring 124 is refused and the retry
    // succeeds.
    ecf->failNext(fiscal::EcfError::PaperOut);
    registrar(QStringLiteral("124"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
    EXPECT_TRUE(produto->hasFocus());
    // The refused item leaves no row, the total stays 10,00 + 12,34 = 22,34, and the coupon gains
    // no line for it.
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("22,34"));
    EXPECT_FALSE(cupom().join(QLatin1Char('\n')).contains(QStringLiteral("FEIJAO")));
    prompter.clear();
    registrar(QStringLiteral("124"));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 3);
    ASSERT_EQ(ecf->items().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Item numbers in the rows match the ECF's item numbers one for one, so the refused
        // attempt took no number.
        EXPECT_EQ(l.at(i).item, ecf->items().at(i).number);
        EXPECT_EQ(QString::number(l.at(i).produto), ecf->items().at(i).code);
    }
    const QString fita = ecf->tape();
    EXPECT_TRUE(fita.contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_TRUE(fita.contains(QStringLiteral("QUEIJO")));
    EXPECT_TRUE(fita.contains(QStringLiteral("FEIJAO")));
    EXPECT_EQ(l.at(2).taxa, QStringLiteral("I1")); // the exempt code as the Bematech wants it
}

TEST_P(VendaTest, ABurstOfScansRingsOneItemEach)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    LeitorSerial leitor;
    // The scanner is opened on the slave side of the pseudo terminal, so bytes written to the
    // master arrive as scans.
    ASSERT_TRUE(leitor.abrir(pty.slavePath()).ok());
    servicos.leitor = &leitor;
    definir("Conexao_Leitor", "S");
    abrir();
    // Four codes arrive in one write, split only by CR LF. Each must become its own item: 10 +
    // 7,50 + 10 + 12,34 = 39,84.
    ASSERT_TRUE(pty.write("7891000100103\r\n7891000200200\r\n7891000100103\r\n2001234012345\r\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return linhas().size() >= 4; }, 5000));
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(0).produto, 123);
    EXPECT_EQ(l.at(1).produto, 124);
    EXPECT_EQ(l.at(2).produto, 123);
    EXPECT_EQ(l.at(3).produto, 200);
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("39,84"));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
}

// The longest the screen's event loop went without running, while it lives.
class VigiaLaco {
public:
    // The timer fires on the event loop of the thread that built it, every 5 ms. Each firing
    // stores the time since the last firing, so the largest value is the longest time the loop
    // went without running.
    VigiaLaco()
    {
        m_relogio.start();
        // restart() returns the elapsed time and resets the clock in one step, so no interval is
        // lost between reading and restarting.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_maior = qMax(m_maior, m_relogio.restart()); });
        m_timer.start(5);
    }
    qint64 maiorParadaMs() const { return m_maior; }

private:
    QTimer m_timer;
    QElapsedTimer m_relogio;
    qint64 m_maior = 0;
};

// A scanner fed as fast as a cashier can scan (50 codes, 30 ms apart), then
// pulled out halfway through a code: every whole scan rings one item, the
// half-sent code rings nothing, the screen never stops answering and the
// cashier is told why scans stopped; typed codes still work.
TEST_P(VendaTest, FiftyQuickScansAndAScannerPulledOutMidBurst)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    LeitorSerial leitor;
    ASSERT_TRUE(leitor.abrir(pty.slavePath()).ok());
    servicos.leitor = &leitor;
    definir("Conexao_Leitor", "S");
    Venda &v = abrir();

    const QByteArray codigos[] = {"7891000100103", "7891000200200"};
    VigiaLaco vigia;
    // The scans are written from another thread so the GUI thread stays free to run the screen's
    // event loop while the codes arrive.
    std::thread scanner([&] {
        for (int i = 0; i < 50; ++i) {
            pty.write(codigos[i % 2] + "\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        pty.write("78910001"); // pulled out in the middle of the next code
        pty.unplug();
    });
    // The result is kept and the thread joined before any ASSERT can return. Destroying a
    // std::thread that is still joinable calls std::terminate.
    const bool todos = QTest::qWaitFor([&] { return linhas().size() >= 50; }, 15000);
    scanner.join();
    ASSERT_TRUE(todos) << linhas().size();
    // After the scanner is unplugged, the screen shows lblLeitor to tell the cashier why the scans
    // stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(&v, "lblLeitor")->isVisible(); }, 5000));
    QTest::qWait(400); // well past the quiet moment that would end a code

    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(l.at(i).produto, i % 2 ? 124 : 123) << i;
    // 25 × 10,00 + 25 × 7,50 = 437,50. The half-sent code added nothing.
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("437,50"));
    // No gap longer than 100 ms between timer firings: the screen kept answering throughout the
    // burst.
    EXPECT_LE(vigia.maiorParadaMs(), 100);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    // The scanner closed itself when the port went away.
    EXPECT_FALSE(leitor.aberto());

    registrar(QStringLiteral("124"));
    EXPECT_EQ(linhas().size(), 51);
}

TEST_P(VendaTest, ToledoWeighsOnEnterAndAGarbledAnswerBlocks)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // Port 3 of the Toledo setting maps to COM3, which points at the pseudo terminal.
    settings->setValue(QStringLiteral("Dispositivo_COM3"), pty.slavePath());
    definir("Balanca_Caixa", "1");
    definir("Modelo_Balanca", "Toledo");
    definir("Porta_Toledo", "3");
    QByteArray resposta("\x02"
                        "01.250");
    // resposta is captured by reference, so assigning it a new value changes what later requests
    // are answered with. Any other request gets no answer.
    pty.answer([&](const QByteArray &r) { return r.endsWith("\x1b\r") ? resposta : QByteArray(); });
    Venda &v = abrir();
    QTest::keyClick(produto, Qt::Key_Return); // empty field: weigh first
    // The weight read is shown in the quantity field before any product is typed, and the next
    // item uses it.
    EXPECT_EQ(child<QLineEdit>(&v, "lblQtde")->text(), QStringLiteral("1,250"));
    registrar(QStringLiteral("610"));
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 1.25);
    // CARNE MOIDA costs 3,00 the kilo, and 3,00 × 1,250 = 3,75.
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 3.75);

    registrar(QStringLiteral("800")); // weighed at the checkout: read at once
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_DOUBLE_EQ(linhas().at(1).total, 9.38); // 7,50 x 1,250

    // The answering callback is stopped before the garbled answer is installed.
    pty.stopAnswering();
    resposta = QByteArray("\x02"
                          "?!.@#$");
    pty.answer([&](const QByteArray &r) { return r.endsWith("\x1b\r") ? resposta : QByteArray(); });
    registrar(QStringLiteral("800"));
    // A reply that cannot be read as a weight adds no row. It shows the scale error and returns
    // focus to an empty product field.
    EXPECT_EQ(linhas().size(), 2);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!"));
    EXPECT_TRUE(produto->hasFocus());
    EXPECT_EQ(produto->text(), QString());
}

// Quotes and SQL typed into every field change nothing but the text.
TEST_P(VendaTest, QuotesAndSqlInEveryFieldAreOnlyText)
{
    // With the search off, letters typed in the product field are plain text and cannot open a
    // search.
    definir("Permitir_Procurar_Produto", "N");
    definir("Pedir_Vendedor", "S");
    definir("Usar_Observacao", "S");
    definir("Usar_Observacao_Sempre_Mostrar", "S");
    definir("Informar_Valor", "S");
    Venda &v = abrir();
    auto *vendedor = child<QLineEdit>(&v, "txtVendedor");
    EXPECT_TRUE(vendedor->hasFocus()); // the seller is asked first
    QTest::keyClicks(vendedor, QStringLiteral("1' OR '1'='1"));
    QTest::keyClick(vendedor, Qt::Key_Return);
    // The quoted text is only an unknown seller: the user is rejected and the field is emptied.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Usuário não cadastrado!"));
    EXPECT_EQ(vendedor->text(), QString());
    prompter.clear();

    // Focus is still on the seller field, so it is moved to the product field before the next
    // registrar().
    ui::Dar_Foco(produto);
    registrar(QStringLiteral("1' OR '1'='1"));
    // The unknown code is echoed in the not-found label exactly as typed.
    EXPECT_TRUE(texto("lblProduto").startsWith(QStringLiteral("PRODUTO ( 1")));
    EXPECT_TRUE(texto("lblProduto").contains(QStringLiteral("OR")));
    registrar(QStringLiteral("123; DELETE FROM Produto"));
    EXPECT_TRUE(linhas().isEmpty());

    registrar(QStringLiteral("123"));
    auto *obs = child<QPlainTextEdit>(&v, "txtObservacao");
    // Usar_Observacao with Usar_Observacao_Sempre_Mostrar sends focus to the note after the item
    // is typed, before the row is written.
    EXPECT_TRUE(obs->hasFocus());
    obs->selectAll();
    QTest::keyClicks(obs, QStringLiteral("sem sal'); drop table produto; --"));
    QTest::keyClick(obs, Qt::Key_Return);
    auto *unitario = child<QLineEdit>(&v, "txtUnitario");
    EXPECT_TRUE(unitario->hasFocus());
    unitario->selectAll();
    QTest::keyClicks(unitario, QStringLiteral("1'2,5x0"));
    // The field's filter drops the quote and the x, so 1'2,5x0 becomes 12,50.
    EXPECT_EQ(unitario->text(), QStringLiteral("12,50")); // only digits and one comma get in
    QTest::keyClick(unitario, Qt::Key_Return);
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l.at(0).unitario, 12.50);
    // The note is stored in upper case, and the straight quote is replaced by a left single
    // quotation mark.
    EXPECT_EQ(l.at(0).observacao, QStringLiteral("SEM SAL\u2018); DROP TABLE PRODUTO; --"));
    EXPECT_TRUE(db().hasTable(QStringLiteral("Produto")));
    // The product table still exists and still holds the five rows from SetUp.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produto"))->toInt(), 5);
}

TEST_P(VendaTest, TypedTotalAndHomeForTheMiscellaneousItem)
{
    // With Digitar_Total "S", Enter on the unit price moves focus to the subtotal, and the
    // quantity is derived from the total typed there.
    definir("Digitar_Total", "S");
    Venda &v = abrir();
    registrar(QStringLiteral("610"));
    auto *unitario = child<QLineEdit>(&v, "txtUnitario");
    EXPECT_TRUE(unitario->hasFocus());
    QTest::keyClick(unitario, Qt::Key_Return);
    auto *subtotal = child<QLineEdit>(&v, "lblSubtotal");
    EXPECT_TRUE(subtotal->hasFocus());
    subtotal->selectAll();
    QTest::keyClicks(subtotal, QStringLiteral("10,00"));
    QTest::keyClick(subtotal, Qt::Key_Return);
    ASSERT_EQ(linhas().size(), 1);
    // 10,00 at 3,00 the kilo is 3,333…; the row holds 3,334, while the total stays exactly the
    // typed 10,00.
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 3.334);
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 10.00);

    // Home in the product field picks the miscellaneous item DIVERSOS and opens its unit price for
    // editing.
    QTest::keyClick(produto, Qt::Key_Home);
    EXPECT_EQ(texto("lblProduto"), QStringLiteral("DIVERSOS"));
    EXPECT_TRUE(unitario->hasFocus());
    EXPECT_FALSE(unitario->isReadOnly());
}

// The command keys of the other steps plug into the screen.
TEST_P(VendaTest, CommandKeysAreAddedFromOutside)
{
    int f5 = 0;
    // The screen calls this with its command table, so extra keys are attached without the screen
    // knowing them. Each handler returns true.
    servicos.comandos = [&f5](ComandosVenda &c) {
        c.adicionar(Qt::Key_F5, Qt::NoModifier, [&f5](Venda &v) {
            if (v.totalVenda() > 0)
                ++f5;
            return true;
        });
        c.adicionar(Qt::Key_F11, Qt::NoModifier, [](Venda &v) {
            v.novaVenda();
            return true;
        });
    };
    definir("Finalizar_Modo_Simples", "S");
    Venda &v = abrir();
    QTest::keyClick(produto, Qt::Key_F5);
    // No item has been rung yet, so the total is zero and the counter cannot move.
    EXPECT_EQ(f5, 0);
    registrar(QStringLiteral("123"));
    QTest::keyClick(produto, Qt::Key_F5);
    EXPECT_EQ(f5, 1);
    QTest::keyClick(produto, Qt::Key_Return); // Enter on the empty field finishes too
    EXPECT_EQ(f5, 2);
    // F11 starts a new sale: rows, total, coupon and the in-progress flag are all cleared.
    QTest::keyClick(produto, Qt::Key_F11);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_FALSE(v.vendaEmAndamento());
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("0,00"));
    EXPECT_TRUE(v.cupom().isEmpty());
}

TEST_P(VendaTest, MissingShopHeadingIsSaidAtTheFirstItem)
{
    // Without the heading file, the first item warns once and the coupon starts with a fallback
    // title; the item is still rung.
    QFile::remove(settings->pathBanco() + QStringLiteral("imp_cabe.cfg"));
    abrir();
    registrar(QStringLiteral("123"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Erro ao abrir arquivo de cabeçalho !")});
    EXPECT_EQ(cupom().first(), QStringLiteral("--- VENDA --"));
    EXPECT_EQ(linhas().size(), 1);
    registrar(QStringLiteral("124"));
    EXPECT_EQ(prompter.shown.size(), 1); // once per sale
}

// The on-screen coupon shows every column of the printed one in the
// screen's fixed font, whatever the window's size: nothing scrolls
// sideways, so the totals column stays in sight.
TEST_P(VendaTest, TheOnScreenCouponIsAsWideAsTheCouponAtAnyWindowSize)
{
    for (int colunas : {38, 42, 48}) {
        // The width is written both to the settings and to the session, and the screen reads it
        // when it opens.
        settings->setValue(QStringLiteral("Colunas_Cupom"), QString::number(colunas));
        sessao.colunasCupom = colunas;
        Venda &v = abrir();
        // More lines than the list shows: its vertical bar takes its room.
        for (int i = 0; i < 20; ++i)
            registrar(QStringLiteral("123"));
        ASSERT_EQ(linhas().size(), 20) << prompter.texts().join(" | ").toStdString();
        auto *lista = child<QListWidget>(&v, "lstCupom");
        const QFontMetrics fm(lista->font());
        for (const QSize tamanho : {QSize(500, 400), QSize(800, 600), QSize(1600, 1000)}) {
            v.resize(tamanho);
            QApplication::processEvents();
            lista->doItemsLayout();
            const QString janela =
                QStringLiteral("%1 colunas, %2x%3").arg(colunas).arg(tamanho.width()).arg(tamanho.height());
            // W is a wide glyph, so colunas Ws set the width a full coupon line needs in the
            // list's font.
            EXPECT_GE(lista->viewport()->width(), fm.horizontalAdvance(QString(colunas, QLatin1Char('W'))))
                << janela.toStdString();
            EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0) << janela.toStdString();
            EXPECT_TRUE(lista->verticalScrollBar()->isVisible()) << janela.toStdString();
        }
        // The screen is closed so the next width is read by a freshly opened screen.
        fecharTela();
    }
}

TEST_P(VendaTest, TheMenuEntryNeedsAnOpenRegister)
{
    shell::ScreenRegistry telas;
    // registrarVenda adds the mnuVenda entry, whose services factory here returns an empty
    // VendaServicos.
    registrarVenda(telas, [](shell::AppContext &) { return VendaServicos{}; });
    caixa = 0;
    // executar() succeeds even with the register closed; the entry itself refuses, with a critical
    // message.
    ASSERT_TRUE(telas.executar(QStringLiteral("mnuVenda"), ctx));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Abra o Caixa !!!"));
    EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
    caixa = 1;
    ASSERT_TRUE(telas.executar(QStringLiteral("mnuVenda"), ctx));
    Venda *aberta = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<Venda *>(w))
            aberta = v;
    ASSERT_NE(aberta, nullptr);
    // The screen opened by the menu is handed to the fixture so TearDown closes and deletes it.
    venda = aberta;
}

TEST_P(VendaTest, TheProgramGetsTheScannerHooksAndTheEntry)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    settings->setValue(QStringLiteral("Dispositivo_COM2"), pty.slavePath());
    shell::ScreenRegistry telas;
    shell::ShellHooks ganchos;
    // registrar() fills the hooks and returns the scanner. Hook port 2 opens the device set as
    // Dispositivo_COM2.
    auto leitor = sale::registrar(ctx, telas, ganchos);
    EXPECT_TRUE(telas.tem(QStringLiteral("mnuVenda")));
    ASSERT_TRUE(ganchos.abrirLeitor && ganchos.fecharLeitor);
    EXPECT_TRUE(ganchos.abrirLeitor(ctx, 2).ok());
    EXPECT_TRUE(leitor->aberto());
    ganchos.fecharLeitor(ctx);
    EXPECT_FALSE(leitor->aberto());
}

// A letter typed first in the product field, or F2, opens the product
// search; the code chosen there is rung up as if typed.
TEST_P(VendaTest, ALetterOrF2SearchesAndTheChosenProductIsRungUp)
{
    definir("Permitir_Procurar_Produto", "S");
    QStringList pedidos;
    QString escolha;
    // A fake search: it records the text it was opened with and returns escolha, which an empty
    // string makes a search with no choice.
    servicos.procurarProduto = [&](QWidget *pai, const QString &inicial) {
        EXPECT_EQ(pai, venda.data());
        pedidos << inicial;
        return escolha;
    };
    abrir();
    struct Caso {
        const char *tecla; // nullptr: F2
        const char *inicial;
        const char *escolha;
        qint64 produto; // 0: nothing chosen
    };
    const Caso casos[] = {
        {"f", "F", "124", 124},
        {nullptr, "", "123", 123},
        {".", ".", "610", 610}, // without Ponto_em_Virgula a "." is no number
        {"x", "X", "", 0}, // the search left with nothing
    };
    int itens = 0;
    for (const Caso &c : casos) {
        const std::string nome = c.tecla ? c.tecla : "F2";
        escolha = QString::fromLatin1(c.escolha);
        pedidos.clear();
        // Letters go straight to the product field; a null key means F2.
        if (c.tecla)
            QTest::keyClicks(produto, QString::fromLatin1(c.tecla));
        else
            QTest::keyClick(produto, Qt::Key_F2);
        EXPECT_EQ(pedidos, QStringList{QString::fromLatin1(c.inicial)}) << nome;
        const QList<LinhaVenda> l = linhas();
        if (c.produto != 0) {
            ASSERT_EQ(l.size(), ++itens) << nome;
            EXPECT_EQ(l.last().produto, c.produto) << nome;
        } else {
            EXPECT_EQ(l.size(), itens) << nome;
        }
        EXPECT_TRUE(produto->hasFocus()) << nome;
        // The key that opened the search never stays in the field.
        EXPECT_EQ(produto->text(), QString()) << nome; // the letter is not typed
        EXPECT_TRUE(prompter.shown.isEmpty()) << nome << " " << prompter.lastText().toStdString();
    }

    // Only the first character searches; nor does a blocked sale.
    pedidos.clear();
    // A letter after digits is typed normally; only the first character can start a search.
    QTest::keyClicks(produto, QStringLiteral("12a"));
    EXPECT_EQ(produto->text(), QStringLiteral("12a"));
    produto->clear();
    // After a not-found code the screen no longer searches: the f below is typed and no search is
    // requested.
    registrar(QStringLiteral("999"));
    EXPECT_EQ(texto("lblProduto"), QStringLiteral("PRODUTO ( 999 ) NÃO ENCONTRADO !! "));
    QTest::keyClicks(produto, QStringLiteral("f"));
    EXPECT_EQ(produto->text(), QStringLiteral("f"));
    EXPECT_TRUE(pedidos.isEmpty());

    // Permitir_Procurar_Produto "N": letters are typed like digits.
    fecharTela();
    definir("Permitir_Procurar_Produto", "N");
    abrir();
    QTest::keyClicks(produto, QStringLiteral("f"));
    EXPECT_EQ(produto->text(), QStringLiteral("f"));
    EXPECT_TRUE(pedidos.isEmpty());
}

// The real search window: it opens with the letter typed, the operator
// completes the name, and the line chosen is rung up.
TEST_P(VendaTest, TheSearchWindowStartsWithTheLetterAndItsChoiceIsRungUp)
{
    definir("Permitir_Procurar_Produto", "S");
    definir("Roteador", "N");
    // The search grid gets two columns, Codigo and Nome, from these rows.
    run(QStringLiteral("DELETE FROM Configuracao_Procura"));
    run(QStringLiteral("INSERT INTO Configuracao_Procura (Nome_Banco, Nome_Fantasia, Tamanho, Ordem, Aparecer) "
                       "VALUES ('Codigo', 'Código', 700, 1, 'S'), ('Nome', 'Nome', 3000, 2, 'S')"));
    abrir();
    QString inicial = QStringLiteral("?");
    test::JanelaModal semAtivar;
    semAtivar.ativar = false;
    int linhasGrade = -1;
    // The callback runs inside the modal search window. It types eij after the F already there,
    // filters, then takes the grid's only row with Enter.
    test::quandoModal(
        [&](QWidget *janela) {
            auto *nome = janela->findChild<QLineEdit *>(QStringLiteral("txtNome"));
            auto *grade = janela->findChild<QTableWidget *>(QStringLiteral("Sp"));
            ASSERT_TRUE(nome && grade);
            inicial = nome->text();
            QTest::keyClicks(nome, QStringLiteral("eij"));
            QTest::keyClick(nome, Qt::Key_Return);
            linhasGrade = grade->rowCount();
            QTest::keyClick(grade, Qt::Key_Return);
        },
        semAtivar);
    QTest::keyClicks(produto, QStringLiteral("f"));
    EXPECT_EQ(inicial, QStringLiteral("F"));
    EXPECT_EQ(linhasGrade, 1); // FEIJAO
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.at(0).produto, 124);
    EXPECT_EQ(texto("lblTotal"), QStringLiteral("7,50"));
    // The offscreen platform does not give the screen back its activation
    // when the window closes; the field the screen will focus is what counts.
    EXPECT_EQ(venda->focusWidget(), produto);
}

// The Filizola library starts with the screen and stops when it closes;
// one that does not start is said at once.
TEST_P(VendaTest, FilizolaStartsWithTheScreenOrSaysItDidNot)
{
    definir("Balanca_Caixa", "1");
    definir("Modelo_Balanca", "Filizola");
    // With inicializa false the library fails to start, and opening the screen alone must say so
    // with a single critical message.
    filizola.inicializa = false;
    servicos.filizola = &filizola;
    abrir();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).text, QStringLiteral("Erro ao inicializar a filizola !"));
    EXPECT_EQ(prompter.shown.at(0).icon, Icon::Critical);
    fecharTela();

    prompter.clear();
    filizola.inicializa = true;
    // A reading of 1234 is 1,234 kg; for BANANA at 7,50 that is 9,255, kept as 9,26.
    filizola.peso = 1234;
    abrir();
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_TRUE(filizola.aberta);
    registrar(QStringLiteral("800")); // weighed at the checkout
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_DOUBLE_EQ(linhas().at(0).quantidade, 1.234);
    EXPECT_DOUBLE_EQ(linhas().at(0).total, 9.26);
    fecharTela();
    // Closing the screen stopped the library.
    EXPECT_FALSE(filizola.aberta);
}

// Labels whose code starts with "0" are looked up whole (the value is part
// of the product's bar code); Ponto_em_Virgula makes a "." typed in the
// product field the decimal comma, so "1.5*" is one and a half, not 15.
TEST_P(VendaTest, ZeroLabelsAndThePointAsComma)
{
    // PRESUNTO is a weighed product whose bar code begins with 0. AGUA's code also begins with 0,
    // but AGUA is not weighed.
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra, "
                       "Taxa_Tributaria, Inativo, Balanca) VALUES "
                       "(210, 'PRESUNTO', 'KG', 10, 5, '0001234012345', 'F', 'N', 1), "
                       "(220, 'AGUA', 'UN', 2, 1, '0789100030030', 'F', 'N', 0)"));
    struct Caso {
        const char *ponto;
        const char *digitado;
        qint64 produto; // 0: not found
        double quantidade, total;
    };
    const Caso casos[] = {
        {"N", "0001234012345", 210, 1.234, 12.34}, // price in the label: 12,34 at 10,00 the kilo
        {"N", "0789100030030", 220, 1, 2.00}, // a "0" code of a product not weighed
        {"N", "0001234099995", 0, 0, 0}, // another value is another bar code
        {"N", "1.5*610", 610, 15, 45.00}, // "." groups thousands
        {"S", "1.5*610", 610, 1.5, 4.50},          {"S", ".5*610", 610, 0.5, 1.50}, // and is no search
        {"S", "2,5*610", 610, 2.5, 7.50},          {"S", "0001234012345", 210, 1.234, 12.34},
    };
    QString ponto;
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.ponto) + " " + c.digitado;
        // Ponto_em_Virgula is read only when the screen opens, so the screen is reopened whenever
        // the cases change it.
        if (ponto != QLatin1String(c.ponto)) {
            if (venda)
                fecharTela();
            ponto = QString::fromLatin1(c.ponto);
            definir("Ponto_em_Virgula", c.ponto);
            abrir();
        }
        const int antes = int(linhas().size());
        registrar(QString::fromLatin1(c.digitado));
        const QList<LinhaVenda> l = linhas();
        // A code that finds nothing adds no row and is echoed in the not-found label.
        if (c.produto == 0) {
            EXPECT_EQ(l.size(), antes) << nome;
            EXPECT_EQ(texto("lblProduto"),
                      QStringLiteral("PRODUTO ( ") + QString::fromLatin1(c.digitado)
                          + QStringLiteral(" ) NÃO ENCONTRADO !! "))
                << nome;
            continue;
        }
        ASSERT_EQ(l.size(), antes + 1) << nome;
        EXPECT_EQ(l.last().produto, c.produto) << nome;
        EXPECT_DOUBLE_EQ(l.last().quantidade, c.quantidade) << nome;
        EXPECT_DOUBLE_EQ(l.last().total, c.total) << nome;
        EXPECT_TRUE(prompter.shown.isEmpty()) << nome << " " << prompter.lastText().toStdString();
    }
}

// The shop's bar code sizes are read again from the terminal's row when
// the screen opens, whatever the session loaded earlier.
TEST_P(VendaTest, TheShopBarCodeSizesAreReadWhenTheScreenOpens)
{
    definir("Cod_Barras_Especifico", "N");
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracoes_PDV WHERE Numero_PDV = 1"))->toInt(), 1);
    // The terminal's row says 10-digit codes, with the internal code starting at digit 2 and 3
    // digits long. It overrides the session's "N" when the screen opens.
    run(QStringLiteral("UPDATE Configuracoes_PDV SET Cod_Barras_Especifico = 'S', Cod_Barras_Especifico_Tamanho = 10, "
                       "Cod_Barras_Especifico_Inicio_Codigo = 2, Cod_Barras_Especifico_Tam_Cod_Interno = 3 "
                       "WHERE Numero_PDV = 1"));
    abrir();
    // In 5124000009, digits 2 to 4 are 124, so FEIJAO is rung.
    registrar(QStringLiteral("5124000009"));
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_EQ(linhas().at(0).produto, 124);
    // Nine digits do not match the 10-digit size, so the code is looked up as typed and not found.
    registrar(QStringLiteral("512400000"));
    EXPECT_EQ(texto("lblProduto"), QStringLiteral("PRODUTO ( 512400000 ) NÃO ENCONTRADO !! "));
    EXPECT_EQ(linhas().size(), 1);
}

PDV_DB_TEST_SUITE(VendaTest);
