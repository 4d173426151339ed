#pragma once
// Diagnostic lines of this library (see platform/logging.h): the program's start-up steps.

#include <QLoggingCategory>

namespace pdv::app {

Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace pdv::app
