/*
 * Drives the home screen inside the whole shell page and checks what it shows and where its
 * buttons lead. Each test calls the fixture's install() to set up the app's services on files in a
 * temporary folder, and then loads the page into a ViewHarness. Items are found by object name,
 * clicks and keys go to the harness window, and the outcome is read from the AppShell, from item
 * properties or from the online client. Accounts and opponents come from a game server that the
 * fixture starts.
 */
#include "app/history/game_history.h"
#include "app/shell/shell_rules.h"
#include "app/league/league_climb.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/game.h"
#include "core/move.h"
#include "online/online_client.h"
#include "game_server.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <functional>

// Statically linked QML modules are registered only if their plugins are imported by name; without
// these lines the shell's imports would not resolve. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

namespace tolvera {
namespace {

using test::ViewHarness;

// A missing item gives a text naming it, so a failed comparison says which item was not there
// instead of crashing on null.
QString textOf(ViewHarness& harness, const char* name)
{
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// False both for a hidden item and for one that does not exist, so a negative check does not tell
// the two apart. isVisible() takes hidden parents into account but not opacity.
bool shown(ViewHarness& harness, const char* name)
{
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    return item && item->isVisible();
}

// Seven finished games on disk, newest last recorded.
void writeHistory(const QString& path)
{
    GameHistory history{path};
    // Records from the oldest to the newest: i = 0 is dated seven hours back, i = 6 one hour back.
    // Each is the same seven-ply mate won by White, and the statistics test counts on seven wins
    // in a row.
    for (int i = 0; i < 7; ++i) {
        Game game;
        for (const auto san : {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"})
            game.playSan(san);
        history.record(SavedGame::make(game, QStringLiteral("Siz"), QStringLiteral("Bot"), 1200, 1100,
                                       QStringLiteral("1-0"), QStringLiteral("Botga qarshi"),
                                       QDateTime::currentDateTime().addSecs(-3600 * (7 - i)), true));
    }
}

class HomeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the test accounts out of the desktop's keyring.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        // Port 0 lets the system choose a free port, so the address is asked for only after
        // listening has begun. A failure here ends SetUp, and the test body does not run.
        ASSERT_TRUE(server.listen(0));
        qputenv("TOLVERA_SERVER_URL", climb.url().toString().toUtf8());
        // Past the welcome gate, which would cover the home screen.
        Settings().setBoolean(AppShell::guestChosenKey, true);
    }
    // The variable belongs to the process, so it is removed before a later test could pick up the
    // address of a server that is gone.
    void TearDown() override { qunsetenv("TOLVERA_SERVER_URL"); }

    // Must run before the page is loaded. With filledHistory the seven games are written first, so
    // that the services open a finished file; with false, whatever already lies at the path is
    // left alone, which the damaged-history test relies on.
    void install(bool filledHistory)
    {
        const QString historyPath = dir.filePath(QStringLiteral("history.json"));
        if (filledHistory)
            writeHistory(historyPath);
        AppServices::install(std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini"))), historyPath);
    }

    QTemporaryDir dir;
    GameServer server;
    // climb is built with server, so it must be declared after it; it is then also destroyed
    // first.
    test::LeagueClimb climb{server, Clock::system()};
};

// The services are installed once for both widths, and the second pass again expects an empty
// list: a bot game that was only started must not enter the history.
TEST_F(HomeViewTest, SignedOutWithoutGamesInvitesToRegisterAndToAFirstGame)
{
    install(false);
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        EXPECT_TRUE(harness.waitUntilAtRest());
        const bool compact = isCompactWidth(size.width());
        EXPECT_TRUE(shown(harness, "recentGamesEmpty"));
        EXPECT_EQ(textOf(harness, "leaguePillText"), qtr("Liga"));
        EXPECT_EQ(textOf(harness, "ratingValue-blitz"), QStringLiteral("—"));
        // Only the compact header has the register button.
        EXPECT_EQ(shown(harness, "homeRegister"), compact);
        EXPECT_FALSE(shown(harness, "leagueNudge"));

        harness.clickNamed(QStringLiteral("ratingsRegister"));
        EXPECT_TRUE(shell->showsRegister());
        shell->closeRegister();
        // The gate fades out over the page and takes the clicks until it has gone.
        harness.waitUntil([&] {
            QQuickItem* gate = harness.findInWindow(QStringLiteral("welcomeGate"));
            return !gate || !gate->isVisible();
        });

        harness.clickNamed(QStringLiteral("firstGame"));
        EXPECT_TRUE(shown(harness, "botPickerSheet"));
        harness.clickNamed(QStringLiteral("startBot"));
        EXPECT_EQ(shell->activeGame().toMap().value(QStringLiteral("mode")).toString(), QStringLiteral("bot"));
        harness.checkWarnings();
    }
}

// A history file cut in half is kept aside as the app starts, and both the home screen and the
// saved-games list say so instead of showing an empty list without a word.
TEST_F(HomeViewTest, ADamagedHistoryIsSaidOnHomeAndInTheList)
{
    writeHistory(dir.filePath(QStringLiteral("history.json")));
    QFile file(dir.filePath(QStringLiteral("history.json")));
    // ReadWrite keeps the content on opening; WriteOnly alone would empty the file before it could
    // be halved.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    // false, because true would write the seven games to the same path again before the services
    // read it.
    install(false);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(harness.waitUntilAtRest());
    const QString aside = dir.filePath(QStringLiteral("history.json.unreadable"));
    EXPECT_TRUE(QFile::exists(aside));
    EXPECT_TRUE(shown(harness, "recentGamesNotice"));
    EXPECT_TRUE(textOf(harness, "recentGamesNotice").contains(aside));
    view->property("appShell").value<AppShell*>()->openHistory();
    harness.waitUntil([&] { return shown(harness, "historyNotice"); });
    EXPECT_TRUE(shown(harness, "historyNotice"));
    EXPECT_TRUE(textOf(harness, "historyNotice").contains(aside));
    harness.checkWarnings();
}

// Keyboard only: Return on quick play's bot button and on the picker's start opens a bot game, and
// the board, one Tab stop, plays 1. e4 with the arrows, Space and Return.
TEST_F(HomeViewTest, TheKeyboardStartsABotGameAndPlaysE4)
{
    install(false);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    EXPECT_TRUE(harness.waitUntilAtRest());
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(&harness.window(), k);
        harness.settle(20);
    };
    // Looks at the focus before pressing Tab, so an item that already has it is returned at once.
    // The limit of 150 presses turns a broken Tab chain into a null result, which the callers
    // assert, instead of an endless loop.
    const auto tabTo = [&](const char* name) {
        for (int i = 0; i < 150; ++i) {
            QQuickItem* focused = harness.window().activeFocusItem();
            if (focused && focused->objectName() == QLatin1String(name))
                return focused;
            key(Qt::Key_Tab);
        }
        return static_cast<QQuickItem*>(nullptr);
    };
    ASSERT_TRUE(tabTo("playBot"));
    key(Qt::Key_Return);
    ASSERT_TRUE(shown(harness, "botPickerSheet"));
    ASSERT_TRUE(tabTo("startBot"));
    key(Qt::Key_Return);
    harness.waitUntil([&] { return harness.findItem(QStringLiteral("boardKeys")) != nullptr; });
    EXPECT_EQ(shell->activeGame().toMap().value(QStringLiteral("mode")).toString(), QStringLiteral("bot"));

    QQuickItem* keys = tabTo("boardKeys");
    ASSERT_TRUE(keys);
    // The model sits two parents above the item that takes the keys, so this line depends on how
    // the board's QML is nested.
    auto* board = keys->parentItem()->parentItem()->property("model").value<BoardModel*>();
    ASSERT_TRUE(board);
    // The cursor starts on a1: four steps right lead to e1 and one up to e2, where Space picks up
    // the pawn; two more up lead to e4, where Return puts it down.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Space, Qt::Key_Up,
                      Qt::Key_Up, Qt::Key_Return})
        key(k);
    ASSERT_FALSE(board->game().moves().empty());
    EXPECT_EQ(board->game().moves()[0], Move::fromUci("e2e4"));
    harness.checkWarnings();
}

