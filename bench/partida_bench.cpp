// Start-up: from launch to the login window shown, and from the login
// (ADMIN, 123456 typed) to the main window loaded and shown, on the demo
// shop with 1 000 and 1 000 000 products (SQLite), beside a bare Qt dialog
// and a bare main window in a process of their own. Each start is a new
// process launched from here, timed from its launch; five of each, the
// median and the slowest printed. Runs offscreen.
//   pdv_partida_bench [--produtos 1000,1000000] [--vezes 5]
#include "benchdata.h"

#include "app/screens.h"
#include "data/pesquisaprodutos.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/freiosenhas.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/startupsequence.h"
#include "shell/supervisordialog.h"
#include "ui/qtprompter.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace pdv;

namespace {

// Wall-clock time, so a stamp written by the parent can be compared with the clock read in the
// child process.
qint64 agora()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Milliseconds since the parent launched this process.
qint64 desdeLancamento()
{
    // PDV_BENCH_T0 is stamped by medir just before it starts the child; with the variable unset,
    // the result is the whole time since the epoch.
    return agora() - qEnvironmentVariable("PDV_BENCH_T0").toLongLong();
}

// One "name=ms" line per phase, flushed at once; medir reads back only lines that begin with
// "login=" or "principal=".
void relatar(const char *nome, qint64 ms)
{
    std::printf("%s=%lld\n", nome, ms);
    std::fflush(stdout);
}

// A bare dialog, then a bare main window, as the program shows its own.
int filhoNu(int argc, char **argv)
{
    // processEvents lets the show be handled before the time is read; "principal" runs from hiding
    // the dialog to the maximized window being handled.
    QApplication app(argc, argv);
    QDialog dialogo;
    dialogo.show();
    QApplication::processEvents();
    relatar("login", desdeLancamento());
    const qint64 t = agora();
    dialogo.hide();
    QMainWindow janela;
    janela.showMaximized();
    QApplication::processEvents();
    relatar("principal", agora() - t);
    return 0;
}

// The program's start-up as executarPdv runs it, with the login typed.
int filhoPdv(int argc, char **argv, const QString &settingsFile, const QString &baseDir)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::QtPrompter prompter;
    SystemHostInfo host;
    SystemClock clock;
    SystemWaiter waiter;
    shell::FreioSenhas freio(waiter);
    shell::StartupSequence inicio(prompter, host);
    // Any early exit returns a non-zero code, and medir treats that as a fatal failure of the
    // whole benchmark.
    if (!inicio.instanciaUnica(baseDir))
        return 1;
    SettingsStore store(settingsFile);
    data::TerminalSettings settings(store, baseDir);
    shell::StartupSequence::lerConfiguracoes(settings);
    std::unique_ptr<data::Database> db = inicio.abrirBanco(settings);
    if (!db)
        return 1;
    data::Sessao sessao;
    sessao.terminal = settings.terminalNumber();
    shell::ShellHooks hooks;
    shell::ScreenRegistry telas;
    // The context is filled in full before montarPdv, which gets it together with the registry and
    // hooks.
    shell::AppContext ctx;
    ctx.db = db.get();
    ctx.settings = &settings;
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.waiter = &waiter;
    ctx.freio = &freio;
    ctx.host = &host;
    ctx.servidor = settings.serverDatabase();
    ctx.hooks = &hooks;
    ctx.telas = &telas;
    app::montarPdv(ctx, telas, hooks);

    qint64 t = 0;
    {
        shell::LoginWindow login(ctx);
        // A zero-delay single shot runs once exec has started the dialog's event loop, so "login"
        // is the time from launch to the login window shown.
        QTimer::singleShot(0, &login, [&] {
            relatar("login", desdeLancamento());
            t = agora();
            // Offscreen, the window is made active before keys reach it.
            login.activateWindow();
            (void)QTest::qWaitForWindowActive(&login, 1000);
            // The focus is looked up again for each call because it moves after Return from the
            // user field to the password field.
            auto foco = [&login] { return login.focusWidget() ? login.focusWidget() : &login; };
            QTest::keyClicks(foco(), QStringLiteral("ADMIN"));
            QTest::keyClick(foco(), Qt::Key_Return);
            QTest::keyClicks(foco(), QStringLiteral("123456")); // the sixth digit logs in
        });
        // Any result other than Accepted ends the child with code 2.
        if (login.exec() != QDialog::Accepted)
            return 2;
    }
    shell::MainWindow janela(ctx);
    shell::SupervisorDialog supervisor(ctx, &janela);
    ctx.supervisor = &supervisor;
    if (!janela.carregar())
        return 3;
    janela.showMaximized();
    QApplication::processEvents();
    // Measured from just before the login was typed, so the login check, the loading and the
    // showing of the main window are all included.
    relatar("principal", agora() - t);
    // Cleared while the supervisor dialog still exists, so the context holds no pointer to it once
    // the locals are destroyed.
    ctx.supervisor = nullptr;
    return 0;
}

// Each child run adds one value to each list, one per phase it reports.
struct Medida {
    QList<qint64> login, principal;
};

