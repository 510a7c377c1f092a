#pragma once

#include "client_connection.h"
#include "common/clock.h"
#include "core/game.h"
#include "protocol/game_snapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tolvera {

[[nodiscard]] constexpr int sideIndex(Side side)
{
    return side == Side::white ? 0 : 1;
}
[[nodiscard]] constexpr Side opposite(Side side)
{
    return side == Side::white ? Side::black : Side::white;
}
[[nodiscard]] constexpr Side sideOf(PieceColor color)
{
    return color == PieceColor::white ? Side::white : Side::black;
}
[[nodiscard]] constexpr PieceColor colorOf(Side side)
{
    return side == Side::white ? PieceColor::white : PieceColor::black;
}

// One running game: the moves through our rules, the clocks on the server's Clock, the offers and
// each side's seat (the connection that plays it). White's clock runs from the start.
class LiveGame : public QObject {
    Q_OBJECT
public:
    LiveGame(QString id, QString whiteID, QString blackID, TimeSetting time, Clock& clock, QObject* parent = nullptr);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& playerID(Side side) const { return m_players[sideIndex(side)]; }
    [[nodiscard]] std::optional<Side> sideOfPlayer(const QString& playerID) const;
    [[nodiscard]] const TimeSetting& time() const { return m_time; }
    [[nodiscard]] const Game& game() const { return m_game; }
    [[nodiscard]] Side sideToMove() const { return sideOf(m_game.position().sideToMove()); }
    [[nodiscard]] ClockState clocks() const;
    [[nodiscard]] QList<QString> uciMoves() const;

    QPointer<ClientConnection> seats[2];
    std::optional<Side> drawOfferedBy;
    std::optional<Side> takebackOfferedBy;
    bool rated = false;

    // Plays a legal move of the side to move, charging its clock; false for a refused move.
    bool play(const Move& move);
    // Takes back moves until `side` is to move again (one or two plies); false when there are too few.
    bool takeBack(Side side);
    // Ends the game through one of the core's endings (resign, timeout, agreeDraw, end).
    void finish(const std::function<void(Game&)>& ending);
    [[nodiscard]] bool isOver() const { return m_game.isOver(); }
    // The side whose time is used up, checked against the clock now.
    [[nodiscard]] std::optional<Side> flagged() const;

    void startGrace(Side side, Millis grace);
    void stopGrace(Side side);

signals:
    void flagFell(tolvera::Side side);
    void graceExpired(tolvera::Side side);

private:
    void restartFlagTimer();
    [[nodiscard]] qint64 remaining(Side side) const;

    QString m_id;
    std::array<QString, 2> m_players;
    TimeSetting m_time;
    Clock& m_clock;
    Game m_game;
    std::array<qint64, 2> m_remaining{};
    Millis m_turnStarted{0};
    ClockTimer* m_flagTimer = nullptr;
    std::array<ClockTimer*, 2> m_graceTimers{};
};

} // namespace tolvera
