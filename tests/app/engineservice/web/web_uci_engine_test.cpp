/*
 * Drives the web UCI engine through handshake, options, searches, stops and the loss of its
 * worker, with neither a page nor real time. Commands land in ScriptedWorkers, which logs them in
 * sent and queues canned answers that return through the line callback given to createWorker.
 * VirtualClock moves when a test advances it, so time limits are checked to the millisecond.
 * Replies need a turn of the event loop, and a switch on the fake worker must be set before the
 * step it is meant to affect.
 */
#include "app/engineservice/web/web_uci_engine.h"
#include "engine/engine_test_support.h"
#include "engine/review_test_support.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// A worker host whose worker answers like a small UCI engine, or not at all.
struct ScriptedWorkers : EngineWorkerHost {
    bool canCreate = true;
    bool answers = true;   // to searches
    bool handshake = true; // to uci and isready
    std::vector<std::pair<qint64, QString>> sent;
    std::vector<qint64> terminated;
    // Callbacks of the latest worker, empty until one is created. Tests also call them directly,
    // to inject a line of output or to end the worker.
    std::function<void(const QString&)> line;
    std::function<void()> end;
    // The last id handed out. The first worker gets 1, so this is also the number of workers
    // created.
    qint64 next = 0;

    QCoro::Task<std::optional<qint64>> createWorker(std::function<void(const QString&)> onLine,
                                                    std::function<void()> onEnd) override
    {
        if (!canCreate)
            co_return std::nullopt;
        line = std::move(onLine);
        end = std::move(onEnd);
        co_return ++next;
    }
    void send(qint64 worker, const QString& command) override
    {
        sent.emplace_back(worker, command);
        // Searches and the handshake have separate switches, so a test can start the engine
        // normally and then meet silence. setoption and position get no reply under either switch.
        const bool search = command.startsWith("go") || command == "stop";
        if (search ? !answers : !handshake)
            return;
        // Replies come on a later turn of the event loop, as from a page.
        QString reply;
        if (command == "uci")
            reply = "id name Stockfish 19 Lite\noption name Hash type spin default 16 min 1 max 512\n"
                    "option name MultiPV type spin default 1 min 1 max 256\noption name Skill Level type spin "
                    "default 20 min 0 max 20\nuciok";
        else if (command == "isready")
            reply = "readyok";
        else if (command.startsWith("go"))
            reply = "info depth 1 multipv 1 score cp 20 pv e2e4\nbestmove e2e4";
        else if (command == "stop")
            reply = "bestmove e2e4";
        if (!reply.isEmpty())
            QMetaObject::invokeMethod(qApp, [this, reply] {
                for (const QString& l : reply.split('\n'))
                    if (line)
                        line(l);
            }, Qt::QueuedConnection);
    }
    // Only notes the id and does not call end, so a start that gives up on its worker has to fail
    // by itself.
    void terminate(qint64 worker) override { terminated.push_back(worker); }
    QStringList commands() const
    {
        QStringList out;
        for (const auto& [w, c] : sent)
            out.append(c);
        return out;
    }
};

struct WebEngineTest : ::testing::Test {
    VirtualClock clock;
    ScriptedWorkers workers;
    // Declared last, so it is built after the workers and the clock it uses and destroyed before
    // them.
    WebUCIEngine engine{workers, "Stockfish 19", clock};
};

} // namespace

// 600/601 and 1300/1301 sit on either side of a step in the depth cap: 14, then 16, then 18. A
// depth given together with a time is kept as it is, and limits without a time get no cap.
TEST(WebUCIEngineCommands, TimeLimitsAlwaysCarryADepthCap)
{
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeMovetime(600)), "go depth 14 movetime 600");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeMovetime(601)), "go depth 16 movetime 601");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeMovetime(1300)), "go depth 16 movetime 1300");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeMovetime(1301)), "go depth 18 movetime 1301");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeDepthWithin(18, 4000)), "go depth 18 movetime 4000");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeNodes(5000)), "go nodes 5000");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeInfinite()), "go infinite");
    EXPECT_EQ(WebUCIEngine::goCommand(SearchLimit::makeDepth(9)), "go depth 9");
}

