#pragma once

// Building the printer of the configured model.
//
//     auto printer = createFiscalPrinter(config.Impressora_Fiscal(), services, fiscalConfig);
//     FiscalResult opened = openAtStartup(*printer);   // once, at start-up
//
// The model text is the setting Impressora_Fiscal as stored; "<< Nenhuma >>",
// "Sigtron" and any unknown text give a printer whose every operation is
// NotAvailable (nothing is printed, nothing fails).

#include "fiscal/fiscalprinter.h"

#include <memory>

namespace pdv::fiscal {

std::unique_ptr<FiscalPrinter> createFiscalPrinter(const QString &modelText, const FiscalServices &services,
                                                   const FiscalConfig &config);

// The connection set-up some models need once at start-up ("elgin" opens
// its library, "schalter" selects the port, "corisco" opens the port on its
// component). Done, or NotAvailable for the models that need none.
FiscalResult openAtStartup(FiscalPrinter &printer);

// The printer of no model.
class NoFiscalPrinter : public FiscalPrinter {
public:
    NoFiscalPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
        : FiscalPrinter(std::move(model), std::move(services), std::move(config))
    {
    }
    bool hasDriver() const override { return false; }
    FiscalResult abrirCupomVenda() override { return FiscalResult::unavailable(); }
};

} // namespace pdv::fiscal
