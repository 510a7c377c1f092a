/*
 * Loads the league screen, the promotion view and the whole shell as real QML, then checks what a
 * player sees and where the clicks lead. The fixture starts a game server, puts its address in the
 * environment and installs the app services, whose client then connects there. League data comes
 * from games that LeagueClimb plays on that server, while the promotion tests hand in a league
 * directly and run on a virtual clock. Each test finds items by object name through the harness,
 * waits for animations or answers before it judges them, and ends by checking for QML warnings.
 */
#include "app/design/league_tier_style.h"
#include "app/league/league_climb.h"
#include "app/league/league_page_controller.h"
#include "app/league/league_promotion_controller.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_themes.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "support/view_harness.h"
#include "support/virtual_clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Statically linked QML modules are registered by these macros, without which the imports in the
// QML strings below would not resolve. They must stand outside any namespace, because they declare
// symbols that the plugins define at global scope.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

namespace tolvera {
namespace {

using namespace std::chrono_literals;
using test::ViewHarness;

// Wires the screen's two signals to a shell, so that a click can be followed into the shell's
// state. The alias lets C++ reach that shell. The layout turns compact below 720, so a 700 wide
// window gets the compact page and a 1440 wide one the wide page.
const QByteArray screenQml =
    "import QtQuick\nimport Tolvera.App\nItem { property alias appShell: shell\n"
    " AppShell { id: shell }\n LeagueScreen { objectName: 'screen'; anchors.fill: parent; compact: parent.width < 720\n"
    "  onOnlineSearchRequested: (minutes, increment) => shell.searchOnline(minutes, increment)\n"
    "  onRegisterRequested: shell.showRegister() } }\n";

// A missing item yields a marker with its name instead of a crash. A failed comparison then says
// what was not found, and a wait can poll before the item exists.
QString textOf(ViewHarness& harness, const char* name)
{
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// False both for a missing item and for one hidden by itself or by a parent. Visibility here does
// not mean being inside the window: an item scrolled out of view still counts as shown.
bool shown(ViewHarness& harness, const QString& name)
{
    QQuickItem* item = harness.findItem(name);
    return item && item->isVisible();
}

// The app's services over the stand-in server on 127.0.0.1, with their own settings and history.
class LeagueViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the test accounts out of the desktop's keyring.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        // The order matters: the port is known only once the server listens, the address needs the
        // port, and the services are installed after the address is in the environment.
        ASSERT_TRUE(server->listen(0));
        qputenv("TOLVERA_SERVER_URL", climb.url().toString().toUtf8());
        AppServices::install(std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini"))),
                             dir.filePath(QStringLiteral("history.json")));
    }
    // The environment belongs to the whole process, so the address is taken out again before a
    // later test can pick it up.
    void TearDown() override { qunsetenv("TOLVERA_SERVER_URL"); }

    AppShell* shellOf(QQuickItem* root) { return root->property("appShell").value<AppShell*>(); }

