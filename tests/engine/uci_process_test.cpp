// The UCI engine against real engine processes: the Debian engines, and a scripted fake for faults.
#include "core/game.h"
#include "core/position.h"
#include "engine/bot_player.h"
#include "engine/uci_engine.h"
#include "engine_test_support.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

// White is to move after 1.e4 e5 2.Nf3 Nc6, so d2d4, f1c4, f1b5 and b1c3 are legal here, while
// e2e4 is not because that pawn already stands on e4. The fake engine's scripts rely on both
// facts.
const std::string italian = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
// White is to move and already mated by the queen on h4, so there is no legal move and the score
// to expect is mate in 0.
const std::string foolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
// Black is to move, not in check and without a legal move, so the score to expect is 0 centipawns
// rather than a mate.
const std::string stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

// Unwraps the parse result unconditionally, so it is meant for well-formed literals in the tests
// and not for text that came from an engine.
Move mv(std::string_view uci)
{
    return Move::fromUci(uci).value();
}

// Waits for a condition that the event loop makes true; the limit only guards against a hang.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds limit = 10s)
{
    // settle() waits on an object with a finished() method, as follow() returns, so the plain
    // condition is wrapped to have that shape.
    struct Probe {
        F f;
        bool finished() const { return f(); }
    };
    return settle(Probe{condition}, limit);
}

// Shuts down an engine that honours "quit", without sitting out the grace period on the wall clock.
void shutDown(UCIEngine& engine, VirtualClock& clock)
{
    // The order matters. The shutdown is started without waiting, the process is given real time
    // to exit, and the virtual clock moves after that. Moving the clock first would use up the
    // grace while the program is still quitting. The final advance is needed as well, because the
    // shutdown stays pending until the grace has passed even when the process is already gone.
    auto down = follow(engine.shutdown());
    EXPECT_TRUE(eventually([&] { return engine.isTerminated(); }));
    clock.advance(UCIEngine::quitGrace);
    EXPECT_TRUE(settle(down));
}

// One engine under test and what may be expected of it. The flags record differences between
// engines, so a test can check the right outcome for each instead of skipping it.
struct RealEngine {
    const char* label;
    const char* path;
    const char* namePrefix;
    // When false, the node-limited search is expected to run on until the clock is moved past its
    // budget.
    bool honoursNodes;
    // True if the engine offers UCI_LimitStrength. Where it is false, both the option and a
    // limited bot must be refused.
    bool limitsStrength;
    // True if a search of a mated or stalemated position yields exactly one scored line. Other
    // engines may yield none.
    bool scoresTerminalPositions;
    // Applied in SetUp after the handshake. HandshakeAndOptions then expects the engine to report
    // exactly these entries, so the names must be spelled as the engine advertises them.
    std::vector<std::pair<QString, QString>> options;
};

class RealEngineTest : public ::testing::TestWithParam<RealEngine> {
protected:
    // A skip returns before the engine is created, and GoogleTest still calls TearDown afterwards,
    // which is why TearDown checks for null.
    void SetUp() override
    {
        if (!QFile::exists(GetParam().path))
            GTEST_SKIP() << GetParam().path << " is not installed";
        engine = std::make_unique<UCIEngine>(QString(GetParam().path));
        // Set before start() so that the handshake's reply timeout already runs on virtual time,
        // and a slow machine cannot trip it.
        engine->setClock(clock);
        auto started = run(engine->start());
        ASSERT_TRUE(started.finished() && !*started.error);
        for (const auto& [name, value] : GetParam().options) {
            const auto set = run(engine->setOption(name, value));
            ASSERT_TRUE(set.finished() && !*set.error) << name.toStdString();
        }
    }
    void TearDown() override
    {
        if (engine)
            shutDown(*engine, clock);
    }