TEST_F(WebEngineTest, HandshakeOptionsAndSearch)
{
    ASSERT_TRUE(run(engine.start()).finished());
    EXPECT_EQ(engine.name(), "Stockfish 19 Lite");
    // Hash 32 differs from the announced default of 16 and lies within 1 to 512. The second
    // isready makes the worker confirm that it has taken the option.
    EXPECT_EQ(workers.commands(), (QStringList{"uci", "isready", "setoption name Hash value 32", "isready"}));
    run(engine.start()); // a second start creates nothing
    EXPECT_EQ(workers.next, 1);

    run(engine.setOption("Skill Level", "20"));
    // Counted after the first call, so the check covers the repeated value alone: setting what is
    // already set sends nothing.
    const auto count = workers.sent.size();
    run(engine.setOption("Skill Level", "20"));
    EXPECT_EQ(workers.sent.size(), count);
    // Never announced: refused, so a bot cannot silently play at full strength.
    EXPECT_TRUE(run(engine.setOption("UCI_Elo", "1500")).failed(EngineError::Kind::failedToLaunch));

    auto stream = run(engine.search(SearchRequest(std::string(Position::startFEN), {}, SearchLimit::makeMovetime(600), 2)));
    const Collected got = collect(*stream.value->value());
    EXPECT_EQ(got.last()->move, uci("e2e4"));
    const QStringList commands = workers.commands();
    EXPECT_TRUE(commands.contains("setoption name MultiPV value 2"));
    EXPECT_EQ(commands.last(), "go depth 14 movetime 600");
    // The position has to be the command right before go, since go searches whatever position was
    // set last.
    EXPECT_EQ(commands[commands.size() - 2], "position fen " + QString::fromLatin1(Position::startFEN));
}

TEST_F(WebEngineTest, OverrunSearchIsStoppedOnce)
{
    run(engine.start());
    workers.answers = false;
    auto stream = run(engine.search(SearchRequest(std::string(Position::startFEN), {}, SearchLimit::makeMovetime(1000), 1)));
    ASSERT_TRUE(stream.finished());
    // The limit is 1000 ms and the worker stays silent; stop goes out at 1700 ms, 700 ms past the
    // limit, and not at 1699.
    clock.advance(Millis(1699));
    EXPECT_FALSE(workers.commands().contains("stop"));
    clock.advance(Millis(1));
    EXPECT_EQ(workers.commands().count("stop"), 1);
}

TEST_F(WebEngineTest, SilentWorkerTimesOutWithoutLeakingIt)
{
    workers.handshake = false;
    auto start = follow(engine.start());
    // Lets the queued work of the start run before virtual time moves; the start then fails at
    // 20000 ms exactly.
    drainEvents();
    clock.advance(Millis(19999));
    EXPECT_FALSE(start.finished());
    clock.advance(Millis(1));
    ASSERT_TRUE(settle(start));
    EXPECT_TRUE(start.failed(EngineError::Kind::terminated));
    EXPECT_TRUE(engine.isTerminated());
    // Exactly one entry: the worker with id 1 is terminated, and not twice.
    EXPECT_EQ(workers.terminated, std::vector<qint64>{1});
    const auto sent = workers.sent.size();
    EXPECT_TRUE(run(engine.search(SearchRequest())).failed(EngineError::Kind::terminated));
    EXPECT_TRUE(run(engine.setOption("Hash", "8")).failed(EngineError::Kind::terminated));
    EXPECT_EQ(workers.sent.size(), sent);
}

TEST_F(WebEngineTest, NoWorkerMeansUnavailable)
{
    workers.canCreate = false;
    auto start = run(engine.start());
    ASSERT_TRUE(start.finished());
    EXPECT_EQ(*start.error, EngineError::failedToLaunch("WebAssembly Stockfish unavailable"));
}

TEST_F(WebEngineTest, WorkerEndDuringASearchFailsItAndReleasesStop)
{
    run(engine.start());
    workers.answers = false;
    auto stream = run(engine.search(SearchRequest(std::string(Position::startFEN), {}, SearchLimit::makeInfinite(), 1)));
    // An infinite search ends on bestmove, which this silent worker withholds, so the stop stays
    // pending until the worker's end releases it.
    auto stopping = follow(engine.stop());
    EXPECT_FALSE(stopping.finished());
    // An engine line that looks like an end marker is only a line.
    workers.line(QString(QChar(0)) + "exit");
    EXPECT_FALSE(engine.isTerminated());
    workers.end();
    ASSERT_TRUE(settle(stopping));
    const Collected got = collect(*stream.value->value());
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->kind(), EngineError::Kind::terminated);
    EXPECT_TRUE(engine.isTerminated());
    // With the worker gone there is no bestmove to wait for, so a later stop must finish at once.
    EXPECT_TRUE(run(engine.stop()).finished());
}
