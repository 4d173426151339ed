// pdv-admin: creates and fills the terminal's database, manages operators
// and the terminal's settings. See admin/admintool.h for the verbs.
#include "admin/admintool.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // The day's report draws pages and charts: with the GUI's fonts, never on
    // a screen, so the tool runs on a server without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdv-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const pdv::SystemClock clock;
    return pdv::admin::runAdmin(app.arguments().mid(1), out, err, clock, pdv::admin::lerSenhaDaEntrada);
}
