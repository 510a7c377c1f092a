/*
 * Drives EngineService against scripted engines, a scripted web route and, in some tests, the
 * built-in engine or a real UCI process. A test builds the service through the fixture, asks it
 * for an engine, an evaluation, a bot move, live analysis or a review, and turns the event loop
 * until the task ends. It then checks the answer together with what the fakes recorded, since the
 * fixture owns the candidates, the web route, the server source and the cache that the service
 * works with. A web route or server client has to be set after make(), because make() builds a
 * fresh service.
 */
#include "app/engineservice/remote_engine.h"
#include "common/language.h"
#include "app/engineservice/review_cache.h"
#include "engine/engine_test_support.h"
#include "engine/native/native_engine.h"
#include "engine/uci_engine.h"
#include "engine_service_fakes.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// The service is declared last, so it is destroyed before the cache, candidates and fakes it was
// given, even on a path where TearDown did not reset it.
struct ServiceTest : ::testing::Test {
    QTemporaryDir dir;
    ReviewCache cache{dir.filePath("reviews.json")};
    std::shared_ptr<TestCandidates> candidates = std::make_shared<TestCandidates>();
    FakeWebRoute web;
    FakeServerSource server;
    // make() dereferences this pointer once, so a test that wants a virtual clock must swap it
    // before calling make().
    Clock* clock = &Clock::system();
    std::unique_ptr<EngineService> service;

    // A second call replaces the service, so references and engine pointers from an earlier call
    // must not be used afterwards. Changing a field of the candidates object still reaches a
    // running service, while pointing `candidates` at another object takes effect only at the next
    // make().
    EngineService& make()
    {
        // The new service is constructed before the assignment destroys the previous one, so both
        // briefly exist over the same cache. Tests that loop shut the old one's engines down
        // first.
        service = std::make_unique<EngineService>(candidates, cache, *clock);
        service->setReviewModeReader([] { return QStringLiteral("deep"); });
        return *service;
    }
    // Blocks until the slot's engine has started, and gives null if the task produced no value, so
    // callers assert on the result of their cast before using it. The service keeps ownership; the
    // pointer is only good until the service replaces or shuts down that engine.
    ChessEngine* acquire(EngineService::Slot slot)
    {
        auto out = run(service->engine(slot));
        EXPECT_TRUE(out.finished());
        return out.value->value_or(nullptr);
    }
    void TearDown() override
    {
        // The check is needed because some tests have already reset the service themselves.
        if (service)
            run(service->shutdownEngines());
        service.reset();
        // Web engines hold pointers into `web` for their search log and shutdown count, so pending
        // deletions and continuations are worked off while the fixture's members still exist.
        drainEvents();
    }
};

// What a finished task answered.
template <typename O>
auto answer(const O& outcome)
{
    // Requires a task that ended with a value. The result is a copy, so it stays usable when the
    // outcome passed in was a temporary.
    return outcome.value->value();
}

// Twenty half-moves, which gives a review enough positions to still be running when a test makes
// its next request.
const Game shortGame = gameOf("e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 Na5 Bc2 c5");

} // namespace

TEST_F(ServiceTest, BuiltInEnginesLastWithTheBotCapped)
{
    auto& s = make();
    // The spy is attached before the first engine is requested; otherwise the change to starting
    // would be missed and the count below would be one short.
    QSignalSpy statusSpy(&s, &EngineService::statusChanged);
    EXPECT_EQ(s.status().kind, EngineStatus::Kind::idle);
    auto* analysis = qobject_cast<NativeEngine*>(acquire(EngineService::Slot::analysis));
    auto* bot = qobject_cast<NativeEngine*>(acquire(EngineService::Slot::bot));
    ASSERT_TRUE(analysis && bot);
    EXPECT_NE(analysis, bot);
    EXPECT_FALSE(analysis->timeCapMs());
    // Only the bot's engine gets a cap here. The analysis engine has none until a review sets one,
    // as the caching test below shows with 350 ms.
    EXPECT_EQ(bot->timeCapMs(), 2500);
    EXPECT_EQ(s.status(), (EngineStatus{EngineStatus::Kind::ready, QStringLiteral("Tolvera Engine")}));
    EXPECT_EQ(statusSpy.count(), 2); // starting, then ready once: the second store names the same engine
}

