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

} // namespace tolvera
