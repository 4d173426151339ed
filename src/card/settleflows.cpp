/*
 * Settles an approved card transaction with the client and keeps the recovery file in step with
 * it. CardConfirmation sends the confirmation and CardUndo the non-confirmation. Each writes its
 * phase before putting the request in place and again once the request is written, then awaits the
 * client's acknowledgement and reports through finish. Phases are written only when pendingIsFor
 * finds the file holding this transaction or nothing. settleRecorded and undoneAtTheClient close
 * the file's entry afterwards.
 */
#include "card/settleflows.h"

#include "card/cardlog.h"
#include "card/requests.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::card {

namespace {

bool sameTransaction(const CardTransaction &a, const CardTransaction &b)
{
    // Identity is installation, identification and NSU; network, value and phase may differ
    // between two copies of one transaction.
    return a.installation == b.installation && a.identification == b.identification && a.nsu == b.nsu;
}

} // namespace

bool pendingIsFor(PendingStore &store, const CardTransaction &t)
{
    // A file that cannot be loaded counts as held by another transaction, so nothing is written
    // over it; an empty file counts as free.
    const auto loaded = store.load();
    if (!loaded)
        return false;
    return !loaded->has_value() || sameTransaction((*loaded)->transaction, t);
}

bool requestWaitingFor(const ClientChannel &channel, const QString &kind, const CardTransaction &t)
{
    const CardRecord::Parsed parsed = CardRecord::parse(channel.requestBytes());
    const CardRecord &r = parsed.record;
    // The identification must match exactly, spaces included, while the kind and NSU are compared
    // trimmed; a request the client finds only half written never matches.
    return parsed.complete && r.value(0).trimmed() == kind && r.value(1) == t.identification
        && r.value(12).trimmed() == t.nsu.trimmed();
}

Status undoneAtTheClient(PendingStore &store, PendingTransaction p)
{
    // With no closed coupon nothing remains to do, so the entry is dropped; otherwise phase Undone
    // keeps it for the coupon's cancellation.
    if (!p.couponClosed)
        return store.clear();
    p.phase = PendingPhase::Undone;
    return store.save(p);
}

Status settleRecorded(PendingStore &store, const CardTransaction &t)
{
    auto loaded = store.load();
    if (!loaded)
        return loaded.error();
    // A failed load is returned as the error; a file holding nothing or another transaction leaves
    // nothing to settle.
    if (!loaded->has_value() || !sameTransaction((*loaded)->transaction, t))
        return success();
    PendingTransaction p = **loaded;
    // The confirmation is not yet acknowledged: the flag lets the acknowledgement, or the next
    // start, drop the entry.
    if (p.phase == PendingPhase::Printed || p.phase == PendingPhase::ConfirmSent) {
        p.recorded = true;
        return store.save(p);
    }
    if (p.phase == PendingPhase::Confirmed)
        return store.clear();
    return success();
}

// --- confirmation -------------------------------------------------------

CardConfirmation::CardConfirmation(CardContext &ctx, PendingTransaction pending, QObject *parent)
    : CardFlow(ctx, parent), m_pending(std::move(pending))
{
}

void CardConfirmation::start()
{
    // Checked before Printed is written, so a file held by another transaction is never
    // overwritten; failed saves are ignored and the flow goes on.
    const bool tracked = pendingIsFor(*m_ctx.pending, m_pending.transaction);
    m_pending.phase = PendingPhase::Printed;
    if (tracked)
        (void)m_ctx.pending->save(m_pending);
    const Installation installation = m_pending.transaction.installation;
    // A leftover answer is removed first so it cannot be read as this request's acknowledgement.
    channel(installation).removeAnswer();
    putRequest(installation, confirmation(m_pending.transaction), [this, installation, tracked](Status s) {
        if (!s) {
            showError(s.message());
            finish(CardOutcome{CardResult::ConfirmPending, s.message(), true, m_pending.transaction});
            return;
        }
        // From here on the next start must not send it a second time.
        m_pending.phase = PendingPhase::ConfirmSent;
        if (tracked)
            (void)m_ctx.pending->save(m_pending);
        awaitAcknowledgement(
            installation, m_ctx.timings.settleLimitMs, WhenSilent::AskOperator, false, [this](Ack ack) {
                // On Abandoned the file keeps ConfirmSent for the next start to settle.
                if (ack == Ack::Abandoned) {
                    const QString text =
                        QStringLiteral("A confirmação da transação TEF será concluída ao reiniciar o sistema.");
                    warn(text);
                    finish(CardOutcome{CardResult::ConfirmPending, text, true, m_pending.transaction});
                    return;
                }
                acknowledged();
            });
    });
}

