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
    using fiscal::FiscalModel;
    switch (printer.model()) {
    case FiscalModel::Bematech:
    case FiscalModel::BematechTermica:
        if (auto *p = dynamic_cast<fiscal::BematechPrinter *>(&printer))
            return std::make_unique<BematechCardReceiptPrinter>(*p, services);
        break;
    case FiscalModel::Daruma:
        if (auto *p = dynamic_cast<fiscal::DarumaPrinter *>(&printer))
            return std::make_unique<DarumaCardReceiptPrinter>(*p, services);
        break;
    case FiscalModel::Sweda:
        if (auto *p = dynamic_cast<fiscal::SwedaPrinter *>(&printer))
            return std::make_unique<SwedaCardReceiptPrinter>(*p, services);
        break;
    case FiscalModel::Schalter:
        return std::make_unique<SchalterCardReceiptPrinter>(printer, services);
    default:
        break;
    }
    if (flow == CardFlowKind::Receivable)
        return nullptr;
    return std::make_unique<SchalterCardReceiptPrinter>(printer, services);
}

} // namespace pdv::card