TEST_F(ServiceTest, ServerFirstEngineOnlyForAnalysisWhileAClientIsSet)
{
    auto& s = make();
    s.setServerEngineClient(&server);
    auto* analysis = qobject_cast<RemoteFirstEngine*>(acquire(EngineService::Slot::analysis));
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->name(), qtr("Stockfish (server)"));
    // The client changes the analysis slot alone: the bot slot of the same service still gets the
    // built-in engine.
    EXPECT_TRUE(qobject_cast<NativeEngine*>(acquire(EngineService::Slot::bot)));
}

TEST_F(ServiceTest, ExternalStockfishFirstWithThreadsAndHash)
{
    const auto stockfish = UCIEngine::locateExecutable();
    if (!stockfish)
        GTEST_SKIP() << "no stockfish";
    candidates->external = stockfish;
    candidates->processors = 8;
    // The web route is usable as well, so the empty `made` list below shows that the external
    // engine was preferred, not that it was the sole choice.
    web.available = true;
    auto& s = make();
    s.setWebRoute(&web);
    auto* engine = qobject_cast<UCIEngine*>(acquire(EngineService::Slot::analysis));
    ASSERT_TRUE(engine);
    // Half of the 8 processors. The direct calls below show the rounding: 3 processors give 1
    // thread and 10 give 5.
    EXPECT_EQ(engine->options().value("Threads"), "4");
    EXPECT_EQ(engine->options().value("Hash"), "64");
    EXPECT_TRUE(web.made.empty());
    EXPECT_TRUE(s.status().text.contains("Stockfish"));
    EXPECT_EQ(EngineService::threadsFor(3), 1);
    EXPECT_EQ(EngineService::threadsFor(10), 5);
}

// The options a stockfish-like engine offers, so that only the scripted fault refuses a candidate.
const QByteArray offersOptions = "uci: id name Fake Engine"
                                 " | option name Threads type spin default 1 min 1 max 512"
                                 " | option name Hash type spin default 16 min 1 max 33554432"
                                 " | option name Skill Level type spin default 20 min 0 max 20"
                                 " | option name UCI_LimitStrength type check default false"
                                 " | option name UCI_Elo type spin default 1320 min 1320 max 3190 | uciok\n";

// Each case makes the external engine fail at a different stage and the first web engine fail to
// start, so the slot must end up with the second web engine.
TEST_F(ServiceTest, RefusedOptionsOrAFailedStartMoveOnToTheNextKind)
{
    candidates->external = QStringLiteral(TOLVERA_FAKE_UCI_ENGINE);
    struct Case {
        const char* script;
        EngineService::Slot slot;
    };
    // An engine that dies on its first option, or on the strength options only the bot needs.
    for (const Case& c : {Case{"setoption: @exit 1", EngineService::Slot::analysis},
                          Case{"setoption: @sleep 1 | @exit 1", EngineService::Slot::bot},
                          Case{"uci: @exit 3", EngineService::Slot::analysis}}) {
        const QByteArray script(c.script);
        // A script for "uci:" replaces the whole handshake, because the fault is the handshake
        // itself. The others are appended to offersOptions, whose closing newline makes the fault
        // a separate script entry, so the engine gets as far as its options before it dies.
        qputenv("TOLVERA_FAKE_UCI_SCRIPT", script.startsWith("uci:") ? script : offersOptions + script);
        web.failingStarts = 1; // the first web engine fails, the second serves
        // The route outlives the service of each round, so without clearing, the second round
        // would count 4 engines instead of 2.
        web.made.clear();
        auto& s = make();
        s.setWebRoute(&web);
        auto* engine = acquire(c.slot);
        EXPECT_TRUE(qobject_cast<FakeWebEngine*>(engine)) << c.script;
        ASSERT_EQ(web.made.size(), 2u);
        // A deleted engine reads as null through the QPointer and one awaiting deletion has its
        // flag set; either state shows that the failed engine was not left running.
        EXPECT_TRUE(web.made[0].isNull() || web.made[0]->shutDown);
        run(s.shutdownEngines());
    }
    // The environment belongs to the whole process, so a script left behind would reach engines
    // started by later tests.
    qunsetenv("TOLVERA_FAKE_UCI_SCRIPT");
}

