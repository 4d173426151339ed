#pragma once

#include "card/cardflow.h"
#include "card/pendingstore.h"
#include "card/receipt.h"
#include "card/requestflow.h"

#include <functional>

namespace pdv::card {

// An approved transaction's receipt, then its confirmation:
//  - the receipt copies (CardContext::receiptCopies) go to the printer with
//    keyboard and pointer blocked (hooks.blockInput);
//  - printed: the confirmation (CardConfirmation) -> Confirmed or
//    ConfirmPending;
//  - not printed: "A impressora não está respondendo. Deseja tentar
//    novamente?" unless the printer already asked; Yes prints again from the
//    first copy, No undoes the card (CardUndo) -> Undone or UndoPending.
class CardReceiptRun final : public CardFlow {
    Q_OBJECT
public:
    CardReceiptRun(CardContext &ctx, PendingTransaction approved, CardReceiptPrinter &printer, ReceiptKind kind,
                   QObject *parent = nullptr);
    void start() override;

    // The receipt as handed to the printer.
    CardReceipt receipt() const;

private:
    void print();
    void confirm();
    void undo();

    PendingTransaction m_pending;
    CardReceiptPrinter &m_printer;
    ReceiptKind m_kind;
};

// A card payment from request to confirmation – what the payment screen,
// the receivable card window and the administrative functions run:
//  - the administrative functions and the receivable card window are
//    refused while a sale is in progress (NotAllowed);
//  - CardRequestFlow up to the answer;
//  - approved: `beforeReceipt` (the payment screen closes the fiscal coupon
//    with its payments here; false undoes the card), then CardReceiptRun.
// Confirmed / ConfirmPending: record the payment, then settle(). Any other
// result: the card is not paid; the payment stays editable. A card undone
// after `beforeReceipt` closed the sale's coupon has that coupon cancelled
// on the printer at once (CardCouponCancel); the outcome's `coupon` says
// whether it was.
class CardPaymentFlow final : public CardFlow {
    Q_OBJECT
public:
    CardPaymentFlow(CardContext &ctx, CardRequest request, CardReceiptPrinter *printer, QObject *parent = nullptr);

    // A sale (or other work) is open in the sale screen.
    void setSaleInProgress(bool inProgress) { m_saleInProgress = inProgress; }
    // Runs between the approval and the receipt; false undoes the card.
    void setBeforeReceipt(std::function<bool(const CardTransaction &)> step) { m_beforeReceipt = std::move(step); }

    void start() override;

    // After the confirmed payment is recorded.
    Status settle();

    static inline const QString kSaleInProgress =
        QStringLiteral("Existe uma venda em andamento.\nConclua ou cancele a venda antes de usar esta função do TEF.");
    // The recovery file could not be updated after the coupon closed.
    static inline const QString kStateNotSaved =
        QStringLiteral("O estado do cartão não pôde ser guardado no disco; o cartão será desfeito e o cupom"
                       " cancelado.\n");

private:
    void approved(const CardTransaction &t);
    void undo(const PendingTransaction &p);
    void adopt(CardFlow *child);
    void cancelCoupon(const CardOutcome &undone);

    CardRequest m_request;
    CardReceiptPrinter *m_printer;
    bool m_saleInProgress = false;
    std::function<bool(const CardTransaction &)> m_beforeReceipt;
    std::optional<PendingTransaction> m_coupon; // the coupon closed with the card
};

} // namespace pdv::card