    // Moves the stream out to the caller, or returns null after recording a failure. EXPECT is
    // used because the ASSERT macros need a function that returns void, so callers must check for
    // null themselves.
    EngineUpdateStreamPtr startSearch(const SearchRequest& r)
    {
        auto s = run(engine->search(r));
        EXPECT_TRUE(s.finished() && !*s.error);
        return s.finished() && *s.value ? std::move(**s.value) : nullptr;
    }
    // A search that did not start gives an empty result without an error. expectSoundEnd still
    // fails on that, because there is no last update.
    Collected searchAndCollect(const SearchRequest& r)
    {
        auto stream = startSearch(r);
        return stream ? collect(*stream) : Collected{};
    }

    // Declared before the engine, so it is destroyed after it.
    VirtualClock clock;
    std::unique_ptr<UCIEngine> engine;
};

// What every search must end with: a legal best move, or none exactly when there is no legal move.
void expectSoundEnd(const Collected& c, const std::string& fen, const std::vector<Move>& moves = {})
{
    ASSERT_FALSE(c.error) << c.error->what();
    ASSERT_TRUE(c.last() && c.last()->isBestMove());
    Position p = Position::fromFen(fen);
    for (const Move& m : moves)
        p = p.applying(m);
    if (p.legalMoves().empty()) {
        EXPECT_FALSE(c.last()->move) << c.last()->move->uci();
    } else {
        ASSERT_TRUE(c.last()->move);
        EXPECT_TRUE(p.isLegal(*c.last()->move)) << c.last()->move->uci();
    }
    // Lines are held to the same rule as the best move: the first move must be playable, and a
    // line without moves is accepted only where no legal move exists.
    for (const EngineLine& l : c.lines())
        EXPECT_TRUE(l.moves.empty() ? p.legalMoves().empty() : p.isLegal(l.moves.front()));
}

} // namespace

TEST_P(RealEngineTest, HandshakeAndOptions)
{
    EXPECT_TRUE(engine->name().startsWith(GetParam().namePrefix)) << engine->name().toStdString();
    // options() holds what has been set, not everything the engine advertises, so its size equals
    // the number of options applied in SetUp.
    EXPECT_EQ(engine->options().size(), qsizetype(GetParam().options.size()));
    for (const auto& [name, value] : GetParam().options)
        EXPECT_EQ(engine->options().value(name), value) << name.toStdString();

    // An option the engine never offered is refused, never recorded as taken.
    const auto madeUp = run(engine->setOption("Tolvera Nonsense", "1"));
    EXPECT_TRUE(madeUp.failed(EngineError::Kind::unsupportedOption));
    // The request must finish for every engine; whether it fails depends on limitsStrength. A
    // refused option must also stay out of options().
    const auto limit = run(engine->setOption("UCI_LimitStrength", "true"));
    ASSERT_TRUE(limit.finished());
    EXPECT_EQ(limit.failed(EngineError::Kind::unsupportedOption), !GetParam().limitsStrength);
    EXPECT_EQ(engine->options().contains("UCI_LimitStrength"), GetParam().limitsStrength);
    EXPECT_FALSE(engine->options().contains("Tolvera Nonsense"));
}

TEST_P(RealEngineTest, DepthSearch)
{
    // Played from the test position, these leave White to move again. Legality is therefore
    // checked after both moves, not in the FEN itself.
    const std::vector<Move> moves{mv("f1c4"), mv("f8c5")};
    const Collected c = searchAndCollect(SearchRequest(italian, moves, SearchLimit::makeDepth(6)));
    expectSoundEnd(c, italian, moves);
    ASSERT_FALSE(c.lines().empty());
    EXPECT_EQ(c.lines().back().depth, 6);
    for (const EngineLine& l : c.lines())
        EXPECT_EQ(l.multipv, 1);
}