    QTemporaryDir dir;
    std::unique_ptr<GameServer> server = std::make_unique<GameServer>();
    // Holds a reference to the server, so it is declared after it and destroyed before it. A test
    // that resets the server must not use it from then on. Its clients run on the system clock,
    // which is why these tests wait in real time.
    test::LeagueClimb climb{*server, Clock::system()};
};

TEST_F(LeagueViewTest, SignedOutInvitesToRegisterAndEveryTierIsLocked)
{
    // The same checks run on the wide and on the compact page, each with a fresh shell, so the
    // register flag from the first pass cannot satisfy the second.
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* root = harness.load(screenQml);
        ASSERT_NE(root, nullptr);
        AppShell* shell = shellOf(root);
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_FALSE(shown(harness, QStringLiteral("beatenCard")));
        EXPECT_TRUE(shown(harness, QStringLiteral("lockBadge")));
        EXPECT_FALSE(shown(harness, QStringLiteral("progressFigure")));
        EXPECT_EQ(textOf(harness, "tierLevel"), qtr("{0}-daraja", 1));
        EXPECT_EQ(textOf(harness, "leaderboardText"), qtr("Reyting jadvalini ko'rish uchun hisobga kiring."));
        // Signed out, the count starts from nothing at ten wins per tier: 0 for the pawn, 10 for
        // the knight, up to 50 for the king.
        for (int tier = 0; tier < 6; ++tier)
            EXPECT_EQ(textOf(harness, qPrintable(QStringLiteral("ladderCaption-%1").arg(tier))),
                      qtr("{0} g'alabadan keyin", tier * 10));

        // A locked tier opens its sheet: the king's level and description.
        harness.clickNamed(QStringLiteral("ladder-5"));
        EXPECT_TRUE(shown(harness, QStringLiteral("tierSheet")));
        EXPECT_EQ(textOf(harness, "tierSheetLevel"), qtr("{0}-daraja", 6));
        EXPECT_EQ(textOf(harness, "tierSheetDescription"),
                  qtr("Eng yuqori daraja. Shohdan keyin har 10 g'alaba toj beradi va siz Shohlar zaliga kirasiz."));
        harness.clickNamed(QStringLiteral("tierSheetDone"));
        // The outcome of the wait is not looked at here; the expectation after it decides.
        harness.waitUntil([&] { return !shown(harness, QStringLiteral("tierSheet")); });
        EXPECT_FALSE(shown(harness, QStringLiteral("tierSheet")));

        harness.clickNamed(QStringLiteral("rulesButton"));
        EXPECT_TRUE(shown(harness, QStringLiteral("rulesSheet")));
        EXPECT_NE(harness.findItem(QStringLiteral("rule-6")), nullptr);
        harness.clickNamed(QStringLiteral("rulesClose"));
        // The sheet covers the page's button until it has gone.
        harness.waitUntil([&] { return !shown(harness, QStringLiteral("rulesSheet")); });

        // Without an account the button asks for registration, which reaches the shell through the
        // handler in the QML above.
        harness.clickNamed(QStringLiteral("leaguePrimary"));
        EXPECT_TRUE(shell->showsRegister());
        harness.checkWarnings();
    }
}

TEST_F(LeagueViewTest, KnightWithThreeBeatenPlaysALeagueGameWithTheChosenTime)
{
    OnlineClient& me = AppServices::online();
    ASSERT_TRUE(climb.signUp(me, QStringLiteral("Madina"), QStringLiteral("UZ")));
    // One win under the one-win rule lifts the new account from pawn to knight. The three named
    // opponents are then beaten under the ten-win rule, which leaves the progress at 3 of 10.
    ASSERT_TRUE(climb.reach(me, LeagueTier::knight, 0,
                            {QStringLiteral("  Jasur  Karimov"), QStringLiteral("Aziz"), QStringLiteral("Dilnoza")}));

    // Tall enough that the whole wide page is in view.
    ViewHarness harness(QSize(1440, 1300));
    QQuickItem* root = harness.load(screenQml);
    ASSERT_NE(root, nullptr);
    AppShell* shell = shellOf(root);
    // The leaderboard comes after the league, in its own answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(harness, "leaderRow-1") && !shown(harness, "leaderboardLoader"); }, 30000));
    // The figure counts up to the progress once the league arrives.
    harness.waitUntil([&] { return textOf(harness, "progressFigure") == QStringLiteral("3 / 10"); });
    EXPECT_EQ(textOf(harness, "progressFigure"), QStringLiteral("3 / 10"));
    EXPECT_EQ(textOf(harness, "tierLevel"), qtr("{0}-daraja", 2));
    // Slots count from 0: three beaten opponents fill 0 to 2, and the first empty one is 3.
    EXPECT_TRUE(shown(harness, QStringLiteral("beaten-2")));
    EXPECT_TRUE(shown(harness, QStringLiteral("emptySlot-3")));
    EXPECT_EQ(textOf(harness, "ladderCaption-1"), qtr("Hozir · {0} / {1}", 3, 10));
    EXPECT_EQ(textOf(harness, "ladderCaption-2"), qtr("Keyingi daraja"));
    // Seven wins are left at knight, and tiers 2, 3 and 4 take ten each: 7 + 30 = 37.
    EXPECT_EQ(textOf(harness, "ladderCaption-5"), qtr("{0} g'alabadan keyin", 37));
    EXPECT_TRUE(shown(harness, QStringLiteral("leaderRow-1")));
    EXPECT_FALSE(shown(harness, QStringLiteral("leaderboardLoader")));

    // Only a locked tier opens its sheet.
    harness.clickNamed(QStringLiteral("ladder-0"));
    EXPECT_FALSE(shown(harness, QStringLiteral("tierSheet")));

    // One click on the chip saves the time, and the primary button then takes it up: the stored
    // text and the 15 minutes and 10 seconds in the shell both come from here.
    harness.clickNamed(QStringLiteral("chip-15+10"));
    EXPECT_EQ(AppServices::settings().text(QStringLiteral("league.time"), {}), QStringLiteral("15+10"));
    harness.clickNamed(QStringLiteral("leaguePrimary"));
    EXPECT_EQ(shell->section(), QStringLiteral("play"));
    EXPECT_EQ(shell->playRoute(), QStringLiteral("online"));
    EXPECT_EQ(shell->onlineSearchTime().toMap().value(QStringLiteral("minutes")).toInt(), 15);
    EXPECT_EQ(shell->onlineSearchTime().toMap().value(QStringLiteral("increment")).toInt(), 10);
    harness.checkWarnings();
}

