#pragma once

// "Elgin" (and the older name "digiarte") over ECF32M. Every call is
// followed by Obter_Retorno, which polls the library while it answers -97
// ("no answer yet") - at most kMaxPolls times, then the printer is taken
// for not answering.

#include "fiscal/ecf32m.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class Ecf32mPrinter : public FiscalPrinter {
public:
    static constexpr int kMaxPolls = 200;
    static constexpr int kPollWaitMs = 50;
    // The most one-cent top-ups the closing sends while the printer says
    // the payment is incomplete (rounding, never a real shortfall).
    static constexpr int kMaxCentTopUps = 100;

    Ecf32mPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    Ecf32m &lib() { return m_lib; }
    QStringList callLog() const override { return m_lib.callTexts(); }
    QString paymentForm(PaymentKind kind) const override;

    // Opens the library at start-up (OpenCif).
    FiscalResult abrirConexao();

    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    // The value is a discount; a surcharge cannot be sent on this model.
    FiscalResult Inicia_Fechamento(QChar kind, double value) override;
    FiscalResult Efetua_Pagamento(const QString &form, double value) override;
    using FiscalPrinter::Efetua_Pagamento;
    FiscalResult Fecha_Cupom(const QString &footer) override;
    FiscalResult Abrir_Gaveta() override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;
    FiscalResult Abre_Vinculado(const QString &form, const QString &value, const QString &coo) override;
    FiscalResult Usa_Vinculado(const QString &text) override;
    FiscalResult Fecha_Vinculado() override;

    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;
    FiscalResult Contra_Vale(double value, const ClosingInput &in = {}) override;
    FiscalResult Termo_Compromisso(const ClosingInput &in);

    // The printer's answer to the last call (bounded polling).
    int Obter_Retorno();
    static QString translateTax(const QString &code);

private:
    bool digiarte() const { return model() == FiscalModel::Digiarte; }
    FiscalResult result(int code);
    FiscalResult pay(const QString &form, const QString &value15, int mode);
    FiscalResult voucher(const QStringList &lines, int waitAfter);

    Ecf32m m_lib;
};

} // namespace pdv::fiscal