TEST_P(RealEngineTest, MovetimeNodesAndMultiPV)
{
    // The engine measures its 100 ms in real time. The virtual clock stands still meanwhile, so
    // the search budget cannot cut in.
    expectSoundEnd(searchAndCollect(SearchRequest(italian, {}, SearchLimit::makeMovetime(100))), italian);

    const SearchLimit nodes = SearchLimit::makeNodes(20000);
    // Started and collected separately, because the clock may have to move in between. A combined
    // call would wait for an engine that is not going to stop by itself.
    auto counted = startSearch(SearchRequest(italian, {}, nodes));
    ASSERT_TRUE(counted);
    // An engine that ignores the node count is stopped once the search outlives its budget.
    if (!GetParam().honoursNodes)
        clock.advance(*UCIEngine::searchBudget(nodes));
    expectSoundEnd(collect(*counted), italian);

    const Collected multi = searchAndCollect(SearchRequest(italian, {}, SearchLimit::makeDepth(5), 3));
    std::set<int> numbers;
    for (const EngineLine& l : multi.lines())
        numbers.insert(l.multipv);
    // Comparing whole sets catches a missing line number as well as an extra one. The test sets no
    // MultiPV itself, so the value 3 checked next was set by the search request.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(engine->options().value("MultiPV"), "3");
    expectSoundEnd(multi, italian);
}

TEST_P(RealEngineTest, InfiniteSearchEndsOnStopWithABestMove)
{
    auto stream = startSearch(SearchRequest(italian, {}, SearchLimit::makeInfinite()));
    ASSERT_TRUE(stream);
    // Waiting for a line before stopping shows that the search is under way. This line is consumed
    // here, so the later collect() returns just the updates that follow it.
    auto first = run(stream->next());
    ASSERT_TRUE(first.finished() && *first.value && **first.value);
    EXPECT_TRUE((**first.value)->isLine());
    EXPECT_TRUE(run(engine->stop()).finished());
    expectSoundEnd(collect(*stream), italian);
}

TEST_P(RealEngineTest, PositionsWithoutMovesAfterASearch)
{
    // A search of the start position first: some engines answer the next one from its memory.
    expectSoundEnd(searchAndCollect(SearchRequest(std::string(Position::startFEN), {}, SearchLimit::makeDepth(3))),
                   std::string(Position::startFEN));
    // Each position is paired with its exact score: mate in 0 for the mated side, 0 centipawns for
    // stalemate.
    for (const auto& [fen, score] : {std::pair{foolsMate, EngineScore::makeMate(0)},
                                     std::pair{stalemate, EngineScore::makeCentipawns(0)}}) {
        const Collected c = searchAndCollect(SearchRequest(fen, {}, SearchLimit::makeDepth(3)));
        expectSoundEnd(c, fen);
        // Passes without checking anything when an engine sends no line here. Engines that must
        // send one are held to it by the count below.
        for (const EngineLine& l : c.lines())
            EXPECT_EQ(l.score, score) << fen;
        if (GetParam().scoresTerminalPositions) {
            EXPECT_EQ(c.lines().size(), 1u) << fen;
        }
        // Having no move is a success with an empty result, not an error. The outer value must
        // therefore be present while the move inside it is absent.
        auto best = run(engine->bestMove(SearchRequest(fen, {}, SearchLimit::makeDepth(3))));
        ASSERT_TRUE(best.finished() && !*best.error);
        EXPECT_EQ(**best.value, std::nullopt);
    }
}

TEST_P(RealEngineTest, BackToBackSearchesEachEndSoundly)
{
    // Each search replaces the running one without a "stop" of the caller's own.
    struct Step {
        std::string fen;
        std::vector<Move> moves;
        SearchLimit limit;
    };
    // Neighbouring steps differ so that an answer delivered to the wrong stream shows up. The
    // first step wants a White move, the second a Black one after e2e4, and the mate and stalemate
    // steps want none. The two infinite searches can end only because the next search replaces
    // them.
    const std::vector<Step> steps{
        {italian, {}, SearchLimit::makeInfinite()},
        {std::string(Position::startFEN), {mv("e2e4")}, SearchLimit::makeInfinite()},
        {foolsMate, {}, SearchLimit::makeDepth(4)},
        {italian, {mv("f1b5")}, SearchLimit::makeMovetime(50)},
        {stalemate, {}, SearchLimit::makeMovetime(50)},
        {std::string(Position::startFEN), {}, SearchLimit::makeDepth(4)},
    };
    // All streams are kept and read after the last search has started, so a replaced search must
    // still hold its own ending for a late reader.
    std::vector<EngineUpdateStreamPtr> streams;
    for (const Step& step : steps)
        streams.push_back(startSearch(SearchRequest(step.fen, step.moves, step.limit)));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(streams[i]);
        SCOPED_TRACE(i);
        expectSoundEnd(collect(*streams[i]), steps[i].fen, steps[i].moves);
    }
}

