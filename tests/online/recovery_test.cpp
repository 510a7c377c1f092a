#include "online_test_support.h"

#include "common/language.h"
#include "protocol/server_reasons.h"

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;
using State = OnlineConnection::State;

namespace {

// What a keychain that refuses every write leaves: nothing, ever.
class RefusingStore final : public CredentialStoring {
public:
    [[nodiscard]] std::optional<QString> string(const QString&) const override { return std::nullopt; }
    void set(const std::optional<QString>&, const QString&) override {}
};

// A signed-in client of its own whose store keeps nothing.
class RefusedKeychainTest : public OnlineClientTest {
protected:
    void SetUp() override
    {
        client = std::make_unique<OnlineClient>(server.url(), QStringLiteral("Ali"),
                                                OnlineClient::defaultConnectTimeout, refusing, clock);
    }
    RefusingStore refusing;
};

// Drops the socket, lets the one-second reconnect run and answers its handshake.
std::optional<ClientMessage> reconnect(ScriptedServer& server, VirtualClock& clock, const OnlineClient& client)
{
    const int before = server.connectionCount();
    server.drop();
    if (!settle([&] { return client.connection().state == State::connecting; }))
        return std::nullopt;
    // A reconnect loop still waiting after its last attempt notices later than a new one would.
    for (int step = 0; step < 100 && server.connectionCount() == before; ++step) {
        clock.advance(200ms);
        settle([&] { return server.connectionCount() > before; }, 20);
    }
    if (!server.waitForConnection(before + 1))
        return std::nullopt;
    return server.next();
}

} // namespace

TEST_F(RefusedKeychainTest, TheSignInTokenLivesForTheProcessAndResumesTheSession)
{
    signedInSession();
    EXPECT_TRUE(client->hasSavedSignIn());
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));

    const auto handshake = reconnect(server, clock, *client);
    const auto* signIn = as<ClientMessage::SignIn>(handshake);
    ASSERT_TRUE(signIn) << "a hello would make a new guest and lose the game";
    const auto* resume = std::get_if<AuthRequest::Resume>(&signIn->auth.value);
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->signInToken, QStringLiteral("sign-in-token-1"));

    // Signing out forgets it for good, also in memory.
    welcome();
    client->signOut();
    EXPECT_FALSE(client->hasSavedSignIn());
    const int before = server.connectionCount();
    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(before + 1));
    EXPECT_TRUE(as<ClientMessage::Hello>(server.next()));
}

TEST_F(OnlineClientTest, AGameTheServerNoLongerRunsEndsOnScreen)
{
    signedInSession();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));

    // The server resyncs the game it still runs before it answers the probe: nothing ends.
    ASSERT_TRUE(as<ClientMessage::SignIn>(reconnect(server, clock, *client)));
    welcome();
    server.send(ServerMessage::Resync{snapshot(QStringLiteral("g1"), Side::white, {QStringLiteral("e2e4")})});
    ASSERT_TRUE(as<ClientMessage::Ping>(server.next()));
    server.send(ServerMessage::Pong{});
    ASSERT_TRUE(settle([&] { return client->match()->game.moves().size() == 1; }));
    settle([] { return false; }, 50);
    EXPECT_FALSE(client->match()->result);

    // A restarted server: welcome, no resync, pong. The game ends here with the reason.
    ASSERT_TRUE(as<ClientMessage::SignIn>(reconnect(server, clock, *client)));
    welcome();
    ASSERT_TRUE(as<ClientMessage::Ping>(server.next()));
    server.send(ServerMessage::Pong{});
    ASSERT_TRUE(settle([&] { return client->match()->result.has_value(); }));
    EXPECT_TRUE(client->match()->unknownToServer);
    EXPECT_FALSE(client->match()->clocks.running);
    client->closeMatch();
    EXPECT_FALSE(client->match()) << "the player can leave";
}

TEST_F(OnlineClientTest, ARefusalForAGameThatIsNotRunningEndsItWithoutAnError)
{
    signedInSession();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));
    ASSERT_TRUE(client->sendMove(*Move::fromUci("e2e4")));
    server.send(ServerMessage::Error{ServerReasons::gameNotRunning});
    ASSERT_TRUE(settle([&] { return client->match()->result.has_value(); }));
    EXPECT_TRUE(client->match()->unknownToServer);
    EXPECT_FALSE(client->lastError());
    EXPECT_FALSE(client->match()->isMyTurn());
}

TEST_F(OnlineClientTest, ResigningWhileTheConnectionIsDownReachesTheServerAfterTheReconnect)
{
    signedInSession();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    client->resign();
    client->leaveMatch();
    EXPECT_FALSE(client->match());
    clock.advance(OnlineClient::lostSocketDelay);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    welcome();
    const auto sent = server.next();
    const auto* resign = as<ClientMessage::Resign>(sent);
    ASSERT_TRUE(resign);
    EXPECT_EQ(resign->gameID, QStringLiteral("g1"));
    // The server's resync of the left game does not bring it back.
    server.send(ServerMessage::Resync{snapshot(QStringLiteral("g1"), Side::white)});
    settle([] { return false; }, 100);
    EXPECT_FALSE(client->match());
}

TEST_F(OnlineClientTest, WaitsEndWithTheirReason)
{
    // No address, or one that is never used: every wait ends at once with the reason.
    for (const QUrl& url : {QUrl(), QUrl(QStringLiteral("ws://chess.example.org/ws"))}) {
        auto offline = makeClient(url);
        offline->signInAsGuest(QStringLiteral("Ali"));
        EXPECT_FALSE(offline->isSigningIn()) << url.toString().toStdString();
        ASSERT_TRUE(offline->authError());
        EXPECT_EQ(*offline->authError(), offline->connection().failure);
        offline->findUser(QStringLiteral("vali"));
        EXPECT_FALSE(offline->isFindingUser());
        EXPECT_TRUE(offline->friendError());
        offline.reset();
    }
    auto unset = makeClient(QUrl());
    unset->ensureConnected();
    EXPECT_EQ(unset->connection().failure, qtr("Server manzili sozlanmagan: onlayn imkoniyatlar ishlamaydi."));

    // A general failure ends a user search; silence ends it after the watchdog.
    signedInSession();
    client->findUser(QStringLiteral("vali"));
    server.send(ServerMessage::Error{QStringLiteral("Something went wrong.")});
    ASSERT_TRUE(settle([&] { return !client->isFindingUser(); }));
    EXPECT_EQ(client->friendError(), QStringLiteral("Something went wrong."));
    client->findUser(QStringLiteral("vali"));
    clock.advance(OnlineClient::saveWatchdog);
    EXPECT_FALSE(client->isFindingUser());
    EXPECT_EQ(client->friendError(), qtr("Server javob bermadi. Keyinroq urinib ko'ring."));
}
