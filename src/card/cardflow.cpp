/*
 * Base of the card flows: a QObject that runs each step as a callback after a wait, so the event
 * loop keeps turning while the client works. One single-shot timer drives one wait at a time. poll
 * stores a readiness test, a limit and two continuations, and tick calls the ready step or the
 * limit step, or rearms itself; after is a poll that never becomes ready. awaitAcknowledgement
 * watches for the client's status file, and putRequest writes a request with retries. finish ends
 * the flow once, logs the result and emits finished.
 */
#include "card/cardflow.h"

#include "card/cardlog.h"
#include "card/logging.h"
#include "platform/prompter.h"

namespace pdv::card {

Q_LOGGING_CATEGORY(lcCard, "pdv.card")

QString resultName(CardResult result)
{
    switch (result) {
    case CardResult::Approved:
        return QStringLiteral("Approved");
    case CardResult::Confirmed:
        return QStringLiteral("Confirmed");
    case CardResult::ConfirmPending:
        return QStringLiteral("ConfirmPending");
    case CardResult::Refused:
        return QStringLiteral("Refused");
    case CardResult::Undone:
        return QStringLiteral("Undone");
    case CardResult::UndoPending:
        return QStringLiteral("UndoPending");
    case CardResult::Completed:
        return QStringLiteral("Completed");
    case CardResult::ClientInactive:
        return QStringLiteral("ClientInactive");
    case CardResult::Abandoned:
        return QStringLiteral("Abandoned");
    case CardResult::Failed:
        return QStringLiteral("Failed");
    case CardResult::NotAllowed:
        return QStringLiteral("NotAllowed");
    case CardResult::Nothing:
        return QStringLiteral("Nothing");
    }
    return {};
}

CardFlow::CardFlow(CardContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CardFlow::tick);
}

CardFlow::~CardFlow() = default;

void CardFlow::after(int baseMs, Step next)
{
    poll([]() { return false; }, baseMs, {}, std::move(next));
}

void CardFlow::poll(std::function<bool()> ready, int limitBaseMs, Step onReady, Step onLimit)
{
    // A new poll replaces any wait in progress; that wait's continuations are dropped without
    // running.
    m_ready = std::move(ready);
    m_onReady = std::move(onReady);
    m_onLimit = std::move(onLimit);
    m_limitMs = m_ctx.timings.ms(limitBaseMs);
    m_polling = true;
    m_elapsed.start();
    // Zero delay: the first check happens on the next pass of the event loop, not inside this
    // call.
    m_timer.start(0);
}

void CardFlow::stopWaiting()
{
    m_polling = false;
    m_timer.stop();
    m_ready = {};
    m_onReady = {};
    m_onLimit = {};
}

void CardFlow::tick()
{
    if (!m_polling)
        return;
    if (m_ready && m_ready()) {
        // The step is moved out before stopWaiting clears the members, because the step may start
        // a new poll that must not be wiped.
        Step next = std::move(m_onReady);
        stopWaiting();
        if (next)
            next();
        return;
    }
    const qint64 left = m_limitMs - m_elapsed.elapsed();
    if (left <= 0) {
        Step next = std::move(m_onLimit);
        stopWaiting();
        if (next)
            next();
        return;
    }
    // Rearms for the shorter of the time left and the poll interval, e.g. 300 ms left with a 500
    // ms interval waits 300 ms, so the limit step does not run late.
    m_timer.start(int(std::min<qint64>(left, m_ctx.timings.poll())));
}

void CardFlow::finish(CardOutcome outcome)
{
    // A second finish is ignored, so only the first outcome is emitted.
    if (m_finished)
        return;
    stopWaiting();
    m_finished = true;
    m_outcome = std::move(outcome);
    switch (m_outcome.result) {
    case CardResult::Failed:
    case CardResult::ClientInactive:
    case CardResult::Abandoned:
    case CardResult::UndoPending:
    case CardResult::ConfirmPending:
        qCWarning(lcCard).noquote() << metaObject()->className() << resultName(m_outcome.result) << m_outcome.message;
        break;
    default:
        qCDebug(lcCard).noquote() << metaObject()->className() << resultName(m_outcome.result) << m_outcome.message;
    }
    // The signal gets a copy taken before deleteLater; the object stays valid until control
    // returns to the event loop.
    const CardOutcome copy = m_outcome;
    if (m_autoDelete)
        deleteLater();
    emit finished(copy);
}

