/*
 * Checks the figures a game review derives from its moves: accuracy per side and phase, average
 * loss, ratings, counts and the names of the categories. Reviews are assembled by hand without an
 * engine, so results can be compared with worked numbers. Accuracy is the mean of two parts, one
 * weighted by how much the win chance swings around a move and one harmonic. Forced moves are left
 * out of it but book moves count, whereas losses and ratings leave out both.
 */
#include "engine/review_summary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvera;

namespace {

using C = MoveClassification;

// The side follows from the ply, even for White and odd for Black. The win figures are from the
// mover's point of view, so a black move from 48 to 30 takes White from 52 to 70.
ReviewedMove reviewed(int ply, C classification, double winBefore, double winAfter, double accuracy, int cpLoss = 0,
                      GamePhase phase = GamePhase::middlegame)
{
    ReviewedMove m;
    m.ply = ply;
    m.color = ply % 2 == 0 ? PieceColor::white : PieceColor::black;
    m.classification = classification;
    m.winBefore = winBefore;
    m.winAfter = winAfter;
    m.accuracy = accuracy;
    m.centipawnLoss = cpLoss;
    m.phase = phase;
    return m;
}

// A smooth win series with forced moves every 7th ply and book moves every 5th.
GameReview wave(int n)
{
    GameReview review;
    for (int j = 0; j < n; ++j) {
        const bool white = j % 2 == 0;
        const double whiteAfter = 50 + 30 * std::sin(j * 0.9);
        // The value before a move equals the value after the previous one, so the series has no
        // jumps between moves. Black's figures are turned round when the move is added.
        const double whiteBefore = 50 + 30 * std::sin((j - 1) * 0.9);
        // Forced is tested first, so ply 10, which fits both patterns, is forced and not book.
        const C c = j % 7 == 3 ? C::forced : (j % 5 == 0 ? C::book : C::good);
        review.moves.push_back(reviewed(j, c, white ? whiteBefore : 100 - whiteBefore,
                                        white ? whiteAfter : 100 - whiteAfter, 50 + 40 * std::cos(j * 0.7)));
    }
    return review;
}

} // namespace

TEST(ReviewSummaryTest, AccuracyWorkedCases)
{
    GameReview review;
    review.moves = {reviewed(0, C::best, 50, 52, 95), reviewed(1, C::mistake, 48, 30, 40), reviewed(2, C::good, 70, 66, 80),
                    reviewed(3, C::forced, 34, 20, 10), reviewed(4, C::blunder, 80, 40, 5), reviewed(5, C::book, 60, 61, 100)};
    // White's series runs 50, 52, 70, 66, 80, 40, 39. With a window of two, White's moves weigh 1,
    // 2 and 12, the last cut from 20, so the weighted mean is (95 + 160 + 60) / 15 = 21. The
    // harmonic mean of 95, 80 and 5 is about 13.45, and halfway between them lies 17.23.
    EXPECT_NEAR(*review.accuracy(PieceColor::white), 17.22566371681416, 1e-9);
    // The forced move is left out. Weights 9 and 0.5 on accuracies 40 and 100 give 43.16, the
    // harmonic mean is 57.14, and their mean is 50.15.
    EXPECT_NEAR(*review.accuracy(PieceColor::black), 50.150375939849624, 1e-9);

    // Window 3 from 30 moves, window 8 from 80 or more; forced moves left out, book moves in.
    EXPECT_NEAR(*wave(30).accuracy(PieceColor::white), 42.24259944793003, 1e-9);
    EXPECT_NEAR(*wave(30).accuracy(PieceColor::black), 40.86181297868602, 1e-9);
    EXPECT_NEAR(*wave(85).accuracy(PieceColor::white), 39.33942491489563, 1e-9);
    EXPECT_NEAR(*wave(85).accuracy(PieceColor::black), 41.09018894054435, 1e-9);
}