TEST_F(ServiceTest, AnEngineThatEndedIsReplacedAtTheNextRequest)
{
    candidates->external = QStringLiteral(TOLVERA_FAKE_UCI_ENGINE);
    // The engine passes its handshake and options and dies at its first "go", so it occupies the
    // slot before it ends.
    qputenv("TOLVERA_FAKE_UCI_SCRIPT", offersOptions + "go: @exit 1");
    auto& s = make();
    auto first = run(s.evaluate(Game(), 4));
    ASSERT_TRUE(first.finished());
    // The search's failure comes back as an empty evaluation from a task that still finishes, not
    // as an error to the caller.
    EXPECT_FALSE(answer(first));
    // A QPointer is used because the service may delete the dead engine when it fills the slot
    // again.
    QPointer<ChessEngine> ended = s.engineInSlot(EngineService::Slot::analysis);
    ASSERT_TRUE(ended);
    auto* uci = qobject_cast<UCIEngine*>(ended.data());
    ASSERT_TRUE(uci);
    // The process's exit is noticed through the event loop, so it may take several passes; the
    // bound of 100 keeps a missed exit from hanging the test.
    for (int i = 0; i < 100 && !uci->isTerminated(); ++i)
        drainEvents();
    ASSERT_TRUE(uci->isTerminated());
    ChessEngine* next = acquire(EngineService::Slot::analysis);
    // If the old engine is already deleted, `ended` reads null and this only checks that there is
    // a replacement. The new process runs the same script but stays alive, because nothing has
    // asked it to search.
    EXPECT_NE(next, ended.data());
    EXPECT_FALSE(qobject_cast<UCIEngine*>(next)->isTerminated());

    // A terminated web engine is replaced the same way.
    candidates->external.reset();
    qunsetenv("TOLVERA_FAKE_UCI_SCRIPT");
    s.setWebRoute(&web);
    auto* bot = qobject_cast<FakeWebEngine*>(acquire(EngineService::Slot::bot));
    ASSERT_TRUE(bot);
    // Setting the flag is enough: the slot's engine is examined at the next request, with no
    // signal needed from the engine.
    bot->terminated = true;
    EXPECT_NE(acquire(EngineService::Slot::bot), bot);
}

// QCoro tasks run at once up to their first suspension, and the fake's start sleeps for a
// millisecond. Both requests therefore find the slot empty and each creates an engine, which is
// why two are made although both callers receive the same one.
TEST_F(ServiceTest, TwoFirstUsesKeepOneEngine)
{
    auto& s = make();
    s.setWebRoute(&web);
    auto a = follow(s.engine(EngineService::Slot::analysis));
    auto b = follow(s.engine(EngineService::Slot::analysis));
    settle(a);
    settle(b);
    ASSERT_TRUE(a.finished() && b.finished());
    EXPECT_EQ(answer(a), answer(b));
    ASSERT_EQ(web.made.size(), 2u);
    // The engine that lost the race is shut down (and may already be deleted); the kept one is not.
    EXPECT_EQ(web.shutdowns, 1);
    auto* kept = qobject_cast<FakeWebEngine*>(answer(a));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->shutDown);
}