void CardFlow::awaitAcknowledgement(Installation installation, int limitBaseMs, WhenSilent whenSilent,
                                    bool adoptTemporary, std::function<void(Ack)> then)
{
    // Shared, so the timer lasts between calls of ready and across copies of the lambda; it starts
    // the first time the temporary status is seen.
    auto tmpSeen = std::make_shared<QElapsedTimer>();
    auto ready = [this, installation, adoptTemporary, tmpSeen]() {
        ClientChannel ch = channel(installation);
        if (ch.statusPresent())
            return true;
        // The client may leave its status as "IntPos.tmp": once it has stood
        // there a moment, it is taken as the status.
        if (adoptTemporary && ch.temporaryStatusPresent()) {
            if (!tmpSeen->isValid())
                tmpSeen->start();
            else if (tmpSeen->elapsed() >= m_ctx.timings.ms(m_ctx.timings.adoptStatusMs))
                return ch.adoptTemporaryStatus();
        }
        return false;
    };
    auto given = [this, installation, then]() {
        // The status file is consumed once read, so it cannot answer the next exchange.
        channel(installation).removeStatus();
        then(Ack::Given);
    };
    auto silent = [this, installation, limitBaseMs, whenSilent, adoptTemporary, then]() {
        ClientChannel ch = channel(installation);
        // With no request in place when the limit is reached, the client took it but gave no
        // status within the limit.
        if (!ch.requestInPlace()) {
            then(Ack::Taken);
            return;
        }
        if (whenSilent == WhenSilent::Withdraw) {
            switch (ch.withdrawRequest()) {
            case ClientChannel::Withdraw::Removed:
                then(Ack::NotTaken);
                return;
            case ClientChannel::Withdraw::AlreadyTaken:
                then(Ack::Taken);
                return;
            case ClientChannel::Withdraw::Stuck:
                then(Ack::Stuck);
                return;
            }
        }
        // Continuing starts a whole new wait with the same limit.
        if (keepWaiting(QStringLiteral("O Gerenciador Padrão ainda não confirmou o recebimento.")))
            awaitAcknowledgement(installation, limitBaseMs, whenSilent, adoptTemporary, then);
        else
            then(Ack::Abandoned);
    };
    poll(ready, limitBaseMs, given, silent);
}

void CardFlow::putRequest(Installation installation, const CardRecord &request, std::function<void(Status)> then)
{
    attemptPut(installation, request, 1, std::move(then));
}

void CardFlow::attemptPut(Installation installation, CardRecord request, int attempt, std::function<void(Status)> then)
{
    ClientChannel ch = channel(installation);
    // A status left from an earlier exchange must not pass for this one's.
    ch.removeStatus();
    Status s = ch.putRequest(request);
    // The loop stops on success, on the last attempt, or at once when the write was refused; a
    // refused write is never retried.
    if (s || attempt >= m_ctx.timings.writeAttempts || s.error().kind == Error::Kind::Refused) {
        then(s);
        return;
    }
    // The request is captured by value, so each retry writes the same record.
    after(m_ctx.timings.writeRetryMs,
          [this, installation, request, attempt, then]() { attemptPut(installation, request, attempt + 1, then); });
}

bool CardFlow::keepWaiting(const QString &what)
{
    // Without a prompter nobody can be asked, so waiting stops.
    if (!m_ctx.prompter)
        return false;
    blockInput(false);
    bringToFront();
    const Answer a = m_ctx.prompter->ask(Message{what + QStringLiteral("\nDeseja continuar aguardando?"),
                                                 QStringLiteral("Aviso"), Icon::Question, Buttons::YesNo, Answer::No});
    return a == Answer::Yes;
}

void CardFlow::setStatus(const QString &text) const
{
    if (m_ctx.hooks.status)
        m_ctx.hooks.status(text);
}

void CardFlow::minimizeWindows() const
{
    if (m_ctx.hooks.minimizeWindows)
        m_ctx.hooks.minimizeWindows();
}

void CardFlow::restoreWindows() const
{
    if (m_ctx.hooks.restoreWindows)
        m_ctx.hooks.restoreWindows();
}

void CardFlow::bringToFront() const
{
    if (m_ctx.hooks.bringToFront)
        m_ctx.hooks.bringToFront();
}

void CardFlow::blockInput(bool blocked) const
{
    if (m_ctx.hooks.blockInput)
        m_ctx.hooks.blockInput(blocked);
}

void CardFlow::busy(bool on) const
{
    if (m_ctx.hooks.busy)
        m_ctx.hooks.busy(on);
}

void CardFlow::warn(const QString &text, const QString &title) const
{
    if (m_ctx.prompter)
        m_ctx.prompter->warn(text, title);
}

void CardFlow::showError(const QString &text, const QString &title) const
{
    // An empty title falls back to the product name.
    if (m_ctx.prompter)
        m_ctx.prompter->error(text, title.isEmpty() ? kProductName : title);
}

void CardFlow::log(const CardTransaction &t, int status, const QString &message) const
{
    // The log's own result is dropped, so a logging failure does not change the flow.
    if (m_ctx.log)
        (void)m_ctx.log->Gravar_Log_TEF(t.network, t.nsu, t.valueCents, message, status);
}

} // namespace pdv::card
