/*
 * Holds the board part of a chess position, plays moves on it and answers questions about mate,
 * draws, material and identity. The placement is stored twice, as a code per square and as
 * bitboards by colour and by kind, and put and remove are what keep the two in step. makeMove
 * updates placement, king squares, castling rights, en passant square and counters in place
 * without judging legality, and applying is its checked, copying form. Equality and hashing work
 * on the square codes plus the remaining state.
 */
#include "core/position.h"

#include <bit>
#include <cstring>
#include <limits>

#include "core/board_tables.h"

namespace tolvera {

namespace {

// White pawn is 1 and black king is 1 + 6 + 5 = 12, which leaves 0 for an empty square.
constexpr std::uint8_t encode(Piece p)
{
    return static_cast<std::uint8_t>(1 + static_cast<int>(p.color) * 6 + static_cast<int>(p.kind));
}

// Inverse of encode: code 10 gives 9 / 6 = 1, black, and 9 % 6 = 3, rook. The code must not be 0,
// so callers test for an empty square first.
constexpr Piece decode(std::uint8_t code)
{
    return Piece{static_cast<PieceColor>((code - 1) / 6), static_cast<PieceKind>((code - 1) % 6)};
}

// Counters come from outside text and may start anywhere in the 64-bit range.
constexpr std::int64_t saturatingIncrement(std::int64_t v)
{
    return v == std::numeric_limits<std::int64_t>::max() ? v : v + 1;
}

// The seed is shifted into the result, so the order in which fields are mixed matters.
std::size_t mix(std::size_t seed, std::size_t v)
{
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Eight words at a time: repetition lookups hash a board after every move of every game.
std::size_t hashBoard(const std::array<std::uint8_t, 64>& board)
{
    std::uint64_t h = 0x243f6a8885a308d3ULL;
    for (std::size_t i = 0; i < 64; i += 8) {
        std::uint64_t word;
        // memcpy avoids the alignment and aliasing trouble of reading bytes through a wider
        // pointer. The word depends on the machine's byte order, so hashes should not be stored or
        // exchanged.
        std::memcpy(&word, board.data() + i, sizeof word);
        h = (h ^ word) * 0x9fb21c651e98df25ULL;
        // Multiplication carries only towards higher bits; this brings the high bits back down to
        // the low ones.
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

} // namespace

std::optional<Piece> RepetitionKey::piece(Square square) const
{
    const std::uint8_t code = m_board[static_cast<std::size_t>(square.index())];
    if (code == 0)
        return std::nullopt;
    return decode(code);
}

std::array<std::optional<Piece>, 64> RepetitionKey::board() const
{
    std::array<std::optional<Piece>, 64> result;
    for (int i = 0; i < 64; ++i)
        result[static_cast<std::size_t>(i)] = piece(Square(i));
    return result;
}

std::size_t RepetitionKey::hash() const
{
    std::size_t h = hashBoard(m_board);
    h = mix(h, static_cast<std::size_t>(m_sideToMove));
    h = mix(h, m_castlingRights.rawValue);
    // The + 1 keeps a1, index 0, distinct from having no square.
    h = mix(h, m_enPassantSquare ? static_cast<std::size_t>(m_enPassantSquare->index()) + 1 : 0);
    return h;
}

Position::Position() : Position(start()) { }

// Empties the placement only; side, rights, counters and king squares keep their values.
void Position::clear()
{
    m_board.fill(0);
    m_byColor.fill(0);
    m_byKind.fill(0);
}

void Position::put(int square, std::uint8_t code)
{
    // Clears the bits of a piece already standing there. Without this a capture would leave the
    // victim in the bitboards.
    remove(square);
    if (code == 0)
        return;
    const Piece p = decode(code);
    m_board[static_cast<std::size_t>(square)] = code;
    m_byColor[static_cast<std::size_t>(p.color)] |= tables::bit(square);
    m_byKind[static_cast<std::size_t>(p.kind)] |= tables::bit(square);
}

// The code is read before it is zeroed, because it tells which two bitboards hold the bit.
void Position::remove(int square)
{
    const std::uint8_t code = m_board[static_cast<std::size_t>(square)];
    if (code == 0)
        return;
    const Piece p = decode(code);
    m_board[static_cast<std::size_t>(square)] = 0;
    m_byColor[static_cast<std::size_t>(p.color)] &= ~tables::bit(square);
    m_byKind[static_cast<std::size_t>(p.kind)] &= ~tables::bit(square);
}

std::optional<Piece> Position::piece(Square square) const
{
    const std::uint8_t code = m_board[static_cast<std::size_t>(square.index())];
    if (code == 0)
        return std::nullopt;
    return decode(code);
}

std::array<std::optional<Piece>, 64> Position::board() const
{
    std::array<std::optional<Piece>, 64> result;
    for (int i = 0; i < 64; ++i)
        result[static_cast<std::size_t>(i)] = piece(Square(i));
    return result;
}

void Position::makeMove(Square fromSquare, Square toSquare, std::optional<PieceKind> promotion)
{
    const int from = fromSquare.index();
    const int to = toSquare.index();
    const std::uint8_t code = m_board[static_cast<std::size_t>(from)];
    if (code == 0)
        return;
    const Piece mover = decode(code);
    // This and the en passant test must be taken before the pieces move, as they describe the
    // board and en passant square before the move.
    const bool targetWasEmpty = m_board[static_cast<std::size_t>(to)] == 0;
    const bool fileChanges = fromSquare.file() != toSquare.file();
    // A pawn pushed straight onto the en passant square is no capture, hence the file test.
    const bool enPassant = mover.kind == PieceKind::pawn && m_enPassantSquare && *m_enPassantSquare == toSquare
        && fileChanges && targetWasEmpty;

    remove(from);
    put(to, promotion ? encode(Piece{mover.color, *promotion}) : code);

    // The captured pawn stands on the target's file and the mover's old rank: for e5xd6 that is 3
    // + 8 * 4 = 35, d5.
    if (enPassant)
        remove(toSquare.file() + 8 * fromSquare.rank());

    if (mover.kind == PieceKind::king) {
        if (mover.color == PieceColor::white)
            m_whiteKing = toSquare;
        else
            m_blackKing = toSquare;
        m_castlingRights.remove(CastlingRights::kingside(mover.color) | CastlingRights::queenside(mover.color));
        const int fileDelta = toSquare.file() - fromSquare.file();
        const int rankBase = 8 * fromSquare.rank();
        // A king step of two files is taken as castling, and the rook is moved along. White
        // kingside takes it from 7 to 5, Black queenside from 56 to 59.
        if (fileDelta == 2 || fileDelta == -2) {
            const int rookFrom = rankBase + (fileDelta > 0 ? 7 : 0);
            const int rookTo = rankBase + (fileDelta > 0 ? 5 : 3);
            const std::uint8_t rook = m_board[static_cast<std::size_t>(rookFrom)];
            remove(rookFrom);
            put(rookTo, rook);
        }
    }

    // Both ends count: a rook leaving its corner and a rook captured on it each end that castling
    // right.
    for (const int corner : {from, to}) {
        switch (corner) {
        case 0: m_castlingRights.remove(CastlingRights::whiteQueenside()); break;
        case 7: m_castlingRights.remove(CastlingRights::whiteKingside()); break;
        case 56: m_castlingRights.remove(CastlingRights::blackQueenside()); break;
        case 63: m_castlingRights.remove(CastlingRights::blackKingside()); break;
        default: break;
        }
    }

    if (mover.kind == PieceKind::pawn) {
        m_halfmoveClock = 0;
        const int rankDelta = toSquare.rank() - fromSquare.rank();
        // The square passed over is the midpoint: e2 is 12 and e4 is 28, giving 20, e3. It is set
        // even when no enemy pawn can capture there; repetitionKey sorts that out.
        if (rankDelta == 2 || rankDelta == -2)
            m_enPassantSquare = Square((from + to) / 2);
        else
            m_enPassantSquare.reset();
    } else {
        m_enPassantSquare.reset();
        // Captures and pawn moves restart the count towards the fifty-move rule.
        m_halfmoveClock = targetWasEmpty ? saturatingIncrement(m_halfmoveClock) : 0;
    }

    if (mover.color == PieceColor::black)
        m_fullmoveNumber = saturatingIncrement(m_fullmoveNumber);
    m_sideToMove = opposite(m_sideToMove);
}

Position Position::applying(const Move& move) const
{
    // The check comes before the copy, and this position stays unchanged either way.
    if (!isLegal(move))
        throw MoveError(move);
    Position next = *this;
    next.makeMove(move);
    return next;
}

bool Position::isInCheck() const { return isAttacked(kingSquare(m_sideToMove), opposite(m_sideToMove)); }

// The check test goes first, which spares the search for a legal move in positions without check.
bool Position::isCheckmate() const { return isInCheck() && !hasLegalMove(); }

bool Position::isStalemate() const { return !isInCheck() && !hasLegalMove(); }

bool Position::isInsufficientMaterial() const
{
    using enum PieceKind;
    if (m_byKind[static_cast<std::size_t>(pawn)] | m_byKind[static_cast<std::size_t>(rook)]
        | m_byKind[static_cast<std::size_t>(queen)])
        return false;
    const Bitboard knights = m_byKind[static_cast<std::size_t>(knight)];
    const Bitboard bishops = m_byKind[static_cast<std::size_t>(bishop)];
    // Bare kings, or one knight or bishop on the whole board.
    if (std::popcount(knights | bishops) <= 1)
        return true;
    // From here on there are at least two minor pieces, and with a knight among them some mating
    // position can exist.
    if (knights != 0)
        return false;
    constexpr Bitboard lightSquares = 0x55AA55AA55AA55AAULL;
    // Bishops that all stand on one square colour cannot mate, whichever side owns them and
    // however many there are. Bishops on c1 and f8 are both dark, so the first test holds.
    return (bishops & lightSquares) == 0 || (bishops & ~lightSquares) == 0;
}

// The king adds 0, so a full starting army gives 8 + 6 + 6 + 10 + 9 = 39.
int Position::material(PieceColor color) const
{
    int total = 0;
    for (const PieceKind k : allPieceKinds)
        total += value(k) * std::popcount(pieces(color, k));
    return total;
}

bool Position::hasOnlyKing(PieceColor color) const
{
    return (pieces(color) & ~m_byKind[static_cast<std::size_t>(PieceKind::king)]) == 0;
}

RepetitionKey Position::repetitionKey() const
{
    RepetitionKey key;
    key.m_board = m_board;
    key.m_sideToMove = m_sideToMove;
    key.m_castlingRights = m_castlingRights;
    // An en passant square that no pawn can legally use is left out, otherwise the same placement
    // reached again later would count as different. The move counters are left out too, since they
    // would keep repeated positions apart.
    if (m_enPassantSquare && hasLegalMoveTo(pieces(m_sideToMove, PieceKind::pawn), *m_enPassantSquare))
        key.m_enPassantSquare = m_enPassantSquare;
    return key;
}

// The bitboards are not compared, since they follow from the square codes.
bool operator==(const Position& a, const Position& b)
{
    return a.m_board == b.m_board && a.m_sideToMove == b.m_sideToMove && a.m_castlingRights == b.m_castlingRights
        && a.m_enPassantSquare == b.m_enPassantSquare && a.m_halfmoveClock == b.m_halfmoveClock
        && a.m_fullmoveNumber == b.m_fullmoveNumber && a.m_whiteKing == b.m_whiteKing
        && a.m_blackKing == b.m_blackKing;
}

// Mixes the same fields that operator== compares. Equal positions must hash equally, so a field
// may be added here only if it is compared there too.
std::size_t Position::hash() const
{
    std::size_t h = hashBoard(m_board);
    h = mix(h, static_cast<std::size_t>(m_sideToMove));
    h = mix(h, m_castlingRights.rawValue);
    h = mix(h, m_enPassantSquare ? static_cast<std::size_t>(m_enPassantSquare->index()) + 1 : 0);
    h = mix(h, static_cast<std::size_t>(m_halfmoveClock));
    h = mix(h, static_cast<std::size_t>(m_fullmoveNumber));
    h = mix(h, static_cast<std::size_t>(m_whiteKing.index()));
    h = mix(h, static_cast<std::size_t>(m_blackKing.index()));
    return h;
}

} // namespace tolvera
