#pragma once

#include "card/cardcontext.h"
#include "card/clientchannel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace pdv::card {

// The base of every card flow: an event-driven sequence of steps whose
// waits are timers, never sleeps, so the screens stay alive while the
// client works. A flow runs once: start() it, then wait for finished().
// Delete a flow with deleteLater() (or set autoDelete), never inside its
// own finished() handler; deleting it earlier simply stops it (its timers
// die with it) and leaves the recovery file to the next start.
class CardFlow : public QObject {
    Q_OBJECT
public:
    ~CardFlow() override;

    virtual void start() = 0;

    bool isFinished() const { return m_finished; }
    const CardOutcome &outcome() const { return m_outcome; }
    // The flow deletes itself (deleteLater) once it has finished.
    void setAutoDelete(bool on) { m_autoDelete = on; }

signals:
    void finished(const pdv::card::CardOutcome &outcome);

protected:
    CardFlow(CardContext &ctx, QObject *parent);

    using Step = std::function<void()>;

    // `next` after `baseMs` (scaled by the timings).
    void after(int baseMs, Step next);
    // Looks at `ready` every poll interval; `onReady` as soon as it holds,
    // `onLimit` once `limitBaseMs` (scaled) passed without it.
    void poll(std::function<bool()> ready, int limitBaseMs, Step onReady, Step onLimit);
    void stopWaiting();
    void finish(CardOutcome outcome);

    // The client's acknowledgement ("resp/IntPos.Sts") of the request just
    // put in place. When it does not come within the limit: a request the
    // client took (it is gone) counts as taken; one still in place is
    // withdrawn (Withdraw) or the operator chooses to keep waiting or to
    // abandon (AskOperator). The status file is deleted once seen.
    // NotTaken: withdrawn; Stuck: not taken, and it could not be withdrawn.
    enum class Ack { Given, Taken, NotTaken, Stuck, Abandoned };
    enum class WhenSilent { Withdraw, AskOperator };
    void awaitAcknowledgement(Installation installation, int limitBaseMs, WhenSilent whenSilent, bool adoptTemporary,
                              std::function<void(Ack)> then);

    // Puts a request in place, trying again a few times when the file
    // cannot be written; `then` gets the last status.
    void putRequest(Installation installation, const CardRecord &request, std::function<void(Status)> then);

    // "Deseja continuar aguardando?" – true keeps waiting.
    bool keepWaiting(const QString &what);

    ClientChannel channel(Installation installation) const { return ClientChannel(m_ctx.folders.folder(installation)); }

    void setStatus(const QString &text) const;
    void minimizeWindows() const;
    void restoreWindows() const;
    void bringToFront() const;
    void blockInput(bool blocked) const;
    void busy(bool on) const;
    void warn(const QString &text, const QString &title = QStringLiteral("Aviso")) const;
    void showError(const QString &text, const QString &title = QString()) const;
    void log(const CardTransaction &t, int status, const QString &message) const;

    CardContext &m_ctx;

private:
    void tick();
    void attemptPut(Installation installation, CardRecord request, int attempt, std::function<void(Status)> then);

    QTimer m_timer;
    std::function<bool()> m_ready;
    Step m_onReady;
    Step m_onLimit;
    QElapsedTimer m_elapsed;
    int m_limitMs = 0;
    bool m_polling = false;
    bool m_finished = false;
    bool m_autoDelete = false;
    CardOutcome m_outcome;
};

} // namespace pdv::card
