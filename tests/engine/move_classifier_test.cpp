#include "core/game.h"
#include "engine/game_reviewer.h"
#include "engine/move_classifier.h"
#include "engine/sacrifice.h"
#include "review_test_support.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using C = MoveClassification;

namespace {

PositionEvaluation eval(EngineScore best, std::optional<Move> bestMove = std::nullopt,
                        std::optional<EngineScore> secondBest = std::nullopt)
{
    PositionEvaluation e;
    e.best = best;
    e.bestMove = bestMove;
    e.secondBest = secondBest;
    if (bestMove)
        e.pv = {*bestMove};
    return e;
}

// One move from the position; the second evaluation is given from the mover's view for readability.
ReviewedMove single(const Game& game, const PositionEvaluation& before, EngineScore afterForMover,
                    const MoveClassifier::Thresholds& t = MoveClassifier::Thresholds::standard())
{
    PositionEvaluation after = eval(afterForMover.negated(), Move{});
    return MoveClassifier::classify(game, {before, after}, t).moves.at(0);
}

} // namespace

TEST(MoveClassifierTest, AccuracyForLoss)
{
    const std::vector<std::pair<double, double>> cases{{0, 99.9999}, {10, 63.582619307109724}, {50, 8.530271914344398},
                                                       {100, 0.0}, {-50, 100.0}};
    for (const auto& [loss, expected] : cases)
        EXPECT_NEAR(MoveClassifier::accuracy(loss), expected, 1e-9) << loss;
    EXPECT_NEAR(cp(100).winPercent(), 59.10258971916128, 1e-9);
    EXPECT_NEAR(cp(-1000).winPercent(), 2.4552563658567763, 1e-9);
    EXPECT_EQ(mate(0).winPercent(), 0.0);
}

TEST(MoveClassifierTest, ThresholdsStandard)
{
    const auto& t = MoveClassifier::Thresholds::standard();
    EXPECT_EQ(t, MoveClassifier::Thresholds{});
    EXPECT_EQ(t.excellent, 2.0);
    EXPECT_EQ(t.mistake, 20.0);
    EXPECT_EQ(t.sacrifice, 2);
    EXPECT_EQ(t.brilliantMaxAlternative, 90.0);
}

TEST(MoveClassifierTest, LossBands)
{
    // Na3 is never a book move; the engine preferred e4.
    const Game game = gameOf("Na3");
    const auto before = eval(cp(0), uci("e2e4"), cp(-10));
    const std::vector<std::pair<int, C>> cases{{0, C::best},          {-3, C::excellent},  {-20, C::excellent},
                                               {-30, C::good},        {-60, C::inaccuracy}, {-100, C::inaccuracy},
                                               {-120, C::mistake},    {-200, C::mistake},   {-300, C::blunder},
                                               {100, C::best}};
    for (const auto& [after, expected] : cases) {
        const ReviewedMove m = single(game, before, cp(after));
        EXPECT_EQ(m.classification, expected) << after;
        EXPECT_NEAR(m.accuracy, MoveClassifier::accuracy(m.winDrop()), 1e-12);
        EXPECT_EQ(m.centipawnLoss, std::max(0, -after));
    }

    // Bounds are inclusive.
    const double loss = 50.0 - cp(-30).winPercent();
    MoveClassifier::Thresholds t;
    t.excellent = loss;
    EXPECT_EQ(single(game, before, cp(-30), t).classification, C::excellent);
    t.excellent = loss - 1e-9;
    t.good = loss;
    EXPECT_EQ(single(game, before, cp(-30), t).classification, C::good);
    t.good = loss - 1e-9;
    t.inaccuracy = loss;
    EXPECT_EQ(single(game, before, cp(-30), t).classification, C::inaccuracy);
    t.inaccuracy = loss - 1e-9;
    t.mistake = loss;
    EXPECT_EQ(single(game, before, cp(-30), t).classification, C::mistake);
    t.mistake = loss - 1e-9;
    EXPECT_EQ(single(game, before, cp(-30), t).classification, C::blunder);
}

