/*
 * Builds a fixture that opens the sale screen against a seeded database and a Bematech printer
 * driven by an emulated fiscal device, with test doubles for prompts, clock, waits and the
 * supervisor. SetUp loads the configuration into a session for terminal 1 and operator 12,
 * recreates its work tables, seeds two users and two products, and wires everything into one
 * AppContext. The payment screen is replaced by a lambda that records its inputs and returns
 * respostaPagamento. Tests call abrir() first, then drive keys through registrar and tecla, and
 * inspect results with linhas and contar.
 */
#pragma once

// The sale screen with its command keys over the emulated fiscal printer,
// on SQLite and PostgreSQL: a terminal's settings, session and context,
// the payment screen as a script. The tests of the command keys derive
// from it.

#include "sale/comandos.h"

#include "data/configuracao.h"
#include "data/passwords.h"
#include "data/terminalsettings.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "schemadbtest.h"
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace pdv::test {

using namespace pdv::sale;

// Answers supervisor prompts from respostas in order and records each caption asked, so a test can
// check which authorizations were requested; once respostas is empty it returns an empty QString.
class SupervisorFalso final : public shell::SupervisorPrompt {
public:
    QString pedirSupervisor(const QString &legenda) override
    {
        legendas << legenda;
        return respostas.isEmpty() ? QString() : respostas.takeFirst();
    }
    QStringList respostas;
    QStringList legendas;
};

class ComandosTest : public pdv::test::SchemaDbTest {
protected:
    void SetUp() override
    {
        pdv::test::SchemaDbTest::SetUp();
        // A skipped or failed base setup leaves every member below unbuilt, so tests must not run
        // on.
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        settings->applyStartupDefaults();
        // The directory must exist before imp_cabe.cfg can be opened for writing.
        QDir().mkpath(settings->pathBanco());
        QFile cabecalho(settings->pathBanco() + QStringLiteral("imp_cabe.cfg"));
        ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
        cabecalho.write("MERCADO TESTE\r\n");
        cabecalho.close();
        auto config = data::Carregar_Configuracao(db(), *settings);
        // A failed load stops SetUp with its message; every later step needs sessao.config.
        ASSERT_TRUE(config.ok()) << config.message().toStdString();
        // definir later edits only this copy in the session, never the database.
        sessao.config = *config;
        sessao.terminal = 1;
        sessao.operador = QStringLiteral("12");
        sessao.operadorNumero = 12;
        sessao.abreviacao = QStringLiteral("MARIA");
        sessao.tabelaVenda = QStringLiteral("Temp_Venda_CAIXA112");
        // The print table is named after the sale table: Temp_Venda_CAIXA112 gives
        // Temp_Venda_CAIXA112_Impressao.
        sessao.tabelaImpressao = sessao.tabelaVenda + QStringLiteral("_Impressao");
        ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {sessao.tabelaVenda, sessao.tabelaImpressao}).ok());
        definir("Pedir_Vendedor", "N");
        definir("Mostrar_Ultima_Venda", "N");
        definir("Informativo_Venda", "S");

        // Both users get the same hashed password "123456", so a test can type it for either; user
        // 12 is the session operator and user 1 serves as a supervisor.
        for (auto [codigo, nome] : {std::pair{1, "SUPER"}, std::pair{12, "MARIA"}})
            run(QStringLiteral(
                    "INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, 'N')"),
                {codigo, QString::fromLatin1(nome), data::hashPassword(QStringLiteral("123456")),
                 QString::fromLatin1(nome)});
        // Products 123 and 124 have no barcode and are not scale items, so tests register them by
        // code, at prices 10 and 7.5.
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra, "
                           "Taxa_Tributaria, Inativo, Balanca) VALUES "
                           "(123, 'ARROZ 5KG', 'UN', 10, 6, '', 'F', 'N', 0), "
                           "(124, 'FEIJAO', 'UN', 7.5, 4, '', 'F', 'N', 0)"));

        ecf = std::make_unique<fiscal::EcfEmulator>(clock, QString(), QString());
        fiscal::FiscalServices fs;
        fs.ecf = ecf.get();
        fs.waiter = &waiter;
        fs.prompter = &prompter;
        fs.clock = &clock;
        fs.db = &db();
        // The printer works against the same sale table the screen uses.
        fs.workTable = sessao.tabelaVenda;
        fiscal::FiscalConfig fc;
        fc.impressaoTicket = QStringLiteral("1");
        impressora =
            std::make_unique<fiscal::BematechPrinter>(fiscal::fiscalModelOf(QStringLiteral("Bematech")), fs, fc);

        // Any context is told cash register 1 is open, so the sale screen can start.
        hooks.caixaAberto = [](shell::AppContext &) { return qint64(1); };
        ctx.db = &db();
        ctx.settings = settings.get();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        ctx.waiter = &waiter;
        ctx.hooks = &hooks;
        ctx.supervisor = &supervisor;
        ctx.fiscal = impressora.get();
        ctx.abrirAjuda = [](QWidget *, const QString &, const QString &, bool) {};

        // The payment screen as a script: what it was opened with, and the
        // answer it gives (cancelled unless a test says otherwise).
        servicosComandos.pagar = [this](const payment::ServicosPagamento &, payment::EstadoVendaPagamento &estado,
                                        const payment::EntradaPagamento &e,
                                        QWidget *) -> std::optional<payment::Resultado_Pagamento> {
            // Each call is recorded in order, with the quick key in the matching entry of
            // teclasRapidas.
            pagamentos << e;
            teclasRapidas << estado.teclaRapida;
            return respostaPagamento;
        };
    }

    void TearDown() override
    {
        // The flag is cleared before close() so the window closes with no sale marked as running.
        if (venda) {
            sessao.vendaEmAndamento = false;
            venda->close();
        }
        // QPointer yields null if the window was already destroyed, so the delete is then a no-op.
        delete venda.data();
        pdv::test::SchemaDbTest::TearDown();
    }

    void definir(const char *coluna, const char *valor)
    {
        sessao.config.set(QString::fromLatin1(coluna), QString::fromUtf8(valor));
    }

    // Switches the session to the Bematech printer with ticket printing "1" and Alterar_Padrao set
    // to "F".
    void fiscalDuranteAVenda()
    {
        definir("Impressora_Fiscal", "Bematech");
        definir("Impressao_Ticket", "1");
        definir("Alterar_Padrao", "F");
    }

    // Marks the program as needing authorization; autorizar then grants it to one user in system
    // 2.
    void restringir(int programa)
    {
        run(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = ?"), {programa});
    }
    void autorizar(int programa, qint64 usuario)
    {
        run(QStringLiteral("INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar) VALUES (?, 2, ?, 1)"),
            {programa, usuario});
    }

    Venda &abrir()
    {
        VendaServicos s;
        s.fiscal = impressora.get();
        // The command keys are bound to ctx and servicosComandos, so the scripted payment lambda
        // is what they reach.
        s.comandos = comandosVenda(ctx, servicosComandos);
        venda = new Venda(ctx, s);
        venda->Preparar_Tela();
        test::showActive(*venda);
        produto = child<QLineEdit>(venda, "txtProduto");
        auto *vendedor = child<QLineEdit>(venda, "txtVendedor");
        // Focus may land on the seller field or the product field; waits up to 2000 ms for either.
        EXPECT_TRUE(QTest::qWaitFor([&] { return produto->hasFocus() || vendedor->hasFocus(); }, 2000));
        if (vendedor->hasFocus())
            QTest::keyClick(vendedor, Qt::Key_Return); // no seller typed: on to the product
        EXPECT_TRUE(produto->hasFocus());
        return *venda;
    }

    // A modal window that closed leaves no active window on the offscreen
    // platform: the sale screen is made active again, as the desktop would.
    void voltarAVenda()
    {
        if (QApplication::focusWidget() || !venda)
            return;
        venda->activateWindow();
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    }

    // Types into whichever widget holds focus, so a dialog opened by an earlier key receives the
    // text instead of the product field.
    void registrar(const QString &codigo)
    {
        voltarAVenda();
        QTest::keyClicks(QApplication::focusWidget(), codigo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        voltarAVenda();
        QWidget *foco = QApplication::focusWidget();
        // A missing focus widget fails the test here rather than sending keys nowhere.
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key(key), mods);
    }

    QList<LinhaVenda> linhas()
    {
        auto l = venda->entrada().tabela().linhas();
        EXPECT_TRUE(l.ok());
        // On a read error the failure is recorded and an empty list comes back.
        return l.ok() ? *l : QList<LinhaVenda>();
    }

    int contar(const QString &sql, const QVariantList &v = {})
    {
        auto r = db().scalar(sql, v);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        // Returns -1 when the query fails, which no count can equal.
        return r.ok() ? r->toInt() : -1;
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    data::Sessao sessao;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2025, 6, 2), QTime(11, 0, 0))};
    RecordingWaiter waiter;
    shell::ShellHooks hooks;
    SupervisorFalso supervisor;
    shell::AppContext ctx;
    std::unique_ptr<fiscal::EcfEmulator> ecf;
    std::unique_ptr<fiscal::FiscalPrinter> impressora;
    ServicosComandos servicosComandos;
    QList<payment::EntradaPagamento> pagamentos;
    QList<std::optional<payment::Campo>> teclasRapidas;
    // Each test may set this before pressing the payment key to simulate a completed payment.
    std::optional<payment::Resultado_Pagamento> respostaPagamento; // none: cancelled
    QPointer<Venda> venda;
    QLineEdit *produto = nullptr;
};

} // namespace pdv::test
