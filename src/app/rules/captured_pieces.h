#pragma once

#include "core/piece.h"
#include "core/position.h"

#include <vector>

namespace tolvera {

// The opponent's pieces missing from the board, queens first then rooks, bishops, knights and
// pawns; a kind the opponent has more of than at the start (after a promotion) adds nothing.
[[nodiscard]] std::vector<Piece> capturedPieces(const Position& position, PieceColor by);

// The side's material minus the opponent's (pawn 1, knight 3, bishop 3, rook 5, queen 9).
[[nodiscard]] int materialAdvantage(const Position& position, PieceColor side);

} // namespace tolvera
