#pragma once

#include "admin/senhaentrada.h"
#include "platform/clock.h"

#include <QStringList>
#include <QTextStream>

namespace pdv::admin {

// Exit codes of pdv-admin.
enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };

// Runs one pdv-admin command line (the arguments after the program name):
//   [--settings FILE] [--base DIR] VERB ...
// Results go to `out`, errors to `err`; the return value is the exit code.
// A command that sets a password and was given no --password asks
// `readPassword` (pdv-admin: lerSenhaDaEntrada); without one, --password is
// required.
int runAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err, const Clock &clock,
             const LeitorSenha &readPassword = {});

QString usageText();

} // namespace pdv::admin
