/*
 * Keeps the seconds left for two sides and charges the running one with the difference between
 * successive readings of the injected clock. Elapsed time is taken off in tick(), which the ticker
 * calls and which start, stop and press call first, so the part of a beat since the last reading
 * is charged before the state changes. A side that runs out is set to zero and the clock halted
 * before the flag is announced.
 */
#include "app/rules/game_clock.h"

#include <cmath>
#include <cstdint>

namespace tolvera {

// Minutes are widened to 64 bits before the multiplication, so a large value cannot overflow int.
GameClock::GameClock(int minutes, int increment, Clock& clock, QObject* parent)
    : GameClock(double(std::int64_t(minutes) * 60), double(std::int64_t(minutes) * 60), double(increment), clock,
                parent)
{
}

GameClock::GameClock(double white, double black, double increment, Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_white(white), m_black(black), m_increment(increment)
{
}

double GameClock::remaining(int color) const
{
    return remaining(color == 1 ? PieceColor::black : PieceColor::white);
}

void GameClock::setTime(PieceColor color, double seconds, bool always)
{
    double& field = color == PieceColor::white ? m_white : m_black;
    if (!always && field == seconds)
        return;
    field = seconds;
    if (color == PieceColor::white)
        emit whiteChanged();
    else
        emit blackChanged();
}

void GameClock::setRunning(std::optional<PieceColor> color)
{
    if (m_running == color)
        return;
    m_running = color;
    emit runningChanged();
}

void GameClock::halt()
{
    setRunning(std::nullopt);
    if (m_ticker) {
        m_ticker->stop();
        // Deletion is deferred because halt() can run inside this ticker's own timeout signal.
        m_ticker->deleteLater();
        m_ticker = nullptr;
    }
}

void GameClock::tick()
{
    if (!m_running || !m_lastTick)
        return;
    const PieceColor side = *m_running;
    const Millis now = m_clock.now();
    // The measured gap is charged, not tickInterval, so a tick that comes 250 ms late takes 0.25
    // s.
    const double elapsed = double((now - *m_lastTick).count()) / 1000.0;
    m_lastTick = now;
    adjust(side, -elapsed);
    if (remaining(side) > 0)
        return;
    setTime(side, 0, false);
    halt();
    emit flagFell(side);
}

void GameClock::adjust(PieceColor color, double seconds)
{
    setTime(color, remaining(color) + seconds, true);
}

void GameClock::start(PieceColor color)
{
    // Taken before tick(), which may clear m_running; afterwards a first start and a fallen flag
    // would look alike.
    const bool wasRunning = m_running.has_value();
    tick();
    // The side that ran has just flagged: the game is over and nobody's time runs.
    if (wasRunning && !m_running)
        return;
    setRunning(color);
    m_lastTick = m_clock.now();
    if (!m_ticker) {
        m_ticker = m_clock.createTimer(this);
        connect(m_ticker, &ClockTimer::timeout, this, &GameClock::tick);
        m_ticker->start(tickInterval);
    }
}

void GameClock::stop()
{
    tick();
    halt();
}

void GameClock::press(PieceColor mover, bool skipIncrement)
{
    tick();
    if (!skipIncrement)
        adjust(mover, m_increment);
    start(opposite(mover));
}

QString GameClock::format(double seconds)
{
    const double value = seconds > 0 ? seconds : 0.0;
    if (value < 20)
        return QString::asprintf("0:%04.1f", value);
    // Rounding up happens before the split into minutes, so 59.2 becomes 60 and reads "1:00", not
    // "0:60".
    const auto whole = std::int64_t(std::ceil(value));
    return QString::asprintf("%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

QString GameClock::text(int color) const
{
    return format(remaining(color));
}

} // namespace tolvera

#include "moc_game_clock.cpp"
