#pragma once

#include "app/analysis/review_hand_off.h"

#include <QVariantMap>

namespace tolvera {

// The review request as the app shell takes it today: {id, origin: "played"|"imported", pgn,
// white: {name, rating}, black: {name, rating}, userColor: "white"|"black", caption?}. Ratings are
// 0 when unknown; each call gets a new id, so every hand-off opens a fresh review.
[[nodiscard]] QVariantMap reviewRequestMap(const ReviewHandOff& handOff);

} // namespace tolvera
