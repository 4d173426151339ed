/*
 * Implements the Bematech_FI_ calls on the EcfEmulator held in m_ecf. Most calls give FiLibrary's
 * command() the function name without its prefix, the arguments as received, and a lambda that
 * runs the matching emulator operation and returns an EcfReply. Item sale, subtotal, payment,
 * voucher opening, memory reading, flags and coupon number go to other FiLibrary helpers with the
 * same name-and-arguments pattern. A call that checks its text arguments first reports a bad one
 * through invalid(), and the emulator is then not called at all. Several arguments are carried in
 * the argument list only and never reach the emulator.
 */
#include "fiscal/bemafi32.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

int Bemafi32::Bematech_FI_ResetaImpressora()
{
    // Resetting only pings the emulator, and the ping's reply is what the call reports.
    return command("ResetaImpressora", {}, [&]() { return m_ecf.ping(); });
}

int Bemafi32::Bematech_FI_FlagsFiscais(int &f)
{
    return flags(f);
}

int Bemafi32::Bematech_FI_AbreCupom(const QString &cpf)
{
    return command("AbreCupom", {cpf}, [&]() { return m_ecf.openCoupon(cpf); });
}

int Bemafi32::Bematech_FI_AbreCupomMFD(const QString &cpf, const QString &name, const QString &address)
{
    return command("AbreCupomMFD", {cpf, name, address}, [&]() { return m_ecf.openCoupon(cpf, name, address); });
}

int Bemafi32::Bematech_FI_VendeItemDepartamento(const QString &code, const QString &description, const QString &tax,
                                                const QString &unitPrice, const QString &quantity,
                                                const QString &surcharge, const QString &discount,
                                                const QString &department, const QString &unit)
{
    const QStringList args{code, description, tax, unitPrice, quantity, surcharge, discount, department, unit};
    // The argument list keeps the caller's order, while sell() takes quantity before unit price.
    // Surcharge, discount and department appear in the list only.
    return sell("VendeItemDepartamento", args, code, description, tax, quantity, unitPrice, unit);
}

int Bemafi32::Bematech_FI_VendeItem(const QString &code, const QString &description, const QString &tax,
                                    const QString &quantityKind, const QString &quantity, int priceDecimals,
                                    const QString &unitPrice, const QString &discountKind, const QString &discount)
{
    const QStringList args{code,      description,  tax,     quantityKind, quantity, QString::number(priceDecimals),
                           unitPrice, discountKind, discount};
    // quantityKind, priceDecimals, discountKind and discount reach sell() only through the list.
    // This call has no unit, so an empty one is passed.
    return sell("VendeItem", args, code, description, tax, quantity, unitPrice, QString());
}

int Bemafi32::Bematech_FI_CancelaItemGenerico(const QString &item)
{
    bool ok = false;
    // The item is trimmed and read as a decimal integer: " 007" cancels item 7, while "7a" or an
    // empty text is refused before the emulator is called.
    const int n = item.trimmed().toInt(&ok);
    if (!ok)
        return invalid("CancelaItemGenerico", {item});
    return command("CancelaItemGenerico", {item}, [&]() { return m_ecf.cancelItem(n); });
}

int Bemafi32::Bematech_FI_CancelaCupom()
{
    return command("CancelaCupom", {}, [&]() { return m_ecf.cancelCoupon(); });
}

int Bemafi32::Bematech_FI_CancelaCupomMFD(const QString &cpf, const QString &name, const QString &address)
{
    // The customer fields stay in the argument list only; the cancel is the same emulator call
    // that CancelaCupom makes.
    return command("CancelaCupomMFD", {cpf, name, address}, [&]() { return m_ecf.cancelCoupon(); });
}

int Bemafi32::Bematech_FI_IniciaFechamentoCupom(const QString &kind, const QString &valueKind, const QString &value)
{
    return totalise("IniciaFechamentoCupom", {kind, valueKind, value}, kind, valueKind, value);
}

int Bemafi32::Bematech_FI_EfetuaFormaPagamento(const QString &form, const QString &value)
{
    return pay("EfetuaFormaPagamento", {form, value}, form, value);
}

int Bemafi32::Bematech_FI_TerminaFechamentoCupom(const QString &footer)
{
    return command("TerminaFechamentoCupom", {footer}, [&]() { return m_ecf.closeCoupon(footer); });
}

int Bemafi32::Bematech_FI_NumeroCupom(QString &buffer)
{
    return number(buffer);
}

int Bemafi32::Bematech_FI_AcionaGaveta()
{
    return command("AcionaGaveta", {}, [&]() { return m_ecf.openDrawer(); });
}

int Bemafi32::Bematech_FI_LeituraX()
{
    return command("LeituraX", {}, [&]() { return m_ecf.readingX(); });
}

int Bemafi32::Bematech_FI_ReducaoZ(const QString &date, const QString &time)
{
    // Date and time are not forwarded, because the emulator's reduction takes no arguments.
    return command("ReducaoZ", {date, time}, [&]() { return m_ecf.reductionZ(); });
}

int Bemafi32::Bematech_FI_Sangria(const QString &value)
{
    const auto v = fmt::parseDigits(value, 2);
    // The value must parse with fmt::parseDigits(value, 2) and also be exactly fourteen characters
    // long. A thirteen-character text is refused even when it parses.
    if (!v || value.size() != 14)
        return invalid("Sangria", {value});
    return command("Sangria", {value}, [&]() { return m_ecf.withdrawal(*v); });
}

