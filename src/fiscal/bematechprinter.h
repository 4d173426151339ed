#pragma once

// "Bematech" and "Bematech Térmica" over BEMAFI32. Besides the common
// operations this class offers what the card receipts need: the driver's TEF
// mode, Verificar_Retorno (the status check with its messages), the
// credit-sale voucher and the exchange coupon's item call.

#include "fiscal/bemafi32.h"
#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

class BematechPrinter : public FiscalPrinter {
public:
    BematechPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config);

    Bemafi32 &lib() { return m_lib; }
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
    FiscalResult Abrir_Gaveta() override;
    FiscalResult LeituraX() override;
    FiscalResult ReducaoZ() override;
    FiscalResult Sangria(double value) override;
    FiscalResult Suprimento(double value) override;
    FiscalResult Abre_Vinculado(const QString &form, const QString &value, const QString &coo) override;
    FiscalResult Usa_Vinculado(const QString &text) override;
    FiscalResult Fecha_Vinculado() override;
    FiscalResult Relatorio_Gerencial(const QString &text) override;
    FiscalResult Fecha_Relatorio_Gerencial() override;
    FiscalResult Leitura_Memoria_Fiscal(const QDate &from, const QDate &to) override;
    FiscalResult Imprime_Cheque(const QString &typedValue) override;

    FiscalResult abrirCupomVenda() override;
    FiscalResult Fechamento_Fiscal(const ClosingInput &in) override;
    FiscalResult Imprimir_Gerencial(const QString &text, bool tef) override;
    FiscalResult Imprimir_Vinculado(const QString &form, const QString &value, const QString &coo,
                                    const QString &text) override;
    FiscalResult Contra_Vale(double value, const ClosingInput &in = {}) override;
    FiscalResult numeroCupomVenda() override;

    // --- for the card receipts and the exchange coupon ---
    FiscalResult IniciaModoTEF();
    FiscalResult FinalizaModoTEF();
    // True when the command whose library result is `code` succeeded; shows
    // the printer's status bits otherwise, leaving TEF mode (see .cpp).
    bool Verificar_Retorno(int code);
    // The exchange coupon's item: Bematech_FI_VendeItem with the first 30
    // characters of the name and "II" for exempt codes.
    FiscalResult Vende_Item_Troca(const FiscalItem &item);
    // The credit-sale voucher text of a closing (installments, contract).
    QString textoCrediario(const ClosingInput &in) const;
    // Prints it as a voucher linked to the "Cliente" payment, or as a
    // managerial report (after a card sale).
    FiscalResult imprimirCrediario(const QString &text, double creditValue, bool asReport);

    // The result of a library call: the code, then the printer's status.
    FiscalResult check(int code);
    // The operator's text of the status bytes (one line per set bit).
    static QString statusText(int st1, int st2);

    // Most Bematech rules put the tax code through this at registration
    // (a code containing I, or blank, becomes "I1").
    static QString translateTax(const QString &code);

private:
    bool plainModel() const { return model() == FiscalModel::Bematech; }
    bool termica() const { return model() == FiscalModel::BematechTermica; }
    FiscalResult printBlocks(const QString &text, bool voucher, bool tef, const QString &form, const QString &value,
                             const QString &coo);
    FiscalResult closingItems(const ClosingInput &in);
    FiscalResult closingPayments(const ClosingInput &in, QStringList &footerLines, QString &crediario);
    FiscalResult verifyClosed();

    Bemafi32 m_lib;
};

} // namespace pdv::fiscal
