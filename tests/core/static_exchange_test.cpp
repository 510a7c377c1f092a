/*
 * Checks what a capture is worth: captureGain scores the move by itself, and staticExchange goes
 * on through the recaptures on the target square, both from the mover's side. The attacker queries
 * are tested for order as well as content, because the order settles which of two equally valued
 * pieces captures first. Null moves, which pass the turn without moving a piece, are covered at
 * the end.
 */
#include <gtest/gtest.h>

#include "chess_test_helpers.h"
#include "core/position.h"

namespace tolvera {
namespace {

using test::mv;
using test::sq;

TEST(StaticExchange, Table)
{
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        int gain;
        int exchange;
    };
    // The queen wins 1 and loses 9, giving -8. The battery wins 5, loses a rook to the bishop and
    // retakes it: 5 - 5 + 3 = 3. A promotion gains 9 - 1 = 8, and losing the new queen makes it
    // -1. In the last row 3 - 100 = -97, so the king weighs 100 in an exchange, unlike its
    // material value of 0.
    const Case cases[] = {
        {"pawn takes free knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 3, 3},
        {"queen takes defended pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 1, -8},
        {"rook battery wins the exchange", "4k3/8/4b3/3r4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 5, 3},
        {"quiet knight into a pawn", "4k3/8/3p4/8/8/5N2/8/4K3 w - - 0 1", "f3e5", 0, -3},
        {"promotion on a free square", "1k6/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", 8, 8},
        {"promotion into a rook's file", "r7/4P3/8/8/8/8/8/k3K3 w - - 0 1", "e7e8q", 8, -1},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1, 1},
        {"king may not take a defended piece", "4k3/8/8/8/8/2b5/3n4/4K3 w - - 0 1", "e1d2", 3, -97},
    };
    for (const Case& c : cases) {
        const Position p = Position::fromFen(c.fen);
        const Move m = mv(c.move);
        EXPECT_EQ(p.captureGain(m.from, m.to, m.promotion), c.gain) << c.name;
        EXPECT_EQ(p.staticExchange(m), c.exchange) << c.name;
    }
}

TEST(StaticExchange, EnPassantRemovesTheCapturedPawnFromTheBoard)
{
    // With d5 gone, the rook on d2 sees up to d6 and recaptures: 1 - 1 = 0.
    const Position p = Position::fromFen("4k3/8/8/3pP3/8/8/3r4/7K w - d6 0 1");
    // The move counts as a capture although d6 itself is empty.
    EXPECT_TRUE(p.isCapture(sq("e5"), sq("d6")));
    EXPECT_EQ(p.staticExchange(mv("e5d6")), 0);
}

TEST(StaticExchange, EmptyFromSquareGivesNothing)
{
    // With no piece to move there is no exchange to score. The result says so, and no exception is
    // thrown.
    EXPECT_FALSE(Position::start().staticExchange(mv("e4e5")));
}

TEST(StaticExchange, AttackersAndCheapest)
{
    const Position p = Position::fromFen("4k3/8/8/2N5/8/3B4/4K3/8 w - - 0 1");
    const SquareList attackers = p.attackers(sq("e4"), PieceColor::white);
    ASSERT_EQ(attackers.size(), 2u);
    EXPECT_EQ(attackers[0], sq("c5"));
    EXPECT_EQ(attackers[1], sq("d3"));
    // Knight and bishop are both worth 3, so the tie goes to the knight, which is listed first.
    EXPECT_EQ(p.leastValuableAttacker(sq("e4"), PieceColor::white), sq("c5"));
    // The king stands between the bishop and f1, so it is the sole attacker and is returned in
    // spite of its weight.
    EXPECT_EQ(p.leastValuableAttacker(sq("f1"), PieceColor::white), sq("e2"));
    EXPECT_FALSE(p.leastValuableAttacker(sq("a8"), PieceColor::white));
    // Only the first piece of a ray counts.
    const Position stacked = Position::fromFen("4k3/8/8/8/8/8/R7/R3K3 w - - 0 1");
    const SquareList onA5 = stacked.attackers(sq("a5"), PieceColor::white);
    ASSERT_EQ(onA5.size(), 1u);
    // The rook on a1 attacks a5 only after a2 has left the file, so an exchange has to take such
    // pieces into account as the ones in front capture.
    EXPECT_EQ(onA5[0], sq("a2"));
    // Pawns first, left file before right.
    const Position pawns = Position::fromFen("4k3/8/8/8/8/2P1P3/8/4K3 w - - 0 1");
    const SquareList onD4 = pawns.attackers(sq("d4"), PieceColor::white);
    ASSERT_EQ(onD4.size(), 2u);
    EXPECT_EQ(onD4[0], sq("c3"));
    EXPECT_EQ(onD4[1], sq("e3"));
}

TEST(StaticExchange, NullMove)
{
    const Position e4 = Position::start().applying(mv("e2e4"));
    const auto passed = e4.afterNullMove();
    ASSERT_TRUE(passed);
    // Black passes, so White is to move again. The en passant square is dropped because that right
    // lasts for one reply, and the move number stays the same although Black's turn is over.
    EXPECT_EQ(passed->sideToMove(), PieceColor::white);
    EXPECT_FALSE(passed->enPassantSquare());
    EXPECT_EQ(passed->fullmoveNumber(), e4.fullmoveNumber());
    // White is in check from h1, and passing would leave the king to be taken, so no position is
    // returned.
    EXPECT_FALSE(Position::fromFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1").afterNullMove());
}

} // namespace
} // namespace tolvera
