/*
 * Runs a card payment from request to settlement as a chain of child flows. CardPaymentFlow starts
 * a CardRequestFlow; an approval passes through the optional beforeReceipt step and the recovery
 * file, then on to a CardReceiptRun, which prints and hands over to CardConfirmation or, when
 * printing fails, CardUndo. Each child's outcome is passed up with finish, except that an undo
 * after this flow closed a coupon first goes through CardCouponCancel. The PendingTransaction
 * carried along is what the recovery file and the undo flows work from.
 */
#include "card/paymentflow.h"

#include "card/couponcancel.h"
#include "card/settleflows.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::card {

// --- receipt ------------------------------------------------------------

CardReceiptRun::CardReceiptRun(CardContext &ctx, PendingTransaction approved, CardReceiptPrinter &printer,
                               ReceiptKind kind, QObject *parent)
    : CardFlow(ctx, parent), m_pending(std::move(approved)), m_printer(printer), m_kind(kind)
{
}

CardReceipt CardReceiptRun::receipt() const
{
    CardReceipt r;
    r.kind = m_kind;
    r.lines = m_pending.transaction.receiptLines;
    r.copies = m_ctx.copies();
    r.identification = m_pending.transaction.identification.trimmed();
    r.valueText = ui::Formatar_Numero(m_pending.transaction.value(), 2);
    return r;
}

void CardReceiptRun::start()
{
    after(0, [this]() { print(); });
}

void CardReceiptRun::print()
{
    setStatus(QStringLiteral("Imprimindo via do TEF. Aguarde ..."));
    // A message from the client replaces the generic status text.
    if (!m_pending.transaction.message.trimmed().isEmpty())
        setStatus(m_pending.transaction.message);
    bringToFront();
    busy(true);
    blockInput(true);
    // Input stays blocked only while this printing call runs, between the busy marks.
    const ReceiptPrintResult r = m_printer.printCardReceipt(receipt());
    blockInput(false);
    busy(false);
    if (r.printed) {
        after(m_ctx.timings.beforeConfirmMs, [this]() { confirm(); });
        return;
    }
    if (!r.operatorGaveUp && m_ctx.prompter
        && m_ctx.prompter->ask(Message{QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?"),
                                       kProductName, Icon::Question, Buttons::YesNo, Answer::No})
            == Answer::Yes) {
        // Yes prints again at once with a direct call, without a timer.
        print();
        return;
    }
    // Reached when the printer reports the operator gave up, when there is no prompter, or when
    // the answer is No.
    undo();
}

void CardReceiptRun::confirm()
{
    auto *flow = new CardConfirmation(m_ctx, m_pending, this);
    // The child's outcome becomes this flow's outcome unchanged, once the status line is cleared.
    connect(flow, &CardFlow::finished, this, [this](const CardOutcome &o) {
        setStatus(QString());
        finish(o);
    });
    flow->start();
}

void CardReceiptRun::undo()
{
    auto *flow = new CardUndo(m_ctx, m_pending, false, this);
    connect(flow, &CardFlow::finished, this, [this](const CardOutcome &o) {
        setStatus(QString());
        finish(o);
    });
    flow->start();
}

// --- payment ------------------------------------------------------------

CardPaymentFlow::CardPaymentFlow(CardContext &ctx, CardRequest request, CardReceiptPrinter *printer, QObject *parent)
    : CardFlow(ctx, parent), m_request(std::move(request)), m_printer(printer)
{
}

void CardPaymentFlow::adopt(CardFlow *child)
{
    connect(child, &CardFlow::finished, this, [this](const CardOutcome &o) {
        // Only undo results are rerouted, and only once a coupon was closed; any other result,
        // Confirmed included, ends the flow as the child reported it.
        if (m_coupon && (o.result == CardResult::Undone || o.result == CardResult::UndoPending))
            cancelCoupon(o);
        else
            finish(o);
    });
    child->start();
}

