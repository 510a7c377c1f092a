/*
 * Exercises game review with scripted engines: which positions are sent, how several engines
 * divide them, and what is left when an engine fails, hangs, disappears or the review is called
 * off. Position k is the one after k moves, so a game of n moves yields n + 1 evaluations. The
 * usual scripted answer scores a position by its move count, which lets a test tell from a score
 * which position it belongs to. Answers arrive through the event loop, so a test either calls run,
 * which turns the loop until the task ends, or starts the task and turns the loop itself when it
 * must step in midway.
 */
#include "engine/game_reviewer.h"
#include "engine/opening_book.h"
#include "engine_test_support.h"
#include "review_test_support.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolvera;
using namespace tolvera::test;

namespace {

using Evaluations = std::vector<PositionEvaluation>;

// The cases here follow a review event by event from its start; a process's first review would
// first wait for the program's book to be built on a worker, so it is built before them.
struct BookBuiltFirst : ::testing::Environment {
    // The book itself is not needed here, just the effect of having asked for it once.
    void SetUp() override { (void)OpeningBook::shared(); }
};
// The variable exists so that registration happens during static initialisation, before the tests
// run. GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] const auto* const bookBuiltFirst = ::testing::AddGlobalTestEnvironment(new BookBuiltFirst);

// Answers each search on a later event-loop turn: two lines scored by the number of moves, then
// the first legal move as best move. Counts searches that overlap on one engine.
ScriptedEngine::Answer answerLater(int* overlaps = nullptr)
{
    return [overlaps](EngineUpdateStream& stream, const SearchRequest& request) {
        Game game(Position::fromFen(request.startFEN));
        for (const Move& m : request.moves)
            game.play(m);
        // The position must have at least one legal move, because legal[0] is read
        // unconditionally. A review that sent a checkmated or stalemated position would break this
        // script.
        const MoveList legal = game.position().legalMoves();
        const Move best = legal[0];
        // With a single legal move both lines carry that same move, so there are two lines in
        // every answer.
        const Move second = legal.size() > 1 ? legal[1] : legal[0];
        // The score doubles as the position's index: a request with 4 moves gets 4 for the first
        // line and 4 - 50 = -46 for the second.
        const std::int64_t score = std::int64_t(request.moves.size());
        QPointer<EngineUpdateStream> out(&stream);
        // Queued, so the answer comes after the current call has returned and not from inside the
        // search call. The stream may be destroyed in the meantime, hence the guarded pointer.
        QMetaObject::invokeMethod(&stream, [out, best, second, score] {
            if (!out)
                return;
            out->push(EngineUpdate::makeLine(line(1, cp(score), {best})));
            out->push(EngineUpdate::makeLine(line(2, cp(score - 50), {second})));
            out->push(EngineUpdate::makeBestMove(best));
        }, Qt::QueuedConnection);
        (void)overlaps;
    };
}

// Counts searches started on an engine while an earlier stream of that engine is still open. The
// installed answer holds a pointer to this object and a reference to the engine, so both must stay
// at their addresses while searches run.
struct OverlapCheck {
    int overlaps = 0;
    void attach(ScriptedEngine& engine)
    {
        // Copied before engine.answer is replaced, so that the new answer can pass the request on
        // to the old one.
        auto inner = engine.answer;
        engine.answer = [this, &engine, inner](EngineUpdateStream& stream, const SearchRequest& request) {
            // Entries turn null once their stream is gone, and the list may already hold the
            // stream now being answered, so both are skipped.
            for (const auto& previous : engine.streams)
                if (previous && previous != &stream && previous->isOpen())
                    ++overlaps;
            inner(stream, request);
        };
    }
};

std::vector<std::pair<int, int>>* progressLog(std::vector<std::pair<int, int>>& log, GameReviewer::Progress& progress)
{
    // The callback keeps a reference to the log, so the log must outlive every review that uses
    // this progress.
    progress = [&log](int done, int total) { log.emplace_back(done, total); };
    return &log;
}

// Leaves the book at ply 4 (a rook's pawn move), so positions 4, 5 and 6 are analysed.
const char* const leavesBook = "e4 e5 Nf3 Nc6 h3 h6";

} // namespace

