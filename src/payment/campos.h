#pragma once

// The five payment fields of the payment screen and the way every money
// value of the payment windows is written and read.

#include <QString>

#include <array>

namespace pdv::payment {

// The payment fields, in the order the totals add them.
enum class Campo { Dinheiro, Cheque, Cartao, Ticket, Crediario };

inline constexpr std::array<Campo, 5> kCampos{Campo::Dinheiro, Campo::Cheque, Campo::Cartao, Campo::Ticket,
                                              Campo::Crediario};

// The control name of a field: "txtDinheiro", "txtCheque", "txtCartao",
// "txtTicket", "txtCliente".
QString nomeCampo(Campo campo);

// The Configuracoes_PDV column that shows or hides it: "Mostrar_Dinheiro"...
QString colunaMostrar(Campo campo);

// Money as the payment windows show it: "1.234,50" (two decimals, halves
// away from zero, "." grouping thousands).
QString dinheiro(double valor);

// A percentage as shown beside a value: at least two whole digits
// ("05,00", "12,50").
QString percentual(double valor);

// What a field holds: the Brazilian number, 0 when blank or not a number.
double valorDe(const QString &texto);

// Money rounded to the cent, the precision every figure of a payment keeps.
double centavos(double valor);

} // namespace pdv::payment
