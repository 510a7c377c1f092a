#include "app/review/game_review_controller.h"
#include "board/board_model.h"
#include "engine/game_reviewer.h"
#include "engine/native/native_engine.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// The built-in engine behind the review source interface, at a shallow depth so the test is quick.
class NativeReviewSource final : public ReviewSource {
public:
    static constexpr int depth = 6;

    QCoro::Task<std::optional<GameReview>> review(Game game, int, bool) override
    {
        m_progress = 0.0;
        emit reviewProgressChanged();
        GameReviewer::Progress progress = [this](int done, int total) {
            if (total > 0) {
                m_progress = double(done) / total;
                emit reviewProgressChanged();
            }
        };
        GameReview review = co_await GameReviewer::reviewAndClassify(std::move(game), m_engine,
                                                                     SearchLimit::makeDepth(depth), progress);
        co_return review;
    }
    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int) override
    {
        auto result = co_await GameReviewer::searchWithDeadline(
            &m_engine, SearchRequest(game, SearchLimit::makeDepth(depth), 2), Millis(20000));
        co_return GameReviewer::evaluationFrom(result);
    }
    void cancelReviews() override {}
    [[nodiscard]] std::optional<double> reviewProgress() const override { return m_progress; }
    [[nodiscard]] std::optional<QString> unavailableReason() const override { return std::nullopt; }

private:
    NativeEngine m_engine;
    std::optional<double> m_progress;
};

bool waitFor(const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// The scholar's mate reviewed by the built-in engine: Black's ...Nf6 lets the mate in, and the
// practice of the Black user's mistakes accepts the engine's own better move.
TEST(ReviewWithEngineTest, ReviewsAShortGameAndPractisesItsMistake)
{
    Game game;
    for (const char* san : {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"})
        game.playSan(san);
    NativeReviewSource source;
    test::VirtualClock clock;
    GameReviewController controller(
        ReviewRequest::make(game, PlayerSummary(QStringLiteral("Oq"), 0), PlayerSummary(QStringLiteral("Qora"), 0),
                            PieceColor::black, ReviewRequest::Origin::played),
        std::nullopt, &source, clock, [](SoundEffect, double) {});
    controller.start();
    ASSERT_TRUE(waitFor([&] { return controller.isReviewed() || controller.failed(); }));
    ASSERT_TRUE(controller.isReviewed());
    EXPECT_DOUBLE_EQ(controller.reviewProgress(), 1.0);

    const GameReview& review = *controller.review();
    ASSERT_EQ(review.moves.size(), 7u);
    const ReviewedMove& knight = review.moves[5];
    EXPECT_TRUE(knight.classification == MoveClassification::blunder
                || knight.classification == MoveClassification::mistake
                || knight.classification == MoveClassification::miss)
        << toString(knight.classification);
    ASSERT_TRUE(knight.bestMove);
    EXPECT_DOUBLE_EQ(controller.evalBar().value("whiteShare").toDouble(), 1.0);

    controller.beginPractice();
    ASSERT_TRUE(controller.retry());
    EXPECT_EQ(controller.retry()->plies.front(), 5);
    EXPECT_EQ(controller.board()->orientation(), PieceColor::black);
    ASSERT_TRUE(controller.board()->tryMove(knight.bestMove->from, knight.bestMove->to));
    EXPECT_EQ(controller.practiceStatus(), GameReviewController::PracticeStatus::right);
}
