#pragma once

#include "card/record.h"
#include "card/transaction.h"
#include "platform/result.h"

#include <QString>

#include <functional>

class QRandomGenerator;

namespace pdv::card {

// The requests the terminal writes, lines in the client's order.
CardRecord activityCheck(const QString &identification);
// The sale request carries the identification as its numeric value.
// `testLine`: the line "777-777 = TESTE TECBAN" the client has always been
// sent (setting TEF_Linha_Teste, "S" by default).
CardRecord saleRequest(const QString &identification, const QString &valueCents, bool testLine);
CardRecord receivableRequest(const QString &identification, const QString &valueCents);
CardRecord adminRequest(const QString &identification);
CardRecord confirmation(const CardTransaction &t);
CardRecord nonConfirmation(const CardTransaction &t);

// The value in cents without separators, from its Brazilian text
// "1.234,56" -> "123456".
QString centsText(double value);

// A random whole number written with leading zeros to ten digits. It is
// never 0, so it cannot be taken for a blank identification.
QString randomIdentification(QRandomGenerator &rng);

// The coupon number a fiscal printer reports (Numero_Cupom): its digits,
// or "" with the printer's return code when it could not be read.
struct CouponReading {
    QString number;
    int returnCode = 0;
};
using CouponReader = std::function<CouponReading()>;

// How the fiscal printer's model identifies a card transaction (its
// capabilities couponIdentifiesCard and couponNumberRequired; see
// couponIdentificationFor in print/fiscalreceiptprinter.h).
struct CouponIdentification {
    bool byCoupon = false; // the coupon number, else a random number
    bool numberRequired = false; // a coupon number the printer cannot give stops the payment
};

// The identification of a sale's card payment: the coupon number when the
// model identifies by coupon (the number the coupon will have, one more,
// when the coupon is printed at the end), else a random one. A model that
// requires the number and gives none stops the payment with "Erro no Código
// de Retorno: " and its return code.
Result<QString> saleIdentification(const CouponIdentification &model, const CouponReader &readCoupon, bool couponAtEnd,
                                   QRandomGenerator &rng);

// The administrative functions: the coupon number when the model identifies
// by coupon, 14 spaces otherwise.
QString adminIdentification(const CouponIdentification &model, const CouponReader &readCoupon);

} // namespace pdv::card
