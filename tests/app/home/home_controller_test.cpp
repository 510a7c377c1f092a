/*
 * Runs the home screen's controller against a real game server on a local port, with navigation,
 * puzzle loading and dates replaced by parts the test controls. The fixture wires these together
 * and fills the history with seven games. Tests call the controller as the screen would, then
 * compare the recorded navigation calls, the texts it offers and the signals it sends. Daily
 * puzzle loads stay open until a test answers them, which lets it choose the order of the answers.
 */
#include "app/design/league_tier_style.h"
#include "app/history/game_history.h"
#include "app/home/home_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/progress_store.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tolvera {
namespace {

// Turns each call into one line of text holding its main arguments, so a single list comparison
// checks the calls, their arguments and their order. A review request is noted without its
// content.
struct RecordingNavigation final : HomeNavigation {
    void startLocalGame(const TimeControl& time) override { calls << QStringLiteral("local ") + time.label(); }
    void searchOnline(const TimeControl& time) override { calls << QStringLiteral("online ") + time.label(); }
    void startBotGame(const BotLevel& level, PieceColor color, std::optional<TimeControl> time) override
    {
        calls << QStringLiteral("bot %1 %2 %3")
                     .arg(level.id, color == PieceColor::white ? QStringLiteral("white") : QStringLiteral("black"),
                          time ? time->label() : QStringLiteral("none"));
    }
    void openPuzzle(const std::optional<Puzzle>& puzzle) override
    {
        calls << QStringLiteral("puzzle ") + (puzzle ? puzzle->id : QStringLiteral("none"));
    }
    void openLesson(const std::optional<QString>& id) override
    {
        calls << QStringLiteral("lesson ") + id.value_or(QStringLiteral("none"));
    }
    void openReview(const ReviewRequest&) override { calls << QStringLiteral("review"); }
    void openHistory() override { calls << QStringLiteral("history"); }
    void openMenuPage(ProfileMenuItem item) override { calls << QStringLiteral("menu %1").arg(int(item)); }
    void showRegister() override { calls << QStringLiteral("register"); }
    void openLeague() override { calls << QStringLiteral("league"); }
    QStringList calls;
};

// Daily puzzles answered when the test says so, in any order.
struct HeldPuzzles {
    // The returned function keeps only the completion callback and ignores the count, the date and
    // the context object. It captures this object, which must therefore outlive the controller
    // using it.
    DailyPuzzleSource source()
    {
        return [this](int, QDate, QObject*, std::function<void(QList<Puzzle>)> done) { pending.push_back(done); };
    }
    std::vector<std::function<void(QList<Puzzle>)>> pending;
};

// Only the id is set, so a caption made from such a puzzle shows 0 for both of its numbers.
Puzzle puzzle(const char* id)
{
    Puzzle p;
    p.id = QString::fromLatin1(id);
    return p;
}

SavedGame savedGame(int minutesAgo)
{
    Game game;
    for (const auto san : {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"})
        game.playSan(san);
    // White mates and the user is White. The date is relative to the present, so a larger
    // minutesAgo means an older game.
    return SavedGame::make(game, QStringLiteral("Ali"), QStringLiteral("Bot"), 1200, 1100, QStringLiteral("1-0"),
                           QStringLiteral("Botga qarshi"), QDateTime::currentDateTime().addSecs(-60 * minutesAgo), true);
}

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so the address can be built only after
        // listening has begun.
        ASSERT_TRUE(server.listen(0));
        url = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port()));
        online = std::make_unique<OnlineClient>(url, QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, store,
                                                clock);
        // Recorded from 100 down to 94 minutes ago, oldest first. Seven is more than the five rows
        // the screen shows.
        for (int i = 0; i < 7; ++i)
            history.record(savedGame(100 - i));
        home = std::make_unique<HomeController>(progress, *online, history, navigation, held.source(),
                                                [] { return QDate(2026, 3, 5); });
    }
    void TearDown() override
    {
        // The controller was given the online client by reference, so it goes first. Virtual time
        // moves on only when both are gone, while the server and the clock still exist.
        home.reset();
        online.reset();
        clock.advance(std::chrono::hours(1));
    }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The settings need the folder's path, the progress store needs the settings, and the
    // controller comes last because it uses the objects above it.
    test::VirtualClock clock;
    GameServer server;
    QUrl url;
    MemoryCredentialStore store;
    std::unique_ptr<OnlineClient> online;
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
    ProgressStore progress{settings, [] { return QDate(2026, 3, 5); }};
    GameHistory history{std::nullopt};
    RecordingNavigation navigation;
    HeldPuzzles held;
    std::unique_ptr<HomeController> home;
};

