/*
 * Turns the stored model text into a concrete FiscalPrinter, and performs the one-time connection
 * opening for the models that have one. createFiscalPrinter falls back to NoFiscalPrinter both for
 * unknown models and for a library-driven model with no services.ecf, so callers always receive an
 * object. openAtStartup picks the open call from the printer's dynamic type.
 */
#include "fiscal/fiscalfactory.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/coriscoprinter.h"
#include "fiscal/darumaprinter.h"
#include "fiscal/ecf32mprinter.h"
#include "fiscal/elgintermicaprinter.h"
#include "fiscal/schalterprinter.h"
#include "fiscal/swedaprinter.h"

namespace pdv::fiscal {

std::unique_ptr<FiscalPrinter> createFiscalPrinter(const QString &modelText, const FiscalServices &services,
                                                   const FiscalConfig &config)
{
    const FiscalModelId id = fiscalModelOf(modelText);
    // The library models drive the emulated printer; without one there is
    // no device to talk to.
    const bool needsEcf = id.model != FiscalModel::None && id.model != FiscalModel::Sweda;
    // A recognised model such as Bematech then becomes a NoFiscalPrinter, still carrying the
    // parsed id.
    if (needsEcf && !services.ecf)
        return std::make_unique<NoFiscalPrinter>(id, services, config);
    switch (id.model) {
    case FiscalModel::Bematech:
    case FiscalModel::BematechTermica:
        return std::make_unique<BematechPrinter>(id, services, config);
    case FiscalModel::Daruma:
        return std::make_unique<DarumaPrinter>(id, services, config);
    case FiscalModel::ElginTermica:
        return std::make_unique<ElginTermicaPrinter>(id, services, config);
    // Elgin and Digiarte share Ecf32mPrinter, while ElginTermica has its own class.
    case FiscalModel::Elgin:
    case FiscalModel::Digiarte:
        return std::make_unique<Ecf32mPrinter>(id, services, config);
    case FiscalModel::Schalter:
        return std::make_unique<SchalterPrinter>(id, services, config);
    case FiscalModel::Sweda:
        return std::make_unique<SwedaPrinter>(id, services, config);
    case FiscalModel::Corisco:
        return std::make_unique<CoriscoPrinter>(id, services, config);
    case FiscalModel::None:
        break;
    }
    return std::make_unique<NoFiscalPrinter>(id, services, config);
}

FiscalResult openAtStartup(FiscalPrinter &printer)
{
    // Only the "Elgin" model opens here; a Digiarte printer is also an Ecf32mPrinter but falls
    // through to unavailable.
    if (auto *p = dynamic_cast<Ecf32mPrinter *>(&printer); p && printer.model() == FiscalModel::Elgin)
        return p->abrirConexao();
    if (auto *p = dynamic_cast<SchalterPrinter *>(&printer))
        return p->abrirConexao();
    if (auto *p = dynamic_cast<CoriscoPrinter *>(&printer))
        return p->abrirConexao();
    // Every other model, NoFiscalPrinter included, gets unavailable.
    return FiscalResult::unavailable();
}

} // namespace pdv::fiscal