// In the first two cases the deadline is the limit's own milliseconds plus 4000: 4000 becomes 8000
// and 350 becomes 4350. Limits without a time share a flat 20000.
TEST(GameReviewerTest, Deadlines)
{
    EXPECT_EQ(GameReviewer::deadlineFor(SearchLimit::makeDepthWithin(18, 4000)), Millis(8000));
    EXPECT_EQ(GameReviewer::deadlineFor(SearchLimit::makeMovetime(350)), Millis(4350));
    EXPECT_EQ(GameReviewer::deadlineFor(SearchLimit::makeDepth(12)), Millis(20000));
    EXPECT_EQ(GameReviewer::deadlineFor(SearchLimit::makeNodes(1000)), Millis(20000));
    EXPECT_EQ(GameReviewer::deadlineFor(SearchLimit::makeInfinite()), Millis(20000));
}

TEST(GameReviewerTest, EvaluationFromASearch)
{
    using R = GameReviewer::SearchResult;
    EXPECT_EQ(GameReviewer::evaluationFrom(R{{}, uci("e2e4")}),
              (PositionEvaluation{cp(0), uci("e2e4"), std::nullopt, {}}));
    EXPECT_EQ(GameReviewer::evaluationFrom(R{{{1, line(1, cp(40), {})}}, uci("d2d4")}),
              (PositionEvaluation{cp(40), uci("d2d4"), std::nullopt, {}}));
    EXPECT_EQ(GameReviewer::evaluationFrom(
                  R{{{1, line(1, mate(2), {uci("g1f3"), uci("b8c6")})}, {2, line(2, cp(-20), {uci("e2e4")})}}, uci("a2a3")}),
              (PositionEvaluation{mate(2), uci("g1f3"), cp(-20), {uci("g1f3"), uci("b8c6")}}));
    EXPECT_EQ(GameReviewer::evaluationFrom(R{{{2, line(2, cp(7), {uci("e2e4")})}}, std::nullopt}),
              (PositionEvaluation{cp(0), std::nullopt, cp(7), {}}));
    EXPECT_EQ(GameReviewer::evaluationFrom(R{}), PositionEvaluation::placeholder());
}

// Once a game leaves the book, the position before the first non-book move is analysed too, since
// judging that move needs an evaluation on both sides of it.
TEST(GameReviewerTest, BookPositionsAreNeverSent)
{
    ScriptedEngine engine(answerLater());
    GameReviewer::Progress progress;
    std::vector<std::pair<int, int>> log;
    progressLog(log, progress);
    const Game allBook = gameOf("e4 e5 Nf3 Nc6");
    const auto out = run(GameReviewer::review(allBook, {&engine}, SearchLimit::makeDepth(8), progress));
    ASSERT_TRUE(out.finished());
    // Four book moves give five placeholders, and progress is not called even once.
    EXPECT_EQ(**out.value, Evaluations(5, PositionEvaluation::placeholder()));
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_TRUE(log.empty());
    // The book label does not depend on the evaluations, so placeholders are enough for it.
    const GameReview classified = MoveClassifier::classify(allBook, **out.value);
    for (const auto& m : classified.moves)
        EXPECT_EQ(m.classification, MoveClassification::book);

    const Game game = gameOf(leavesBook);
    const auto mixed = run(GameReviewer::review(game, {&engine}, SearchLimit::makeDepth(8), progress));
    ASSERT_TRUE(mixed.finished());
    ASSERT_EQ((**mixed.value).size(), 7u);
    std::vector<std::size_t> sent;
    // Each request carries the game's starting position and the moves up to the wanted one, so its
    // move count is the position's index.
    for (const auto& r : engine.requests) {
        sent.push_back(r.moves.size());
        EXPECT_EQ(r.multiPV, 2);
        EXPECT_EQ(r.limit, SearchLimit::makeDepth(8));
        EXPECT_EQ(r.startFEN, std::string(Position::startFEN));
    }
    EXPECT_EQ(sent, (std::vector<std::size_t>{4, 5, 6}));
    // The total counts the 3 analysed positions, not all 7 of the game.
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    const Evaluations& e = **mixed.value;
    EXPECT_EQ(e[3], PositionEvaluation::placeholder());
    EXPECT_EQ(e[4].best, cp(4));
    EXPECT_EQ(e[4].secondBest, cp(-46));
    EXPECT_TRUE(e[4].bestMove);
    EXPECT_EQ(e[6].best, cp(6));
}