TEST(MoveClassifierTest, EngineBestMoveIsGreatOrBest)
{
    const Game game = gameOf("Na3");
    const Move played = uci("b1a3");
    // Whatever the loss, the engine's own choice is never judged by it.
    EXPECT_EQ(single(game, eval(cp(0), played, cp(-300)), cp(-300)).classification, C::great);
    EXPECT_EQ(single(game, eval(cp(0), played, cp(-30)), cp(-300)).classification, C::best);
    EXPECT_EQ(single(game, eval(cp(0), played), cp(0)).classification, C::best);
    EXPECT_EQ(single(game, eval(cp(1000), played, cp(-300)), cp(1000)).classification, C::best); // 97+ already

    // Recapturing on the spot is best, not great.
    const Game trade = gameOf("exd5 Qxd5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2");
    std::vector<PositionEvaluation> evals(3, eval(cp(0)));
    evals[1] = eval(cp(0), uci("d8d5"), cp(-500));
    EXPECT_EQ(MoveClassifier::classify(trade, evals).moves[1].classification, C::best);
}

TEST(MoveClassifierTest, BookForcedAndMate)
{
    // Book even when the engine hates it; loss and phase still computed.
    const Game book = gameOf("e4 e5");
    const GameReview r = MoveClassifier::classify(book, {eval(cp(0)), eval(cp(900)), eval(cp(0))});
    EXPECT_EQ(r.moves[0].classification, C::book);
    EXPECT_GT(r.moves[0].winDrop(), 40);
    EXPECT_LT(r.moves[0].accuracy, 15);
    EXPECT_EQ(r.moves[0].phase, GamePhase::opening);
    ASSERT_TRUE(r.moves[0].opening);
    EXPECT_EQ(r.moves[0].opening, OpeningBook::shared().opening({"e4"}));
    EXPECT_EQ(r.opening, OpeningBook::shared().opening({"e4", "e5"}));

    // The only legal move is forced even when it loses everything.
    const Game forced = gameOf("Kxb2", "k7/8/8/8/8/8/1q6/K7 w - - 0 1");
    EXPECT_EQ(single(forced, eval(cp(0), uci("a1a2")), mate(-1)).classification, C::forced);

    // Mate gives 100 whatever the list says about the final position.
    const Game mated = gameOf("f3 e5 g4 Qh4#");
    const GameReview m = MoveClassifier::classify(mated, std::vector<PositionEvaluation>(5, eval(cp(0))));
    EXPECT_EQ(m.moves[3].winAfter, 100.0);
    EXPECT_EQ(m.moves[3].whiteScoreAfter, mate(-1));
    EXPECT_FALSE(m.moves[3].opening);
}

TEST(MoveClassifierTest, MissAfterTheOpponentsError)
{
    const Game game = gameOf("Na3 e5 Nb1");
    std::vector<PositionEvaluation> evals{eval(cp(0), uci("e2e4")), eval(cp(600), uci("d7d5")),
                                          eval(cp(100), uci("d2d4")), eval(cp(0))};
    const GameReview r = MoveClassifier::classify(game, evals);
    EXPECT_EQ(r.moves[0].classification, C::blunder);
    EXPECT_NEAR(r.moves[1].winBefore, cp(600).winPercent(), 1e-12);
    EXPECT_EQ(r.moves[1].classification, C::miss);
    // winAfter must drop below 70: 71.5 from the mover's view is a plain mistake.
    evals[2] = eval(cp(-250), uci("d2d4"));
    EXPECT_EQ(MoveClassifier::classify(game, evals).moves[1].classification, C::mistake);
    // After a sound first move the same drop is a blunder.
    evals[0] = eval(cp(-600), uci("e2e4"));
    evals[2] = eval(cp(100), uci("d2d4"));
    const GameReview sound = MoveClassifier::classify(game, evals);
    EXPECT_EQ(sound.moves[0].classification, C::best);
    EXPECT_EQ(sound.moves[1].classification, C::blunder);
    // The first move never is a miss.
    EXPECT_EQ(single(gameOf("Na3"), eval(cp(300), uci("e2e4")), cp(100)).classification, C::mistake);
}

