/*
 * Converts a move to and from UCI text, leaving square names to Square and adding a fifth
 * character only for a promotion.
 */
#include "core/move.h"

namespace tolvera {

std::optional<Move> Move::fromUci(std::string_view text)
{
    if (text.size() != 4 && text.size() != 5)
        return std::nullopt;
    const auto from = Square::fromName(text.substr(0, 2));
    const auto to = Square::fromName(text.substr(2, 2));
    if (!from || !to)
        return std::nullopt;
    if (text.size() == 4)
        return Move{*from, *to, std::nullopt};
    const auto kind = pieceKindFromLetter(text[4]);
    // Pawn and king are piece kinds but no promotion choice, so "e7e8k" yields no move.
    if (!kind || *kind == PieceKind::pawn || *kind == PieceKind::king)
        return std::nullopt;
    return Move{*from, *to, kind};
}

std::string Move::uci() const
{
    std::string text = from.name() + to.name();
    if (promotion)
        text += letter(*promotion);
    return text;
}

} // namespace tolvera
