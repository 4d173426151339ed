/*
 * Defines the device category. Each Device or Timeout error gets one warning line there, with its
 * code appended when the code is nonzero.
 */
#include "platform/logging.h"

#include "platform/result.h"

namespace pdv {

Q_LOGGING_CATEGORY(lcDevice, "pdv.device")

namespace detail {

void logError(const Error &error)
{
    if (error.kind == Error::Kind::Device || error.kind == Error::Kind::Timeout)
        qCWarning(lcDevice).noquote() << error.message << (error.code ? QString::number(error.code) : QString());
}

} // namespace detail

} // namespace pdv
