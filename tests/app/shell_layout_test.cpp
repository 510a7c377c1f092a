#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/guest_shell.h"
#include "support/layout_check.h"
#include "support/online_session.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using test::ViewHarness;

[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new test::GuestChosen);

namespace {

// From the smallest window through the widths on both sides of the compact limit to large screens.
const QSize windowSizes[] = {QSize(400, 520), QSize(560, 800), QSize(719, 900), QSize(720, 900), QSize(800, 600),
                             QSize(905, 768), QSize(999, 768), QSize(1000, 700), QSize(1280, 720), QSize(1366, 768),
                             QSize(1920, 1080)};

void hubRoute(AppShell& shell, ViewHarness& harness, const QString& route)
{
    shell.select(QStringLiteral("play"));
    harness.settle(100);
    QQuickItem* hub = harness.findItem(QStringLiteral("playHub"));
    ASSERT_NE(hub, nullptr);
    QMetaObject::invokeMethod(hub->property("hub").value<QObject*>(), "go", Q_ARG(QString, route));
}

std::vector<test::ShellScreen> layoutCases()
{
    std::vector<test::ShellScreen> cases;
    const auto section = [](const char* raw) {
        return [raw = QString::fromLatin1(raw)](AppShell& shell, ViewHarness&) { shell.select(raw); };
    };
    for (const char* raw : {"home", "play", "league", "puzzles", "learn", "analysis", "friends", "stats", "notifications",
                            "account", "feedback", "settings"})
        cases.push_back({raw, section(raw), {}});
    cases.push_back({"home bot picker", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("home"));
                         harness.settle(100);
                         harness.findItem(QStringLiteral("page-home"))->setProperty("showBotPicker", true);
                     }, {QStringLiteral("botPickerSheet")}});
    for (const char* route : {"online", "friend", "coach"})
        cases.push_back({std::string("hub ") + route, [route = QString::fromLatin1(route)](AppShell& shell, ViewHarness& harness) {
                             hubRoute(shell, harness, route);
                         }, {}});
    cases.push_back({"hub bot picker", [](AppShell& shell, ViewHarness& harness) {
                         hubRoute(shell, harness, QStringLiteral("menu"));
                         harness.findItem(QStringLiteral("playHub"))->property("hub").value<QObject*>()->setProperty("showBotPicker", true);
                     }, {QStringLiteral("botPickerSheet")}});
    cases.push_back({"history", [](AppShell& shell, ViewHarness&) { shell.openHistory(); }, {}});
    cases.push_back({"one board game", [](AppShell& shell, ViewHarness&) { shell.startLocalGame(3, 2); }, {}});
    cases.push_back({"bot game", [](AppShell& shell, ViewHarness& harness) {
                         shell.startBotGame(QStringLiteral("club"), 0, 5, 0);
                         test::passIntro(harness);
                     }, {}});
    cases.push_back({"coach game", [](AppShell& shell, ViewHarness& harness) {
                         shell.startGame({{QStringLiteral("mode"), QStringLiteral("coach")}, {QStringLiteral("color"), 0}});
                         test::passIntro(harness);
                     }, {}});
    cases.push_back({"game settings sheet", [](AppShell& shell, ViewHarness& harness) {
                         shell.startLocalGame(3, 2);
                         harness.settle(200);
                         test::localGameOf(harness)->setProperty("showSettings", true);
                     }, {QStringLiteral("settingsSheet")}});
    cases.push_back({"result card", [](AppShell& shell, ViewHarness& harness) { test::resignedLocalGame(shell, harness); },
                     {QStringLiteral("resultModal")}});
    cases.push_back({"game over", [](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(test::resignedLocalGame(shell, harness), "dismissGameOverModal");
                     }, {}});
    cases.push_back({"review", [](AppShell& shell, ViewHarness&) { test::openImportedReview(shell); }, {}});
    cases.push_back({"explorer", test::openExplorer, {}});
    cases.push_back({"puzzle solving", test::startPuzzle, {}});
    cases.push_back({"lesson", test::openFirstLesson, {}});
    // Signed in, against the stand-in server.
    for (const char* raw : {"home", "play", "league", "friends", "feedback", "account"})
        cases.push_back({std::string("signed in ") + raw, [raw = QString::fromLatin1(raw)](AppShell& shell, ViewHarness& harness) {
                             test::signInPlayer(harness);
                             shell.select(raw);
                         }, {}});
    cases.push_back({"signed in hub friend", [](AppShell& shell, ViewHarness& harness) {
                         test::signInPlayer(harness);
                         hubRoute(shell, harness, QStringLiteral("friend"));
                     }, {}});
    cases.push_back({"online game", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                     }, {}});
    cases.push_back({"online draw offer", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         test::standIn->opponent->offerDraw();
                         EXPECT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("acceptDraw")) != nullptr; }, 5000));
                     }, {}});
    cases.push_back({"online opponent away", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         test::standIn->opponent->disconnect();
                         EXPECT_TRUE(harness.waitUntil([&] {
                             QQuickItem* banner = harness.findInWindow(QStringLiteral("opponentOffline"));
                             return banner && banner->isVisible();
                         }, 10000));
                     }, {}});
    cases.push_back({"online reconnecting", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         AppServices::online().disconnect();
                         EXPECT_TRUE(harness.waitUntil([&] {
                             QQuickItem* banner = harness.findInWindow(QStringLiteral("reconnecting"));
                             return banner && banner->isVisible();
                         }, 10000));
                     }, {}});
    const auto onlineResult = [](AppShell& shell, ViewHarness& harness) {
        test::playOnline(shell, harness);
        test::passIntro(harness);
        AppServices::online().resign();
        EXPECT_TRUE(harness.waitUntil([&] {
            QQuickItem* banner = harness.findInWindow(QStringLiteral("resultBanner"));
            return banner && banner->isVisible();
        }, 10000));
        harness.settle(300);
    };
    cases.push_back({"online result card", onlineResult, {QStringLiteral("resultModal")}});
    cases.push_back({"online result", [onlineResult](AppShell& shell, ViewHarness& harness) {
                         onlineResult(shell, harness);
                         QQuickItem* screen = harness.findInWindow(QStringLiteral("onlineGameScreen"));
                         QMetaObject::invokeMethod(screen->property("game").value<QObject*>(), "dismissGameOverModal");
                     }, {}});
    return cases;
}

