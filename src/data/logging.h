#pragma once
// Diagnostic lines of this library (see platform/logging.h): the database: statements that failed (with their SQL,
// never their values).

#include <QLoggingCategory>

namespace pdv::data {

Q_DECLARE_LOGGING_CATEGORY(lcData)

} // namespace pdv::data