TEST_P(RealEngineTest, BotStrengthIsLimitedOrRefused)
{
    // A fixed seed makes whatever the bot draws from the generator the same on every run.
    std::mt19937_64 generator(4);
    const Game game(Position::fromFen(italian));
    const auto full = run(BotPlayer::chooseMove(game, BotStrength::makeFull(50), engine.get(), BotRandom(generator)));
    ASSERT_TRUE(full.finished() && !*full.error);
    // The value has layers: the finished call, then the optional move. The move must be checked
    // before the third dereference on the next line.
    ASSERT_TRUE(**full.value);
    EXPECT_TRUE(Position::fromFen(italian).isLegal(***full.value));

    // A bot meant to be weak never plays at full strength in silence.
    const auto limited =
        run(BotPlayer::chooseMove(game, BotStrength::makeLimited(1500, 50), engine.get(), BotRandom(generator)));
    ASSERT_TRUE(limited.finished());
    if (GetParam().limitsStrength) {
        ASSERT_FALSE(*limited.error);
        EXPECT_TRUE(**limited.value && Position::fromFen(italian).isLegal(***limited.value));
    } else {
        // The error names the missing option, so the caller can tell the user why the bot was
        // refused.
        ASSERT_TRUE(limited.failed(EngineError::Kind::unsupportedOption));
        EXPECT_EQ((*limited.error)->text(), "UCI_LimitStrength");
    }
}

TEST_P(RealEngineTest, Shutdown)
{
    // A QPointer becomes null if the process object is deleted during the shutdown, so the check
    // below accepts either a deleted process or a stopped one.
    QPointer<QProcess> process = engine->findChild<QProcess*>();
    ASSERT_TRUE(process);
    shutDown(*engine, clock);
    EXPECT_TRUE(!process || process->state() == QProcess::NotRunning);
    // A search after shutdown must fail promptly instead of waiting for a process that is gone.
    EXPECT_TRUE(run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(1))))
                    .failed(EngineError::Kind::terminated));
    // Leaves null behind, so TearDown does not shut the engine down a second time.
    engine.reset();
}

