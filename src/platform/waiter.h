#pragma once

#include <QList>

namespace pdv {

// The pause between device commands. Every wait in the program goes through
// one of these, so tests run without sleeping and can see what was waited.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void waitMs(int ms) = 0;
    void waitSeconds(int seconds) { waitMs(seconds * 1000); }
};

// Blocks the calling thread, showing the busy pointer when a GUI runs.
class SystemWaiter final : public Waiter {
public:
    void waitMs(int ms) override;
};

} // namespace pdv
