#pragma once

// The two "FI" libraries (BEMAFI32 for Bematech, Daruma32 for Daruma) share
// one calling style: text arguments in the Brazilian number format, an
// integer result (1 = the command reached the printer, 0 = communication
// error, negative = refused by the library), and the printer's own verdict
// read afterwards as three status bytes with RetornoImpressora (ACK 6 or
// NAK 21, ST1, ST2). This base holds that behaviour; Bemafi32 and Daruma32
// give it the makers' function names.
//
// Status bits set by the stand-in (the printer's documented meaning):
//   ST1 128 end of paper, 64 little paper, 2 fiscal coupon open,
//       1 wrong number of parameters;
//   ST2 128 invalid parameter type, 16 tax rate not programmed,
//       4 cancellation not allowed, 1 command not executed.
// Library results: 1 sent; 0 communication error (no answer); -2 invalid
// parameter (a field the library cannot read).

#include "fiscal/vendorlibrary.h"

#include <QDate>

namespace pdv::fiscal {

class FiLibrary : public VendorLibrary {
public:
    // Library result codes.
    static constexpr int kOk = 1;
    static constexpr int kCommError = 0;
    static constexpr int kExecError = -1;
    static constexpr int kInvalidParameter = -2;

    FiLibrary(EcfEmulator &ecf, QString prefix) : VendorLibrary(ecf), m_prefix(std::move(prefix)) {}

    int lastAck() const { return m_ack; }
    int lastSt1() const { return m_st1; }
    int lastSt2() const { return m_st2; }

protected:
    QString fn(const char *name) const { return m_prefix + QLatin1String(name); }
    // Runs one printer command and keeps its status for RetornoImpressora.
    int command(const char *name, const QStringList &args, const std::function<EcfReply()> &run);
    int invalid(const char *name, const QStringList &args);
    int retorno(int &ack, int &st1, int &st2);
    static std::optional<QDate> date(const QString &text);

    // Commands both makers' libraries have, under their own names.
    int flags(int &flags);
    int number(QString &buffer);
    int sell(const char *name, const QStringList &args, const QString &code, const QString &description,
             const QString &tax, const QString &quantity, const QString &unitPrice, const QString &unit);
    int totalise(const char *name, const QStringList &args, const QString &kind, const QString &valueKind,
                 const QString &value);
    int pay(const char *name, const QStringList &args, const QString &form, const QString &value);
    int openVoucher(const char *name, const QStringList &args, const QString &form, const QString &value,
                    const QString &coo);
    int memoryReading(const char *name, const QStringList &args, const QString &from, const QString &to);

    // Daruma marks every refused command with ST2 bit 128 as well.
    bool m_errorBitInSt2 = false;
    int m_ack = 6;
    int m_st1 = 0;
    int m_st2 = 0;

private:
    QString m_prefix;
};

} // namespace pdv::fiscal
