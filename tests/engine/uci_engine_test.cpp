// The UCI conversation, scripted line by line over an in-memory device, on a virtual clock.
#include "core/position.h"
#include "engine/uci_engine.h"
#include "engine_test_support.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

const std::string startFEN(Position::startFEN);

Move mv(std::string_view uci)
{
    // Throws on a text that is not a move, so a mistyped literal fails its test instead of passing
    // for some other move.
    return Move::fromUci(uci).value();
}

SearchRequest request(SearchLimit limit = SearchLimit::makeDepth(5), int multiPV = 1,
                      std::vector<Move> moves = {})
{
    return SearchRequest(startFEN, std::move(moves), limit, multiPV);
}

// Each test gets a fresh clock, device and engine. The device keeps a log of the commands the
// engine wrote, and tests clear that log before a step so that the next check sees only what the
// step caused. Replies are fed by hand, and draining the events lets the engine's coroutines act
// on them.
class UCIConversation : public ::testing::Test {
protected:
    UCIConversation()
    {
        // Set before any start, so that every timeout in these tests runs on virtual time and
        // nothing really waits.
        engine->setClock(clock);
    }

    // The options differ on purpose: UCI_Elo and Threads carry a range, Hash has none, and Debug
    // Log File has blanks in its name. The clamping and name matching tests depend on these
    // differences.
    static constexpr const char* someOptions = "option name UCI_Elo type spin default 1500 min 1350 max 2850\n"
                                               "option name Threads type spin default 1 min 1 max 512\n"
                                               "option name Hash type spin default 16\n"
                                               "option name MultiPV type spin default 1 min 1 max 500\n"
                                               "option name Debug Log File type string default\n";

    // Handshake with a small option list, then clears the command log.
    void startEngine(const char* options = someOptions)
    {
        // The task is followed rather than awaited, because the test itself has to supply the
        // replies the task is waiting for.
        auto started = follow(engine->start());
        drainEvents();
        // The ASSERT macros return from the enclosing function, which is why this helper must be
        // void.
        ASSERT_EQ(device.commands, QStringList{"uci"});
        device.reply(QByteArray("id name Motor  2\n") + options + "uciok\n");
        drainEvents();
        ASSERT_EQ(device.commands, (QStringList{"uci", "isready"}));
        device.reply("readyok\n");
        ASSERT_TRUE(settle(started));
        ASSERT_FALSE(*started.error);
        device.commands.clear();
    }

    // Starts a search whose MultiPV is already set; the stream is open once this returns. A search
    // that has begun prints something; one that has not yet cannot be stopped yet.
    EngineUpdateStreamPtr startSearch(SearchRequest r, bool begun = true)
    {
        auto s = follow(engine->search(std::move(r)));
        drainEvents();
        // The engine asks for readiness here only if it had an option to send before the position,
        // so the reply is given only when it was asked for.
        if (!s.finished() && device.commands.contains("isready")) {
            device.reply("readyok\n");
        }
        settle(s);
        EXPECT_TRUE(s.finished() && !*s.error);
        if (begun) {
            // An info string counts as a sign of life but yields no update, so the search becomes
            // stoppable while the stream stays empty for the test.
            device.reply("info string searching\n");
            drainEvents();
        }
        // Moves the stream out of the follower, so the test owns it and decides when it is
        // dropped. A failed search gives null.
        return s.finished() && *s.value ? std::move(**s.value) : nullptr;
    }

    // Members are destroyed in reverse order, so the engine goes first, while the device and clock
    // it points to are still alive. Keep the engine last.
    VirtualClock clock;
    ScriptedDevice device;
    std::unique_ptr<UCIEngine> engine = std::make_unique<UCIEngine>(&device);
};

} // namespace

