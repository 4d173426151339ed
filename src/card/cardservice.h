#pragma once

#include "card/cardcontext.h"
#include "card/cardlog.h"
#include "card/pendingstore.h"

#include <QRandomGenerator>

#include <memory>

namespace pdv {
class Clock;
class Prompter;
namespace data {
class TerminalSettings;
struct Sessao;
} // namespace data
} // namespace pdv

namespace pdv::card {

// The card work of one run of the program: the folders, waits and settings
// read once, the log, the recovery file and the random identifications, and
// the context every card flow is given.
//
//   CardService cards(settings, prompter, clock);
//   cards.applySession(sessao);            // after login and every configuration load
//   auto *flow = new CardPaymentFlow(cards.context(), request, &printer, parent);
//
// Settings read: Pasta_TEF, Pasta_TEF_Disc, Pasta_TEF_Maxicred (the client
// installations), PathBanco (log), Pasta_TEF_Pendente (recovery file,
// default TEF/ under the base folder), TEF_Linha_Teste ("N" drops the line
// "777-777 = TESTE TECBAN"), TEF_Escala_Tempo, TEF_Limite_Ativo,
// TEF_Limite_Resposta, TEF_Limite_Confirmacao (see CardTimings).
class CardService {
public:
    CardService(const data::TerminalSettings &settings, Prompter &prompter, const Clock &clock);
    ~CardService();
    CardService(const CardService &) = delete;
    CardService &operator=(const CardService &) = delete;

    // The operator for the log (upper-cased there) and the receipt copies
    // (Vias_TEF) of the configuration.
    void applySession(const data::Sessao &sessao);

    CardContext &context() { return m_ctx; }
    CardLog &log() { return *m_log; }
    PendingStore &pending() { return *m_pending; }

private:
    std::unique_ptr<CardLog> m_log;
    std::unique_ptr<PendingStore> m_pending;
    QRandomGenerator m_rng;
    CardContext m_ctx;
};

} // namespace pdv::card
