/*
 * Runs the league page controller against real online clients that talk to a game server inside
 * the test process, and checks the view-building functions on boards made by hand. The fixture
 * starts the server, and each test signs up the players it needs, then builds a controller over
 * one of them. Data travels from the server to the client and from there into the controller's
 * view, so the tests wait on the event loop until the client holds it. Delays are different: they
 * run on a virtual clock that moves only when a test advances it.
 */
#include "app/design/league_tier_style.h"
#include "app/league/league_page_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolvera {
namespace {

using namespace std::chrono_literals;

// Stands in for the shell: it only notes each request, so a test can tell whether the primary
// action asked for registration or for a search, and with which time.
struct RecordingNavigation final : LeagueNavigation {
    void searchOnline(const TimeControl& time) override { searches.push_back(time); }
    void showRegister() override { ++registers; }
    std::vector<TimeControl> searches;
    int registers = 0;
};

// Real clients against the stand-in server on 127.0.0.1.
class LeagueAgainstServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so the address can be built only after
        // listening has begun.
        ASSERT_TRUE(server->listen(0));
        url = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server->port()));
    }
    void TearDown() override
    {
        // Clients go first, then the clock runs an hour on, so a callback a client left pending
        // comes due here with its client already gone.
        clients.clear();
        clock.advance(std::chrono::hours(1));
    }

    // The name doubles as username, mail address and display name, so it must be unique within a
    // test. A timeout marks the test as failed but still returns the client, because a fatal
    // assertion cannot be used in a function that returns a value. The reference stays good as
    // more players join, since the vector holds pointers and not the clients themselves.
    OnlineClient& registered(const QString& name)
    {
        auto& store = stores.emplace_back(std::make_unique<MemoryCredentialStore>());
        auto& client = clients.emplace_back(
            std::make_unique<OnlineClient>(url, name, OnlineClient::defaultConnectTimeout, *store, clock));
        client->signIn(AuthRequest::EmailRegister{name + QStringLiteral("@example.org"), QStringLiteral("secret-pass"),
                                                  name},
                       name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->account().has_value() && client->isConnected(); }, 30000));
        return *client;
    }

    test::VirtualClock clock;
    std::unique_ptr<GameServer> server = std::make_unique<GameServer>();
    QUrl url;
    // Declared before the clients, which hold references to these stores, so the stores are
    // destroyed after them.
    std::vector<std::unique_ptr<MemoryCredentialStore>> stores;
    std::vector<std::unique_ptr<OnlineClient>> clients;
    QTemporaryDir dir;
    // Its initializer reads dir, so dir has to be declared above it.
    Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
    RecordingNavigation navigation;
};

