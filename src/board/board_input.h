#pragma once

#include "board/square_set.h"
#include "core/piece.h"
#include "core/position.h"

#include <array>
#include <utility>

namespace tolvera::PremoveTargetGenerator {

using Step = std::pair<int, int>; // file delta, rank delta

inline constexpr std::array<Step, 8> knightSteps{
    {{+1, +2}, {+2, +1}, {+2, -1}, {+1, -2}, {-1, -2}, {-2, -1}, {-2, +1}, {-1, +2}}};
inline constexpr std::array<Step, 4> bishopRays{{{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}}};
inline constexpr std::array<Step, 4> rookRays{{{+1, 0}, {-1, 0}, {0, +1}, {0, -1}}};
inline constexpr std::array<Step, 8> queenRays{
    {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}}};
inline constexpr std::array<Step, 8> kingSteps = queenRays;
inline constexpr std::array<int, 2> pawnCaptureFiles{-1, +1};

// Where a piece could be premoved to if the opponent did nothing: only the pieces on the board
// count; side to move, checks, pins and castling rights do not. Castling squares are offered to a
// king on its home square whatever stands between.
[[nodiscard]] SquareSet targets(Piece piece, Square square, const Position& position);

} // namespace tolvera::PremoveTargetGenerator