// Every UCI engine Debian ships that the app may be pointed at; those not installed are skipped.
INSTANTIATE_TEST_SUITE_P(
    Debian, RealEngineTest,
    ::testing::Values(RealEngine{"stockfish", "/usr/games/stockfish", "Stockfish", true, true, true,
                                 {{"Threads", "1"}, {"Hash", "16"}}},
                      RealEngine{"toga2", "/usr/games/toga2", "Toga II", false, false, false,
                                 {{"OwnBook", "false"}, {"Hash", "16"}}},
                      RealEngine{"ethereal", "/usr/games/ethereal-chess", "Ethereal", true, false, false,
                                 {{"Threads", "1"}, {"Hash", "16"}}},
                      RealEngine{"glaurung", "/usr/games/glaurung", "Glaurung", true, false, false,
                                 {{"Threads", "1"}, {"Hash", "16"}, {"OwnBook", "false"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StockfishProcess, EloIsClampedToTheAdvertisedRange)
{
    VirtualClock clock;
    UCIEngine engine(QStringLiteral("/usr/games/stockfish"));
    engine.setClock(clock);
    ASSERT_TRUE(run(engine.start()).finished());
    ASSERT_TRUE(run(engine.setOption("UCI_LimitStrength", "true")).finished());
    // Out-of-range values are moved to the nearest bound, and options() reports the adjusted
    // value: 600 becomes 1350 and 4000 becomes 2850. The bounds are those the installed engine
    // advertises, so these numbers depend on it.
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
        // This changes the test program's own environment, which the child inherits when it is
        // launched. Each engine must therefore be started before the next script is set.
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
    // Null until the engine has created its process, so tests that look during a launch check for
    // that first.
    static QProcess* processOf(UCIEngine& e) { return e.findChild<QProcess*>(); }

    VirtualClock clock;
};

} // namespace

TEST_F(FakeEngineTest, SilentProgramIsKilledAndFailsToLaunch)
{
    auto engine = makeEngine("uci: @silent");
    auto started = follow(engine->start());
    // The clock moves only once the program is running, so the failure comes from the missing
    // reply and not from a launch still in progress.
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
    // An exit before the handshake completes is reported as terminated, unlike silence, which
    // counts as a failed launch. The exit code 0 does not make it a success.
    EXPECT_TRUE(run(engine->start()).failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, MissingExecutableFailsToLaunchAndCanBeRetried)
{
    UCIEngine engine(QStringLiteral("/nonexistent/tolvera/engine"));
    // The second round shows that a failed start leaves the engine able to try again and report
    // the same kind of error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto started = run(engine.start());
        ASSERT_TRUE(started.failed(EngineError::Kind::failedToLaunch));
        EXPECT_FALSE((*started.error)->text().empty());
    }
    QTemporaryDir dir;
    // The file exists but is created without execute permission, so this reaches a different
    // launch failure from the missing path above.
    QFile notExecutable(dir.filePath("stockfish"));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    UCIEngine plain(notExecutable.fileName());
    EXPECT_TRUE(run(plain.start()).failed(EngineError::Kind::failedToLaunch));
}

TEST_F(FakeEngineTest, DyingMidSearchFailsTheStreamAfterItsLines)
{
    auto engine = startedEngine("go: info depth 1 score cp 5 pv d2d4 | @exit 3");
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeInfinite())));
    ASSERT_TRUE(s.finished() && !*s.error);
    // The line sent before the exit must still be delivered, with the error after it. Death must
    // not discard what was already read.
    const Collected c = collect(***s.value);
    EXPECT_EQ(c.lines().size(), 1u);
    EXPECT_EQ(c.error, EngineError::terminated());
    EXPECT_TRUE(run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(1))))
                    .failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, SplitCrlfAndJunkOutputIsReadLineByLine)
{
    // The "uciok" and "bestmove" replies are each sent in two pieces with a pause between, so a
    // reader that treats each chunk as a line would miss both. The "info string" text imitates a
    // real line with a2a3 and must not be parsed as one. Of all the output after "go", just the
    // d2d4 line and the best move may come through.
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
    // The delays pass in real time while the reply timeouts run on the virtual clock, which this
    // test leaves still, so no wait can expire.
    auto engine = startedEngine("uci: @sleep 40 | id name Slow | uciok\n"
                                "isready: @sleep 40 | readyok\n"
                                "go: info depth 1 score cp 1 pv d2d4\n"
                                "stop: @sleep 40 | bestmove d2d4");
    EXPECT_EQ(engine->name(), "Slow");
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeInfinite())));
    ASSERT_TRUE(s.finished() && !*s.error);
    // Followed rather than run, so the test can see that stop() stays pending until the best move
    // has arrived, not merely until the command is sent.
    auto stopped = follow(engine->stop());
    drainEvents();
    EXPECT_FALSE(stopped.finished());
    ASSERT_TRUE(settle(stopped));
    const Collected c = collect(***s.value);
    ASSERT_EQ(c.updates.size(), 2u);
    EXPECT_EQ(c.updates[1], EngineUpdate::makeBestMove(mv("d2d4")));
}

TEST_F(FakeEngineTest, BestMoveNoneIsNoMove)
{
    // The same words are an error where moves exist; here the position is mate, so they are a
    // proper answer.
    auto engine = startedEngine("go: bestmove (none)");
    auto best = run(engine->bestMove(SearchRequest(foolsMate, {}, SearchLimit::makeDepth(1))));
    ASSERT_TRUE(best.finished() && !*best.error);
    EXPECT_EQ(**best.value, std::nullopt);
}

