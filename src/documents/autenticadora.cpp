/*
 * Drives the authentication printer through a TextPrinter opened on a port from the terminal
 * settings. IniciaPorta must come before AutenticaDoc, and FechaPorta releases the printer.
 * autenticar runs the whole open, stamp, wait and close sequence once and ignores each step's
 * status.
 */
#include "documents/autenticadora.h"

#include "documents/textprinter.h"
#include "platform/waiter.h"

#include <QDate>

namespace pdv::documents {

Autenticadora::Autenticadora(const data::TerminalSettings &settings) : m_settings(settings)
{
}

Autenticadora::~Autenticadora() = default;

QString Autenticadora::porta(const data::TerminalSettings &settings)
{
    // " COM2: " gives "COM2", and an empty key gives "LPT1".
    QString p = settings.value(QStringLiteral("Porta_")).trimmed();
    if (p.isEmpty())
        p = QStringLiteral("LPT1:");
    return p.remove(QLatin1Char(':'));
}

Status Autenticadora::IniciaPorta(const QString &porta)
{
    auto aberta = TextPrinter::open(m_settings, porta);
    if (!aberta)
        return aberta.error();
    // A second IniciaPorta replaces the held printer with the new one.
    m_impressora = std::move(*aberta);
    return success();
}

Status Autenticadora::AutenticaDoc(const QString &texto, int)
{
    // Stamping before a successful IniciaPorta is a device error, and nothing is written.
    if (!m_impressora)
        return Error::of(QStringLiteral("A porta da autenticadora não está aberta."), Error::Kind::Device);
    return m_impressora->line(texto);
}

Status Autenticadora::FechaPorta()
{
    // Closing with no open port succeeds, so FechaPorta can follow a failed IniciaPorta.
    if (!m_impressora)
        return success();
    Status s = m_impressora->close();
    // The printer is dropped even when close fails, so the next IniciaPorta starts fresh.
    m_impressora.reset();
    return s;
}

// For 05/03 with text "REC" and "10,00" the stamp reads "05/03/yyyy REC 10,00", with the year
// taken from hoje.
QString textoAutenticacao(const QDate &hoje, const QString &texto, const QString &valorPago)
{
    return hoje.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + texto + QLatin1Char(' ') + valorPago;
}

void autenticar(const data::TerminalSettings &settings, Waiter &waiter, const QString &texto)
{
    Autenticadora a(settings);
    (void)a.IniciaPorta(Autenticadora::porta(settings));
    (void)a.AutenticaDoc(texto, 2000);
    waiter.waitMs(2000);
    (void)a.FechaPorta();
}

} // namespace pdv::documents
