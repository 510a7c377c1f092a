/*
 * Converts between FEN text and Position. Reading splits the text into fields and then handles
 * board, kings, side to move, castling, en passant and counters in that order, since later steps
 * look at what earlier ones stored. The first step that fails throws a FENError carrying the whole
 * input, so no half-read position gets out. Writing goes over the same fields and puts out all
 * six, and the standard start position is parsed once and shared.
 */
#include <charconv>
#include <limits>
#include <vector>

#include "core/integer_text.h"
#include "core/position.h"

namespace tolvera {

namespace {

// Cuts at runs of spaces, so leading, trailing and doubled spaces give no empty fields. A tab is
// not a separator and stays inside its field. The returned views point into text, which must
// outlive them.
std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

} // namespace

Position Position::fromFen(std::string_view text)
{
    const auto fail = [&](FENError::Kind kind) { return FENError(kind, std::string(text)); };

    const std::vector<std::string_view> fields = splitFields(text);
    // Four fields are a FEN without its two counters; five would leave one counter missing and are
    // refused.
    if (fields.size() != 4 && fields.size() != 6)
        throw fail(FENError::Kind::wrongFieldCount);

    std::vector<std::string_view> ranks;
    {
        std::string_view placement = fields[0];
        std::size_t start = 0;
        // Runs one step past the end so that the last rank, which has no slash after it, is pushed
        // too. Two slashes in a row give an empty view, refused further down.
        for (std::size_t i = 0; i <= placement.size(); ++i) {
            if (i == placement.size() || placement[i] == '/') {
                ranks.push_back(placement.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    if (ranks.size() != 8)
        throw fail(FENError::Kind::invalidBoard);

    // The default constructor copies start(), whose value is itself made by this function, so
    // parsing has to begin from a blank position.
    Position p{Blank{}};
    std::vector<int> whiteKings;
    std::vector<int> blackKings;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string_view row = ranks[i];
        // FEN lists the eighth rank first, while square 0 is a1: i = 0 gives rank 7, squares 56 to
        // 63.
        const int rank = 7 - static_cast<int>(i);
        if (row.empty())
            throw fail(FENError::Kind::invalidBoard);
        int file = 0;
        for (const char c : row) {
            if (c >= '1' && c <= '8') {
                // For "4P3", file goes to 4, the pawn is put there, file becomes 5, and the 3
                // brings it to 8.
                file += c - '0';
                if (file > 8)
                    throw fail(FENError::Kind::invalidBoard);
                continue;
            }
            const auto piece = Piece::fromFenLetter(c);
            // A ninth piece would have file 8, and its square number would spill into the next
            // rank, so it is refused before put().
            if (!piece || file > 7)
                throw fail(FENError::Kind::invalidBoard);
            if (piece->kind == PieceKind::pawn && (rank == 0 || rank == 7))
                throw fail(FENError::Kind::invalidBoard);
            const int square = file + 8 * rank;
            // Codes start at 1 and each colour spans six: a colour value of 1 with a kind value of
            // 0 gives 1 + 6 + 0 = 7.
            p.put(square, static_cast<std::uint8_t>(1 + static_cast<int>(piece->color) * 6
                                                    + static_cast<int>(piece->kind)));
            if (piece->kind == PieceKind::king)
                (piece->color == PieceColor::white ? whiteKings : blackKings).push_back(square);
            ++file;
        }
        // Catches ranks that are too short, such as "7" or "ppp".
        if (file != 8)
            throw fail(FENError::Kind::invalidBoard);
    }

    // Checked before any king square is stored: front() needs a non-empty list, and the attack
    // test at the end needs a real king.
    if (whiteKings.size() != 1 || blackKings.size() != 1)
        throw fail(FENError::Kind::invalidKings);
    p.m_whiteKing = Square(whiteKings.front());
    p.m_blackKing = Square(blackKings.front());

    if (fields[1] == "w")
        p.m_sideToMove = PieceColor::white;
    else if (fields[1] == "b")
        p.m_sideToMove = PieceColor::black;
    else
        throw fail(FENError::Kind::invalidSideToMove);

    CastlingRights rights;
    if (fields[2] != "-") {
        for (const char c : fields[2]) {
            CastlingRights flag;
            switch (c) {
            case 'K': flag = CastlingRights::whiteKingside(); break;
            case 'Q': flag = CastlingRights::whiteQueenside(); break;
            case 'k': flag = CastlingRights::blackKingside(); break;
            case 'q': flag = CastlingRights::blackQueenside(); break;
            default: throw fail(FENError::Kind::invalidCastling);
            }
            // A repeated letter such as "KK" is refused, but the letters may come in any order.
            if (rights.contains(flag))
                throw fail(FENError::Kind::invalidCastling);
            rights.insert(flag);
        }
    }
    struct CastlingCheck {
        CastlingRights right;
        int king;
        int rook;
        PieceColor color;
    };
    constexpr CastlingCheck checks[] = {
        {CastlingRights::whiteKingside(), 4, 7, PieceColor::white},
        {CastlingRights::whiteQueenside(), 4, 0, PieceColor::white},
        {CastlingRights::blackKingside(), 60, 63, PieceColor::black},
        {CastlingRights::blackQueenside(), 60, 56, PieceColor::black},
    };
    // A right whose king or rook is not on its home square is dropped without an error. With
    // "KQkq" and no white rook on h1 (square 7), only the white kingside right goes, and fen()
    // then writes "Qkq".
    for (const CastlingCheck& check : checks) {
        if (!rights.contains(check.right))
            continue;
        if (p.piece(Square(check.king)) != Piece{check.color, PieceKind::king}
            || p.piece(Square(check.rook)) != Piece{check.color, PieceKind::rook})
            rights.remove(check.right);
    }
    p.m_castlingRights = rights;

    p.m_enPassantSquare.reset();
    if (fields[3] != "-") {
        const auto square = Square::fromName(fields[3]);
        if (!square)
            throw fail(FENError::Kind::invalidEnPassant);
        const bool whiteToMove = p.m_sideToMove == PieceColor::white;
        // Leads from the en passant square to the pawn that has just passed it. With white to move
        // and e6 (44), 44 - 8 = 36 is e5, where the black pawn must stand, and 44 + 8 = 52 is e7,
        // which it left and which must be empty.
        const int towardMover = whiteToMove ? -1 : 1;
        const PieceColor passer = opposite(p.m_sideToMove);
        // The rank test comes first and so keeps both neighbouring squares on the board. The
        // square is accepted whether or not a pawn can capture there.
        if (square->rank() != (whiteToMove ? 5 : 2) || p.piece(*square)
            || p.piece(Square(square->index() + 8 * towardMover)) != Piece{passer, PieceKind::pawn}
            || p.piece(Square(square->index() - 8 * towardMover)))
            throw fail(FENError::Kind::invalidEnPassant);
        p.m_enPassantSquare = square;
    }

    p.m_halfmoveClock = 0;
    p.m_fullmoveNumber = 1;
    if (fields.size() == 6) {
        const auto halfmove = parseInteger(fields[4]);
        const auto fullmove = parseInteger(fields[5]);
        // parseInteger accepts a sign, so "-1" gets as far as this range test and is refused here,
        // while "+3" passes.
        if (!halfmove || !fullmove || *halfmove < 0 || *fullmove < 1)
            throw fail(FENError::Kind::invalidClock);
        p.m_halfmoveClock = *halfmove;
        p.m_fullmoveNumber = *fullmove;
    }

    // The side that has just moved may not be in check, or its king could be captured. This needs
    // the board, both kings and the side to move, so it comes last.
    if (p.isAttacked(p.kingSquare(opposite(p.m_sideToMove)), p.m_sideToMove))
        throw fail(FENError::Kind::illegalPosition);
    return p;
}

const Position& Position::start()
{
    // Position() copies start(), so the constant is built without it.
    static const Position startPosition = [] {
        try {
            return fromFen(startFEN);
        } catch (...) {
            // startFEN is built in, so a failure to read it leaves no start position to go on
            // with, and the program ends.
            std::terminate();
        }
    }();
    return startPosition;
}

std::string Position::fen() const
{
    std::string out;
    // The longest board part has 64 pieces and 7 slashes, 71 characters, so an ordinary FEN fits
    // without growing the string.
    out.reserve(90);
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const auto p = piece(Square(file + 8 * rank));
            if (!p) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                out += static_cast<char>('0' + empty);
                empty = 0;
            }
            out += p->fenLetter();
        }
        // A run of empty squares that reaches the h-file has no piece after it to write it out, so
        // it is written here.
        if (empty > 0)
            out += static_cast<char>('0' + empty);
        if (rank > 0)
            out += '/';
    }
    out += m_sideToMove == PieceColor::white ? " w " : " b ";
    if (m_castlingRights.isDisjoint(CastlingRights::all())) {
        out += '-';
    } else {
        if (m_castlingRights.contains(CastlingRights::whiteKingside()))
            out += 'K';
        if (m_castlingRights.contains(CastlingRights::whiteQueenside()))
            out += 'Q';
        if (m_castlingRights.contains(CastlingRights::blackKingside()))
            out += 'k';
        if (m_castlingRights.contains(CastlingRights::blackQueenside()))
            out += 'q';
    }
    out += ' ';
    out += m_enPassantSquare ? m_enPassantSquare->name() : "-";
    out += ' ';
    out += std::to_string(m_halfmoveClock);
    out += ' ';
    out += std::to_string(m_fullmoveNumber);
    return out;
}

} // namespace tolvera
