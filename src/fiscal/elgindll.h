#pragma once

// Stand-in of Elgin.dll (Elgin thermal printers), with the maker's function
// names. Results: 1 done; 0 the printer refused (its code and text are read
// with Elgin_RetornoImpressora); -27 status other than 6,0,0 (paper out, NAK);
// -5 the port could not be opened (no answer); -4 Elgin.ini missing (only by
// injection); -2 invalid parameter.
// Payment forms as programmed in the emulated printer: "-2" Dinheiro,
// "00" Cheque, "04" Cartao, "03" Cliente, "02" Ticket.

#include "fiscal/vendorlibrary.h"

namespace pdv::fiscal {

class ElginDll : public VendorLibrary {
public:
    static constexpr int kOk = 1;
    static constexpr int kRefused = 0;
    static constexpr int kStatus = -27;
    static constexpr int kPort = -5;
    static constexpr int kIniMissing = -4;
    static constexpr int kInvalidParameter = -2;

    explicit ElginDll(EcfEmulator &ecf) : VendorLibrary(ecf) {}

    int Elgin_AbreCupom(const QString &cpf);
    int Elgin_VendeItem(const QString &code, const QString &description, const QString &tax, const QString &unit,
                        const QString &quantity, int priceDecimals, const QString &unitPrice,
                        const QString &discountKind, const QString &discount);
    int Elgin_CancelaItemGenerico(const QString &item);
    int Elgin_CancelaCupom();
    int Elgin_AcrescimoDescontoSubtotalMFD(const QString &kind, const QString &valueKind, const QString &value);
    int Elgin_EfetuaFormaPagamento(const QString &form, const QString &value);
    int Elgin_TerminaFechamentoCupom(const QString &footer);
    int Elgin_LeituraX();
    int Elgin_ReducaoZ(const QString &date, const QString &time);
    // The printer's last error: its number and text. Answers 1.
    int Elgin_RetornoImpressora(int &code, QString &text);

    static QString formName(const QString &form);

private:
    int command(const char *name, const QStringList &args, const std::function<EcfReply()> &run);
    int invalid(const char *name, const QStringList &args);

    int m_lastCode = 0;
    QString m_lastText;
};

} // namespace pdv::fiscal
