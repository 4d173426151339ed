#pragma once

// "Sweda": the fiscal operations over the command-string driver (sweda.h).
// The driver shows its own messages; the results say what happened.

#include "fiscal/fiscalprinter.h"
#include "fiscal/swecf.h"
#include "fiscal/sweda.h"

namespace pdv::fiscal {

class SwedaPrinter : public FiscalPrinter {
public:
    SwedaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    Sweda &driver() { return m_driver; }
    Swecf &lib() { return m_lib; }
    QStringList callLog() const override { return m_lib.calls(); }
    QString paymentForm(PaymentKind kind) const override;

    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    // The discount on the subtotal (the model has no surcharge command).
    FiscalResult Inicia_Fechamento(QChar kind, double value) override;
    FiscalResult Efetua_Pagamento(const QString &form, double value) override;
    using FiscalPrinter::Efetua_Pagamento;
    // The closing command without customer or installments.
    FiscalResult Fecha_Cupom(const QString &footer) override;
    FiscalResult Abrir_Gaveta() override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;

    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;

private:
    int port() const { return std::max(1, m_config.portaCom); }
    Swecf m_lib;
    Sweda m_driver;
};

} // namespace pdv::fiscal