TEST_F(UCIConversation, HandshakeTakesTheEngineNameAndEchoesEveryLine)
{
    // The spies are attached before the start, otherwise the first command and the first replies
    // would be missed.
    QSignalSpy sent(engine.get(), &UCIEngine::commandSent);
    QSignalSpy received(engine.get(), &UCIEngine::lineReceived);
    QSignalSpy renamed(engine.get(), &ChessEngine::nameChanged);
    EXPECT_EQ(engine->name(), "UCI engine");
    startEngine();
    // The run of two blanks in the reply is folded to one for the name, while the echoed line
    // below keeps it as received.
    EXPECT_EQ(engine->name(), "Motor 2");
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(sent.count(), 2);
    EXPECT_EQ(sent.at(0).at(0).toString(), "uci");
    // One id line, five options, uciok and readyok make eight.
    ASSERT_EQ(received.count(), 8);
    EXPECT_EQ(received.at(0).at(0).toString(), "id name Motor  2");
}

TEST_F(UCIConversation, SecondStartReturnsWhileTheFirstWaits)
{
    auto first = follow(engine->start());
    drainEvents();
    auto second = follow(engine->start());
    // The second call completes without waiting for the handshake, so its return says nothing
    // about the engine being ready. It also must not write another "uci".
    EXPECT_TRUE(second.finished());
    EXPECT_FALSE(first.finished());
    EXPECT_EQ(device.commands, QStringList{"uci"});
}

TEST_F(UCIConversation, SilentEngineFailsTheHandshakeAfterTheTimeout)
{
    auto started = follow(engine->start());
    drainEvents();
    // Stopping one millisecond short and then adding it pins the deadline exactly: still waiting
    // at the timeout minus 1 ms, failed at the timeout itself.
    clock.advance(UCIEngine::defaultReplyTimeout - 1ms);
    EXPECT_FALSE(started.finished());
    clock.advance(1ms);
    ASSERT_TRUE(settle(started));
    EXPECT_TRUE(started.failed(EngineError::Kind::failedToLaunch));
    EXPECT_TRUE(engine->isTerminated());
    EXPECT_FALSE(device.isOpen());
    // The engine is dead for good: a later start does not pretend to succeed.
    EXPECT_TRUE(run(engine->start()).failed(EngineError::Kind::terminated));
}

TEST_F(UCIConversation, SilenceAfterUciokAlsoTimesOut)
{
    auto started = follow(engine->start());
    // With uciok answered and no virtual time passed, the engine is now waiting for readyok, and
    // that wait needs a limit just as the first one does.
    device.reply("uciok\n");
    drainEvents();
    EXPECT_EQ(device.commands, (QStringList{"uci", "isready"}));
    clock.advance(UCIEngine::defaultReplyTimeout);
    ASSERT_TRUE(settle(started));
    EXPECT_TRUE(started.failed(EngineError::Kind::failedToLaunch));
}

TEST_F(UCIConversation, OutputEndingDuringTheHandshakeIsTermination)
{
    auto started = follow(engine->start());
    device.endOutput();
    ASSERT_TRUE(settle(started));
    // An engine whose output ends is reported as terminated, unlike a silent one, which counts as
    // failed to launch.
    EXPECT_TRUE(started.failed(EngineError::Kind::terminated));
    EXPECT_TRUE(run(engine->search(request())).failed(EngineError::Kind::terminated));
}

TEST_F(UCIConversation, SetOptionSendsOnceAndWaitsForReady)
{
    startEngine();
    auto first = follow(engine->setOption("Threads", "4"));
    drainEvents();
    // The isready after the option is what lets the engine know the setting was taken; the task
    // stays open until the matching readyok.
    EXPECT_EQ(device.commands, (QStringList{"setoption name Threads value 4", "isready"}));
    EXPECT_FALSE(first.finished());
    device.reply("readyok\n");
    ASSERT_TRUE(settle(first));
    device.commands.clear();

    // The value equals the one already confirmed, so the task finishes at once, with no event
    // processed and nothing written.
    auto again = follow(engine->setOption("Threads", "4"));
    EXPECT_TRUE(again.finished());
    EXPECT_TRUE(device.commands.isEmpty());

    // An empty value still writes " value ".
    auto empty = follow(engine->setOption("Debug Log File", ""));
    drainEvents();
    EXPECT_EQ(device.commands.first(), "setoption name Debug Log File value ");
}

