#pragma once

// "Schalter" over dll32phi. The operator's name (FiscalConfig::operatorName)
// goes with the cancellations and readings.

#include "fiscal/dll32phi.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class SchalterPrinter : public FiscalPrinter {
public:
    SchalterPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    Dll32phi &lib() { return m_lib; }
    QStringList callLog() const override { return m_lib.callTexts(); }
    QString paymentForm(PaymentKind kind) const override;

    // Selects the port at start-up (ChangePort(Porta_Com - 1)).
    FiscalResult abrirConexao();

    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    // Discounts only: the model has no surcharge command.
    FiscalResult Inicia_Fechamento(QChar kind, double value) override;
    FiscalResult Efetua_Pagamento(const QString &form, double value) override;
    using FiscalPrinter::Efetua_Pagamento;
    FiscalResult Fecha_Cupom(const QString &footer) override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;

    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;

private:
    FiscalResult check(int code);
    Dll32phi m_lib;
};

} // namespace pdv::fiscal
