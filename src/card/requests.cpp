/*
 * Builds the line records the terminal writes for the card client (activity check, sale,
 * receivable and administrative requests, confirmation and non-confirmation) and works out the
 * values they carry. Those values are the value in cents as text and the transaction
 * identification, which is drawn at random or taken from the fiscal coupon number through the
 * supplied reader.
 */
#include "card/requests.h"

#include "ui/fields.h"

#include <QRandomGenerator>

namespace pdv::card {

namespace {

// A numeric identification loses its padding and spaces: "  0000012345" becomes "12345". Text that
// does not parse whole as an unsigned number is sent trimmed but otherwise unchanged.
QString numericText(const QString &identification)
{
    bool ok = false;
    const qulonglong n = identification.trimmed().toULongLong(&ok);
    return ok ? QString::number(n) : identification.trimmed();
}

} // namespace

CardRecord activityCheck(const QString &identification)
{
    CardRecord r;
    r.add(0, QStringLiteral("ATV"));
    r.add(1, identification);
    return r;
}

CardRecord saleRequest(const QString &identification, const QString &valueCents, bool testLine)
{
    CardRecord r;
    r.add(0, QStringLiteral("CRT"));
    r.add(1, numericText(identification));
    r.add(3, valueCents);
    if (testLine)
        r.add(777, 777, QStringLiteral("TESTE TECBAN"));
    return r;
}

CardRecord receivableRequest(const QString &identification, const QString &valueCents)
{
    CardRecord r;
    r.add(0, QStringLiteral("CRT"));
    r.add(1, identification);
    r.add(2, QStringLiteral("12345"));
    r.add(3, valueCents);
    return r;
}

CardRecord adminRequest(const QString &identification)
{
    CardRecord r;
    r.add(0, QStringLiteral("ADM"));
    r.add(1, identification);
    r.add(11, QStringLiteral("00"));
    return r;
}

CardRecord confirmation(const CardTransaction &t)
{
    CardRecord r;
    r.add(0, QStringLiteral("CNF"));
    r.add(1, t.identification);
    r.add(2, QStringLiteral("12345"));
    r.add(10, t.network);
    r.add(12, t.nsu);
    r.add(27, t.finalisation);
    return r;
}

CardRecord nonConfirmation(const CardTransaction &t)
{
    CardRecord r;
    r.add(0, QStringLiteral("NCN"));
    r.add(1, t.identification);
    r.add(10, t.network);
    r.add(12, t.nsu);
    r.add(27, t.finalisation);
    return r;
}

QString centsText(double value)
{
    QString text = ui::Formatar_Numero(value, 2);
    // Both separators are stripped, so only digits remain whichever of them the formatted text
    // uses for thousands or decimals.
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('.'));
    return text;
}

QString randomIdentification(QRandomGenerator &rng)
{
    // The upper end of bounded is exclusive, so the number runs from 1 to 99999; 42 gives
    // "0000000042".
    return QStringLiteral("%1").arg(rng.bounded(1, 100000), 10, 10, QLatin1Char('0'));
}

Result<QString> saleIdentification(const CouponIdentification &model, const CouponReader &readCoupon, bool couponAtEnd,
                                   QRandomGenerator &rng)
{
    if (!model.byCoupon || !readCoupon)
        return randomIdentification(rng);
    const CouponReading reading = readCoupon();
    QString number = reading.number.trimmed();
    if (number.isEmpty() && model.numberRequired)
        return Error::of(QStringLiteral("Erro no Código de Retorno: ") + QString::number(reading.returnCode),
                         Error::Kind::Device, reading.returnCode);
    if (couponAtEnd) {
        // The coupon is opened only at the end: the transaction carries the
        // number that coupon will get.
        bool ok = false;
        // The first six characters are the coupon counter: "0012345678" becomes "0012355678". An
        // empty number parses as 0 and becomes "000001". A non-empty number whose first six
        // characters are not a number is kept as read.
        const qlonglong current = number.left(6).toLongLong(&ok);
        if (ok || number.isEmpty())
            number = QStringLiteral("%1").arg(current + 1, 6, 10, QLatin1Char('0')) + number.mid(6);
    }
    return number;
}

QString adminIdentification(const CouponIdentification &model, const CouponReader &readCoupon)
{
    if (model.byCoupon && readCoupon)
        return readCoupon().number.trimmed();
    return QString(14, QLatin1Char(' '));
}

} // namespace pdv::card
