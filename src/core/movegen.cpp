/*
 * Generates the moves of the side to move, answers attack queries and counts move trees.
 * Generation has two stages: generatePseudo appends moves that follow piece movement, and
 * generateLegal calls it and then drops those that leave the king attacked. The public queries
 * differ mainly in the origin mask they pass, which limits the pieces considered, and in whether
 * they stop at the first hit. Lines of play are explored on copies of the position, so the const
 * methods leave the board itself unchanged.
 */
#include <bit>

#include "core/board_tables.h"
#include "core/position.h"

namespace tolvera {

namespace {

using tables::Bitboard;
using tables::bit;

// Packs colour and kind into 1 to 12, leaving 0 for an empty square. Colour value 1 with kind
// value 2 gives 1 + 6 + 2 = 9, and decoding takes 8 / 6 = 1 and 8 % 6 = 2.
constexpr std::uint8_t code(PieceColor c, PieceKind k)
{
    return static_cast<std::uint8_t>(1 + static_cast<int>(c) * 6 + static_cast<int>(k));
}

constexpr PieceColor colorOf(std::uint8_t code) { return static_cast<PieceColor>((code - 1) / 6); }
// Read for every piece of every generated position: a table, not a division.
constexpr std::array<PieceKind, 13> kindOfCode = [] {
    // Entry 0 keeps the zero kind, so kindOf cannot tell an empty square from a piece; callers
    // must know the square is occupied.
    std::array<PieceKind, 13> kinds{};
    for (std::size_t c = 1; c < kinds.size(); ++c)
        kinds[c] = static_cast<PieceKind>((c - 1) % 6);
    return kinds;
}();
constexpr PieceKind kindOf(std::uint8_t code) { return kindOfCode[code]; }

inline void addPawnMove(MoveList& out, int from, int to, bool promotes)
{
    if (promotes) {
        for (const PieceKind k : promotionKinds)
            out.push_back(Move{Square(from), Square(to), k});
    } else {
        out.push_back(Move{Square(from), Square(to), std::nullopt});
    }
}

} // namespace

bool Position::isAttacked(Square square, PieceColor by) const { return isAttackedWith(square.index(), by, occupied()); }

// Looks outward from the square for attackers of the given colour. Occupancy only decides where
// slider rays stop, while the attackers come from the position's own piece sets, so a caller can
// ask about a board with a piece lifted off.
bool Position::isAttackedWith(int s, PieceColor by, Bitboard occupancy) const
{
    const auto sq = static_cast<std::size_t>(s);
    if (tables::pawnAttackers[static_cast<std::size_t>(by)][sq] & pieces(by, PieceKind::pawn))
        return true;
    if (tables::knightMask[sq] & pieces(by, PieceKind::knight))
        return true;
    if (tables::kingMask[sq] & pieces(by, PieceKind::king))
        return true;
    const Bitboard queens = pieces(by, PieceKind::queen);
    const Bitboard rookLike = pieces(by, PieceKind::rook) | queens;
    // The mask test skips the four ray walks when no rook or queen shares a line with the square,
    // whatever stands between.
    if (tables::rookRayMask[sq] & rookLike) {
        for (std::size_t d = tables::firstRookRay; d < tables::firstRookRay + 4; ++d) {
            const int b = tables::firstBlocker(d, s, occupancy);
            if (b >= 0 && (rookLike & bit(b)))
                return true;
        }
    }
    const Bitboard bishopLike = pieces(by, PieceKind::bishop) | queens;
    if (tables::bishopRayMask[sq] & bishopLike) {
        for (std::size_t d = tables::firstBishopRay; d < tables::firstBishopRay + 4; ++d) {
            const int b = tables::firstBlocker(d, s, occupancy);
            if (b >= 0 && (bishopLike & bit(b)))
                return true;
        }
    }
    return false;
}

// Appends to out without clearing it. The moves may leave the own king attacked; only castling has
// some of its attack conditions tested here.
void Position::generatePseudo(MoveList& out, Bitboard origins) const
{
    const PieceColor us = m_sideToMove;
    const PieceColor them = opposite(us);
    const Bitboard own = pieces(us);
    const Bitboard enemy = pieces(them);
    const Bitboard occ = own | enemy;
    Bitboard movers = own & origins;

    const int forward = us == PieceColor::white ? 8 : -8;
    const int lastRank = us == PieceColor::white ? 7 : 0;
    const int startRank = us == PieceColor::white ? 1 : 6;
    // With no en-passant square this is -1, which no target index equals.
    const int epSquare = m_enPassantSquare ? m_enPassantSquare->index() : -1;

    while (movers) {
        const int from = std::countr_zero(movers);
        movers &= movers - 1;
        const PieceKind kind = kindOf(m_board[static_cast<std::size_t>(from)]);
        const int file = from & 7;
        const int rank = from >> 3;
        switch (kind) {
        case PieceKind::pawn: {
            const int nextRank = rank + (forward > 0 ? 1 : -1);
            // A pawn already standing on its last rank has nowhere to go; without this exit the
            // shifts below would use indices off the board.
            if (nextRank < 0 || nextRank > 7)
                break;
            const bool promotes = nextRank == lastRank;
            const int one = from + forward;
            if (!(occ & bit(one))) {
                addPawnMove(out, from, one, promotes);
                // Nested in the single step because a double step needs both squares empty: from
                // 12, squares 20 and 28.
                if (rank == startRank) {
                    const int two = one + forward;
                    if (!(occ & bit(two)))
                        addPawnMove(out, from, two, false);
                }
            }
            for (const int df : {-1, 1}) {
                // Stops captures from wrapping round the board edge: from 15 on the last file, 23
                // + 1 would be 24 on the first file.
                if (file + df < 0 || file + df > 7)
                    continue;
                const int target = one + df;
                if ((enemy & bit(target)) || (target == epSquare && !(occ & bit(target))))
                    addPawnMove(out, from, target, promotes);
            }
            break;
        }
        case PieceKind::knight: {
            const auto& targets = tables::knightTargets[static_cast<std::size_t>(from)];
            for (int i = 0; i < targets.count; ++i) {
                const int to = targets.squares[static_cast<std::size_t>(i)];
                if (!(own & bit(to)))
                    out.push_back(Move{Square(from), Square(to), std::nullopt});
            }
            break;
        }
        case PieceKind::bishop:
        case PieceKind::rook:
        case PieceKind::queen: {
            // The ray up to its first piece, that piece included unless it is ours, nearest first.
            // Each direction is its own copy of the walk, so which end is nearest is known in it.
            const auto walk = [&]<std::size_t d>() {
                Bitboard reach = tables::rays[d][static_cast<std::size_t>(from)];
                const int blocker = tables::firstBlocker(d, from, occ);
                // Removing the blocker's own ray cuts off everything behind it. From 0 going up
                // the file with a blocker on 24, the ray 8, 16, ... 56 loses 32 to 56, leaving 8,
                // 16 and 24, and 24 goes too if it is ours.
                if (blocker >= 0)
                    reach &= ~tables::rays[d][static_cast<std::size_t>(blocker)] & ~(own & bit(blocker));
                while (reach) {
                    const int to = tables::isPositiveDirection(d) ? std::countr_zero(reach)
                                                                  : 63 - std::countl_zero(reach);
                    reach &= ~bit(to);
                    out.push_back(Move{Square(from), Square(to), std::nullopt});
                }
            };
            if (kind != PieceKind::bishop) {
                walk.template operator()<0>();
                walk.template operator()<1>();
                walk.template operator()<2>();
                walk.template operator()<3>();
            }
            if (kind != PieceKind::rook) {
                walk.template operator()<4>();
                walk.template operator()<5>();
                walk.template operator()<6>();
                walk.template operator()<7>();
            }
            break;
        }
        case PieceKind::king: {
            const auto& targets = tables::kingTargets[static_cast<std::size_t>(from)];
            for (int i = 0; i < targets.count; ++i) {
                const int to = targets.squares[static_cast<std::size_t>(i)];
                if (!(own & bit(to)))
                    out.push_back(Move{Square(from), Square(to), std::nullopt});
            }
            const int home = us == PieceColor::white ? 4 : 60;
            if (from != home)
                break;
            const std::uint8_t rook = code(us, PieceKind::rook);
            // Castling needs the right, the rook in its corner, empty squares between, and a king
            // that neither starts on nor crosses an attacked square. The landing square is left to
            // generateLegal.
            if (m_castlingRights.contains(CastlingRights::kingside(us))
                && m_board[static_cast<std::size_t>(home + 3)] == rook && !(occ & (bit(home + 1) | bit(home + 2)))
                && !isAttackedWith(home, them, occ) && !isAttackedWith(home + 1, them, occ))
                out.push_back(Move{Square(home), Square(home + 2), std::nullopt});
            // Three squares must be empty here, but the one beside the rook may be attacked, since
            // the king does not cross it.
            if (m_castlingRights.contains(CastlingRights::queenside(us))
                && m_board[static_cast<std::size_t>(home - 4)] == rook
                && !(occ & (bit(home - 1) | bit(home - 2) | bit(home - 3))) && !isAttackedWith(home, them, occ)
                && !isAttackedWith(home - 1, them, occ))
                out.push_back(Move{Square(home), Square(home - 2), std::nullopt});
            break;
        }
        }
    }
}

// Keeps the pseudo-legal moves after which the mover's king is not attacked. Only the moves that can
// change that answer in ways a pin test does not see are played out on a copy; the moves of a piece
// that is neither the king, pinned nor a pawn that may take en passant stand without a look.
void Position::generateLegal(MoveList& out, Bitboard origins, bool firstOnly) const
{
    // Entries already in the list belong to the caller, so filtering starts here and leaves them
    // alone.
    const std::size_t start = out.size();
    generatePseudo(out, origins);
    if (out.size() == start)
        return;

    const PieceColor us = m_sideToMove;
    const PieceColor them = opposite(us);
    const int king = kingSquare(us).index();
    const Bitboard occ = occupied();
    // The board is checked because a position may lack this king; the pin and line tests below
    // would then mean nothing, and each move is played out instead.
    const bool kingPresent = m_board[static_cast<std::size_t>(king)] == code(us, PieceKind::king);
    const bool inCheck = isAttackedWith(king, them, occ);

    Bitboard pinned = 0;
    if (kingPresent) {
        const Bitboard rookLike = pieces(them, PieceKind::rook) | pieces(them, PieceKind::queen);
        const Bitboard bishopLike = pieces(them, PieceKind::bishop) | pieces(them, PieceKind::queen);
        for (std::size_t d = 0; d < 8; ++d) {
            const Bitboard sliders = d < tables::firstBishopRay ? rookLike : bishopLike;
            if (!(tables::rays[d][static_cast<std::size_t>(king)] & sliders))
                continue;
            // A pin needs an own piece first on the ray from the king and a matching enemy slider
            // next behind it. Any other piece in either place means no pin on that ray.
            const int first = tables::firstBlocker(d, king, occ);
            if (first < 0 || !(pieces(us) & bit(first)))
                continue;
            const int second = tables::firstBlocker(d, first, occ);
            if (second >= 0 && (sliders & bit(second)))
                pinned |= bit(first);
        }
    }
    // When the king is in check any move may fail, so all origins are examined. An en-passant
    // square adds all own pawns, because that capture empties two squares at once: with king 32,
    // own pawn 33, enemy pawn 34 and enemy rook 39, the pawn is not pinned, yet capturing opens
    // the rank.
    const Bitboard examined = !kingPresent || inCheck
        ? ~Bitboard{0}
        : pinned | bit(king) | (m_enPassantSquare ? pieces(us, PieceKind::pawn) : 0);

    const auto survives = [&](const Move& m) {
        Position copy = *this;
        copy.makeMove(m);
        return !copy.isAttacked(copy.kingSquare(us), them);
    };
    const auto isLegal = [&](const Move& m) {
        const int from = m.from.index();
        const int to = m.to.index();
        if (!(examined & bit(from)))
            return true;
        const PieceKind kind = kindOf(m_board[static_cast<std::size_t>(from)]);
        if (!kingPresent)
            return survives(m);
        if (kind == PieceKind::king) {
            const int fileDelta = (to & 7) - (from & 7);
            // Castling also moves the rook, and a king on another square than the tracked one does
            // not fit the quick test, so both are played out.
            if (fileDelta == 2 || fileDelta == -2 || from != king)
                return survives(m);
            // The king is lifted from the occupancy so it cannot shield its own retreat: with a
            // rook on 60 and the king stepping from 28 to 20, the rook still reaches 20.
            return !isAttackedWith(to, them, occ & ~bit(from));
        }
        // A pawn changing file onto an empty square is an en-passant capture. This comes before
        // the pin test, which would miss the captured pawn's vacated square.
        if (inCheck || (kind == PieceKind::pawn && (from & 7) != (to & 7) && !(occ & bit(to))))
            return survives(m);
        // A pinned piece may slide along the line through the king, up to capturing the pinner,
        // but not leave it.
        if (pinned & bit(from))
            return (tables::lines[static_cast<std::size_t>(king)][static_cast<std::size_t>(from)] & bit(to)) != 0;
        return true;
    };

    // Filtered in place: the kept moves close up in generation order.
    std::size_t kept = start;
    // kept never passes i, so writing back cannot overwrite a move still to be read.
    for (std::size_t i = start; i < out.size(); ++i) {
        const Move m = out[i];
        if (!isLegal(m))
            continue;
        out[kept++] = m;
        if (firstOnly)
            break;
    }
    out.truncate(kept);
}

bool Position::hasLegalMove() const
{
    MoveList one;
    // The king's own moves are the quickest answer in most positions.
    generateLegal(one, bit(kingSquare(m_sideToMove).index()), true);
    // Still empty here means the king cannot move, so the other pieces are tried; with mate or
    // stalemate both passes run.
    if (one.empty())
        generateLegal(one, ~Bitboard{0}, true);
    return !one.empty();
}

bool Position::hasLegalMoveTo(Bitboard origins, Square to) const
{
    MoveList moves;
    generateLegal(moves, origins);
    for (const Move& m : moves)
        if (m.to == to)
            return true;
    return false;
}

MoveList Position::pseudoLegalMoves() const
{
    MoveList out;
    generatePseudo(out, ~Bitboard{0});
    return out;
}

MoveList Position::legalMoves() const
{
    MoveList out;
    generateLegal(out, ~Bitboard{0});
    return out;
}

MoveList Position::legalMoves(Square from) const
{
    MoveList out;
    const std::uint8_t c = m_board[static_cast<std::size_t>(from.index())];
    // The zero test must come first: colorOf(0) computes -1 / 6 = 0 and would report a colour for
    // an empty square.
    if (c == 0 || colorOf(c) != m_sideToMove)
        return out;
    generateLegal(out, bit(from.index()));
    return out;
}

// The promotion is compared too, so a pawn move to the last rank without a promotion kind is not
// legal.
bool Position::isLegal(const Move& move) const { return legalMoves(move.from).contains(move); }

std::uint64_t Position::perftCount(int depth) const
{
    MoveList moves;
    generateLegal(moves, ~Bitboard{0});
    // At the last level the list size is the count, which saves playing those moves. From the
    // usual starting position, depth 2 sums 20 replies for each of 20 moves, 400.
    if (depth <= 1)
        return moves.size();
    std::uint64_t total = 0;
    for (const Move& m : moves) {
        Position next = *this;
        next.makeMove(m);
        total += next.perftCount(depth - 1);
    }
    return total;
}

std::uint64_t Position::perft(int depth) const
{
    // Depth zero counts the position itself as one leaf.
    if (depth < 1)
        return 1;
    return perftCount(depth);
}

std::vector<std::pair<Move, std::uint64_t>> Position::perftDivide(int depth) const
{
    std::vector<std::pair<Move, std::uint64_t>> result;
    for (const Move& m : legalMoves()) {
        Position next = *this;
        next.makeMove(m);
        // The counts add up to perft(depth) for depth 1 and above; at depth 1 each move counts 1.
        result.emplace_back(m, next.perft(depth - 1 < 0 ? 0 : depth - 1));
    }
    return result;
}

} // namespace tolvera