TEST_F(LeagueViewTest, CompactPageCentresTheCurrentTierAndTheLoaderStopsWhenTheConnectionDrops)
{
    OnlineClient& me = AppServices::online();
    ASSERT_TRUE(climb.signUp(me, QStringLiteral("Madina"), QStringLiteral("UZ")));
    // Nothing answers the leaderboard request: the loader spins while connected.
    ServerFaults silent;
    silent.silent = true;
    // Set only after the sign-up, which needs the server's answers. The client already holds its
    // account by then, so the ladder has a current tier to centre on although the leaderboard
    // stays away.
    server->setFaults(silent);

    ViewHarness harness(QSize(700, 900));
    QQuickItem* root = harness.load(screenQml);
    ASSERT_NE(root, nullptr);
    harness.settle(50);
    EXPECT_TRUE(shown(harness, QStringLiteral("leaderboardLoader")));
    auto* flick = harness.findItem(QStringLiteral("leagueFlick"));
    ASSERT_NE(flick, nullptr);
    // The pawn row sits at the foot of the ladder, far below the first screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flick->property("contentY").toDouble() > 200; }, 30000));

    // Takes the server away under a connected client. The silent server never answered, so only
    // the lost connection can end the loader.
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !me.isConnected(); }, 30000));
    harness.settle(50);
    EXPECT_FALSE(shown(harness, QStringLiteral("leaderboardLoader")));
    EXPECT_EQ(textOf(harness, "leaderboardText"),
              qtr("Serverga ulanmagan: reyting jadvali ulangandan keyin ko'rinadi."));
    // Cutting the connection can make the socket log a warning. It has to be excused before the
    // check below looks at what was logged.
    harness.ignoreWarning(QStringLiteral("QWebSocket"));
    harness.checkWarnings();
}

