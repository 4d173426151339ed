#pragma once

#include "card/cardflow.h"
#include "card/pendingstore.h"

namespace pdv::card {

// The confirmation (CNF) of a transaction whose receipt printed: the
// recovery file first says "confirmation sent", then the request is put in
// place and its acknowledgement awaited (with a limit, then the operator
// chooses). Confirmed: acknowledged, or taken by the client without a
// status. ConfirmPending: the operator stopped waiting; the next start
// sends it again.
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
// limit, then the operator chooses). `quiet`: sending again a
// non-confirmation that was already announced and logged (recovery).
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

// After the sale (or collection) paid by a confirmed card is recorded: the
// recovery file is done with it. A confirmation not yet acknowledged stays,
// marked recorded, to be sent again at the next start.
Status settleRecorded(PendingStore &store, const CardTransaction &t);

} // namespace pdv::card
