#pragma once
// The cheques and cards of a payment as the printers and the receipt list
// them, one type each for the payment screen, the fiscal printer and the
// text coupon.

#include <QDate>
#include <QString>

namespace pdv::data {

// One cheque: its number, the date it is good for, its value.
struct ChequeCupom {
    QString numero;
    QDate vencimento;
    double valor = 0;
    bool operator==(const ChequeCupom &) const = default;
};

// One card line: a card type and the value charged on it.
struct CartaoLinha {
    qint64 cartao = 0; // Cartao.Codigo
    QString descricao;
    double valor = 0;
    bool operator==(const CartaoLinha &) const = default;
};

// The fiscal coupon's payment of a card charged through the card client,
// and the payment its card receipt (a voucher linked to the coupon) is
// opened against: one name for both, without the cedilla, since a printer
// finds the voucher's payment on the coupon by its exact name.
inline const QString kFormaCartaoTef = QStringLiteral("Cartao");

} // namespace pdv::data
