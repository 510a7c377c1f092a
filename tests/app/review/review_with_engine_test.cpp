/*
 * Checks the game review screen's controller together with real review sources, not canned
 * answers. The first test runs a short mated game through an in-process engine and then practises
 * the losing move. The second puts several controllers over one engine service and checks which
 * reviews survive when a screen leaves. Reviews run as coroutines, so both tests start a
 * controller and then pump the Qt event loop until a condition holds. Sources, clocks and services
 * are declared before the controllers that point to them, so they are destroyed after them.
 */
#include "app/engineservice/engine_service_fakes.h"
#include "app/engineservice/review_cache.h"
#include "app/review/engine_review_source.h"
#include "app/review/game_review_controller.h"
#include "engine/engine_test_support.h"
#include "board/board_model.h"
#include "engine/game_reviewer.h"
#include "engine/native/native_engine.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// The built-in engine behind the review source interface, at a shallow depth so the test is quick.
class NativeReviewSource final : public ReviewSource {
public:
    static constexpr int depth = 6;

    // The two unnamed arguments are ignored: the depth is the same for each call. The coroutine
    // uses this object's engine and progress after it suspends, so the source must outlive a
    // running review.
    QCoro::Task<std::optional<GameReview>> review(Game game, int, bool) override
    {
        m_progress = 0.0;
        emit reviewProgressChanged();
        // Turns a count into a fraction, so 3 of 7 gives about 0.43. A total of zero is skipped,
        // as the division would give no usable fraction.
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
        // The search ends by depth or after 20 seconds, whichever comes first.
        auto result = co_await GameReviewer::searchWithDeadline(
            &m_engine, SearchRequest(game, SearchLimit::makeDepth(depth), 2), Millis(20000));
        co_return GameReviewer::evaluationFrom(result);
    }
    // Does nothing, so a review started here runs on to its end.
    void cancelReviews() override {}
    [[nodiscard]] std::optional<double> reviewProgress() const override { return m_progress; }
    [[nodiscard]] std::optional<QString> unavailableReason() const override { return std::nullopt; }

private:
    NativeEngine m_engine;
    // Empty until the first review starts, and then holds the last reported fraction, even after
    // the review has ended.
    std::optional<double> m_progress;
};

// Passes white as the colour; a test that needs Black builds its request itself.
ReviewRequest requestFor(const Game& game)
{
    return ReviewRequest::make(game, PlayerSummary(QStringLiteral("Oq"), 0), PlayerSummary(QStringLiteral("Qora"), 0),
                               PieceColor::white, ReviewRequest::Origin::played);
}

// Processes events until the condition holds or the limit passes. The limit is real time, since
// the engines work in real time and a virtual clock would not move by itself. The condition is
// tested once more at the end, so one that came true in the last round still counts.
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
    // Waiting for failure too ends the wait at once when a review fails, and the next line tells
    // the two outcomes apart.
    ASSERT_TRUE(waitFor([&] { return controller.isReviewed() || controller.failed(); }));
    ASSERT_TRUE(controller.isReviewed());
    EXPECT_DOUBLE_EQ(controller.reviewProgress(), 1.0);

    const GameReview& review = *controller.review();
    ASSERT_EQ(review.moves.size(), 7u);
    const ReviewedMove& knight = review.moves[5];
    // Three classes are accepted because the exact one depends on the scores of a shallow search.
    EXPECT_TRUE(knight.classification == MoveClassification::blunder
                || knight.classification == MoveClassification::mistake
                || knight.classification == MoveClassification::miss)
        << toString(knight.classification);
    // Must hold before going on, because the practice below plays this move.
    ASSERT_TRUE(knight.bestMove);
    // The game ends with White giving mate, so the whole bar is White's.
    EXPECT_DOUBLE_EQ(controller.evalBar().value("whiteShare").toDouble(), 1.0);

    controller.beginPractice();
    ASSERT_TRUE(controller.retry());
    // Plies count from zero: e4 is 0, e5 is 1, and so on to Nf6 at 5, the same index as in the
    // list of reviewed moves.
    EXPECT_EQ(controller.retry()->plies.front(), 5);
    EXPECT_EQ(controller.board()->orientation(), PieceColor::black);
    ASSERT_TRUE(controller.board()->tryMove(knight.bestMove->from, knight.bestMove->to));
    EXPECT_EQ(controller.practiceStatus(), GameReviewController::PracticeStatus::right);
}

// Screens over the app's engine service, each with its own source as in the app: a screen that goes
// away (deleted, or told to stop) gives up only its own review. Another screen's review of the same
// game or of another one still gets its answer; a review nobody waits for any more stops.
TEST(ReviewWithEngineTest, ScreenGoingAwayStopsOnlyItsOwnReview)
{
    const Game first = test::gameOf("e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7");
    const Game second = test::gameOf("d4 d5 c4 e6 Nc3 Nf6 Bg5 Be7");
    struct Leaving {
        const char* name;
        // Takes the owning pointer by reference, so one way can destroy the controller while the
        // other leaves it alive but stopped.
        std::function<void(std::unique_ptr<GameReviewController>&)> leave;
    };
    const Leaving ways[] = {
        {"deleted", [](auto& controller) { controller.reset(); }},
        {"stopped", [](auto& controller) { controller->stop(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets a new directory, cache and service, so reviews stored in the first round
        // cannot answer the second.
        QTemporaryDir dir;
        ReviewCache cache(dir.filePath("reviews.json"));
        test::VirtualClock clock;
        EngineService service(std::make_shared<test::TestCandidates>(), cache, Clock::system());
        service.setReviewModeReader([] { return QStringLiteral("fast"); });
        const auto screen = [&](const Game& game, EngineReviewSource& source) {
            return std::make_unique<GameReviewController>(requestFor(game), std::nullopt, &source, clock,
                                                          [](SoundEffect, double) {});
        };
        EngineReviewSource oldSource(service), sameSource(service), otherSource(service);
        auto old = screen(first, oldSource);
        auto same = screen(first, sameSource);
        auto other = screen(second, otherSource);
        old->start();
        same->start();
        other->start();
        // Three screens but two games: the two screens on the first game share one review.
        ASSERT_EQ(service.reviewsInFlight(), 2);

        // The old screen leaves while its review is shared, so that review has to go on for the
        // other screen.
        way.leave(old);
        ASSERT_TRUE(waitFor([&] { return (same->isReviewed() || same->failed()) && (other->isReviewed() || other->failed()); }));
        EXPECT_TRUE(same->isReviewed());
        EXPECT_TRUE(other->isReviewed());
        // The result is not checked here because the next line reports the actual count if the
        // wait runs out.
        waitFor([&] { return service.reviewsInFlight() == 0; });
        EXPECT_EQ(service.reviewsInFlight(), 0);

        // Alone on its review, a screen that goes stops it.
        EngineReviewSource loneSource(service);
        // A game not used above, so no earlier review can answer it and a new one must start.
        auto lone = screen(test::gameOf("c4 e5 Nc3 Nf6 g3 d5"), loneSource);
        lone->start();
        ASSERT_EQ(service.reviewsInFlight(), 1);
        way.leave(lone);
        EXPECT_TRUE(waitFor([&] { return service.reviewsInFlight() == 0 && !service.reviewProgress(); }));
        // Shuts the engines down while the service and its cache still exist.
        test::run(service.shutdownEngines());
    }
}
