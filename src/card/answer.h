#pragma once

#include "card/record.h"
#include "card/transaction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::card {

// The fields of an answer file the terminal reads.
struct CardAnswer {
    QString identification; // 001
    QString valueCents; // 003
    QString status; // 009: "0" approved
    QString network; // 010
    QString nsu; // 012
    QString finalisation; // 027
    int lineCount = 0; // 028
    QStringList receiptLines; // 029, without their quotation marks or control characters
    QString message; // 030

    bool approved() const { return status.trimmed() == QLatin1String("0"); }
    // Lines announced by 028 and present as 029: an answer that contradicts
    // itself is not trusted with a receipt.
    bool hasReceipt() const { return lineCount > 0 && !receiptLines.isEmpty(); }

    static CardAnswer fromRecord(const CardRecord &record);

    // The transaction this answer describes.
    CardTransaction transaction(CardFlowKind kind, Installation installation, const QString &identification) const;
};

// What reading an answer file gave.
struct AnswerRead {
    enum class State { Missing, Incomplete, Unreadable, Ready };
    State state = State::Missing;
    CardAnswer answer;
};

// An answer is complete when it ends with "999-999 = 0"; it is readable when
// it also has its kind (000) and identification (001).
AnswerRead readAnswer(const std::optional<QByteArray> &bytes);

// The identifications of a request and an answer name the same transaction
// when their numeric values are equal (blank counts as 0). Text that is not
// a number never matches.
bool sameIdentification(const QString &a, const QString &b);

} // namespace pdv::card
