#pragma once

// Passwords for pdv-admin without putting them on the command line (where
// every user of the machine sees them in the process list).

#include "platform/result.h"

#include <QString>

#include <functional>

namespace pdv::admin {

// Asks for the password of a command that was given no --password. `prompt`
// names what the password is for.
using LeitorSenha = std::function<Result<QString>(const QString &prompt)>;

// Standard input as pdv-admin reads it: a terminal gets the prompt on
// standard error and the password typed twice with echo off; anything else
// (a pipe, a file) gives one line, its line break removed.
Result<QString> lerSenhaDaEntrada(const QString &prompt);

} // namespace pdv::admin
