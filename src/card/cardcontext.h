#pragma once

#include "card/cardfolders.h"
#include "card/cardtimings.h"
#include "card/transaction.h"
#include "platform/result.h"

#include <QString>

#include <functional>
#include <optional>

class QRandomGenerator;

namespace pdv {
class Prompter;
}

namespace pdv::card {

class CardLog;
class PendingStore;

// What the card flows ask of the windows around them. All optional; a
// screen fills what it has.
struct CardUiHooks {
    // The calling window's status line (lblTEF): "Inicializando programa
    // TEF ...", the client's message, "" to clear it.
    std::function<void(const QString &)> status;
    // The client's screens must be in front while it works: the terminal's
    // own windows are minimised when a request is put in place and restored
    // when the answer arrives.
    std::function<void()> minimizeWindows;
    std::function<void()> restoreWindows;
    // The terminal's main window to the front before a message about an answer.
    std::function<void()> bringToFront;
    // Keyboard and pointer of the program's own windows, blocked while a
    // card receipt prints; a question shown meanwhile must still get its
    // keys (the blocker lets modal dialogs through).
    std::function<void(bool blocked)> blockInput;
    // Busy pointer.
    std::function<void(bool busy)> busy;
    // After a transaction was undone: models that need it reset their printer.
    std::function<void()> afterUndo;
};

// The fiscal printer, for a sale whose coupon was closed with a card the
// client then undid: that coupon must not stay valid. Both optional; without
// them such a coupon can only be reported to the operator.
struct CouponHooks {
    // The printer's current document number (COO); 0 from a model that
    // does not tell.
    std::function<Result<int>()> number;
    // Cancels the printer's last coupon.
    std::function<Status()> cancelLast;
};

// Everything the card flows need. Nothing is owned; every pointer must
// outlive the flows.
struct CardContext {
    CardFolders folders;
    CardTimings timings;
    Prompter *prompter = nullptr;
    CardLog *log = nullptr; // may be null: nothing is logged
    PendingStore *pending = nullptr; // the recovery file; required
    QRandomGenerator *rng = nullptr; // identifications of activity checks
    CardUiHooks hooks;
    CouponHooks coupon;
    bool testLine = true; // "777-777 = TESTE TECBAN" in sale requests (TEF_Linha_Teste)
    int receiptCopies = 2; // Vias_TEF; 0 or less gives 2

    int copies() const { return receiptCopies > 0 ? receiptCopies : 2; }
};

// How a card flow ended.
enum class CardResult {
    Approved, // request flow only: approved with a receipt; print and confirm it next
    Confirmed, // the client acknowledged the confirmation: record the payment, then settle()
    ConfirmPending, // confirmation written but not acknowledged (operator stopped waiting):
                    // it is sent again at the next start; record the payment as confirmed
    Refused, // the client refused the card; nothing was charged
    Undone, // approved, then undone (no receipt, printing given up, caller's undo)
    UndoPending, // non-confirmation written but not acknowledged: sent again at the next start
    Completed, // administrative function without a receipt: nothing to confirm
    ClientInactive, // "Gerenciador Padrão não está ativo !": the client did not take the request
    Abandoned, // the operator stopped waiting for the answer; the next start settles it
    Failed, // a file could not be written, or the identification could not be read
    NotAllowed, // refused before anything was sent (a sale in progress, a pending transaction)
    Nothing, // recovery: nothing was pending
};

QString resultName(CardResult result);

// What became of a sale's fiscal coupon closed with a card that was then
// undone.
enum class CouponFate {
    None, // no coupon was closed with the card
    Cancelled, // cancelled on the printer: the sale needs a new coupon
    StillValid, // the printer did not cancel it: the sale must not be paid before it is
};

struct CardOutcome {
    CardResult result = CardResult::Failed;
    QString message; // what went wrong or what the client said
    bool shown = false; // the message was already put on screen
    std::optional<CardTransaction> transaction;
    CouponFate coupon = CouponFate::None;

    // The card may be recorded as paid: confirmed, or confirmed but not yet
    // acknowledged.
    bool paid() const { return result == CardResult::Confirmed || result == CardResult::ConfirmPending; }
};

} // namespace pdv::card