std::string testName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return out;
}

} // namespace

// Every screen at every window size, in Uzbek and Russian: no control lies over another or out of
// reach, and nothing covers a board. One shell per language is resized through the sizes.
class ShellLayoutTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShellLayoutTest, EveryControlAndBoardStaysWholeAtEveryWindowSize)
{
    const test::ShellScreen screen = layoutCases().at(GetParam());
    AppServices::install();
    Settings settings;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
        setCurrentAppLanguage(settings, language);
        const char* languageName = language == AppLanguage::uz ? "uz" : "ru";
        ViewHarness harness(QSize(1366, 768));
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        harness.settle(100);
        screen.open(*shell, harness);
        harness.settle(300);
        for (const QSize size : windowSizes) {
            harness.window().resize(size);
            view->setSize(size);
            harness.settle(40);
            // The compact tab bar slides over 200 ms and more on a loaded machine, and its tabs
            // spring to their size; the puzzle path's step pulses for ever, so the wait is short.
            EXPECT_TRUE(harness.waitUntil([&] {
                const QQuickItem* bar = harness.findItem(QStringLiteral("tabBar"));
                return !bar || bar->opacity() == 0 || bar->opacity() == 1;
            }, 5000));
            (void)harness.comesToRest(1500, 150);
            const QStringList faults = test::layoutFaults(harness.window(), screen.covers);
            // To look at the rows: every window is saved into the folder this names.
            if (const QString shots = qEnvironmentVariable("TOLVERA_LAYOUT_SHOTS"); !shots.isEmpty())
                harness.grab().save(QStringLiteral("%1/%2-%3-%4x%5.png")
                                        .arg(shots, QString::fromStdString(testName(screen.name)), QString::fromLatin1(languageName))
                                        .arg(size.width())
                                        .arg(size.height()));
            EXPECT_TRUE(faults.isEmpty()) << screen.name << ", " << languageName << ", " << size.width() << " x " << size.height()
                                          << ":\n"
                                          << qPrintable(faults.join(u'\n'));
        }
        shell->exitGame();
        shell->closeReview();
        harness.settle(100);
        harness.checkWarnings();
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellLayoutTest, ::testing::Range<std::size_t>(0, layoutCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return testName(layoutCases().at(info.param).name); });

