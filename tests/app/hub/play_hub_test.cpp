/*
 * Drives the hub, online-panel and friend-panel controllers without any QML, over real client
 * connections to the fixture's server on 127.0.0.1. A controller works on the client of a fixture
 * player, so that client has to exist first, made by signIn or makeClient. Panels get the typed
 * address before they search, host or join. Replies come asynchronously, so the tests poll with
 * waitUntil before they read a match, a lobby state or a panel flag.
 */
#include "app/hub/friend_panel_controller.h"
#include "app/hub/online_panel_controller.h"
#include "app/hub/play_hub_controller.h"
#include "app/onlinegame/online_game_fixture.h"
#include "common/language.h"

namespace tolvera::test {
namespace {

class PlayHubTest : public OnlineGameTest {
protected:
    // A client that has not connected yet: the panel points it at the typed address.
    void makeClient(Player& p, const QString& name)
    {
        // The .invalid domain is reserved and never resolves, so a search can only succeed once
        // the panel has replaced this address.
        p.client = std::make_unique<OnlineClient>(QUrl(QStringLiteral("wss://unused.invalid")), name,
                                                  OnlineClient::defaultConnectTimeout, *p.store, clock);
    }
    // The padding and the missing scheme are deliberate: the panels must accept a bare loopback
    // host and port with spaces around it.
    [[nodiscard]] QString typedAddress() const { return QStringLiteral(" 127.0.0.1:%1 ").arg(server.port()); }
};

TEST_F(PlayHubTest, MatchmakingFromTheHubToAFinishedGame)
{
    signIn(white, QStringLiteral("Ali"));
    signIn(black, QStringLiteral("Vali"));
    PlayHubController hub(*white.client);
    hub.go(QStringLiteral("online"));
    EXPECT_FALSE(hub.needsSignIn());
    hub.searchOnline(TimeControl{3, 2});

    OnlinePanelController panel(*white.client);
    panel.setServer(typedAddress());
    panel.setName(QStringLiteral("  Ali\t"));
    panel.setPendingSearch(hub.pendingSearch());
    // Connected before prepare(), which takes over the pending search and emits the signal;
    // connected later, the hub would keep the search and could hand it out again.
    QObject::connect(&panel, &OnlinePanelController::pendingSearchConsumed, &hub,
                     &PlayHubController::consumePendingSearch);
    panel.prepare();
    EXPECT_FALSE(hub.hasPendingSearch());
    EXPECT_EQ(panel.time(), (TimeControl{3, 2}));
    EXPECT_EQ(panel.searchTitle(), qtr("Raqib izlash · {0}", QStringLiteral("3+2")));
    ASSERT_TRUE(waitUntil([&] { return panel.isSearching(); }));
    EXPECT_EQ(panel.waitingLine(), QStringLiteral("3+2 \u00B7 ") + qtr("Blits"));

    OnlinePanelController other(*black.client);
    other.setServer(typedAddress());
    other.setTimeIndex(3);
    other.startSearch();
    ASSERT_TRUE(waitUntil([&] { return white->match() && black->match(); }));
    EXPECT_FALSE(panel.isSearching());
    attachScreen(white);
    attachScreen(black);
    // Either player may be given White, so the side is read from the match: whoever has White
    // resigns.
    Player& loser = white->match()->side == Side::white ? white : black;
    loser.screen->resign();
    ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult() && black.screen->hasResult(); }));
    // Both clients show a result, yet the game is stored once.
    EXPECT_EQ(history->games().size(), 1u);
    // 3+2 is minutes plus seconds, held in milliseconds: 3 × 60000 = 180000 and 2 × 1000 = 2000.
    EXPECT_EQ(white->match()->time, (TimeSetting{180000, 2000}));
}

TEST_F(PlayHubTest, ARefusedAddressSendsNothing)
{
    makeClient(white, QStringLiteral("Ali"));
    OnlinePanelController panel(*white.client);
    // Among these are a foreign scheme, unencrypted ws to a host that is not loopback, and a bare
    // host name.
    for (const char* typed : {"", "ftp://127.0.0.1", "ws://192.168.1.10:8765", "chess.example.org"}) {
        panel.setServer(QString::fromLatin1(typed));
        panel.startSearch();
        EXPECT_TRUE(panel.invalidAddress()) << typed;
    }
    // Checked after the whole loop: no refused address may have started a connection or queued a
    // search.
    EXPECT_EQ(white->connection().state, OnlineConnection::State::disconnected);
    EXPECT_EQ(white->lobby().state, OnlineLobby::State::idle);

    panel.setServer(typedAddress());
    panel.startSearch();
    EXPECT_FALSE(panel.invalidAddress());
    ASSERT_TRUE(waitUntil([&] { return panel.isSearching(); }));
    panel.leave();
    EXPECT_FALSE(panel.isSearching());
}

