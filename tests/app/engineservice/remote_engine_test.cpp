/*
 * Checks that analysis text from a server can stand in for a local engine, and that the built-in
 * engine takes over when the server cannot answer. The fake source records each accepted request,
 * lets the test's script fill the new stream before handing it over, and counts cancelled streams.
 * A search is run in two steps: first until it yields its stream, then until that stream ends. The
 * source is declared before the engine that uses it, so that it is destroyed after it.
 */
#include "app/engineservice/remote_engine.h"
#include "engine/engine_test_support.h"
#include "engine/native/native_engine.h"
#include "engine_service_fakes.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// Turns a limit into a comparable value: index 0 holds plies and index 1 milliseconds. Both are
// the same integer type, so the index is what keeps a depth of 12 apart from 12 ms.
std::variant<qint64, qint64> limitOf(const EngineRequestLimit& limit)
{
    if (const auto* d = std::get_if<EngineRequestLimit::Depth>(&limit.value))
        return std::variant<qint64, qint64>(std::in_place_index<0>, d->plies);
    return std::variant<qint64, qint64>(std::in_place_index<1>, std::get<EngineRequestLimit::Movetime>(limit.value).milliseconds);
}

// For searches that are expected to start. A refused search has no stream to collect, so the
// signed-out case below runs search() directly.
Collected searchAll(ChessEngine& engine, SearchRequest request)
{
    auto stream = run(engine.search(std::move(request)));
    EXPECT_TRUE(stream.finished() && !*stream.error);
    return collect(*stream.value->value());
}

// Shared by the tests, so one that needs other moves or line counts changes a copy.
const SearchRequest startDepth3(std::string(Position::startFEN), {}, SearchLimit::makeDepth(3), 1);

} // namespace

TEST(RemoteEngine, LimitsTheServerUnderstands)
{
    using V = std::variant<qint64, qint64>;
    EXPECT_EQ(limitOf(RemoteEngine::requestLimit(SearchLimit::makeDepth(12))), V(std::in_place_index<0>, 12));
    EXPECT_EQ(limitOf(RemoteEngine::requestLimit(SearchLimit::makeMovetime(700))), V(std::in_place_index<1>, 700));
    // A depth with a time bound keeps only the time: 18 plies within 4000 ms is sent as 4000 ms.
    // Node and infinite limits have no counterpart on the server and also become times, 1000 and
    // 8000 ms here.
    EXPECT_EQ(limitOf(RemoteEngine::requestLimit(SearchLimit::makeDepthWithin(18, 4000))), V(std::in_place_index<1>, 4000));
    EXPECT_EQ(limitOf(RemoteEngine::requestLimit(SearchLimit::makeNodes(5000))), V(std::in_place_index<1>, 1000));
    EXPECT_EQ(limitOf(RemoteEngine::requestLimit(SearchLimit::makeInfinite())), V(std::in_place_index<1>, 8000));
}

TEST(RemoteEngine, ServerLinesBecomeUpdatesAndSignedOutRefuses)
{
    FakeServerSource server;
    server.serve = [](ServerLineStream& s) {
        s.push("info depth 5 multipv 1 score cp 31 pv e2e4 e7e5");
        s.push("info string hello");
        s.push("bestmove e2e4 ponder e7e5");
        s.finish();
    };
    RemoteEngine engine("server", server);
    SearchRequest request = startDepth3;
    request.moves = {uci("e2e4")};
    request.multiPV = 3;
    const Collected got = searchAll(engine, request);
    // Three lines go in and two updates come out, because the "info string" line carries no
    // analysis and is dropped.
    ASSERT_EQ(got.updates.size(), 2u);
    EXPECT_EQ(got.lines()[0].score, cp(31));
    EXPECT_EQ(got.last()->move, uci("e2e4"));
    EXPECT_EQ(server.requests[0].moves, QStringList{"e2e4"});
    EXPECT_EQ(server.requests[0].multiPV, 3);

    // The same engine object refuses its next search, so usability is looked at for each search
    // and not just at construction.
    server.usable = false;
    EXPECT_TRUE(run(engine.search(startDepth3)).failed(EngineError::Kind::terminated));
}

TEST(RemoteFirstEngine, BuiltInEngineAnswersWhenTheServerCannot)
{
    FakeServerSource server;
    server.usable = false;
    RemoteFirstEngine engine(server);
    const Collected got = searchAll(engine, startDepth3);
    EXPECT_FALSE(got.error);
    EXPECT_FALSE(got.lines().empty());
    ASSERT_TRUE(got.last() && got.last()->isBestMove() && got.last()->move);
    EXPECT_TRUE(server.requests.empty());
}

TEST(RemoteFirstEngine, ConnectionLostMidSearchFallsBackAfterTheServersLines)
{
    FakeServerSource server;
    // The stream breaks before any best move. The two lines already received are passed on first,
    // and the built-in engine then supplies further lines and the final move within the same
    // stream.
    server.serve = [](ServerLineStream& s) {
        s.push("info depth 1 multipv 1 score cp 11 pv d2d4");
        s.push("info depth 2 multipv 1 score cp 12 pv d2d4");
        s.fail(ServerAnalysisError(ServerAnalysisError::Kind::connectionLost));
    };
    RemoteFirstEngine engine(server);
    const Collected got = searchAll(engine, startDepth3);
    EXPECT_FALSE(got.error);
    ASSERT_GT(got.lines().size(), 2u);
    EXPECT_EQ(got.lines()[0].score, cp(11));
    EXPECT_EQ(got.lines()[1].score, cp(12));
    ASSERT_TRUE(got.last()->isBestMove());
    // The lost connection is not retried with the server.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST(RemoteFirstEngine, ServerAnswerEndsTheSearchAndOptionsReachOnlyTheBuiltInEngine)
{
    FakeServerSource server;
    server.serve = [](ServerLineStream& s) {
        s.push("info depth 9 multipv 1 score mate 2 pv h5f7");
        // h5f7 is not possible from the starting position, so getting it back shows that the move
        // came from the server's text. Exactly two updates also show that no local search added
        // lines of its own.
        s.push("bestmove h5f7");
        s.finish();
    };
    RemoteFirstEngine engine(server);
    run(engine.setOption("MoveTimeCap", "900"));
    EXPECT_EQ(engine.local().timeCapMs(), 900);
    const Collected got = searchAll(engine, startDepth3);
    ASSERT_EQ(got.updates.size(), 2u);
    EXPECT_EQ(got.last()->move, uci("h5f7"));
    EXPECT_EQ(got.lines()[0].score, mate(2));
}

TEST(RemoteFirstEngine, NewSearchEndsTheOldAndStopsTheServer)
{
    FakeServerSource server; // never answers
    RemoteFirstEngine engine(server);
    auto first = run(engine.search(startDepth3));
    // The old stream is kept alive, so its end must come from the second search and not from its
    // own destruction.
    EngineUpdateStreamPtr old = std::move(first.value->value());
    server.serve = [](ServerLineStream& s) {
        s.push("bestmove g1f3");
        s.finish();
    };
    const Collected second = searchAll(engine, startDepth3);
    EXPECT_EQ(second.last()->move, uci("g1f3"));
    const Collected ended = collect(*old);
    EXPECT_TRUE(ended.ended);
    EXPECT_FALSE(ended.error);
    // Only the abandoned first stream counts as a stop; the second one finished by itself.
    EXPECT_EQ(server.stops, 1);
}
