#include "core/errors.h"
#include "core/position.h"
#include "engine/native/searcher.h"

#include <algorithm>

namespace tolvera {

bool Searcher::load(std::string_view fen, std::span<const Move> moves)
{
    // The engine's own reader is lenient; the core's strict one decides what may be searched, and
    // its normalised output (rights matching the board, a consistent en-passant square) is loaded.
    std::string normalised;
    try {
        normalised = Position::fromFen(fen).fen();
    } catch (const FENError&) {
        return false;
    }
    if (!setPosition(normalised))
        return false;
    // Room for the game plus the deepest search line, so the search itself never grows them.
    m_hashHistory.reserve(moves.size() + 2 * tableRows + 64);
    m_undoStack.reserve(std::max<std::size_t>(moves.size(), 2 * tableRows + 64));
    MoveCodeList legal;
    for (const Move& move : moves) {
        const int promotion = move.promotion ? static_cast<int>(*move.promotion) + 1 : 0;
        legalMoves(legal);
        const auto found = std::find_if(legal.begin(), legal.end(), [&](std::int32_t code) {
            return movecode::from(code) == move.from.index() && movecode::to(code) == move.to.index()
                && movecode::promotion(code) == promotion;
        });
        if (found == legal.end() || !makeMove(*found))
            return false;
    }
    m_undoStack.clear();
    return true;
}

std::optional<Move> Searcher::toMove(std::int32_t code)
{
    if (code == 0)
        return std::nullopt;
    const int promotion = movecode::promotion(code);
    std::optional<PieceKind> kind;
    if (promotion >= 1 && promotion <= 6)
        kind = pieceKindFromRaw(promotion - 1);
    return Move{Square(movecode::from(code)), Square(movecode::to(code)), kind};
}

} // namespace tolvera