TEST(ReviewSummaryTest, AccuracyEdges)
{
    GameReview empty;
    // With no moves there is no accuracy, which the second call turns into 100.
    EXPECT_FALSE(empty.accuracy(PieceColor::white));
    EXPECT_EQ(empty.accuracyOrFull(PieceColor::white), 100.0);

    GameReview onlyForced;
    onlyForced.moves = {reviewed(0, C::forced, 50, 50, 90), reviewed(1, C::best, 50, 50, 90)};
    EXPECT_FALSE(onlyForced.accuracy(PieceColor::white));
    EXPECT_EQ(*onlyForced.accuracy(PieceColor::black), 90.0); // flat series: weight 0.5 each

    GameReview zeros;
    zeros.moves = {reviewed(0, C::blunder, 90, 10, 0), reviewed(1, C::best, 90, 90, 100), reviewed(2, C::blunder, 80, 0, 0)};
    // The weighted part is 0. The result of 0.5 fits a harmonic part that counts a zero accuracy
    // as 1, which also avoids dividing by zero: (0 + 1) / 2.
    EXPECT_DOUBLE_EQ(*zeros.accuracy(PieceColor::white), 0.5);

    // A flat series makes the weighted part the plain mean.
    GameReview flat;
    for (int j = 0; j < 6; ++j)
        flat.moves.push_back(reviewed(j, C::good, 50, 50, j < 2 ? 60 : 90));
    // White has plies 0, 2 and 4 with accuracies 60, 90 and 90, so the plain mean is 80 and the
    // harmonic one about 77.14.
    const double plain = (60.0 + 90 + 90) / 3;
    const double harmonic = 3 / (1 / 60.0 + 1 / 90.0 + 1 / 90.0);
    EXPECT_NEAR(*flat.accuracy(PieceColor::white), (plain + harmonic) / 2, 1e-12);
}

TEST(ReviewSummaryTest, VolatilityWeight)
{
    const std::vector<double> series{50, 52, 48, 55, 55, 55, 10, 90};
    // The weight is the population standard deviation of the window ending at the index: 48 and 55
    // lie 3.5 from their mean.
    EXPECT_DOUBLE_EQ(GameReview::volatilityWeight(series, 3, 2), 3.5);
    EXPECT_NEAR(GameReview::volatilityWeight(series, 3, 3), std::sqrt((1.0 / 9 + 121.0 / 9 + 100.0 / 9) / 3), 1e-12);
    // Two equal values deviate by 0 and are raised to 0.5, so a calm move still counts. The values
    // 10 and 90 deviate by 40 and are held at 12, so one wild swing can't drown out the rest.
    EXPECT_EQ(GameReview::volatilityWeight(series, 5, 2), 0.5);
    EXPECT_EQ(GameReview::volatilityWeight(series, 7, 2), 12.0);
}

TEST(ReviewSummaryTest, CountsPhasesAndLoss)
{
    GameReview review;
    review.moves = {reviewed(0, C::book, 50, 50, 100, 0, GamePhase::opening),
                    reviewed(1, C::book, 50, 50, 100, 0, GamePhase::opening),
                    reviewed(2, C::forced, 50, 50, 20, 500, GamePhase::opening),
                    reviewed(3, C::blunder, 50, 20, 10, 300, GamePhase::middlegame),
                    reviewed(4, C::good, 50, 47, 80, 30, GamePhase::middlegame),
                    reviewed(5, C::blunder, 50, 20, 10, 100, GamePhase::endgame)};
    EXPECT_EQ(review.count(C::blunder, PieceColor::black), 2);
    EXPECT_EQ(review.count(C::blunder, PieceColor::white), 0);
    EXPECT_EQ(review.count(C::book, PieceColor::white), 1);
    // Only ply 4 is left for White and plies 3 and 5 for Black, once book and forced moves are
    // removed.
    EXPECT_EQ(review.scoredMoves(PieceColor::white).size(), 1u);
    EXPECT_EQ(review.scoredMoves(PieceColor::black).size(), 2u);
    EXPECT_EQ(*review.phaseAccuracy(PieceColor::white, GamePhase::opening), 100.0); // forced move left out
    EXPECT_EQ(*review.phaseAccuracy(PieceColor::white, GamePhase::middlegame), 80.0);
    EXPECT_FALSE(review.phaseAccuracy(PieceColor::white, GamePhase::endgame));
    // The forced move's loss of 500 doesn't count, so White averages 30; Black averages (300 +
    // 100) / 2 = 200.
    EXPECT_EQ(*review.averageCentipawnLoss(PieceColor::white), 30.0);
    EXPECT_EQ(*review.averageCentipawnLoss(PieceColor::black), 200.0);

    GameReview bookOnly;
    bookOnly.moves = {reviewed(0, C::book, 50, 50, 100), reviewed(1, C::forced, 50, 50, 100)};
    // A book move is enough for an accuracy, but the loss and both ratings need at least one
    // scored move, so they are empty here.
    EXPECT_TRUE(bookOnly.accuracy(PieceColor::white));
    EXPECT_FALSE(bookOnly.averageCentipawnLoss(PieceColor::white));
    EXPECT_FALSE(bookOnly.performanceRating(PieceColor::white));
    EXPECT_FALSE(bookOnly.estimatedRating(PieceColor::white));
}

