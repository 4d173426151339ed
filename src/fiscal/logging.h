#pragma once
// Diagnostic lines of this library (see platform/logging.h): the fiscal printers: every refused or unanswered command.

#include <QLoggingCategory>

namespace pdv::fiscal {

Q_DECLARE_LOGGING_CATEGORY(lcFiscal)

} // namespace pdv::fiscal
