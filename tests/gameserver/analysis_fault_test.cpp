/*
 * Covers engine analysis run by the server, the faults the server can be told to commit, and
 * frames it cannot accept. Analysis output arrives as a stream of engine lines tagged with the id
 * of the request, ending with bestmove unless it is stopped. The fault tests set one mode at a
 * time on the running server and watch what a new client receives. Where a test must show that
 * nothing was sent, it first makes sure the server has read the request, then compares frame
 * counts.
 */
#include "game_server_fixture.h"

#include "engine/uci_engine.h"
#include "protocol/wire.h"

#include <QTest>

namespace tolvera::test {
namespace {

const QString startFEN = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

TEST_F(GameServerTest, ServerAnalysisStreamsStockfishLinesUntilBestmove)
{
    // Without the engine the test is skipped, not failed, so the suite still runs on machines that
    // lack it.
    if (!UCIEngine::locateExecutable())
        GTEST_SKIP() << "stockfish is not installed";
    Session ann = guest(QStringLiteral("a"));
    ann->send(ClientMessage::Analyze{QStringLiteral("r1"), startFEN, {QStringLiteral("e2e4"), QStringLiteral("e7e5")},
                                     EngineRequestLimit(EngineRequestLimit::Depth{6}), 2});
    QStringList lines;
    // The empty check must come first, because last() may not be called on an empty list. A
    // missing answer fails the assertion inside and so ends the loop.
    while (lines.isEmpty() || !lines.last().startsWith(QLatin1String("bestmove"))) {
        const auto output = ann->take<ServerMessage::EngineOutput>(20000);
        ASSERT_TRUE(output);
        EXPECT_EQ(output->id, QStringLiteral("r1"));
        lines.append(output->line);
    }
    // Two variations were asked for at depth 6, so a line for the second one at that depth proves
    // that both limits reached the engine.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(),
                            [](const QString& l) { return l.startsWith(QLatin1String("info depth 6 ")) && l.contains(QLatin1String("multipv 2")); }));
    EXPECT_FALSE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.contains(QLatin1String("depth 7 ")); }));
}

TEST_F(GameServerTest, StoppedAnalysisSendsNothingMore)
{
    if (!UCIEngine::locateExecutable())
        GTEST_SKIP() << "stockfish is not installed";
    Session ann = guest(QStringLiteral("a"));
    const auto longSearch = EngineRequestLimit(EngineRequestLimit::Movetime{60000}); // capped by the server
    ann->send(ClientMessage::Analyze{QStringLiteral("long"), startFEN, {}, longSearch, 1});
    // Waiting for a first line makes sure the search is running when the stop arrives.
    ASSERT_TRUE(ann->take<ServerMessage::EngineOutput>(20000));
    ann->send(ClientMessage::StopAnalysis{QStringLiteral("long")});
    // Answers come in order, so lines sent before the stop took effect are counted by the time the
    // pong is here. From then on the count must stand still.
    ann->send(ClientMessage::Ping{});
    ASSERT_TRUE(ann->take<ServerMessage::Pong>());
    const int frames = ann->frames();
    ann->listenQuietly(500);
    EXPECT_EQ(ann->frames(), frames);

    // A player who leaves mid-search takes the search along.
    ann->send(ClientMessage::Analyze{QStringLiteral("left"), startFEN, {}, longSearch, 1});
    ASSERT_TRUE(ann->take<ServerMessage::EngineOutput>(20000));
    ann->close();
    ASSERT_TRUE(ann->waitDisconnected());
    auto next = connect();
    next->send(ClientMessage::Hello{QStringLiteral("x"), std::nullopt});
    EXPECT_TRUE(next->take<ServerMessage::Welcome>());
}

TEST_F(GameServerTest, ServerAnalysisRefusesWhatItCannotReadAndPlayersWithoutAccount)
{
    Session ann = guest(QStringLiteral("a"));
    struct Case
    {
        const char* what;
        QString fen;
        QList<QString> moves;
    };
    // UCI is a protocol of text lines, so a line break in the position or a command in place of a
    // move must be refused and not passed on. "e2e5" is written correctly, but no pawn can make
    // that move.
    const Case cases[] = {
        {"not a position", QStringLiteral("rnbqkbnr/pppppppp/8 w - - 0 1\nquit"), {}},
        {"illegal move", startFEN, {QStringLiteral("e2e5")}},
        {"not a move", startFEN, {QStringLiteral("go infinite")}},
    };
    for (const Case& c : cases) {
        ann->send(ClientMessage::Analyze{QStringLiteral("bad"), c.fen, c.moves,
                                         EngineRequestLimit(EngineRequestLimit::Movetime{100}), 1});
        const auto refused = ann->take<ServerMessage::EngineError>();
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->id, QStringLiteral("bad"));
    }

    auto anonymous = connect();
    anonymous->send(ClientMessage::Hello{QStringLiteral("x"), std::nullopt});
    ASSERT_TRUE(anonymous->take<ServerMessage::Welcome>());
    // Without an account the general error comes back, not the EngineError that an unreadable
    // request gets.
    anonymous->send(ClientMessage::Analyze{QStringLiteral("r"), startFEN, {}, EngineRequestLimit{}, 1});
    EXPECT_TRUE(anonymous->take<ServerMessage::Error>());
}

