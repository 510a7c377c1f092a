/*
 * Checks how the online client opens, keeps, loses and regains its connection, playing against a
 * scripted server. The client opens with a handshake, Hello or SignIn, and holds back queued
 * messages until Welcome arrives. Timers follow a clock that the tests move by hand, while socket
 * events arrive in real time and are awaited with settle or waitForConnection. A test therefore
 * waits for the socket event first and then moves the clock.
 */
#include "online_test_support.h"

#include "common/language.h"
#include "protocol/wire.h"

#include <QTest>

#include <atomic>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;
using State = OnlineConnection::State;

namespace {

TimeSetting blitz()
{
    return TimeSetting{180000, 2000};
}

// The client says in its log when it has read a frame that does not decode.
std::atomic_bool undecodableRead = false;
// The handler that was in place before, so that log lines still reach it while noteUndecodable is
// installed.
QtMessageHandler passOn = nullptr;
// Turns a log line into a flag a test can wait for. The flag is atomic because Qt calls the
// handler on whichever thread writes the log.
void noteUndecodable(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not decode")))
        undecodableRead = true;
    if (passOn)
        passOn(type, context, message);
}

} // namespace

TEST_F(OnlineClientTest, HelloFirstThenTheQueueInOrderAfterWelcome)
{
    client->setCountry(QStringLiteral("UZ")); // direct, no socket: lost
    client->findMatch(blitz());
    client->joinInvite(QStringLiteral(" AB12 "));
    client->findUser(QStringLiteral("bobur"));
    EXPECT_EQ(client->connection().state, State::connecting);

    const auto handshake = server.next();
    // The result points into handshake, so the message has to be kept in a variable while hello is
    // in use.
    const auto* hello = as<ClientMessage::Hello>(handshake);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name, QStringLiteral("Ali"));
    // There is no token yet, as no Welcome has come before.
    EXPECT_EQ(hello->token, std::nullopt);
    EXPECT_TRUE(server.pending().isEmpty()) << "queued messages wait for welcome";

    server.send(ServerMessage::Welcome{QStringLiteral("p1"), QStringLiteral("conn-1"), QStringLiteral("Ali")});
    EXPECT_TRUE(as<ClientMessage::FindMatch>(server.next()));
    const auto join = server.next();
    ASSERT_TRUE(as<ClientMessage::JoinInvite>(join));
    // The code goes out exactly as entered, with its spaces.
    EXPECT_EQ(as<ClientMessage::JoinInvite>(join)->code, QStringLiteral(" AB12 "));
    EXPECT_TRUE(as<ClientMessage::FindUser>(server.next()));
    // Nothing follows the three queued messages, which also shows that the country set before the
    // connection was not queued.
    EXPECT_TRUE(server.pending().isEmpty());
    EXPECT_TRUE(client->isConnected());
}

// Checks which handshake is chosen: fresh credentials come before a stored token, and a stored
// token comes before a plain Hello.
TEST_F(OnlineClientTest, HandshakeSignsInResumesOrSaysHello)
{
    store.set(QStringLiteral("stored-token"), CredentialStoring::signInTokenKey);
    client->signIn(AuthRequest::EmailLogin{QStringLiteral("a@b.uz"), QStringLiteral("pw")}, QStringLiteral("Ali V"));
    EXPECT_TRUE(client->isSigningIn());
    const auto first = server.next();
    const auto* signIn = as<ClientMessage::SignIn>(first);
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(std::holds_alternative<AuthRequest::EmailLogin>(signIn->auth.value)) << "pending credentials win";
    EXPECT_EQ(signIn->name, QStringLiteral("Ali V"));

    server.send(ServerMessage::Welcome{QStringLiteral("p1"), QStringLiteral("conn-9"), QStringLiteral("Ali V")});
    server.send(ServerMessage::SignedIn{account()});
    ASSERT_TRUE(settle([&] { return client->account().has_value(); }));
    EXPECT_FALSE(client->isSigningIn());
    // The token that came with the sign-in has replaced "stored-token", and the next client below
    // relies on it.
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), QStringLiteral("sign-in-token-1"));
    EXPECT_EQ(client->playerName(), QStringLiteral("Ali Valiyev"));

    // The next launch resumes with the stored token.
    auto next = makeClient(server.url());
    next->ensureConnected();
    // The server counts connections from its start, so the second client's is number 2.
    ASSERT_TRUE(server.waitForConnection(2));
    const auto resumed = server.next();
    const auto* resume = as<ClientMessage::SignIn>(resumed);
    ASSERT_TRUE(resume);
    const auto* token = std::get_if<AuthRequest::Resume>(&resume->auth.value);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->signInToken, QStringLiteral("sign-in-token-1"));
    // Two tokens are in play. The sign-in token is stored and outlives the client, while the one
    // from Welcome belongs to the running client, so a new client has none to send.
    EXPECT_EQ(resume->token, std::nullopt);
}

