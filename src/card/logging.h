#pragma once
// Diagnostic lines of this library (see platform/logging.h): the card payment client: flows that end without a charge
// settled, files that cannot be written.

#include <QLoggingCategory>

namespace pdv::card {

Q_DECLARE_LOGGING_CATEGORY(lcCard)

} // namespace pdv::card
