// pdv: the checkout program.
//   pdv [--settings FILE] [--base DIR] [vb]
#include "app/screens.h"
#include "shell/startup.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pdv"));
    QApplication::setOrganizationName(QStringLiteral("Zelto"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return pdv::shell::executarPdv(QApplication::arguments().mid(1), pdv::app::montarPdv);
}