// The check itself: it finds controls over each other, one out of reach, and a board under a
// panel; and it lets pass a control a scrolling area holds, and one under a shown cover.
TEST(LayoutCheckTest, TheCheckFindsOverlapsControlsOutOfReachAndCoveredBoards)
{
    BoardModel position{Game(), true, true};
    ViewHarness harness(QSize(400, 300));
    QQuickItem* view = harness.load("import QtQuick\nimport QtQuick.Controls.Basic\nimport Tolvera.Board\n"
                                    "Item { required property BoardModel position\n"
                                    " property alias panelX: panel.x; property alias coverShown: cover.visible\n"
                                    " Button { objectName: 'a'; x: 10; y: 10; width: 80; height: 30; text: 'a' }\n"
                                    " Button { objectName: 'b'; x: 60; y: 20; width: 80; height: 30; text: 'b' }\n"
                                    " Button { objectName: 'far'; x: 380; y: 10; width: 80; height: 30; text: 'far' }\n"
                                    " Flickable { x: 150; y: 0; width: 100; height: 100; contentHeight: 400; clip: true\n"
                                    "  Button { objectName: 'held'; y: 300; width: 80; height: 30; text: 'held' }\n"
                                    "  Button { objectName: 'lost'; y: 500; width: 80; height: 30; text: 'lost' } }\n"
                                    " BoardView { objectName: 'board'; y: 100; width: 160; height: 160; model: position }\n"
                                    " Rectangle { id: panel; objectName: 'panel'; x: 300; y: 100; width: 100; height: 160; color: 'grey' }\n"
                                    " Rectangle { id: cover; objectName: 'cover'; visible: false; x: 0; y: 0; width: 400; height: 60; color: 'white'\n"
                                    "  Button { x: 300; width: 90; height: 40; text: 'ok' } } }\n",
                                    {{QStringLiteral("position"), QVariant::fromValue(&position)}});
    ASSERT_NE(view, nullptr);
    harness.settle();
    QStringList faults = test::layoutFaults(harness.window());
    ASSERT_EQ(faults.size(), 3) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("outside: Button \"far\"")).size() == 1) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("outside: Button \"lost\"")).size() == 1) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("overlap: Button \"a\"")).size() == 1) << qPrintable(faults.join(u'\n'));

    // A panel over the board's right half.
    view->setProperty("panelX", 80);
    harness.settle();
    faults = test::layoutFaults(harness.window());
    const QStringList covered = faults.filter(QStringLiteral("board covered: 32 squares"));
    EXPECT_EQ(covered.size(), 1) << qPrintable(faults.join(u'\n'));

    // A sheet over the top: what lies under it is out of play.
    view->setProperty("panelX", 300);
    view->setProperty("coverShown", true);
    harness.settle();
    faults = test::layoutFaults(harness.window(), {QStringLiteral("cover")});
    EXPECT_EQ(faults.size(), 1) << qPrintable(faults.join(u'\n'));
    EXPECT_EQ(faults.filter(QStringLiteral("\"lost\"")).size(), 1) << qPrintable(faults.join(u'\n'));
}

// The players' names stand whole beside their clocks: a bot's where the window is too narrow for
// the wide layout, two people's on one board and online in the narrowest wide window.
TEST(GameLayoutTest, PlayerNamesStandWholeBesideTheClocks)
{
    AppServices::install();
    const struct {
        QSize size;
        bool bot;
    } cases[] = {{QSize(900, 700), true}, {QSize(1000, 700), false}};
    for (const auto& c : cases) {
        ViewHarness harness(c.size);
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        if (c.bot) {
            shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
            test::passIntro(harness);
        } else {
            shell->startLocalGame(3, 2);
            harness.settle(300);
        }
        for (const char* side : {"playerName-0", "playerName-1"}) {
            QQuickItem* name = harness.findItem(QString::fromLatin1(side));
            ASSERT_NE(name, nullptr) << side;
            EXPECT_FALSE(name->property("truncated").toBool())
                << qPrintable(name->property("text").toString()) << " at " << c.size.width();
        }
        shell->exitGame();
        harness.settle(100);
    }
    // Online, in the narrowest wide window.
    ViewHarness harness(QSize(1000, 700));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    test::playOnline(*view->property("appShell").value<AppShell*>(), harness);
    test::passIntro(harness);
    for (const char* side : {"onlineName-0", "onlineName-1"}) {
        QQuickItem* name = harness.findInWindow(QString::fromLatin1(side));
        ASSERT_NE(name, nullptr) << side;
        EXPECT_FALSE(name->property("truncated").toBool()) << qPrintable(name->property("text").toString());
        EXPECT_GT(name->width(), 0) << qPrintable(name->property("text").toString());
    }
}