TEST_F(UCIConversation, NumbersAreClampedToTheAdvertisedRange)
{
    startEngine();
    // A number outside the range moves to the nearer bound: 3200 goes out as 2850 and -5 as 1350.
    // A number too long for 64 bits is sent as written, and Hash, which has no range, keeps
    // 999999.
    struct Case {
        QString name, value, sent;
    };
    // Names match the advertised ones whatever their case and spacing, and go out as advertised.
    for (const Case& c : {Case{"UCI_Elo", "3200", "UCI_Elo value 2850"}, Case{"uci_elo", "-5", "UCI_Elo value 1350"},
                          Case{"UCI_Elo", "9223372036854775807999", "UCI_Elo value 9223372036854775807999"},
                          Case{"Threads", "2", "Threads value 2"}, Case{"Hash", "999999", "Hash value 999999"},
                          Case{" debug  log file", "x", "Debug Log File value x"}}) {
        // Cleared for each case, so that the first command in the log belongs to this case and not
        // to the one before.
        device.commands.clear();
        auto set = follow(engine->setOption(c.name, c.value));
        drainEvents();
        device.reply("readyok\n");
        ASSERT_TRUE(settle(set));
        ASSERT_FALSE(device.commands.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(device.commands.first(), "setoption name " + c.sent);
    }
    // The record is kept under the advertised spelling and holds the last value sent for that
    // option, here from the third case.
    EXPECT_EQ(engine->options().value("UCI_Elo"), "9223372036854775807999");
    EXPECT_FALSE(engine->options().contains("uci_elo"));
}

TEST_F(UCIConversation, OptionsTheEngineDidNotAdvertiseAreRefused)
{
    startEngine();
    // "Thread" and "Elo" are parts of advertised names, so these two show that a name has to match
    // as a whole.
    for (const QString name : {"UCI_LimitStrength", "Skill Level", "Thread", "Elo"}) {
        const auto set = run(engine->setOption(name, "1"));
        ASSERT_TRUE(set.failed(EngineError::Kind::unsupportedOption)) << name.toStdString();
        // The error text is the bare option name, which lets a caller tell which setting was
        // refused.
        EXPECT_EQ((*set.error)->text(), name.toStdString());
    }
    // The refusal comes before anything is written or recorded.
    EXPECT_TRUE(device.commands.isEmpty());
    EXPECT_TRUE(engine->options().isEmpty());
}

TEST_F(UCIConversation, EngineWithoutMultiPVSearchesOneLineOnly)
{
    // Hash is the only option here, so the engine has no way to ask for several lines.
    startEngine("option name Hash type spin default 16\n");
    auto single = follow(engine->search(request(SearchLimit::makeDepth(2))));
    ASSERT_TRUE(settle(single));
    ASSERT_FALSE(*single.error);
    // No setoption and no isready come before the position, since there is nothing to set.
    EXPECT_EQ(device.commands, (QStringList{"position fen " + QString::fromStdString(startFEN), "go depth 2"}));
    device.reply("bestmove e2e4\n");
    // The three stars go through the follower's result, the optional in it and the owning pointer
    // to reach the stream.
    EXPECT_EQ(collect(***single.value).last(), EngineUpdate::makeBestMove(mv("e2e4")));

    // Asking for more lines than it can give gets the one line it has.
    device.commands.clear();
    auto multi = follow(engine->search(request(SearchLimit::makeDepth(2), 3)));
    ASSERT_TRUE(settle(multi));
    ASSERT_FALSE(*multi.error);
    EXPECT_EQ(device.commands.last(), "go depth 2");
    EXPECT_FALSE(device.commands.join(' ').contains("MultiPV"));
    device.reply("info depth 2 score cp 7 pv d2d4\nbestmove d2d4\n");
    // One line and the best move, although three lines were requested.
    EXPECT_EQ(collect(***multi.value).updates.size(), 2u);
}

TEST_F(UCIConversation, OptionTextsCannotCarryAnotherCommand)
{
    startEngine();
    // UCI commands end at a line break, so a break inside a name or value would start a new
    // command. "Hash value 1" is refused because the word "value" separates name from value in
    // setoption, and blank names because they name nothing. The error differs from that for an
    // unknown option, even for names that were not advertised, so the text is checked before the
    // name is looked up.
    for (const auto& [name, value] : std::vector<std::pair<QString, QString>>{
             {"Hash\nquit", "1"}, {"Hash", "1\nquit"}, {"Hash", "1\rquit"}, {"Hash", QString("1") + QChar(0)},
             {"Hash", QString("1") + QChar(0x2028) + "quit"}, {"Hash value 1", "2"}, {"", "1"}, {" ", "1"}}) {
        auto set = run(engine->setOption(name, value));
        EXPECT_TRUE(set.failed(EngineError::Kind::failedToLaunch)) << name.toStdString();
    }
    EXPECT_TRUE(device.commands.isEmpty());
}

TEST_F(UCIConversation, SearchStreamsLinesThenTheBestMove)
{
    startEngine();
    auto searching = follow(engine->search(request(SearchLimit::makeDepth(5), 2, {mv("e2e4")})));
    drainEvents();
    // The first search sets MultiPV and waits for the engine before the position.
    EXPECT_EQ(device.commands, (QStringList{"setoption name MultiPV value 2", "isready"}));
    device.reply("readyok\n");
    ASSERT_TRUE(settle(searching));
    // Skips the two option commands already checked above.
    EXPECT_EQ(
        device.commands.mid(2),
        (QStringList{"position fen " + QString::fromStdString(startFEN) + " moves e2e4", "go depth 5"}));
    auto stream = std::move(**searching.value);
    // Six lines give three updates. The info string and the lowerbound score are passed over, the
    // latter because a bound is not a final score, and the line after bestmove comes too late, as
    // that search has ended.
    device.reply("info depth 1 multipv 1 score cp 20 pv e7e5\n"
                 "info string thinking hard\n"
                 "info depth 1 multipv 2 score cp 10 lowerbound pv c7c5\n"
                 "info depth 1 multipv 2 score mate -3 nodes 42 pv c7c5 g1f3\n"
                 "bestmove e7e5 ponder g1f3\n"
                 "info depth 9 score cp 1 pv a7a6\n");
    const Collected c = collect(*stream);
    ASSERT_EQ(c.updates.size(), 3u);
    // The braces hold multipv, depth, score, moves, nodes and nps in that order; an empty pair in
    // the last two places means the engine did not report the number.
    EXPECT_EQ(c.updates[0],
              EngineUpdate::makeLine({1, 1, EngineScore::makeCentipawns(20), {mv("e7e5")}, {}, {}}));
    EXPECT_EQ(c.updates[1],
              EngineUpdate::makeLine({2, 1, EngineScore::makeMate(-3), {mv("c7c5"), mv("g1f3")}, 42, {}}));
    EXPECT_EQ(c.updates[2], EngineUpdate::makeBestMove(mv("e7e5")));
    EXPECT_FALSE(c.error);

    // Same number of lines: no option traffic before the next search.
    device.commands.clear();
    auto next = startSearch(request(SearchLimit::makeNodes(1000), 2));
    // Just position and go: the first search ended with its best move, so no stop is needed
    // either.
    EXPECT_EQ(device.commands.size(), 2);
    EXPECT_EQ(device.commands.last(), "go nodes 1000");
}

TEST_F(UCIConversation, NoLegalMoveGivesAnAbsentBestMove)
{
    startEngine();
    // White is to move and already checkmated, so the engine has no move to offer.
    const std::string mated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    auto stream = startSearch(SearchRequest(mated, {}, SearchLimit::makeDepth(3)));
    device.reply("info depth 0 score mate 0\nbestmove (none)\n");
    const Collected c = collect(*stream);
    // The line is delivered although it has no moves, and the best move arrives as an update
    // without a move. The reader can thus tell "no legal move" from a search that never finished.
    EXPECT_EQ(c.updates, (std::vector{EngineUpdate::makeLine({1, 0, EngineScore::makeMate(0), {}, {}, {}}),
                                      EngineUpdate::makeBestMove(std::nullopt)}));
}

TEST_F(UCIConversation, SecondSearchStopsTheFirstBeforeSendingItsPosition)
{
    startEngine();
    auto first = startSearch(request(SearchLimit::makeInfinite()));
    device.commands.clear();
    auto second = follow(engine->search(request(SearchLimit::makeMovetime(350))));
    drainEvents();
    // Only the stop goes out. The new position has to wait for the old search's best move, or that
    // answer could be taken for the new search's.
    EXPECT_EQ(device.commands, QStringList{"stop"});
    device.reply("info depth 7 score cp 3 pv d2d4\nbestmove d2d4\n");
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(device.commands.mid(1),
              (QStringList{"position fen " + QString::fromStdString(startFEN), "go movetime 350"}));
    // What the engine prints after the stop still belongs to the first search, so its stream gets
    // the last line and the best move, and then ends.
    const Collected c = collect(*first);
    ASSERT_EQ(c.updates.size(), 2u);
    EXPECT_EQ(c.updates.back(), EngineUpdate::makeBestMove(mv("d2d4")));
}

TEST_F(UCIConversation, StopWaitsForTheSearchToBegin)
{
    startEngine();
    // An engine that has printed nothing since "go" is told to stop once it prints its first line.
    auto stream = startSearch(request(SearchLimit::makeInfinite()), false);
    device.commands.clear();
    auto stopped = follow(engine->stop());
    drainEvents();
    // The stop is held back, not dropped: it follows as soon as the engine prints something.
    EXPECT_TRUE(device.commands.isEmpty());
    device.reply("info depth 1 score cp 9 pv e2e4\n");
    drainEvents();
    EXPECT_EQ(device.commands, QStringList{"stop"});
    device.reply("bestmove e2e4\n");
    // The stop task finishes on the best move and not when the command is written, so a caller can
    // rely on the search being over.
    ASSERT_TRUE(settle(stopped));

    // One that stays silent is told after a short wait; a best move in between needs no stop.
    stream = startSearch(request(SearchLimit::makeInfinite()), false);
    device.commands.clear();
    stopped = follow(engine->stop());
    // The same boundary check as for the handshake: nothing is sent 1 ms before the delay ends,
    // and the stop goes out when it does.
    clock.advance(UCIEngine::silentSearchStopDelay - 1ms);
    EXPECT_TRUE(device.commands.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(device.commands, QStringList{"stop"});
    device.reply("bestmove e2e4\n");
    ASSERT_TRUE(settle(stopped));

    stream = startSearch(request(SearchLimit::makeDepth(2)), false);
    device.commands.clear();
    stopped = follow(engine->stop());
    device.reply("bestmove e2e4\n");
    ASSERT_TRUE(settle(stopped));
    // Letting the whole delay pass shows that the pending stop was called off; sent now, it would
    // hit an idle engine or a later search.
    clock.advance(UCIEngine::silentSearchStopDelay);
    EXPECT_TRUE(device.commands.isEmpty());
}

TEST_F(UCIConversation, SetOptionDuringASearchStopsItFirst)
{
    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    device.commands.clear();
    auto set = follow(engine->setOption("Threads", "2"));
    drainEvents();
    EXPECT_EQ(device.commands, QStringList{"stop"});
    device.reply("bestmove g1f3\n");
    drainEvents();
    // The order is the rule here: stop, then the best move from the engine, and only then the
    // option with its isready.
    EXPECT_EQ(device.commands, (QStringList{"stop", "setoption name Threads value 2", "isready"}));
    device.reply("readyok\n");
    ASSERT_TRUE(settle(set));
    // The interrupted search still delivers its best move to its own stream.
    EXPECT_EQ(collect(*stream).updates, std::vector{EngineUpdate::makeBestMove(mv("g1f3"))});
}

TEST_F(UCIConversation, DroppingTheStreamStopsOnlyItsOwnRunningSearch)
{
    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    device.commands.clear();
    stream.reset();
    // Checked without draining events: destroying the stream sends the stop directly.
    EXPECT_EQ(device.commands, QStringList{"stop"});
    // Answers that stop, so the next search starts with an idle engine.
    device.reply("bestmove e2e4\n");
    drainEvents();

    // Already ended: nothing to stop.
    auto ended = startSearch(request(SearchLimit::makeDepth(1)));
    device.reply("bestmove e2e4\n");
    drainEvents();
    device.commands.clear();
    ended.reset();
    EXPECT_TRUE(device.commands.isEmpty());

    // Replaced by a newer search: the old stream's end must not stop the new one.
    auto old = startSearch(request(SearchLimit::makeInfinite()));
    auto newer = follow(engine->search(request(SearchLimit::makeInfinite())));
    // This best move answers the stop caused by the newer search and so ends the old one.
    device.reply("bestmove e2e4\n");
    ASSERT_TRUE(settle(newer));
    device.commands.clear();
    old.reset();
    EXPECT_TRUE(device.commands.isEmpty());
}

TEST_F(UCIConversation, EngineEndingMidSearchFailsTheStreamAfterItsLines)
{
    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    device.reply("info depth 1 score cp 5 pv e2e4\n");
    // The output ends right after a line. That line must still be delivered, with the error
    // following it.
    device.endOutput();
    const Collected c = collect(*stream);
    EXPECT_EQ(c.updates.size(), 1u);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), EngineError::Kind::terminated);

    EXPECT_TRUE(run(engine->search(request())).failed(EngineError::Kind::terminated));
    device.commands.clear();
    // The failure is there before any event is processed, so the caller never waits for a readyok
    // that cannot come.
    auto set = follow(engine->setOption("Threads", "8"));
    EXPECT_TRUE(set.failed(EngineError::Kind::terminated));
    // Written (into a pipe nobody reads), but not waited on.
    EXPECT_TRUE(device.commands.isEmpty());
    // Stop and shutdown never fail.
    EXPECT_TRUE(run(engine->stop()).finished());
}

