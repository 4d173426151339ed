#include "card/cardtimings.h"

#include "data/terminalsettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pdv::card {

namespace {

constexpr int kLongestMs = std::numeric_limits<int>::max();

} // namespace

int CardTimings::ms(int base) const
{
    if (base <= 0)
        return 0;
    // However the scale is set, a wait stays a wait: a limit never shrinks
    // to nothing nor wraps around to a negative.
    const double scaled = base * scale;
    if (!(scaled >= 1))
        return 1;
    if (scaled >= kLongestMs)
        return kLongestMs;
    return int(std::lround(scaled));
}

int CardTimings::poll() const
{
    return std::max(1, ms(pollMs));
}

CardTimings CardTimings::from(const data::TerminalSettings &settings)
{
    CardTimings t;
    bool ok = false;
    const double scale = settings.value(QStringLiteral("TEF_Escala_Tempo"))
                             .trimmed()
                             .replace(QLatin1Char(','), QLatin1Char('.'))
                             .toDouble(&ok);
    if (ok && std::isfinite(scale) && scale > 0)
        t.scale = scale;
    auto seconds = [&settings](const char *key, int fallbackMs) {
        const int s = settings.number(QLatin1String(key), 0);
        // More seconds than milliseconds can count is as unusable as junk.
        return s > 0 && s <= kLongestMs / 1000 ? s * 1000 : fallbackMs;
    };
    t.activityLimitMs = seconds("TEF_Limite_Ativo", t.activityLimitMs);
    t.answerLimitMs = seconds("TEF_Limite_Resposta", t.answerLimitMs);
    t.settleLimitMs = seconds("TEF_Limite_Confirmacao", t.settleLimitMs);
    return t;
}

} // namespace pdv::card
