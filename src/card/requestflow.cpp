/*
 * Runs one card request against the card client as a chain of asynchronous steps. `start` chooses
 * the identification and value and first settles any pending transaction through `CardRecovery`.
 * Then `sendActivityCheck` checks that the client takes a request, `sendRequest` saves the
 * recovery file and puts the request, and `awaitAnswer` polls for an answer with this
 * identification. `answered` then approves, reports a refusal, or undoes the charge. Each step
 * continues in a callback, and the paths end in `finish`, directly or by passing on the outcome of
 * a child `CardRecovery` or `CardUndo`. The pending file is the shared state that tells a later
 * run the client may have charged the card.
 */
#include "card/requestflow.h"

#include "card/answer.h"
#include "card/cardlog.h"
#include "card/cardrecovery.h"
#include "card/requests.h"
#include "card/settleflows.h"
#include "platform/prompter.h"

#include <QRandomGenerator>

namespace pdv::card {

namespace {

const QString kInactive = QStringLiteral("Gerenciador Padrão não está ativo !");

} // namespace

CardRequestFlow::CardRequestFlow(CardContext &ctx, CardRequest request, QObject *parent)
    : CardFlow(ctx, parent), m_request(std::move(request))
{
}

// The snapshot saved before the request goes out: kind, installation, identification and value,
// with nothing from the client yet.
CardTransaction CardRequestFlow::requested() const
{
    CardTransaction t;
    t.kind = m_request.kind;
    t.installation = m_request.installation;
    t.identification = m_id;
    t.valueCents = m_valueCents;
    return t;
}

void CardRequestFlow::start()
{
    // A generator in the context, when given, is used instead of the global one.
    QRandomGenerator &rng = m_ctx.rng ? *m_ctx.rng : *QRandomGenerator::global();
    m_id = m_request.identification;
    // A receivable always gets a random identification, and a sale gets one only when the caller's
    // is blank, for example "  ". An admin request keeps the caller's as given.
    if (m_request.kind == CardFlowKind::Receivable
        || (m_request.kind == CardFlowKind::Sale && m_id.trimmed().isEmpty()))
        m_id = randomIdentification(rng);
    // Admin requests carry no value, so `m_valueCents` stays empty for them.
    if (m_request.kind != CardFlowKind::Admin)
        m_valueCents = centsText(m_request.value);

    // With no pending file, the activity check is sent at once.
    if (!m_ctx.pending->exists()) {
        sendActivityCheck();
        return;
    }
    // Whatever an earlier run left open is settled before a new charge.
    auto *recovery = new CardRecovery(m_ctx, this);
    connect(recovery, &CardFlow::finished, this, [this, recovery](const CardOutcome &o) {
        recovery->deleteLater();
        // An inactive client ends this flow with the recovery's message and shown flag.
        if (o.result == CardResult::ClientInactive) {
            finish(CardOutcome{CardResult::ClientInactive, o.message, o.shown, std::nullopt});
            return;
        }
        // The recovery finished but the file is still there, so the new request is refused rather
        // than sent.
        if (m_ctx.pending->exists()) {
            const QString text = QStringLiteral("Existe uma transação TEF pendente que não pôde ser resolvida.");
            warn(text);
            finish(CardOutcome{CardResult::NotAllowed, text, true, std::nullopt});
            return;
        }
        sendActivityCheck();
    });
    recovery->start();
}

void CardRequestFlow::sendActivityCheck()
{
    QRandomGenerator &rng = m_ctx.rng ? *m_ctx.rng : *QRandomGenerator::global();
    // A sale's activity check reuses the sale's identification; other kinds use a fresh random
    // one.
    const QString atvId = m_request.kind == CardFlowKind::Sale ? m_id : randomIdentification(rng);
    const Installation installation = m_request.installation;
    putRequest(installation, activityCheck(atvId), [this, installation](Status s) {
        if (!s) {
            failed(s);
            return;
        }
        awaitAcknowledgement(installation, m_ctx.timings.activityLimitMs, WhenSilent::Withdraw, true, [this](Ack ack) {
            // Either `NotTaken` or `Stuck` ends the flow as an inactive client.
            if (ack == Ack::NotTaken || ack == Ack::Stuck) {
                clientInactive();
                return;
            }
            // The delay before the request is `afterStatusMs` plus a pause for the kind; for
            // example, 500 ms plus a 2000 ms sale pause gives 2500 ms.
            const int pause = m_request.kind == CardFlowKind::Sale ? m_ctx.timings.beforeSaleRequestMs
                : m_request.kind == CardFlowKind::Admin            ? m_ctx.timings.beforeAdminRequestMs
                                                                   : m_ctx.timings.beforeReceivableRequestMs;
            setStatus(QStringLiteral("Inicializando programa TEF ..."));
            after(m_ctx.timings.afterStatusMs + pause, [this]() { sendRequest(); });
        });
    });
}

void CardRequestFlow::sendRequest()
{
    CardRecord request;
    switch (m_request.kind) {
    case CardFlowKind::Sale:
        // Only a sale request carries the test line from the context.
        request = saleRequest(m_id, m_valueCents, m_ctx.testLine);
        break;
    case CardFlowKind::Receivable:
        request = receivableRequest(m_id, m_valueCents);
        break;
    case CardFlowKind::Admin:
        request = adminRequest(m_id);
        break;
    }
    // From here on the client may charge the card: a restart must find out.
    PendingTransaction pending;
    pending.transaction = requested();
    pending.phase = PendingPhase::Requested;
    // If the recovery file cannot be written, nothing is sent and the flow fails with the reason.
    if (Status saved = m_ctx.pending->save(pending); !saved) {
        const QString text =
            QStringLiteral("Não foi possível gravar o arquivo de recuperação do TEF.\n") + saved.message();
        setStatus(QString());
        showError(text);
        finish(CardOutcome{CardResult::Failed, text, true, std::nullopt});
        return;
    }
    minimizeWindows();
    const Installation installation = m_request.installation;
    // A failed put clears the recovery file written just above.
    putRequest(installation, request, [this, installation](Status s) {
        if (!s) {
            (void)m_ctx.pending->clear();
            failed(s);
            return;
        }
        awaitAcknowledgement(installation, m_ctx.timings.activityLimitMs, WhenSilent::Withdraw, false, [this](Ack ack) {
            if (ack == Ack::NotTaken || ack == Ack::Stuck) {
                // A request that could not be taken back may still be
                // charged: the recovery file stays for the next attempt.
                if (ack == Ack::NotTaken)
                    (void)m_ctx.pending->clear();
                clientInactive();
                return;
            }
            awaitAnswer();
        });
    });
}

void CardRequestFlow::awaitAnswer()
{
    const Installation installation = m_request.installation;
    // Shared, so the poll predicate can pass the matched answer on to `onAnswer` after it returns.
    auto answer = std::make_shared<CardAnswer>();
    auto ready = [this, installation, answer]() {
        ClientChannel ch = channel(installation);
        const AnswerRead read = readAnswer(ch.answerBytes());
        switch (read.state) {
        case AnswerRead::State::Missing:
        // Both states keep the poll running and leave the answer file in place.
        case AnswerRead::State::Incomplete: // still being written: look again
            return false;
        case AnswerRead::State::Unreadable:
            // The unreadable file is removed, so the next poll does not read the same bytes.
            ch.removeAnswer();
            bringToFront();
            return false;
        case AnswerRead::State::Ready:
            break;
        }
        if (!sameIdentification(read.answer.identification, m_id)) {
            // An answer to some other request: not ours to act on.
            ch.removeAnswer();
            bringToFront();
            return false;
        }
        *answer = read.answer;
        return true;
    };
    auto onAnswer = [this, answer]() { answered(*answer); };
    // At the limit the operator chooses. Waiting more runs `awaitAnswer` again with a new answer
    // slot and a full limit. Giving up leaves the recovery file in place, and the message says the
    // transaction will be settled at restart.
    auto onLimit = [this]() {
        restoreWindows();
        if (keepWaiting(QStringLiteral("O Gerenciador Padrão ainda não respondeu."))) {
            minimizeWindows();
            awaitAnswer();
            return;
        }
        setStatus(QString());
        const QString text = QStringLiteral("Transação TEF abandonada. Ela será resolvida ao reiniciar o sistema.");
        warn(text);
        finish(CardOutcome{CardResult::Abandoned, text, true, std::nullopt});
    };
    poll(ready, m_ctx.timings.answerLimitMs, onAnswer, onLimit);
}

void CardRequestFlow::answered(const CardAnswer &answer)
{
    restoreWindows();
    ClientChannel ch = channel(m_request.installation);
    CardTransaction t = answer.transaction(m_request.kind, m_request.installation, m_id);
    // An answer with no value keeps the value that was requested.
    if (t.valueCents.isEmpty())
        t.valueCents = m_valueCents;
    const bool sale = m_request.kind == CardFlowKind::Sale;

    // The recovery file moves to Approved before the answer file is removed, without the receipt
    // lines. A stop between the two steps still leaves a record of the charge.
    if (answer.approved() && answer.hasReceipt()) {
        PendingTransaction pending;
        pending.transaction = t;
        pending.phase = PendingPhase::Approved;
        pending.transaction.receiptLines.clear();
        if (Status saved = m_ctx.pending->save(pending); !saved) {
            // Without the recovery file a power cut would leave the charge
            // open: undo it now while the answer is at hand.
            showError(QStringLiteral("Não foi possível gravar o arquivo de recuperação do TEF.\n") + saved.message());
            auto *undo = new CardUndo(m_ctx, pending, false, this);
            // The undo's outcome becomes this flow's outcome.
            connect(undo, &CardFlow::finished, this, [this](const CardOutcome &o) { finish(o); });
            undo->start();
            return;
        }
        ch.removeAnswer();
        if (sale)
            log(t, kLogApproved, t.message);
        finish(CardOutcome{CardResult::Approved, t.message, false, t});
        return;
    }

    // Every case below shows the message to the operator before the answer file is removed.
    bringToFront();
    setStatus(QString());
    // The client's own words; an answer without any still says what happened.
    if (!t.message.trimmed().isEmpty())
        warn(t.message);
    else
        warn(answer.approved() ? QStringLiteral("Transação TEF sem comprovante.")
                               : QStringLiteral("Transação TEF não aprovada."));
    ch.removeAnswer();

    // A refused answer clears the recovery file and ends the flow, logging the refusal when it is
    // a sale.
    if (!answer.approved()) {
        (void)m_ctx.pending->clear();
        if (sale)
            log(t, kLogRefused, t.message);
        finish(CardOutcome{CardResult::Refused, t.message, true, t});
        return;
    }
    // An approved admin answer without a receipt ends as completed, and no undo is run.
    if (m_request.kind == CardFlowKind::Admin) {
        (void)m_ctx.pending->clear();
        finish(CardOutcome{CardResult::Completed, t.message, true, t});
        return;
    }
    // Approved without a receipt: nothing can be printed, so nothing may
    // stay charged.
    if (sale)
        log(t, kLogApproved, t.message);
    // The result of the save is ignored: the undo gets the same pending data either way.
    PendingTransaction pending;
    pending.transaction = t;
    pending.phase = PendingPhase::Approved;
    (void)m_ctx.pending->save(pending);
    auto *undo = new CardUndo(m_ctx, pending, false, this);
    connect(undo, &CardFlow::finished, this, [this](const CardOutcome &o) { finish(o); });
    undo->start();
}

// Called when the activity check or the request itself is not taken.
void CardRequestFlow::clientInactive()
{
    setStatus(QString());
    restoreWindows();
    bringToFront();
    warn(kInactive);
    finish(CardOutcome{CardResult::ClientInactive, kInactive, true, std::nullopt});
}

// Called when a request cannot be put. The status is cleared and the windows restored before the
// error is shown.
void CardRequestFlow::failed(const Status &s)
{
    setStatus(QString());
    restoreWindows();
    showError(s.message());
    finish(CardOutcome{CardResult::Failed, s.message(), true, std::nullopt});
}

} // namespace pdv::card
