#pragma once

// Stand-in of the printer component "ECF_ZELTO.clsCorisco", with its method
// names. Results: 0 done; 1 no answer; 2 end of paper; 3 refused; 4 invalid
// parameter. Values are the texts shown on the sale screen ("1.234,50").
// Fechar_Cupom totals the coupon without adjustment, pays it in cash and
// closes it: the component takes no discount and no payments.

#include "fiscal/vendorlibrary.h"

namespace pdv::fiscal {

class CoriscoComponent : public VendorLibrary {
public:
    static constexpr int kOk = 0;
    static constexpr int kNoAnswer = 1;
    static constexpr int kPaperOut = 2;
    static constexpr int kRefused = 3;
    static constexpr int kInvalidParameter = 4;

    explicit CoriscoComponent(EcfEmulator &ecf) : VendorLibrary(ecf) {}

    int Abrir_Porta(int port);
    int Abrir_Cupom();
    int Vender_Item(const QString &code, const QString &description, const QString &quantity, const QString &unitPrice,
                    const QString &tax, const QString &department);
    int Cancelar_Item(const QString &code, const QString &tax, const QString &department, const QString &total);
    int Cancelar_Cupom();
    int Fechar_Cupom();
    int Abrir_Caixa();
    int Fechar_Caixa();

    bool portOpen() const { return m_port > 0; }

private:
    int command(const char *name, const QStringList &args, const std::function<EcfReply()> &run);
    int invalid(const char *name, const QStringList &args);
    int m_port = 0;
};

} // namespace pdv::fiscal
