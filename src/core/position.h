#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/castling_rights.h"
#include "core/errors.h"
#include "core/fixed_list.h"
#include "core/move.h"
#include "core/piece.h"
#include "core/square.h"

namespace tolvera {

// Pieces attacking one square: at most 2 pawns, 8 knights, a king and 8 ray pieces.
using SquareList = FixedList<Square, 32>;

// What makes two positions "the same" for repetition: placement, side, rights and an en-passant
// square only when a capture there is really possible.
class RepetitionKey {
public:
    std::optional<Piece> piece(Square square) const;
    std::array<std::optional<Piece>, 64> board() const;
    PieceColor sideToMove() const { return m_sideToMove; }
    CastlingRights castlingRights() const { return m_castlingRights; }
    std::optional<Square> enPassantSquare() const { return m_enPassantSquare; }

    friend bool operator==(const RepetitionKey&, const RepetitionKey&) = default;
    std::size_t hash() const;

private:
    friend class Position;
    std::array<std::uint8_t, 64> m_board{};
    PieceColor m_sideToMove = PieceColor::white;
    CastlingRights m_castlingRights;
    std::optional<Square> m_enPassantSquare;
};

// One chess position as a plain value. Built by the FEN reader (fromFen, start), by playing moves
// (makeMove, applying) and by afterNullMove.
class Position {
public:
    static constexpr std::string_view startFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    // The start position.
    Position();
    // Strict FEN reader: throws FENError for anything that is not a playable position.
    static Position fromFen(std::string_view fen);
    static const Position& start();
    std::string fen() const;

    std::optional<Piece> piece(Square square) const;
    std::array<std::optional<Piece>, 64> board() const;
    PieceColor sideToMove() const { return m_sideToMove; }
    CastlingRights castlingRights() const { return m_castlingRights; }
    std::optional<Square> enPassantSquare() const { return m_enPassantSquare; }
    std::int64_t halfmoveClock() const { return m_halfmoveClock; }
    std::int64_t fullmoveNumber() const { return m_fullmoveNumber; }
    Square whiteKing() const { return m_whiteKing; }
    Square blackKing() const { return m_blackKing; }
    Square kingSquare(PieceColor color) const { return color == PieceColor::white ? m_whiteKing : m_blackKing; }

    bool isAttacked(Square square, PieceColor by) const;

    // Generation order: origin squares a1..h8; per piece its fixed direction tables; promotions
    // queen, rook, bishop, knight; castling after the king's steps, kingside first.
    MoveList pseudoLegalMoves() const;
    MoveList legalMoves() const;
    MoveList legalMoves(Square from) const;
    bool isLegal(const Move& move) const;

    bool isInCheck() const;
    bool isCheckmate() const;
    bool isStalemate() const;
    bool isInsufficientMaterial() const;
    int material(PieceColor color) const;
    bool hasOnlyKing(PieceColor color) const;
    RepetitionKey repetitionKey() const;

    std::uint64_t perft(int depth) const;
    std::vector<std::pair<Move, std::uint64_t>> perftDivide(int depth) const;

    // Plays a move in place without any legality test; a move from an empty square changes nothing.
    void makeMove(Square from, Square to, std::optional<PieceKind> promotion);
    void makeMove(const Move& move) { makeMove(move.from, move.to, move.promotion); }
    // The position after a legal move; throws MoveError otherwise.
    Position applying(const Move& move) const;

    // SAN text of a legal move ("Nbd7", "exd6", "e8=Q#", "O-O+").
    std::string san(const Move& move) const;
    // The one legal move a SAN text names; throws SANError (malformed, illegal, ambiguous).
    Move parseSan(std::string_view san) const;

    // Static exchange evaluation, in pawn units (king 100 as an attacker).
    bool isCapture(Square from, Square to) const;
    int captureGain(Square from, Square to, std::optional<PieceKind> promotion) const;
    std::optional<int> staticExchange(const Move& move) const;
    std::optional<Position> afterNullMove() const;
    SquareList attackers(Square square, PieceColor by) const;
    std::optional<Square> leastValuableAttacker(Square square, PieceColor by) const;

    friend bool operator==(const Position& a, const Position& b);
    std::size_t hash() const;

private:
    using Bitboard = std::uint64_t;
    struct Blank {};
    explicit Position(Blank) { }

    void clear();
    void put(int square, std::uint8_t code);
    void remove(int square);
    Bitboard occupied() const { return m_byColor[0] | m_byColor[1]; }
    Bitboard pieces(PieceColor c) const { return m_byColor[static_cast<std::size_t>(c)]; }
    Bitboard pieces(PieceColor c, PieceKind k) const
    {
        return m_byColor[static_cast<std::size_t>(c)] & m_byKind[static_cast<std::size_t>(k)];
    }
    bool isAttackedWith(int square, PieceColor by, Bitboard occupancy) const;
    // Moves of the side to move from the given origin squares, in generation order.
    void generatePseudo(MoveList& out, Bitboard origins) const;
    void generateLegal(MoveList& out, Bitboard origins, bool firstOnly = false) const;
    bool hasLegalMove() const;
    bool hasLegalMoveTo(Bitboard origins, Square to) const;
    std::uint64_t perftCount(int depth) const;

    // 0 = empty, otherwise 1 + colour * 6 + kind.
    std::array<std::uint8_t, 64> m_board{};
    std::array<Bitboard, 2> m_byColor{};
    std::array<Bitboard, 6> m_byKind{};
    PieceColor m_sideToMove = PieceColor::white;
    CastlingRights m_castlingRights;
    std::optional<Square> m_enPassantSquare;
    std::int64_t m_halfmoveClock = 0;
    std::int64_t m_fullmoveNumber = 1;
    Square m_whiteKing;
    Square m_blackKing;

    friend struct PositionAccess;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::RepetitionKey> {
    std::size_t operator()(const tolvera::RepetitionKey& k) const noexcept { return k.hash(); }
};

template <>
struct std::hash<tolvera::Position> {
    std::size_t operator()(const tolvera::Position& p) const noexcept { return p.hash(); }
};