TEST_F(UCIConversation, StrayBestMoveReleasesStopAndDeliversNothing)
{
    startEngine();
    // No search is running, so no stream can take this best move, and the stop that follows has
    // nothing to wait for.
    device.reply("bestmove e2e4\n");
    drainEvents();
    EXPECT_TRUE(run(engine->stop()).finished());
    EXPECT_TRUE(device.commands.isEmpty());
}

TEST_F(UCIConversation, EngineIgnoringStopIsEndedAfterTheTimeout)
{
    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    auto stopped = follow(engine->stop());
    drainEvents();
    EXPECT_FALSE(stopped.finished());
    // The engine never sends its best move. After the timeout it is given up as terminated, which
    // frees the waiting stop and ends the open stream with an error.
    clock.advance(UCIEngine::defaultReplyTimeout);
    ASSERT_TRUE(settle(stopped));
    EXPECT_TRUE(engine->isTerminated());
    EXPECT_EQ(collect(*stream).error, EngineError::terminated());
}

TEST_F(UCIConversation, InvalidPositionEndsTheStreamWithoutReachingTheEngine)
{
    startEngine();
    // A FEN that is not a position, and moves that cannot be played in it.
    for (const SearchRequest& r : {SearchRequest(startFEN + "\nquit", {}, SearchLimit::makeDepth(3)),
                                   SearchRequest(startFEN, {mv("e2e4"), mv("e2e4")}, SearchLimit::makeDepth(3))}) {
        // The search call itself succeeds and the error comes through the stream, so callers have
        // a single place to look for it. The second case fails because the pawn has already left
        // e2 when e2e4 is played again.
        auto stream = startSearch(r);
        ASSERT_TRUE(stream);
        EXPECT_EQ(collect(*stream).error, EngineError::failedToLaunch("invalid position"));
    }
    // Other commands may be in the log, so the loop checks only that no position, go or quit was
    // written.
    for (const QString& c : device.commands)
        EXPECT_FALSE(c.startsWith("position") || c.startsWith("go") || c == "quit") << c.toStdString();
}

