#pragma once

#include <QString>

namespace pdv::data {

// The customer named for a coupon (F4, the credit window, a quote...): the
// coupon heading prints it and the fiscal printer opens the coupon with it.
struct ClienteCupom {
    qint64 codigo = 0; // Cliente.Codigo; 0: typed, not a registered customer
    QString nome;
    QString cpf; // CPF or CNPJ as typed
    QString endereco;

    bool vazio() const { return codigo == 0 && nome.trimmed().isEmpty() && cpf.trimmed().isEmpty(); }
    bool operator==(const ClienteCupom &) const = default;
};

} // namespace pdv::data
