#pragma once
// Diagnostic lines of this library (see platform/logging.h): start-up, login and the main window.

#include <QLoggingCategory>

namespace pdv::shell {

Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace pdv::shell
