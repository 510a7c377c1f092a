/*
 * Holds the board the search works on: it reads a position, generates moves, plays and takes them
 * back, and detects attacks and draws. Squares run from a1 = 0 to h8 = 63, and piece codes are 1
 * to 6 for White with 8 added for Black. Generated moves may leave the king attacked; makeMove()
 * finds that out after playing the move and takes it back itself. Each move pushes one entry on
 * the undo stack and one on the hash history, so moves must be taken back in reverse order. The
 * hash is updated step by step and must equal what computeHash() would give.
 */
#include "engine/native/searcher.h"
#include "engine/native/searcher_tables.h"
#include "core/integer_text.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>

namespace tolvera {

using namespace native;
using namespace movecode;

namespace {

// Bit 3 is the colour and the low three bits the type: a black knight is 10, so 10 >> 3 = 1 and 10
// & 7 = 2. An empty square, 0, also reads as colour 0, so test for it first where that matters.
constexpr int colorOf(int code) { return code >> 3; }
constexpr int typeOf(int code) { return code & 7; }
constexpr int pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6;

int pieceFromLetter(char c)
{
    const bool white = c >= 'A' && c <= 'Z';
    switch (white ? static_cast<char>(c - 'A' + 'a') : c) {
    case 'p': return pawn + (white ? 0 : 8);
    case 'n': return knight + (white ? 0 : 8);
    case 'b': return bishop + (white ? 0 : 8);
    case 'r': return rook + (white ? 0 : 8);
    case 'q': return queen + (white ? 0 : 8);
    case 'k': return king + (white ? 0 : 8);
    default: return 0;
    }
}

} // namespace

// The trailing parentheses zero the first three tables. The per-ply lists get no such fill, so
// their entries must be written before they are read.
Searcher::Searcher()
    : m_tt(new TTEntry[ttSize]())
    , m_historyScores(new std::int32_t[64 * 64]())
    , m_pvTable(new std::int32_t[tableRows * tableRows]())
    , m_plyLists(new PlyLists[tableRows])
{
    m_hashHistory.reserve(512);
    m_undoStack.reserve(256);
}

Searcher::~Searcher() = default;

std::uint64_t Searcher::zobristKey(int index)
{
    return zobrist[static_cast<std::size_t>(index)];
}

std::int64_t Searcher::nowNs() const
{
    if (m_now)
        return m_now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// This does not clear what stood on the square. A capture must call removePiece() first, or both
// colours would claim the square in m_occupied.
void Searcher::putPiece(int square, int code)
{
    m_board[square] = static_cast<std::int8_t>(code);
    m_occupied[colorOf(code)] |= std::uint64_t{1} << square;
}

void Searcher::removePiece(int square)
{
    // The code is read before the square is cleared because its colour selects the occupancy mask.
    const int code = m_board[square];
    m_board[square] = 0;
    m_occupied[colorOf(code)] &= ~(std::uint64_t{1} << square);
}

bool Searcher::setPosition(std::string_view fen)
{
    // Runs of spaces count as one separator, and fields past the sixth are counted but not kept.
    // Only placement and side are required; the rest fall back to no castling, no en passant and a
    // zero clock. Kings are not checked here.
    std::array<std::string_view, 6> fields;
    std::size_t count = 0;
    for (std::size_t i = 0; i < fen.size();) {
        if (fen[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(fen.find(' ', i), fen.size());
        if (count < fields.size())
            fields[count] = fen.substr(i, end - i);
        ++count;
        i = end;
    }
    if (count < 2)
        return false;

    // From here on the old position is gone, so a false return from the placement loop leaves a
    // partly filled board.
    m_board.fill(0);
    m_occupied = {0, 0};
    int rank = 7;
    int file = 0;
    // Placement starts at a8 and works down. In "4P3" on the fourth rank the 4 moves file to 4,
    // and the pawn lands on 3 * 8 + 4 = 28, which is e4.
    for (const char c : fields[0]) {
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '0' && c <= '9') {
            // Clamped so a long run of digits cannot overflow; any placement past h fails below.
            file = std::min(file + (c - '0'), 8);
        } else {
            const int code = pieceFromLetter(c);
            if (code == 0 || rank < 0 || file > 7)
                return false;
            putPiece(rank * 8 + file, code);
            if (typeOf(code) == king)
                m_kingSquare[colorOf(code)] = rank * 8 + file;
            ++file;
        }
    }

    m_side = fields[1] == "b" ? 1 : 0;
    m_castling = 0;
    if (count >= 3) {
        for (const char c : fields[2]) {
            if (c == 'K')
                m_castling |= 1;
            else if (c == 'Q')
                m_castling |= 2;
            else if (c == 'k')
                m_castling |= 4;
            else if (c == 'q')
                m_castling |= 8;
        }
    }
    m_enPassant = -1;
    if (count >= 4) {
        const std::string_view ep = fields[3];
        // For example, e3 becomes 2 * 8 + 4 = 20.
        if (ep.size() == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8')
            m_enPassant = (ep[1] - '1') * 8 + (ep[0] - 'a');
    }
    m_halfmove = 0;
    if (count >= 5) {
        // Anything from 100 on is a draw; the clamp keeps later increments far from overflow.
        if (const auto value = parseInteger(fields[4]); value && *value >= 0)
            m_halfmove = static_cast<int>(std::min<std::int64_t>(*value, 1'000'000));
    }
    // The hash covers castling, en passant and side, so it waits until all are set. Clearing the
    // histories means repetitions are counted from this position on.
    m_hash = computeHash();
    m_hashHistory.clear();
    m_undoStack.clear();
    return true;
}

std::uint64_t Searcher::computeHash() const
{
    std::uint64_t h = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (m_board[sq] != 0)
            h ^= pieceKey(m_board[sq], sq);
    }
    // The castling key goes in even when no rights are left, because makeMove() always swaps one
    // castling key for another. En passant counts by file alone, whether or not a pawn can
    // capture.
    h ^= zobrist[castlingKeyBase + (m_castling & 15)];
    if (m_enPassant >= 0)
        h ^= zobrist[enPassantKeyBase + m_enPassant % 8];
    if (m_side == 1)
        h ^= zobrist[sideKeyIndex];
    return h;
}

bool Searcher::makeMove(std::int32_t m)
{
    const int f = movecode::from(m);
    const int t = movecode::to(m);
    const int p = m_board[f];
    // The target square of an en passant capture is empty, so 0 is recorded here and the victim is
    // handled separately below.
    const int captured = (m & enPassantFlag) ? 0 : m_board[t];
    // Both stacks receive the state from before the move, which lets unmakeMove() copy the old
    // values back instead of reversing each step.
    m_undoStack.push_back({m, static_cast<std::int8_t>(captured), m_castling, m_enPassant, m_halfmove, m_hash});
    m_hashHistory.push_back(m_hash);

    std::uint64_t h = m_hash ^ pieceKey(p, f);
    removePiece(f);
    if (captured != 0) {
        h ^= pieceKey(captured, t);
        removePiece(t);
    }
    const int promo = movecode::promotion(m);
    // m_side is still the mover here, so a black queen promotion gives 8 + 5 = 13.
    const int placed = promo != 0 ? 8 * m_side + promo : p;
    putPiece(t, placed);
    h ^= pieceKey(placed, t);

    if (m & enPassantFlag) {
        // The victim stands behind the target as the mover sees it: White capturing on e6 (44)
        // removes the pawn on e5 (36).
        const int victim = m_side == 0 ? t - 8 : t + 8;
        h ^= pieceKey(m_board[victim], victim);
        removePiece(victim);
    }
    if (m & castlingFlag) {
        // With the king going from 4 to 6 the rook goes from 7 to 5; with the king going to 2 it
        // goes from 0 to 3.
        const int rookFrom = t > f ? f + 3 : f - 4;
        const int rookTo = t > f ? f + 1 : f - 1;
        const int rookCode = m_board[rookFrom];
        removePiece(rookFrom);
        putPiece(rookTo, rookCode);
        h ^= pieceKey(rookCode, rookFrom) ^ pieceKey(rookCode, rookTo);
    }
    if (typeOf(p) == king)
        m_kingSquare[m_side] = t;

    // The old rights are hashed out and the new ones in. Both squares are masked because a right
    // can be lost by moving off a square or by a capture on it.
    h ^= zobrist[castlingKeyBase + m_castling];
    m_castling &= castlingMask[f] & castlingMask[t];
    h ^= zobrist[castlingKeyBase + m_castling];

    if (m_enPassant >= 0)
        h ^= zobrist[enPassantKeyBase + m_enPassant % 8];
    m_enPassant = -1;
    if (m & doubleStepFlag) {
        // The square passed over is the midpoint: e2 to e4 is (12 + 28) / 2 = 20, e3.
        m_enPassant = (f + t) / 2;
        h ^= zobrist[enPassantKeyBase + m_enPassant % 8];
    }
    // En passant leaves captured at 0, but the pawn test still resets the clock.
    m_halfmove = (typeOf(p) == pawn || captured != 0) ? 0 : m_halfmove + 1;
    m_side ^= 1;
    h ^= zobrist[sideKeyIndex];
    m_hash = h;

    // The side has already changed, so m_side ^ 1 is the mover. On false the board is already
    // restored, and the caller must not call unmakeMove() as well.
    if (isAttacked(m_kingSquare[m_side ^ 1], m_side)) {
        unmakeMove();
        return false;
    }
    return true;
}

void Searcher::unmakeMove()
{
    const Undo u = m_undoStack.back();
    m_undoStack.pop_back();
    m_hashHistory.pop_back();
    // Flipped first, so that m_side means the mover in all the code below.
    m_side ^= 1;

    const int f = movecode::from(u.move);
    const int t = movecode::to(u.move);
    const int moved = m_board[t];
    removePiece(t);
    // A promoted piece goes back as a pawn. The target was emptied just before, so a captured
    // piece can be put there without mixing the colours' masks.
    const int original = movecode::promotion(u.move) != 0 ? 8 * m_side + pawn : moved;
    putPiece(f, original);
    if (u.captured != 0)
        putPiece(t, u.captured);
    if (u.move & enPassantFlag)
        putPiece(m_side == 0 ? t - 8 : t + 8, 8 * (m_side ^ 1) + pawn);
    if (u.move & castlingFlag) {
        const int rookFrom = t > f ? f + 3 : f - 4;
        const int rookTo = t > f ? f + 1 : f - 1;
        const int rookCode = m_board[rookTo];
        removePiece(rookTo);
        putPiece(rookFrom, rookCode);
    }
    if (typeOf(original) == king)
        m_kingSquare[m_side] = f;
    m_castling = u.castling;
    m_enPassant = u.enPassant;
    m_halfmove = u.halfmove;
    m_hash = u.hash;
}

void Searcher::makeNullMove()
{
    // Move 0 is only a filler, so this entry must be undone by unmakeNullMove(); unmakeMove()
    // would read it as a move from square 0 to square 0.
    m_undoStack.push_back({0, 0, m_castling, m_enPassant, m_halfmove, m_hash});
    m_hashHistory.push_back(m_hash);
    if (m_enPassant >= 0)
        m_hash ^= zobrist[enPassantKeyBase + m_enPassant % 8];
    m_enPassant = -1;
    // A zero clock also stops isRepetition() from looking back past the null move.
    m_halfmove = 0;
    m_side ^= 1;
    m_hash ^= zobrist[sideKeyIndex];
}

void Searcher::unmakeNullMove()
{
    const Undo u = m_undoStack.back();
    m_undoStack.pop_back();
    m_hashHistory.pop_back();
    m_side ^= 1;
    m_enPassant = u.enPassant;
    m_halfmove = u.halfmove;
    m_hash = u.hash;
}

// Looks outward from the square for pieces of colour c that could reach it. Whatever stands on the
// square itself plays no part, so empty squares can be tested too, as castling needs.
bool Searcher::isAttacked(int s, int c) const
{
    const int file = s % 8;
    // Black pawns capture downwards, so they are looked for above the square, white ones below.
    // The file tests stop wrapping: from a4 (24), 24 + 7 = 31 would be h4.
    if (c == 1) {
        if (file != 0 && s + 7 < 64 && m_board[s + 7] == 8 + pawn)
            return true;
        if (file != 7 && s + 9 < 64 && m_board[s + 9] == 8 + pawn)
            return true;
    } else {
        if (file != 0 && s > 8 && m_board[s - 9] == pawn)
            return true;
        if (file != 7 && s > 6 && m_board[s - 7] == pawn)
            return true;
    }
    const int base = 8 * c;
    const auto& kn = knightSteps.targets[s];
    for (int i = 0; i < knightSteps.count[s]; ++i) {
        if (m_board[kn[i]] == base + knight)
            return true;
    }
    const auto& kg = kingSteps.targets[s];
    for (int i = 0; i < kingSteps.count[s]; ++i) {
        if (m_board[kg[i]] == base + king)
            return true;
    }
    const std::uint64_t occupied = m_occupied[0] | m_occupied[1];
    for (int d = 0; d < 8; ++d) {
        const auto& ray = rays.squares[s][d];
        const int length = rays.length[s][d];
        // Directions 0 to 3 are the straight lines and 4 to 7 the diagonals; a queen counts on
        // both. The first piece met ends the ray, whoever owns it.
        const int slider = base + (d < 4 ? rook : bishop);
        for (int i = 0; i < length; ++i) {
            const int sq = ray[i];
            if (occupied & (std::uint64_t{1} << sq)) {
                const int code = m_board[sq];
                if (code == slider || code == base + queen)
                    return true;
                break;
            }
        }
    }
    return false;
}

// Moves here may still leave the king attacked. With capturesOnly set, the list holds captures, en
// passant and also quiet promotions to a queen, but no castling.
void Searcher::generateMoves(MoveCodeList& out, bool capturesOnly) const
{
    out.size = 0;
    const int us = m_side;
    const int them = us ^ 1;
    const std::uint64_t enemies = m_occupied[them];
    const std::uint64_t occupied = m_occupied[0] | m_occupied[1];
    auto isEnemy = [enemies](int sq) { return (enemies >> sq) & 1; };

    // Each round takes the lowest set bit and then clears it, so only our own occupied squares are
    // visited.
    for (std::uint64_t own = m_occupied[us]; own != 0; own &= own - 1) {
        const int sq = std::countr_zero(own);
        const int type = typeOf(m_board[sq]);
        switch (type) {
        case pawn: {
            const int rank = sq / 8;
            // A pawn on its last rank (only a hand-made board can hold one) has nowhere to go.
            if (rank == (us == 0 ? 7 : 0))
                break;
            const int forward = us == 0 ? 8 : -8;
            const int promoRank = us == 0 ? 6 : 1;
            const int startRank = us == 0 ? 1 : 6;
            const int ahead = sq + forward;
            if (m_board[ahead] == 0) {
                if (rank == promoRank) {
                    out.push(make(sq, ahead, queen));
                    if (!capturesOnly) {
                        out.push(make(sq, ahead, rook));
                        out.push(make(sq, ahead, bishop));
                        out.push(make(sq, ahead, knight));
                    }
                } else if (!capturesOnly) {
                    out.push(make(sq, ahead));
                    // The square directly ahead is already known to be empty, so only the second
                    // one needs testing.
                    if (rank == startRank && m_board[ahead + forward] == 0)
                        out.push(make(sq, ahead + forward, 0, doubleStepFlag));
                }
            }
            const int file = sq % 8;
            for (const int df : {-1, 1}) {
                // Without this test a pawn on a4 (24) would reach 32 - 1 = 31, which is h4.
                if (file + df < 0 || file + df > 7)
                    continue;
                const int target = ahead + df;
                if (isEnemy(target)) {
                    if (rank == promoRank) {
                        // Capturing promotions list all four pieces even when capturesOnly is set,
                        // unlike the quiet ones above.
                        for (const int promo : {queen, rook, bishop, knight})
                            out.push(make(sq, target, promo, captureFlag));
                    } else {
                        out.push(make(sq, target, 0, captureFlag));
                    }
                } else if (m_board[target] == 0 && target == m_enPassant
                           && m_board[target - forward] == 8 * them + pawn) {
                    // The victim test only matters for hand-made boards: after a real double step
                    // the pawn is always there.
                    out.push(make(sq, target, 0, enPassantFlag));
                }
            }
            break;
        }
        case knight:
        case king: {
            const StepTable& steps = type == knight ? knightSteps : kingSteps;
            const auto& targets = steps.targets[sq];
            for (int i = 0; i < steps.count[sq]; ++i) {
                const int target = targets[i];
                if (isEnemy(target))
                    out.push(make(sq, target, 0, captureFlag));
                else if (!capturesOnly && m_board[target] == 0)
                    out.push(make(sq, target));
            }
            if (type == king && !capturesOnly && sq == (us == 0 ? 4 : 60)) {
                const int ownRook = 8 * us + rook;
                const int kingsideRight = us == 0 ? 1 : 4;
                const int queensideRight = us == 0 ? 2 : 8;
                // The rook is checked as well as the right, since a position may claim a right
                // without the rook being there. The square the king crosses must be tested here,
                // because makeMove() looks only at where the king ends up.
                if ((m_castling & kingsideRight) && m_board[sq + 3] == ownRook && m_board[sq + 1] == 0
                    && m_board[sq + 2] == 0 && !isAttacked(sq, them) && !isAttacked(sq + 1, them)
                    && !isAttacked(sq + 2, them))
                    out.push(make(sq, sq + 2, 0, castlingFlag));
                // The square next to the rook (b1 or b8) must be empty but may be attacked, as the
                // king does not cross it.
                if ((m_castling & queensideRight) && m_board[sq - 4] == ownRook && m_board[sq - 1] == 0
                    && m_board[sq - 2] == 0 && m_board[sq - 3] == 0 && !isAttacked(sq, them)
                    && !isAttacked(sq - 1, them) && !isAttacked(sq - 2, them))
                    out.push(make(sq, sq - 2, 0, castlingFlag));
            }
            break;
        }
        default: {
            // Bishops use directions 4 to 7, rooks 0 to 3 and queens all eight.
            const int first = type == bishop ? 4 : 0;
            const int last = type == rook ? 4 : 8;
            for (int d = first; d < last; ++d) {
                const auto& ray = rays.squares[sq][d];
                const int length = rays.length[sq][d];
                for (int i = 0; i < length; ++i) {
                    const int target = ray[i];
                    if ((occupied >> target) & 1) {
                        if (isEnemy(target))
                            out.push(make(sq, target, 0, captureFlag));
                        break;
                    }
                    if (!capturesOnly)
                        out.push(make(sq, target));
                }
            }
            break;
        }
        }
    }
}

void Searcher::legalMoves(MoveCodeList& out)
{
    MoveCodeList pseudo;
    generateMoves(pseudo, false);
    out.size = 0;
    for (const std::int32_t code : pseudo) {
        // Only a move that was accepted needs taking back, so the position is unchanged when the
        // loop ends.
        if (makeMove(code)) {
            unmakeMove();
            out.push(code);
        }
    }
}

bool Searcher::isRepetition() const
{
    const int n = static_cast<int>(m_hashHistory.size());
    // No position from before the last capture or pawn move can recur, so the clock bounds the
    // search. With 8 stored hashes and a clock of 4, entries 6 and 4 are compared; the step of two
    // keeps the same side to move. One earlier occurrence is enough.
    const int lowest = std::max(n - m_halfmove, 0);
    for (int i = n - 2; i >= lowest; i -= 2) {
        if (m_hashHistory[static_cast<std::size_t>(i)] == m_hash)
            return true;
    }
    return false;
}

bool Searcher::isInsufficientMaterial() const
{
    std::uint64_t others = m_occupied[0] | m_occupied[1];
    int minors = 0;
    for (; others != 0; others &= others - 1) {
        const int type = typeOf(m_board[std::countr_zero(others)]);
        if (type == king)
            continue;
        if (type != knight && type != bishop)
            return false;
        // The count runs over both sides together, so a lone knight or bishop is a draw here, but
        // a bishop each is not.
        if (++minors > 1)
            return false;
    }
    return true;
}

bool Searcher::sideHasPieces(int color) const
{
    for (std::uint64_t own = m_occupied[color]; own != 0; own &= own - 1) {
        const int type = typeOf(m_board[std::countr_zero(own)]);
        // Relies on the type codes running from knight 2 to queen 5; a side with only king and
        // pawns gives false.
        if (type >= knight && type <= queen)
            return true;
    }
    return false;
}

} // namespace tolvera