TEST_F(UCIConversation, ShutdownStopsThenQuits)
{
    // Before the handshake there is nothing to stop or quit, and the engine can still be started
    // afterwards.
    auto early = follow(engine->shutdown());
    EXPECT_TRUE(early.finished());
    EXPECT_TRUE(device.commands.isEmpty());

    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    device.commands.clear();
    auto down = follow(engine->shutdown());
    drainEvents();
    EXPECT_EQ(device.commands, QStringList{"stop"});
    device.reply("bestmove e2e4\n");
    ASSERT_TRUE(settle(down));
    // The quit is written only after the running search has given its best move.
    EXPECT_EQ(device.commands, (QStringList{"stop", "quit"}));
    EXPECT_TRUE(run(engine->search(request())).failed(EngineError::Kind::terminated));
}

TEST_F(UCIConversation, DestroyingTheEngineReleasesEveryoneWaiting)
{
    startEngine();
    auto stream = startSearch(request(SearchLimit::makeInfinite()));
    // Two coroutines are suspended when the engine goes away: one reading the stream, one setting
    // an option behind the running search. Both must be resumed with an error, or their callers
    // would hang. The test owns the stream, which therefore outlives the engine.
    auto reading = follow(collectAll(stream.get()));
    auto set = follow(engine->setOption("Threads", "3"));
    drainEvents();
    engine.reset();
    ASSERT_TRUE(settle(set));
    EXPECT_TRUE(set.failed(EngineError::Kind::terminated));
    ASSERT_TRUE(settle(reading));
    EXPECT_EQ((*reading.value)->error, EngineError::terminated());
}

