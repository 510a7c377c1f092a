#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/fixed_list.h"
#include "core/piece.h"
#include "core/square.h"

namespace tolvera {

// Castling is a king move of two files; an en-passant capture is a pawn move onto the
// en-passant square. Neither carries a flag of its own.
struct Move {
    Square from;
    Square to;
    std::optional<PieceKind> promotion;

    // UCI move text: "e2e4", "e7e8q". Nothing for any other text; legality is not tested.
    static std::optional<Move> fromUci(std::string_view text);
    std::string uci() const;

    friend bool operator==(const Move&, const Move&) = default;
};

// Every target square can be reached by at most 16 pieces (the first piece of each of the 8 rays and
// 8 knights) plus 3 more moves for each of at most 3 promoting pawns, and at most 63 squares are
// targets: no position, however odd its FEN, can produce more moves than this.
inline constexpr std::size_t maxMoves = 63 * 25;

using MoveList = FixedList<Move, maxMoves>;

} // namespace tolvera

template <>
struct std::hash<tolvera::Move> {
    std::size_t operator()(const tolvera::Move& m) const noexcept
    {
        const std::size_t promo = m.promotion ? static_cast<std::size_t>(*m.promotion) + 1 : 0;
        return (static_cast<std::size_t>(m.from.index()) << 9) | (static_cast<std::size_t>(m.to.index()) << 3) | promo;
    }
};
