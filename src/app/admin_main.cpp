// pdv-admin: creates and fills the terminal's database, manages operators
// and the terminal's settings. See admin/admintool.h for the verbs.
#include "admin/admintool.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdv-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const pdv::SystemClock clock;
    return pdv::admin::runAdmin(app.arguments().mid(1), out, err, clock, pdv::admin::lerSenhaDaEntrada);
}
