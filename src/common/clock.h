#pragma once

#include <QObject>
#include <QPointer>
#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tolvera {

using Millis = std::chrono::milliseconds;

// A timer that runs on a Clock's time: real time in the app, test-driven time under a virtual clock.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // (Re)starts the timer; a single-shot timer fires once, a repeating one every interval.
    virtual void start(Millis interval) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    [[nodiscard]] bool isSingleShot() const { return m_singleShot; }

signals:
    void timeout();

private:
    bool m_singleShot = false;
};

// Every delay, timeout, tick and "now" of the program goes through one Clock, so that tests can
// replace time with a virtual clock they advance by hand.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic time since an arbitrary origin.
    [[nodiscard]] virtual Millis now() const = 0;
    // A new stopped timer owned by parent.
    [[nodiscard]] virtual ClockTimer* createTimer(QObject* parent) = 0;

    // Calls fn once after delay unless context is destroyed first.
    void singleShot(Millis delay, QObject* context, std::function<void()> fn);
    // Resumes after delay. The awaiting coroutine must re-check its owner afterwards.
    QCoro::Task<void> sleep(Millis delay);

    // The process-wide real clock.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] Millis now() const override;
    [[nodiscard]] ClockTimer* createTimer(QObject* parent) override;
};

} // namespace tolvera