TEST_F(PlayHubTest, FriendGameByInviteCode)
{
    signIn(white, QStringLiteral("Ali"));
    signIn(black, QStringLiteral("Vali"));
    FriendPanelController host(*white.client);
    host.setServer(typedAddress());
    host.setColorIndex(2); // black
    host.createInvite();
    ASSERT_TRUE(waitUntil([&] { return host.isHosting(); }));
    const QString code = host.hostCode();
    EXPECT_EQ(code.size(), 6);

    FriendPanelController guest(*black.client);
    guest.setServer(typedAddress());
    guest.setMode(1);
    // Trimmed, this leaves "ab", two characters where a code has six.
    guest.setCode(QStringLiteral(" \tab"));
    EXPECT_FALSE(guest.canJoin());
    guest.joinInvite();
    // Six characters long, so the refusal comes as an inviteError, which has to be waited for.
    guest.setCode(QStringLiteral("wrong1"));
    guest.joinInvite();
    ASSERT_TRUE(waitUntil([&] { return !guest.inviteError().isEmpty(); }));
    guest.setCode(QStringLiteral("  ") + code.toLower());
    EXPECT_TRUE(guest.canJoin());
    guest.joinInvite();
    ASSERT_TRUE(waitUntil([&] { return white->match() && black->match(); }));
    // The fixture's "white" is only a player's name; as host it chose Black. No time was picked,
    // so the default applies: 10 × 60000 = 600000 ms, no increment.
    EXPECT_EQ(white->match()->side, Side::black);
    EXPECT_EQ(white->match()->time, (TimeSetting{600000, 0}));
    EXPECT_FALSE(host.isHosting());
}

// "Nusxalandi" goes back after two seconds; leaving the panel withdraws an invitation that was
// still waiting for the connection, so it is never created behind the player's back.
TEST_F(PlayHubTest, FriendPanelCopyMarkFadesAndLeavingWithdrawsAQueuedInvitation)
{
    signIn(white, QStringLiteral("Ali"));
    FriendPanelController host(*white.client);
    host.setServer(typedAddress());
    host.createInvite();
    ASSERT_TRUE(waitUntil([&] { return host.isHosting(); }));
    host.copyCode();
    EXPECT_TRUE(host.copied());
    // Half the display time, so the mark is still lit at the second press.
    QTest::qWait(int(FriendPanelController::copiedShown.count()) / 2);
    host.copyCode();
    EXPECT_TRUE(host.copied());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.copied(); }, int(FriendPanelController::copiedShown.count())))
        << "out two seconds after the first press";
    host.cancelInvite();

    white->disconnect();
    host.createInvite(); // queued: the connection is only being made
    // Guards the premise: on a finished connection the invitation would not be queued, and leave()
    // would have nothing to withdraw.
    EXPECT_NE(white->connection().state, OnlineConnection::State::connected);
    host.leave();
    ASSERT_TRUE(waitUntil([&] { return white->isConnected(); }));
    // An invitation still queued would go out on connecting; the pause gives it time to show up
    // before its absence is checked.
    QTest::qWait(200);
    EXPECT_FALSE(host.isHosting());
    EXPECT_EQ(white->lobby().state, OnlineLobby::State::idle);
}

TEST_F(PlayHubTest, OnlineRoutesAskForASignInUntilAnAccountExists)
{
    makeClient(white, QStringLiteral("Ali"));
    PlayHubController hub(*white.client);
    EXPECT_EQ(hub.route(), QStringLiteral("menu"));
    hub.go(QStringLiteral("friend"));
    EXPECT_TRUE(hub.needsSignIn());
    hub.go(QStringLiteral("coach"));
    EXPECT_FALSE(hub.needsSignIn());
    // An unknown route falls back to the menu instead of staying on "coach".
    hub.go(QStringLiteral("nowhere"));
    EXPECT_EQ(hub.route(), QStringLiteral("menu"));
}

} // namespace
} // namespace tolvera::test
