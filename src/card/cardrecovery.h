#pragma once

#include "card/answer.h"
#include "card/cardflow.h"
#include "card/pendingstore.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace pdv {
class Prompter;
}

namespace pdv::card {

// The start-up check of the card client (when Usar_TEF is on): without
// "resp/ativo.001" in the main installation "Gerenciador Padrão não está
// ativo, Favor Ativá-lo !!!" is shown (warning, "Aviso") and the answer is
// false: the program must end. `warnings` gets what the technician should
// know (an answer folder anyone may write).
bool checkClientAtStartup(const CardFolders &folders, Prompter &prompter, QStringList *warnings = nullptr);

// Settles what a earlier run left open, in this order:
//  - the recovery file of this terminal, by its phase: a request without an
//    answer looks for the answer (approved: undone; refused: dropped; none:
//    the operator is told to check the client); approved: undone; printed:
//    confirmed; to undo: undone; a confirmation or non-confirmation in
//    place: awaited until the client takes it (never sent twice); a
//    confirmation whose sale was not recorded: the operator is told to
//    check the sale; a fiscal coupon closed with a card that is (now)
//    undone: cancelled on the printer (CardCouponCancel);
//  - any other answer left in an installation's "resp" folder: undone when
//    it approved something, else deleted.
// Each installation is first sent an activity check; a client that does
// not take it ends the recovery with ClientInactive ("Gerenciador Padrão
// não está ativo !"), the recovery file kept: at start-up the program must
// end. Finished with Nothing when nothing was pending, else Completed.
// `atStartup`: a leftover status of the main installation is deleted first.
class CardRecovery final : public CardFlow {
    Q_OBJECT
public:
    CardRecovery(CardContext &ctx, QObject *parent = nullptr, bool atStartup = false);
    void start() override;

private:
    struct Item {
        Installation installation = Installation::Dial;
        std::optional<PendingTransaction> pending; // from the recovery file
    };

    void collect();
    void next();
    void act(const Item &item);
    void actOnPending(const PendingTransaction &pending);
    void actOnStray(Installation installation);
    void runChild(CardFlow *flow, std::function<void(const CardOutcome &)> then = {});
    void recordedCheck(const PendingTransaction &pending);
    void confirmedWhileAway(const PendingTransaction &pending);
    void awaitPlaced(const PendingTransaction &pending, const QString &kind);
    void undoThenCoupon(CardFlow *undo);
    bool couponToCancel() const;
    void cancelCoupon();
    void clientInactive();

    bool m_atStartup;
    QList<Item> m_items;
    bool m_didWork = false;
};

} // namespace pdv::card
