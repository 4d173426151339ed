#pragma once

#include <QString>
#include <QStringList>

namespace pdv {

// Where this terminal keeps its settings file and its base folder (the
// folder that stands where the program's own directory stood: database,
// fiscal files, journals, printer output, card-client folders).
struct AppPaths {
    QString settingsFile;
    QString baseDir;
    QStringList rest; // arguments that are not ours, in order

    // `--settings FILE` and `--base DIR`, both optional; missing ones take
    // the user's configuration and data folders. An option without its value
    // is an error.
    static bool fromArguments(const QStringList &args, AppPaths &out, QString &error);
    static QString defaultSettingsFile();
    static QString defaultBaseDir();
};

} // namespace pdv
