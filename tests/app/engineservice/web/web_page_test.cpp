/*
 * Runs the WebAssembly engine in an actual page at three levels: a UCI engine over the host, the
 * engine service with its cache, and a bare worker of the host. The work is asynchronous, so most
 * steps run the event loop until they finish or a limit of one or two minutes passes. Each test
 * has a host, and so a page, of its own.
 */
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_engine_host.h"
#include "app/engineservice/web/web_stockfish_route.h"
#include "app/engineservice/web/web_uci_engine.h"
#include "engine/engine_test_support.h"
#include "../engine_service_fakes.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

// The real WebAssembly engine in a real offscreen page, as the app runs it.
struct WebPageTest : ::testing::Test {
    WebEngineHost host{EngineFiles::defaultDirectory()};

    void SetUp() override
    {
        // Skipping in SetUp keeps the test's body from running too, so the tests need not ask
        // again.
        if (!host.isAvailable())
            GTEST_SKIP() << "the WebAssembly engine is not installed (scripts/setup)";
    }
};

TEST_F(WebPageTest, EngineStartsAndSearches)
{
    WebUCIEngine engine(host, "Stockfish 19");
    // The first start also loads the page and the engine's WebAssembly, hence the long limit.
    auto started = run(engine.start(), std::chrono::seconds(60));
    ASSERT_TRUE(started.finished());
    ASSERT_FALSE(*started.error) << started.error->value().what();
    EXPECT_TRUE(engine.name().startsWith("Stockfish"));
    auto stream = run(engine.search(SearchRequest(gameOf("e4 e5 Nf3"), SearchLimit::makeDepth(8), 2)));
    const Collected got = collect(*stream.value->value(), std::chrono::seconds(60));
    EXPECT_FALSE(got.error);
    ASSERT_TRUE(got.last() && got.last()->move);
    EXPECT_TRUE(gameOf("e4 e5 Nf3").position().isLegal(*got.last()->move));
    EXPECT_FALSE(got.lines().empty());
    // Shut down while the host, a member of the fixture, is still there to pass the command on.
    run(engine.shutdown());
}

TEST_F(WebPageTest, BotGameAndReviewThroughTheService)
{
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    auto candidates = std::make_shared<TestCandidates>(); // no external engine: the web route serves
    candidates->processors = 2;
    WebStockfishRoute route(host);
    // Declared after the cache and the route it uses, so it is destroyed before them.
    EngineService service(candidates, cache, Clock::system());
    service.setWebRoute(&route);

    Game game;
    const auto levels = BotLevel::all();
    for (int ply = 0; ply < 8; ++ply) {
        // The two sides play at different levels through the same bot slot, so the strength asked
        // for changes with every ply.
        const BotStrength strength = levels[std::size_t(ply % 2 == 0 ? 2 : 5)].strength;
        auto move = run(service.botMove(game, strength, Millis(0)), std::chrono::seconds(60));
        ASSERT_TRUE(move.finished());
        ASSERT_TRUE(move.value->value()) << "ply " << ply;
        game.play(*move.value->value());
    }
    EXPECT_TRUE(qobject_cast<WebUCIEngine*>(service.engineInSlot(EngineService::Slot::bot)));

    auto review = run(service.review(game, 8), std::chrono::seconds(120));
    ASSERT_TRUE(review.finished());
    ASSERT_TRUE(review.value->value());
    // One verdict for each of the eight plies played above.
    EXPECT_EQ(review.value->value()->moves.size(), game.moves().size());
    EXPECT_TRUE(qobject_cast<WebUCIEngine*>(service.engineInSlot(EngineService::Slot::analysis)));
    EXPECT_TRUE(cache.evals(game));
    EXPECT_TRUE(cache.meta(game)); // the page's batch reviewer did the work

    // The cache already holds this game from the ask with 8. Asking with 13 must still give a
    // verdict for every move and leave no progress showing.
    auto again = run(service.review(game, 13), std::chrono::seconds(60));
    ASSERT_TRUE(again.finished());
    ASSERT_TRUE(again.value->value());
    EXPECT_EQ(again.value->value()->moves.size(), game.moves().size());
    EXPECT_FALSE(service.reviewProgress());
    run(service.shutdownEngines());
}

TEST_F(WebPageTest, PageCannotLeaveItsFolder)
{
    // Loaded by hand, since no engine object does it here.
    ASSERT_TRUE(run(host.load(), std::chrono::seconds(60)).value->value());
    QStringList lines;
    bool ended = false;
    const auto id = run(host.createWorker([&](const QString& l) { lines.append(l); }, [&] { ended = true; }));
    ASSERT_TRUE(id.value->value());
    const qint64 worker = *id.value->value();
    // Commands are data: a command that tries to break out of its string reaches the engine whole.
    host.send(worker, "\"); Host.terminate(" + QString::number(worker) + "); (\"");
    // A UCI engine answers isready with readyok even after a line it does not understand. The
    // answer therefore shows that the worker outlived the odd command, whose text names this very
    // worker in a terminate call.
    host.send(worker, "isready");
    // Waits about ten seconds at most, 2000 rounds of 5 milliseconds, and stops early if the
    // worker ends, since no answer would come then.
    for (int i = 0; i < 2000 && !lines.contains("readyok") && !ended; ++i)
        drainEvents(), QThread::msleep(5);
    EXPECT_TRUE(lines.contains("readyok"));
    EXPECT_FALSE(ended);
    host.terminate(worker);
}
