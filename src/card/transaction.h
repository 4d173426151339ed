#pragma once

#include "card/cardfolders.h"

#include <QString>
#include <QStringList>

namespace pdv::card {

// Which window asked for the card: the payment screen (a sale), the
// receivable card window ("Relatório Gerencial") or the administrative
// functions.
enum class CardFlowKind { Sale, Receivable, Admin };

// One card transaction as the client answered it. The receipt lines live
// only in memory until printed; nothing else of the card is ever kept.
struct CardTransaction {
    CardFlowKind kind = CardFlowKind::Sale;
    Installation installation = Installation::Dial;
    QString identification; // 001 as the terminal sent it
    QString valueCents; // 003, cents without separators
    QString network; // 010
    QString nsu; // 012
    QString finalisation; // 027
    QString message; // 030, for the operator
    QStringList receiptLines; // 029, in file order

    // The value in reais (0 when the cents are not a number).
    double value() const;
};

} // namespace pdv::card
