#pragma once

// "Elgin Térmica" over Elgin.dll.

#include "fiscal/elgindll.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class ElginTermicaPrinter : public FiscalPrinter {
public:
    ElginTermicaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    ElginDll &lib() { return m_lib; }
    QStringList callLog() const override { return m_lib.callTexts(); }
    QString paymentForm(PaymentKind kind) const override;

    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    // Sends nothing for a zero value: the model has no "no adjustment" call.
    FiscalResult Inicia_Fechamento(QChar kind, double value) override;
    FiscalResult Efetua_Pagamento(const QString &form, double value) override;
    using FiscalPrinter::Efetua_Pagamento;
    FiscalResult Fecha_Cupom(const QString &footer) override;
    // Their results carry the printer's message and title (Mostrar_Retorno_Termica).
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;

    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;

    // The operator's text of a result: what Mostrar_Retorno_Termica shows.
    FiscalResult Mostrar_Retorno_Termica(int code);
    static QString translateTax(const QString &code);

private:
    FiscalResult check(int code);
    ElginDll m_lib;
};

} // namespace pdv::fiscal