// An open sheet keeps the keyboard: it takes the focus, Tab and Shift+Tab go round its own controls
// only, what it covers takes no keys or assistive actions, and closing it puts the focus back.
TEST_F(HomeViewTest, AnOpenSheetKeepsTheKeyboard)
{
    install(false);
    for (const QSize size : {QSize(1440, 900), QSize(600, 900)}) {
        SCOPED_TRACE(size.width());
        ViewHarness harness(size);
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(harness.waitUntilAtRest());
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(&harness.window(), k);
            harness.settle(20);
        };
        const auto focusedName = [&] {
            QQuickItem* focused = harness.window().activeFocusItem();
            return focused ? focused->objectName() : QString();
        };
        for (int i = 0; i < 150 && focusedName() != QLatin1String("playBot"); ++i)
            key(Qt::Key_Tab);
        QQuickItem* playBot = harness.window().activeFocusItem();
        ASSERT_EQ(focusedName(), QStringLiteral("playBot"));
        key(Qt::Key_Return);
        QQuickItem* sheet = harness.findItem(QStringLiteral("botPickerSheet"));
        ASSERT_TRUE(sheet && sheet->isVisible());
        // An item is not its own ancestor, so focus on the sheet itself does not count; it has to
        // be on something inside.
        const auto inSheet = [&](QQuickItem* item) { return item && sheet->isAncestorOf(item); };
        EXPECT_TRUE(inSheet(harness.window().activeFocusItem())) << "the sheet takes the focus when it opens";
        EXPECT_FALSE(playBot->isEnabled()) << "what the sheet covers takes no keys or assistive actions";
        QSet<QQuickItem*> reached;
        for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 40; ++i) {
                key(k);
                QQuickItem* focused = harness.window().activeFocusItem();
                ASSERT_TRUE(inSheet(focused)) << "Tab left the sheet for " << (focused ? focused->objectName().toStdString() : "nothing");
                reached.insert(focused);
            }
        }
        // Without this, a focus stuck on one control would pass all the checks above; at least
        // four different items must have been reached.
        EXPECT_GT(reached.size(), 3);
        for (int i = 0; i < 40 && focusedName() != QLatin1String("closeBotPicker"); ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), QStringLiteral("closeBotPicker"));
        key(Qt::Key_Return);
        // Hiding and the return of the focus may not come together, so both are awaited; the
        // checks that follow then tell which one failed. The sheet has to be hidden, not
        // destroyed, or the pointer would dangle.
        harness.waitUntil([&] { return !sheet->isVisible() && harness.window().activeFocusItem() == playBot; });
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_TRUE(playBot->isEnabled());
        EXPECT_EQ(harness.window().activeFocusItem(), playBot) << "the focus goes back where it was";
        harness.checkWarnings();
    }
}

