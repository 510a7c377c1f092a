/*
 * Gives tests timers that fire from a clock moved by hand. Each timer registers itself with its
 * clock when built and keeps an absolute due time, and advance() picks the earliest one due, moves
 * the time there and emits its timeout. The clock holds plain pointers and the timers a reference
 * back, so the clock has to outlive its timers.
 */
#include "virtual_clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace tolvera::test {

class VirtualClockTimer final : public ClockTimer {
public:
    VirtualClockTimer(VirtualClock& clock, QObject* parent) : ClockTimer(parent), m_clock(clock)
    {
        m_clock.m_timers.push_back(this);
    }
    ~VirtualClockTimer() override { std::erase(m_clock.m_timers, this); }

    void start(Millis interval) override
    {
        m_interval = std::max(interval, Millis(0));
        m_due = m_clock.m_now + m_interval;
    }
    void stop() override { m_due.reset(); }
    [[nodiscard]] bool isActive() const override { return m_due.has_value(); }

    VirtualClock& m_clock;
    Millis m_interval{0};
    // Absolute time on the clock; empty while the timer is stopped.
    std::optional<Millis> m_due;
};

ClockTimer* VirtualClock::createTimer(QObject* parent)
{
    return new VirtualClockTimer(*this, parent);
}

int VirtualClock::activeTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](auto* t) { return t->isActive(); }));
}

void VirtualClock::advance(Millis delta)
{
    const Millis end = m_now + delta;
    QCoreApplication::processEvents();
    for (;;) {
        VirtualClockTimer* next = nullptr;
        // Searched afresh each round, since a handler may start, stop or delete timers. On a tie
        // the timer created first wins.
        for (auto* t : m_timers)
            if (t->m_due && *t->m_due <= end && (!next || *t->m_due < *next->m_due))
                next = t;
        if (!next)
            break;
        // The next due time is set before the signal, so a handler's own stop() or start() has the
        // last word.
        m_now = *next->m_due;
        // A zero interval repeating timer would spin forever; give it at least a millisecond.
        if (next->isSingleShot())
            next->m_due.reset();
        else
            next->m_due = m_now + std::max(next->m_interval, Millis(1));
        emit next->timeout();
        QCoreApplication::processEvents();
    }
    m_now = end;
    QCoreApplication::processEvents();
}

} // namespace tolvera::test
