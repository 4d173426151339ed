#pragma once

// "Corisco" over the maker's printer component, created once per run.

#include "fiscal/corisco.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class CoriscoPrinter : public FiscalPrinter {
public:
    CoriscoPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    CoriscoComponent &component() { return m_component; }
    QStringList callLog() const override { return m_component.callTexts(); }

    // Opens the port at start-up (Abrir_Porta(Porta_Com)).
    FiscalResult abrirConexao();

    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    // Cancels by product code and item total (`info`).
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    FiscalResult Fecha_Cupom(const QString &footer) override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;
    // No discount and no payments are sent: the component closes alone.
    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;

private:
    FiscalResult check(int code);
    CoriscoComponent m_component;
};

} // namespace pdv::fiscal
