#pragma once

// Stand-in of dll32phi (Schalter), with the maker's function names.
// Results: 0 done; 1 no answer; 2 end of paper; 3 refused in this state;
// 4 invalid parameter; 90 (ecfCancDoc only) a sale is open, cancel it with
// ecfCancVenda. Values: item price nine digits (seven + cents), other values
// ten digits (eight + cents), quantity "000,000".
// Payment forms as programmed in the emulated printer: "00" and "01"
// Dinheiro, "02" Cheque, "03" Cartao, "04" Ticket/Cliente. Tax position
// "00" is programmed as exempt.

#include "fiscal/vendorlibrary.h"

namespace pdv::fiscal {

class Dll32phi : public VendorLibrary {
public:
    static constexpr int kOk = 0;
    static constexpr int kNoAnswer = 1;
    static constexpr int kPaperOut = 2;
    static constexpr int kRefused = 3;
    static constexpr int kInvalidParameter = 4;
    static constexpr int kSaleOpen = 90;

    explicit Dll32phi(EcfEmulator &ecf) : VendorLibrary(ecf) {}

    int ChangePort(int port);
    int ecfImpCab(int mode);
    int ecfVendaItem3dVB(const QString &code, const QString &description, const QString &quantity, const QString &price,
                         const QString &tax, const QString &unit, const QString &decimals);
    int ecfCancItemDef(const QString &item, const QString &text);
    int ecfCancVenda(const QString &operatorName);
    int ecfCancDoc(const QString &operatorName);
    int ecfLineFeed(int mode, int lines);
    int ecfSubTotal();
    int ecfCancAcresDescSubTotal(int a, int b, const QString &text, const QString &value);
    int ecfPagamento(int mode, const QString &form, const QString &value, int d);
    // Ends the open transaction (coupon, report or voucher) with a message.
    int ecfFimTrans(const QString &text);
    int ecfImpLinha(const QString &text);
    int ecfLeituraX(const QString &operatorName);
    int ecfReducaoZ(const QString &operatorName);
    // Managerial report and linked voucher (card receipts). The voucher's
    // document number is the program's (not a COO); it goes with the last
    // coupon.
    int ecfRelatorioGerencial(const QString &operatorName);
    int ecfAbreVinculado(const QString &document, const QString &kind, const QString &value);

    int port() const { return m_port; }
    static QString formName(const QString &form);

private:
    int command(const char *name, const QStringList &args, const std::function<EcfReply()> &run);
    int invalid(const char *name, const QStringList &args);
    int m_port = 0;
};

} // namespace pdv::fiscal
