/*
 * Cancels on the fiscal printer the coupon of a sale whose card payment was undone, and keeps the
 * recovery file in step. start checks whether the recovery file tracks this transaction; attempt
 * reads the printer's document number, compares it with the one noted earlier and calls the cancel
 * hook. cancelled, giveUp and done turn the result into a message and a CardOutcome that is always
 * Undone, differing only in its CouponFate. giveUp loops back to attempt for as long as the
 * operator answers Yes.
 */
#include "card/couponcancel.h"

#include "card/logging.h"
#include "card/settleflows.h"
#include "platform/prompter.h"

namespace pdv::card {

namespace {

QString couponText(int number)
{
    // A positive number is padded to six digits, e.g. 42 gives "000042"; zero or less gives the
    // words for this sale instead.
    return number > 0 ? QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')) : QStringLiteral("desta venda");
}

} // namespace

CardCouponCancel::CardCouponCancel(CardContext &ctx, PendingTransaction pending, bool atStartup, QObject *parent)
    : CardFlow(ctx, parent), m_pending(std::move(pending)), m_atStartup(atStartup)
{
}

QString CardCouponCancel::cancelledText(int number, bool atStartup)
{
    if (atStartup)
        return QStringLiteral("O pagamento com cartão de uma venda não concluída foi cancelado, e o cupom fiscal %1 "
                              "foi cancelado na impressora.\nA venda não foi gravada: registre-a novamente.")
            .arg(couponText(number));
    return QStringLiteral("O pagamento com cartão foi cancelado, e o cupom fiscal %1 foi cancelado na impressora.\n"
                          "Receba a venda novamente: um novo cupom fiscal será emitido.")
        .arg(couponText(number));
}

QString CardCouponCancel::refusedQuestion(int number, const QString &why)
{
    return QStringLiteral("A impressora fiscal não cancelou o cupom fiscal %1, pago com o cartão que foi cancelado:\n"
                          "%2\n\nDeseja tentar novamente?")
        .arg(couponText(number), why);
}

QString CardCouponCancel::stillValidText(int number, bool atStartup)
{
    if (atStartup)
        return QStringLiteral("O cupom fiscal %1 continua válido na impressora, mas o pagamento com cartão foi "
                              "cancelado e a venda não foi gravada.\nVerifique a impressora fiscal: o cancelamento "
                              "será tentado de novo no próximo pagamento com cartão ou ao reiniciar o sistema.")
            .arg(couponText(number));
    return QStringLiteral("O cupom fiscal %1 continua válido na impressora, mas o pagamento com cartão foi "
                          "cancelado.\nA venda só poderá ser recebida depois que esse cupom for cancelado: verifique "
                          "a impressora fiscal e pressione Concluir para tentar de novo.")
        .arg(couponText(number));
}

QString CardCouponCancel::otherDocumentText(int number)
{
    return QStringLiteral("O cupom fiscal %1 foi pago com um cartão que foi cancelado, mas a impressora já emitiu "
                          "outros documentos depois dele e ele não pode mais ser cancelado aqui.\nCancele-o pelos "
                          "procedimentos do fisco e verifique a venda.")
        .arg(couponText(number));
}

void CardCouponCancel::start()
{
    // The recovery file is written or cleared only when it already records this transaction, so an
    // unrelated entry is never overwritten.
    m_tracked = pendingIsFor(*m_ctx.pending, m_pending.transaction);
    after(0, [this]() { attempt(); });
}

void CardCouponCancel::keep()
{
    // A failed save is ignored; the flow goes on with its in-memory copy.
    if (m_tracked)
        (void)m_ctx.pending->save(m_pending);
}

void CardCouponCancel::attempt()
{
    const CouponHooks &h = m_ctx.coupon;
    // Both hooks are required; a missing one goes through giveUp, so the operator may still try
    // again.
    if (!h.number || !h.cancelLast) {
        giveUp(QStringLiteral("Não há impressora fiscal para cancelar o cupom."));
        return;
    }
    busy(true);
    const Result<int> now = h.number();
    busy(false);
    if (!now) {
        giveUp(now.message());
        return;
    }
    // The first try notes the printer's current number, e.g. 1234, and saves it; a later try that
    // reads 1235 stops here, while a reading of 0 skips the check.
    if (m_pending.printerNumber == 0) {
        m_pending.printerNumber = *now;
        keep();
    } else if (*now != 0 && *now != m_pending.printerNumber) {
        // Not the printer's last document any more: it is not ours to cancel.
        const QString text = otherDocumentText(m_pending.couponNumber);
        qCWarning(lcCard).noquote() << "coupon" << m_pending.couponNumber << "of an undone card left valid:"
                                    << "the printer issued documents after it";
        warn(text);
        done(CouponFate::None, text);
        return;
    }
    busy(true);
    // The hook takes no number: it cancels the printer's last document, which is why the number
    // check above comes first.
    const Status s = h.cancelLast();
    busy(false);
    if (s) {
        cancelled();
        return;
    }
    giveUp(s.message());
}

void CardCouponCancel::cancelled()
{
    const QString text = cancelledText(m_pending.couponNumber, m_atStartup);
    if (m_ctx.prompter)
        m_ctx.prompter->inform(text);
    done(CouponFate::Cancelled, text);
}

void CardCouponCancel::giveUp(const QString &why)
{
    // Without a prompter the answer counts as No, so the coupon is reported as still valid.
    const bool again = m_ctx.prompter
        && m_ctx.prompter->ask(Message{refusedQuestion(m_pending.couponNumber, why), kProductName, Icon::Question,
                                       Buttons::YesNo, Answer::No})
            == Answer::Yes;
    if (again) {
        after(0, [this]() { attempt(); });
        return;
    }
    const QString text = stillValidText(m_pending.couponNumber, m_atStartup);
    qCWarning(lcCard).noquote() << "coupon" << m_pending.couponNumber << "of an undone card left valid:" << why;
    warn(text);
    // The recovery file is left as it is, so the coupon stays there for a later try.
    finish(CardOutcome{CardResult::Undone, text, true, m_pending.transaction, CouponFate::StillValid});
}

void CardCouponCancel::done(CouponFate fate, const QString &text)
{
    if (m_tracked) {
        // Only an entry whose undo is complete is removed; one still waiting for the
        // non-confirmation keeps its record, now with couponClosed false.
        if (m_pending.phase == PendingPhase::Undone) {
            (void)m_ctx.pending->clear();
        } else {
            // The non-confirmation still waits for the client: only the coupon is done.
            m_pending.couponClosed = false;
            keep();
        }
    }
    finish(CardOutcome{CardResult::Undone, text, true, m_pending.transaction, fate});
}

} // namespace pdv::card
