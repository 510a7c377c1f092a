/*
 * Tests NativeEngine as a client sees it: options go in through setOption, a SearchRequest starts
 * a search, and lines, best moves or an error come back through an EngineUpdateStream. The helpers
 * wait for the engine's coroutines with QCoro::waitFor, and drain then polls the stream while the
 * Qt event loop runs, so an application object must exist. The tables check the arithmetic of
 * limits, strength and scores without searching. The later tests cover how a search ends: by
 * finishing, stop(), a newer search, a dropped stream, a time cap or the engine's destruction.
 */
#include "engine/native/native_engine.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace tolvera;

namespace {

constexpr const char* startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* middlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 8";

// Builds the move list in playing order. Each text must parse, since the result is dereferenced
// unchecked.
std::vector<Move> ucis(std::initializer_list<std::string_view> texts)
{
    std::vector<Move> moves;
    for (const auto text : texts)
        moves.push_back(*Move::fromUci(text));
    return moves;
}

// What drain read. An entry in bestMoves may itself be empty, meaning the search finished without
// a move to play. ended stays false if the timeout came first.
struct Collected {
    std::vector<EngineLine> lines;
    std::vector<std::optional<Move>> bestMoves;
    std::optional<EngineError> error;
    bool ended = false;
    bool allOnMainThread = true;
};

// Reads a stream to its end (or until the timeout), on the main thread's event loop.
Collected drain(EngineUpdateStream& stream, int timeoutMs = 30'000)
{
    Collected c;
    // Takes everything that is ready on each poll, then tells qWaitFor whether to stop. An empty
    // tryNext may mean just that nothing has arrived yet, hence the separate question to atEnd.
    auto pull = [&] {
        try {
            while (auto update = stream.tryNext()) {
                c.allOnMainThread = c.allOnMainThread && QThread::currentThread() == qApp->thread();
                if (update->isLine())
                    c.lines.push_back(update->line);
                else
                    c.bestMoves.push_back(update->move);
            }
        } catch (const EngineError& e) {
            // The stream delivers a failure by throwing. Keeping it ends the wait and lets the
            // caller compare it.
            c.error = e;
        }
        return stream.atEnd() || c.error.has_value();
    };
    // qWaitFor runs the event loop between polls, so queued deliveries can arrive. On a timeout
    // the updates read so far are still returned.
    c.ended = QTest::qWaitFor(pull, timeoutMs);
    return c;
}

EngineUpdateStreamPtr startSearch(NativeEngine& engine, SearchRequest request)
{
    // Waits until the search has been started and its stream exists, not until it has finished.
    return QCoro::waitFor(engine.search(std::move(request)));
}

void setOption(NativeEngine& engine, const char* name, const char* value)
{
    QCoro::waitFor(engine.setOption(QString::fromLatin1(name), QString::fromLatin1(value)));
}

} // namespace

TEST(NativeEngine, NameAndOptions)
{
    NativeEngine engine;
    QCoro::waitFor(engine.start());
    EXPECT_EQ(engine.name(), QStringLiteral("Tolvera Engine"));

    // The value is compared without regard to case, although the option name is not.
    setOption(engine, "UCI_LimitStrength", "TRUE");
    EXPECT_TRUE(engine.limitStrength());
    // A value other than true switches the option off instead of being ignored.
    setOption(engine, "UCI_LimitStrength", "yes");
    EXPECT_FALSE(engine.limitStrength());
    setOption(engine, "uci_limitstrength", "true");
    EXPECT_FALSE(engine.limitStrength()) << "names are case-sensitive";

    struct EloCase {
        const char* value;
        std::int64_t elo;
    };
    // The rows run in order on one engine, and text that is not a whole 64-bit number keeps the
    // previous value. So "abc" stays at 1500, and the empty, malformed and overflowing rows stay
    // at 1600.
    const EloCase elos[] = {{"1500", 1500}, {"abc", 1500}, {"-50", -50}, {"+1600", 1600}, {"", 1600},
                            {"+", 1600},    {"12a", 1600}, {" 1700", 1600}, {"99999999999999999999", 1600},
                            {"-9223372036854775807", -9223372036854775807}};
    for (const EloCase& c : elos) {
        setOption(engine, "UCI_Elo", c.value);
        EXPECT_EQ(engine.elo(), c.elo) << c.value;
    }

    struct CapCase {
        const char* value;
        std::optional<std::int64_t> cap;
    };
    // Unlike the Elo, an unusable value here clears the cap instead of keeping the old one: "abc"
    // follows 350 and gives none. Zero and negative numbers clear it too.
    const CapCase caps[] = {{"900", 900}, {"0", std::nullopt}, {"1", 1}, {"", std::nullopt},
                            {"-5", std::nullopt}, {"350", 350}, {"abc", std::nullopt}};
    for (const CapCase& c : caps) {
        setOption(engine, "MoveTimeCap", c.value);
        EXPECT_EQ(engine.timeCapMs(), c.cap) << c.value;
    }
    // These two options must be accepted without disturbing the Elo, which still holds the last
    // row's value.
    setOption(engine, "Skill Level", "3");
    setOption(engine, "Threads", "4");
    EXPECT_EQ(engine.elo(), -9223372036854775807);
}

TEST(NativeEngine, LimitsFollowTheRequestAndTheOptions)
{
    using L = Searcher::Limits;
    constexpr auto none = std::nullopt;
    NativeEngine engine;
    struct Case {
        SearchLimit limit;
        L expected;
    };
    // The fields are depth, hard time, soft time and nodes. Depth is held to 1..96, time to at
    // least 10 ms and nodes to at least 1. A plain move time gets a soft limit of 55 percent,
    // rounded down: 11 ms gives 6. A depth with a time limit uses the full time for both. The row
    // with the largest 64-bit time expects the exact share, which multiplying by 55 first would
    // overflow.
    const Case plain[] = {
        {SearchLimit::makeDepth(0), L{1, none, none, none}},
        {SearchLimit::makeDepth(12), L{12, none, none, none}},
        {SearchLimit::makeDepth(500), L{96, none, none, none}},
        {SearchLimit::makeMovetime(5), L{96, 10, 5, none}},
        {SearchLimit::makeMovetime(10), L{96, 10, 5, none}},
        {SearchLimit::makeMovetime(11), L{96, 11, 6, none}},
        {SearchLimit::makeMovetime(1000), L{96, 1000, 550, none}},
        {SearchLimit::makeMovetime(-7), L{96, 10, 5, none}},
        {SearchLimit::makeDepthWithin(8, 100), L{8, 100, 100, none}},
        {SearchLimit::makeDepthWithin(200, 3), L{96, 10, 10, none}},
        {SearchLimit::makeNodes(0), L{96, none, none, 1}},
        {SearchLimit::makeNodes(5000), L{96, none, none, 5000}},
        {SearchLimit::makeInfinite(), L{96, none, none, none}},
        {SearchLimit::makeMovetime(std::numeric_limits<std::int64_t>::max()),
         L{96, std::numeric_limits<std::int64_t>::max(), 5'072'854'620'270'126'693, none}},
    };
    for (const Case& c : plain)
        EXPECT_EQ(engine.limitsFor(c.limit), c.expected) << c.limit.goText();

    setOption(engine, "UCI_LimitStrength", "true");
    struct EloCase {
        const char* elo;
        int depth;
    };
    // The rows fit 3 plies plus one for each full 250 Elo above 1320: 2070 is 750 above, so 3 + 3
    // = 6. The extreme values must give 3 and 96, so subtracting 1320 must not wrap around.
    const EloCase elos[] = {{"1320", 3}, {"1500", 3}, {"1570", 4}, {"2070", 6}, {"3000", 9}, {"3070", 10},
                            {"3190", 10}, {"-50", 3}, {"-9223372036854775807", 3}, {"9223372036854775807", 96}};
    for (const EloCase& c : elos) {
        setOption(engine, "UCI_Elo", c.elo);
        // A requested depth of 500 is far above the limits, so the Elo decides the result.
        EXPECT_EQ(engine.limitsFor(SearchLimit::makeDepth(500)).maxDepth, c.depth) << c.elo;
    }
    setOption(engine, "UCI_Elo", "1500");
    // The smaller depth wins: 1500 would allow 3, but the request asks for 2.
    EXPECT_EQ(engine.limitsFor(SearchLimit::makeDepth(2)).maxDepth, 2);
    // Must be off again before the next table, or 1500 Elo would cut its depths to 3.
    setOption(engine, "UCI_LimitStrength", "false");

    setOption(engine, "MoveTimeCap", "900");
    // The cap gives a soft limit of 60 percent, so 900 ms yields 540, even for requests without a
    // time of their own. A move time below the cap keeps its own 55 percent: 100 ms gives 55.
    const Case capped[] = {
        {SearchLimit::makeDepth(12), L{12, 900, 540, none}},
        {SearchLimit::makeMovetime(5000), L{96, 900, 540, none}},
        {SearchLimit::makeMovetime(100), L{96, 100, 55, none}},
        {SearchLimit::makeNodes(10), L{96, 900, 540, 10}},
        {SearchLimit::makeInfinite(), L{96, 900, 540, none}},
    };
    for (const Case& c : capped)
        EXPECT_EQ(engine.limitsFor(c.limit), c.expected) << c.limit.goText();

    setOption(engine, "MoveTimeCap", "9223372036854775807");
    // 60 percent of the largest 64-bit value, rounded down; multiplying before dividing would
    // overflow.
    EXPECT_EQ(engine.limitsFor(SearchLimit::makeInfinite()).softMs, 5'534'023'222'112'865'484);
}

TEST(NativeEngine, ScoresConvertToCentipawnsOrMovesToMate)
{
    struct Case {
        int value;
        EngineScore score;
    };
    // Values up to 29000 either way are centipawns. Beyond that, the distance from 30000 is the
    // number of plies to mate, halved and rounded up to moves: 29997 is 3 plies, so mate in 2. At
    // -30000 the distance is 0, yet the result is -1, because a mate in 0 would lose its sign.
    const Case cases[] = {
        {0, EngineScore::makeCentipawns(0)},          {-35, EngineScore::makeCentipawns(-35)},
        {29000, EngineScore::makeCentipawns(29000)},  {-29000, EngineScore::makeCentipawns(-29000)},
        {29999, EngineScore::makeMate(1)},            {29998, EngineScore::makeMate(1)},
        {29997, EngineScore::makeMate(2)},            {29995, EngineScore::makeMate(3)},
        {29001, EngineScore::makeMate(500)},          {-29999, EngineScore::makeMate(-1)},
        {-29998, EngineScore::makeMate(-1)},          {-29996, EngineScore::makeMate(-2)},
        {-30000, EngineScore::makeMate(-1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeEngine::scoreFor(c.value), c.score) << c.value;
}

TEST(NativeEngine, MateInOneComesBackAsMateOnTheMainThread)
{
    NativeEngine engine;
    auto stream = startSearch(engine, SearchRequest("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {}, SearchLimit::makeDepth(10)));
    const Collected c = drain(*stream);
    ASSERT_TRUE(c.ended);
    EXPECT_FALSE(c.error);
    // Depth 10 was allowed, so two lines mean that the search ends early once it has found the
    // mate.
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[0].score, EngineScore::makeMate(1));
    EXPECT_EQ(c.lines[0].moves, ucis({"a1a8"}));
    EXPECT_EQ(c.lines[0].multipv, 1);
    EXPECT_TRUE(c.lines[1].nodes.has_value());
    EXPECT_TRUE(c.lines[1].nps.has_value());
    ASSERT_EQ(c.bestMoves.size(), 1u);
    EXPECT_EQ(c.bestMoves[0], Move::fromUci("a1a8"));
    EXPECT_TRUE(c.allOnMainThread);
}

TEST(NativeEngine, PositionsItCannotSearchEndWithInvalidPosition)
{
    // Covers a missing field, an unknown piece, illegal moves, pawns on the end ranks, missing
    // kings and empty text. The infinite request must fail as well instead of running on.
    const SearchRequest requests[] = {
        SearchRequest("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", {}, SearchLimit::makeDepth(3)),
        SearchRequest("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", {}, SearchLimit::makeDepth(3)),
        SearchRequest(startFen, ucis({"e2e4", "e2e4"}), SearchLimit::makeDepth(3)),
        SearchRequest(startFen, ucis({"e1g1"}), SearchLimit::makeDepth(3)),
        SearchRequest("4k2P/8/8/8/8/8/8/4K3 w - - 0 1", {}, SearchLimit::makeDepth(3)),
        SearchRequest("4k3/8/8/8/8/8/8/p3K3 b - - 0 1", {}, SearchLimit::makeDepth(3)),
        SearchRequest("8/8/8/8/8/8/8/4K3 w - - 0 1", {}, SearchLimit::makeDepth(3)),
        SearchRequest("8/8/8/8/8/8/8/8 w - - 0 1", {}, SearchLimit::makeInfinite()),
        SearchRequest("", {}, SearchLimit::makeDepth(3)),
    };
    NativeEngine engine;
    for (const SearchRequest& request : requests) {
        // Starting still succeeds for a bad position; the error arrives when the stream is read,
        // with no lines or best move beside it.
        auto stream = startSearch(engine, request);
        const Collected c = drain(*stream);
        ASSERT_TRUE(c.ended) << request.startFEN;
        ASSERT_TRUE(c.error) << request.startFEN;
        EXPECT_EQ(*c.error, EngineError::failedToLaunch("invalid position"));
        EXPECT_TRUE(c.lines.empty());
        EXPECT_TRUE(c.bestMoves.empty());
    }
    // The engine still searches afterwards.
    auto stream = startSearch(engine, SearchRequest(startFen, {}, SearchLimit::makeDepth(2)));
    EXPECT_EQ(drain(*stream).bestMoves.size(), 1u);
}

TEST(NativeEngine, NoLegalMoveGivesAnEmptyBestMove)
{
    NativeEngine engine;
    // The four moves end in checkmate, so white, to move, has no legal reply.
    auto stream = startSearch(engine, SearchRequest(startFen, ucis({"f2f3", "e7e5", "g2g4", "d8h4"}), SearchLimit::makeDepth(5)));
    const Collected c = drain(*stream);
    EXPECT_TRUE(c.lines.empty());
    // The stream still delivers one best-move update, but it is empty. A reader can thus tell a
    // finished search from one that gave no answer.
    ASSERT_EQ(c.bestMoves.size(), 1u);
    EXPECT_FALSE(c.bestMoves[0]);
    // Black is stalemated here, which must give the same empty result through bestMove.
    EXPECT_FALSE(QCoro::waitFor(engine.bestMove(SearchRequest("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, SearchLimit::makeDepth(3)))));
}

TEST(NativeEngine, LimitedStrengthCapsTheDepth)
{
    NativeEngine engine;
    setOption(engine, "UCI_LimitStrength", "true");
    setOption(engine, "UCI_Elo", "1500");
    auto stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeDepth(20)));
    const Collected c = drain(*stream);
    ASSERT_FALSE(c.lines.empty());
    // 1500 is less than 250 above 1320, so the cap stays at 3 plies despite the requested 20.
    EXPECT_EQ(c.lines.back().depth, 3);
    EXPECT_EQ(c.bestMoves.size(), 1u);
}

TEST(NativeEngine, MultiPVLinesAreNumbered)
{
    NativeEngine engine;
    auto stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeDepth(3), 3));
    const Collected c = drain(*stream);
    // Three lines at each of three depths, numbered 1 to 3 within a depth.
    ASSERT_EQ(c.lines.size(), 9u);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(c.lines[i].multipv, static_cast<int>(i % 3) + 1);
    ASSERT_EQ(c.bestMoves.size(), 1u);
    // Index 6 is the first line of the last depth, which the final choice must match.
    EXPECT_EQ(c.bestMoves[0], c.lines[6].moves.front());
}

TEST(NativeEngine, StopEndsAnInfiniteSearchWithItsBestMove)
{
    NativeEngine engine;
    auto stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeInfinite()));
    // Let it reach a few depths first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stream->tryNext().has_value(); }, 30'000));
    // The wait above has taken one update from the stream, so the search has begun to report and
    // is still running.
    EXPECT_TRUE(engine.isSearching());
    QCoro::waitFor(engine.stop());
    EXPECT_FALSE(engine.isSearching());
    // By the time stop() completes the result is due, so a short timeout is enough here.
    const Collected c = drain(*stream, 1000);
    ASSERT_TRUE(c.ended);
    ASSERT_EQ(c.bestMoves.size(), 1u);
    EXPECT_TRUE(c.bestMoves[0]);
    // Stopping with nothing running returns at once.
    QCoro::waitFor(engine.stop());
    QCoro::waitFor(engine.shutdown());
}

TEST(NativeEngine, ANewSearchEndsTheRunningOne)
{
    NativeEngine engine;
    auto first = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeInfinite()));
    auto second = startSearch(engine, SearchRequest(startFen, {}, SearchLimit::makeDepth(3)));
    // The second search has its own stream. The first must still close with its own best move and
    // not be cut off without one.
    const Collected a = drain(*first, 1000);
    ASSERT_TRUE(a.ended);
    ASSERT_EQ(a.bestMoves.size(), 1u);
    EXPECT_TRUE(a.bestMoves[0]);
    const Collected b = drain(*second);
    ASSERT_TRUE(b.ended);
    ASSERT_EQ(b.bestMoves.size(), 1u);
    ASSERT_FALSE(b.lines.empty());
    EXPECT_EQ(b.lines.back().depth, 3);
}

