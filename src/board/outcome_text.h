#pragma once

#include "core/game.h"
#include "core/piece.h"
#include "core/square.h"

#include <QString>

#include <optional>

namespace tolvera {

// The one-line result of a finished game in the interface language, e.g. "Oq yutdi · mat".
[[nodiscard]] QString localizedSentence(const GameOutcome& outcome);

// The spoken description of a square and what stands on it, e.g. "e8, qora shoh" or "e4, bo'sh".
[[nodiscard]] QString accessibilityText(Square square, std::optional<Piece> occupant);

} // namespace tolvera
