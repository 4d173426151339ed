#pragma once

#include "card/print/receiptlines.h"
#include "card/transaction.h"

#include <memory>

namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::card {

// The card receipt routine of the fiscal printer's model
// (fiscal::Capabilities::cardReceipt), for the window whose card flow
// prints it:
//   Bematech                        -> BematechCardReceiptPrinter
//   Daruma                          -> DarumaCardReceiptPrinter
//   Sweda                           -> SwedaCardReceiptPrinter
//   Dll32phi                        -> SchalterCardReceiptPrinter (dll32phi)
//   OwnOperations                   -> SchalterCardReceiptPrinter on that
//                                      model's own operations, for a sale
//                                      and the administrative functions;
//                                      nullptr for a receivable paid by card
//                                      (that window has no routine for them:
//                                      the card must not be taken there)
// nullptr also for a printer without a driver: the terminal prints its card
// receipts on the text printer.
std::unique_ptr<CardReceiptPrinter> fiscalReceiptPrinterFor(fiscal::FiscalPrinter &printer, CardFlowKind flow,
                                                            ReceiptServices services);

} // namespace pdv::card
