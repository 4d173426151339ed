#pragma once

#include "card/cardflow.h"
#include "card/pendingstore.h"

namespace pdv::card {

// The confirmation (CNF) of a transaction whose receipt printed. The
// recovery file says "printed" until the request is in place, then
// "confirmation sent"; its acknowledgement is awaited (with a limit, then
// the operator chooses). Confirmed: acknowledged, or taken by the client
// without a status. ConfirmPending: the request could not be written, or
// the operator stopped waiting; the next start finishes it.
class CardConfirmation final : public CardFlow {
    Q_OBJECT
public:
    CardConfirmation(CardContext &ctx, PendingTransaction pending, QObject *parent = nullptr);
    void start() override;

private:
    void acknowledged();

    PendingTransaction m_pending;
};

// Desfazer_TEF: the non-confirmation (NCN) of an approved transaction.
// Shows "Cancelada a Transação:" with network, NSU and value, logs status 0,
// then puts the request in place and awaits its acknowledgement (with a
// limit, then the operator chooses); the recovery file says "to undo", then
// "non-confirmation sent". `quiet`: sending a non-confirmation that was
// already announced and logged (recovery).
class CardUndo final : public CardFlow {
    Q_OBJECT
public:
    CardUndo(CardContext &ctx, PendingTransaction pending, bool quiet = false, QObject *parent = nullptr);
    void start() override;

    // "Cancelada a Transação:" ... as shown to the operator.
    static QString messageFor(const CardTransaction &t);

private:
    void send();

    PendingTransaction m_pending;
    bool m_quiet;
};

// Whether the recovery file holds this transaction (or nothing at all), so
// a flow may write its phases there.
bool pendingIsFor(PendingStore &store, const CardTransaction &t);

// Whether the request waiting in the client's "Req" folder is this
// transaction's confirmation ("CNF") or non-confirmation ("NCN").
bool requestWaitingFor(const ClientChannel &channel, const QString &kind, const CardTransaction &t);

// The client took the non-confirmation: the recovery file is done with the
// transaction, unless a fiscal coupon closed with it is still to be
// cancelled (phase Undone).
Status undoneAtTheClient(PendingStore &store, PendingTransaction p);

// After the sale (or collection) paid by a confirmed card is recorded: the
// recovery file is done with it. A confirmation not yet acknowledged stays,
// marked recorded, for the next start to finish.
Status settleRecorded(PendingStore &store, const CardTransaction &t);

} // namespace pdv::card