TEST_F(LeagueAgainstServer, OwnEntryBelowTheTopTenOrAmongThem)
{
    // Twelve players are two more than the page's ten rows: rank 12 falls below them, yet still
    // fits the full sheet.
    for (int i = 0; i < 12; ++i)
        registered(QStringLiteral("player%1").arg(i));
    // Ties in standing are ranked by the server; find who came first and who came last.
    OnlineClient& probe = *clients.front();
    probe.loadLeaderboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.leaderboard().has_value(); }, 30000));
    ASSERT_EQ(probe.leaderboard()->top.size(), 12);
    auto clientOf = [&](const QString& userID) -> OnlineClient& {
        for (const auto& client : clients)
            if (client->account()->userID == userID)
                return *client;
        // The lambda must return some client, so a missing one is recorded as a failure and the
        // probe stands in.
        ADD_FAILURE() << "no client for " << userID.toStdString();
        return probe;
    };
    OnlineClient& first = clientOf(probe.leaderboard()->top.first().userID);
    OnlineClient& last = clientOf(probe.leaderboard()->top.last().userID);

    LeaguePageController lastPage(last, settings, navigation, clock);
    // If the last player is the probe, its board was loaded above and the page would not start in
    // the loading state.
    if (&last != &probe) {
        EXPECT_EQ(lastPage.leaderboard().state, LeaderboardView::State::loading);
    }
    lastPage.appeared(false);
    // The checks need the player's own entry, so the wait asks for it as well as for the board.
    ASSERT_TRUE(QTest::qWaitFor([&] { return last.leaderboard().has_value() && last.leaderboard()->me; }, 30000));
    const LeaderboardView below = lastPage.leaderboard();
    ASSERT_EQ(below.state, LeaderboardView::State::rows);
    EXPECT_EQ(below.rows.size(), 10);
    for (const auto& row : below.rows)
        EXPECT_FALSE(row.isMe);
    ASSERT_TRUE(below.ownRowBelow);
    EXPECT_EQ(below.ownRowBelow->entry.userID, last.account()->userID);
    EXPECT_EQ(below.ownRowBelow->entry.rank, 12);
    // Ten of the twelve entries are shown, so there is more to offer; the sheet's limit then
    // yields all twelve from the same board.
    EXPECT_TRUE(lastPage.offersFullBoard());
    EXPECT_EQ(lastPage.leaderboard(LeaguePageController::sheetLimit).rows.size(), 12);

    // The friends scope of a player without friends: the hint and the player's own row.
    lastPage.setBoardScope(BoardScope::friends);
    const LeaderboardView friends = lastPage.leaderboard();
    EXPECT_EQ(friends.state, LeaderboardView::State::hint);
    ASSERT_EQ(friends.rows.size(), 1);
    EXPECT_TRUE(friends.rows.first().isMe);

    LeaguePageController firstPage(first, settings, navigation, clock);
    firstPage.appeared(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.leaderboard().has_value() && first.leaderboard()->me; }, 30000));
    const LeaderboardView among = firstPage.leaderboard();
    // An own entry inside the first ten is marked in place, exactly once, and not repeated
    // underneath.
    EXPECT_FALSE(among.ownRowBelow);
    EXPECT_EQ(std::count_if(among.rows.cbegin(), among.rows.cend(), [](const auto& row) { return row.isMe; }), 1);
}

TEST_F(LeagueAgainstServer, LoaderStopsWhenTheConnectionDrops)
{
    OnlineClient& client = registered(QStringLiteral("alone"));
    LeaguePageController page(client, settings, navigation, clock);
    QSignalSpy changed(&page, &LeaguePageController::leaderboardChanged);
    EXPECT_EQ(page.leaderboard().state, LeaderboardView::State::loading);

    // Destroying the server is what cuts the connection; the client notices it only while the
    // event loop runs.
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.isConnected(); }, 30000));
    // A view reads the board again when this signal comes, so the change to offline has to be
    // announced.
    EXPECT_GT(changed.count(), 0);
    const LeaderboardView offline = page.leaderboard();
    EXPECT_EQ(offline.state, LeaderboardView::State::offline);
    EXPECT_FALSE(offline.text.isEmpty());
    // A visit while offline sends nothing that could answer: still offline, not loading.
    page.appeared(true);
    EXPECT_EQ(page.leaderboard().state, LeaderboardView::State::offline);
}

