#pragma once

#include "card/cardflow.h"
#include "card/pendingstore.h"

namespace pdv::card {

// The fiscal coupon of a sale closed with a card the client then undid is
// cancelled on the printer (CardContext::coupon), so the sale ends with one
// valid coupon and no charge. The recovery file keeps the coupon until it
// is cancelled, so a restart in between still cancels it.
//  - The printer's document number is noted at the first try; a later try
//    goes on only while the printer still reads it (a coupon issued since
//    is never cancelled in its place: the operator is told instead and the
//    coupon is dropped from the recovery file). A model that does not tell
//    its number relies on its own rule: only the last coupon is cancelled.
//  - Cancelled: the operator is told in words; CouponFate::Cancelled.
//  - Refused: "... Deseja tentar novamente?"; Yes tries again; No tells the
//    operator what to do and keeps the coupon in the recovery file for the
//    next try (the payment screen's "Concluir", the next card, the next
//    start); CouponFate::StillValid.
// `atStartup`: the sale was lost with the earlier run; the messages say so.
// Finishes with Undone (the card is undone either way) and the coupon's fate.
class CardCouponCancel final : public CardFlow {
    Q_OBJECT
public:
    CardCouponCancel(CardContext &ctx, PendingTransaction pending, bool atStartup = false, QObject *parent = nullptr);
    void start() override;

    static QString cancelledText(int number, bool atStartup);
    static QString refusedQuestion(int number, const QString &why);
    static QString stillValidText(int number, bool atStartup);
    static QString otherDocumentText(int number);

private:
    void attempt();
    void cancelled();
    void giveUp(const QString &why);
    void done(CouponFate fate, const QString &text);
    void keep();

    PendingTransaction m_pending;
    bool m_atStartup;
    bool m_tracked = false;
};

} // namespace pdv::card
