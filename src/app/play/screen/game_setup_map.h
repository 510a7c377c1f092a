#pragma once

#include "core/game.h"
#include "app/play/game_setup.h"

#include <QVariantMap>

#include <optional>

namespace tolvera {

// The shell carries a game as a map {id, mode: "local"|"bot"|"coach", minutes, increment, level,
// coach, color (0 white, 1 black)}; this is the one place it becomes a setup. Nothing when the mode
// or the level is unknown. A missing or negative minutes value plays without a clock.
[[nodiscard]] std::optional<GameSetup> gameSetupFromMap(const QVariantMap& map);
[[nodiscard]] QVariantMap gameSetupToMap(const GameSetup& setup);

// What the shell's openReview carries for a played game, under a new id: {id, origin: "played", pgn,
// white, black, whiteRating, blackRating, userColor}.
[[nodiscard]] QVariantMap playedReviewMap(const Game& game, const QString& white, std::int64_t whiteRating,
                                          const QString& black, std::int64_t blackRating, PieceColor userColor);

} // namespace tolvera
