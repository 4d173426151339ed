/*
 * Maps each payment field to its control name and its configuration column name. Also formats,
 * parses and rounds money through the ui number helpers; every value is rounded to the cent before
 * it is formatted.
 */
#include "payment/campos.h"

#include "ui/fields.h"

namespace pdv::payment {

QString nomeCampo(Campo campo)
{
    switch (campo) {
    case Campo::Dinheiro:
        return QStringLiteral("txtDinheiro");
    case Campo::Cheque:
        return QStringLiteral("txtCheque");
    case Campo::Cartao:
        return QStringLiteral("txtCartao");
    case Campo::Ticket:
        return QStringLiteral("txtTicket");
    case Campo::Crediario:
        return QStringLiteral("txtCliente");
    }
    // Reached only for a value outside the enum, and then gives an empty name.
    return {};
}

QString colunaMostrar(Campo campo)
{
    switch (campo) {
    case Campo::Dinheiro:
        return QStringLiteral("Mostrar_Dinheiro");
    case Campo::Cheque:
        return QStringLiteral("Mostrar_Cheque");
    case Campo::Cartao:
        return QStringLiteral("Mostrar_Cartao");
    case Campo::Ticket:
        return QStringLiteral("Mostrar_Ticket");
    case Campo::Crediario:
        return QStringLiteral("Mostrar_Crediario");
    }
    return {};
}

QString dinheiro(double valor)
{
    return ui::Formatar_Numero(centavos(valor), 2);
}

QString percentual(double valor)
{
    // The sign is stripped first, so the comma check sees the digits alone. "5,00" has its comma
    // at index 1 and becomes "05,00". "-5,00" becomes "-05,00", where checking the comma position
    // with the sign in place would have left it unpadded.
    QString t = ui::Formatar_Numero(centavos(valor), 2);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    if (t.indexOf(QLatin1Char(',')) == 1)
        t.prepend(QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + t : t;
}

double valorDe(const QString &texto)
{
    return ui::Valor_Numerico(texto.trimmed());
}

double centavos(double valor)
{
    return ui::Arredondar(valor, 2);
}

} // namespace pdv::payment
