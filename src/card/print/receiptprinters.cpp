/*
 * Picks the receipt routine for a fiscal printer from its capabilities. Each named routine needs
 * the printer object to be of the matching class. When that cast fails, the choice falls through
 * to the same fallback used for OwnOperations and None.
 */
#include "card/print/receiptprinters.h"

#include "card/print/bematechreceiptprinter.h"
#include "card/print/darumareceiptprinter.h"
#include "card/print/schalterreceiptprinter.h"
#include "card/print/swedareceiptprinter.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/darumaprinter.h"
#include "fiscal/swedaprinter.h"

namespace pdv::card {

std::unique_ptr<CardReceiptPrinter> fiscalReceiptPrinterFor(fiscal::FiscalPrinter &printer, CardFlowKind flow,
                                                            ReceiptServices services)
{
    if (!printer.hasDriver())
        return nullptr;
    using fiscal::CardReceiptRoutine;
    switch (printer.capabilities().cardReceipt) {
    case CardReceiptRoutine::Bematech:
        if (auto *p = dynamic_cast<fiscal::BematechPrinter *>(&printer))
            return std::make_unique<BematechCardReceiptPrinter>(*p, services);
        break;
    case CardReceiptRoutine::Daruma:
        if (auto *p = dynamic_cast<fiscal::DarumaPrinter *>(&printer))
            return std::make_unique<DarumaCardReceiptPrinter>(*p, services);
        break;
    case CardReceiptRoutine::Sweda:
        if (auto *p = dynamic_cast<fiscal::SwedaPrinter *>(&printer))
            return std::make_unique<SwedaCardReceiptPrinter>(*p, services);
        break;
    case CardReceiptRoutine::Dll32phi:
        // Takes the generic printer; SchalterCardReceiptPrinter checks for a SchalterPrinter
        // itself.
        return std::make_unique<SchalterCardReceiptPrinter>(printer, services);
    case CardReceiptRoutine::OwnOperations:
    case CardReceiptRoutine::None:
        break;
    }
    // Fallback: no routine for a receivable, otherwise the operations-based
    // SchalterCardReceiptPrinter, and this applies to None as well.
    if (flow == CardFlowKind::Receivable)
        return nullptr;
    return std::make_unique<SchalterCardReceiptPrinter>(printer, services);
}

} // namespace pdv::card