TEST_F(LeagueAgainstServer, PageWithAndWithoutLeague)
{
    auto store = std::make_unique<MemoryCredentialStore>();
    // Never signed in, and kept out of the fixture's list. Its store is declared first and so
    // outlives it.
    OnlineClient signedOut(url, QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, *store, clock);
    {
        LeaguePageController page(signedOut, settings, navigation, clock);
        QSignalSpy scroll(&page, &LeaguePageController::scrollToTier);
        EXPECT_FALSE(page.hasLeague());
        EXPECT_EQ(page.leaderboard().state, LeaderboardView::State::signedOut);
        page.appeared(true);
        // Well past the 350 ms scroll delay, so a scroll would have shown up by now.
        clock.advance(1s);
        EXPECT_EQ(scroll.count(), 0);
        page.primaryAction();
        EXPECT_EQ(navigation.registers, 1);
    }

    OnlineClient& member = registered(QStringLiteral("member"));
    ASSERT_TRUE(member.league().has_value());
    auto page = std::make_unique<LeaguePageController>(member, settings, navigation, clock);
    QSignalSpy scroll(page.get(), &LeaguePageController::scrollToTier);
    EXPECT_EQ(page->playLabel(), qtr("Liga o'yini · {0}", QStringLiteral("3+2")));
    page->appeared(true);
    // The edge of the delay: nothing at 349 ms, one scroll at 350 ms. A new account stands at
    // pawn, so that is the tier sent.
    clock.advance(349ms);
    EXPECT_EQ(scroll.count(), 0);
    clock.advance(1ms);
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).toInt(), int(LeagueTier::pawn));

    // A page that is gone before the delay ends scrolls nothing.
    page->appeared(true);
    page.reset();
    // The scroll was due after 350 ms; this second runs past that point with the controller
    // already destroyed.
    clock.advance(1s);

    LeaguePageController again(member, settings, navigation, clock);
    // Each of these texts reads as the default 3+2, and reading does not write the default back:
    // the stored text stays as it was.
    for (const char* stored : {"4+0", "3+02", ""}) {
        settings.setText(LeaguePageController::timeKey, QString::fromLatin1(stored));
        EXPECT_EQ(again.timeControl(), (TimeControl{3, 2})) << stored;
        EXPECT_EQ(settings.text(LeaguePageController::timeKey, {}), QString::fromLatin1(stored));
    }
    again.chooseTime(QStringLiteral("15+10"));
    EXPECT_EQ(settings.text(LeaguePageController::timeKey, {}), QStringLiteral("15+10"));
    again.primaryAction();
    ASSERT_EQ(navigation.searches.size(), 1u);
    EXPECT_EQ(navigation.searches.front(), (TimeControl{15, 10}));
}

TEST(LeaderboardView, ScopesLimitsAndHints)
{
    AccountInfo me;
    me.userID = QStringLiteral("me");
    auto entry = [](const char* id, qint64 rank) {
        LeagueEntry e;
        e.userID = QString::fromLatin1(id);
        e.rank = rank;
        return e;
    };
    OnlineLeaderboard board;
    // Rank 11 lies beyond the limit of 10, but with no rows above it the own entry is not shown
    // below either.
    board.me = entry("me", 11);
    EXPECT_EQ(leaderboardView(me, board, true, BoardScope::all, 10).text,
              qtr("Hali hech kim ligada o'ynamagan. Birinchi bo'ling!"));
    EXPECT_FALSE(leaderboardView(me, board, true, BoardScope::all, 10).ownRowBelow);
    EXPECT_EQ(leaderboardView(std::nullopt, board, true, BoardScope::all, 10).state,
              LeaderboardView::State::signedOut);
    board.friends = {entry("a", 1), entry("b", 2)};
    // The board still holds the player's own entry at rank 11, yet the friends scope adds no row
    // for it.
    const auto friends = leaderboardView(me, board, true, BoardScope::friends, 10);
    EXPECT_EQ(friends.state, LeaderboardView::State::rows);
    EXPECT_FALSE(friends.ownRowBelow);
    EXPECT_EQ(medalColor(1), QColor(0xF2, 0xB8, 0x4B));
    EXPECT_EQ(medalColor(3), QColor(0xD0, 0x8A, 0x55));
    EXPECT_FALSE(medalColor(4));
    LeagueEntry crowned = entry("k", 1);
    // Crowns win over progress: with 2 crowns the 7 is not shown, and with none the text becomes
    // 7/10.
    crowned.crowns = 2;
    crowned.progress = 7;
    EXPECT_EQ(standingText(crowned), QStringLiteral("2"));
    crowned.crowns = 0;
    EXPECT_EQ(standingText(crowned), QStringLiteral("7/10"));
}

} // namespace
} // namespace tolvera
