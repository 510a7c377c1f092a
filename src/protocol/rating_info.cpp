#include "protocol/rating_info.h"
#include "protocol/saturating.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvera {

RatingCategory ratingCategory(qint64 baseMs, qint64 incrementMs)
{
    const qint64 c = saturatedAdd(baseMs, saturatedMul(40, incrementMs));
    if (c < 180000)
        return RatingCategory::bullet;
    if (c < 480000)
        return RatingCategory::blitz;
    if (c < 1500000)
        return RatingCategory::rapid;
    return RatingCategory::classical;
}

double RatingInfo::expectedScore(qint64 opponentRating) const
{
    const auto d = double(saturatedSub(opponentRating, rating));
    return 1.0 / (1.0 + std::pow(10.0, d / eloScale));
}

RatingUpdate RatingInfo::updated(qint64 opponentRating, double score) const
{
    const bool win = score >= 1.0;
    const bool loss = score <= 0.0;
    const double raw = std::round((score - expectedScore(opponentRating)) * kFactor);

    qint64 change = 0;
    if (win)
        change = std::max(qint64(raw), qint64(1));
    else if (loss)
        change = std::min(qint64(raw), qint64(-1));

    RatingInfo next = *this;
    next.rating = std::max(saturatedAdd(rating, change), ratingFloor);
    next.games = saturatedAdd(games, 1);
    if (win)
        next.wins = saturatedAdd(wins, 1);
    else if (loss)
        next.losses = saturatedAdd(losses, 1);
    else
        next.draws = saturatedAdd(draws, 1);
    next.peak = std::max(peak, next.rating);
    return {next, saturatedSub(next.rating, rating)};
}

} // namespace tolvera
