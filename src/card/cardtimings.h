#pragma once

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::card {

// Every wait of the card exchange, in milliseconds, in one table. None of
// them blocks: they are timers of the flows. `scale` multiplies them all
// (TEF_Escala_Tempo; tests run at a small fraction).
struct CardTimings {
    double scale = 1.0;

    int pollMs = 50; // how often the client's files are looked at
    int activityLimitMs = 7000; // the client must take a request within this
    int answerLimitMs = 180000; // then the operator is asked to keep waiting or abandon
    int settleLimitMs = 30000; // confirmation / non-confirmation acknowledged within this, likewise

    int afterStatusMs = 300; // after an acknowledgement, before the next request
    int beforeSaleRequestMs = 2000; // the sale request, once the client answered the activity check
    int beforeAdminRequestMs = 900;
    int beforeReceivableRequestMs = 200;
    int adoptStatusMs = 300; // a status the client left as "IntPos.tmp" for this long is taken as given
    int beforeConfirmMs = 2000; // after the receipt printed
    int beforeUndoPollMs = 3000; // after the non-confirmation was put in place
    int recoveryStatusMs = 3000; // start-up: after the client acknowledged the activity check
    int startupSettleMs = 1000; // start-up: before a leftover status is deleted
    int writeRetryMs = 500; // between attempts to write a request
    int writeAttempts = 3;

    int ms(int base) const; // scaled: 0 for a base of 0 or less, else 1 to INT_MAX
    int poll() const; // scaled, at least 1

    // From the settings: TEF_Escala_Tempo (a decimal, 1 by default),
    // TEF_Limite_Ativo, TEF_Limite_Resposta and TEF_Limite_Confirmacao in
    // seconds (7, 180 and 30 by default). Junk, 0, a negative and a value
    // that does not fit leave the default.
    static CardTimings from(const data::TerminalSettings &settings);
};

} // namespace pdv::card