TEST(UCIEngineLocate, PrefersStockfishPathThenAbsolutePathEntriesThenFallbacks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Creates a small file named stockfish in the given directory; the owner's execute bit decides
    // whether it can count as an engine.
    const auto makeEngine = [&](const QString& dir, bool executable) {
        QDir().mkpath(root.filePath(dir));
        QFile f(root.filePath(dir + "/stockfish"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        return f.fileName();
    };
    const QString own = makeEngine("own", true);
    const QString plain = makeEngine("plain", false);
    const QString inPath = makeEngine("bin", true);
    const QString fallback = makeEngine("games", true);
    // Executable on purpose, so that passing it over later can only be due to its relative PATH
    // entry.
    makeEngine("rel", true);

    QProcessEnvironment env;
    const QStringList fallbacks{root.filePath("games")};
    env.insert("STOCKFISH_PATH", own);
    // The extra colons make empty entries, which must not keep the search from reaching the bin
    // directory.
    env.insert("PATH", "::" + root.filePath("bin") + ":");
    EXPECT_EQ(UCIEngine::locateExecutable(env, fallbacks), own);

    // The file exists but is not executable, so the search moves on to PATH.
    env.insert("STOCKFISH_PATH", plain);
    EXPECT_EQ(UCIEngine::locateExecutable(env, fallbacks), inPath);
    env.insert("STOCKFISH_PATH", "");
    EXPECT_EQ(UCIEngine::locateExecutable(env, fallbacks), inPath);

    // Relative entries would depend on the working directory.
    QDir::setCurrent(root.path());
    // From the directory just set, this path leads to an executable file, so being relative is the
    // sole reason to refuse it.
    env.insert("STOCKFISH_PATH", "own/stockfish");
    env.insert("PATH", ".:rel:plain");
    EXPECT_EQ(UCIEngine::locateExecutable(env, fallbacks), fallback);
    env.remove("PATH");
    EXPECT_EQ(UCIEngine::locateExecutable(env, fallbacks), fallback);
    EXPECT_EQ(UCIEngine::locateExecutable(env, {}), std::nullopt);
    // The only candidate lacks the execute bit, so neither PATH nor the fallbacks accept a file
    // merely because it exists.
    env.insert("PATH", root.filePath("plain"));
    EXPECT_EQ(UCIEngine::locateExecutable(env, {root.filePath("plain")}), std::nullopt);
}
