#pragma once

#include "core/move.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tolvera::CompactMoveList {

// Two characters per ply: the from-square, then the to-square or a promotion code.
inline constexpr std::string_view alphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?{~}(^)[_]@#$,./&-*++=";

// Character to index, -1 for characters outside the alphabet; the first occurrence wins.
[[nodiscard]] const std::array<int, 128>& indexMap();

// The moves of a compact list, or nothing when the text is not one. Legality is the game's business.
[[nodiscard]] std::optional<std::vector<Move>> decode(const QString& text);

} // namespace tolvera::CompactMoveList
