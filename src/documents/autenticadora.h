#pragma once

#include "data/terminalsettings.h"
#include "platform/result.h"

#include <QDate>
#include <QString>

#include <memory>

namespace pdv {
class Waiter;
}

namespace pdv::documents {

class TextPrinter;

// The authentication printer that stamps a paper the customer brings (a
// bill, a booklet page) with the date, the shop's text and the value paid.
// Its three calls: open the port, stamp the text (the printer may wait up to
// `esperaMs` for the paper), close the port. This one writes the text as a
// line on the port's device.
class Autenticadora {
public:
    explicit Autenticadora(const data::TerminalSettings &settings);
    ~Autenticadora();

    Status IniciaPorta(const QString &porta);
    Status AutenticaDoc(const QString &texto, int esperaMs);
    Status FechaPorta();

    // The port of the settings' key "Porta_" (no document kind), "LPT1:"
    // when missing, without its ':'.
    static QString porta(const data::TerminalSettings &settings);

private:
    const data::TerminalSettings &m_settings;
    std::unique_ptr<TextPrinter> m_impressora;
};

// The stamp of a receivables collection: today, the text, the value paid.
QString textoAutenticacao(const QDate &hoje, const QString &texto, const QString &valorPago);

// Opens, stamps with 2 s for the paper, waits 2 s and closes. As with the
// printer's own library the results are not checked: a device's failure
// goes to the devices' log only.
void autenticar(const data::TerminalSettings &settings, Waiter &waiter, const QString &texto);

} // namespace pdv::documents
