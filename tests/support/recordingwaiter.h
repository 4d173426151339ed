#pragma once

#include "platform/waiter.h"

#include <QList>

namespace pdv {

// Records the waits and returns at once.
class RecordingWaiter final : public Waiter {
public:
    void waitMs(int ms) override { waits.append(ms); }
    int totalMs() const
    {
        int sum = 0;
        for (int w : waits)
            sum += w;
        return sum;
    }
    QList<int> waits;
};

} // namespace pdv
