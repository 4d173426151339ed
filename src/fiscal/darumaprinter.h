/*
 * Wraps a Daruma32 library object, held by value, as a FiscalPrinter. The overrides cover the
 * coupon, item, payment, reading, linked-voucher and managerial-report operations. The library
 * object can also be reached directly through lib(). The printer's call log is the list of call
 * texts the library has recorded.
 */
#pragma once

// "Daruma FS345" over Daruma32. Besides the common operations, the card
// receipts use VerificaImpressoraLigada and the status bytes (lib()).

#include "fiscal/daruma32.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class DarumaPrinter : public FiscalPrinter {
public:
    DarumaPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    // Returns the owned library object by reference. It lives exactly as long as this printer, so
    // a caller must not keep the reference past the printer's lifetime.
    Daruma32 &lib() { return m_lib; }
    QStringList callLog() const override { return m_lib.callTexts(); }

    FiscalResult Reseta_Impressora() override;
    FiscalResult Flags_Fiscais() override;
    FiscalResult Abertura_Cupom(Phase phase, const data::ClienteCupom &customer = {}) override;
    FiscalResult Vende_Item(const FiscalItem &item, Phase phase) override;
    FiscalResult Cancela_Item(int item, const FiscalItem &info = {}) override;
    FiscalResult Cancela_Cupom(CancelScope scope) override;
    FiscalResult Inicia_Fechamento(QChar kind, double value) override;
    FiscalResult Efetua_Pagamento(const QString &form, double value) override;
    using FiscalPrinter::Efetua_Pagamento;
    FiscalResult Fecha_Cupom(const QString &footer) override;
    FiscalResult Numero_Cupom(int width = 14) override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;
    FiscalResult Abre_Vinculado(const QString &form, const QString &value, const QString &coo) override;
    FiscalResult Usa_Vinculado(const QString &text) override;
    FiscalResult Fecha_Vinculado() override;
    FiscalResult Relatorio_Gerencial(const QString &text) override;
    FiscalResult Fecha_Relatorio_Gerencial() override;
    FiscalResult Leitura_Memoria_Fiscal(const QDate &from, const QDate &to) override;

    FiscalResult abrirCupomVenda() override;
    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;

    // True while the printer answers.
    bool impressoraLigada() { return m_lib.Daruma_FI_VerificaImpressoraLigada() == 1; }
    FiscalResult check(int code);
    // "I" or blank becomes "II" when printed.
    static QString printedTax(const QString &code);

private:
    // Held by value, so every override and every caller of lib() share this one library state.
    Daruma32 m_lib;
};

} // namespace pdv::fiscal
