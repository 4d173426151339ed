/*
 * Implements the Daruma_FI_ functions on the emulator m_ecf through FiLibrary. Simple commands
 * pass a lambda on m_ecf to command(). Sales, totalising, payments, voucher opening and memory
 * readings hand their texts to FiLibrary's sell, totalise, pay, openVoucher and memoryReading.
 * Voucher lines print only while a voucher is the open document, so
 * AbreComprovanteNaoFiscalVinculado has to come before UsaComprovanteNaoFiscalVinculado.
 */
#include "fiscal/daruma32.h"

namespace pdv::fiscal {

int Daruma32::Daruma_FI_ResetaImpressora()
{
    // Resetting is only a ping here.
    return command("ResetaImpressora", {}, [&]() { return m_ecf.ping(); });
}

int Daruma32::Daruma_FI_VerificaImpressoraLigada()
{
    // Calls call() directly, so the answer is 1 or 0 rather than a status code: 0 only when the
    // ping gets no answer, and 1 for any other reply, even an error.
    return call(QStringLiteral("Daruma_FI_VerificaImpressoraLigada"), {},
                [&]() { return m_ecf.ping().error == EcfError::NoAnswer ? 0 : 1; });
}

int Daruma32::Daruma_FI_AbreCupom(const QString &cpf)
{
    return command("AbreCupom", {cpf}, [&]() { return m_ecf.openCoupon(cpf); });
}

int Daruma32::Daruma_FI_VendeItem(const QString &code, const QString &description, const QString &tax,
                                  const QString &quantityKind, const QString &quantity, int priceDecimals,
                                  const QString &unitPrice, const QString &discountKind, const QString &discount)
{
    const QStringList args{code,      description,  tax,     quantityKind, quantity, QString::number(priceDecimals),
                           unitPrice, discountKind, discount};
    // The quantity kind, price decimals, discount kind and discount are only listed with the call;
    // the sale itself uses the code, description, tax, quantity and price.
    return sell("VendeItem", args, code, description, tax, quantity, unitPrice, QString());
}

int Daruma32::Daruma_FI_CancelaItemGenerico(const QString &item)
{
    bool ok = false;
    // The item number arrives as zero-padded text, so "007" is read as 7. Text that is not a
    // number is refused as invalid without reaching the emulator.
    const int n = item.trimmed().toInt(&ok);
    if (!ok)
        return invalid("CancelaItemGenerico", {item});
    return command("CancelaItemGenerico", {item}, [&]() { return m_ecf.cancelItem(n); });
}

int Daruma32::Daruma_FI_CancelaCupom()
{
    return command("CancelaCupom", {}, [&]() { return m_ecf.cancelCoupon(); });
}

int Daruma32::Daruma_FI_IniciaFechamentoCupom(const QString &kind, const QString &valueKind, const QString &value)
{
    return totalise("IniciaFechamentoCupom", {kind, valueKind, value}, kind, valueKind, value);
}

int Daruma32::Daruma_FI_EfetuaFormaPagamento(const QString &form, const QString &value)
{
    return pay("EfetuaFormaPagamento", {form, value}, form, value);
}

int Daruma32::Daruma_FI_TerminaFechamentoCupom(const QString &footer)
{
    return command("TerminaFechamentoCupom", {footer}, [&]() { return m_ecf.closeCoupon(footer); });
}

int Daruma32::Daruma_FI_LeituraX()
{
    return command("LeituraX", {}, [&]() { return m_ecf.readingX(); });
}

int Daruma32::Daruma_FI_ReducaoZ(const QString &date, const QString &time)
{
    // The date and time are only listed with the call; the reduction does not use them.
    return command("ReducaoZ", {date, time}, [&]() { return m_ecf.reductionZ(); });
}

int Daruma32::Daruma_FI_LeituraMemoriaFiscalData(const QString &from, const QString &to)
{
    return memoryReading("LeituraMemoriaFiscalData", {from, to}, from, to);
}

int Daruma32::Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString &form, const QString &value, const QString &coo)
{
    return openVoucher("AbreComprovanteNaoFiscalVinculado", {form, value, coo}, form, value, coo);
}

int Daruma32::Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString &text)
{
    return command("UsaComprovanteNaoFiscalVinculado", {text}, [&]() {
        // Outside a voucher, a NoAnswer from the ping stays as it is and any other answer becomes
        // NoDocument; the line is not printed.
        if (m_ecf.documentKind() != EcfEmulator::DocKind::Voucher) {
            EcfReply r = m_ecf.ping();
            if (r.ok())
                r.error = EcfError::NoDocument;
            return r;
        }
        return m_ecf.printLine(text);
    });
}

int Daruma32::Daruma_FI_FechaComprovanteNaoFiscalVinculado()
{
    return command("FechaComprovanteNaoFiscalVinculado", {}, [&]() { return m_ecf.closeVoucher(); });
}

int Daruma32::Daruma_FI_RelatorioGerencial(const QString &text)
{
    return command("RelatorioGerencial", {text}, [&]() { return m_ecf.reportLine(text); });
}

int Daruma32::Daruma_FI_FechaRelatorioGerencial()
{
    return command("FechaRelatorioGerencial", {}, [&]() { return m_ecf.closeReport(); });
}

} // namespace pdv::fiscal
