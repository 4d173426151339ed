/*
 * Settles with the card client what an earlier run left unfinished. start, at start-up, first
 * deletes the main installation's old status between two timed pauses. collect then queues Items:
 * the recovery file's transaction, plus a stray item for each other installation with an answer in
 * place. next takes items one at a time. For most items it first puts an activity check in place
 * and waits for its acknowledgement; then act dispatches by phase (actOnPending) or handles the
 * stray answer (actOnStray). Child flows for undo, confirmation and coupon cancellation call next
 * again from their finished handlers, so the queue drains strictly in order until finish.
 * checkClientAtStartup is a separate check of the main installation alone.
 */
#include "card/cardrecovery.h"

#include "card/cardlog.h"
#include "card/couponcancel.h"
#include "card/requests.h"
#include "card/settleflows.h"
#include "platform/prompter.h"
#include "ui/fields.h"

#include <QRandomGenerator>

namespace pdv::card {

namespace {

const QString kInactive = QStringLiteral("Gerenciador Padrão não está ativo !");

QString describe(const CardTransaction &t)
{
    // Builds the operator's description: the NSU line only when the NSU is not blank, and the
    // value only when its cents parse as a number.
    QString text = QStringLiteral("Rede: ") + t.network;
    if (!t.nsu.trimmed().isEmpty())
        text += QStringLiteral("\nNSU: ") + t.nsu;
    bool ok = false;
    const qlonglong cents = t.valueCents.trimmed().toLongLong(&ok);
    if (ok)
        text += QStringLiteral("\nValor: ") + ui::Formatar_Numero(cents / 100.0, 2);
    return text;
}

} // namespace

bool checkClientAtStartup(const CardFolders &folders, Prompter &prompter, QStringList *warnings)
{
    // Only the main (dial) installation decides the answer. The others are looked at only for
    // warnings, and only when running.
    ClientChannel main(folders.dial);
    if (!main.isRunning()) {
        prompter.warn(QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo !!!"), QStringLiteral("Aviso"));
        return false;
    }
    if (warnings) {
        for (Installation i : {Installation::Dial, Installation::Disc, Installation::Maxicred}) {
            ClientChannel ch(folders.folder(i));
            if (ch.isRunning() && ch.answerFolderWorldWritable())
                *warnings << QStringLiteral("A pasta de respostas do TEF %1 pode ser gravada por qualquer usuário.")
                                 .arg(ch.folder());
        }
    }
    return true;
}

CardRecovery::CardRecovery(CardContext &ctx, QObject *parent, bool atStartup)
    : CardFlow(ctx, parent), m_atStartup(atStartup)
{
}

void CardRecovery::start()
{
    if (!m_atStartup) {
        collect();
        return;
    }
    // Both waits are timers: startupSettleMs before deleting the main status, then afterStatusMs
    // before collecting.
    after(m_ctx.timings.startupSettleMs, [this]() {
        channel(Installation::Dial).removeStatus();
        after(m_ctx.timings.afterStatusMs, [this]() { collect(); });
    });
}

void CardRecovery::collect()
{
    // An unreadable recovery file is warned about and set aside so it cannot block later runs, and
    // no item is queued for it. A loaded empty optional means nothing is pending.
    auto loaded = m_ctx.pending->load();
    if (!loaded) {
        warn(loaded.message());
        m_ctx.pending->setAside();
    } else if (loaded->has_value()) {
        m_items << Item{(*loaded)->transaction.installation, **loaded};
    }
    for (Installation i : {Installation::Dial, Installation::Disc, Installation::Maxicred}) {
        // Skips installations with no folder configured or no answer bytes in place.
        if (m_ctx.folders.folder(i).isEmpty() || !channel(i).answerBytes())
            continue;
        // The answer of the pending request is handled with it.
        bool own = false;
        // When the pending transaction belongs to this installation, its answer is read in
        // actOnPending, so two items never act on one answer.
        for (const Item &item : std::as_const(m_items))
            own = own || (item.pending && item.installation == i);
        if (!own)
            m_items << Item{i, std::nullopt};
    }
    next();
}

void CardRecovery::next()
{
    // m_didWork is set as soon as any item is taken, so the outcome is Completed even if every
    // item was merely dropped.
    if (m_items.isEmpty()) {
        busy(false);
        finish(CardOutcome{m_didWork ? CardResult::Completed : CardResult::Nothing, QString(), false, std::nullopt});
        return;
    }
    const Item item = m_items.takeFirst();
    m_didWork = true;
    // A confirmation or non-confirmation may still wait in "Req" for the
    // client: an activity check would overwrite it. Nothing is asked of the
    // client for a confirmed or undone transaction.
    if (item.pending
        && (item.pending->phase == PendingPhase::ConfirmSent || item.pending->phase == PendingPhase::UndoSent
            || item.pending->phase == PendingPhase::Confirmed || item.pending->phase == PendingPhase::Undone)) {
        act(item);
        return;
    }
    busy(true);
    // An injected generator in the context is used when present; otherwise the global one is used.
    QRandomGenerator &rng = m_ctx.rng ? *m_ctx.rng : *QRandomGenerator::global();
    putRequest(item.installation, activityCheck(randomIdentification(rng)), [this, item](Status s) {
        // Failing to put the activity check ends the whole recovery as Failed; the remaining
        // queued items are not processed.
        if (!s) {
            busy(false);
            showError(s.message());
            finish(CardOutcome{CardResult::Failed, s.message(), true, std::nullopt});
            return;
        }
        awaitAcknowledgement(item.installation, m_ctx.timings.activityLimitMs, WhenSilent::Withdraw, true,
                             [this, item](Ack ack) {
                                 // A check that was withdrawn, or could not be withdrawn, means
                                 // the client did not take it. The recovery then ends as
                                 // ClientInactive without touching the recovery file.
                                 if (ack == Ack::NotTaken || ack == Ack::Stuck) {
                                     clientInactive();
                                     return;
                                 }
                                 // Only a check acknowledged with a status waits recoveryStatusMs
                                 // before acting; any other acknowledgement acts at once.
                                 const int pause = ack == Ack::Given ? m_ctx.timings.recoveryStatusMs : 0;
                                 after(pause, [this, item]() {
                                     busy(false);
                                     act(item);
                                 });
                             });
    });
}

void CardRecovery::clientInactive()
{
    busy(false);
    warn(kInactive);
    finish(CardOutcome{CardResult::ClientInactive, kInactive, true, std::nullopt});
}

void CardRecovery::act(const Item &item)
{
    if (item.pending)
        actOnPending(*item.pending);
    else
        actOnStray(item.installation);
}

void CardRecovery::runChild(CardFlow *flow, std::function<void(const CardOutcome &)> then)
{
    // The child is deleted later rather than inside its own finished signal. `then` runs before
    // next() moves on to the following item.
    connect(flow, &CardFlow::finished, this, [this, flow, then](const CardOutcome &o) {
        flow->deleteLater();
        if (then)
            then(o);
        next();
    });
    flow->start();
}

void CardRecovery::recordedCheck(const PendingTransaction &p)
{
    // Warns only for a non-administrative transaction not marked recorded.
    if (p.recorded || p.transaction.kind == CardFlowKind::Admin)
        return;
    warn(QStringLiteral("A transação TEF abaixo foi confirmada, mas o pagamento pode não ter sido gravado:\n")
         + describe(p.transaction)
         + QStringLiteral("\nVerifique a última venda (ou recebimento) e registre-a novamente se faltar."));
}

void CardRecovery::actOnPending(const PendingTransaction &p)
{
    ClientChannel ch = channel(p.transaction.installation);
    switch (p.phase) {
    case PendingPhase::Requested: {
        const AnswerRead read = readAnswer(ch.answerBytes());
        // The answer is used only when its identification matches the pending request's.
        if (read.state == AnswerRead::State::Ready
            && sameIdentification(read.answer.identification, p.transaction.identification)) {
            CardTransaction t =
                read.answer.transaction(p.transaction.kind, p.transaction.installation, p.transaction.identification);
            // The value falls back to the one recorded with the request. Receipt lines are dropped
            // because no receipt is printed during recovery.
            if (t.valueCents.isEmpty())
                t.valueCents = p.transaction.valueCents;
            t.receiptLines.clear();
            // A refused answer is deleted and the recovery file cleared; only sales are logged as
            // refused.
            if (!read.answer.approved()) {
                ch.removeAnswer();
                (void)m_ctx.pending->clear();
                if (t.kind == CardFlowKind::Sale)
                    log(t, kLogRefused, t.message);
                next();
                return;
            }
            // The approval is saved as Approved before the undo starts, so an interruption during
            // the undo resumes at the Approved phase.
            PendingTransaction approved{t, PendingPhase::Approved, false, false};
            (void)m_ctx.pending->save(approved);
            runChild(new CardUndo(m_ctx, approved, false, this));
            return;
        }
        // A missing answer is left alone and any non-Ready state is deleted. A Ready answer with
        // another identification is kept and queued as a stray item at the end.
        if (read.state != AnswerRead::State::Missing && !(read.state == AnswerRead::State::Ready))
            ch.removeAnswer(); // a torn or garbled answer cannot be acted on
        // An answer for some other request is left for the stray pass.
        if (read.state == AnswerRead::State::Ready)
            m_items << Item{p.transaction.installation, std::nullopt};
        (void)m_ctx.pending->clear();
        warn(QStringLiteral("A última transação TEF (identificação %1, valor %2) não teve resposta do Gerenciador "
                            "Padrão.\nVerifique no Gerenciador Padrão se ela foi efetuada.")
                 .arg(p.transaction.identification.trimmed(), ui::Formatar_Numero(p.transaction.value(), 2)));
        next();
        return;
    }
    case PendingPhase::Approved:
        // Approved and Undoing both lead to CardUndo; they differ only in the flag passed to it.
        undoThenCoupon(new CardUndo(m_ctx, p, false, this));
        return;
    case PendingPhase::Printed:
        // A printed transaction is confirmed now. Only a Confirmed outcome triggers the recorded
        // check and clears the recovery file.
        runChild(new CardConfirmation(m_ctx, p, this), [this, p](const CardOutcome &o) {
            if (o.result == CardResult::Confirmed)
                confirmedWhileAway(p);
        });
        return;
    case PendingPhase::ConfirmSent:
        // The confirmation or non-confirmation may still be in place, so it is awaited rather than
        // sent again.
        awaitPlaced(p, QStringLiteral("CNF"));
        return;
    case PendingPhase::Confirmed:
        confirmedWhileAway(p);
        next();
        return;
    case PendingPhase::Undoing:
        undoThenCoupon(new CardUndo(m_ctx, p, true, this));
        return;
    case PendingPhase::UndoSent:
        awaitPlaced(p, QStringLiteral("NCN"));
        return;
    case PendingPhase::Undone:
        cancelCoupon();
        return;
    }
    // Reached only for a phase not listed above; the item is skipped.
    next();
}

void CardRecovery::undoThenCoupon(CardFlow *undo)
{
    connect(undo, &CardFlow::finished, this, [this, undo](const CardOutcome &o) {
        undo->deleteLater();
        // The coupon is cancelled only when the undo reports Undone and the reloaded file shows
        // Undone with the coupon closed. It is reloaded because the undo flow may have saved it.
        if (o.result == CardResult::Undone && couponToCancel())
            cancelCoupon();
        else
            next();
    });
    undo->start();
}

bool CardRecovery::couponToCancel() const
{
    const auto loaded = m_ctx.pending->load();
    return loaded && loaded->has_value() && (*loaded)->phase == PendingPhase::Undone && (*loaded)->couponClosed;
}

void CardRecovery::cancelCoupon()
{
    // The file is read again rather than taken from a captured copy, which picks up whatever the
    // child flows saved. With no transaction left, the item is finished.
    const auto loaded = m_ctx.pending->load();
    if (!loaded || !loaded->has_value()) {
        next();
        return;
    }
    // The sale of that coupon was lost with the earlier run.
    runChild(new CardCouponCancel(m_ctx, **loaded, true, this));
}

void CardRecovery::confirmedWhileAway(const PendingTransaction &p)
{
    recordedCheck(p);
    (void)m_ctx.pending->clear();
}

void CardRecovery::awaitPlaced(const PendingTransaction &p, const QString &kind)
{
    // "CNF" selects the confirmation path; anything else is treated as a non-confirmation.
    const bool confirm = kind == QLatin1String("CNF");
    auto done = [this, p, confirm]() {
        if (confirm) {
            confirmedWhileAway(p);
        } else {
            (void)undoneAtTheClient(*m_ctx.pending, p);
            if (m_ctx.hooks.afterUndo)
                m_ctx.hooks.afterUndo();
            if (p.couponClosed) {
                cancelCoupon();
                return;
            }
        }
        next();
    };
    const Installation installation = p.transaction.installation;
    // Gone from "Req": the client took it while this program was away.
    if (!requestWaitingFor(channel(installation), kind, p.transaction)) {
        done();
        return;
    }
    awaitAcknowledgement(installation, m_ctx.timings.activityLimitMs, WhenSilent::Withdraw, false,
                         [this, p, confirm, done](Ack ack) {
                             // Stuck: the request is still in place, so the recovery file is left
                             // as it is and the next run awaits it again.
                             if (ack == Ack::Stuck) {
                                 clientInactive();
                                 return;
                             }
                             // Given or Taken (and Abandoned) count as delivered, so the request
                             // is finished.
                             if (ack != Ack::NotTaken) {
                                 done();
                                 return;
                             }
                             // Taken back: it must be sent again next time.
                             PendingTransaction again = p;
                             // Withdrawn: the phase goes back to Printed or Undoing so the next
                             // run sends the request afresh, and the client is reported inactive.
                             again.phase = confirm ? PendingPhase::Printed : PendingPhase::Undoing;
                             (void)m_ctx.pending->save(again);
                             clientInactive();
                         });
}

void CardRecovery::actOnStray(Installation installation)
{
    ClientChannel ch = channel(installation);
    const AnswerRead read = readAnswer(ch.answerBytes());
    // A missing answer is skipped, a torn one is deleted with a warning, and a refused one is
    // deleted silently.
    if (read.state == AnswerRead::State::Missing) {
        next();
        return;
    }
    if (read.state != AnswerRead::State::Ready) {
        ch.removeAnswer();
        warn(QStringLiteral("Um arquivo de resposta do TEF incompleto foi descartado (%1).").arg(ch.folder()));
        next();
        return;
    }
    if (!read.answer.approved()) {
        ch.removeAnswer();
        next();
        return;
    }
    // A stray approval is treated as a sale under its own identification. It is written to the
    // recovery file only when no file exists, so a pending transaction's file is never
    // overwritten, and is then undone.
    CardTransaction t = read.answer.transaction(CardFlowKind::Sale, installation, read.answer.identification.trimmed());
    t.receiptLines.clear();
    PendingTransaction p{t, PendingPhase::Approved, false, false};
    if (!m_ctx.pending->exists())
        (void)m_ctx.pending->save(p);
    runChild(new CardUndo(m_ctx, p, false, this));
}

} // namespace pdv::card
