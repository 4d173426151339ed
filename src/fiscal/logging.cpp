/*
 * Defines the pdv.fiscal category and writes one warning line, code and text, per failure.
 */
#include "fiscal/logging.h"

#include "fiscal/fiscalresult.h"

namespace pdv::fiscal {

Q_LOGGING_CATEGORY(lcFiscal, "pdv.fiscal")

namespace detail {

void logFailure(const FiscalResult &result)
{
    qCWarning(lcFiscal).noquote() << "falha" << result.code << result.text;
}

} // namespace detail

} // namespace pdv::fiscal