void CardConfirmation::acknowledged()
{
    // The file is read again because the sale may have been recorded meanwhile; a file now held by
    // another transaction is left untouched, and the outcome is still Confirmed.
    if (pendingIsFor(*m_ctx.pending, m_pending.transaction)) {
        // The sale may have been recorded while the client was still taking
        // the confirmation: the file, not this flow's copy, says so.
        bool recorded = m_pending.recorded;
        if (auto loaded = m_ctx.pending->load();
            loaded && loaded->has_value() && sameTransaction((*loaded)->transaction, m_pending.transaction))
            recorded = recorded || (**loaded).recorded;
        // Nothing is recorded after an administrative function.
        if (recorded || m_pending.transaction.kind == CardFlowKind::Admin) {
            (void)m_ctx.pending->clear();
        } else {
            // Not yet recorded: the entry stays as Confirmed until settleRecorded clears it once
            // the sale is saved.
            m_pending.phase = PendingPhase::Confirmed;
            (void)m_ctx.pending->save(m_pending);
        }
    }
    finish(CardOutcome{CardResult::Confirmed, QString(), false, m_pending.transaction});
}

// --- non-confirmation ---------------------------------------------------

CardUndo::CardUndo(CardContext &ctx, PendingTransaction pending, bool quiet, QObject *parent)
    : CardFlow(ctx, parent), m_pending(std::move(pending)), m_quiet(quiet)
{
}

QString CardUndo::messageFor(const CardTransaction &t)
{
    // For NSU "000123" and valueCents "1550" three lines follow the network, the last showing 15.5
    // formatted with two decimals; a blank NSU or a value that does not parse drops its line.
    QString text = QStringLiteral("Cancelada a Transação:\nRede: ") + t.network;
    if (!t.nsu.trimmed().isEmpty())
        text += QStringLiteral("\nNSU: ") + t.nsu;
    bool ok = false;
    const qlonglong cents = t.valueCents.trimmed().toLongLong(&ok);
    if (ok)
        text += QStringLiteral("\nValor: ") + ui::Formatar_Numero(cents / 100.0, 2);
    return text;
}

void CardUndo::start()
{
    const CardTransaction &t = m_pending.transaction;
    channel(t.installation).removeAnswer();
    // A quiet undo skips the log line and the operator's message.
    if (!m_quiet) {
        log(t, kLogUndone, t.finalisation);
        blockInput(false);
        busy(false);
        bringToFront();
        if (m_ctx.prompter)
            m_ctx.prompter->error(messageFor(t), QStringLiteral("Aviso"));
    }
    send();
}

void CardUndo::send()
{
    // Same order as the confirmation: Undoing before the request, UndoSent once it is written,
    // each saved only when the file is free for this transaction.
    const bool tracked = pendingIsFor(*m_ctx.pending, m_pending.transaction);
    m_pending.phase = PendingPhase::Undoing;
    if (tracked)
        (void)m_ctx.pending->save(m_pending);
    const Installation installation = m_pending.transaction.installation;
    putRequest(installation, nonConfirmation(m_pending.transaction), [this, installation, tracked](Status s) {
        if (!s) {
            showError(s.message());
            finish(CardOutcome{CardResult::UndoPending, s.message(), true, m_pending.transaction});
            return;
        }
        m_pending.phase = PendingPhase::UndoSent;
        if (tracked)
            (void)m_ctx.pending->save(m_pending);
        busy(true);
        after(m_ctx.timings.beforeUndoPollMs, [this, installation, tracked]() {
            awaitAcknowledgement(
                installation, m_ctx.timings.settleLimitMs, WhenSilent::AskOperator, false, [this, tracked](Ack ack) {
                    busy(false);
                    if (ack == Ack::Abandoned) {
                        const QString text =
                            QStringLiteral("O cancelamento da transação TEF será concluído ao reiniciar o sistema.");
                        warn(text);
                        finish(CardOutcome{CardResult::UndoPending, text, true, m_pending.transaction});
                        return;
                    }
                    // The file is updated only after the client took the request, and before the
                    // afterUndo hook runs.
                    if (tracked)
                        (void)undoneAtTheClient(*m_ctx.pending, m_pending);
                    if (m_ctx.hooks.afterUndo)
                        m_ctx.hooks.afterUndo();
                    finish(CardOutcome{CardResult::Undone, messageFor(m_pending.transaction), !m_quiet,
                                       m_pending.transaction});
                });
        });
    });
}

} // namespace pdv::card