// After a drop, the handshake carries both the stored sign-in and the token of the last Welcome.
TEST_F(OnlineClientTest, ReconnectCarriesTheTokenOfTheLastWelcome)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    // The first wait before a reconnection is 1 s, so this step sets off the attempt.
    clock.advance(1s);
    ASSERT_TRUE(server.waitForConnection(2));
    const auto handshake = server.next();
    const auto* signIn = as<ClientMessage::SignIn>(handshake);
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(std::holds_alternative<AuthRequest::Resume>(signIn->auth.value));
    EXPECT_EQ(signIn->token, QStringLiteral("conn-1"));
}

// An open socket is not enough: the server receives the handshake but never answers with Welcome,
// and the attempt times out. Everything that was waiting is then given up, each with its own
// error.
TEST_F(OnlineClientTest, ConnectTimeoutFailsOnceAndForgetsTheSignIn)
{
    client->findUser(QStringLiteral("bobur"));
    client->signIn(AuthRequest::EmailLogin{QStringLiteral("a@b.uz"), QStringLiteral("pw")});
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    clock.advance(6s);
    EXPECT_EQ(client->connection(),
              OnlineConnection::failedWith(qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", "127.0.0.1")));
    EXPECT_FALSE(client->isSigningIn());
    EXPECT_EQ(client->authError(), qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
    // The queued search is dropped with the connection. Its busy flag has to be cleared too, or
    // the search would seem to run forever.
    EXPECT_FALSE(client->isFindingUser());
    EXPECT_EQ(client->friendError(), qtr("Serverga ulanib bo'lmadi."));
    clock.advance(120s);
    EXPECT_EQ(server.connectionCount(), 1) << "no retry after a timeout";

    // The given-up sign-in never reaches a later socket; the dropped queue neither.
    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(2));
    // A Hello instead of a SignIn shows that the credentials were forgotten along with the failed
    // attempt.
    EXPECT_TRUE(as<ClientMessage::Hello>(server.next()));
    server.send(ServerMessage::Welcome{QStringLiteral("p1"), QStringLiteral("c"), QStringLiteral("Ali")});
    ASSERT_TRUE(settle([&] { return client->isConnected(); }));
    EXPECT_TRUE(server.pending().isEmpty());
}

// Any frame from the server restarts the count of silence, even an unreadable one. The bad frame
// arrives at 30 s; at 60 s the silence is 30 s and the connection holds; at 75 s it is 45 s,
// beyond the limit of 40.
TEST_F(OnlineClientTest, SilenceBeyondFortySecondsIsALostConnection)
{
    signedInSession();
    // Clears what the session start left behind, so the next check counts pings alone: one at 15 s
    // and one at 30 s.
    server.skipPending();
    clock.advance(30s);
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(server.pending(2).size(), 2) << "a ping every 15 s";
    undecodableRead = false;
    passOn = qInstallMessageHandler(noteUndecodable);
    server.sendText("{\"notAMessage\":{}}"); // undecodable, yet a sign of life
    // Waits until the frame has really been read. If the clock moved on before that, the silence
    // would still count from the start and the connection would be lost too early.
    const bool read = settle([] { return undecodableRead.load(); });
    // Put back before the assertion, because a failed ASSERT leaves the test at once and the
    // handler would stay installed for later tests.
    qInstallMessageHandler(passOn);
    ASSERT_TRUE(read) << "the client never read the frame";
    clock.advance(30s);
    EXPECT_TRUE(client->isConnected());
    clock.advance(15s);
    EXPECT_EQ(client->connection().state, State::connecting) << "45 s without a frame";
}

// Measures each wait between attempts on the test clock and compares the whole series, then checks
// that the client stops for good.
TEST_F(OnlineClientTest, ReconnectBacksOffUpToItsAttemptLimit)
{
    signedInSession();
    std::vector<Millis> waits;
    std::optional<Millis> since;
    QObject::connect(client.get(), &OnlineClient::backingOffChanged, [&] {
        if (client->backingOff())
            since = clock.now();
        else if (since)
            waits.push_back(clock.now() - *std::exchange(since, std::nullopt));
    });
    // From here the server answers no handshake: every attempt runs into its connect timeout.
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    const OnlineConnection gaveUp = OnlineConnection::failedWith(qtr("Serverga qayta ulanib bo'lmadi."));
    // The bound leaves room for the whole series: the waits add up to 53 + 32 * 30 = 1013 s, and
    // 40 attempts of at most 6 s add 240, which makes 1253. It also keeps the test from running
    // forever if the client never gives up.
    for (int i = 0; i < 1400 && client->connection() != gaveUp; ++i)
        clock.advance(1s);

    std::vector<Millis> expected{1s, 1s, 2s, 3s, 5s, 8s, 13s, 20s};
    // Fills the list up to 40 entries: the eight growing waits above, then 32 of 30 s each.
    expected.resize(40, 30s);
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(client->connection(), gaveUp);
    EXPECT_FALSE(client->backingOff());
    clock.advance(300s);
    EXPECT_EQ(client->connection(), gaveUp) << "the loop has ended";
}

// A lost socket is worth reconnecting when there is something to return to. Without an account or
// a match the client fails and stays so; with a running match it tries again even though nobody is
// signed in.
TEST_F(OnlineClientTest, LostSocketWithoutAccountFailsButAMatchReconnects)
{
    connectAndWelcome();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::failed; }));
    EXPECT_EQ(client->connection().failure, qtr("Server bilan aloqa uzildi."));
    clock.advance(60s);
    EXPECT_EQ(server.connectionCount(), 1);

    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(2));
    // The handshake has to be read before welcome() answers it; its content does not matter here.
    ASSERT_TRUE(server.next());
    welcome();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    server.send(ServerMessage::OpponentConnection{QStringLiteral("g1"), false, 30});
    ASSERT_TRUE(settle([&] { return client->match() && !client->match()->opponentConnected; }));
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    // Losing its own socket resets the opponent's state to connected, so the earlier notice of
    // absence does not outlast the connection it came through.
    EXPECT_TRUE(client->match()->opponentConnected);
    EXPECT_EQ(client->lobby().state, OnlineLobby::State::idle);
    clock.advance(1s);
    EXPECT_TRUE(server.waitForConnection(3));
}