TEST_F(HomeTest, EveryCardActionReachesItsNavigationCall)
{
    home->appeared();
    ASSERT_EQ(held.pending.size(), 1u);
    // Neither puzzle is solved, so the first one becomes the daily puzzle that openDailyPuzzle
    // hands on below.
    held.pending[0]({puzzle("p1"), puzzle("p2")});

    home->chooseTime(QStringLiteral("5+0"));
    EXPECT_EQ(home->playOnlineLabel(), qtr("Onlayn o'ynash · {0}", QStringLiteral("5+0")));
    EXPECT_EQ(home->streakTitle(), qtr("Seriya hali boshlanmagan"));
    home->playOnOneBoard();
    home->playOnline();
    const BotLevel level = BotLevel::all().front();
    home->startBotGame(level, PieceColor::black, std::nullopt);
    home->openDailyPuzzle();
    home->openPuzzles();
    home->openLesson(QStringLiteral("lesson-1"));
    home->openRecentGame(0);
    // Index 5 exists in the history of seven but not among the rows shown, so it adds no call and
    // "review" appears once in the list.
    home->openRecentGame(5); // beyond the five rows shown
    home->openHistory();
    home->openMenuPage(int(ProfileMenuItem::stats));
    home->openNotifications();
    home->showRegister();
    home->openLeague();
    // openPuzzles passes no puzzle, hence "puzzle none", and openNotifications goes through
    // openMenuPage, hence "menu 2".
    EXPECT_EQ(navigation.calls,
              (QStringList{QStringLiteral("local 5+0"), QStringLiteral("online 5+0"),
                           QStringLiteral("bot %1 black none").arg(level.id), QStringLiteral("puzzle p1"),
                           QStringLiteral("puzzle none"), QStringLiteral("lesson lesson-1"), QStringLiteral("review"),
                           QStringLiteral("history"), QStringLiteral("menu 1"), QStringLiteral("menu 2"),
                           QStringLiteral("register"), QStringLiteral("league")}));
    EXPECT_EQ(home->recentGameCount(), 5);
    EXPECT_EQ(home->recentGames().size(), 5);
    // The title counts the whole history, not the rows shown.
    EXPECT_EQ(home->recentGamesActionTitle(), qtr("Barchasi ({0})", 7));
}

TEST_F(HomeTest, OlderDailyPuzzleLoadNeverOverwritesANewerOne)
{
    home->appeared();
    LearningProgress solved = progress.progress();
    solved.solvedPuzzleIDs.insert(QStringLiteral("p1"));
    // The first load is still unanswered, so two callbacks are now pending and can be answered
    // newest first.
    progress.merge(solved); // the solved set changed: a second load starts
    ASSERT_EQ(held.pending.size(), 2u);

    QSignalSpy changed(home.get(), &HomeController::dailyPuzzleChanged);
    // p1 is solved by now, so the choice passes over it and takes p2.
    held.pending[1]({puzzle("p1"), puzzle("p2")});
    EXPECT_EQ(home->dailyPuzzleID(), QStringLiteral("p2"));
    held.pending[0]({puzzle("p1"), puzzle("p2")}); // the first load, taken before p1 was solved
    EXPECT_EQ(home->dailyPuzzleID(), QStringLiteral("p2"));
    // The late answer must not even signal: one change in all, from the second load.
    EXPECT_EQ(changed.count(), 1);

    // Held: coming on screen again asks for no load.
    home->appeared();
    EXPECT_EQ(held.pending.size(), 2u);

    EXPECT_EQ(home->dailyPuzzleCaption(), qtr("Qiyinlik: {0} · {1} yurish", 0, 0));
    // The local copy still holds p1, so after this merge both offered puzzles are solved and the
    // third load leaves no daily puzzle.
    solved.solvedPuzzleIDs.insert(QStringLiteral("p2"));
    progress.merge(solved);
    ASSERT_EQ(held.pending.size(), 3u);
    held.pending[2]({puzzle("p1"), puzzle("p2")});
    EXPECT_TRUE(home->dailyPuzzleID().isEmpty());
    EXPECT_EQ(home->dailyPuzzleCaption(), qtr("Bugungi masalalar hammasi yechilgan"));
}

TEST_F(HomeTest, SignedOutInvitesSignedInShowsRatingsAndLeague)
{
    EXPECT_TRUE(home->showsRegister());
    EXPECT_EQ(home->leaguePillText(), qtr("Liga"));
    for (const RatingTile& tile : home->ratings()) {
        EXPECT_EQ(tile.value, QStringLiteral("—"));
        EXPECT_TRUE(tile.noAccount);
    }

    QSignalSpy onlineChanged(home.get(), &HomeController::onlineChanged);
    online->signIn(AuthRequest::EmailRegister{QStringLiteral("ali@example.org"), QStringLiteral("secret-pass"),
                                              QStringLiteral("ali")},
                   QStringLiteral("Ali"));
    // Sign-in passes through the real socket, so the event loop must run until the account
    // arrives. The limit is in real milliseconds, not virtual time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return online->account().has_value(); }, 30000));
    EXPECT_GT(onlineChanged.count(), 0);
    EXPECT_FALSE(home->showsRegister());
    EXPECT_EQ(home->leaguePillText(), tierTitle(LeagueTier::pawn) + QStringLiteral(" · 0/10"));
    EXPECT_FALSE(home->showsLeagueNudge());
    const QList<RatingTile> tiles = home->ratings();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0].name, qtr("Bullet"));
    for (const RatingTile& tile : tiles) {
        // The question mark marks a rating resting on too few games, as it does for a new account
        // in all four tiles.
        EXPECT_EQ(tile.value, QStringLiteral("1200?"));
        EXPECT_FALSE(tile.noAccount);
    }
}

TEST(RatingTiles, ProvisionalBelowFiveGames)
{
    auto rated = [](qint64 rating, qint64 games) {
        RatingInfo info;
        info.rating = rating;
        info.games = games;
        return info;
    };
    AccountInfo account;
    // The limit lies between these two: four games keep the question mark and five drop it.
    account.ratings = QMap<QString, RatingInfo>{{QStringLiteral("blitz"), rated(1180, 4)},
                                                {QStringLiteral("rapid"), rated(1320, 5)}};
    const QList<RatingTile> tiles = ratingTiles(account);
    // Tiles keep fixed places, blitz at 1 and rapid at 2, although the account has no entry for
    // the tile before them.
    EXPECT_EQ(tiles[1].value, QStringLiteral("1180?"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("1320"));
}

} // namespace
} // namespace tolvera