// A new beaten opponent counts the figure up to the new progress; with reduced motion the final
// figure stands there at once.
TEST_F(LeagueViewTest, ProgressFigureCountsUpUnlessMotionIsReduced)
{
    OnlineClient& me = AppServices::online();
    ASSERT_TRUE(climb.signUp(me, QStringLiteral("Madina"), QStringLiteral("UZ")));
    // At ten wins per tier, the two wins of this test raise the progress and do not promote.
    server->settings().league = LeagueRules{10, 0, 5};
    // The cases build on each other: the first goes from 0 to 1 and the second from 1 to 2. Each
    // needs an opponent of its own, since progress counts distinct opponents.
    const struct {
        bool reduced;
        const char* opponent;
    } cases[] = {{true, "Aziz"}, {false, "Dilnoza"}};
    // The switch lives in the process's settings: leave it off for the tests after this one.
    struct MotionBack {
        // A destructor runs also when a fatal assertion leaves the test early, so the override
        // cannot leak out.
        ~MotionBack() { DesktopPortal::shared().overrideReducedMotion(std::nullopt); }
    } motionBack;
    int progress = 0;
    for (const auto& c : cases) {
        // Set before the QML is loaded, so the page starts out with the right motion setting.
        DesktopPortal::shared().overrideReducedMotion(c.reduced);
        ViewHarness harness(QSize(1440, 1300));
        QQuickItem* root = harness.load(screenQml);
        ASSERT_NE(root, nullptr);
        const QString before = QStringLiteral("%1 / 10").arg(progress);
        // The figure also counts up when the page opens. Waiting for it to stop keeps that first
        // count from being taken for the one under test.
        harness.waitUntil([&] { return textOf(harness, "progressFigure") == before; });
        EXPECT_EQ(textOf(harness, "progressFigure"), before);

        // What the figure reads in the very turn the new league arrives.
        QQuickItem* card = harness.findItem(QStringLiteral("currentTierCard"));
        // Taken from the card itself, so the test listens to the very controller that the page
        // shows.
        auto* page = card->property("page").value<LeaguePageController*>();
        ASSERT_NE(page, nullptr);
        QString atChange;
        // The handler reads the text inside the signal, before the event loop can move an
        // animation on. The card is the context object, so the connection ends with it and the
        // captured locals are not used after this pass.
        QObject::connect(page, &LeaguePageController::leagueChanged, card, [&] {
            // The signal may come for other changes, so only the step to the next progress counts,
            // and only its first reading is kept. The counter still holds the old value here, as
            // it is raised after the win.
            if (page->progress() == progress + 1 && atChange.isEmpty())
                atChange = textOf(harness, "progressFigure");
        });
        OnlineClient& opponent = climb.opponent(QString::fromLatin1(c.opponent));
        ASSERT_TRUE(climb.win(me, opponent));
        ++progress;
        const QString after = QStringLiteral("%1 / 10").arg(progress);
        // In the second case the figure still reads 1 / 10 at the moment of change and reaches 2 /
        // 10 later; with reduced motion the first case reads 1 / 10 at once.
        EXPECT_EQ(atChange, c.reduced ? after : before) << c.reduced;
        EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(harness, "progressFigure") == after; }, 30000));
        harness.checkWarnings();
    }
}

// The reveal on the virtual clock: phases at 0.25, 0.57 and 1.17 s, a tap skips to the end, and only
// "Davom etish" closes the view.
TEST_F(LeagueViewTest, PromotionRevealsInPhasesOnTheClockAndClosesOnlyOnContinue)
{
    // What the view shows for one league: a new tier comes with the medallion of the tier before
    // it, while a crown at king shows the crown symbol instead.
    struct Case {
        LeagueTier tier;
        qint64 crowns;
        bool previousShown;
        bool crownShown;
        QString subline;
    };
    const Case cases[] = {
        {LeagueTier::knight, 0, true, false, qtr("Keyingi maqsad: {0} — yana 10 xil raqib", tierTitle(LeagueTier::bishop))},
        {LeagueTier::king, 0, true, false, qtr("Eng yuqori daraja! Endi tojlar uchun o'ynang.")},
        {LeagueTier::king, 1, false, true, qtr("Shohlar zalida yuqoriroq ko'tarildingiz")},
    };
    for (const Case& c : cases) {
        test::VirtualClock clock;
        LeagueInfo league;
        league.tier = c.tier;
        league.crowns = c.crowns;
        auto* controller = new LeaguePromotionController(league, QStringLiteral("Madina"), clock);
        ViewHarness harness(QSize(1000, 800));
        QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nLeaguePromotionView { reduceMotion: true }\n",
                                        {{QStringLiteral("controller"), QVariant::fromValue(controller)}});
        ASSERT_NE(view, nullptr);
        // The view takes ownership, so the controller is deleted with it. The clock is declared
        // before the harness and therefore outlives both.
        controller->setParent(view);
        // Reduced motion goes straight to the end.
        EXPECT_EQ(controller->phase(), 3);
        EXPECT_FALSE(controller->spin());
        EXPECT_EQ(shown(harness, QStringLiteral("previousMedallion")), c.previousShown);
        EXPECT_EQ(shown(harness, QStringLiteral("crownSymbol")), c.crownShown);
        EXPECT_EQ(textOf(harness, "promotionSubline"), c.subline);
        EXPECT_TRUE(shown(harness, QStringLiteral("promotionShare")));
        harness.checkWarnings();
    }

    test::VirtualClock clock;
    LeagueInfo league;
    league.tier = LeagueTier::bishop;
    auto* controller = new LeaguePromotionController(league, QStringLiteral("Madina"), clock);
    ViewHarness harness(QSize(1000, 800));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nLeaguePromotionView { reduceMotion: false }\n",
                                    {{QStringLiteral("controller"), QVariant::fromValue(controller)}});
    ASSERT_NE(view, nullptr);
    controller->setParent(view);
    int closed = 0;
    QObject::connect(controller, &LeaguePromotionController::closeRequested, [&] { ++closed; });
    EXPECT_EQ(controller->phase(), 0);
    // The clock stands at 249, 250 and then 570 ms, the edges of the first two phases. The last
    // one would come 600 ms later, at 1170, but the tap below brings it forward.
    clock.advance(249ms);
    EXPECT_EQ(controller->phase(), 0);
    clock.advance(1ms);
    EXPECT_EQ(controller->phase(), 1);
    clock.advance(320ms);
    EXPECT_EQ(controller->phase(), 2);
    EXPECT_TRUE(controller->spin());
    // The buttons are not there before the last phase.
    EXPECT_FALSE(harness.findItem(QStringLiteral("promotionActions"))->isEnabled());
    harness.clickNamed(QStringLiteral("promotionTapArea"));
    EXPECT_EQ(controller->phase(), 3);
    // The phase jumps at once but the buttons fade in, so a click has to wait until they are both
    // enabled and fully opaque.
    const auto actionsIn = [&] {
        QQuickItem* actions = harness.findItem(QStringLiteral("promotionActions"));
        return actions && actions->isEnabled() && ViewHarness::fullyOpaque(actions);
    };
    harness.waitUntil(actionsIn);
    // A tap at the end changes nothing; the view stays.
    harness.clickNamed(QStringLiteral("promotionTapArea"));
    EXPECT_EQ(closed, 0);
    harness.clickNamed(QStringLiteral("promotionContinue"));
    EXPECT_EQ(closed, 1);

    // Sharing saves the 1080 x 1350 picture where the player chose and puts it on the clipboard.
    const QString file = dir.filePath(QStringLiteral("share.png"));
    EXPECT_TRUE(controller->shareTo(QUrl::fromLocalFile(file)));
    EXPECT_EQ(QImage(file).size(), QSize(1080, 1350));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1080, 1350));
    // Only a local file can be written: for a web address the call reports false.
    EXPECT_FALSE(controller->shareTo(QUrl(QStringLiteral("https://example.org/share.png"))));
    harness.checkWarnings();
}

