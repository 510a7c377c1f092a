/*
 * Checks which FEN texts Position::fromFen accepts, which error it gives for the others, and that
 * fen() writes back what was read. fenErrorOf() turns the thrown error into a kind that tests can
 * compare, and also checks that the error carries the refused text. The tests go from the start
 * position through spacing, errors and tolerated oddities to random play. Positions are compared
 * whole, so rights, clocks and the en passant square can count as well as the pieces.
 */
#include <gtest/gtest.h>

#include <random>

#include "chess_test_helpers.h"
#include "core/position.h"

namespace tolvera {
namespace {

using test::mv;
using test::sq;

FENError::Kind fenErrorOf(std::string_view fen)
{
    try {
        (void)Position::fromFen(fen);
    } catch (const FENError& e) {
        EXPECT_EQ(e.text(), fen);
        return e.kind();
    }
    // Reached only when the text was accepted. The value returned next is a filler; the failure
    // recorded here stands even if the caller expected that kind.
    ADD_FAILURE() << "accepted: " << fen;
    return FENError::Kind::illegalPosition;
}

TEST(FEN, StartPositionRoundTrips)
{
    EXPECT_EQ(Position::start().fen(), Position::startFEN);
    const Position p = Position::start();
    EXPECT_EQ(p.sideToMove(), PieceColor::white);
    EXPECT_EQ(p.castlingRights(), CastlingRights::all());
    EXPECT_FALSE(p.enPassantSquare());
    EXPECT_EQ(p.halfmoveClock(), 0);
    EXPECT_EQ(p.fullmoveNumber(), 1);
    EXPECT_EQ(p.whiteKing(), sq("e1"));
    EXPECT_EQ(p.blackKing(), sq("e8"));
}

TEST(FEN, FieldsAndSpacing)
{
    // Both clocks may be left out together and then read as 0 and 1. Below, leaving out just one
    // is refused: five fields are neither four nor six.
    EXPECT_EQ(Position::fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"), Position::start());
    EXPECT_EQ(Position::fromFen("  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w  KQkq - 0   1 "),
              Position::start());
    EXPECT_EQ(fenErrorOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0"),
              FENError::Kind::wrongFieldCount);
    EXPECT_EQ(fenErrorOf(""), FENError::Kind::wrongFieldCount);
    // A tab is an ordinary character, not a separator.
    EXPECT_EQ(fenErrorOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\tw KQkq - 0 1"),
              FENError::Kind::wrongFieldCount);
}

TEST(FEN, ErrorTable)
{
    struct Case {
        const char* fen;
        FENError::Kind kind;
    };
    using K = FENError::Kind;
    // The board rows cover ranks that add up to 9 or 7, the digits 9 and 0, an empty rank, seven
    // or nine ranks, pawns on the first or last rank and unknown letters. The row with two white
    // kings also has a bad side letter, which fixes the order: kings are checked before the side
    // to move. In the last row White is to move while the rook on e1 already attacks the king on
    // e8.
    const Case cases[] = {
        {"4k3/8/8/36/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/p7p/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/9/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/0/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/7/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8//8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/8/4K3x w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/8/4Kx2 w - - 0 1", K::invalidBoard},
        {"4k3/8/8/8/8/8/8/4KK2 W - - 0 1", K::invalidKings},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", K::invalidKings},
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", K::invalidSideToMove},
        {"4k3/8/8/8/8/8/8/4K3 white - - 0 1", K::invalidSideToMove},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", K::invalidCastling},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkqK - 0 1", K::invalidCastling},
        {"r3k2r/8/8/8/8/8/8/R3K2R w A - 0 1", K::invalidCastling},
        {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", K::invalidEnPassant},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", K::invalidEnPassant},
        {"4k3/8/8/4p3/8/8/8/4K3 w - E6 0 1", K::invalidEnPassant},
        {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6 0 1", K::invalidEnPassant},
        {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", K::invalidClock},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", K::invalidClock},
        {"4k3/8/8/8/8/8/8/4K3 w - - 3x 1", K::invalidClock},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 1", K::invalidClock},
        {"4k3/8/8/8/8/8/8/4K3 w - - + 1", K::invalidClock},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", K::illegalPosition},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fenErrorOf(c.fen), c.kind) << c.fen;
}

TEST(FEN, AcceptedOddities)
{
    // Neighbouring digits are fine as long as the rank adds up to 8: 4 + 4 here, 3 + 5 below.
    EXPECT_NO_THROW((void)Position::fromFen("4k3/8/8/44/8/8/8/4K3 w - - 0 1"));
    EXPECT_NO_THROW((void)Position::fromFen("4k3/8/8/35/8/8/8/4K3 w - - 0 1"));
    // A plus sign before digits is accepted, although the table above refuses a plus sign alone.
    const Position plus = Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - +3 1");
    EXPECT_EQ(plus.halfmoveClock(), 3);
    const Position rookMissing = Position::fromFen("r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1");
    // A right whose rook is not at home is dropped without an error. With h1 empty, White's
    // king-side right goes, and its bit is worth 1: 15 - 1 = 14.
    EXPECT_EQ(rookMissing.castlingRights().rawValue, 14);
    EXPECT_EQ(Position::fromFen("r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1").castlingRights(), CastlingRights::all());
    // The side to move may be in check.
    EXPECT_TRUE(Position::fromFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1").isInCheck());
    // The square is kept although no white pawn could capture there; a black pawn on e5 with e6
    // and e7 empty is enough.
    const Position ep = Position::fromFen("4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1");
    EXPECT_EQ(ep.enPassantSquare(), sq("e6"));
}

TEST(FEN, WritesEnPassantAfterEveryDoubleStep)
{
    const Position e4 = Position::start().applying(mv("e2e4"));
    // e3 is written although no black pawn stands next to e4.
    EXPECT_EQ(e4.fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(Position::fromFen(e4.fen()), e4);
    EXPECT_EQ(Position::fromFen(e4.fen()).enPassantSquare(), sq("e3"));
}

TEST(FEN, RoundTripsPositionsFromPlay)
{
    // A fixed seed makes the games the same on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int game = 0; game < 20; ++game) {
        Position p = Position::start();
        for (int ply = 0; ply < 120; ++ply) {
            // Checked before looking for moves, so that a final position with no legal moves is
            // covered too. It compares a position built up by makeMove with one read from text.
            ASSERT_EQ(Position::fromFen(p.fen()), p) << p.fen();
            const MoveList moves = p.legalMoves();
            if (moves.empty())
                break;
            p.makeMove(moves[rng() % moves.size()]);
        }
    }
}

} // namespace
} // namespace tolvera
