/*
 * Declares the Bematech_FI_ call set as a FiLibrary subclass built on one EcfEmulator. Output
 * parameters such as the fiscal flags, the coupon number, the cheque status and the three status
 * bytes are written through references during the call. Each sending call returns FiLibrary's
 * integer at once. The printer's verdict on that command is read in a separate call to
 * Bematech_FI_RetornoImpressora, which is how BematechPrinter::check uses them.
 */
#pragma once

// Stand-in of BEMAFI32 (Bematech fiscal printers), with the maker's function
// names. Every call returns the library's integer (1 = sent, see
// FiLibrary), and the printer's verdict is read with
// Bematech_FI_RetornoImpressora. Values are the texts the program passes
// ("1.234,50", "0,00"; Sangria and Suprimento fourteen digits).

#include "fiscal/filibrary.h"

namespace pdv::fiscal {

class Bemafi32 : public FiLibrary {
public:
    // The names that the .cpp passes to its helpers leave out this shared prefix.
    explicit Bemafi32(EcfEmulator &ecf) : FiLibrary(ecf, QStringLiteral("Bematech_FI_")) {}

    int Bematech_FI_ResetaImpressora();
    // BematechPrinter treats a flags value of 33 as a coupon still open.
    int Bematech_FI_FlagsFiscais(int &flags);
    // Forwards to FiLibrary::retorno. BematechPrinter reads these only after a call returned 1: it
    // treats an ack of 21 as NAK and reads st1 and st2 as bit sets.
    int Bematech_FI_RetornoImpressora(int &ack, int &st1, int &st2) { return retorno(ack, st1, st2); }
    int Bematech_FI_AbreCupom(const QString &cpf);
    int Bematech_FI_AbreCupomMFD(const QString &cpf, const QString &name, const QString &address);
    int Bematech_FI_VendeItemDepartamento(const QString &code, const QString &description, const QString &tax,
                                          const QString &unitPrice, const QString &quantity, const QString &surcharge,
                                          const QString &discount, const QString &department, const QString &unit);
    int Bematech_FI_VendeItem(const QString &code, const QString &description, const QString &tax,
                              const QString &quantityKind, const QString &quantity, int priceDecimals,
                              const QString &unitPrice, const QString &discountKind, const QString &discount);
    // item must parse as an integer after trimming, or the call is refused.
    int Bematech_FI_CancelaItemGenerico(const QString &item);
    int Bematech_FI_CancelaCupom();
    int Bematech_FI_CancelaCupomMFD(const QString &cpf, const QString &name, const QString &address);
    int Bematech_FI_IniciaFechamentoCupom(const QString &kind, const QString &valueKind, const QString &value);
    int Bematech_FI_EfetuaFormaPagamento(const QString &form, const QString &value);
    int Bematech_FI_TerminaFechamentoCupom(const QString &footer);
    // `buffer` receives the COO, zero-padded to six digits.
    int Bematech_FI_NumeroCupom(QString &buffer);
    int Bematech_FI_AcionaGaveta();
    int Bematech_FI_LeituraX();
    int Bematech_FI_ReducaoZ(const QString &date, const QString &time);
    // value must be exactly fourteen characters, and Suprimento has the same rule.
    int Bematech_FI_Sangria(const QString &value);
    int Bematech_FI_Suprimento(const QString &value, const QString &form);
    int Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString &form, const QString &value, const QString &coo);
    int Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(const QString &form, const QString &value, const QString &coo,
                                                         const QString &cpf, const QString &name,
                                                         const QString &address);
    // Fails with NoDocument unless a voucher is open in the emulator.
    int Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString &text);
    int Bematech_FI_FechaComprovanteNaoFiscalVinculado();
    int Bematech_FI_RelatorioGerencial(const QString &text);
    int Bematech_FI_FechaRelatorioGerencial();
    int Bematech_FI_LeituraMemoriaFiscalData(const QString &from, const QString &to);
    int Bematech_FI_LeituraMemoriaFiscalDataMFD(const QString &from, const QString &to, const QString &kind);
    // `status`: 1 cheque in place, ready to print.
    int Bematech_FI_VerificaStatusCheque(int &status);
    int Bematech_FI_ImprimeCheque(const QString &bank, const QString &value, const QString &payee, const QString &city,
                                  const QString &date, const QString &message);
    int Bematech_FI_ImprimeChequeMFD(const QString &bank, const QString &value, const QString &payee,
                                     const QString &city, const QString &date, const QString &message,
                                     const QString &verse, const QString &line);
    int Bematech_FI_IniciaModoTEF();
    int Bematech_FI_FinalizaModoTEF();
    int Bematech_FI_ProgramaHorarioVerao();
    // Accepts only "0" or "1", with surrounding spaces allowed.
    int Bematech_FI_AtivaDesativaVendaUmaLinhaMFD(const QString &flag);
    int Bematech_FI_DownloadMFD(const QString &file, const QString &kind, const QString &from, const QString &to,
                                const QString &user);
};

} // namespace pdv::fiscal
