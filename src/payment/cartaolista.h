#pragma once

// The card lines of one payment, as the card window lists them: one line
// per card type with the value charged on it.

#include "payment/resultado.h"

#include <QList>

namespace pdv::payment {

class CartaoLista {
public:
    const QList<CartaoLinha> &linhas() const { return m_linhas; }
    bool vazia() const { return m_linhas.isEmpty(); }
    double total() const;

    // A card type already listed takes the new value; another is added as
    // the last line. A value of 0 changes nothing.
    void lancar(const CartaoLinha &linha);
    void removerLinha(int indice);
    void limpar() { m_linhas.clear(); }

private:
    QList<CartaoLinha> m_linhas;
};

} // namespace pdv::payment
