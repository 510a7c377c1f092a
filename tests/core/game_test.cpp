/*
 * Checks how a Game records moves, decides when it is over and takes moves back. play() and
 * playSan() refuse a move once there is an outcome, while replay() goes on past draws and leaves
 * the outcome open, with ruleOutcome() telling what the rules say of the current position. Moves,
 * SAN texts, positions and repetition counts have to stay in step, also after an undo or a refused
 * move. Resignation, timeout and an agreed draw end a game without adding a position.
 */
#include <gtest/gtest.h>

#include "chess_test_helpers.h"
#include "core/game.h"

namespace tolvera {
namespace {

using test::mv;

// Plays the SAN moves in order from the given position. A refused move throws out of the helper,
// so a mistyped line fails the test that uses it.
Game played(std::initializer_list<const char*> sans, const Position& start = Position::start())
{
    Game g(start);
    for (const char* san : sans)
        g.playSan(san);
    return g;
}

TEST(Game, FoolsMateAndUndo)
{
    Game g = played({"f3", "e5", "g4", "Qh4"});
    ASSERT_TRUE(g.outcome());
    EXPECT_EQ(*g.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::checkmate}));
    // The mate sign was not in the input "Qh4"; the game writes its own SAN.
    EXPECT_EQ(g.sanMoves().back(), "Qh4#");
    try {
        g.play(mv("a2a3"));
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.kind(), GameError::Kind::gameOver);
    }
    EXPECT_EQ(g.moves().size(), 4u);

    EXPECT_EQ(g.undoLastMove(), mv("d8h4"));
    EXPECT_FALSE(g.outcome());
    EXPECT_EQ(g.moves().size(), 3u);
    EXPECT_EQ(g.sanMoves().size(), 3u);
    // The starting position is stored as well, so there is one more position than there are moves:
    // 4 for 3.
    EXPECT_EQ(g.positions().size(), 4u);
}

TEST(Game, ThreefoldRepetitionAndUndo)
{
    // The start position stands at the beginning and again after four moves. These seven stop one
    // short of its third appearance, which Black's Ng8 brings.
    Game g = played({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"});
    EXPECT_FALSE(g.outcome());
    g.playSan("Ng8");
    ASSERT_TRUE(g.outcome());
    EXPECT_EQ(*g.outcome(), (GameOutcome{GameResult::draw, GameTermination::threefoldRepetition}));
    g.undoLastMove();
    EXPECT_FALSE(g.outcome());
    // Undo also lowers the count of the position it leaves, from 3 back to 2.
    EXPECT_EQ(g.repetitionCounts().at(Position::start().repetitionKey()), 2);
}

TEST(Game, ReplayGoesOnPastClaimableDrawsAndLeavesTheOutcomeOpen)
{
    Game g = played({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"});
    g.replay(mv("f6g8"));
    EXPECT_FALSE(g.outcome());
    EXPECT_EQ(g.ruleOutcome(), (GameOutcome{GameResult::draw, GameTermination::threefoldRepetition}));
    g.replay(mv("e2e4"));
    // The draw belongs to the repeated position only; after e4 the position is new and the rules
    // no longer call it drawn.
    EXPECT_FALSE(g.ruleOutcome());
    EXPECT_EQ(g.sanMoves().back(), "e4");
    // Replay is lenient about draws, not about legality.
    try {
        g.replay(mv("e4e6"));
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.kind(), GameError::Kind::illegalMove);
    }
    EXPECT_EQ(g.moves().size(), 9u);
    // Normal play can follow a replay because the outcome was left open.
    g.play(mv("e7e5"));
    EXPECT_FALSE(g.outcome());

    // With 100 half-moves on the clock, a new game from this position is drawn at once, as the
    // next test shows. Replay still accepts a move and leaves the outcome empty, while the rule
    // keeps applying at 101.
    Game fifty(Position::fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 100 80"));
    fifty.replay(mv("a1a2"));
    EXPECT_FALSE(fifty.outcome());
    EXPECT_EQ(fifty.ruleOutcome(), (GameOutcome{GameResult::draw, GameTermination::fiftyMoveRule}));
}

TEST(Game, StartsOverWhenThePositionIsDecided)
{
    EXPECT_EQ(Game(Position::fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 100 80")).outcome(),
              (GameOutcome{GameResult::draw, GameTermination::fiftyMoveRule}));
    EXPECT_EQ(Game(Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1")).outcome(),
              (GameOutcome{GameResult::draw, GameTermination::insufficientMaterial}));
    EXPECT_EQ(Game(Position::fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")).outcome(),
              (GameOutcome{GameResult::draw, GameTermination::stalemate}));
    const Game fresh(Position::start());
    EXPECT_FALSE(fresh.isOver());
    EXPECT_EQ(fresh.positions().size(), 1u);
    EXPECT_EQ(fresh.repetitionCounts().size(), 1u);
    // The starting position counts as its own first appearance.
    EXPECT_EQ(fresh.repetitionCounts().at(Position::start().repetitionKey()), 1);
}

TEST(Game, RefusedMovesLeaveTheGameUnchanged)
{
    Game g(Position::fromFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    const Game before = g;
    try {
        // A pawn reaching the last rank without naming a piece is an illegal move, not a queen by
        // default.
        g.play(mv("a7a8"));
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.kind(), GameError::Kind::illegalMove);
        EXPECT_EQ(e.move(), mv("a7a8"));
    }
    EXPECT_EQ(g, before);
    EXPECT_THROW(g.playSan("a8=K"), GameError);
    EXPECT_EQ(g, before);
    g.play(mv("a7a8q"));
    EXPECT_EQ(g.sanMoves().back(), "a8=Q+");
}

TEST(Game, PlaySanReturnsTheMoveOrWrapsTheReaderError)
{
    Game g;
    EXPECT_EQ(g.playSan("Nf3"), mv("g1f3"));
    try {
        // It is Black's turn after Nf3, and no black knight can reach f4. The reader's error, with
        // its text, is kept inside the GameError.
        g.playSan("Nf4");
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.kind(), GameError::Kind::invalidSAN);
        ASSERT_TRUE(e.sanError());
        EXPECT_EQ(*e.sanError(), SANError(SANError::Kind::illegal, "Nf4"));
    }
    EXPECT_EQ(g.moves().size(), 1u);
    // On a finished game even garbage is refused as game over.
    g.resign(PieceColor::black);
    try {
        g.playSan("@@@");
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.kind(), GameError::Kind::gameOver);
    }
}

TEST(Game, EndingsWithoutAMove)
{
    Game g;
    g.resign(PieceColor::white);
    EXPECT_EQ(g.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::resignation}));
    // The first ending stands: a draw, a timeout or end() after the resignation changes nothing.
    g.agreeDraw();
    g.timeout(PieceColor::black);
    g.end(GameOutcome{GameResult::draw, GameTermination::agreement});
    EXPECT_EQ(g.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::resignation}));
    EXPECT_EQ(g.positions().size(), 1u);

    // White's time runs out against a lone knight. Black still wins, because with White's own pawn
    // on the board a mate is possible.
    Game knight(Position::fromFen("4k3/8/8/8/8/8/P7/1n2K3 w - - 0 1"));
    knight.timeout(PieceColor::white);
    EXPECT_EQ(knight.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::timeout}));
    // White has the rook, but what counts is the opponent's material: a bare king cannot mate, so
    // the timeout is a draw.
    Game bare(Position::fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
    bare.timeout(PieceColor::white);
    EXPECT_EQ(bare.outcome(), (GameOutcome{GameResult::draw, GameTermination::timeoutVsInsufficientMaterial}));

    Game mated = played({"f3", "e5", "g4", "Qh4"});
    mated.resign(PieceColor::black);
    EXPECT_EQ(mated.outcome()->termination, GameTermination::checkmate);

    Game resigned = played({"e4"});
    resigned.resign(PieceColor::black);
    EXPECT_TRUE(resigned.isOver());
    // One undo removes both the resignation and the move e4. The second finds no move and returns
    // nothing, leaving the starting position in place.
    resigned.undoLastMove();
    EXPECT_FALSE(resigned.isOver());
    EXPECT_FALSE(resigned.undoLastMove());
    EXPECT_EQ(resigned.positions().size(), 1u);
}

