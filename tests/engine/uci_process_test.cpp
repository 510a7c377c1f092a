// The UCI engine against real engine processes: the Debian engines, and a scripted fake for faults.
#include "core/position.h"
#include "engine/uci_engine.h"
#include "engine_test_support.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

const std::string italian = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
const std::string foolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";

Move mv(std::string_view uci)
{
    return Move::fromUci(uci).value();
}

bool isLegalIn(const std::string& fen, const std::vector<Move>& moves, const Move& move)
{
    Position p = Position::fromFen(fen);
    for (const Move& m : moves)
        p = p.applying(m);
    return p.isLegal(move);
}

// Waits for a condition that the event loop makes true; the limit only guards against a hang.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds limit = 10s)
{
    struct Probe {
        F f;
        bool finished() const { return f(); }
    };
    return settle(Probe{condition}, limit);
}

// Shuts down an engine that honours "quit", without sitting out the grace period on the wall clock.
void shutDown(UCIEngine& engine, VirtualClock& clock)
{
    auto down = follow(engine.shutdown());
    EXPECT_TRUE(eventually([&] { return engine.isTerminated(); }));
    clock.advance(UCIEngine::quitGrace);
    EXPECT_TRUE(settle(down));
}

struct RealEngine {
    const char* label;
    const char* path;
    const char* namePrefix;
    bool honoursNodes;
    std::vector<std::pair<QString, QString>> options;
};

class RealEngineTest : public ::testing::TestWithParam<RealEngine> {
protected:
    void SetUp() override
    {
        if (!QFile::exists(GetParam().path))
            GTEST_SKIP() << GetParam().path << " is not installed";
        engine = std::make_unique<UCIEngine>(QString(GetParam().path));
        engine->setClock(clock);
        auto started = run(engine->start());
        ASSERT_TRUE(started.finished() && !*started.error);
        for (const auto& [name, value] : GetParam().options)
            ASSERT_TRUE(run(engine->setOption(name, value)).finished());
    }
    void TearDown() override
    {
        if (engine)
            shutDown(*engine, clock);
    }

    Collected searchAndCollect(const SearchRequest& r)
    {
        auto s = run(engine->search(r));
        EXPECT_TRUE(s.finished() && !*s.error);
        if (!s.finished() || !*s.value)
            return {};
        return collect(***s.value);
    }

    VirtualClock clock;
    std::unique_ptr<UCIEngine> engine;
};

} // namespace

TEST_P(RealEngineTest, HandshakeAndDepthSearch)
{
    EXPECT_TRUE(engine->name().startsWith(GetParam().namePrefix)) << engine->name().toStdString();
    const std::vector<Move> moves{mv("f1c4"), mv("f8c5")};
    const Collected c = searchAndCollect(SearchRequest(italian, moves, SearchLimit::makeDepth(6)));
    ASSERT_FALSE(c.error);
    ASSERT_FALSE(c.lines().empty());
    EXPECT_EQ(c.lines().back().depth, 6);
    for (const EngineLine& l : c.lines()) {
        EXPECT_EQ(l.multipv, 1);
        EXPECT_TRUE(isLegalIn(italian, moves, l.moves.front())) << l.moves.front().uci();
    }
    ASSERT_TRUE(c.last() && c.last()->isBestMove() && c.last()->move);
    EXPECT_TRUE(isLegalIn(italian, moves, *c.last()->move));
}

TEST_P(RealEngineTest, MovetimeNodesAndMultiPV)
{
    const Collected timed = searchAndCollect(SearchRequest(italian, {}, SearchLimit::makeMovetime(100)));
    ASSERT_TRUE(timed.last() && timed.last()->move);

    if (GetParam().honoursNodes) {
        const Collected counted = searchAndCollect(SearchRequest(italian, {}, SearchLimit::makeNodes(20000)));
        ASSERT_TRUE(counted.last() && counted.last()->move);
    } else {
        // This engine ignores a node limit and searches until told to stop.
        auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeNodes(20000))));
        ASSERT_TRUE(s.finished() && !*s.error);
        run(engine->stop());
        const Collected counted = collect(***s.value);
        ASSERT_TRUE(counted.last() && counted.last()->move);
    }

    const Collected multi = searchAndCollect(SearchRequest(italian, {}, SearchLimit::makeDepth(5), 3));
    std::set<int> numbers;
    for (const EngineLine& l : multi.lines())
        numbers.insert(l.multipv);
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(engine->options().value("MultiPV"), "3");
    ASSERT_TRUE(multi.last() && multi.last()->move);
}

