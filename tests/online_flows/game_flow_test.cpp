/*
 * Plays games between real clients through the server and checks that both screens and the
 * server's record tell the same story. The usual path is to pair two guests, act on one client,
 * wait with until() for the effect on the other, and finish with expectAgreement(). Waiting
 * between steps matters, since an action returns before the other side has heard of it. Reconnect
 * delays and chess clocks move only when a test advances the virtual clock. The last test needs no
 * server and checks how the server address is chosen.
 */
#include "flow_fixture.h"

namespace tolvera::test {
namespace {

const QStringList foolsMate{"f2f3", "e7e5", "g2g4", "d8h4"};

TEST_F(FlowTest, GuestSignsInAndAStartedAgainClientResumesByToken)
{
    Player& ali = guest(QStringLiteral("Ali"));
    // Copied before restart(), which destroys the client holding the account.
    const QString userID = ali->account()->userID;
    EXPECT_EQ(ali->account()->method, AuthMethod::guest);
    EXPECT_TRUE(ali->hasSavedSignIn());

    restart(ali);
    // No sign-in call follows the restart: the same userID can only come from the token in the
    // credential store that restart() kept.
    ali->ensureConnected();
    ASSERT_TRUE(until([&] { return ali->account().has_value(); }));
    EXPECT_EQ(ali->account()->userID, userID);
    EXPECT_FALSE(ali->authError());
}

TEST_F(FlowTest, MatchmakingAndAGamePlayedToMate)
{
    Player& a = guest(QStringLiteral("Ali"));
    Player& b = guest(QStringLiteral("Vali"));
    Player *white, *black;
    std::tie(white, black) = pair(a, b);
    ASSERT_TRUE(white && black);
    EXPECT_EQ(a->lobby().state, OnlineLobby::State::idle);
    play(*white, *black, foolsMate);
    // play() returns once both clients hold equally many moves, which says nothing about the
    // ending, so the result is awaited separately.
    ASSERT_TRUE(until([&] { return (*white)->match()->result && (*black)->match()->result; }));
    EXPECT_EQ((*white)->match()->result, (OnlineMatch::Result{QStringLiteral("0-1"), EndReason::checkmate}));
    expectAgreement(*white, *black);
    EXPECT_EQ(server.gameRecord((*white)->match()->id)->ending, QStringLiteral("0-1 checkmate"));
}

TEST_F(FlowTest, DrawOfferDeclinedThenAccepted)
{
    Player *white, *black;
    // The two guest() calls may run in either order, which is harmless: pair() sorts the players
    // by colour, and the deque keeps the first reference valid when the second player is added.
    std::tie(white, black) = pair(guest(QStringLiteral("Ali")), guest(QStringLiteral("Vali")));
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4", "e7e5"});
    (*white)->offerDraw();
    ASSERT_TRUE(until([&] { return (*black)->match()->hasOpponentDrawOffer(); }));
    (*black)->respondToDraw(false);
    // The declined offer must be gone on both sides before black makes its own, or the following
    // wait could be met by a leftover.
    ASSERT_TRUE(until([&] { return !(*white)->match()->drawOfferedBy && !(*black)->match()->drawOfferedBy; }));
    (*black)->offerDraw();
    ASSERT_TRUE(until([&] { return (*white)->match()->hasOpponentDrawOffer(); }));
    (*white)->respondToDraw(true);
    ASSERT_TRUE(until([&] { return (*white)->match()->result && (*black)->match()->result; }));
    EXPECT_EQ((*black)->match()->result, (OnlineMatch::Result{QStringLiteral("1/2-1/2"), EndReason::agreement}));
    expectAgreement(*white, *black);
}

TEST_F(FlowTest, TakebackRefusedThenGrantedThenResignation)
{
    Player *white, *black;
    std::tie(white, black) = pair(guest(QStringLiteral("Ali")), guest(QStringLiteral("Vali")));
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4", "e7e5", "g1f3"});

    (*white)->requestTakeback();
    ASSERT_TRUE(until([&] { return (*black)->match()->hasOpponentTakebackRequest(); }));
    (*black)->respondToTakeback(false);
    // The flag is the sign that the answer has arrived; the move count stays at 3 and could not
    // show it.
    ASSERT_TRUE(until([&] { return (*white)->match()->takebackRefused; }));
    EXPECT_EQ((*white)->match()->game.moves().size(), 3u);

    (*white)->clearTakebackRefused();
    (*white)->requestTakeback();
    ASSERT_TRUE(until([&] { return (*black)->match()->hasOpponentTakebackRequest(); }));
    (*black)->respondToTakeback(true);
    // Only white's last move, g1f3, is taken back: 3 plies become 2 and white is to move again.
    ASSERT_TRUE(until([&] {
        return (*white)->match()->game.moves().size() == 2 && (*black)->match()->game.moves().size() == 2;
    }));
    EXPECT_TRUE((*white)->match()->isMyTurn());
    expectAgreement(*white, *black);

    play(*white, *black, {"b1c3"});
    (*black)->resign();
    ASSERT_TRUE(until([&] { return (*white)->match()->result && (*black)->match()->result; }));
    EXPECT_EQ((*white)->match()->result, (OnlineMatch::Result{QStringLiteral("1-0"), EndReason::resignation}));
    expectAgreement(*white, *black);
}

TEST_F(FlowTest, FlagFallsOnTheServersClock)
{
    Player *white, *black;
    std::tie(white, black) = pair(guest(QStringLiteral("Ali")), guest(QStringLiteral("Vali")), TimeSetting{10000, 0});
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4"});
    // Black's clock runs; both sides see it count down on the shared virtual clock.
    clock.advance(Millis(4000));
    EXPECT_LE((*white)->match()->remainingMs(Side::black, clock.now()), 6000);
    // 4000 + 6500 = 10500 ms, so black overruns its 10000 ms by half a second.
    clock.advance(Millis(6500));
    ASSERT_TRUE(until([&] { return (*white)->match()->result && (*black)->match()->result; }));
    EXPECT_EQ((*black)->match()->result, (OnlineMatch::Result{QStringLiteral("1-0"), EndReason::timeout}));
    // The overrun shows as 0, not as -500.
    EXPECT_EQ((*white)->match()->remainingMs(Side::black, clock.now()), 0);
    expectAgreement(*white, *black);
}

TEST_F(FlowTest, InviteCodeTypedInLowerCaseStartsTheGameWithTheHostsColour)
{
    Player& host = guest(QStringLiteral("Ali"));
    Player& friendly = guest(QStringLiteral("Vali"));
    host->createInvite({180000, 2000}, ColorPreference::black);
    ASSERT_TRUE(until([&] { return host->lobby().state == OnlineLobby::State::hosting; }));
    // The code is handed over with leading spaces and in lower case, so joining works only if both
    // are evened out on the way.
    friendly->joinInvite(QStringLiteral("  ") + host->lobby().code.toLower());
    ASSERT_TRUE(until([&] { return host->match() && friendly->match(); }));
    EXPECT_EQ(host->match()->side, Side::black);
    EXPECT_EQ(host->match()->time, (TimeSetting{180000, 2000}));
    EXPECT_EQ(host->lobby().state, OnlineLobby::State::idle);

    friendly->joinInvite(QStringLiteral("ZZZZZZ"));
    EXPECT_TRUE(until([&] { return friendly->inviteError().has_value(); }));
}

// The server drops both sockets right after a move; the next move is played while the client
// reconnects and reaches the server once, after the welcome.
TEST_F(FlowTest, ReconnectInTheMiddleOfAGameLosesAndDoublesNoMove)
{
    Player *white, *black;
    std::tie(white, black) = pair(guest(QStringLiteral("Ali")), guest(QStringLiteral("Vali")));
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4", "e7e5"});

    ServerFaults drop;
    drop.dropAfterFrames = 1;
    server.setFaults(drop);
    ASSERT_TRUE((*white)->sendMove(*Move::fromUci("g1f3")));
    ASSERT_TRUE(until([&] { return !(*white)->isConnected() && !(*black)->isConnected(); }));
    // Cleared before the clock moves: the reconnect delay cannot run out until the advance below,
    // so the clients come back to a server without the fault.
    server.setFaults({});
    EXPECT_TRUE((*white)->match() && !(*white)->match()->result);

    // Black saw the move before the drop, or gets it in the snapshot after the reconnection.
    clock.advance(OnlineClient::lostSocketDelay);
    // Black may answer only once it holds all three moves; before that it would not be its turn.
    ASSERT_TRUE(until([&] { return (*black)->isConnected() && (*black)->match()->game.moves().size() == 3; }));
    ASSERT_TRUE((*black)->sendMove(*Move::fromUci("b8c6")));
    ASSERT_TRUE(until([&] { return (*white)->isConnected(); }));
    ASSERT_TRUE(until([&] { return (*white)->match()->game.moves().size() == 4; }));
    play(*white, *black, {"f1b5"});
    // The count below is meaningful only after the server has read everything sent, as a duplicate
    // still in the socket would be missed. Five is the two opening moves, g1f3, b8c6 and f1b5; a
    // resent move would make it six even if the record stayed right.
    ASSERT_TRUE(serverHasReadAll(server, **white) && serverHasReadAll(server, **black));
    EXPECT_EQ(server.received<ClientMessage::Move>(), 5) << "each move reached the server once";
    EXPECT_FALSE((*white)->lastError());
    EXPECT_FALSE((*black)->lastError());
    expectAgreement(*white, *black);
    EXPECT_EQ(server.gameRecord((*white)->match()->id)->moves,
              (QList<QString>{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
}

TEST_F(FlowTest, MoveQueuedWhileTheSocketIsDownIsSentOnceAfterWelcome)
{
    Player *white, *black;
    std::tie(white, black) = pair(guest(QStringLiteral("Ali")), guest(QStringLiteral("Vali")));
    ASSERT_TRUE(white && black);
    play(*white, *black, {"d2d4"});

    // Only black's connection is dropped: the next frame it is sent.
    ServerFaults drop;
    drop.dropAfterFrames = 1;
    server.setFaults(drop);
    (*white)->offerDraw(); // one frame to black only
    ASSERT_TRUE(until([&] { return !(*black)->isConnected(); }));
    server.setFaults({});
    // sendMove() must accept the move although the socket is down, and keep it for the next
    // connection.
    ASSERT_TRUE((*black)->sendMove(*Move::fromUci("d7d5")));
    clock.advance(OnlineClient::lostSocketDelay);
    ASSERT_TRUE(until([&] { return (*black)->isConnected(); }));
    // White stayed connected, so its second move can only have come through the server after
    // black's return.
    ASSERT_TRUE(until([&] { return (*white)->match()->game.moves().size() == 2; }));
    ASSERT_TRUE(serverHasReadAll(server, **black));
    expectAgreement(*white, *black);
    EXPECT_EQ(server.gameRecord((*white)->match()->id)->moves, (QList<QString>{"d2d4", "d7d5"}));
    EXPECT_TRUE((*white)->match()->isMyTurn());
    // A second copy would have been refused as out of turn.
    EXPECT_FALSE((*black)->lastError());
}

} // namespace
} // namespace tolvera::test

namespace tolvera::test {
namespace {

TEST(ServerUrlFromEnvironment, OnlyAnAllowedAddressReplacesTheBuiltInOne)
{
    const QUrl builtIn(QStringLiteral("wss://play.example.org/ws"));
    // The first two values replace the built-in address: plain ws to this machine and wss to
    // another host. The other three fall back to it.
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"ws://127.0.0.1:40123", "ws://127.0.0.1:40123"},
        {"wss://staging.example.org/ws", "wss://staging.example.org/ws"},
        {"ws://staging.example.org:8765", "wss://play.example.org/ws"}, // clear text leaves no machine
        {"not a url", "wss://play.example.org/ws"},
        {"", "wss://play.example.org/ws"},
    };
    for (const auto& c : cases) {
        qputenv("TOLVERA_SERVER_URL", c.value);
        EXPECT_EQ(OnlineClient::serverUrlFromEnvironment(builtIn), QUrl(QString::fromLatin1(c.expected))) << c.value;
    }
    // Covers the variable being absent, and also keeps the last case from leaking into later
    // tests, since the environment belongs to the whole process.
    qunsetenv("TOLVERA_SERVER_URL");
    EXPECT_EQ(OnlineClient::serverUrlFromEnvironment(builtIn), builtIn);
}

} // namespace
} // namespace tolvera::test