// A message that needs the server ends the wait at once. The clock is never moved here, so the
// second connection can only come from findMatch. The handshake still goes first, and the search
// waits for Welcome.
TEST_F(OnlineClientTest, QueueingSendCutsTheBackOffShort)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->backingOff(); }));
    client->findMatch(blitz());
    EXPECT_FALSE(client->backingOff());
    ASSERT_TRUE(server.waitForConnection(2)) << "attempt at once, without waiting on the clock";
    EXPECT_TRUE(as<ClientMessage::SignIn>(server.next()));
    welcome();
    EXPECT_TRUE(as<ClientMessage::FindMatch>(server.next()));
}

// Resuming a connection that still looks open sends a ping at once and counts the silence as 20 s
// old. After 15 s it stands at 35 and holds; after 30 s it stands at 50, beyond the limit of 40.
// Without that head start, 30 s of silence would be no loss.
TEST_F(OnlineClientTest, ResumingProbesAStaleConnection)
{
    signedInSession();
    server.skipPending();
    client->resumeConnection();
    const auto ping = server.pending(1);
    ASSERT_EQ(ping.size(), 1);
    EXPECT_TRUE(ping.front().as<ClientMessage::Ping>());
    clock.advance(15s);
    EXPECT_TRUE(client->isConnected()) << "35 s of aged silence is still fine";
    clock.advance(15s);
    EXPECT_EQ(client->connection().state, State::connecting);

    // Failed with a stored token: reconnect at once.
    client->disconnect();
    client->resumeConnection();
    EXPECT_TRUE(server.waitForConnection(server.connectionCount() + 1));
}

// Changing the server has to clear the account, the stored sign-in and the connection token, since
// all of them belong to the old one.
TEST_F(OnlineClientTest, ANewServerNeverSeesTheOldServersToken)
{
    signedInSession();
    // With the address unchanged, configure succeeds and leaves the open connection alone, even
    // under another name.
    EXPECT_TRUE(client->configure(server.url(), QStringLiteral("Other"))); // same server, signed in
    EXPECT_TRUE(client->isConnected());

    ScriptedServer other;
    EXPECT_TRUE(client->configure(other.url(), QStringLiteral("Ali")));
    EXPECT_EQ(client->connection().state, State::disconnected);
    EXPECT_FALSE(client->account());
    EXPECT_FALSE(client->hasSavedSignIn());
    clock.advance(60s);
    EXPECT_EQ(other.connectionCount(), 0) << "configure starts no connection";

    client->ensureConnected();
    // A Hello shows that no stored sign-in was used, and its empty token that the old connection's
    // token is gone as well.
    const auto handshake = other.next();
    const auto* hello = as<ClientMessage::Hello>(handshake);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->token, std::nullopt);
}

