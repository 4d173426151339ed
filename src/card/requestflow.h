#pragma once

#include "card/cardflow.h"
#include "card/pendingstore.h"

namespace pdv::card {

// What a window asks of the card client.
struct CardRequest {
    CardFlowKind kind = CardFlowKind::Sale;
    Installation installation = Installation::Dial;
    double value = 0; // sale and receivable: the card value
    // Sale: saleIdentification(); administrative functions:
    // adminIdentification(); receivable: "" (a random one is drawn).
    QString identification;
};

// From the activity check to the client's answer:
//  1. a pending transaction left in the recovery file is settled first;
//  2. the activity check ("ATV"), which the client must take within the
//     activity limit, else "Gerenciador Padrão não está ativo !" and the
//     request is withdrawn (ClientInactive);
//  3. the request ("CRT" or "ADM"), likewise;
//  4. the answer, read only once complete: one for another identification
//     is deleted and the wait goes on; past the answer limit the operator
//     keeps waiting or abandons (Abandoned: the next start settles it);
//  5. approved with a receipt: Approved, with the transaction, the recovery
//     file saying "approved" (print and confirm it next: CardPaymentFlow);
//     refused (also with receipt lines): the client's message, Refused;
//     approved without a receipt: the message, then the transaction is
//     undone (Undone) – except for an administrative function (Completed).
// The sale flow writes a log line for approvals (1) and refusals (2).
class CardRequestFlow final : public CardFlow {
    Q_OBJECT
public:
    CardRequestFlow(CardContext &ctx, CardRequest request, QObject *parent = nullptr);
    void start() override;

    const CardRequest &request() const { return m_request; }
    QString identification() const { return m_id; }

private:
    void sendActivityCheck();
    void sendRequest();
    void awaitAnswer();
    void answered(const struct CardAnswer &answer);
    void clientInactive();
    void failed(const Status &s);
    CardTransaction requested() const;

    CardRequest m_request;
    QString m_id;
    QString m_valueCents;
};

} // namespace pdv::card
