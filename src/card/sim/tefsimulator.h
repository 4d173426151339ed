#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace pdv::card::sim {

// How the simulated client answers a transaction request (CRT or ADM).
enum class SimMode {
    Approve, // status, then an approval with receipt lines
    Refuse, // status, then a refusal with the client's message
    RefuseWithLines, // status, then a refusal that also carries receipt lines (the client's refusal slip)
    ApproveNoLines, // status, then an approval without receipt lines
    NotRunning, // no "resp/ativo.001"; no request is ever taken
    NoStatus, // never writes a status file (requests are still taken and answered)
    LateStatus, // every status comes `lateMs` after the request was taken
    StatusAsTmp, // the activity check's status is left as "resp/IntPos.tmp"
    Torn, // the answer appears half written, the rest `lateMs` later
    Garbled, // the answer is junk: nothing was charged
    ForeignId, // first an answer for another identification, then the right one
    ControlChars, // approval whose receipt lines and message carry control characters
    DieAfterApproval, // approves, then dies: the confirmation is never taken
};

QString modeName(SimMode mode);
std::optional<SimMode> modeFromName(const QString &name);
QStringList modeNames();

struct SimOptions {
    // One mode per transaction request, in order; the last one repeats.
    QList<SimMode> modes{SimMode::Approve};
    int pollMs = 20;
    int lateMs = 2000;
    QString logPath; // default: the folder's "tef-sim.log"
    QString network = QStringLiteral("REDE SIMULADA");
};

// The card payment client, simulated through its files: it watches
// "Req/IntPos.001" of one installation folder, takes each request, and
// acknowledges and answers it as the client does, or with the chosen fault.
// It keeps every transaction it approved and whether it was confirmed or
// undone, in memory and in a small log file (one line per event), which a
// new simulator on the same folder reads back: a restarted client still
// knows its pending transactions.
class TefSimulator : public QObject {
    Q_OBJECT
public:
    enum class TxState { Pending, Confirmed, Undone };
    struct Transaction {
        QString kind; // CRT or ADM
        QString identification;
        QString nsu;
        QString network;
        QString finalisation;
        QString valueCents;
        TxState state = TxState::Pending;
        int confirmations = 0; // CNF requests received for it
        int undos = 0; // NCN requests received for it
    };

    TefSimulator(QString folder, SimOptions options, QObject *parent = nullptr);
    ~TefSimulator() override;

    // Creates the folders and "resp/ativo.001" (unless NotRunning) and
    // starts watching. False with `error` when the folder cannot be made.
    bool start(QString *error = nullptr);
    // Stops and takes "resp/ativo.001" away, as a client that is closed.
    void stop();
    // Stops answering at once, as a client that crashed.
    void die();
    bool isDead() const { return m_dead; }

    QString folder() const { return m_folder; }
    QString logPath() const { return m_logPath; }
    void setModes(const QList<SimMode> &modes) { m_options.modes = modes; }

    QList<Transaction> transactions() const { return m_transactions; }
    // The kinds (000) of the requests taken, in order, and their bytes.
    QStringList requestKinds() const { return m_kinds; }
    QList<QByteArray> requests() const { return m_requests; }
    // Events of the log that tell of a fault of the terminal: a
    // confirmation and an undo of the same transaction, a request for an
    // unknown transaction.
    QStringList conflicts() const { return m_conflicts; }

    // The transactions a log file describes (a separate simulator's).
    static QList<Transaction> readLog(const QString &path);

signals:
    void died();

private:
    void tick();
    void handle(const QByteArray &bytes);
    void transactionRequest(const QString &kind, const QString &id, const QString &cents);
    void settle(const QString &kind, const QString &id, const QString &nsu);
    void acknowledge(bool activityCheck, std::function<void()> then);
    void writeAnswer(const QByteArray &bytes);
    QByteArray approval(const QString &kind, const QString &id, const QString &cents, Transaction *tx, bool lines,
                        bool controls);
    QByteArray refusal(const QString &kind, const QString &id, const QString &cents, bool lines) const;
    SimMode nextMode();
    void logEvent(const QString &event, const Transaction &tx);
    void loadLog();
    QString path(const QString &relative) const;

    QString m_folder;
    SimOptions m_options;
    QString m_logPath;
    QTimer m_timer;
    bool m_dead = false;
    bool m_busy = false; // a request is being answered
    SimMode m_current = SimMode::Approve;
    int m_nextNsu = 1;
    QList<Transaction> m_transactions;
    QStringList m_kinds;
    QList<QByteArray> m_requests;
    QStringList m_conflicts;
};

} // namespace pdv::card::sim
