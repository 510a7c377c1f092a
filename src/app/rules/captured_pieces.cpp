/*
 * Works out from the board alone, without the move history, what one side has taken and how far it
 * leads in material. Captures are the starting set minus what the opponent still has.
 */
#include "app/rules/captured_pieces.h"

#include "core/square.h"

#include <array>
#include <utility>

namespace tolvera {

std::vector<Piece> capturedPieces(const Position& position, PieceColor by)
{
    const PieceColor opponent = opposite(by);
    std::array<int, 6> onBoard{};
    for (Square square : Square::all())
        if (const auto piece = position.piece(square); piece && piece->color == opponent)
            ++onBoard[std::size_t(piece->kind)];
    // The order here is the order of the result. The king has a slot in the count but no entry
    // here, so it is never listed.
    static constexpr std::array<std::pair<PieceKind, int>, 5> starting{{{PieceKind::queen, 1},
                                                                        {PieceKind::rook, 2},
                                                                        {PieceKind::bishop, 2},
                                                                        {PieceKind::knight, 2},
                                                                        {PieceKind::pawn, 8}}};
    std::vector<Piece> taken;
    // An opponent with one rook and six pawns left yields one rook, then two pawns. With two
    // queens the loop starts at 2, past the count of 1, and adds none.
    for (const auto& [kind, count] : starting)
        for (int i = onBoard[std::size_t(kind)]; i < count; ++i)
            taken.push_back(Piece{opponent, kind});
    return taken;
}

int materialAdvantage(const Position& position, PieceColor side)
{
    return position.material(side) - position.material(opposite(side));
}

} // namespace tolvera
