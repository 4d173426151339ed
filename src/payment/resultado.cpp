/*
 * Derives figures of a concluded payment for recording: a payment field's value by kind, the
 * sale's customer, and the split of the cheque list into those due today and those due later.
 */
#include "payment/resultado.h"

namespace pdv::payment {

QString ChequeLinha::pessoa() const
{
    // Decided by trimmed length only, so any 14-character text, including the empty mask, gives
    // "F".
    return cpf.trimmed().size() == 14 ? QStringLiteral("F") : QStringLiteral("J");
}

double Resultado_Pagamento::valorCampo(Campo campo) const
{
    switch (campo) {
    case Campo::Dinheiro:
        return dinheiro;
    case Campo::Cheque:
        return cheques;
    case Campo::Cartao:
        return cartoes;
    case Campo::Ticket:
        return tickets;
    case Campo::Crediario:
        return crediario;
    }
    return 0;
}

qint64 Resultado_Pagamento::clienteVenda() const
{
    // The credit customer is used only when a credit amount above zero was taken and the credit
    // window named a customer above zero.
    if (crediarioDetalhe && crediario > 0 && crediarioDetalhe->cliente > 0)
        return crediarioDetalhe->cliente;
    return clienteCupom.codigo;
}

double Resultado_Pagamento::chequesAVista(const QDate &hoje, bool controlarCheque) const
{
    // Without cheque control the whole cheque amount counts as due today, and chequesAPrazo gives
    // 0. With control, both sums come from listaCheques alone.
    if (!controlarCheque)
        return cheques;
    double soma = 0;
    for (const ChequeLinha &c : listaCheques)
        if (c.vencimento == hoje)
            soma += c.valor;
    return centavos(soma);
}

double Resultado_Pagamento::chequesAPrazo(const QDate &hoje, bool controlarCheque) const
{
    if (!controlarCheque)
        return 0;
    double soma = 0;
    for (const ChequeLinha &c : listaCheques)
        if (c.vencimento != hoje)
            soma += c.valor;
    return centavos(soma);
}

} // namespace pdv::payment