// Every card of a signed-in player with saved games reaches its screen through the shell.
TEST_F(HomeViewTest, EveryCardOpensItsActivity)
{
    install(true);
    ASSERT_TRUE(climb.signUp(AppServices::online(), QStringLiteral("Madina"), QStringLiteral("UZ")));
    // Tall enough that the whole wide page is in view.
    ViewHarness harness(QSize(1440, 1800));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(textOf(harness, "ratingValue-blitz"), QStringLiteral("1200?"));
    EXPECT_EQ(textOf(harness, "leaguePillText"), qtr("Piyoda") + QStringLiteral(" · 0/10"));
    EXPECT_FALSE(shown(harness, "homeRegister"));
    EXPECT_FALSE(shown(harness, "ratingsRegister"));
    EXPECT_FALSE(shown(harness, "recentGamesEmpty"));
    // Seven games are saved but the list stops at five, numbered from 0, so row 4 is the last and
    // row 5 is not created.
    EXPECT_TRUE(shown(harness, "recentGame-4"));
    EXPECT_EQ(harness.findItem(QStringLiteral("recentGame-5")), nullptr);

    // Leaves whatever the previous case opened. exitGame() drops the game that a one-board start
    // makes active, since the section() checks demand that there is none.
    const auto home = [&] {
        shell->exitGame();
        shell->select(QStringLiteral("home"));
        EXPECT_TRUE(harness.waitUntilAtRest());
    };
    struct Case {
        const char* name;
        std::function<bool()> reached;
    };
    // name is captured by value, since the returned lambda outlives this call; the pointers are to
    // string literals and stay valid. A section counts as reached only when no game is active.
    const auto section = [&](const char* name) {
        return [shell, name] { return shell->section() == QLatin1String(name) && !shell->activeGame().isValid(); };
    };
    const Case cases[] = {
        // The play hub takes the pending search over at once; its own test follows it from there.
        {"playOnline", [&] { return shell->section() == QStringLiteral("play") && shell->playRoute() == QStringLiteral("online"); }},
        {"playOneBoard", [&] { return shell->activeGame().toMap().value(QStringLiteral("mode")) == QStringLiteral("local"); }},
        {"continuePuzzles", [&] { return section("puzzles")() && !shell->puzzleToOpen().isValid(); }},
        {"openLesson", [&] { return section("learn")() && !shell->lessonToOpen().isEmpty(); }},
        {"recentGame-0", [&] { return shell->mainContentRaw() == QStringLiteral("review"); }},
        {"leaguePill", section("league")},
        {"homeNotifications", section("notifications")},
    };
    for (const Case& c : cases) {
        home();
        // The chosen time control goes with the online and one-board starts.
        harness.clickNamed(QStringLiteral("chip-10+0"));
        harness.clickNamed(QString::fromLatin1(c.name));
        EXPECT_TRUE(c.reached()) << c.name;
    }

    // The header's show-all action opens the history.
    home();
    QQuickItem* header = harness.findItem(QStringLiteral("recentGamesHeader"));
    ASSERT_NE(header, nullptr);
    harness.click(QPointF(header->width() - 12, 8), header);
    harness.settle(60);
    EXPECT_EQ(shell->playRoute(), QStringLiteral("history"));

    // Today's puzzle, once loaded, opens in the trainer.
    home();
    // The button stays disabled until the puzzle has loaded; qWaitFor returns as soon as it is
    // enabled and gives up after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.findItem(QStringLiteral("solveDailyPuzzle"))->isEnabled(); }, 30000));
    EXPECT_FALSE(textOf(harness, "dailyPuzzleCaption").isEmpty());
    harness.clickNamed(QStringLiteral("solveDailyPuzzle"));
    EXPECT_EQ(shell->section(), QStringLiteral("puzzles"));
    // The continuePuzzles case leads to the same section with puzzleToOpen() invalid, so the
    // section alone would not show that the daily puzzle was handed over.
    EXPECT_FALSE(shell->puzzleToOpen().toMap().value(QStringLiteral("i")).toString().isEmpty());
    harness.checkWarnings();
}

