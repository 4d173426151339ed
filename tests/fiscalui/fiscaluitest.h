#pragma once

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalsession.h"
#include "fiscalui/montagem.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/hooks.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"

#include "schemadbtest.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <memory>

namespace pdv::test {

// A terminal put together as the program does it (the fiscal work's
// registrations on the shell), on a database with the whole schema and an
// emulated printer whose files live in the test's folder.
class FiscalUiTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        settings->applyStartupDefaults();
        const QString local = config().engine == data::Engine::SQLite ? config().file : config().location;
        settings->setValue(QStringLiteral("N_Banco"), local);
        settings->setValue(QStringLiteral("N_Banco_Servidor"), local);
        settings->setValue(QStringLiteral("Bemafi32_INI"), iniPath());
        settings->sync();
        sessao.operador = QStringLiteral("12");
        sessao.abreviacao = QStringLiteral("MARIA");

        ctx.db = &db();
        ctx.settings = settings.get();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        ctx.waiter = &waiter;
        ctx.host = &host;
        ctx.hooks = &hooks;
        ctx.telas = &telas;
        ctx.abrirAjuda = [](QWidget *, const QString &, const QString &, bool) {};
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        janela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SchemaDbTest::TearDown();
    }

    void modelo(const QString &impressora)
    {
        run(QStringLiteral("UPDATE Configuracoes_PDV SET Impressora_Fiscal = ? WHERE Numero_PDV = 1"), {impressora});
    }

    // The program's registrations, the main window and its load.
    shell::MainWindow &abrir()
    {
        sessaoFiscal = fiscalui::registrar(ctx, telas, hooks);
        janela = std::make_unique<shell::MainWindow>(ctx);
        janela->setEncerrar([] {});
        janela->resize(1024, 700);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(janela->carregar());
        return *janela;
    }

    fiscal::EcfEmulator &ecf() { return sessaoFiscal->ecf(); }

    QString iniPath() const { return tempPath(QStringLiteral("bema/bemafi32.ini")); }
    // The Bematech driver's file, dated `quando`.
    void escreverIni(const QDateTime &quando, const QByteArray &conteudo = defaultIni())
    {
        QDir().mkpath(QFileInfo(iniPath()).absolutePath());
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
    static QByteArray defaultIni()
    {
        return "; BemaFI32\r\n[Sistema]\r\nPorta=COM1\r\n;  Versao 5.0 BEMA  \r\n\r\n[MFD]\r\nporta=COM2\r\nPath=C:\\\r\n";
    }
    QString lerArquivo(const QString &caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Runs `acao` once the next modal window is up (inside its own loop);
    // each pass is one turn of the event loop, not a timed wait.
    static void quandoModal(std::function<void(QWidget *)> acao)
    {
        auto *timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [timer, acao] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                acao(w);
            }
        });
        timer->start();
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    RecordingWaiter waiter;
    FixedHostInfo host{QStringLiteral("CAIXA - 01")};
    data::Sessao sessao;
    shell::ShellHooks hooks;
    shell::ScreenRegistry telas;
    shell::AppContext ctx;
    std::shared_ptr<fiscal::FiscalSession> sessaoFiscal;
    std::unique_ptr<shell::MainWindow> janela;
};

} // namespace pdv::test