TEST(MoveClassifierTest, MoveDetails)
{
    const Game game = gameOf("Na3 e5");
    std::vector<PositionEvaluation> evals{eval(mate(3), uci("e2e4")), eval(cp(5000), uci("a1a2")), eval(mate(0))};
    const GameReview r = MoveClassifier::classify(game, evals);
    EXPECT_EQ(r.moves[0].bestSAN, "e4");
    EXPECT_FALSE(r.moves[1].bestSAN); // a1a2 is not a move for Black here
    EXPECT_EQ(r.moves[0].centipawnLoss, 1000); // mate clips to 1000, -5000 to -1000: 2000 kept at 1000
    EXPECT_EQ(r.moves[0].whiteScoreAfter, cp(-5000));
    EXPECT_EQ(r.moves[1].whiteScoreAfter, mate(0));
    EXPECT_EQ(r.moves[1].color, PieceColor::black);
    EXPECT_EQ(r.moves[1].san, "e5");
    EXPECT_EQ(r.moves[1].ply, 1);
    EXPECT_EQ(r.initialWhiteScore, mate(3));

    const Game blackFirst = gameOf("e5", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(MoveClassifier::classify(blackFirst, {eval(cp(30)), eval(cp(0))}).initialWhiteScore, cp(-30));
    EXPECT_EQ(MoveClassifier::classify(Game(), {}).initialWhiteScore, cp(0));
    EXPECT_TRUE(MoveClassifier::classify(Game(), {eval(cp(10))}).moves.empty());
}

TEST(MoveClassifierTest, MismatchedEvaluationsCountAsMissing)
{
    const Game game = gameOf("Na3 e5 Nb1");
    const GameReview missing = MoveClassifier::classify(game, std::vector<PositionEvaluation>(4, eval(cp(0))));
    for (const auto& wrong : {std::vector<PositionEvaluation>{}, std::vector<PositionEvaluation>(2, eval(cp(900))),
                              std::vector<PositionEvaluation>(9, eval(cp(900)))}) {
        const GameReview r = MoveClassifier::classify(game, wrong);
        EXPECT_EQ(r.moves.size(), 3u);
        EXPECT_EQ(r, missing);
    }
}

TEST(MoveClassifierTest, GamePhases)
{
    const Position start;
    EXPECT_EQ(gamePhaseOf(start, 0, true), GamePhase::opening);
    EXPECT_EQ(gamePhaseOf(start, 19, false), GamePhase::opening);
    EXPECT_EQ(gamePhaseOf(start, 20, false), GamePhase::middlegame);
    EXPECT_EQ(gamePhaseOf(start, 40, true), GamePhase::opening);
    // Queens and a rook each gone: 34.
    const Position light = Position::fromFen("r1b1kbn1/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1B1KBN1 w - - 0 1");
    EXPECT_EQ(gamePhaseOf(light, 4, false), GamePhase::middlegame);
    EXPECT_EQ(gamePhaseOf(light, 4, true), GamePhase::opening);
    // Two rooks against two rooks and a bishop: 23.
    const Position ending = Position::fromFen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R1B1K2R w - - 0 1");
    EXPECT_EQ(gamePhaseOf(ending, 0, true), GamePhase::endgame);
}

TEST(MoveClassifierTest, TerminalPositions)
{
    EXPECT_EQ(PositionEvaluation::terminal(gameOf("f3 e5 g4 Qh4#").position())->best, mate(0));
    const auto stalemate = PositionEvaluation::terminal(Position::fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    ASSERT_TRUE(stalemate);
    EXPECT_EQ(*stalemate, eval(cp(0)));
    EXPECT_EQ(PositionEvaluation::terminal(Position::fromFen("7k/8/6K1/8/8/8/8/8 w - - 0 1"))->best, cp(0));
    EXPECT_FALSE(PositionEvaluation::terminal(Position()));
}

TEST(MoveClassifierTest, ReviewLastMove)
{
    EXPECT_FALSE(GameReviewer::reviewLastMove(Game(), eval(cp(0)), eval(cp(0))));
    const auto one = GameReviewer::reviewLastMove(gameOf("Nh3"), eval(cp(0), uci("e2e4")), eval(cp(200)));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->classification, C::mistake);
    EXPECT_EQ(one->bestSAN, "e4");
    EXPECT_NEAR(one->winBefore, 50.0, 1e-12);

    // Earlier moves are judged against placeholders: against 0.00, 1...e5 looks like a blunder, so the
    // last move's drop counts as a miss.
    const auto later = GameReviewer::reviewLastMove(gameOf("Na3 e5 Nb1"), eval(cp(300), uci("d2d4")), eval(cp(100)));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->ply, 2);
    EXPECT_EQ(later->classification, C::miss);
}

