#pragma once

#include "online/online_match.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace tolvera {

class Position;

// A side's rating as shown beside its name: "1480", "1480?" while provisional, empty without one.
[[nodiscard]] QString onlineRatingText(const std::optional<RatingInfo>& rating);

// One side's identity line: {name, rating, flag, countryName, tier (pawn 0 ... king 5, -1 without), isUser,
// disconnected, player {name, tint, initials, avatar} for the avatar}.
[[nodiscard]] QVariantMap onlinePlayerRow(const OnlineMatch& match, Side side);

// A side of the versus intro: {name, detail ("1500 Elo" or ""), color, avatar, tint, initials}.
[[nodiscard]] QVariantMap onlineVersusPlayer(const OnlineMatch& match, Side side);

// The pieces a side has taken, most valuable first, as {color, kind}.
[[nodiscard]] QVariantList onlineCapturedPieces(const Position& position, Side side);

} // namespace tolvera
