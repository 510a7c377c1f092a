/*
 * Estimates what a move wins or loses once both sides have finished capturing on its target
 * square. The captures are played on a copied array of piece codes, with the cheapest attacker
 * going first, and the running balances are then folded back to the first move. Attackers are
 * searched anew after each capture, so a slider standing behind a departed piece joins in. The
 * position itself stays unchanged, and pins are not considered.
 */
#include <algorithm>

#include "core/board_tables.h"
#include "core/position.h"

namespace tolvera {

namespace {

using Board = std::array<std::uint8_t, 64>;

// Indexed by the numeric value of PieceKind, so the array must keep that enum's order. The last
// entry far exceeds the rest, which makes cheapest pick that kind only when no other attacks.
constexpr int exchangeValue(PieceKind k)
{
    constexpr std::array<int, 6> values{1, 3, 3, 5, 9, 100};
    return values[static_cast<std::size_t>(k)];
}

// The new piece's exchange value less the pawn given up for it, such as 9 - 1 = 8 for a queen.
constexpr int promotionGain(std::optional<PieceKind> promotion)
{
    if (!promotion)
        return 0;
    switch (*promotion) {
    case PieceKind::queen: return 8;
    case PieceKind::rook: return 4;
    case PieceKind::bishop:
    case PieceKind::knight: return 2;
    default: return 0;
    }
}

// 0 is left for an empty square, and the two colours take 1..6 and 7..12. Colour 1 with kind 3
// gives 1 + 6 + 3 = 10, and kindOf gets back (10 - 1) % 6 = 3. The codes must agree with those in
// m_board, which is scanned with them.
constexpr std::uint8_t code(PieceColor c, PieceKind k)
{
    return static_cast<std::uint8_t>(1 + static_cast<int>(c) * 6 + static_cast<int>(k));
}

// Needs an occupied square's code: 0 would give kind -1.
constexpr PieceKind kindOf(std::uint8_t code) { return static_cast<PieceKind>((code - 1) % 6); }

std::uint8_t at(const Board& board, int square) { return board[static_cast<std::size_t>(square)]; }

// Pins ignored; only the first piece of each ray counts.
SquareList attackersOn(const Board& board, int s, PieceColor by)
{
    SquareList out;
    const int file = s & 7;
    const int rank = s >> 3;
    // Pawns capture forwards, so they attack from one rank behind. For e4 (file 4, rank 3), white
    // pawns are looked for on d3 and f3.
    const int behind = by == PieceColor::white ? rank - 1 : rank + 1;
    if (behind >= 0 && behind <= 7) {
        for (const int df : {-1, 1}) {
            const int f = file + df;
            if (f >= 0 && f <= 7 && at(board, f + 8 * behind) == code(by, PieceKind::pawn))
                out.push_back(Square(f + 8 * behind));
        }
    }
    const auto& knights = tables::knightTargets[static_cast<std::size_t>(s)];
    for (int i = 0; i < knights.count; ++i) {
        const int t = knights.squares[static_cast<std::size_t>(i)];
        if (at(board, t) == code(by, PieceKind::knight))
            out.push_back(Square(t));
    }
    const auto& kings = tables::kingTargets[static_cast<std::size_t>(s)];
    for (int i = 0; i < kings.count; ++i) {
        const int t = kings.squares[static_cast<std::size_t>(i)];
        if (at(board, t) == code(by, PieceKind::king))
            out.push_back(Square(t));
    }
    for (std::size_t d = 0; d < 8; ++d) {
        const auto delta = tables::rayDirections[d];
        // Relies on the direction table listing the rook rays before firstBishopRay and the bishop
        // rays from there on.
        const PieceKind slider = d < tables::firstBishopRay ? PieceKind::rook : PieceKind::bishop;
        int f = file + delta.file;
        int r = rank + delta.rank;
        while (tables::onBoard(f, r)) {
            const std::uint8_t c = at(board, f + 8 * r);
            if (c != 0) {
                if (c == code(by, slider) || c == code(by, PieceKind::queen))
                    out.push_back(Square(f + 8 * r));
                break;
            }
            f += delta.file;
            r += delta.rank;
        }
    }
    return out;
}

// The strict comparison keeps the first of equally cheap attackers. The list must come from the
// same board, because values are read from its squares.
std::optional<Square> cheapest(const Board& board, const SquareList& attackers)
{
    std::optional<Square> best;
    int bestValue = 0;
    for (const Square s : attackers) {
        const int v = exchangeValue(kindOf(at(board, s.index())));
        if (!best || v < bestValue) {
            best = s;
            bestValue = v;
        }
    }
    return best;
}

} // namespace

// The second test catches en passant, where the target square is empty. Legality is not examined.
bool Position::isCapture(Square from, Square to) const
{
    if (piece(to))
        return true;
    const auto mover = piece(from);
    return mover && mover->kind == PieceKind::pawn && from.file() != to.file();
}

// En passant counts 1 for the pawn. A quiet queen promotion yields 0 + 8 = 8.
int Position::captureGain(Square from, Square to, std::optional<PieceKind> promotion) const
{
    int gain = 0;
    if (const auto target = piece(to))
        gain = value(target->kind);
    else if (isCapture(from, to))
        gain = 1;
    return gain + promotionGain(promotion);
}

SquareList Position::attackers(Square square, PieceColor by) const { return attackersOn(m_board, square.index(), by); }

std::optional<Square> Position::leastValuableAttacker(Square square, PieceColor by) const
{
    return cheapest(m_board, attackersOn(m_board, square.index(), by));
}

// The result is from the mover's side, and there is none if the origin square is empty. A quiet
// knight move to a square where a pawn can take it, with no recapture, gives balances 0 and 3 and
// so a result of -3.
std::optional<int> Position::staticExchange(const Move& move) const
{
    const auto mover = piece(move.from);
    if (!mover)
        return std::nullopt;

    // Each capture takes one piece off the board, so the list can never outgrow it.
    FixedList<int, 65> swaps;
    swaps.push_back(captureGain(move.from, move.to, move.promotion));

    Board board = m_board;
    const int to = move.to.index();
    // The pawn taken en passant stands on the target's file and the mover's rank. For e5xd6 that
    // is 3 + 8 * 4 = 35, d5; left there, it could block a ray to the target.
    if (mover->kind == PieceKind::pawn && !piece(move.to) && move.from.file() != move.to.file())
        board[static_cast<std::size_t>(move.to.file() + 8 * move.from.rank())] = 0;

    // After a promotion the new piece is what the opponent can win, not the pawn.
    const PieceKind standing = move.promotion ? *move.promotion : mover->kind;
    int atStake = exchangeValue(standing);
    board[static_cast<std::size_t>(to)] = code(mover->color, standing);
    board[static_cast<std::size_t>(move.from.index())] = 0;

    PieceColor side = opposite(mover->color);
    while (swaps.size() < swaps.capacity()) {
        const auto attacker = cheapest(board, attackersOn(board, to, side));
        if (!attacker)
            break;
        // The capturer's balance is the piece it takes less the opponent's balance so far. This
        // has to come before atStake changes to the value of the capturing piece, which the next
        // capture would win.
        swaps.push_back(atStake - swaps.back());
        const std::uint8_t c = at(board, attacker->index());
        atStake = exchangeValue(kindOf(c));
        board[static_cast<std::size_t>(to)] = c;
        board[static_cast<std::size_t>(attacker->index())] = 0;
        side = opposite(side);
    }

    // Going backwards, each side may decline to capture further, so an entry becomes the smaller
    // of itself and the negated next one. A rook that wins 1 and is then retaken has balances 1
    // and 5 - 1 = 4, which fold to -4. A single entry is left as it is.
    for (std::size_t i = swaps.size() - 1; i-- > 0;)
        swaps[i] = -std::max(-swaps[i], swaps[i + 1]);
    return swaps[0];
}

std::optional<Position> Position::afterNullMove() const
{
    // Passing while in check would leave the king to be taken, so there is no such position.
    if (isInCheck())
        return std::nullopt;
    Position next = *this;
    next.m_sideToMove = opposite(m_sideToMove);
    // The right to capture en passant lasts for one move, and passing uses it up.
    next.m_enPassantSquare.reset();
    return next;
}

} // namespace tolvera