TEST_F(GameServerTest, FaultModesMisbehaveOnRequest)
{
    const auto hello = ClientMessage::Hello{QStringLiteral("x"), std::nullopt};
    // Starts from a fresh ServerFaults, so switching one mode on also switches the previous one
    // off.
    const auto only = [this](const std::function<void(ServerFaults&)>& change) {
        ServerFaults faults;
        change(faults);
        server.setFaults(faults);
    };

    // The welcome is the one frame allowed through; the connection ends after it.
    only([](ServerFaults& f) { f.dropAfterFrames = 1; });
    auto dropped = connect();
    dropped->send(hello);
    EXPECT_TRUE(dropped->take<ServerMessage::Welcome>());
    EXPECT_TRUE(dropped->waitDisconnected());

    only([](ServerFaults& f) { f.refuseSignIn = true; });
    auto refused = connect();
    refused->send(hello);
    EXPECT_TRUE(refused->take<ServerMessage::AuthFailed>());

    only([](ServerFaults& f) { f.silent = true; });
    auto silent = connect();
    const int pingsBefore = server.received<ClientMessage::Ping>();
    silent->send(hello);
    silent->send(ClientMessage::Ping{});
    // In silent mode the server still reads and counts. The mode may be lifted only after this
    // ping was read, or the ping might be answered and the frame count below would be 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received<ClientMessage::Ping>() > pingsBefore; }, 30000));
    server.setFaults({});
    // A pong and not an error shows that the unanswered hello still counted as the handshake.
    silent->send(ClientMessage::Ping{});
    EXPECT_TRUE(silent->take<ServerMessage::Pong>());
    EXPECT_EQ(silent->frames(), 1); // the welcome and the first pong were never sent

    // The answer is held from the moment the server reads the hello, so the clock moves after that.
    only([](ServerFaults& f) { f.delay = Millis(800); });
    auto slow = connect();
    const int hellosBefore = server.received<ClientMessage::Hello>();
    slow->send(hello);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received<ClientMessage::Hello>() > hellosBefore; }, 30000));
    slow->listenQuietly();
    EXPECT_EQ(slow->frames(), 0);
    // With a delay of 800 the answer is still held at 799 and is due at 800, so the last
    // millisecond alone releases it.
    clock.advance(Millis(799));
    slow->listenQuietly();
    EXPECT_EQ(slow->frames(), 0);
    clock.advance(Millis(1));
    EXPECT_TRUE(slow->take<ServerMessage::Welcome>());

    only([](ServerFaults& f) { f.malformedBeforeWelcome = true; });
    auto malformed = connect();
    malformed->send(hello);
    EXPECT_TRUE(malformed->take<ServerMessage::Welcome>());
    EXPECT_EQ(malformed->unreadableFrames(), 1);
    // The second broken frame is sent on demand. The pong that follows it makes sure it has
    // arrived before the count is read again.
    server.sendMalformedFrame();
    malformed->send(ClientMessage::Ping{});
    EXPECT_TRUE(malformed->take<ServerMessage::Pong>());
    EXPECT_EQ(malformed->unreadableFrames(), 2);

    // A frame over the limit ends the connection at the client, which refuses it.
    only([](ServerFaults& f) { f.oversizedBeforeWelcome = true; });
    auto oversized = connect();
    oversized->send(hello);
    EXPECT_TRUE(oversized->waitDisconnected(20000));
    EXPECT_EQ(oversized->frames(), 0);
}

TEST_F(GameServerTest, FramesOverTheLimitAndUnreadableFramesAreRefused)
{
    auto client = connect();
    // One frame carrying two messages is refused as a whole, hello included, but the connection
    // stays open for a proper one.
    client->sendText(QStringLiteral("{\"ping\":{},\"hello\":{\"name\":\"x\"}}"));
    EXPECT_TRUE(client->take<ServerMessage::Error>());
    client->send(ClientMessage::Hello{QStringLiteral("x"), std::nullopt});
    ASSERT_TRUE(client->take<ServerMessage::Welcome>());

    // The filling alone is as long as the limit, so the JSON around it pushes the frame over. This
    // ends the connection, unlike the unreadable frame above.
    client->sendText(QStringLiteral("{\"saveData\":{\"json\":\"%1\"}}").arg(QString(Wire::maxFrameBytes, QLatin1Char('x'))));
    EXPECT_TRUE(client->waitDisconnected(20000));
}

} // namespace
} // namespace tolvera::test