TEST(ReviewSummaryTest, Ratings)
{
    // White plays n scored moves of accuracy 80 and 35 centipawns loss on a flat series.
    const auto side = [](int n, double accuracy, int loss) {
        GameReview r;
        // Twice as many plies as asked for, because every second one is Black's and classed as
        // book; White gets exactly n scored moves.
        for (int j = 0; j < 2 * n; ++j)
            r.moves.push_back(reviewed(j, j % 2 ? C::book : C::good, 50, 50, accuracy, loss));
        return r;
    };
    // Four scored moves are too few for a rating and five are enough.
    EXPECT_FALSE(side(4, 80, 35).performanceRating(PieceColor::white));
    const GameReview five = side(5, 80, 35);
    const GameReview six = side(6, 80, 35);
    ASSERT_TRUE(five.performanceRating(PieceColor::white));
    EXPECT_NEAR(*six.performanceRating(PieceColor::white), 1756.666539064006, 1e-9);
    EXPECT_EQ(*six.estimatedRating(PieceColor::white), 1757);
    // An opponent rating of 0 or a missing game result means no blending, so both give the plain
    // rating, 1756.67 rounded to 1757. With both present, the win over a 1500 opponent lifts it to
    // 1859.
    EXPECT_EQ(*six.estimatedRating(PieceColor::white, 0, 1.0), 1757);
    EXPECT_EQ(*six.estimatedRating(PieceColor::white, 1500, std::nullopt), 1757);
    EXPECT_EQ(*six.estimatedRating(PieceColor::white, 1500, 1.0), 1859); // 1859.0476

    // Perfect play caps at 3200 before and after blending; hopeless play floors at 100.
    const GameReview perfect = side(6, 100, 0);
    EXPECT_EQ(*perfect.performanceRating(PieceColor::white), 3100.0);
    EXPECT_EQ(*perfect.estimatedRating(PieceColor::white, 3200, 1.0), 3200);
    const GameReview hopeless = side(6, 0, 1000);
    EXPECT_EQ(*hopeless.performanceRating(PieceColor::white), 100.0);
    EXPECT_EQ(*hopeless.estimatedRating(PieceColor::white, 100, 0.0), 100);
}

TEST(ReviewSummaryTest, ClassificationAndPhaseNames)
{
    // Goes through every classification, so a new one whose name can't be read back fails here.
    for (const C c : allMoveClassifications)
        EXPECT_EQ(moveClassificationFromString(toString(c)), c);
    EXPECT_EQ(toString(C::inaccuracy), "inaccuracy");
    // Names are matched with their exact case, and an unknown name gives an empty result, not a
    // default.
    EXPECT_FALSE(moveClassificationFromString("Blunder"));
    EXPECT_EQ(gamePhaseFromString("middlegame"), GamePhase::middlegame);
    EXPECT_FALSE(gamePhaseFromString("ending"));
}