int Bemafi32::Bematech_FI_Suprimento(const QString &value, const QString &form)
{
    const auto v = fmt::parseDigits(value, 2);
    if (!v || value.size() != 14)
        return invalid("Suprimento", {value, form});
    // Unlike Sangria, this call also passes the form text to the emulator.
    return command("Suprimento", {value, form}, [&]() { return m_ecf.supply(*v, form); });
}

int Bemafi32::Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString &form, const QString &value,
                                                            const QString &coo)
{
    return openVoucher("AbreComprovanteNaoFiscalVinculado", {form, value, coo}, form, value, coo);
}

int Bemafi32::Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(const QString &form, const QString &value,
                                                               const QString &coo, const QString &cpf,
                                                               const QString &name, const QString &address)
{
    return openVoucher("AbreComprovanteNaoFiscalVinculadoMFD", {form, value, coo, cpf, name, address}, form, value,
                       coo);
}

int Bemafi32::Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString &text)
{
    return command("UsaComprovanteNaoFiscalVinculado", {text}, [&]() {
        // Outside a voucher, a successful ping is turned into a NoDocument error, so printing a
        // line with no voucher open fails. A failed ping keeps its own error, so a device fault is
        // reported as that fault.
        if (m_ecf.documentKind() != EcfEmulator::DocKind::Voucher) {
            EcfReply r = m_ecf.ping();
            if (r.ok())
                r.error = EcfError::NoDocument;
            return r;
        }
        return m_ecf.printLine(text);
    });
}

int Bemafi32::Bematech_FI_FechaComprovanteNaoFiscalVinculado()
{
    return command("FechaComprovanteNaoFiscalVinculado", {}, [&]() { return m_ecf.closeVoucher(); });
}

int Bemafi32::Bematech_FI_RelatorioGerencial(const QString &text)
{
    return command("RelatorioGerencial", {text}, [&]() { return m_ecf.reportLine(text); });
}

int Bemafi32::Bematech_FI_FechaRelatorioGerencial()
{
    return command("FechaRelatorioGerencial", {}, [&]() { return m_ecf.closeReport(); });
}

int Bemafi32::Bematech_FI_LeituraMemoriaFiscalData(const QString &from, const QString &to)
{
    return memoryReading("LeituraMemoriaFiscalData", {from, to}, from, to);
}

int Bemafi32::Bematech_FI_LeituraMemoriaFiscalDataMFD(const QString &from, const QString &to, const QString &kind)
{
    return memoryReading("LeituraMemoriaFiscalDataMFD", {from, to, kind}, from, to);
}

int Bemafi32::Bematech_FI_VerificaStatusCheque(int &status)
{
    return command("VerificaStatusCheque", {}, [&]() {
        EcfReply r = m_ecf.ping();
        // status is 1 exactly when the ping succeeds and 0 otherwise; the ping's reply is also the
        // call's result.
        status = r.ok() ? 1 : 0;
        return r;
    });
}

int Bemafi32::Bematech_FI_ImprimeCheque(const QString &bank, const QString &value, const QString &payee,
                                        const QString &city, const QString &date, const QString &message)
{
    const QStringList args{bank, value, payee, city, date, message};
    const auto v = fmt::parseBrazilian(value);
    const auto d = FiLibrary::date(date);
    // The value is read in the Brazilian format and the date through FiLibrary::date; if either
    // fails, the call is refused. Bank, payee and city reach the emulator, but the message does
    // not.
    if (!v || !d)
        return invalid("ImprimeCheque", args);
    return command("ImprimeCheque", args, [&]() { return m_ecf.printCheque(bank, *v, payee, city, *d); });
}

int Bemafi32::Bematech_FI_ImprimeChequeMFD(const QString &bank, const QString &value, const QString &payee,
                                           const QString &city, const QString &date, const QString &message,
                                           const QString &verse, const QString &line)
{
    const QStringList args{bank, value, payee, city, date, message, verse, line};
    const auto v = fmt::parseBrazilian(value);
    const auto d = FiLibrary::date(date);
    if (!v || !d)
        return invalid("ImprimeChequeMFD", args);
    // Verse and line, like the message, stay in the argument list only.
    return command("ImprimeChequeMFD", args, [&]() { return m_ecf.printCheque(bank, *v, payee, city, *d); });
}

int Bemafi32::Bematech_FI_IniciaModoTEF()
{
    return command("IniciaModoTEF", {}, [&]() { return m_ecf.setTefMode(true); });
}

int Bemafi32::Bematech_FI_FinalizaModoTEF()
{
    return command("FinalizaModoTEF", {}, [&]() { return m_ecf.setTefMode(false); });
}

int Bemafi32::Bematech_FI_ProgramaHorarioVerao()
{
    return command("ProgramaHorarioVerao", {}, [&]() { return m_ecf.toggleDaylightSaving(); });
}

int Bemafi32::Bematech_FI_AtivaDesativaVendaUmaLinhaMFD(const QString &flag)
{
    const QString f = flag.trimmed();
    // The flag is compared after trimming, so " 1 " is accepted; the argument list still records
    // the flag as received.
    if (f != QLatin1String("0") && f != QLatin1String("1"))
        return invalid("AtivaDesativaVendaUmaLinhaMFD", {flag});
    return command("AtivaDesativaVendaUmaLinhaMFD", {flag},
                   [&]() { return m_ecf.setOneLineMode(f == QLatin1String("1")); });
}

int Bemafi32::Bematech_FI_DownloadMFD(const QString &file, const QString &kind, const QString &from, const QString &to,
                                      const QString &user)
{
    // Only the file name is forwarded; kind, range and user stay in the argument list.
    return command("DownloadMFD", {file, kind, from, to, user}, [&]() { return m_ecf.downloadTape(file); });
}

} // namespace pdv::fiscal
