#pragma once

#include "core/piece.h"
#include "core/position.h"
#include "core/square.h"

#include <map>
#include <optional>
#include <vector>

// How much material a move gives up: a short capture look-ahead on the exchange primitives of the
// core. All values in pawn units (king 100).
namespace tolvera::MoveClassifier {

using SquareValues = std::map<Square, int>;

// Net material the move at ply gives up, after what the opponent could already win before its last
// move, what the move captures, and what every alternative would have left en prise too. positions
// must hold the position after the move.
[[nodiscard]] int sacrificedMaterial(const std::vector<Position>& positions, std::size_t ply, Square from, Square to,
                                     std::optional<PieceKind> promotion, bool deliversMate, int threshold);

// For each square where the side to move has a profitable capture: what it nets after the best reply.
[[nodiscard]] SquareValues captureThreats(const Position& position, const Position* previous, bool recapturesOnly);

// The best net material the side to move wins by a short sequence of captures (or check evasions).
[[nodiscard]] int captureSearch(const Position& position, int depth);

// For each square, the best positive static exchange value of a capture there.
[[nodiscard]] SquareValues winningCaptures(const Position& position);

} // namespace tolvera::MoveClassifier
