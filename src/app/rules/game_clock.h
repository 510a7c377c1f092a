#pragma once

#include "common/clock.h"
#include "core/piece.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The two-sided clock of a local timed game. Time is charged from the injected monotonic Clock,
// never from the wall clock, so a suspended machine or a changed system time neither steals nor
// gives time. A ticker charges the running side every 0.1 s; a side that reaches zero is set to 0,
// the clock stops and flagFell is emitted once. Main thread only.
//
// Colours reach QML as integers: 0 white, 1 black, -1 for none.
class GameClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The game screen owns its clock")

    Q_PROPERTY(double white READ white NOTIFY whiteChanged)
    Q_PROPERTY(double black READ black NOTIFY blackChanged)
    Q_PROPERTY(int running READ runningValue NOTIFY runningChanged)
    Q_PROPERTY(double increment READ increment CONSTANT)

public:
    static constexpr Millis tickInterval{100};

    GameClock(int minutes, int increment, Clock& clock = Clock::system(), QObject* parent = nullptr);
    GameClock(double white, double black, double increment, Clock& clock = Clock::system(),
              QObject* parent = nullptr);

    [[nodiscard]] double white() const { return m_white; }
    [[nodiscard]] double black() const { return m_black; }
    [[nodiscard]] std::optional<PieceColor> running() const { return m_running; }
    [[nodiscard]] double increment() const { return m_increment; }
    [[nodiscard]] bool isTicking() const { return m_ticker && m_ticker->isActive(); }

    Q_INVOKABLE double remaining(int color) const;
    [[nodiscard]] double remaining(PieceColor color) const { return color == PieceColor::white ? m_white : m_black; }

    // Charges the running side up to now and detects a fallen flag.
    void tick();
    // Adds seconds (negative takes time away) and always notifies.
    void adjust(PieceColor color, double seconds);
    // Charges whoever ran up to now, then lets the given side's time run.
    void start(PieceColor color);
    // Charges up to now, then stands.
    void stop();
    // One finished move: charge, add the increment unless skipped, start the other side.
    void press(PieceColor mover, bool skipIncrement = false);

    // "0:05.3" below 20 seconds, otherwise whole seconds rounded up as "m:ss"; minutes never wrap.
    [[nodiscard]] static QString format(double seconds);
    Q_INVOKABLE QString text(int color) const;

signals:
    void whiteChanged();
    void blackChanged();
    void runningChanged();
    // The running side's time ran out; emitted once per fall.
    void flagFell(tolvera::PieceColor color);

private:
    [[nodiscard]] int runningValue() const { return m_running ? int(*m_running) : -1; }
    void setTime(PieceColor color, double seconds, bool always);
    void setRunning(std::optional<PieceColor> color);
    void halt();

    Clock& m_clock;
    double m_white = 0;
    double m_black = 0;
    double m_increment = 0;
    std::optional<PieceColor> m_running;
    std::optional<Millis> m_lastTick;
    QPointer<ClockTimer> m_ticker;
};

} // namespace tolvera