// Each run launches this same executable with `args`, rendering offscreen, with the start stamp
// set just before launch. A run that lasts more than ten minutes or exits with a non-zero code
// stops the benchmark.
Medida medir(const QStringList &args, int vezes)
{
    Medida m;
    for (int i = 0; i < vezes; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PDV_BENCH_T0"), QString::number(agora()));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            qFatal("start-up failed (%d): %s", p.exitCode(), p.readAllStandardError().constData());
        // mid(6) and mid(10) skip the "login=" and "principal=" prefixes.
        for (const QByteArray &linha : p.readAllStandardOutput().split('\n')) {
            if (linha.startsWith("login="))
                m.login << linha.mid(6).toLongLong();
            else if (linha.startsWith("principal="))
                m.principal << linha.mid(10).toLongLong();
        }
    }
    return m;
}

// Sorts a copy and takes the element at size / 2. For five runs this is the third, the true
// median. For four runs it is the upper of the two middle values. An empty list prints "-".
QString resumo(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? QStringLiteral("-")
                       : QStringLiteral("median %1 ms, slowest %2 ms").arg(v.at(v.size() / 2)).arg(v.last());
}

void imprimir(const QString &nome, const Medida &m)
{
    std::printf("%-28s launch to login: %-32s login to main window: %s\n", qPrintable(nome),
                qPrintable(resumo(m.login)), qPrintable(resumo(m.principal)));
    std::fflush(stdout);
}

// The demo shop (pdv-admin demo) with products added up to `produtos`.
void prepararLoja(const QTemporaryDir &dir, qint64 produtos, QString &settingsFile, QString &baseDir)
{
    // Runs the PDV_ADMIN tool to make the demo shop, then adds only the products still missing. If
    // the demo already holds `produtos` or more, nothing is generated. A failed count is taken as
    // zero.
    settingsFile = dir.filePath(QStringLiteral("pdv.ini"));
    baseDir = dir.filePath(QStringLiteral("base"));
    QProcess admin;
    admin.start(
        QStringLiteral(PDV_ADMIN),
        {QStringLiteral("--settings"), settingsFile, QStringLiteral("--base"), baseDir, QStringLiteral("demo")});
    if (!admin.waitForFinished(600000) || admin.exitCode() != 0)
        qFatal("pdv-admin demo failed: %s", admin.readAllStandardError().constData());
    SettingsStore store(settingsFile);
    data::TerminalSettings settings(store, baseDir);
    auto db = data::Database::open(settings.localDatabase());
    if (!db)
        qFatal("%s", qPrintable(db.message()));
    auto existentes = (*db)->scalar(QStringLiteral("SELECT count(*) FROM Produto"));
    const qint64 faltam = produtos - (existentes ? data::integerOf(*existentes) : 0);
    if (faltam > 0) {
        // The search table is refreshed only when products were added.
        if (auto g = bench::generateProducts(**db, faltam); !g)
            qFatal("%s", qPrintable(g.message()));
        // As an import does: the products folded for the search by name.
        if (auto s = data::atualizarPesquisaProdutos(**db); !s)
            qFatal("%s", qPrintable(s.message()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The child modes are chosen from the first argument before any application object exists,
    // because each child makes its own QApplication.
    if (args.value(0) == QLatin1String("--filho-nu"))
        return filhoNu(argc, argv);
    if (args.value(0) == QLatin1String("--filho-pdv"))
        return filhoPdv(argc, argv, args.value(1), args.value(2));

    QCoreApplication app(argc, argv);
    QStringList tamanhos{QStringLiteral("1000"), QStringLiteral("1000000")};
    int vezes = 5;
    // A missing value after --vezes gives 0 runs, and each line then prints "-".
    if (const qsizetype i = args.indexOf(QStringLiteral("--produtos")); i >= 0)
        tamanhos = args.value(i + 1).split(QLatin1Char(','));
    if (const qsizetype i = args.indexOf(QStringLiteral("--vezes")); i >= 0)
        vezes = args.value(i + 1).toInt();

    imprimir(QStringLiteral("bare Qt window"), medir({QStringLiteral("--filho-nu")}, vezes));
    // Each size gets its own temporary folder, which is removed at the end of the loop pass.
    for (const QString &t : tamanhos) {
        QTemporaryDir dir;
        QString settingsFile, baseDir;
        prepararLoja(dir, t.toLongLong(), settingsFile, baseDir);
        // The first start brings the database up to date once.
        imprimir(QStringLiteral("pdv, %1 products, first").arg(t),
                 medir({QStringLiteral("--filho-pdv"), settingsFile, baseDir}, 1));
        imprimir(QStringLiteral("pdv, %1 products").arg(t),
                 medir({QStringLiteral("--filho-pdv"), settingsFile, baseDir}, vezes));
    }
    // The bare window is timed again at the end, to compare with the first bare timing.
    imprimir(QStringLiteral("bare Qt window (again)"), medir({QStringLiteral("--filho-nu")}, vezes));
    return 0;
}