TEST_F(LeagueViewTest, ShellShowsThePromotionOverItsContentAndClosesIt)
{
    test::VirtualClock clock;
    // The shell gets a settings file of its own and the virtual clock. It lives on the stack ahead
    // of the harness, so it outlives the view that points to it.
    AppShell shell(std::make_unique<Settings>(dir.filePath(QStringLiteral("shell.ini"))), clock);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nShellView {}\n",
                                    {{QStringLiteral("shell"), QVariant::fromValue(&shell)}});
    ASSERT_NE(view, nullptr);
    // Hands the shell a result directly, with no game played. The map carries just the promotion
    // flag and the tier's name, and the title checked below shows that the name was understood as
    // rook.
    shell.leagueResultChanged(QVariantMap{{QStringLiteral("promoted"), true},
                                          {QStringLiteral("league"), QVariantMap{{QStringLiteral("tier"), QStringLiteral("rook")}}}});
    // Nothing else moves the shell's clock, so any delay before the promotion has to be over
    // within these 1400 ms.
    clock.advance(1400ms);
    harness.waitUntil([&] { return harness.findItem(QStringLiteral("leaguePromotion")) != nullptr; });
    ASSERT_NE(harness.findItem(QStringLiteral("leaguePromotion")), nullptr);
    EXPECT_EQ(textOf(harness, "promotionTitle"), tierTitle(LeagueTier::rook));
    // Skips the reveal, which would otherwise stand still, since the clock is not advanced again.
    harness.clickNamed(QStringLiteral("promotionTapArea"));
    harness.waitUntil([&] {
        QQuickItem* actions = harness.findItem(QStringLiteral("promotionActions"));
        return actions && actions->isEnabled() && ViewHarness::fullyOpaque(actions);
    });
    harness.clickNamed(QStringLiteral("promotionContinue"));
    // An invalid value means that the shell holds no promotion any more, so the continue button
    // has reached the shell and not just the view.
    EXPECT_FALSE(shell.promotion().isValid());
    harness.checkWarnings();
}

} // namespace
} // namespace tolvera
