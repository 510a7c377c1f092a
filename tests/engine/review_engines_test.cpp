/*
 * Reviews two fixed games with real engines, first the built-in one and then Stockfish where it is
 * installed. Because engine scores vary, the checks look at ranges, counts and the order of the
 * two sides, not at exact figures. Each review is run to completion before its value is opened,
 * then passed to the shared shape check, and for the trap game also to a check on how the errors
 * were judged.
 */
#include "engine/game_reviewer.h"
#include "engine/native/native_engine.h"
#include "engine/uci_engine.h"
#include "engine_test_support.h"
#include "review_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// White falls for a well-known trap: three blunders and a mate against it.
const char* const trap = "e4 e5 Nf3 Nc6 Bc4 Nd4 Nxe5 Qg5 Nxf7 Qxg2 Rf1 Qxe4+ Be2 Nf3#";
// A quiet book line that leaves the book late.
const char* const quiet = "d4 d5 c4 e6 Nc3 Nf6 Bg5 Be7 e3 O-O Nf3 Nbd7 a3 h6";

// The sizes are asserted first because the loop reads both lists by the same index. The game needs
// at least two moves, as the first two must be classed as book, and both sides need a move that
// counts toward accuracy. A failed assertion leaves only this helper; the calling test goes on.
void expectShape(const Game& game, const GameReview& review)
{
    ASSERT_EQ(review.moves.size(), game.moves().size());
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        const ReviewedMove& m = review.moves[i];
        EXPECT_EQ(m.ply, int(i));
        EXPECT_EQ(m.move, game.moves()[i]);
        EXPECT_GE(m.accuracy, 0.0);
        EXPECT_LE(m.accuracy, 100.0);
        EXPECT_GE(m.winBefore, 0.0);
        EXPECT_LE(m.winBefore, 100.0);
    }
    for (const PieceColor side : allPieceColors) {
        const auto accuracy = review.accuracy(side);
        ASSERT_TRUE(accuracy);
        EXPECT_GE(*accuracy, 0.0);
        EXPECT_LE(*accuracy, 100.0);
    }
    EXPECT_EQ(review.moves[0].classification, MoveClassification::book);
    EXPECT_EQ(review.moves[1].classification, MoveClassification::book);
    EXPECT_TRUE(review.opening);
}

// Engines and depths may label the same error differently, so blunders, mistakes and misses are
// added together and must reach two, with at least one a clear blunder. The last of the 14 moves
// is Black's mate, and the win figure is seen from the side that moved, hence 100 and not 0.
void expectTrapJudged(const GameReview& review)
{
    EXPECT_GE(review.count(MoveClassification::blunder, PieceColor::white)
                  + review.count(MoveClassification::mistake, PieceColor::white)
                  + review.count(MoveClassification::miss, PieceColor::white),
              2);
    EXPECT_GE(review.count(MoveClassification::blunder, PieceColor::white), 1);
    EXPECT_EQ(review.moves.back().winAfter, 100.0); // Nf3#
    EXPECT_LT(*review.accuracy(PieceColor::white), *review.accuracy(PieceColor::black));
}

// Gives null both when no executable is found and when the engine fails to start, so the caller
// has one case to handle. The start is run to its end, and the engine returned is ready for a
// review.
std::unique_ptr<UCIEngine> startStockfish()
{
    const auto path = UCIEngine::locateExecutable();
    if (!path)
        return nullptr;
    auto engine = std::make_unique<UCIEngine>(*path);
    if (!run(engine->start()).value->has_value())
        return nullptr;
    return engine;
}

} // namespace

TEST(ReviewEnginesTest, BuiltInEngine)
{
    // Both engines are kept across the games, so the second review also checks that they can be
    // used again.
    NativeEngine a, b;
    for (const char* moves : {trap, quiet}) {
        const Game game = gameOf(moves);
        const auto pooled = run(GameReviewer::reviewAndClassify(game, {&a, &b}, SearchLimit::makeDepth(5)));
        ASSERT_TRUE(pooled.finished());
        ASSERT_TRUE(*pooled.value) << moves;
        expectShape(game, **pooled.value);
        // Compares pointers, not text, which works because the loop takes its values from these
        // same constants.
        if (moves == trap)
            expectTrapJudged(**pooled.value);
    }
    const Game game = gameOf(trap);
    // Covers the overload that takes one engine by reference. It searches less deeply, and only
    // the shape of the result is checked.
    const auto single = run(GameReviewer::reviewAndClassify(game, a, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(single.finished());
    ASSERT_TRUE(*single.value);
    expectShape(game, **single.value);
}

TEST(ReviewEnginesTest, Stockfish)
{
    auto first = startStockfish();
    auto second = startStockfish();
    // One missing engine is enough to skip, since the review is meant to be shared between two
    // processes.
    if (!first || !second)
        GTEST_SKIP() << "stockfish is not installed";
    for (const char* moves : {trap, quiet}) {
        const Game game = gameOf(moves);
        const auto review = run(GameReviewer::reviewAndClassify(game, {first.get(), second.get()},
                                                                SearchLimit::makeDepth(10)));
        ASSERT_TRUE(review.finished());
        ASSERT_TRUE(*review.value) << moves;
        expectShape(game, **review.value);
        if (moves == trap)
            expectTrapJudged(**review.value);
    }
    // Shutting down is also a task and has to be run, while the engine objects still exist.
    run(first->shutdown());
    run(second->shutdown());
}
