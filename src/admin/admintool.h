#pragma once

#include "platform/clock.h"

#include <QStringList>
#include <QTextStream>

namespace pdv::admin {

// Exit codes of pdv-admin.
enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };

// Runs one pdv-admin command line (the arguments after the program name):
//   [--settings FILE] [--base DIR] VERB ...
// Results go to `out`, errors to `err`; the return value is the exit code.
int runAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err, const Clock &clock);

QString usageText();

} // namespace pdv::admin