TEST_P(RealEngineTest, InfiniteSearchEndsOnStopWithABestMove)
{
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeInfinite())));
    ASSERT_TRUE(s.finished() && !*s.error);
    auto stream = std::move(**s.value);
    auto first = run(stream->next());
    ASSERT_TRUE(first.finished() && *first.value && **first.value);
    EXPECT_TRUE((**first.value)->isLine());
    EXPECT_TRUE(run(engine->stop()).finished());
    const Collected rest = collect(*stream);
    ASSERT_TRUE(rest.last() && rest.last()->isBestMove());
    EXPECT_TRUE(rest.last()->move);
}

TEST_P(RealEngineTest, NoLegalMoveAndShutdown)
{
    auto best = run(engine->bestMove(SearchRequest(foolsMate, {}, SearchLimit::makeDepth(3))));
    ASSERT_TRUE(best.finished() && !*best.error);
    EXPECT_EQ(**best.value, std::nullopt);

    QPointer<QProcess> process = engine->findChild<QProcess*>();
    ASSERT_TRUE(process);
    shutDown(*engine, clock);
    EXPECT_TRUE(!process || process->state() == QProcess::NotRunning);
    EXPECT_TRUE(run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(1))))
                    .failed(EngineError::Kind::terminated));
    engine.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RealEngineTest,
    ::testing::Values(RealEngine{"stockfish", "/usr/games/stockfish", "Stockfish", true,
                                 {{"Threads", "1"}, {"Hash", "16"}}},
                      RealEngine{"toga2", "/usr/games/toga2", "Toga II", false,
                                 {{"OwnBook", "false"}, {"Hash", "16"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StockfishProcess, EloIsClampedToTheAdvertisedRange)
{
    VirtualClock clock;
    UCIEngine engine(QStringLiteral("/usr/games/stockfish"));
    engine.setClock(clock);
    ASSERT_TRUE(run(engine.start()).finished());
    ASSERT_TRUE(run(engine.setOption("UCI_LimitStrength", "true")).finished());
    ASSERT_TRUE(run(engine.setOption("UCI_Elo", "600")).finished());
    EXPECT_EQ(engine.options().value("UCI_Elo"), "1350");
    ASSERT_TRUE(run(engine.setOption("UCI_Elo", "4000")).finished());
    EXPECT_EQ(engine.options().value("UCI_Elo"), "2850");
    shutDown(engine, clock);
}

namespace {

// Runs the scripted fake engine; the script reaches it through its environment.
class FakeEngineTest : public ::testing::Test {
protected:
    std::unique_ptr<UCIEngine> makeEngine(const char* script)
    {
        qputenv("TOLVERA_FAKE_UCI_SCRIPT", script);
        auto e = std::make_unique<UCIEngine>(QStringLiteral(TOLVERA_FAKE_UCI_ENGINE));
        e->setClock(clock);
        return e;
    }
    std::unique_ptr<UCIEngine> startedEngine(const char* script)
    {
        auto e = makeEngine(script);
        auto started = run(e->start());
        EXPECT_TRUE(started.finished() && !*started.error);
        return e;
    }
    static QProcess* processOf(UCIEngine& e) { return e.findChild<QProcess*>(); }

    VirtualClock clock;
};

} // namespace

TEST_F(FakeEngineTest, SilentProgramIsKilledAndFailsToLaunch)
{
    auto engine = makeEngine("uci: @silent");
    auto started = follow(engine->start());
    ASSERT_TRUE(
        eventually([&] { return processOf(*engine) && processOf(*engine)->state() == QProcess::Running; }));
    drainEvents();
    EXPECT_FALSE(started.finished());
    clock.advance(UCIEngine::defaultReplyTimeout);
    ASSERT_TRUE(settle(started));
    EXPECT_TRUE(started.failed(EngineError::Kind::failedToLaunch));
    EXPECT_TRUE(eventually([&] { return processOf(*engine)->state() == QProcess::NotRunning; }));
}

TEST_F(FakeEngineTest, ProgramThatEndsAtOnceIsTerminated)
{
    auto engine = makeEngine("start: @exit 0");
    EXPECT_TRUE(run(engine->start()).failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, MissingExecutableFailsToLaunchAndCanBeRetried)
{
    UCIEngine engine(QStringLiteral("/nonexistent/tolvera/engine"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto started = run(engine.start());
        ASSERT_TRUE(started.failed(EngineError::Kind::failedToLaunch));
        EXPECT_FALSE((*started.error)->text().empty());
    }
    QTemporaryDir dir;
    QFile notExecutable(dir.filePath("stockfish"));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    UCIEngine plain(notExecutable.fileName());
    EXPECT_TRUE(run(plain.start()).failed(EngineError::Kind::failedToLaunch));
}

TEST_F(FakeEngineTest, DyingMidSearchFailsTheStreamAfterItsLines)
{
    auto engine = startedEngine("go: info depth 1 score cp 5 pv e2e4 | @exit 3");
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeInfinite())));
    ASSERT_TRUE(s.finished() && !*s.error);
    const Collected c = collect(***s.value);
    EXPECT_EQ(c.lines().size(), 1u);
    EXPECT_EQ(c.error, EngineError::terminated());
    EXPECT_TRUE(run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(1))))
                    .failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, SplitCrlfAndJunkOutputIsReadLineByLine)
{
    auto engine =
        startedEngine("start: @crlf | Fake engine 1.0 by nobody\n"
                      "uci: @long 200000 | id name Crlf Engine | @raw uci | @sleep 20 | @raw ok\\r\\n\n"
                      "go: garbage | info string depth 3 score cp 1 pv a2a3 | \\xff\\xfe | "
                      "info depth 2 score cp 7 pv d2d4 | @raw bestm | @sleep 20 | @raw ove d2d4\\r\\n");
    EXPECT_EQ(engine->name(), "Crlf Engine");
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(2))));
    ASSERT_TRUE(s.finished() && !*s.error);
    const Collected c = collect(***s.value);
    ASSERT_EQ(c.updates.size(), 2u);
    EXPECT_EQ(c.updates[0].line.moves, std::vector{mv("d2d4")});
    EXPECT_EQ(c.updates[1], EngineUpdate::makeBestMove(mv("d2d4")));
}

