#pragma once

#include "common/clock.h"
#include "core/game.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"

#include <QString>

#include <optional>

namespace tolvera {

// The running (or just finished) online game as the client sees it. A plain value; it has no
// equality on purpose, so every assignment of the client's match notifies.
struct OnlineMatch
{
    struct Result
    {
        QString result; // as the server sends it: "1-0", "0-1", "1/2-1/2"
        EndReason reason = EndReason::checkmate;
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct RatingChange
    {
        RatingInfo rating;
        qint64 delta = 0;
    };

    QString id;
    // Which game of this client's life this is, counted as games begin: a server that restarted
    // and numbers its games afresh gives a new game an id seen before, and this tells them apart.
    quint64 instance = 0;
    Side side = Side::white;
    QString whiteName;
    QString blackName;
    std::optional<QString> whiteCountry;
    std::optional<QString> blackCountry;
    std::optional<QString> whiteAvatar;
    std::optional<QString> blackAvatar;
    std::optional<LeagueTier> whiteTier;
    std::optional<LeagueTier> blackTier;
    std::optional<QString> whiteUsername;
    std::optional<QString> blackUsername;
    TimeSetting time;
    Game game;
    ClockState clocks;
    Millis clocksReceivedAt{0}; // on the client's monotonic clock
    std::optional<Side> drawOfferedBy;
    std::optional<Side> takebackOfferedBy;
    bool takebackRefused = false;
    bool drawDeclined = false; // the opponent declined the player's own draw offer; until the next move
    bool opponentConnected = true;
    std::optional<Result> result;
    // Ended here because the server no longer runs this game (it restarted or dropped it).
    bool unknownToServer = false;
    std::optional<RatingInfo> whiteRating;
    std::optional<RatingInfo> blackRating;
    bool isRated = false;
    std::optional<RatingChange> ratingChange;

    // A match from the server's snapshot. Moves replay from the start up to the first that does
    // not parse or is refused. The result, rating change and instance of `previous` survive when it
    // is the same game, so a resync of a finished game keeps it finished; a game that `begins`
    // (the server's game start) carries nothing over from a finished one, whatever its id.
    [[nodiscard]] static OnlineMatch fromSnapshot(const GameSnapshot& snapshot, const OnlineMatch* previous,
                                                  Millis now, bool begins = false);
    // The snapshot is of the game `previous` holds: the same id between the same players.
    [[nodiscard]] static bool continues(const GameSnapshot& snapshot, const OnlineMatch& previous, bool begins);
    // What tells this game apart from every other this client met: the server's id, the game's
    // instance and its players.
    [[nodiscard]] QString identity() const;

    [[nodiscard]] Side opponentSide() const { return side == Side::white ? Side::black : Side::white; }
    [[nodiscard]] RatingCategory category() const { return ratingCategory(time.baseMs, time.incrementMs); }
    [[nodiscard]] bool isFinished() const { return result.has_value(); }
    [[nodiscard]] Side sideToMove() const;
    [[nodiscard]] bool isMyTurn() const { return !result && sideToMove() == side; }
    [[nodiscard]] bool hasOpponentDrawOffer() const { return !result && drawOfferedBy == opponentSide(); }
    [[nodiscard]] bool hasOwnDrawOffer() const { return !result && drawOfferedBy == side; }
    [[nodiscard]] bool hasOpponentTakebackRequest() const { return !result && takebackOfferedBy == opponentSide(); }
    [[nodiscard]] bool hasOwnTakebackRequest() const { return !result && takebackOfferedBy == side; }
    [[nodiscard]] bool canRequestTakeback() const;
    // The clock of `s` at `at`: counts down only while it runs and the game is on; never negative.
    [[nodiscard]] qint64 remainingMs(Side s, Millis at) const;

    [[nodiscard]] const QString& myName() const { return side == Side::white ? whiteName : blackName; }
    [[nodiscard]] const QString& opponentName() const { return side == Side::white ? blackName : whiteName; }
    [[nodiscard]] const std::optional<QString>& opponentUsername() const
    {
        return side == Side::white ? blackUsername : whiteUsername;
    }
    [[nodiscard]] const std::optional<RatingInfo>& rating(Side s) const
    {
        return s == Side::white ? whiteRating : blackRating;
    }
    [[nodiscard]] const std::optional<QString>& country(Side s) const
    {
        return s == Side::white ? whiteCountry : blackCountry;
    }
    [[nodiscard]] const std::optional<QString>& avatar(Side s) const
    {
        return s == Side::white ? whiteAvatar : blackAvatar;
    }
    [[nodiscard]] const std::optional<LeagueTier>& tier(Side s) const { return s == Side::white ? whiteTier : blackTier; }
};

[[nodiscard]] inline PieceColor pieceColor(Side side)
{
    return side == Side::white ? PieceColor::white : PieceColor::black;
}

} // namespace tolvera
