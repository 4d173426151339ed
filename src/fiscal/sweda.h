#pragma once

// The command-string driver of the Sweda printers. Each method builds one
// command (ESC "." + two-digit code + fixed-width fields + "}"), opens the
// port, sends it, reads the reply and closes the port (see swecf.h for the
// wire details).
//
// A reply is good only when it reads ".+" ... "}". A refusal (".-" ...), a
// reply that does not follow that form, no reply at all, or a port that
// would not open all fail: the method's message is shown (through the
// prompter, as the operator has always seen it) and the result says so.
//
// Text fields are data, never commands: "}", ESC and every other control
// character in a product name, customer text or receipt line become a space
// before the command is built, so the field widths stay as they are.
// A number that would not fit its field is refused with the method's
// message instead of shifting every later field.

#include "fiscal/fiscalresult.h"
#include "fiscal/swecf.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace pdv {
class Prompter;
class Waiter;
} // namespace pdv

namespace pdv::fiscal {

class Sweda {
public:
    Sweda(Swecf &lib, Waiter *waiter, Prompter *prompter);

    FiscalResult Abertura_Cupom(int port, int version);
    FiscalResult Venda(int port, qint64 code, double quantity, double unitPrice, const QString &name,
                       const QString &tax, const QString &unit);
    FiscalResult Cancela_Item(int port, int version, int item);
    FiscalResult Cancela_Cupom(int port);
    // The discount on the subtotal (nothing is sent for 0 or less).
    FiscalResult Fecha_Cupom(double discount);
    FiscalResult Efetua_Pagamento(const QString &form, double value);
    FiscalResult Finaliza_Cupom(int port, int version, double received, qint64 saleNumber, const QStringList &dueDates,
                                const QStringList &values, const QString &customer);
    FiscalResult LeituraX(int port);
    FiscalResult ReducaoZ(int port, const QDate &date);
    FiscalResult Abrir_Gaveta();

    // One raw command (the text after ESC), for the card receipts: the
    // reply in `value`-less result text when it fails, in lastReply() when
    // it works. `message` is what the operator sees on failure.
    FiscalResult comando(int port, const QString &text, const QString &message, int waitSeconds = 0);

    // The port the methods without a port argument use (Porta_Com).
    void setPort(int port) { m_port = port; }
    QString lastCommand() const { return m_lastCommand; }
    QString lastReply() const { return m_reply; }

    // Helpers of the driver.
    static QString Tirar_Virgula(const QString &text);
    static QString Truncar(const QString &text);
    static QString fTaxa_Tributaria(const QString &code);
    // A text field safe inside a command: "}", ESC and control characters
    // become spaces.
    static QString textField(const QString &text);

private:
    enum class Show { Plain, Error };
    FiscalResult exchange(int port, const QString &command, int waitSeconds, const QString &message, bool appendReply,
                          Show show = Show::Plain);
    FiscalResult refuse(const QString &message, Show show);
    void Tempo(int seconds);

    Swecf &m_lib;
    Waiter *m_waiter;
    Prompter *m_prompter;
    int m_port = 1;
    QString m_lastCommand;
    QString m_reply;
    int m_openResult = 0;
    int m_writeResult = 0;
    int m_readResult = 0;
    int m_closeResult = 0;
};

} // namespace pdv::fiscal