TEST_F(FakeEngineTest, SlowAnswersAreWaitedFor)
{
    auto engine = startedEngine("uci: @sleep 40 | id name Slow | uciok\n"
                                "isready: @sleep 40 | readyok\n"
                                "go: info depth 1 score cp 1 pv e2e4\n"
                                "stop: @sleep 40 | bestmove e2e4");
    EXPECT_EQ(engine->name(), "Slow");
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeInfinite())));
    ASSERT_TRUE(s.finished() && !*s.error);
    auto stopped = follow(engine->stop());
    drainEvents();
    EXPECT_FALSE(stopped.finished());
    ASSERT_TRUE(settle(stopped));
    const Collected c = collect(***s.value);
    ASSERT_EQ(c.updates.size(), 2u);
    EXPECT_EQ(c.updates[1], EngineUpdate::makeBestMove(mv("e2e4")));
}

TEST_F(FakeEngineTest, BestMoveNoneIsNoMove)
{
    auto engine = startedEngine("go: bestmove (none)");
    auto best = run(engine->bestMove(SearchRequest(foolsMate, {}, SearchLimit::makeDepth(1))));
    ASSERT_TRUE(best.finished() && !*best.error);
    EXPECT_EQ(**best.value, std::nullopt);
}

TEST_F(FakeEngineTest, ProgramIgnoringQuitIsTerminatedThenKilled)
{
    auto engine = startedEngine("start: @ignore-term\nquit: @silent");
    QPointer<QProcess> process = processOf(*engine);
    auto down = follow(engine->shutdown());
    drainEvents();
    EXPECT_FALSE(down.finished());
    clock.advance(UCIEngine::quitGrace);
    clock.advance(UCIEngine::terminateGrace);
    ASSERT_TRUE(settle(down));
    EXPECT_TRUE(eventually([&] { return !process || process->state() == QProcess::NotRunning; }));
}

TEST_F(FakeEngineTest, QuittingProgramEndsWithinTheGrace)
{
    auto engine = startedEngine("");
    QPointer<QProcess> process = processOf(*engine);
    auto down = follow(engine->shutdown());
    ASSERT_TRUE(eventually([&] { return engine->isTerminated(); }));
    EXPECT_FALSE(down.finished());
    clock.advance(UCIEngine::quitGrace);
    ASSERT_TRUE(settle(down));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
}

TEST_F(FakeEngineTest, DestroyingTheEngineDuringLaunchFailsTheStart)
{
    auto engine = makeEngine("");
    auto started = follow(engine->start());
    EXPECT_FALSE(started.finished());
    engine.reset();
    ASSERT_TRUE(settle(started));
    EXPECT_TRUE(started.failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, DestroyingTheEngineLeavesNoProcess)
{
    auto engine = startedEngine("quit: @silent");
    const qint64 pid = processOf(*engine)->processId();
    ASSERT_GT(pid, 0);
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    ASSERT_TRUE(QFile::exists(proc));
    engine.reset();
    EXPECT_TRUE(eventually([&] { return !QFile::exists(proc); }));
}
