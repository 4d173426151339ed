/*
 * Builds a terminal the way the program does and adds helpers that drive its fiscal side. SetUp
 * points the driver ini setting into the test's temporary folder and logs operator "12" ("MARIA")
 * into the session. abrir then runs fiscalui::registrar on the fixture's context, screen registry
 * and hooks. It keeps the returned FiscalSession, and builds, shows and loads the main window.
 * ecf() reaches the emulated printer through that session, so it is usable only after abrir.
 * TearDown closes visible top-level widgets and destroys the window before the base teardown.
 */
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
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "modal.h"
#include "shell/terminaltest.h"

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
class FiscalUiTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        // Nothing is written to settings or session once the base fixture skipped or failed
        // fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Stored before any registration, so code reading this key finds a path under the test's
        // folder; escreverIni writes that file and tests may delete it. sync flushes the value to
        // the store.
        settings->setValue(QStringLiteral("Bemafi32_INI"), iniPath());
        settings->sync();
        // The abbreviation is what the printer's config carries as operatorName, as the start-up
        // test checks.
        sessao.operador = QStringLiteral("12");
        sessao.abreviacao = QStringLiteral("MARIA");
    }

    void TearDown() override
    {
        // Modal screens or message boxes a failed test left open are closed before the window they
        // may sit on is destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // The window was built on ctx, so it goes before the base fixture's teardown.
        janela.reset();
        TerminalTest::TearDown();
    }

    void modelo(const QString &impressora)
    {
        // Only terminal 1's row changes; the model is read when registrar and the load run, so
        // tests call this before abrir.
        run(QStringLiteral("UPDATE Configuracoes_PDV SET Impressora_Fiscal = ? WHERE Numero_PDV = 1"), {impressora});
    }

    // The program's registrations, the main window and its load.
    shell::MainWindow &abrir()
    {
        // Installs the fiscal screens and hooks into the shared registry and hooks; the returned
        // session owns the emulator reached by ecf().
        sessaoFiscal = fiscalui::registrar(ctx, telas, hooks);
        janela = std::make_unique<shell::MainWindow>(ctx);
        janela->setEncerrar([] {});
        janela->resize(1024, 700);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // A failed load is recorded but the window is still returned, so the test can go on.
        EXPECT_TRUE(janela->carregar());
        return *janela;
    }

    // sessaoFiscal is null until abrir has run.
    fiscal::EcfEmulator &ecf() { return sessaoFiscal->ecf(); }

    QString iniPath() const { return tempPath(QStringLiteral("bema/bemafi32.ini")); }
    // The Bematech driver's file, dated `quando`.
    void escreverIni(const QDateTime &quando, const QByteArray &conteudo = defaultIni())
    {
        // The ini sits in a subfolder that may not exist yet.
        QDir().mkpath(QFileInfo(iniPath()).absolutePath());
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        // Reopened after the write was closed and flushed, so the modification time set next is
        // not replaced by the data write.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
    // Three parameters in two sections: Porta in Sistema, porta and Path in MFD; the panel test
    // relies on that count and on the two port keys.
    static QByteArray defaultIni()
    {
        return "; BemaFI32\r\n[Sistema]\r\nPorta=COM1\r\n;  Versao 5.0 BEMA  "
               "\r\n\r\n[MFD]\r\nporta=COM2\r\nPath=C:\\\r\n";
    }
    QString lerArquivo(const QString &caminho) const
    {
        QFile f(caminho);
        // A missing or unreadable file gives an empty string, so an absent log compares as empty.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    std::shared_ptr<fiscal::FiscalSession> sessaoFiscal;
    std::unique_ptr<shell::MainWindow> janela;
};

} // namespace pdv::test
