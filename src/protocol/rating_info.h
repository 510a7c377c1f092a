#pragma once

#include "protocol/wire_fields.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

namespace tolvera {

// Speed category of a rated game, slowest last.
enum class RatingCategory { bullet, blitz, rapid, classical };

constexpr std::array<std::string_view, 4> wireNames(RatingCategory)
{
    return {"bullet", "blitz", "rapid", "classical"};
}

// The category of a time control: base plus forty increments, against 180 s, 480 s and 1500 s.
[[nodiscard]] RatingCategory ratingCategory(qint64 baseMs, qint64 incrementMs);

struct RatingUpdate;

// One player's Elo record in one category.
struct RatingInfo
{
    static constexpr qint64 initialRating = 1200;
    static constexpr double kFactor = 16.0;
    static constexpr qint64 provisionalGames = 5;
    static constexpr qint64 ratingFloor = 100;
    static constexpr double eloScale = 400.0;

    qint64 rating = initialRating;
    qint64 games = 0;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 draws = 0;
    qint64 peak = initialRating;

    RatingInfo() = default;
    // Without a peak the peak is the rating.
    RatingInfo(qint64 rating, qint64 games, qint64 wins, qint64 losses, qint64 draws,
               std::optional<qint64> peak = std::nullopt)
        : rating(rating), games(games), wins(wins), losses(losses), draws(draws), peak(peak.value_or(rating))
    {
    }

    [[nodiscard]] bool isProvisional() const { return games < provisionalGames; }
    [[nodiscard]] double expectedScore(qint64 opponentRating) const;
    // score: 1 a win, 0 a loss, anything between a draw.
    [[nodiscard]] RatingUpdate updated(qint64 opponentRating, double score) const;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("rating", &RatingInfo::rating), wireField("games", &RatingInfo::games),
                          wireField("wins", &RatingInfo::wins),     wireField("losses", &RatingInfo::losses),
                          wireField("draws", &RatingInfo::draws),   wireField("peak", &RatingInfo::peak)};
    }
};

struct RatingUpdate
{
    RatingInfo record;
    qint64 change = 0; // new rating minus old rating, after the floor
};

} // namespace tolvera
