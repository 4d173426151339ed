/*
 * Scales the card client's time values by a factor read from the terminal settings, and lets each
 * time limit given in whole seconds replace its built-in default.
 */
#include "card/timings.h"

#include "data/terminalsettings.h"

#include <algorithm>
#include <cmath>

namespace pdv::card {

int CardTimings::ms(int base) const
{
    // Rounds to the nearest millisecond and never goes below zero. For example, base 2000 with
    // scale 0.5 gives 1000.
    return std::max(0, int(std::lround(base * scale)));
}

int CardTimings::poll() const
{
    // Kept at 1 ms or more, so a very small scale never produces a zero polling interval.
    return std::max(1, ms(pollMs));
}

CardTimings CardTimings::from(const data::TerminalSettings &settings)
{
    CardTimings t;
    bool ok = false;
    // A comma works as the decimal separator, so "0,5" reads as 0.5.
    const double scale = settings.value(QStringLiteral("TEF_Escala_Tempo")).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A scale that is zero, negative or not a number keeps the default.
    if (ok && scale > 0)
        t.scale = scale;
    auto seconds = [&settings](const char *key, int fallbackMs) {
        const int s = settings.number(QLatin1String(key), 0);
        // Zero, negative or absent keeps the default in milliseconds. For example, 30 becomes
        // 30000.
        return s > 0 ? s * 1000 : fallbackMs;
    };
    t.activityLimitMs = seconds("TEF_Limite_Ativo", t.activityLimitMs);
    t.answerLimitMs = seconds("TEF_Limite_Resposta", t.answerLimitMs);
    t.settleLimitMs = seconds("TEF_Limite_Confirmacao", t.settleLimitMs);
    return t;
}

} // namespace pdv::card