// The final position is checkmate, so its mate(0) is filled in without asking an engine.
TEST(GameReviewerTest, FinishedPositionsAreNotAnalysed)
{
    ScriptedEngine engine(answerLater());
    const Game mated = gameOf("f3 e5 g4 Qh4#");
    const auto pool = run(GameReviewer::review(mated, {&engine}, SearchLimit::makeDepth(4)));
    EXPECT_EQ((**pool.value)[4], (PositionEvaluation{mate(0), std::nullopt, std::nullopt, {}}));
    EXPECT_EQ(engine.requests.size(), 4u); // f3 is never book, so every earlier position is analysed

    ScriptedEngine single(answerLater());
    GameReviewer::Progress progress;
    std::vector<std::pair<int, int>> log;
    progressLog(log, progress);
    // The one-engine form reports progress for all 5 positions, including the mated one that needs
    // no search, so there are 5 calls for 4 requests.
    const auto one = run(GameReviewer::review(mated, single, SearchLimit::makeDepth(4), progress));
    ASSERT_TRUE(one.finished());
    EXPECT_EQ(**one.value, **pool.value);
    EXPECT_EQ(single.requests.size(), 4u);
    EXPECT_EQ(log.back(), std::make_pair(5, 5));
    EXPECT_EQ(log.size(), 5u);
}

