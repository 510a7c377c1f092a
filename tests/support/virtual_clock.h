#pragma once

#include "common/clock.h"

#include <vector>

namespace tolvera::test {

// Time that moves only when the test says so: advance() fires every timer that falls due, in order.
class VirtualClock final : public Clock {
public:
    [[nodiscard]] Millis now() const override { return m_now; }
    [[nodiscard]] ClockTimer* createTimer(QObject* parent) override;

    // Moves time forward by delta, firing due timers (and running posted events between them).
    void advance(Millis delta);
    [[nodiscard]] int activeTimerCount() const;

private:
    friend class VirtualClockTimer;
    Millis m_now{0};
    std::vector<class VirtualClockTimer*> m_timers;
};

} // namespace tolvera::test