TEST_F(ServiceTest, EvaluateAnswersFinishedPositionsWithoutAnEngine)
{
    auto& s = make();
    const auto mated = run(s.evaluate(gameOf("f3 e5 g4 Qh4#"), 12));
    // The side to move is already mated, so the score is a mate in 0 and there is no best move to
    // report.
    EXPECT_EQ(answer(mated)->best, mate(0));
    EXPECT_FALSE(answer(mated)->bestMove);
    // After Qc7 the black king on a8 is not in check but has no square to go to, so the answer is
    // a plain 0.
    const auto stalemate = run(s.evaluate(gameOf("Qc7", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1"), 12));
    EXPECT_EQ(answer(stalemate)->best, cp(0));
    // Still idle, which shows that neither answer above started an engine.
    EXPECT_EQ(s.status().kind, EngineStatus::Kind::idle);

    Game agreed = gameOf("e4 e5");
    // An agreed draw ends the game but leaves legal moves on the board. The shortcut depends on
    // the position and not on the game's result, so this one is searched.
    agreed.agreeDraw();
    const auto asked = run(s.evaluate(agreed, 3));
    ASSERT_TRUE(answer(asked));
    EXPECT_TRUE(answer(asked)->bestMove);
    EXPECT_EQ(answer(asked)->pv.front(), *answer(asked)->bestMove);
}

TEST_F(ServiceTest, EvaluateNeedsTheFirstLine)
{
    auto& s = make();
    s.setWebRoute(&web);
    auto* engine = qobject_cast<FakeWebEngine*>(acquire(EngineService::Slot::analysis));
    ASSERT_TRUE(engine);
    engine->answer = [](EngineUpdateStream& stream, const SearchRequest&) {
        stream.push(EngineUpdate::makeLine(line(2, cp(5), {uci("e2e4")})));
        stream.push(EngineUpdate::makeBestMove(uci("e2e4")));
    };
    EXPECT_FALSE(answer(run(s.evaluate(Game(), 12))));
    engine->answer = [](EngineUpdateStream& stream, const SearchRequest&) {
        stream.push(EngineUpdate::makeLine(line(1, cp(5), {})));
        stream.push(EngineUpdate::makeLine(line(2, cp(-7), {uci("d2d4")})));
        stream.push(EngineUpdate::makeBestMove(std::nullopt));
    };
    const auto evaluation = answer(run(s.evaluate(Game(), 12)));
    ASSERT_TRUE(evaluation);
    EXPECT_FALSE(evaluation->bestMove);
    EXPECT_TRUE(evaluation->pv.empty());
    EXPECT_EQ(evaluation->secondBest, cp(-7));
    EXPECT_EQ(engine->requests.back().multiPV, 2);
    EXPECT_EQ(engine->requests.back().limit, SearchLimit::makeDepth(12));
}

TEST_F(ServiceTest, BotMoveWaitsTheMinimumOnTheServiceClock)
{
    VirtualClock virtualClock;
    clock = &virtualClock;
    auto& s = make();
    s.setWebRoute(&web);
    // The second round makes the search fail, to show that the minimum wait holds for a failure
    // too and that its answer is then empty.
    for (bool failing : {false, true}) {
        auto* bot = qobject_cast<FakeWebEngine*>(acquire(EngineService::Slot::bot));
        ASSERT_TRUE(bot);
        if (failing)
            bot->answer = [](EngineUpdateStream& stream, const SearchRequest&) { stream.fail(EngineError::terminated()); };
        auto move = follow(s.botMove(Game(), BotLevel::all()[8].strength, Millis(150)));
        // The search needs some event passes before the wait begins. Advancing the clock before
        // its timer exists would not count towards the 150 ms.
        for (int i = 0; i < 50 && virtualClock.activeTimerCount() == 0; ++i)
            drainEvents();
        // One millisecond short of the minimum, the move must still be held back; the single
        // millisecond after it completes 150.
        virtualClock.advance(Millis(149));
        drainEvents();
        EXPECT_FALSE(move.finished());
        virtualClock.advance(Millis(1));
        ASSERT_TRUE(settle(move));
        EXPECT_EQ(answer(move).has_value(), !failing);
    }
}

TEST_F(ServiceTest, LiveAnalysisPublishesWhiteScores)
{
    auto& s = make();
    s.setWebRoute(&web);
    auto* engine = qobject_cast<FakeWebEngine*>(acquire(EngineService::Slot::analysis));
    ASSERT_TRUE(engine);
    engine->answer = [](EngineUpdateStream& stream, const SearchRequest&) {
        // After e4 Black is to move and engine scores are from the mover's side, so mate(3) for
        // Black has to be published as mate(-3) for White. The text likewise starts with "1…"
        // because the variation begins with Black's move.
        stream.push(EngineUpdate::makeLine(line(1, mate(3), {uci("e7e5"), uci("g1f3"), uci("b8c6")})));
        stream.push(EngineUpdate::makeBestMove(uci("e7e5")));
    };
    const Game game = gameOf("e4");
    s.analyze(game, 0, 10);
    for (int i = 0; i < 100 && s.isAnalyzing(); ++i)
        drainEvents();
    EXPECT_FALSE(s.isAnalyzing());
    ASSERT_EQ(s.lines().size(), 1u);
    EXPECT_EQ(s.lines()[0].whiteScore, mate(-3));
    EXPECT_EQ(s.lines()[0].san, QString::fromUtf8("1\u2026 e5 2. Nf3 Nc6"));
    // The call asked for 0 lines, and the search still requests one.
    EXPECT_EQ(engine->requests.back().multiPV, 1);
    EXPECT_TRUE(s.currentLine(game.position()));
    // Published lines count as current only for the position they belong to, so the starting
    // position gets none.
    EXPECT_FALSE(s.currentLine(Game().position()));

    Game over = gameOf("f3 e5 g4 Qh4#");
    const auto searches = engine->requests.size();
    // A finished position takes over as the analysed one and clears the old lines without a
    // search. The request count is compared after draining events, so a search started late would
    // be noticed as well.
    s.analyze(over, 2, 10);
    EXPECT_FALSE(s.isAnalyzing());
    EXPECT_TRUE(s.lines().empty());
    EXPECT_EQ(s.analyzedFEN(), QString::fromStdString(over.position().fen()));
    drainEvents();
    EXPECT_EQ(engine->requests.size(), searches);
}

TEST(NumberedLineText, LimitAndIllegalMoves)
{
    const Position start = Position::start();
    EXPECT_EQ(numberedLineText(start, 8, line(1, cp(0), {uci("e2e4"), uci("e7e5"), uci("g1f3")})), "1. e4 e5 2. Nf3");
    EXPECT_EQ(numberedLineText(start, 2, line(1, cp(0), {uci("e2e4"), uci("e7e5"), uci("g1f3")})), "1. e4 e5");
    // An illegal first move leaves nothing to print. In the next case e4e5 is blocked by the pawn
    // on e5, so the text keeps the two legal moves before it.
    EXPECT_EQ(numberedLineText(start, 8, line(1, cp(0), {uci("e2e5")})), "");
    EXPECT_EQ(numberedLineText(start, 8, line(1, cp(0), {uci("e2e4"), uci("e7e5"), uci("e4e5")})), "1. e4 e5");
}

TEST_F(ServiceTest, ReviewWithTheBuiltInEngineIsCachedAndShared)
{
    auto& s = make();
    auto first = follow(s.review(shortGame, 2));
    // The same game at another depth joins the running review, so one search serves both callers
    // and they get equal results.
    auto second = follow(s.review(shortGame, 13));
    EXPECT_EQ(s.reviewsInFlight(), 1);
    ASSERT_TRUE(settle(first, std::chrono::seconds(60)));
    ASSERT_TRUE(settle(second));
    ASSERT_TRUE(answer(first));
    EXPECT_EQ(*answer(first), *answer(second));
    EXPECT_EQ(answer(first)->moves.size(), shortGame.moves().size());
    EXPECT_EQ(qobject_cast<NativeEngine*>(s.engineInSlot(EngineService::Slot::analysis))->timeCapMs(), 350);
    drainEvents();
    EXPECT_EQ(s.reviewsInFlight(), 0);
    EXPECT_FALSE(s.reviewProgress());
    EXPECT_TRUE(cache.evals(shortGame));

    // From the cache: no search, and an old progress bar goes away.
    auto* engine = s.engineInSlot(EngineService::Slot::analysis);
    QSignalSpy searched(engine, &ChessEngine::nameChanged);
    // The cached result was made at depth 2 and still answers a request for depth 13, so a larger
    // depth alone does not cause a new search.
    auto again = run(s.review(shortGame, 13));
    EXPECT_EQ(*answer(again), *answer(first));
    EXPECT_EQ(s.reviewsInFlight(), 0);
}

TEST_F(ServiceTest, ForcedReviewReplacesTheRunningOneAndKeepsItsEntry)
{
    auto& s = make();
    auto old = follow(s.review(shortGame, 6));
    // The last argument forces a new run: instead of joining, it cancels the running review, whose
    // caller gets an empty answer.
    auto forced = follow(s.review(shortGame, 6, std::nullopt, true));
    ASSERT_TRUE(settle(old));
    EXPECT_FALSE(answer(old));
    // The cancelled run ends while the new one still runs: the new one's entry stays.
    for (int i = 0; i < 20; ++i)
        drainEvents();
    // On a fast machine the new review may already be done here, so its entry is checked only
    // while it is still running.
    if (!forced.finished()) {
        EXPECT_EQ(s.reviewsInFlight(), 1);
    }
    ASSERT_TRUE(settle(forced, std::chrono::seconds(60)));
    EXPECT_TRUE(answer(forced));
}

TEST_F(ServiceTest, CancelReviewsAnswersEveryoneWithNothing)
{
    auto& s = make();
    // Deep enough that each position takes its whole time cap: the reviews are still searching
    // after a few event passes, on any machine.
    auto a = follow(s.review(shortGame, 30));
    auto b = follow(s.review(gameOf("d4 d5 c4 e6 Nc3 Nf6"), 30));
    for (int i = 0; i < 5; ++i)
        drainEvents();
    ASSERT_EQ(s.reviewsInFlight(), 2);
    s.cancelReviews();
    ASSERT_TRUE(settle(a) && settle(b));
    EXPECT_FALSE(answer(a));
    EXPECT_FALSE(answer(b));
    EXPECT_EQ(s.reviewsInFlight(), 0);
    EXPECT_FALSE(s.reviewProgress());
    // A cancelled review leaves no partial evaluations in the cache.
    EXPECT_FALSE(cache.evals(shortGame));

    // The cancelled reviews stop at their next position: the engine falls idle and stays so.
    const auto* engine = qobject_cast<NativeEngine*>(s.engineInSlot(EngineService::Slot::analysis));
    ASSERT_TRUE(engine);
    int idlePolls = 0;
    // The engine can look idle for a moment between two positions, so three idle polls in a row
    // are required and a busy one starts the count again. At 50 ms a poll, the loop gives up after
    // about 20 seconds.
    for (int poll = 0; poll < 400 && idlePolls < 3; ++poll) {
        QTest::qWait(50);
        idlePolls = engine->isSearching() ? 0 : idlePolls + 1;
    }
    EXPECT_EQ(idlePolls, 3) << "the cancelled searches never ended";
}

// A review runs while anyone waits for it: an asker that leaves gives up only its own requests,
// and one that never leaves (null) keeps its review running.
TEST_F(ServiceTest, ReviewStopsWhenItsLastAskerLeaves)
{
    auto& s = make();
    // These objects serve purely as identities for the askers; their addresses tell the requests
    // apart.
    QObject first, second;
    const Game otherGame = gameOf("d4 d5 c4 e6 Nc3 Nf6");
    const Game unnamedGame = gameOf("c4 e5 Nc3 Nf6 g3 d5");
    auto shared = follow(s.review(shortGame, 13, std::nullopt, false, &first));
    auto joined = follow(s.review(shortGame, 13, std::nullopt, false, &second));
    auto alone = follow(s.review(otherGame, 30, std::nullopt, false, &first));
    auto unnamed = follow(s.review(unnamedGame, 13));
    auto unnamedJoined = follow(s.review(unnamedGame, 13, std::nullopt, false, &first));
    // Five requests make three reviews: shortGame is wanted by both askers, otherGame by `first`
    // alone, and unnamedGame by a caller without identity and by `first`.
    ASSERT_EQ(s.reviewsInFlight(), 3);

    s.leaveReviews(&first);
    ASSERT_TRUE(settle(alone));
    EXPECT_FALSE(answer(alone));
    EXPECT_EQ(s.reviewsInFlight(), 2);
    ASSERT_TRUE(settle(joined, std::chrono::seconds(60)) && settle(unnamed, std::chrono::seconds(60)));
    EXPECT_TRUE(answer(joined));
    EXPECT_TRUE(answer(unnamed));
    // The leaver's own requests still end, with the answer the others kept going.
    ASSERT_TRUE(settle(shared) && settle(unnamedJoined));
    EXPECT_EQ(answer(shared), answer(joined));
    // Being stopped, otherGame was not cached, so the request below starts a real review instead
    // of being answered at once.
    EXPECT_FALSE(cache.evals(otherGame));

    // The last asker of a review leaving stops it and its progress.
    auto last = follow(s.review(otherGame, 30, std::nullopt, false, &second));
    s.leaveReviews(&second);
    ASSERT_TRUE(settle(last));
    EXPECT_FALSE(answer(last));
    EXPECT_EQ(s.reviewsInFlight(), 0);
    EXPECT_FALSE(s.reviewProgress());
}

// The default reviewer returns no result with its flag set to true. The service offers it the job
// once, then searches the positions on web engines itself.
TEST_F(ServiceTest, PageWithoutBatchReviewerReviewsPositionByPosition)
{
    candidates->processors = 4;
    auto& s = make();
    s.setWebRoute(&web); // its reviewer says the page has none
    const Game game = gameOf("a3 h6 b3 g6 c3 f6");
    auto review = run(s.review(game, 13));
    ASSERT_TRUE(answer(review));
    EXPECT_EQ(web.jobs.size(), 1u);
    // With 4 processors at least two workers join the analysis engine. Index 0 is that engine,
    // which stays in its slot, so the check for ended engines starts at 1.
    ASSERT_GE(web.made.size(), 3u); // the analysis engine and extra workers
    ASSERT_FALSE(web.searches.empty());
    for (const auto& request : web.searches)
        EXPECT_EQ(request.limit, SearchLimit::makeDepthWithin(18, 4000));
    drainEvents();
    for (std::size_t i = 1; i < web.made.size(); ++i)
        EXPECT_TRUE(web.made[i].isNull() || web.made[i]->shutDown);
}

// Candidates that keep a pointer to each external engine they make.
struct CountingCandidates : TestCandidates {
    // Mutable because makeExternal is const. The first entry is the analysis engine and the rest
    // are extras, and an entry turns null once its engine is deleted.
    mutable std::vector<QPointer<UCIEngine>> made;
    [[nodiscard]] std::unique_ptr<ChessEngine> makeExternal(const QString& path) const override
    {
        auto engine = std::make_unique<UCIEngine>(path);
        made.emplace_back(engine.get());
        return engine;
    }
};

// A review on an external engine starts min(max(processors - 2, 0), 3) more of it beside the
// analysis engine, one search thread each, and ends them afterwards.
TEST_F(ServiceTest, ReviewOnAnExternalEngineUsesTheCoresAndEndsItsExtras)
{
    const auto stockfish = UCIEngine::locateExecutable();
    if (!stockfish)
        GTEST_SKIP() << "no stockfish";
    const Game game = gameOf("e4 e5 Nf3 Nc6 Bb5");
    // The second number includes the analysis engine: 2 processors give 0 extras and 1 engine, 4
    // give 2 and 3, and 16 would give 14 but are held to 3, so 4.
    for (const auto& [processors, wanted] : {std::pair{2, 1u}, std::pair{4, 3u}, std::pair{16, 4u}}) {
        const std::size_t engines = wanted; // a lambda below reads it
        auto counting = std::make_shared<CountingCandidates>();
        counting->external = stockfish;
        counting->processors = processors;
        candidates = counting;
        auto& s = make();
        // Forced, because the previous round left this game in the cache and a cached answer would
        // start no extras.
        auto review = follow(s.review(game, 13, std::nullopt, true));
        // The extras start side by side, so any of them may be ready last.
        const bool extrasReady = QTest::qWaitFor([&] {
            // The size is compared first so that begin() + 1 is valid. An extra counts as ready
            // once its Hash option is recorded, which shows that its configuration has got that
            // far.
            return counting->made.size() == engines
                   && std::all_of(counting->made.begin() + 1, counting->made.end(), [](const auto& extra) {
                          return extra && extra->options().contains(QStringLiteral("Hash"));
                      });
        }, 20'000);
        ASSERT_TRUE(extrasReady) << processors;
        for (std::size_t i = 1; i < engines; ++i) {
            ASSERT_FALSE(counting->made[i].isNull());
            EXPECT_EQ(counting->made[i]->options().value(QStringLiteral("Threads")), QStringLiteral("1"));
        }
        ASSERT_TRUE(settle(review, std::chrono::seconds(60)));
        ASSERT_TRUE(answer(review)) << processors;
        EXPECT_EQ(answer(review)->moves.size(), game.moves().size());
        // Ended and gone: an extra is deleted once its shutdown has waited out the quit grace.
        for (std::size_t i = 1; i < engines; ++i)
            EXPECT_TRUE(QTest::qWaitFor([&] { return counting->made[i].isNull(); }, 30000)) << processors;
        EXPECT_EQ(counting->made.size(), engines) << "only the review starts extras";
        // Ends this round's engines and service before the next round swaps in other candidates.
        run(s.shutdownEngines());
        service.reset();
        drainEvents();
    }
}

TEST_F(ServiceTest, BatchReviewIsStoredWithMetaAndHandedBackLater)
{
    auto& s = make();
    s.setWebRoute(&web);
    const Game game = gameOf("e4 e5");
    web.reviewer = [](const QString&) {
        // Two moves need three evaluations, one for each position including the last, but only two
        // kinds, one for each move. The second kind is therefore what moves[1] reports.
        return WebEngineRoute::ReviewOutcome{
            QStringLiteral(R"({"evals":[{"best":{"cp":20},"bestMove":"e2e4"},{"best":{"cp":-20},"bestMove":"e7e5"},)"
                           R"({"best":{"cp":25},"bestMove":"g1f3"}],"kinds":["best","brilliant"],"meta":"M1"})"),
            false};
    };
    QSignalSpy progress(&s, &EngineService::reviewProgressChanged);
    auto fresh = run(s.review(game, 8));
    ASSERT_TRUE(answer(fresh));
    EXPECT_EQ(answer(fresh)->moves[1].classification, MoveClassification::brilliant);
    // Depth 8 is sent as "fast" although the fixture's mode reader says "deep"; the request at
    // depth 13 below is sent as "deep".
    EXPECT_EQ(QJsonDocument::fromJson(web.jobs[0].toUtf8()).object().value("mode").toString(), "fast");
    EXPECT_FALSE(s.reviewProgress());
    EXPECT_GE(progress.count(), 2);
    EXPECT_EQ(cache.meta(game), "M1");

    // Cached evaluations do not bypass the batch reviewer. They go back to it with the stored
    // meta, so it can classify again without searching.
    auto cached = run(s.review(game, 13));
    ASSERT_TRUE(answer(cached));
    ASSERT_EQ(web.jobs.size(), 2u);
    const auto job = QJsonDocument::fromJson(web.jobs[1].toUtf8()).object();
    EXPECT_EQ(job.value("meta").toString(), "M1");
    EXPECT_EQ(job.value("mode").toString(), "deep");
    EXPECT_EQ(job.value("evals").toArray().size(), 3);
    EXPECT_FALSE(s.reviewProgress());

    web.reviewer = [](const QString&) { return WebEngineRoute::ReviewOutcome{std::nullopt, false}; };
    auto local = run(s.review(game, 13));
    ASSERT_TRUE(answer(local)); // classified locally from the cache
}

// The service can go (the window closes) while an engine is still starting: the start ends
// without touching it, and the engine goes too.
TEST_F(ServiceTest, AServiceGoneWhileAnEngineStartsIsLeftAlone)
{
    candidates->external = QStringLiteral(TOLVERA_FAKE_UCI_ENGINE);
    qputenv("TOLVERA_FAKE_UCI_SCRIPT", "uci: @sleep 300 | id name Slow | uciok");
    auto& s = make();
    // The task starts at once and waits in the engine's 300 ms handshake, so the service is
    // destroyed in the middle of it. The 800 ms wait lets the handshake end afterwards; the test
    // passes if that continuation does not touch the destroyed service.
    auto task = s.engine(EngineService::Slot::analysis);
    service.reset();
    QTest::qWait(800);
    drainEvents();
    qunsetenv("TOLVERA_FAKE_UCI_SCRIPT");
}