TEST_F(FakeEngineTest, StaleAnswerInAPositionWithoutMovesIsNoMove)
{
    // Repeats its last search's line and move whatever it is asked.
    auto engine = startedEngine("go: info depth 3 score cp 25 pv g1f3 g8f6 | bestmove g1f3 ponder g8f6");
    const auto search = [&](const std::string& fen) {
        auto s = run(engine->search(SearchRequest(fen, {}, SearchLimit::makeDepth(3))));
        EXPECT_TRUE(s.finished() && !*s.error);
        return collect(***s.value);
    };
    EXPECT_EQ(search(std::string(Position::startFEN)).last(), EngineUpdate::makeBestMove(mv("g1f3")));
    for (const std::string& fen : {foolsMate, stalemate}) {
        // The whole update list is compared, so the stale g1f3 line must be dropped too, not just
        // the stale best move.
        const Collected c = search(fen);
        EXPECT_EQ(c.updates, std::vector{EngineUpdate::makeBestMove(std::nullopt)}) << fen;
    }
}

TEST_F(FakeEngineTest, MissingOrForeignBestMoveFallsBackToTheMainLine)
{
    struct Case {
        const char* script;
        std::optional<Move> best;  // nothing: the search fails
        // The engine's reply as the error must quote it. It is empty, and not looked at, where a
        // fallback move is expected.
        const char* answer;
    };
    // In this position "e2e4" and "a1a1" cannot be played, so they are treated like "(none)". With
    // two main lines, d2d4 at depth 4 and b1c3 at depth 5, the later one supplies the move. A line
    // marked multipv 2, or one starting with e2e4, supplies nothing and the search fails.
    const std::vector<Case> cases{
        {"go: info depth 4 score cp 11 pv d2d4 d7d5 | bestmove (none)", mv("d2d4"), ""},
        {"go: info depth 4 score cp 11 pv d2d4 | bestmove e2e4 ponder e7e5", mv("d2d4"), ""},
        {"go: info depth 4 score cp 11 pv d2d4 | info depth 5 score cp 9 pv b1c3 | bestmove a1a1", mv("b1c3"), ""},
        // Only the main line counts, and only when its move can be played.
        {"go: info depth 4 multipv 2 score cp 11 pv d2d4 | bestmove (none)", std::nullopt, "bestmove (none)"},
        {"go: info depth 4 score cp 11 pv e2e4 | bestmove (none)", std::nullopt, "bestmove (none)"},
        {"go: bestmove", std::nullopt, "bestmove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto engine = startedEngine(c.script);
        // A first search, then the one answered badly, as the faulty engines do it.
        for (int i = 0; i < 2; ++i) {
            auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(4))));
            ASSERT_TRUE(s.finished() && !*s.error);
            const Collected got = collect(***s.value);
            if (c.best) {
                EXPECT_FALSE(got.error);
                EXPECT_EQ(got.last(), EngineUpdate::makeBestMove(c.best));
            } else {
                EXPECT_EQ(got.error, EngineError::invalidBestMove(c.answer));
                // A failed search must not deliver a best move alongside its error. The second
                // round then shows that the engine still takes searches after such a failure.
                EXPECT_FALSE(got.last() && got.last()->isBestMove());
            }
        }
        // bestMove(for:) passes the failure on instead of answering "no legal move".
        auto best = run(engine->bestMove(SearchRequest(italian, {}, SearchLimit::makeDepth(4))));
        ASSERT_TRUE(best.finished());
        EXPECT_EQ(best.failed(EngineError::Kind::invalidBestMove), !c.best);
    }
}