void CardPaymentFlow::cancelCoupon(const CardOutcome &undone)
{
    // The recovery file says how far the undo got (undone, or the
    // non-confirmation still waiting for the client).
    PendingTransaction p = *m_coupon;
    // This phase stands when the recovery file cannot be read or holds another transaction.
    p.phase = PendingPhase::Undone;
    // The coupon is the one this flow closed, even where the file could not
    // be told of it.
    if (auto loaded = m_ctx.pending->load();
        loaded && loaded->has_value() && pendingIsFor(*m_ctx.pending, p.transaction)) {
        // The stored entry supplies the phase and the printer number, while the coupon flags come
        // from memory, since the save after closing may have failed.
        p = **loaded;
        p.couponClosed = m_coupon->couponClosed;
        p.couponNumber = m_coupon->couponNumber;
    }
    auto *flow = new CardCouponCancel(m_ctx, p, false, this);
    connect(flow, &CardFlow::finished, this, [this, undone](const CardOutcome &c) {
        // The result stays that of the undo; only the coupon fate comes from the cancel flow.
        CardOutcome o = undone;
        o.coupon = c.coupon;
        finish(o);
    });
    flow->start();
}

void CardPaymentFlow::start()
{
    // A sale request always passes; any other kind is refused while a sale is open.
    if (m_saleInProgress && m_request.kind != CardFlowKind::Sale) {
        warn(kSaleInProgress);
        after(0, [this]() { finish(CardOutcome{CardResult::NotAllowed, kSaleInProgress, true, std::nullopt}); });
        return;
    }
    auto *request = new CardRequestFlow(m_ctx, m_request, this);
    connect(request, &CardFlow::finished, this, [this](const CardOutcome &o) {
        if (o.result == CardResult::Approved && o.transaction)
            approved(*o.transaction);
        else
            finish(o);
    });
    request->start();
}

void CardPaymentFlow::approved(const CardTransaction &t)
{
    PendingTransaction p{t, PendingPhase::Approved, false, false};
    if (m_beforeReceipt) {
        if (!m_beforeReceipt(t)) {
            undo(p);
            return;
        }
        // A restart from here on must know the coupon was closed with the card.
        p.couponClosed = m_request.kind == CardFlowKind::Sale;
        // A missing number hook or a failed reading leaves couponNumber as it was constructed.
        if (p.couponClosed && m_ctx.coupon.number)
            if (const Result<int> n = m_ctx.coupon.number(); n)
                p.couponNumber = *n;
        if (p.couponClosed) {
            m_coupon = p;
            // Receipt lines are dropped from the kept and stored copies; the receipt run gets p,
            // which still has them.
            m_coupon->transaction.receiptLines.clear();
        }
        PendingTransaction stored = p;
        stored.transaction.receiptLines.clear();
        // Only a recovery file that already tracks this transaction is updated.
        if (pendingIsFor(*m_ctx.pending, t)) {
            if (Status s = m_ctx.pending->save(stored); !s) {
                // A stop after this point would find a card without its
                // closed coupon: the next start would undo the card and
                // leave the coupon valid. Undone now, with its coupon.
                if (m_ctx.prompter)
                    m_ctx.prompter->error(kStateNotSaved + s.message());
                undo(p);
                return;
            }
        }
    }
    // Without a printer no receipt can be given, so the approved card is undone.
    if (!m_printer) {
        undo(p);
        return;
    }
    const ReceiptKind kind =
        m_request.kind == CardFlowKind::Sale ? ReceiptKind::LinkedVoucher : ReceiptKind::ManagerialReport;
    adopt(new CardReceiptRun(m_ctx, p, *m_printer, kind, this));
}

void CardPaymentFlow::undo(const PendingTransaction &p)
{
    adopt(new CardUndo(m_ctx, p, false, this));
}

Status CardPaymentFlow::settle()
{
    // With no transaction in the outcome there is nothing to settle.
    if (!outcome().transaction)
        return success();
    return settleRecorded(*m_ctx.pending, *outcome().transaction);
}

} // namespace pdv::card
