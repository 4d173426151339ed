/*
 * Keeps the card lines of one payment: each value goes through centavos before it is stored, and
 * the total is the sum of the lines, passed through centavos again.
 */
#include "payment/cartaolista.h"

namespace pdv::payment {

double CartaoLista::total() const
{
    double soma = 0;
    for (const CartaoLinha &l : m_linhas)
        soma += l.valor;
    return centavos(soma);
}

void CartaoLista::lancar(const CartaoLinha &linha)
{
    CartaoLinha l = linha;
    l.valor = centavos(l.valor);
    // A value that comes out as zero is dropped before the search, so a listed card type can never
    // be set to zero here.
    if (l.valor == 0)
        return;
    for (CartaoLinha &existente : m_linhas) {
        if (existente.cartao == l.cartao) {
            existente.valor = l.valor;
            return;
        }
    }
    m_linhas << l;
}

void CartaoLista::removerLinha(int indice)
{
    if (indice >= 0 && indice < m_linhas.size())
        m_linhas.removeAt(indice);
}

} // namespace pdv::payment
