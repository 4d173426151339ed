#pragma once

#include "card/transaction.h"
#include "platform/result.h"

#include <QString>

#include <optional>

namespace pdv::card {

// How far a card transaction got. The recovery file holds it so that a
// restart after a power cut finishes the job without charging twice or
// leaving a charge open.
enum class PendingPhase {
    Requested, // the request is with the client; no answer read yet
    Approved, // approved, receipt not yet printed: a restart undoes it
    Printed, // receipt printed, confirmation not yet in place: a restart sends it
    ConfirmSent, // confirmation in place: a restart waits for the client to take it
    Confirmed, // confirmed; the sale is still to be recorded
    Undoing, // to be undone, non-confirmation not yet in place: a restart sends it
    UndoSent, // non-confirmation in place: a restart waits for the client to take it
    Undone, // undone at the client; the fiscal coupon closed with it still to be cancelled
};

QString phaseKey(PendingPhase phase);
std::optional<PendingPhase> phaseFromKey(const QString &key);

struct PendingTransaction {
    CardTransaction transaction; // without receipt lines
    PendingPhase phase = PendingPhase::Requested;
    bool recorded = false; // the sale (or collection) paid by it is recorded
    bool couponClosed = false; // the fiscal coupon was closed with this card (and is not yet cancelled)
    int couponNumber = 0; // that coupon's number (COO); 0 when the printer did not tell
    // The printer's document number when the coupon's cancellation was first
    // tried; 0 before. The cancellation goes on only while the printer still
    // reads it, so no later coupon is ever cancelled in its place.
    int printerNumber = 0;
};

// The recovery file ("tef.zlt") of this terminal, in its own local folder:
// the record format of the client's files holding only identification,
// value, network, transaction number and finalisation (no receipt, no card
// data), plus the installation and the phase. Written whole through a
// rename, readable by this user only.
class PendingStore {
public:
    explicit PendingStore(QString folder);

    QString path() const;
    bool exists() const;

    // nullopt when there is no pending transaction; an error when the file
    // exists but cannot be read.
    Result<std::optional<PendingTransaction>> load() const;
    Status save(const PendingTransaction &pending);
    Status clear();
    // An unreadable file is moved aside ("tef.zlt.invalido") so it stops
    // blocking the card work; the technician can still read it.
    void setAside();

private:
    QString m_folder;
};

} // namespace pdv::card
