/*
 * Checks the chess rules of Position from the outside: FEN strings go in, and move lists, rights,
 * counters, keys and hashes are compared with exact expected values. Most tests set up a board
 * with fromFen or by replaying UCI moves from a FEN, then query the result. Generation order is
 * treated as part of the contract, so some tests compare whole lists or fixed indexes instead of
 * sets. Pseudo-legal and legal moves are told apart where a rule is split between generating a
 * move and filtering it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "chess_test_helpers.h"
#include "core/position.h"

namespace tolvera {
namespace {

using test::mv;
using test::sq;
using test::ucis;

// Each step goes through applying, which throws MoveError on an illegal move, so a mistyped move
// ends the test with an exception instead of leaving a wrong board to compare.
Position after(std::string_view fen, std::initializer_list<const char*> moves)
{
    Position p = Position::fromFen(fen);
    for (const char* m : moves)
        p = p.applying(mv(m));
    return p;
}

TEST(MoveGeneration, StartPositionOrder)
{
    // Origin squares run from a1 upward, so both knights come before the pawns. For a knight, the
    // jump toward the higher file comes first: b1c3 before b1a3, g1h3 before g1f3.
    const std::vector<std::string> expected = {"b1c3", "b1a3", "g1h3", "g1f3", "a2a3", "a2a4", "b2b3",
                                               "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                               "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    EXPECT_EQ(ucis(Position::start().legalMoves()), expected);
}

TEST(MoveGeneration, PieceOrderFollowsDirectionTables)
{
    // Rook rays: +file, -file, +rank, -rank; bishop rays: (+1,+1), (+1,-1), (-1,+1), (-1,-1).
    const Position p = Position::fromFen("6k1/8/8/8/3Q4/8/8/K7 w - - 0 1");
    const auto queen = ucis(p.legalMoves(sq("d4")));
    const std::vector<std::string> firstRays = {"d4e4", "d4f4", "d4g4", "d4h4", "d4c4", "d4b4", "d4a4"};
    EXPECT_EQ(std::vector<std::string>(queen.begin(), queen.begin() + 7), firstRays);
    // The first two rays take 4 + 3 = 7 entries and d5 to d8 fill indexes 7 to 10, so the downward
    // ray starts at 11. Its three squares d3, d2 and d1 put the first bishop ray at 14.
    EXPECT_EQ(queen[11], "d4d3");
    EXPECT_EQ(queen[14], "d4e5");
    // Pawn: push, double push, capture toward file -1, then +1.
    const Position pawns = Position::fromFen("4k3/8/8/8/8/2p1p3/3P4/4K3 w - - 0 1");
    EXPECT_EQ(ucis(pawns.legalMoves(sq("d2"))), (std::vector<std::string>{"d2d3", "d2d4", "d2c3", "d2e3"}));
}

TEST(MoveGeneration, PromotionsInQueenRookBishopKnightOrder)
{
    const Position p = Position::fromFen("7k/P7/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(ucis(p.legalMoves(sq("a7"))), (std::vector<std::string>{"a7a8q", "a7a8r", "a7a8b", "a7a8n"}));
    // Reaching the last rank without naming a piece is not a legal move; nothing defaults to a
    // queen.
    EXPECT_FALSE(p.isLegal(mv("a7a8")));
    EXPECT_TRUE(p.isLegal(mv("a7a8n")));
    EXPECT_THROW((void)p.applying(mv("a7a8")), MoveError);
}

TEST(MoveGeneration, CastlingRules)
{
    // Bishop on a6 attacks f1: no kingside castling generated at all.
    const Position f1Attacked = Position::fromFen("4k3/8/b7/8/8/8/8/4K2R w K - 0 1");
    EXPECT_FALSE(f1Attacked.pseudoLegalMoves().contains(mv("e1g1")));
    // Bishop on c5 attacks g1 only.
    const Position g1Attacked = Position::fromFen("4k3/8/8/2b5/8/8/8/4K2R w K - 0 1");
    // An attack on the landing square is left to the legality filter, while one on the crossed
    // square f1 already stops generation. Code that takes pseudo-legal moves must therefore still
    // filter castling.
    EXPECT_TRUE(g1Attacked.pseudoLegalMoves().contains(mv("e1g1")));
    EXPECT_FALSE(g1Attacked.isLegal(mv("e1g1")));
    // Only b1 attacked: queenside castling is legal.
    const Position b1Attacked = Position::fromFen("4k3/8/8/8/8/8/3n4/R3K3 w Q - 0 1");
    // Guards the premise: if b1 were not attacked, the next check would prove nothing. The king
    // crosses d1 and lands on c1, so only the rook passes over b1.
    ASSERT_TRUE(b1Attacked.isAttacked(sq("b1"), PieceColor::black));
    EXPECT_TRUE(b1Attacked.isLegal(mv("e1c1")));
    // Castling comes after the king's steps, kingside first.
    const auto king = ucis(Position::fromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1").legalMoves(sq("e1")));
    ASSERT_GE(king.size(), 2u);
    EXPECT_EQ(king[king.size() - 2], "e1g1");
    EXPECT_EQ(king.back(), "e1c1");
    // Castling moves the rook too, and the halfmove clock counts it as quiet.
    const Position castled = after("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1", {"e1g1"});
    EXPECT_EQ(castled.piece(sq("f1")), (Piece{PieceColor::white, PieceKind::rook}));
    EXPECT_FALSE(castled.piece(sq("h1")));
    EXPECT_EQ(castled.whiteKing(), sq("g1"));
    // Neither a pawn move nor a capture, so the clock goes from 5 to 6.
    EXPECT_EQ(castled.halfmoveClock(), 6);
    EXPECT_EQ(castled.castlingRights(), CastlingRights::blackKingside() | CastlingRights::blackQueenside());
}

TEST(MoveGeneration, CastlingRightsFollowKingAndCorners)
{
    // Both kings end on their home squares with the rooks untouched, so only remembered rights can
    // tell that castling is gone.
    const Position kingBack = after("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1f1", "e8f8", "f1e1", "f8e8"});
    EXPECT_EQ(kingBack.castlingRights(), CastlingRights::none());
    EXPECT_FALSE(kingBack.isLegal(mv("e1g1")));
    const Position rookTaken = after("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"h1h8"});
    // One move clears two rights: the rook leaves h1 and the capture lands on h8.
    EXPECT_EQ(rookTaken.castlingRights(), CastlingRights::whiteQueenside() | CastlingRights::blackQueenside());
}

TEST(MoveGeneration, EnPassant)
{
    const Position e4 = after(Position::startFEN, {"e2e4"});
    EXPECT_EQ(e4.enPassantSquare(), sq("e3"));
    // The position records e3 after the double push, but the repetition key drops it because no
    // black pawn can capture there. With a black pawn on d4, as below, the key keeps it.
    EXPECT_FALSE(e4.repetitionKey().enPassantSquare().has_value());
    const Position capturable = Position::fromFen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1").applying(mv("e2e4"));
    EXPECT_EQ(capturable.repetitionKey().enPassantSquare(), sq("e3"));
    const Position captured = capturable.applying(mv("d4e3"));
    // The captured pawn stands on e4, not on the destination e3, so it has to be removed
    // separately.
    EXPECT_FALSE(captured.piece(sq("e4")));
    EXPECT_EQ(captured.piece(sq("e3")), (Piece{PieceColor::black, PieceKind::pawn}));
    // King and enemy rook on the capturing pawn's rank: the capture would expose the king.
    const Position pinned = Position::fromFen("8/8/8/K2Pp2r/8/8/8/7k w - e6 0 1");
    // Either pawn alone would still shield the king on a5 from the rook on h5. En passant takes
    // both off the rank at once, so a pin test on the moving pawn alone would miss this.
    EXPECT_TRUE(pinned.pseudoLegalMoves().contains(mv("d5e6")));
    EXPECT_FALSE(pinned.isLegal(mv("d5e6")));
}

TEST(MoveGeneration, Counters)
{
    const Position p = after(Position::startFEN, {"g1f3"});
    EXPECT_EQ(p.halfmoveClock(), 1);
    EXPECT_EQ(p.fullmoveNumber(), 1);
    const Position q = p.applying(mv("g8f6"));
    EXPECT_EQ(q.halfmoveClock(), 2);
    // The move number rises after Black's move, not after White's.
    EXPECT_EQ(q.fullmoveNumber(), 2);
    EXPECT_EQ(q.applying(mv("e2e4")).halfmoveClock(), 0);
    const Position capture = after("4k3/8/8/3p4/8/2N5/8/4K3 w - - 7 9", {"c3d5"});
    EXPECT_EQ(capture.halfmoveClock(), 0);
}

TEST(MoveGeneration, CountersSaturateInsteadOfOverflowing)
{
    const std::string big = std::to_string(std::numeric_limits<std::int64_t>::max());
    // Both counters start at the maximum and Black makes a quiet move, so each would be raised by
    // one. Signed overflow is undefined behaviour in C++, hence the stop at the limit.
    const Position p = Position::fromFen("4k3/8/8/8/8/8/8/4K1N1 b - - " + big + " " + big);
    const Position q = p.applying(mv("e8d8"));
    EXPECT_EQ(q.fullmoveNumber(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(q.applying(mv("g1f3")).halfmoveClock(), std::numeric_limits<std::int64_t>::max());
}

TEST(MoveGeneration, CrowdedBoardsNeverOverflowTheMoveList)
{
    // FEN accepts any number of pieces; the list must hold every move of such a board.
    const Position p = Position::fromFen("Q3Q1nk/5Qpp/Q4Q1Q/N1Q4Q/Q5Q1/Q4QQN/6Q1/KQQQQ3 w - - 0 1");
    // The two counts agree, so no move here exposes the white king. With the board below, the list
    // needs room for at least 218 moves.
    EXPECT_EQ(p.pseudoLegalMoves().size(), 214u);
    EXPECT_EQ(p.legalMoves().size(), 214u);
    const Position open = Position::fromFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    EXPECT_EQ(open.legalMoves().size(), 218u);
}

TEST(Position, InsufficientMaterial)
{
    struct Case {
        const char* fen;
        bool insufficient;
    };
    // A single minor piece cannot mate, nor can one bishop each on squares of the same colour. Two
    // knights count as enough material, since a mating position exists even though it cannot be
    // forced.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},   // c1 and f8 are both dark
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", false}, // c1 dark, c8 light
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Position::fromFen(c.fen).isInsufficientMaterial(), c.insufficient) << c.fen;
}

TEST(Position, QueriesOnEmptyAndForeignSquares)
{
    const Position& start = Position::start();
    EXPECT_TRUE(start.legalMoves(sq("e4")).empty());
    EXPECT_TRUE(start.legalMoves(sq("e7")).empty());
    Position p = start;
    // Moving from an empty square with makeMove leaves the position as it was, where applying
    // would throw.
    p.makeMove(sq("e4"), sq("e5"), std::nullopt);
    EXPECT_EQ(p, start);
    // 8 pawns, 4 minor pieces at 3, 2 rooks at 5 and a queen at 9 give 8 + 12 + 10 + 9 = 39; the
    // king adds 0.
    EXPECT_EQ(start.material(PieceColor::white), 39);
    EXPECT_FALSE(start.hasOnlyKing(PieceColor::black));
    EXPECT_TRUE(Position::fromFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1").hasOnlyKing(PieceColor::black));
    EXPECT_EQ(start.kingSquare(PieceColor::black), sq("e8"));
    EXPECT_EQ(Position(), start);
}

TEST(Position, CheckmateAndStalemateAreExclusive)
{
    const Position mate = Position::fromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    EXPECT_TRUE(mate.isInCheck());
    EXPECT_TRUE(mate.isCheckmate());
    EXPECT_FALSE(mate.isStalemate());
    // The king on h8 is not attacked, but g8, g7 and h7 are covered. Both endings need an empty
    // list of legal moves; being in check decides which one it is.
    const Position stale = Position::fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_FALSE(stale.isInCheck());
    EXPECT_TRUE(stale.isStalemate());
    EXPECT_FALSE(stale.isCheckmate());
    EXPECT_FALSE(Position::start().isCheckmate());
    EXPECT_FALSE(Position::start().isStalemate());
}

TEST(Position, EqualityCoversCountersAndHashAgrees)
{
    const Position a = Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Position b = Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - 1 1");
    EXPECT_NE(a, b);
    // The halfmove clocks differ, 0 against 1, yet for repetition this is the same position, so
    // the key must ignore the counters.
    EXPECT_EQ(a.repetitionKey(), b.repetitionKey());
    EXPECT_EQ(std::hash<RepetitionKey>{}(a.repetitionKey()), std::hash<RepetitionKey>{}(b.repetitionKey()));
    EXPECT_EQ(std::hash<Position>{}(a), std::hash<Position>{}(Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1")));
}

TEST(Position, ApplyingLeavesReceiverAndThrowsWithTheMove)
{
    const Position& start = Position::start();
    // A plain try block is used because the caught error's move and kind are examined too. FAIL
    // returns from the test if nothing is thrown.
    try {
        (void)start.applying(mv("e2e5"));
        FAIL();
    } catch (const MoveError& e) {
        EXPECT_EQ(e.move(), mv("e2e5"));
        EXPECT_EQ(e.kind(), MoveError::Kind::illegal);
    }
    const Position next = start.applying(mv("e2e4"));
    EXPECT_NE(next, start);
    // applying works on a copy; the start position is held by reference here and must read the
    // same afterwards.
    EXPECT_EQ(start.fen(), Position::startFEN);
}

} // namespace
} // namespace tolvera
