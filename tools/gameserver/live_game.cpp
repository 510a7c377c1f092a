/*
 * Runs one game: it passes moves to the rules in m_game and keeps both clocks. Only the stored
 * time of each side and the start of the current turn are kept; the running clock is worked out
 * from them when asked. Any change of turn must therefore store the running side's time, reset
 * m_turnStarted and restart the flag timer, in that order.
 */
#include "live_game.h"

#include "core/errors.h"

namespace tolvera {

LiveGame::LiveGame(QString id, QString whiteID, QString blackID, TimeSetting time, Clock& clock, QObject* parent)
    : QObject(parent), m_id(std::move(id)), m_players{std::move(whiteID), std::move(blackID)}, m_time(time),
      m_clock(clock), m_remaining{time.baseMs, time.baseMs}, m_turnStarted(clock.now())
{
    m_flagTimer = m_clock.createTimer(this);
    m_flagTimer->setSingleShot(true);
    connect(m_flagTimer, &ClockTimer::timeout, this, [this] {
        // The time is measured again when the timer fires. If some is left, the timer starts again
        // for the rest instead of ending the game early.
        if (const auto side = flagged())
            emit flagFell(*side);
        else
            restartFlagTimer();
    });
    for (const Side side : {Side::white, Side::black}) {
        auto* timer = m_clock.createTimer(this);
        timer->setSingleShot(true);
        connect(timer, &ClockTimer::timeout, this, [this, side] { emit graceExpired(side); });
        m_graceTimers[sideIndex(side)] = timer;
    }
    restartFlagTimer();
}

std::optional<Side> LiveGame::sideOfPlayer(const QString& playerID) const
{
    if (playerID == m_players[0])
        return Side::white;
    if (playerID == m_players[1])
        return Side::black;
    return std::nullopt;
}

qint64 LiveGame::remaining(Side side) const
{
    // With 60000 ms stored and 2500 ms since the turn began, the side to move has 57500. The other
    // side's value stands still, and nothing goes below 0.
    qint64 ms = m_remaining[sideIndex(side)];
    if (!isOver() && side == sideToMove())
        ms -= (m_clock.now() - m_turnStarted).count();
    return std::max<qint64>(ms, 0);
}

ClockState LiveGame::clocks() const
{
    ClockState state{remaining(Side::white), remaining(Side::black), std::nullopt};
    if (!isOver())
        state.running = sideToMove();
    return state;
}

QList<QString> LiveGame::uciMoves() const
{
    QList<QString> moves;
    for (const Move& move : m_game.moves())
        moves.append(QString::fromStdString(move.uci()));
    return moves;
}

std::optional<Side> LiveGame::flagged() const
{
    if (isOver() || remaining(sideToMove()) > 0)
        return std::nullopt;
    return sideToMove();
}

bool LiveGame::play(const Move& move)
{
    const Side mover = sideToMove();
    // Read before the move is played, since afterwards the other side is to move and the mover's
    // elapsed time would no longer be subtracted.
    const qint64 left = remaining(mover);
    try {
        m_game.play(move);
    } catch (const GameError&) {
        return false;
    }
    // Reached only for an accepted move; a refused one leaves the clock running. 57500 left with
    // an increment of 2000 is stored as 59500.
    m_remaining[sideIndex(mover)] = left + m_time.incrementMs;
    m_turnStarted = m_clock.now();
    restartFlagTimer();
    return true;
}

bool LiveGame::takeBack(Side side)
{
    // If `side` is to move, the opponent's reply and its own move both go; otherwise its own last
    // move is enough.
    const std::size_t plies = sideToMove() == side ? 2 : 1;
    if (m_game.moves().size() < plies)
        return false;
    // Stores the time used so far in this turn. Time spent on the moves taken back is not
    // returned.
    m_remaining[sideIndex(sideToMove())] = remaining(sideToMove());
    for (std::size_t i = 0; i < plies; ++i)
        m_game.undoLastMove();
    m_turnStarted = m_clock.now();
    restartFlagTimer();
    return true;
}

void LiveGame::finish(const std::function<void(Game&)>& ending)
{
    if (isOver())
        return;
    // Must come before the ending: once the game is over, remaining() stops subtracting the
    // running turn.
    m_remaining[sideIndex(sideToMove())] = remaining(sideToMove());
    ending(m_game);
    m_flagTimer->stop();
    for (auto* timer : m_graceTimers)
        timer->stop();
}

void LiveGame::startGrace(Side side, Millis grace)
{
    m_graceTimers[sideIndex(side)]->start(grace);
}

void LiveGame::stopGrace(Side side)
{
    m_graceTimers[sideIndex(side)]->stop();
}

void LiveGame::restartFlagTimer()
{
    if (isOver()) {
        m_flagTimer->stop();
        return;
    }
    m_flagTimer->start(Millis(remaining(sideToMove())));
}

} // namespace tolvera