TEST(Game, RepetitionKeyIgnoresUnusableEnPassant)
{
    // 1. e4 leaves e3 with no black pawn to use it: the key equals the one reached by other moves.
    const Position viaDouble = Position::start().applying(mv("e2e4"));
    const Position viaSingles = Position::fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(viaDouble.repetitionKey(), viaSingles.repetitionKey());
    // Here the black pawn on d4 can take on e3, so the en passant square is part of the key. The
    // position below has the same pieces and side to move but no such capture.
    const Position usable = Position::fromFen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1").applying(mv("e2e4"));
    const Position unusable = Position::fromFen("4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1");
    EXPECT_NE(usable.repetitionKey(), unusable.repetitionKey());
}

TEST(Game, ResultAndTerminationTexts)
{
    EXPECT_EQ(toString(GameResult::draw), "1/2-1/2");
    EXPECT_EQ(gameResultFromString("1-0"), GameResult::whiteWins);
    // The PGN sign for an unfinished game is not a result, so it reads as empty.
    EXPECT_FALSE(gameResultFromString("*"));
    EXPECT_FALSE(gameResultFromString("1/2"));
    EXPECT_EQ(toString(GameTermination::timeoutVsInsufficientMaterial), "timeoutVsInsufficientMaterial");
    EXPECT_EQ(gameTerminationFromString("threefoldRepetition"), GameTermination::threefoldRepetition);
}

TEST(Game, SetOutcomeOverridesForOwnersThatKnowBetter)
{
    Game g = played({"e4", "e5"});
    // Unlike end(), this sets the outcome without asking the board, and an empty value opens the
    // game again.
    g.setOutcome(GameOutcome{GameResult::whiteWins, GameTermination::unspecified});
    EXPECT_TRUE(g.isOver());
    g.setOutcome(std::nullopt);
    EXPECT_FALSE(g.isOver());
}

} // namespace
} // namespace tolvera
