/*
 * Works out the settings file and the base folder from the command line. Values start at the
 * per-user defaults from Qt's standard locations, and each option found replaces one of them.
 * Arguments that are not these options pass through in order.
 */
#include "platform/apppaths.h"

#include <QDir>
#include <QStandardPaths>

namespace pdv {

QString AppPaths::defaultSettingsFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("zelto-pdv/pdv.ini"));
}

QString AppPaths::defaultBaseDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dir).filePath(QStringLiteral("zelto-pdv"));
}

bool AppPaths::fromArguments(const QStringList &args, AppPaths &out, QString &error)
{
    // The outputs are reset first, so a call never keeps values from an earlier parse, and options
    // given later win over earlier ones.
    out.settingsFile = defaultSettingsFile();
    out.baseDir = defaultBaseDir();
    out.rest.clear();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--settings") || a == QLatin1String("--base")) {
            // A trailing "--settings" or "--base" with nothing after it fails, and out keeps
            // whatever was filled in up to that point.
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 precisa de um valor").arg(a);
                return false;
            }
            // Relative values are resolved against the current working directory. The ++i consumes
            // the value, so it is never seen as an argument of its own.
            const QString v = QDir::cleanPath(QDir::current().absoluteFilePath(args.at(++i)));
            (a == QLatin1String("--settings") ? out.settingsFile : out.baseDir) = v;
        } else if (a.startsWith(QLatin1String("--settings="))) {
            // 11 is the length of "--settings=", so only the value after the sign is kept.
            out.settingsFile = QDir::current().absoluteFilePath(a.mid(11));
        } else if (a.startsWith(QLatin1String("--base="))) {
            // 7 is the length of "--base=".
            out.baseDir = QDir::current().absoluteFilePath(a.mid(7));
        } else {
            out.rest << a;
        }
    }
    return true;
}

} // namespace pdv
