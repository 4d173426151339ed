#pragma once
// Diagnostic lines. Each library logs under its own category "pdv.<folder>"
// (declared in its folder's logging.h), so a failure in the field leaves a
// line saying where it came from; QT_LOGGING_RULES turns them on and off
// ("pdv.fiscal.debug=true"). Warnings are on by default.
//
// This one: the machine's devices (serial ports, printers' files, waits that
// ran out). Every Error of kind Device or Timeout writes a line here.

#include <QLoggingCategory>

namespace pdv {

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

} // namespace pdv
