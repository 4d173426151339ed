#pragma once

// Stand-in of ECF32M.dll (Elgin and Digiarte serial printers), with the
// maker's function names. Each call answers 0 when the library took the
// command; the printer's verdict comes afterwards from ObtemRetorno, which
// answers -97 while the printer has not answered yet, then:
//     0  done
//   -58  payment incomplete (the payments do not reach the coupon total)
//    -1  command refused in this state
//    -2  invalid parameter
//    -3  end of paper
//    -4  tax rate not programmed
//   -10  a fiscal coupon is open
//   -11  no document open
//   -12  fiscal day closed or Z reduction pending
//   -13  cancellation not allowed
// A printer that does not answer keeps ObtemRetorno at -97 for good.
// Values are fifteen-digit texts (12,50 -> "000000000001250").
// Payment form "01" is Dinheiro in the emulated printer.
// TotalizarCupom's value is the discount on the subtotal; a value equal to
// the subtotal is the form older firmware (Digiarte) takes for "total
// without adjustment".

#include "fiscal/vendorlibrary.h"

namespace pdv::fiscal {

class Ecf32m : public VendorLibrary {
public:
    static constexpr int kSent = 0;
    static constexpr int kNotYet = -97;
    static constexpr int kPaymentIncomplete = -58;

    explicit Ecf32m(EcfEmulator &ecf) : VendorLibrary(ecf) {}

    int OpenCif();
    int AbreCupomFiscal();
    int VendaItem(int a, const QString &quantity, const QString &price, const QString &tax, int b,
                  const QString &discount, const QString &c, const QString &code, int d, const QString &description,
                  const QString &e);
    int CancelamentoItem(const QString &item);
    int CancelaCupomFiscal();
    int TotalizarCupom(int mode, int kind, const QString &value, const QString &text);
    int Pagamento(const QString &form, const QString &value, int mode);
    int FechaCupomFiscal(const QString &header, const QString &text);
    int AbrirGaveta(int a, int b, int c);
    int LeituraX(int mode);
    int ReducaoZ(int mode);
    int AbreCupomVinculado();
    int ImprimeNaoFiscal(int mode, const QString &line);
    int EncerraCupomNaoFiscal();
    // `buffer` (41 characters) receives a short text of the answer.
    int ObtemRetorno(QString &buffer);

    // Test hook: the next answer is preceded by `count` answers of -97.
    void delayNextAnswer(int count) { m_delay = count; }

private:
    int command(const char *name, const QStringList &args, const std::function<EcfReply()> &run);
    int invalid(const char *name, const QStringList &args);
    static int codeOf(EcfError e);

    int m_pending = 0;
    bool m_noAnswer = false;
    int m_delay = 0;
    QString m_pendingText;
};

} // namespace pdv::fiscal
