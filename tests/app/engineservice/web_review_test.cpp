/*
 * Checks both directions of the review's JSON exchange: WebReview::job turns a game and its cached
 * evaluations into text, and WebReview::parse accepts a result only if it fits the game it is read
 * against. resultText builds a well-formed result, which the tests then spoil or extend through
 * its extra argument. The remaining cases cover how a verdict changes a move's class and how
 * loosely typed brilliance notes are read.
 */
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web_review.h"
#include "engine/review_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// Text that is not a JSON object gives an empty object, so a malformed job fails the checks on its
// keys instead of crashing.
QJsonObject parseObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// One evaluation per position and one kind per move: "e4 e5" gives 3 evaluations and 2 kinds. The
// best move is the first legal one, and a position without legal moves gets none.
QString resultText(const Game& game, QJsonObject extra = {})
{
    QJsonArray evals, kinds;
    for (std::size_t i = 0; i < game.positions().size(); ++i) {
        const auto legal = game.positions()[i].legalMoves();
        QJsonObject e{{"best", QJsonObject{{"cp", 20}}}};
        if (!legal.empty())
            e.insert("bestMove", QString::fromStdString(legal[0].uci()));
        evals.append(e);
    }
    for (std::size_t i = 0; i < game.moves().size(); ++i)
        kinds.append("good");
    QJsonObject root{{"evals", evals}, {"kinds", kinds}};
    // Inserted last, so an extra "kinds" replaces the generated list instead of standing beside
    // it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        root.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(WebReviewJob, FreshAndCachedJobs)
{
    const Game empty;
    const auto fresh = parseObject(WebReview::job(empty, "fast", 3));
    // QJsonObject sorts its keys. Without cached evaluations and meta, neither "evals" nor "meta"
    // is written.
    EXPECT_EQ(fresh.keys(), (QStringList{"fen", "mode", "moves", "workers"}));
    EXPECT_TRUE(fresh.value("moves").toArray().isEmpty());
    EXPECT_EQ(fresh.value("workers").toInt(), 3);

    const Game game = gameOf("Qc7", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1");
    // Qc7 is stalemate, so the second position has nothing to evaluate. Its empty evaluation goes
    // out as null, which keeps the list aligned with the positions.
    const std::vector<PositionEvaluation> cached{{cp(900), uci("c1c7"), cp(800), {}}, ReviewCache::emptyEvaluation()};
    const auto job = parseObject(WebReview::job(game, "deep", 2, cached, QStringLiteral("m\"x")));
    EXPECT_EQ(job.value("moves").toArray(), QJsonArray{"c1c7"});
    EXPECT_EQ(job.value("evals").toArray()[0].toObject(),
              (QJsonObject{{"best", QJsonObject{{"cp", 900}}}, {"bestMove", "c1c7"}, {"second", QJsonObject{{"cp", 800}}}}));
    EXPECT_TRUE(job.value("evals").toArray()[1].isNull());
    // The quote inside the text must be escaped in the job to come back unchanged.
    EXPECT_EQ(job.value("meta").toString(), "m\"x");
    EXPECT_EQ(WebReview::workerCount(1), 1);
    EXPECT_EQ(WebReview::workerCount(3), 2);
    EXPECT_EQ(WebReview::workerCount(16), 4);
}

TEST(WebReviewResult, ShapeMustFitTheGame)
{
    const Game game = gameOf("e4 e5");
    EXPECT_TRUE(WebReview::parse(resultText(game), game));
    EXPECT_FALSE(WebReview::parse(std::nullopt, game));
    EXPECT_FALSE(WebReview::parse(QStringLiteral("[1]"), game));
    // Two evaluations and one kind are too few for this game, and the four and three of the next
    // case too many.
    EXPECT_FALSE(WebReview::parse(resultText(gameOf("e4")), game));
    EXPECT_FALSE(WebReview::parse(resultText(gameOf("e4 e5 Nf3")), game));
    // The count of two is right here, but the number 3 is not a kind.
    EXPECT_FALSE(WebReview::parse(resultText(game, {{"kinds", QJsonArray{"good", 3}}}), game));
    // A game without moves still has one position. Its null is read back as the empty evaluation,
    // the reverse of what job writes.
    const auto noMoves = WebReview::parse(QStringLiteral("{\"evals\":[null],\"kinds\":[]}"), Game());
    ASSERT_TRUE(noMoves);
    EXPECT_EQ(noMoves->evaluations, std::vector<PositionEvaluation>{ReviewCache::emptyEvaluation()});
}

// A verdict can raise good to brilliant or lower brilliant to great, but "blunder" does not touch
// a best move. The unknown word "superb" and an empty verdict leave the class as it was.
TEST(WebReviewResult, ReviewerVerdictsOnlyForBrilliantMoves)
{
    ReviewedMove good;
    good.ply = 0;
    good.classification = MoveClassification::good;
    ReviewedMove brilliant = good;
    brilliant.classification = MoveClassification::brilliant;
    ReviewedMove best = good;
    best.classification = MoveClassification::best;

    EXPECT_EQ(WebReview::applyVerdict(good, {"brilliant"}).classification, MoveClassification::brilliant);
    EXPECT_EQ(WebReview::applyVerdict(brilliant, {"great"}).classification, MoveClassification::great);
    EXPECT_EQ(WebReview::applyVerdict(brilliant, {"superb"}).classification, MoveClassification::brilliant);
    EXPECT_EQ(WebReview::applyVerdict(best, {"blunder"}).classification, MoveClassification::best);
    EXPECT_EQ(WebReview::applyVerdict(good, {}).classification, MoveClassification::good);
}

TEST(WebReviewResult, BrillianceNotesReasonsAndMeta)
{
    const Game game = gameOf("e4 e5");
    // Two notes survive: "+12" is read as 12 and "1" as 1. The next four keys are not whole
    // numbers, and "4" holds a number where an object is needed. 12 lies beyond this two-move
    // game, so keys are not checked against its length.
    QJsonObject notes{
        {"+12", QJsonObject{{"verdict", "yes"}, {"given", 2}, {"depth", 20},
                            {"reasons", QJsonArray{QJsonObject{{"code", "sac"}, {"n", "3"}, {"loss", 5}},
                                                   QJsonObject{{"code", "loss"}, {"loss", 40}}}}}},
        {"1", QJsonObject{{"reasons", QJsonArray{QJsonObject{}, 3}}, {"evalBefore", QJsonObject{{"mate", 2}}}}},
        {"12a", QJsonObject{}},
        {"1.5", QJsonObject{}},
        {"", QJsonObject{}},
        {"++3", QJsonObject{}},
        {"4", 7}};
    const auto result = WebReview::parse(resultText(game, {{"brilliance", notes}, {"meta", "state"}, {"stats", QJsonObject{{"n", 1}}}}), game);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->review.brilliance.size(), 2u);
    const BrillianceNote& twelve = result->review.brilliance.at(12);
    EXPECT_EQ(twelve.verdict, "yes");
    EXPECT_EQ(twelve.depth, 20);
    ASSERT_EQ(twelve.reasons.size(), 2u);
    EXPECT_EQ(twelve.reasons[0].value, std::nullopt); // "n" present but text: no value
    // This reason has no "n", so its loss of 40 becomes the value. The first has a loss of 5 as
    // well, but its unusable "n" rules out that fallback.
    EXPECT_EQ(twelve.reasons[1].value, 40);
    // An object without a code and a bare number are both dropped, while the note itself stays.
    EXPECT_TRUE(result->review.brilliance.at(1).reasons.empty());
    EXPECT_EQ(result->review.brilliance.at(1).evalBefore, mate(2));
    EXPECT_EQ(result->meta, "state");
    EXPECT_TRUE(result->stats);
    // The result carries no line of moves, so parse starts one with the best move.
    EXPECT_EQ(result->evaluations[0].bestMove, result->evaluations[0].pv.front());
}