TEST(NativeEngine, DroppingTheStreamEndsTheSearch)
{
    NativeEngine engine;
    // The spy is connected before the search starts, so that the signal cannot be missed.
    QSignalSpy ended(&engine, &NativeEngine::searchEnded);
    auto stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeInfinite()));
    ASSERT_TRUE(engine.isSearching());
    // With the stream gone nobody can read a result, so the signal is the sign that the search has
    // ended. It may come later, hence the wait on the event loop.
    stream.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 30'000));
    EXPECT_FALSE(engine.isSearching());
}

TEST(NativeEngine, MoveTimeCapBoundsEvenAnInfiniteSearch)
{
    NativeEngine engine;
    setOption(engine, "MoveTimeCap", "30");
    // The cap turns the infinite request into a hard limit of 30 ms and a soft one of 18 ms, so
    // the stream ends without stop().
    auto stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeInfinite()));
    const Collected c = drain(*stream);
    ASSERT_TRUE(c.ended);
    EXPECT_EQ(c.bestMoves.size(), 1u);
}

TEST(NativeEngine, DestroyingTheEngineMidSearchIsSafe)
{
    EngineUpdateStreamPtr stream;
    {
        NativeEngine engine;
        // The stream is declared outside this block, so the engine is destroyed first, with its
        // search still running.
        stream = startSearch(engine, SearchRequest(middlegame, {}, SearchLimit::makeInfinite()));
    }
    // Lets the event loop run, so that anything still queued for the destroyed engine would be
    // delivered now.
    QTest::qWait(10);
    // The stream outlives its engine; whatever it holds, it can be read and dropped.
    (void)drain(*stream, 10);
    stream.reset();
}