// Unlike the pool form, this one sends book positions, so e4 e5 costs 3 requests, and an engine
// error ends the review instead of leaving a gap.
TEST(GameReviewerTest, OneEngineFormAnalysesBookPositionsAndPassesErrorsOn)
{
    ScriptedEngine engine(answerLater());
    const auto out = run(GameReviewer::review(gameOf("e4 e5"), engine, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(out.finished());
    EXPECT_EQ(engine.requests.size(), 3u);
    EXPECT_EQ((**out.value)[2].best, cp(2));

    // Here the error arrives through the stream of a search that did start; the refusing engine
    // below fails the search call itself.
    ScriptedEngine failing([](EngineUpdateStream& s, const SearchRequest&) { s.fail(EngineError::terminated()); });
    EXPECT_TRUE(run(GameReviewer::review(gameOf("e4"), failing, SearchLimit::makeDepth(4)))
                    .failed(EngineError::Kind::terminated));
    ScriptedEngine refusing;
    refusing.failSearch = EngineError::failedToLaunch("gone");
    EXPECT_TRUE(run(GameReviewer::review(gameOf("e4"), refusing, SearchLimit::makeDepth(4)))
                    .failed(EngineError::Kind::failedToLaunch));
}

// Twelve moves give 13 positions for three engines, and each engine may have one search open at a
// time.
TEST(GameReviewerTest, EnginesShareTheQueue)
{
    const Game game = gameOf("a3 a6 b3 b6 c3 c6 d3 d6 e3 e6 f3 f6");
    std::vector<std::unique_ptr<ScriptedEngine>> engines;
    std::vector<std::unique_ptr<OverlapCheck>> checks;
    std::vector<ChessEngine*> pool;
    for (int i = 0; i < 3; ++i) {
        engines.push_back(std::make_unique<ScriptedEngine>(answerLater()));
        // Held by pointer because attach stores the object's address, which growth of a vector of
        // plain values would change.
        checks.push_back(std::make_unique<OverlapCheck>());
        checks.back()->attach(*engines.back());
        pool.push_back(engines.back().get());
    }
    GameReviewer::Progress progress;
    std::vector<std::pair<int, int>> log;
    progressLog(log, progress);
    const auto out = run(GameReviewer::review(game, pool, SearchLimit::makeDepth(4), progress));
    ASSERT_TRUE(out.finished());

    // A multiset keeps repeats: 13 entries here and 13 distinct values below together show that
    // each position was analysed exactly once.
    std::multiset<std::size_t> analysed;
    for (std::size_t i = 0; i < engines.size(); ++i) {
        EXPECT_FALSE(engines[i]->requests.empty()) << i;
        EXPECT_EQ(checks[i]->overlaps, 0);
        for (const auto& r : engines[i]->requests)
            analysed.insert(r.moves.size());
    }
    EXPECT_EQ(analysed.size(), 13u);
    EXPECT_EQ(std::set<std::size_t>(analysed.begin(), analysed.end()).size(), 13u);
    // Results land by position, whoever analysed them.
    for (std::size_t k = 0; k < 13; ++k)
        EXPECT_EQ((**out.value)[k].best, cp(std::int64_t(k))) << k;
    ASSERT_EQ(log.size(), 13u);
    // Progress counts finished positions, so it rises by one each time whichever engine was done
    // first.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(log[std::size_t(i)], std::make_pair(i + 1, 13));
}

// h3 is the first move out of book, so positions 4 and 5 are sent. Two positions need two workers,
// and the third engine stays idle.
TEST(GameReviewerTest, WorkersNeverOutnumberPositions)
{
    ScriptedEngine a(answerLater()), b(answerLater()), c(answerLater());
    const auto out = run(GameReviewer::review(gameOf("e4 e5 Nf3 Nc6 h3"), {&a, &b, &c}, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(out.finished());
    EXPECT_EQ(a.requests.size() + b.requests.size() + c.requests.size(), 2u);
    EXPECT_TRUE(c.requests.empty());

    // With no engines the review still ends, and every position keeps its placeholder.
    const auto none = run(GameReviewer::review(gameOf("h3 h6"), std::vector<ChessEngine*>{}, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(none.finished());
    EXPECT_EQ(**none.value, Evaluations(3, PositionEvaluation::placeholder()));
}

// In the pool form an engine error does not reach the caller. The engine is also asked again
// afterwards: position 1 has a score although the search for position 0 had already failed.
TEST(GameReviewerTest, FailingEnginesCostOnlyTheirPositions)
{
    ScriptedEngine failing([](EngineUpdateStream& s, const SearchRequest&) {
        s.push(EngineUpdate::makeLine(line(1, cp(33), {uci("e2e4")})));
        s.fail(EngineError::terminated());
    });
    const auto out = run(GameReviewer::review(gameOf("h3 h6"), {&failing}, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(out.finished());
    ASSERT_EQ((**out.value).size(), 3u);
    EXPECT_EQ((**out.value)[1].best, cp(33)); // what arrived before the failure is kept

    ScriptedEngine refusing;
    refusing.failSearch = EngineError::terminated();
    const auto refused = run(GameReviewer::review(gameOf("h3 h6"), {&refusing}, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(refused.finished());
    // A refused search delivers no lines at all, so nothing replaces the placeholders.
    EXPECT_EQ(**refused.value, Evaluations(3, PositionEvaluation::placeholder()));

    auto gone = std::make_unique<ScriptedEngine>(answerLater());
    ChessEngine* dangling = gone.get();
    // QCoro tasks start running when called, so the review already holds the engine's address when
    // the engine is destroyed below. It must notice that and still return all 4 evaluations.
    auto task = follow(GameReviewer::review(gameOf("h3 h6 h4"), {dangling}, SearchLimit::makeDepth(4)));
    gone.reset(); // the engine goes away while its first search is queued
    settle(task);
    ASSERT_TRUE(task.finished());
    EXPECT_EQ((**task.value).size(), 4u);
}

// The engine sends one line but no best move, so each search can end only by its deadline, 8000 ms
// for this limit. Virtual time lets the test reach it without waiting.
TEST(GameReviewerTest, HungEngineCostsItsDeadlineAndNothingLeaks)
{
    VirtualClock clock;
    ScriptedEngine hung([](EngineUpdateStream& s, const SearchRequest&) {
        s.push(EngineUpdate::makeLine(line(1, cp(12), {uci("e2e4")})));
    });
    const auto task = follow(GameReviewer::review(gameOf("h3 h6"), {&hung}, SearchLimit::makeDepthWithin(18, 4000),
                                                  {}, {}, clock));
    drainEvents();
    ASSERT_EQ(hung.requests.size(), 1u);
    EXPECT_EQ(clock.activeTimerCount(), 1);
    // One millisecond short of the deadline nothing may change; the next one ends the search.
    clock.advance(Millis(7999));
    drainEvents();
    EXPECT_EQ(hung.requests.size(), 1u);
    clock.advance(Millis(1));
    drainEvents();
    EXPECT_EQ(hung.requests.size(), 2u); // moved on to the next position
    EXPECT_EQ(hung.stops, 1);
    EXPECT_EQ(hung.cancels, 1);
    EXPECT_FALSE(hung.streams[0]); // the abandoned search's stream is gone
    clock.advance(Millis(8000));
    // Draining lets the review start its third search and set that timer. Without it the next
    // advance would pass before there was a timer to expire.
    drainEvents();
    clock.advance(Millis(8000));
    settle(task, std::chrono::seconds(2));
    ASSERT_TRUE(task.finished());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    const Evaluations& e = **task.value;
    EXPECT_EQ(e[0].best, cp(12)); // what arrived by the deadline is kept
    EXPECT_EQ(e[0].bestMove, uci("e2e4"));
    // One stop for each of the three positions.
    EXPECT_EQ(hung.stops, 3);
}

TEST(GameReviewerTest, FinishedSearchCancelsItsTimer)
{
    VirtualClock clock;
    ScriptedEngine engine(answerLater());
    // Index 1 asks for the position after one move, so the request holds just e2e4.
    const auto result = run(GameReviewer::searchWithDeadline(&engine, GameReviewer::requestFor(gameOf("e4"), 1, SearchLimit::makeDepth(3)),
                                                             Millis(20000), clock));
    ASSERT_TRUE(result.finished());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Stop and cancel are for abandoned searches; one that ended by itself gets neither.
    EXPECT_EQ(engine.stops, 0);
    EXPECT_EQ(engine.cancels, 0);
    EXPECT_EQ((**result.value).lines.size(), 2u);
    EXPECT_TRUE((**result.value).best);
    EXPECT_EQ(engine.requests[0].moves, std::vector<Move>{uci("e2e4")});

    // An engine gone before the search gives nothing, at once.
    const auto nothing = run(GameReviewer::searchWithDeadline(nullptr, SearchRequest(), Millis(20000), clock));
    ASSERT_TRUE(nothing.finished());
    EXPECT_EQ(**nothing.value, GameReviewer::SearchResult{});
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

namespace {

// Runs a review to its end and notes whether it was called off.
QCoro::Task<void> reviewNoting(QCoro::Task<Evaluations> review, bool* cancelled, bool* finished)
{
    // The task is a by-value parameter, so this coroutine owns it while it waits. The flags belong
    // to the caller and must outlive it. A ReviewError of another kind sets finished but leaves
    // cancelled false.
    try {
        co_await review;
    } catch (const ReviewError& e) {
        *cancelled = e.kind() == ReviewError::Kind::cancelled;
    }
    *finished = true;
}

} // namespace

TEST(GameReviewerTest, CancellationEndsTheReview)
{
    auto cancellation = std::make_shared<ReviewCancellation>();
    ScriptedEngine a(answerLater()), b(answerLater());
    int calls = 0;
    // Cancels from inside the second progress call, while the review is under way and both engines
    // are in use.
    GameReviewer::Progress progress = [&](int, int) {
        if (++calls == 2)
            cancellation->cancel();
    };
    bool cancelled = false;
    bool finished = false;
    // The returned task is dropped and the coroutine runs on by itself; the two flags are how the
    // test learns of its end.
    reviewNoting(GameReviewer::review(gameOf("h3 h6 h4 h5 a3 a6"), {&a, &b}, SearchLimit::makeDepth(4), progress,
                                      cancellation),
                 &cancelled, &finished);
    // The number of turns is bounded, so a review that ignored the cancellation would fail the
    // assertion below and not hang the test.
    for (int i = 0; i < 200 && !finished; ++i)
        drainEvents();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(cancelled);
    // Six moves give 7 positions, so fewer than 7 requests means some were left unsent.
    EXPECT_LT(a.requests.size() + b.requests.size(), 7u);

    // Called off before it starts: nothing is sent.
    auto early = std::make_shared<ReviewCancellation>();
    early->cancel();
    ScriptedEngine c(answerLater());
    cancelled = finished = false;
    // The one-engine form sends book positions as well, so an empty request list can only come
    // from the cancellation.
    reviewNoting(GameReviewer::review(gameOf("h3"), c, SearchLimit::makeDepth(4), {}, early), &cancelled, &finished);
    for (int i = 0; i < 50 && !finished; ++i)
        drainEvents();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(c.requests.empty());
}

TEST(GameReviewerTest, ReviewAndClassify)
{
    ScriptedEngine engine(answerLater());
    const Game game = gameOf(leavesBook);
    const auto out = run(GameReviewer::reviewAndClassify(game, {&engine}, SearchLimit::makeDepth(4)));
    ASSERT_TRUE(out.finished());
    const GameReview& review = **out.value;
    ASSERT_EQ(review.moves.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(review.moves[std::size_t(i)].classification, MoveClassification::book);
    EXPECT_NE(review.moves[4].classification, MoveClassification::book);
    // The opening is still named although the game's last two moves are outside the book.
    EXPECT_TRUE(review.opening);
}
