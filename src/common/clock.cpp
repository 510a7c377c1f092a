/*
 * Supplies real time behind the Clock interface, and builds one-shot callbacks and coroutine
 * sleeps on any clock's createTimer. Because singleShot and sleep touch only ClockTimer, they
 * follow whatever time the concrete clock runs on.
 */
#include "clock.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace tolvera {

namespace {

class SystemClockTimer final : public ClockTimer {
public:
    explicit SystemClockTimer(QObject* parent) : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void start(Millis interval) override
    {
        // The flag is copied at each start, so setSingleShot on a running timer takes effect only
        // at the next start.
        m_timer.setSingleShot(isSingleShot());
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

void Clock::singleShot(Millis delay, QObject* context, std::function<void()> fn)
{
    ClockTimer* timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Scheduled before fn runs, since fn may destroy context and this child timer with it; the
        // pointer must not be used after that call.
        timer->deleteLater();
        fn();
    });
    timer->start(delay);
}

QCoro::Task<void> Clock::sleep(Millis delay)
{
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(delay);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

Millis SystemClock::now() const
{
    // The first call sets the origin, so it returns about zero.
    static const QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return Millis(origin.elapsed());
}

ClockTimer* SystemClock::createTimer(QObject* parent)
{
    return new SystemClockTimer(parent);
}

} // namespace tolvera

#include "moc_clock.cpp"
