#pragma once

// Stand-in of Daruma32 (Daruma FS345), with the maker's function names. The
// calling style and status bytes are those of FiLibrary; in addition
// Daruma_FI_VerificaImpressoraLigada answers 1 while the printer answers,
// and every refused command also sets ST2 bit 128 (the printer's error flag).

#include "fiscal/filibrary.h"

namespace pdv::fiscal {

class Daruma32 : public FiLibrary {
public:
    explicit Daruma32(EcfEmulator &ecf) : FiLibrary(ecf, QStringLiteral("Daruma_FI_")) { m_errorBitInSt2 = true; }

    int Daruma_FI_ResetaImpressora();
    int Daruma_FI_FlagsFiscais(int &flags) { return flags_(flags); }
    int Daruma_FI_RetornoImpressora(int &ack, int &st1, int &st2) { return retorno(ack, st1, st2); }
    int Daruma_FI_VerificaImpressoraLigada();
    int Daruma_FI_AbreCupom(const QString &cpf);
    int Daruma_FI_VendeItem(const QString &code, const QString &description, const QString &tax,
                            const QString &quantityKind, const QString &quantity, int priceDecimals,
                            const QString &unitPrice, const QString &discountKind, const QString &discount);
    int Daruma_FI_CancelaItemGenerico(const QString &item);
    int Daruma_FI_CancelaCupom();
    int Daruma_FI_IniciaFechamentoCupom(const QString &kind, const QString &valueKind, const QString &value);
    int Daruma_FI_EfetuaFormaPagamento(const QString &form, const QString &value);
    int Daruma_FI_TerminaFechamentoCupom(const QString &footer);
    int Daruma_FI_NumeroCupom(QString &buffer) { return number(buffer); }
    int Daruma_FI_LeituraX();
    int Daruma_FI_ReducaoZ(const QString &date, const QString &time);
    int Daruma_FI_LeituraMemoriaFiscalData(const QString &from, const QString &to);
    int Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString &form, const QString &value, const QString &coo);
    int Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString &text);
    int Daruma_FI_FechaComprovanteNaoFiscalVinculado();
    int Daruma_FI_RelatorioGerencial(const QString &text);
    int Daruma_FI_FechaRelatorioGerencial();

private:
    int flags_(int &f) { return FiLibrary::flags(f); }
};

} // namespace pdv::fiscal