TEST_F(FakeEngineTest, LimitedSearchIgnoringItsLimitIsStoppedOnItsBudget)
{
    // Sends one line and then waits for "stop", so whatever ends these searches has to come from
    // the engine class.
    auto engine = startedEngine("go: info depth 1 score cp 5 pv d2d4\nstop: bestmove d2d4");
    // Attached after the handshake and cleared for each limit, so the count of stops belongs to
    // one search.
    QSignalSpy sent(engine.get(), &UCIEngine::commandSent);
    const auto stops = [&] {
        return std::count_if(sent.begin(), sent.end(), [](const QList<QVariant>& a) { return a.at(0) == "stop"; });
    };
    for (const SearchLimit limit : {SearchLimit::makeNodes(1000), SearchLimit::makeDepth(8),
                                    SearchLimit::makeMovetime(300), SearchLimit::makeDepthWithin(12, 4000)}) {
        SCOPED_TRACE(limit.goText());
        sent.clear();
        auto s = run(engine->search(SearchRequest(italian, {}, limit)));
        ASSERT_TRUE(s.finished() && !*s.error);
        auto stream = std::move(**s.value);
        ASSERT_TRUE(run(stream->next()).finished()); // the engine is searching
        const Millis budget = *UCIEngine::searchBudget(limit);
        // Checks the boundary exactly: 1 ms short of the budget sends nothing, and the last
        // millisecond sends a single stop.
        clock.advance(budget - 1ms);
        drainEvents();
        EXPECT_EQ(stops(), 0);
        clock.advance(1ms);
        EXPECT_EQ(stops(), 1);
        EXPECT_EQ(collect(*stream).last(), EngineUpdate::makeBestMove(mv("d2d4")));
        // Once ended, the search's budget stops nothing.
        clock.advance(budget * 2);
        EXPECT_EQ(stops(), 1);
    }
    // An infinite search has no budget, so callers must test the result before dereferencing it.
    EXPECT_FALSE(UCIEngine::searchBudget(SearchLimit::makeInfinite()));
}

TEST_F(FakeEngineTest, EngineIgnoringItsLimitAndStopIsEnded)
{
    auto engine = startedEngine("go: info depth 1 score cp 5 pv d2d4\nstop: @silent");
    const SearchLimit limit = SearchLimit::makeNodes(5000);
    auto s = run(engine->search(SearchRequest(italian, {}, limit)));
    ASSERT_TRUE(s.finished() && !*s.error);
    auto stream = std::move(**s.value);
    const auto first = run(stream->next());
    ASSERT_TRUE(first.finished() && *first.value && **first.value && (**first.value)->isLine());
    // Two steps, one for each stage: spending the budget sends "stop", and the unanswered stop
    // then runs into the reply timeout, which ends the engine.
    clock.advance(*UCIEngine::searchBudget(limit));
    clock.advance(UCIEngine::defaultReplyTimeout);
    const Collected c = collect(*stream);
    // Empty because the one line was already taken by next() above, and no best move follows it.
    EXPECT_TRUE(c.updates.empty());
    EXPECT_EQ(c.error, EngineError::terminated());
    EXPECT_TRUE(engine->isTerminated());
}

TEST_F(FakeEngineTest, OptionsNotAdvertisedAreRefusedAndTheBotSaysSo)
{
    auto engine = startedEngine("uci: id name Small | option name Number of Threads type spin default 1 min 1 max 16 | "
                                "option name Hash type spin default 16 min 1 max 1024 | uciok");
    // "Threads" is part of the advertised "Number of Threads" but is still refused, because the
    // whole name has to match.
    for (const char* name : {"Threads", "UCI_LimitStrength", "UCI_Elo", "Skill Level"}) {
        const auto set = run(engine->setOption(name, "2"));
        EXPECT_TRUE(set.failed(EngineError::Kind::unsupportedOption)) << name;
    }
    // Case does not matter in the match, and the value is stored under the advertised spelling.
    // Hash is missing from options() because it was offered but not set.
    ASSERT_TRUE(run(engine->setOption("number of threads", "2")).finished());
    EXPECT_EQ(engine->options(), (QHash<QString, QString>{{"Number of Threads", "2"}}));

    std::mt19937_64 generator(9);
    const Game game;
    const auto limited =
        run(BotPlayer::chooseMove(game, BotStrength::makeLimited(1200, 100), engine.get(), BotRandom(generator)));
    ASSERT_TRUE(limited.failed(EngineError::Kind::unsupportedOption));
    EXPECT_EQ((*limited.error)->text(), "UCI_LimitStrength");
    // Full strength needs no option the engine lacks.
    const auto full = run(BotPlayer::chooseMove(game, BotStrength::makeFull(100), engine.get(), BotRandom(generator)));
    ASSERT_TRUE(full.finished() && !*full.error);
    // The script has no "go" entry, so e2e4 is the fake's own answer.
    EXPECT_EQ(**full.value, mv("e2e4"));
}