TEST(MoveClassifierTest, BrilliantNeedsASoundSacrifice)
{
    // Ne5 gives the knight to ...dxe5; with the engine's blessing it is brilliant.
    const std::string fen = "4k3/8/3p4/8/8/5N2/8/4K3 w - - 0 1";
    const Game game = gameOf("Ne5", fen);
    const auto before = eval(cp(100), uci("f3e5"), cp(50));
    const auto after = eval(cp(-100), uci("d6e5"));
    EXPECT_EQ(MoveClassifier::classify(game, {before, after}).moves[0].classification, C::brilliant);

    // Not when the mover is behind after the sacrifice: 1.00 - 2 material - ... fails the compensation.
    EXPECT_NE(MoveClassifier::classify(game, {eval(cp(-60), uci("f3e5"), cp(-400)), eval(cp(60), uci("d6e5"))})
                  .moves[0].classification,
              C::brilliant);
    // Not when the alternative already won easily.
    EXPECT_EQ(MoveClassifier::classify(game, {eval(cp(100), uci("f3e5"), cp(900)), after}).moves[0].classification,
              C::best);
    // Not without an engine answer after the move.
    EXPECT_NE(MoveClassifier::classify(game, {before, eval(cp(-100))}).moves[0].classification, C::brilliant);
}

TEST(SacrificeTest, CaptureSearch)
{
    // Queen takes a loose pawn.
    EXPECT_EQ(MoveClassifier::captureSearch(Position::fromFen("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1"), 0), 1);
    // Checkmated side: -100 when looking ahead, 0 at depth 0.
    const Position mated = gameOf("f3 e5 g4 Qh4#").position();
    EXPECT_EQ(MoveClassifier::captureSearch(mated, 1), -100);
    EXPECT_EQ(MoveClassifier::captureSearch(mated, 0), 0);
    // In check with only a quiet evasion: it is tried at depth 1.
    EXPECT_EQ(MoveClassifier::captureSearch(Position::fromFen("4k3/8/8/8/8/8/8/r3K3 w - - 0 1"), 1), 0);
    // Knight takes a pawn defended by a pawn: loses 2 statically.
    EXPECT_EQ(MoveClassifier::captureSearch(Position::fromFen("4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1"), 0), 0);

    const auto winning = MoveClassifier::winningCaptures(Position::fromFen("4k3/8/2p5/3p4/r7/4N3/8/R3K3 w - - 0 1"));
    EXPECT_EQ(winning, (MoveClassifier::SquareValues{{*Square::fromName("a4"), 5}}));
}

TEST(SacrificeTest, SacrificedMaterial)
{
    const auto sacrificed = [](const Game& game, std::size_t ply) {
        const Move m = game.moves()[ply];
        return MoveClassifier::sacrificedMaterial(game.positions(), ply, m.from, m.to, m.promotion, false, 2);
    };
    // A knight left to a pawn, when a quiet move would keep it, is a sacrifice of 3.
    EXPECT_EQ(sacrificed(gameOf("Ne5", "4k3/8/3p4/8/8/5N2/8/4K3 w - - 0 1"), 0), 3);
    EXPECT_EQ(sacrificed(gameOf("Nd4", "4k3/8/3p4/8/8/5N2/8/4K3 w - - 0 1"), 0), 0);
    // Taking a knight with a rook that then falls to a pawn: 3 taken, 5 lost.
    EXPECT_EQ(sacrificed(gameOf("Rxe5", "4k3/8/3p4/4n3/8/8/8/4RK2 w - - 0 1"), 0), 2);
    // Taking more than is lost is never a sacrifice.
    EXPECT_EQ(sacrificed(gameOf("Nxe5", "4k3/8/3p4/4q3/8/5N2/8/4K3 w - - 0 1"), 0), -6);
    // A pinned knight hangs whatever the king does: no move gives up more than any other.
    EXPECT_EQ(sacrificed(gameOf("Kf1", "4r2k/8/8/8/8/5p2/4N3/4K3 w - - 0 1"), 0), 0);
    // The knight already hung before Black's last move: not counted again.
    EXPECT_EQ(sacrificed(gameOf("Kh8 Kd1", "6k1/8/3p4/4N3/8/8/8/4K3 b - - 0 1"), 1), 0);
}