// A game of this account on another device: the card stands above quick play in both layouts, and
// its button moves the game to this device's online game screen.
TEST_F(HomeViewTest, LiveGameElsewhereIsShownAndFollowedHere)
{
    install(false);
    OnlineClient& phone = climb.opponent(QStringLiteral("Madina"));
    phone.setCountry(QStringLiteral("UZ"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.account() && phone.account()->country.has_value(); }, 30000));
    OnlineClient& rival = climb.opponent(QStringLiteral("Jasur"));
    phone.findMatch(TimeSetting::fromMinutes(5, 3));
    rival.findMatch(TimeSetting::fromMinutes(5, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.match() && rival.match(); }, 30000));
    // Which client gets White is not fixed here, so the sides are read from the match before the
    // first move.
    OnlineClient& white = phone.match()->side == Side::white ? phone : rival;
    OnlineClient& black = &white == &phone ? rival : phone;
    ASSERT_TRUE(white.sendMove(*Move::fromUci("e2e4")));
    // Black replies only after its own client has seen the first move; until then it would not be
    // its turn there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return black.match()->game.moves().size() == 1; }, 30000));
    ASSERT_TRUE(black.sendMove(*Move::fromUci("e7e5")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return white.match()->game.moves().size() == 2; }, 30000));

    // The same account signs in here while the phone still plays.
    OnlineClient& here = AppServices::online();
    here.signIn(AuthRequest::EmailLogin{*phone.account()->email, QStringLiteral("secret-pass")}, QStringLiteral("Madina"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return here.liveGameElsewhere().has_value(); }, 30000));

    // The wide pass must come first: it only looks, while the compact pass takes the game over,
    // after which no live game elsewhere is left to show.
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        EXPECT_TRUE(harness.waitUntilAtRest());
        ASSERT_TRUE(shown(harness, "liveGameCard"));
        EXPECT_EQ(textOf(harness, "liveGameTitle"), qtr("{0} bilan · {1}", QStringLiteral("Jasur"), QStringLiteral("5+3")));
        // Two plies make one full move, hence the 1.
        EXPECT_EQ(textOf(harness, "liveGameSubtitle"),
                  qtr("{0} yurish o'ynaldi. Shu qurilmada davom ettirishingiz mumkin.", 1));
        QQuickItem* card = harness.findItem(QStringLiteral("liveGameCard"));
        QQuickItem* quickPlay = harness.findItem(QStringLiteral("quickPlayCard"));
        ASSERT_NE(quickPlay, nullptr);
        // Scene y grows downwards: the card's bottom edge must lie above the top of quick play,
        // and its top below that of the greeting.
        EXPECT_LT(card->mapToScene({0, card->height()}).y(), quickPlay->mapToScene({0, 0}).y());
        EXPECT_GT(card->mapToScene({0, 0}).y(), harness.findItem(QStringLiteral("greeting"))->mapToScene({0, 0}).y());

        if (isCompactWidth(size.width())) {
            harness.clickNamed(QStringLiteral("liveGameContinue"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shell->mainContentRaw() == QStringLiteral("onlineGame"); }, 30000));
            EXPECT_FALSE(here.liveGameElsewhere().has_value());
            EXPECT_EQ(here.match()->game.moves().size(), 2U);
        }
        harness.checkWarnings();
    }
}

// install(true) leaves seven wins and nothing else, which gives a score of 100%, a count of 7 and
// a current and best streak that are both 7.
TEST_F(HomeViewTest, StatisticsPageSumsUpTheSavedGames)
{
    install(true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    view->property("appShell").value<AppShell*>()->select(QStringLiteral("stats"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    ASSERT_TRUE(shown(harness, "playerStatsCard"));
    EXPECT_EQ(textOf(harness, "scoreText"), QStringLiteral("100%"));
    QQuickItem* games = harness.findItem(QStringLiteral("statGames"));
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->property("value").toString(), QStringLiteral("7"));
    EXPECT_EQ(harness.findItem(QStringLiteral("statStreaks"))->property("value").toString(), QStringLiteral("7 / 7"));
    harness.checkWarnings();
}

} // namespace
} // namespace tolvera
