// tef-sim: the card payment client simulated through its files, for demos
// and tests. It watches one installation folder and answers every request.
//
//   tef-sim --folder DIR [--mode approve[,refuse,...]] [--late MS] [--poll MS]
//           [--log FILE] [--network NAME]
//
// Modes (one per transaction request, the last repeats): see --help.
#include "card/sim/tefsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// Written only by the signal handler, where setting a sig_atomic_t flag is all it does; the Qt
// loop polls it.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

} // namespace

// Exit codes: 2 for a missing folder or an unknown mode, 1 when the simulator cannot start, 3 when
// it dies, otherwise the event loop's own code.
int main(int argc, char **argv)
{
    using namespace pdv::card::sim;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tef-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Card payment client simulator. Modes: ")
                                     + modeNames().join(QStringLiteral(", ")));
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("The installation folder (holds Req and resp)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("Comma-separated modes, one per transaction."),
                                  QStringLiteral("MODES"), QStringLiteral("approve"));
    const QCommandLineOption late(QStringLiteral("late"), QStringLiteral("Delay of the late modes, in ms."),
                                  QStringLiteral("MS"), QStringLiteral("2000"));
    const QCommandLineOption poll(QStringLiteral("poll"), QStringLiteral("Poll interval, in ms."), QStringLiteral("MS"),
                                  QStringLiteral("50"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Event log (default DIR/tef-sim.log)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption network(QStringLiteral("network"), QStringLiteral("Card network name."),
                                     QStringLiteral("NAME"), QStringLiteral("REDE SIMULADA"));
    parser.addOptions({folder, mode, late, poll, log, network});
    parser.process(app);

    if (!parser.isSet(folder)) {
        std::fprintf(stderr, "tef-sim: --folder is required\n");
        return 2;
    }
    SimOptions options;
    // The list is emptied so the parsed names replace any default; if no names remain, as with
    // "--mode ,", the simulator falls back to approve.
    options.modes.clear();
    for (const QString &name : parser.value(mode).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto m = modeFromName(name);
        if (!m) {
            std::fprintf(stderr, "tef-sim: unknown mode %s\n", qPrintable(name));
            return 2;
        }
        options.modes << *m;
    }
    // A number that does not parse gives 0; the simulator still polls at least every 1 ms.
    options.lateMs = parser.value(late).toInt();
    options.pollMs = parser.value(poll).toInt();
    options.logPath = parser.value(log);
    options.network = parser.value(network);

    // The folder is used as given; start creates Req and resp inside it.
    TefSimulator simulator(parser.value(folder), options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "tef-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("tef-sim: answering in %s (log %s)\n", qPrintable(simulator.folder()), qPrintable(simulator.logPath()));
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The handler cannot call into Qt, so a timer checks the flag every 100 ms and quits the loop.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &app, []() {
        if (g_stop)
            QCoreApplication::quit();
    });
    stopCheck.start(100);
    // A client that dies stays dead: the process ends without tidying up.
    QObject::connect(&simulator, &TefSimulator::died, &app, []() { QCoreApplication::exit(3); });

    const int rc = app.exec();
    // Only a normal quit stops the simulator here, which removes its activity file; after died the
    // code is 3 and this step is skipped.
    if (rc == 0)
        simulator.stop();
    return rc;
}
