#pragma once
// Diagnostic lines of this library (see platform/logging.h): the pump
// controller's files that could not be imported, and why.

#include <QLoggingCategory>

namespace pdv::posto {

Q_DECLARE_LOGGING_CATEGORY(lcPosto)

} // namespace pdv::posto