TEST_F(FakeEngineTest, DepthZeroScoreOfAPositionWithoutMovesIsKept)
{
    for (const auto& [script, fen, score] :
         {std::tuple{"go: info depth 0 score mate 0 | bestmove (none)", foolsMate, EngineScore::makeMate(0)},
          std::tuple{"go: info depth 0 score cp 0 | bestmove (none)", stalemate, EngineScore::makeCentipawns(0)}}) {
        auto engine = startedEngine(script);
        auto s = run(engine->search(SearchRequest(fen, {}, SearchLimit::makeDepth(5))));
        ASSERT_TRUE(s.finished() && !*s.error);
        // Without a multipv field the line counts as number 1. It has depth 0 and no moves, and is
        // kept because nothing can be played, whereas a line with unplayable moves is dropped in
        // such a position.
        EXPECT_EQ(collect(***s.value).updates,
                  (std::vector{EngineUpdate::makeLine({1, 0, score, {}, {}, {}}), EngineUpdate::makeBestMove(std::nullopt)}));
    }
    // Where moves exist, such a line says nothing about them.
    auto engine = startedEngine("go: info depth 0 score mate 0 | info depth 1 score cp 3 pv d2d4 | bestmove d2d4");
    // Of the two lines sent, the depth 0 one has no move to offer and is dropped, which leaves the
    // d2d4 line.
    auto s = run(engine->search(SearchRequest(italian, {}, SearchLimit::makeDepth(5))));
    ASSERT_TRUE(s.finished() && !*s.error);
    EXPECT_EQ(collect(***s.value).lines().size(), 1u);
}

TEST_F(FakeEngineTest, ProgramIgnoringQuitIsTerminatedThenKilled)
{
    auto engine = startedEngine("start: @ignore-term\nquit: @silent");
    QPointer<QProcess> process = processOf(*engine);
    auto down = follow(engine->shutdown());
    drainEvents();
    EXPECT_FALSE(down.finished());
    // The first advance ends the wait for "quit" and leads to a terminate request, which the
    // script ignores. The second ends the wait for that, after which the process is killed.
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
    // The process has ended but the shutdown is still waiting on the virtual clock. The shutDown()
    // helper relies on this and advances the clock last.
    EXPECT_FALSE(down.finished());
    clock.advance(UCIEngine::quitGrace);
    ASSERT_TRUE(settle(down));
    // A normal exit shows that the program left by itself in answer to "quit" and was not ended by
    // a signal.
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
}

TEST_F(FakeEngineTest, DestroyingTheEngineDuringLaunchFailsTheStart)
{
    auto engine = makeEngine("");
    auto started = follow(engine->start());
    EXPECT_FALSE(started.finished());
    // A pending start must be completed with an error when its engine goes away; otherwise whoever
    // waits for it would hang.
    engine.reset();
    ASSERT_TRUE(settle(started));
    EXPECT_TRUE(started.failed(EngineError::Kind::terminated));
}

TEST_F(FakeEngineTest, DestroyingTheEngineLeavesNoProcess)
{
    auto engine = startedEngine("quit: @silent");
    // Read before the engine is destroyed, since the process object goes with it. The Linux /proc
    // entry remains until an exited child has been reaped, so its disappearance shows that no
    // zombie is left either.
    const qint64 pid = processOf(*engine)->processId();
    ASSERT_GT(pid, 0);
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    ASSERT_TRUE(QFile::exists(proc));
    engine.reset();
    EXPECT_TRUE(eventually([&] { return !QFile::exists(proc); }));
}