// Unencrypted ws is allowed for loopback addresses and localhost alone, while wss may go to other
// hosts. An http address is refused even on this machine, because the scheme is wrong.
TEST_F(OnlineClientTest, PlainSocketsOnlyToThisMachine)
{
    EXPECT_TRUE(OnlineClient::isAllowedServerUrl(QUrl("wss://chess.example.org/ws")));
    EXPECT_TRUE(OnlineClient::isAllowedServerUrl(QUrl("ws://127.0.0.1:9000")));
    EXPECT_TRUE(OnlineClient::isAllowedServerUrl(QUrl("ws://[::1]:9000")));
    EXPECT_TRUE(OnlineClient::isAllowedServerUrl(QUrl("ws://localhost:9000")));
    EXPECT_FALSE(OnlineClient::isAllowedServerUrl(QUrl("ws://chess.example.org/ws")));
    EXPECT_FALSE(OnlineClient::isAllowedServerUrl(QUrl("http://127.0.0.1")));
    // A refused address changes nothing: configure returns false and the previous server stays
    // set.
    EXPECT_FALSE(client->configure(QUrl("ws://chess.example.org/ws"), QStringLiteral("Ali")));
    EXPECT_EQ(client->serverUrl(), server.url());

    store.set(QStringLiteral("tok"), CredentialStoring::signInTokenKey);
    // This client gets its address on construction and not through configure, so connecting has to
    // check it again. The refusal comes at once, with a token in the store, and names the host.
    auto insecure = makeClient(QUrl("ws://chess.example.org/ws"));
    insecure->ensureConnected();
    EXPECT_EQ(insecure->connection().state, State::failed);
    EXPECT_TRUE(insecure->connection().failure.contains(QStringLiteral("chess.example.org")));
}

TEST_F(OnlineClientTest, BadFramesLeaveTheClientStanding)
{
    connectAndWelcome();
    server.sendText("{not json");
    server.sendBinary(QByteArray("\xff\xfe", 2));
    // Serves as a marker: frames arrive in order, so once this error shows, the two bad frames
    // before it have been dealt with.
    server.send(ServerMessage::Error{QStringLiteral("still here")});
    ASSERT_TRUE(settle([&] { return client->lastError().has_value(); }));
    EXPECT_EQ(client->lastError(), QStringLiteral("still here"));
    EXPECT_TRUE(client->isConnected());

    QByteArray huge = "{\"error\":{\"message\":\"";
    // The filling alone reaches the frame limit and the JSON around it goes beyond. The message is
    // well formed, so its size is the one reason to refuse it.
    huge.append(QByteArray(Wire::maxFrameBytes, 'a'));
    huge.append("\"}}");
    server.sendText(huge);
    ASSERT_TRUE(settle([&] { return client->connection().state == State::failed; }, 20000));
    EXPECT_EQ(client->connection().failure, qtr("Server bilan aloqa uzildi."));
    // The old error is still there, so the oversized message was never taken in, although it cost
    // the connection.
    EXPECT_EQ(client->lastError(), QStringLiteral("still here"));
}

// A refusal deletes the stored token only if that token was what the server refused. Wrong
// credentials say nothing about it, so "old-token" survives the first refusal and is used for the
// next handshake.
TEST_F(OnlineClientTest, RefusedSignInKeepsOrDropsTheStoredToken)
{
    store.set(QStringLiteral("old-token"), CredentialStoring::signInTokenKey);
    client->signIn(AuthRequest::EmailLogin{QStringLiteral("a@b.uz"), QStringLiteral("wrong")});
    ASSERT_TRUE(server.next());
    server.send(ServerMessage::AuthFailed{QStringLiteral("Parol noto'g'ri")});
    ASSERT_TRUE(settle([&] { return client->authError().has_value(); }));
    EXPECT_FALSE(client->isSigningIn());
    EXPECT_EQ(client->connection().state, State::disconnected);
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), QStringLiteral("old-token"));

    // A refused resumption deletes the token it carried.
    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    server.send(ServerMessage::AuthFailed{QStringLiteral("Sessiya tugagan")});
    ASSERT_TRUE(settle([&] { return !client->hasSavedSignIn(); }));
    EXPECT_EQ(client->connection().state, State::disconnected);
}

// Disconnecting while a sign-in is unanswered drops both the credentials and the queued search.
// The next connection therefore opens with Hello, and nothing follows its Welcome.
TEST_F(OnlineClientTest, DisconnectDropsTheQueueAndTheUnansweredSignIn)
{
    client->signIn(AuthRequest::EmailLogin{QStringLiteral("a@b.uz"), QStringLiteral("pw")});
    client->findMatch(blitz());
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    client->disconnect();
    EXPECT_FALSE(client->isSigningIn());
    EXPECT_EQ(client->connection().state, State::disconnected);
    clock.advance(60s);

    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(2));
    EXPECT_TRUE(as<ClientMessage::Hello>(server.next())) << "the cancelled sign-in is not sent again";
    welcome();
    EXPECT_TRUE(server.pending().isEmpty());
    EXPECT_FALSE(client->account());
}
