#pragma once

#include <QtGlobal>

namespace pdv::fiscal {

// The makers' library stand-ins and the command-string driver can keep
// every call they answer (and every byte sent) for tests to compare. A
// running program would hold a whole day's calls in memory for nothing, so
// they are kept only when PDV_FISCAL_CALL_LOG is set, as the test programs
// do.
inline bool keepCallLog()
{
    return qEnvironmentVariableIsSet("PDV_FISCAL_CALL_LOG");
}

} // namespace pdv::fiscal
