#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "core/square.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/guest_shell.h"
#include "support/layout_check.h"
#include "support/online_session.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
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
    ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("playHub")));
    QQuickItem* hub = harness.findItem(QStringLiteral("playHub"));
    QMetaObject::invokeMethod(hub->property("hub").value<QObject*>(), "go", Q_ARG(QString, route));
}

// One screen as the player reaches it, the covers drawn over it on purpose, an item shown only while
// it is up (nothing is measured before), and the next action a player looks for there, whole in
// the window without scrolling (in windows at least inViewFrom tall). On a game's screen, the board
// the game is played on: in a window at least boardFrom tall it is seen whole beside that action,
// at a side a player can play on.
struct LayoutCase {
    LayoutCase(std::string name, std::function<void(AppShell&, ViewHarness&)> open, QStringList covers, QString shows,
               QStringList inView = {}, int inViewFrom = 0, QString board = {}, bool inViewWhereOpened = false, int boardFrom = 600)
        : name(std::move(name)), open(std::move(open)), covers(std::move(covers)), shows(std::move(shows)), inView(std::move(inView)),
          inViewFrom(inViewFrom), board(std::move(board)), inViewWhereOpened(inViewWhereOpened), boardFrom(boardFrom)
    {
    }
    std::string name;
    std::function<void(AppShell&, ViewHarness&)> open;
    QStringList covers;
    QString shows;
    QStringList inView;
    int inViewFrom;
    QString board;
    // The next action is brought into view as the screen opens, and a later resize keeps the
    // player's scroll instead.
    bool inViewWhereOpened;
    int boardFrom;
};

// The least side of a board one plays on.
constexpr double playableSide = 200;

// A bot game resigned at once, its result card up.
QObject* resignedBotGame(AppShell& shell, ViewHarness& harness)
{
    shell.startBotGame(QStringLiteral("club"), 0, 5, 0);
    test::passIntro(harness);
    QObject* game = test::localGameOf(harness);
    QMetaObject::invokeMethod(game, "resign");
    EXPECT_TRUE(harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }, 5000));
    return game;
}

// A coach game lost at once, its result card up.
QObject* resignedCoachGame(AppShell& shell, ViewHarness& harness)
{
    shell.startGame({{QStringLiteral("mode"), QStringLiteral("coach")}, {QStringLiteral("color"), 0}});
    test::passIntro(harness);
    QObject* game = test::localGameOf(harness);
    QMetaObject::invokeMethod(game, "resign");
    EXPECT_TRUE(harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }, 5000));
    return game;
}

// The next action of a section where it opens: the league's game, or signed out its sign-up.
QStringList nextAction(const char* section)
{
    return QByteArrayView(section) == "league" ? QStringList{QStringLiteral("leaguePrimary")} : QStringList();
}

std::vector<LayoutCase> layoutCases()
{
    std::vector<LayoutCase> cases;
    const auto section = [](const char* raw) {
        return [raw = QString::fromLatin1(raw)](AppShell& shell, ViewHarness&) { shell.select(raw); };
    };
    for (const auto& [raw, page] : {std::pair{"home", "page-home"}, {"play", "playHub"}, {"league", "page-league"},
                                    {"puzzles", "puzzleTrainerScreen"}, {"learn", "lessonsScreen"}, {"analysis", "analysisScreen"},
                                    {"friends", "friendsPage"}, {"stats", "page-stats"}, {"notifications", "notificationsPage"},
                                    {"account", "page-account"}, {"feedback", "feedbackPage"}, {"settings", "settingsScreen"}})
        cases.push_back({raw, section(raw), {}, QString::fromLatin1(page), nextAction(raw)});
    cases.push_back({"home bot picker", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("home"));
                         ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("page-home")));
                         harness.findItem(QStringLiteral("page-home"))->setProperty("showBotPicker", true);
                     }, {QStringLiteral("botPickerSheet")}, QStringLiteral("botPickerSheet")});
    // Signed out, online play and a friend's game ask for an account first.
    for (const auto& [route, panel] : {std::pair{"online", "hubSignIn"}, {"friend", "hubSignIn"}, {"coach", "coachChoicePanel"}})
        cases.push_back({std::string("hub ") + route, [route = QString::fromLatin1(route)](AppShell& shell, ViewHarness& harness) {
                             hubRoute(shell, harness, route);
                         }, {}, QString::fromLatin1(panel)});
    // The coach's ten levels open above the start button.
    cases.push_back({"hub coach levels", [](AppShell& shell, ViewHarness& harness) {
                         hubRoute(shell, harness, QStringLiteral("coach"));
                         ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("coachChoicePanel")));
                         QObject* panel = harness.findItem(QStringLiteral("playHub"))->property("model").value<QObject*>()
                                              ->property("coachPanel").value<QObject*>();
                         if (!panel->property("showLevels").toBool())
                             QMetaObject::invokeMethod(panel, "toggleLevels");
                     }, {}, QStringLiteral("coachLevels"), {QStringLiteral("startCoachGame")}});
    cases.push_back({"hub bot picker", [](AppShell& shell, ViewHarness& harness) {
                         hubRoute(shell, harness, QStringLiteral("menu"));
                         harness.findItem(QStringLiteral("playHub"))->property("hub").value<QObject*>()->setProperty("showBotPicker", true);
                     }, {QStringLiteral("botPickerSheet")}, QStringLiteral("botPickerSheet")});
    cases.push_back({"history", [](AppShell& shell, ViewHarness&) { shell.openHistory(); }, {}, QStringLiteral("historyList")});
    cases.push_back({"one board game", [](AppShell& shell, ViewHarness&) { shell.startLocalGame(3, 2); }, {}, QStringLiteral("gameBoard"), {}, 0,
                     QStringLiteral("gameBoard")});
    cases.push_back({"bot game", [](AppShell& shell, ViewHarness& harness) {
                         shell.startBotGame(QStringLiteral("club"), 0, 5, 0);
                         test::passIntro(harness);
                     }, {}, QStringLiteral("gameBoard"), {}, 0, QStringLiteral("gameBoard")});
    cases.push_back({"bot game over", [](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(resignedBotGame(shell, harness), "dismissGameOverModal");
                     }, {}, QStringLiteral("gameOverCard"), {QStringLiteral("cardReview"), QStringLiteral("cardRematch")}, 0,
                     QStringLiteral("gameBoard"), false, 0});
    cases.push_back({"coach game", [](AppShell& shell, ViewHarness& harness) {
                         shell.startGame({{QStringLiteral("mode"), QStringLiteral("coach")}, {QStringLiteral("color"), 0}});
                         test::passIntro(harness);
                         // The coach's greeting is what the player reads first.
                         EXPECT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("coachBubble")) != nullptr; }, 10000));
                     }, {}, QStringLiteral("coachPanel"), {QStringLiteral("coachBubble"), QStringLiteral("hintButton")}, 0,
                     QStringLiteral("gameBoard"), false, 0});
    cases.push_back({"coach game result card", [](AppShell& shell, ViewHarness& harness) { resignedCoachGame(shell, harness); },
                     {QStringLiteral("resultModal"), QStringLiteral("resultCard")}, QStringLiteral("resultModal"), {QStringLiteral("resultCard")}});
    cases.push_back({"coach game over", [](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(resignedCoachGame(shell, harness), "dismissGameOverModal");
                     }, {}, QStringLiteral("gameOverCard"), {QStringLiteral("cardReview"), QStringLiteral("cardRematch")}, 0,
                     QStringLiteral("gameBoard"), false, 0});
    cases.push_back({"game settings sheet", [](AppShell& shell, ViewHarness& harness) {
                         shell.startLocalGame(3, 2);
                         ASSERT_TRUE(harness.waitUntil([&] { return test::localGameOf(harness) != nullptr; }));
                         test::localGameOf(harness)->setProperty("showSettings", true);
                     }, {QStringLiteral("settingsSheet")}, QStringLiteral("settingsSheet")});
    cases.push_back({"result card", [](AppShell& shell, ViewHarness& harness) { test::resignedLocalGame(shell, harness); },
                     {QStringLiteral("resultModal"), QStringLiteral("resultCard")}, QStringLiteral("resultModal"), {QStringLiteral("resultCard")}});
    cases.push_back({"game over", [](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(test::resignedLocalGame(shell, harness), "dismissGameOverModal");
                     }, {}, QStringLiteral("gameOverCard"), {QStringLiteral("cardReview"), QStringLiteral("cardRematch")}, 0,
                     QStringLiteral("gameBoard")});
    cases.push_back({"review", [](AppShell& shell, ViewHarness&) { test::openImportedReview(shell); }, {}, QStringLiteral("reviewScreen")});
    // A game pasted into the analysis page and sent to the engine: the review runs.
    cases.push_back({"analysis running", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("analysis"));
                         ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("importPanel")));
                         QObject* panel = harness.findItem(QStringLiteral("importPanel"))->property("panel").value<QObject*>();
                         panel->setProperty("text", QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 "
                                                                   "7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 *"));
                         ASSERT_TRUE(harness.waitUntil([&] { return panel->property("canAnalyze").toBool(); }));
                         QMetaObject::invokeMethod(panel, "analyze");
                     }, {}, QStringLiteral("reviewScreen"), {QStringLiteral("reviewProgress|reviewForward")}});
    cases.push_back({"explorer", test::openExplorer, {}, QStringLiteral("analysisExplorerMode")});
    cases.push_back({"explorer after two moves", [](AppShell& shell, ViewHarness& harness) {
                         test::openExplorer(shell, harness);
                         ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("explorerBoardView")));
                         QQuickItem* board = harness.findItem(QStringLiteral("explorerBoardView"));
                         ASSERT_TRUE(harness.waitUntilStill(board));
                         for (const char* square : {"e2", "e4", "e7", "e5"})
                             harness.tapSquare(board, Square::fromName(square)->index());
                     }, {}, QStringLiteral("analysisExplorerMode"), {QStringLiteral("analyzeLine")}});
    cases.push_back({"puzzle solving", test::startPuzzle, {}, QStringLiteral("puzzleSolving")});
    cases.push_back({"lesson", test::openFirstLesson, {}, QStringLiteral("lessonPractice"), {QStringLiteral("lessonStart")}});
    // Signed in, against the stand-in server.
    for (const auto& [raw, page] : {std::pair{"home", "page-home"}, {"play", "playHub"}, {"league", "page-league"},
                                    {"friends", "friendsPage"}, {"feedback", "feedbackPage"}, {"account", "page-account"}})
        cases.push_back({std::string("signed in ") + raw, [raw = QString::fromLatin1(raw)](AppShell& shell, ViewHarness& harness) {
                             test::signInPlayer(harness);
                             shell.select(raw);
                         }, {}, QString::fromLatin1(page), nextAction(raw), 0, {}, true});
    cases.push_back({"signed in hub friend", [](AppShell& shell, ViewHarness& harness) {
                         test::signInPlayer(harness);
                         hubRoute(shell, harness, QStringLiteral("friend"));
                     }, {}, QStringLiteral("friendPanel")});
    cases.push_back({"online game", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                     }, {}, QStringLiteral("onlineBoard"), {}, 0, QStringLiteral("onlineBoard")});
    // An offer is answered with the board in sight, in the smallest window too.
    cases.push_back({"online draw offer", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         test::standIn->opponent->offerDraw();
                     }, {}, QStringLiteral("acceptDraw"), {QStringLiteral("acceptDraw"), QStringLiteral("declineDraw")}, 0,
                     QStringLiteral("onlineBoard"), false, 0});
    cases.push_back({"online opponent away", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         test::standIn->opponent->disconnect();
                     }, {}, QStringLiteral("opponentOffline")});
    cases.push_back({"online reconnecting", [](AppShell& shell, ViewHarness& harness) {
                         test::playOnline(shell, harness);
                         test::passIntro(harness);
                         AppServices::online().disconnect();
                     }, {}, QStringLiteral("reconnecting")});
    const auto onlineResult = [](AppShell& shell, ViewHarness& harness) {
        // A game that ended before is left, so that a new one ends before the player's eyes.
        if (const auto match = AppServices::online().match(); match && match->isFinished())
            AppServices::online().closeMatch();
        test::playOnline(shell, harness);
        test::passIntro(harness);
        AppServices::online().resign();
        EXPECT_TRUE(harness.waitUntil([&] {
            QQuickItem* banner = harness.findInWindow(QStringLiteral("resultBanner"));
            return banner && banner->isVisible();
        }, 10000));
    };
    cases.push_back({"online result card", onlineResult, {QStringLiteral("resultModal"), QStringLiteral("resultCard")}, QStringLiteral("resultModal"), {QStringLiteral("resultCard")}});
    cases.push_back({"online result", [onlineResult](AppShell& shell, ViewHarness& harness) {
                         onlineResult(shell, harness);
                         QQuickItem* screen = harness.findInWindow(QStringLiteral("onlineGameScreen"));
                         QMetaObject::invokeMethod(screen->property("game").value<QObject*>(), "dismissGameOverModal");
                     }, {}, QStringLiteral("resultBanner"), {QStringLiteral("resultNewGame")}, 0, QStringLiteral("onlineBoard")});
    return cases;
}

// Where a screen's texts are longest in English, it is walked in English too.
bool longestInEnglish(const std::string& name)
{
    return name.find("result card") != std::string::npos || name == "game settings sheet";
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

// One walk: a screen in one language.
struct Walk {
    AppLanguage language;
    std::size_t screen;
};

// Language by language, so that a process running the walks of one language loads its shell once.
const std::vector<Walk>& walks()
{
    static const std::vector<Walk> all = [] {
        std::vector<Walk> out;
        const std::vector<LayoutCase> cases = layoutCases();
        for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
            for (std::size_t i = 0; i < cases.size(); ++i) {
                if (language != AppLanguage::en || longestInEnglish(cases[i].name))
                    out.push_back({language, i});
            }
        }
        return out;
    }();
    return all;
}

const char* languageCode(AppLanguage language)
{
    return language == AppLanguage::uz ? "uz" : language == AppLanguage::ru ? "ru" : "en";
}

// Back to where a screen is reached from: no game or review, no sheet up, and, unless the window
// keeps its size, the first window size.
void leaveScreen(AppShell& shell, ViewHarness& harness, QQuickItem* view, bool keepSize = false)
{
    // The screens left are gone for good before the next one opens: a review screen going away
    // lets its review go, and must not take the next one with it.
    const QPointer<QQuickItem> game = harness.findItem(QStringLiteral("gameScreen"));
    const QPointer<QQuickItem> review = harness.findItem(QStringLiteral("reviewScreen"));
    shell.exitGame();
    shell.closeReview();
    if (QQuickItem* home = harness.findItem(QStringLiteral("page-home")))
        home->setProperty("showBotPicker", false);
    if (QQuickItem* hub = harness.findItem(QStringLiteral("playHub"))) {
        if (QObject* model = hub->property("hub").value<QObject*>()) {
            model->setProperty("showBotPicker", false);
            QMetaObject::invokeMethod(model, "go", Q_ARG(QString, QStringLiteral("menu")));
        }
    }
    if (!keepSize) {
        harness.window().resize(QSize(1366, 768));
        view->setSize(QSize(1366, 768));
    }
    EXPECT_TRUE(harness.waitUntil([&] {
        // An online game stays up until its match is closed.
        return shell.mainContentRaw() != u"localGame" && shell.mainContentRaw() != u"review" && !game && !review;
    })) << "the screen never went";
}

// The shell up in the harness's window, its first section shown.
AppShell* shellUp(ViewHarness& harness, QQuickItem* view)
{
    if (!view)
        return nullptr;
    auto* shell = view->property("appShell").value<AppShell*>();
    EXPECT_TRUE(harness.waitUntil([&] {
        QQuickItem* content = harness.findItem(QStringLiteral("mainContent"));
        return content && content->isVisible() && test::layoutComesToRest(harness, 2000, 100);
    })) << "the shell never came to rest";
    return shell;
}

// The screen as it comes to rest in a window of this size: no fault of the layout check, and its
// next action whole in the window. `how` says how the window got its size, for the message and
// the picture saved where TOLVERA_LAYOUT_SHOTS names a folder.
void checkScreen(ViewHarness& harness, const LayoutCase& screen, const char* languageName, QSize size, const char* how)
{
    const std::string where = screen.name + ", " + languageName + ", " + std::to_string(size.width()) + " x "
        + std::to_string(size.height()) + " " + how;
    // A screen still moving after a generous while is a fault of its own.
    EXPECT_TRUE(test::layoutComesToRest(harness, 10000, 300)) << where << ": the screen still moves after 10 s";
    QStringList faults = test::layoutFaults(harness.window(), screen.covers,
                                            size.height() >= screen.inViewFrom && (!screen.inViewWhereOpened || how == std::string_view("opened"))
                                                ? screen.inView
                                                : QStringList());
    if (QQuickItem* board = screen.board.isEmpty() ? nullptr : harness.findInWindow(screen.board); board && size.height() >= screen.boardFrom) {
        QRectF seen = board->mapRectToScene(QRectF(0, 0, board->width(), board->height()));
        const QRectF whole = seen;
        for (const QQuickItem* up = board->parentItem(); up; up = up->parentItem())
            if (up->clip())
                seen &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        seen &= QRectF(0, 0, size.width(), size.height());
        if (seen.height() < whole.height() - 1 || seen.width() < whole.width() - 1)
            faults.push_back(QStringLiteral("board not in view: %1 of its %2 px high side seen").arg(qRound(seen.height())).arg(qRound(whole.height())));
        if (whole.width() < playableSide)
            faults.push_back(QStringLiteral("board small: %1 px a side").arg(qRound(whole.width())));
    }
    if (const QString shots = qEnvironmentVariable("TOLVERA_LAYOUT_SHOTS"); !shots.isEmpty())
        harness.grab().save(QStringLiteral("%1/%2-%3-%4x%5-%6.png")
                                .arg(shots, QString::fromStdString(testName(screen.name)), QString::fromLatin1(languageName))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(QString::fromLatin1(how)));
    EXPECT_TRUE(faults.isEmpty()) << where << ":\n" << qPrintable(faults.join(u'\n'));
}

// Waits until the named item of the window is shown; false when it never is.
bool screenUp(ViewHarness& harness, const LayoutCase& screen)
{
    return harness.waitUntil([&] {
        QQuickItem* item = harness.findInWindow(screen.shows);
        return item && item->isVisible();
    });
}

} // namespace

// Every screen at every window size, in Uzbek and Russian: no control lies over another or out of
// reach, and nothing covers a board. Loading the shell cost most of a walk, so the walks of one
// language share one shell and reach each screen from where the last was left; CTest runs them in
// a process per language (tests/app/CMakeLists.txt), the signed-in screens in another, and each
// online game in its own.
class ShellLayoutTest : public ::testing::TestWithParam<std::size_t> {
protected:
    struct LoadedShell {
        AppLanguage language;
        ViewHarness harness{QSize(1366, 768)};
        QQuickItem* view = nullptr;
        AppShell* shell = nullptr;
    };

    static void SetUpTestSuite()
    {
        AppServices::install();
        // What is measured is where things come to rest: with motion reduced a transition ends at
        // once, and a mark that bobs for ever to call for a click stands still.
        DesktopPortal::shared().overrideReducedMotion(true);
    }

    static void TearDownTestSuite()
    {
        loaded.reset();
        Settings settings;
        setCurrentAppLanguage(settings, AppLanguage::uz);
        DesktopPortal::shared().overrideReducedMotion(std::nullopt);
    }

    // The shell in the language asked for, loaded anew only when the language changes.
    static LoadedShell* shellIn(AppLanguage language)
    {
        if (loaded && loaded->language == language)
            return loaded.get();
        loaded.reset();
        Settings settings;
        setCurrentAppLanguage(settings, language);
        loaded = std::make_unique<LoadedShell>();
        loaded->language = language;
        loaded->view = loaded->harness.load(test::shellQml());
        if (!loaded->view) {
            loaded.reset();
            return nullptr;
        }
        loaded->shell = shellUp(loaded->harness, loaded->view);
        return loaded.get();
    }

    static inline std::unique_ptr<LoadedShell> loaded;
};

TEST_P(ShellLayoutTest, EveryControlAndBoardStaysWholeAtEveryWindowSize)
{
    const Walk walk = walks().at(GetParam());
    const LayoutCase screen = layoutCases().at(walk.screen);
    const char* languageName = languageCode(walk.language);
    LoadedShell* loadedShell = shellIn(walk.language);
    ASSERT_NE(loadedShell, nullptr) << "the shell did not load in " << languageName;
    ViewHarness& harness = loadedShell->harness;
    QQuickItem* view = loadedShell->view;
    AppShell& shell = *loadedShell->shell;
    screen.open(shell, harness);
    // Measured only once the screen meant is up.
    const bool up = screenUp(harness, screen);
    EXPECT_TRUE(up) << screen.name << ", " << languageName << ": " << qPrintable(screen.shows) << " never showed";
    for (const QSize size : windowSizes) {
        if (!up)
            break;
        harness.window().resize(size);
        view->setSize(size);
        checkScreen(harness, screen, languageName, size, "resized");
    }
    leaveScreen(shell, harness, view);
    harness.checkWarnings();
}

namespace {

// An online game leaves the stand-in server's match and the opponent's client behind: each of those
// walks runs in a process of its own (CTest runs every "ShellAlone" case alone).
bool alone(const Walk& walk)
{
    return layoutCases().at(walk.screen).name.starts_with("online ");
}

std::vector<std::size_t> walksWhere(bool ownProcess)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < walks().size(); ++i) {
        if (alone(walks()[i]) == ownProcess)
            out.push_back(i);
    }
    return out;
}

// Named by language and screen, as "uz_bot_game_over".
std::string walkName(const ::testing::TestParamInfo<std::size_t>& info)
{
    const Walk walk = walks().at(info.param);
    return std::string(languageCode(walk.language)) + "_" + testName(layoutCases().at(walk.screen).name);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Shell, ShellLayoutTest, ::testing::ValuesIn(walksWhere(false)), walkName);
INSTANTIATE_TEST_SUITE_P(ShellAlone, ShellLayoutTest, ::testing::ValuesIn(walksWhere(true)), walkName);

namespace {

// The running or finished online game gone, so that the next case starts one of its own.
void endOnlineGame(AppShell& shell, ViewHarness& harness)
{
    OnlineClient& online = AppServices::online();
    if (!online.match())
        return;
    if (!online.match()->isFinished()) {
        online.resign();
        EXPECT_TRUE(harness.waitUntil([&] { return online.match() && online.match()->isFinished(); }));
    }
    online.closeMatch();
    EXPECT_TRUE(harness.waitUntil([&] { return shell.mainContentRaw() != u"onlineGame"; }));
}

struct OpenedAtSize {
    AppLanguage language;
    QSize size;
};

[[maybe_unused]] void PrintTo(const OpenedAtSize& opening, std::ostream* out)
{
    *out << languageCode(opening.language) << " " << opening.size.width() << " x " << opening.size.height();
}

std::vector<OpenedAtSize> openingsAtSize()
{
    std::vector<OpenedAtSize> out;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru})
        for (const QSize size : windowSizes)
            out.push_back({language, size});
    return out;
}

} // namespace

// A player opens a screen at the window's size rather than resizing into it: a window of each
// size gets a shell of its own, and every screen that names its next action is reached there,
// its game played to its end there. Each window is a process of its own.
class ShellOpenedAtSizeTest : public ::testing::TestWithParam<OpenedAtSize> {
protected:
    static void SetUpTestSuite()
    {
        AppServices::install();
        DesktopPortal::shared().overrideReducedMotion(true);
    }
    static void TearDownTestSuite()
    {
        Settings settings;
        setCurrentAppLanguage(settings, AppLanguage::uz);
        DesktopPortal::shared().overrideReducedMotion(std::nullopt);
    }
};

TEST_P(ShellOpenedAtSizeTest, TheNextActionIsInViewWhereTheScreenOpens)
{
    const OpenedAtSize opening = GetParam();
    const char* languageName = languageCode(opening.language);
    Settings settings;
    setCurrentAppLanguage(settings, opening.language);
    ViewHarness harness(opening.size);
    QQuickItem* view = harness.load(test::shellQml());
    AppShell* shell = shellUp(harness, view);
    ASSERT_NE(shell, nullptr);
    for (const LayoutCase& screen : layoutCases()) {
        if (screen.inView.isEmpty() && screen.board.isEmpty())
            continue;
        SCOPED_TRACE(screen.name);
        screen.open(*shell, harness);
        if (screenUp(harness, screen))
            checkScreen(harness, screen, languageName, opening.size, "opened");
        else
            ADD_FAILURE() << screen.name << ", " << languageName << ": " << qPrintable(screen.shows) << " never showed";
        if (screen.name.starts_with("online "))
            endOnlineGame(*shell, harness);
        leaveScreen(*shell, harness, view, true);
    }
    harness.checkWarnings();
}

INSTANTIATE_TEST_SUITE_P(AtSize, ShellOpenedAtSizeTest, ::testing::ValuesIn(openingsAtSize()),
                         [](const ::testing::TestParamInfo<OpenedAtSize>& info) {
                             return std::string(languageCode(info.param.language)) + "_" + std::to_string(info.param.size.width())
                                 + "x" + std::to_string(info.param.size.height());
                         });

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
    ASSERT_TRUE(test::layoutComesToRest(harness, 2000, 100));
    QStringList faults = test::layoutFaults(harness.window());
    ASSERT_EQ(faults.size(), 3) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("outside: Button \"far\"")).size() == 1) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("outside: Button \"lost\"")).size() == 1) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults.filter(QStringLiteral("overlap: Button \"a\"")).size() == 1) << qPrintable(faults.join(u'\n'));

    // A panel over the board's right half.
    view->setProperty("panelX", 80);
    ASSERT_TRUE(test::layoutComesToRest(harness, 2000, 100));
    faults = test::layoutFaults(harness.window());
    const QStringList covered = faults.filter(QStringLiteral("board covered: 32 squares"));
    EXPECT_EQ(covered.size(), 1) << qPrintable(faults.join(u'\n'));

    // A sheet over the top: what lies under it is out of play.
    view->setProperty("panelX", 300);
    view->setProperty("coverShown", true);
    ASSERT_TRUE(test::layoutComesToRest(harness, 2000, 100));
    faults = test::layoutFaults(harness.window(), {QStringLiteral("cover")});
    EXPECT_EQ(faults.size(), 1) << qPrintable(faults.join(u'\n'));
    EXPECT_EQ(faults.filter(QStringLiteral("\"lost\"")).size(), 1) << qPrintable(faults.join(u'\n'));
}

// Each of the check's other rules on a small scene that breaks it, and beside it the sound way
// where there is one: a word too long for its line shrinks, a full row cuts a name short.
TEST(LayoutCheckTest, EachRuleFindsWhatItNamesAndPassesTheSoundWay)
{
    const struct {
        const char* rule;
        QSize window;
        const char* body;
        QStringList covers;
        QStringList inView;
        const char* fault;
    } cases[] = {
        {"a piece picture across a button", QSize(400, 300),
         "Button { x: 100; y: 10; width: 80; height: 40; text: 'b' }\n PieceView { x: 150; y: 20; width: 60; height: 60 }",
         {}, {}, "picture over: PieceView"},
        {"a text run past its item across a button", QSize(400, 300),
         "Button { x: 100; y: 10; width: 80; height: 40; text: 'b' }\n Text { x: 40; y: 20; width: 40; text: 'Assalomu alaykum' }",
         {}, {}, "text over: QQuickText \"Assalomu alaykum\""},
        {"a board taller than the window", QSize(400, 640),
         "BoardView { width: 700; height: 700; model: position }", {}, {}, "board cut: BoardView"},
        {"a button cut by a frame that does not scroll", QSize(400, 300),
         "Item { x: 10; y: 10; width: 100; height: 20; clip: true\n Button { width: 80; height: 40; text: 'half' } }",
         {}, {}, "cut: Button \"half\""},
        {"a button cut by the window's foot", QSize(400, 300),
         "Button { x: 10; y: 285; width: 80; height: 40; text: 'foot' }", {}, {}, "outside: Button \"foot\""},
        {"a word broken inside itself", QSize(400, 300),
         "Text { width: 70; wrapMode: Text.Wrap; font.pixelSize: 16; text: 'Boshlang\\'ich daraja' }", {}, {},
         "text broken: QQuickText \"Boshlang'ich daraja\""},
        {"a word run past its text", QSize(400, 300),
         "Text { width: 70; wrapMode: Text.WordWrap; font.pixelSize: 16; text: 'Boshlang\\'ich daraja' }", {}, {},
         "text broken: QQuickText \"Boshlang'ich daraja\""},
        {"the word shrunk to fit its line", QSize(400, 300),
         "Text { width: 70; height: 60; wrapMode: Text.WordWrap; font.pixelSize: 16; fontSizeMode: Text.Fit; minimumPixelSize: 6;"
         " text: 'Boshlang\\'ich daraja' }", {}, {}, nullptr},
        {"a name cut short in a row with room", QSize(400, 300),
         "Row { width: 300; spacing: 6\n Text { width: 30; elide: Text.ElideRight; font.pixelSize: 14; text: 'Boris' }\n"
         " Text { font.pixelSize: 14; text: '1500' } }", {}, {}, "text cut: QQuickText \"Boris\""},
        {"a name cut short in a full row", QSize(400, 300),
         "Row { width: 60; spacing: 6\n Text { width: 60 - 6 - rating.width; elide: Text.ElideRight; font.pixelSize: 14; text: 'Borislav' }\n"
         " Text { id: rating; font.pixelSize: 14; text: '1500' } }", {}, {}, nullptr},
        {"a card narrower than its tile's word", QSize(400, 300),
         "Rectangle { objectName: 'card'; width: 60; height: 60; color: 'white'\n"
         " Text { width: parent.width; elide: Text.ElideRight; font.pixelSize: 14; text: 'Превосходный' } }",
         {QStringLiteral("card")}, {}, "card narrow: QQuickRectangle \"\" in card"},
        {"the next action below the fold", QSize(400, 300),
         "Flickable { width: 400; height: 300; contentHeight: 600\n Button { objectName: 'next'; y: 500; width: 80; height: 30; text: 'next' } }",
         {}, {QStringLiteral("next")}, "not in view: Button \"next\""},
        {"the next action not there", QSize(400, 300), "Item {}", {}, {QStringLiteral("next")}, "not in view: nothing named next"},
        {"the next action under a bar drawn above the page", QSize(400, 300),
         "Button { objectName: 'next'; y: 250; width: 80; height: 30; text: 'next' }\n"
         " Button { y: 240; width: 400; height: 60; text: 'tabs' }",
         {}, {QStringLiteral("next")}, "under Button \"tabs\""},
        {"a summary cut on its first of two lines", QSize(400, 300),
         "Text { width: 120; height: 20; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font.pixelSize: 14;"
         " text: 'Sherning ikki figurasiga birdan hujum' }", {}, {}, "text cut: QQuickText \"Sherning"},
        {"a summary on both its lines", QSize(400, 300),
         "Text { width: 200; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font.pixelSize: 14;"
         " text: 'Sherning ikki figurasiga birdan hujum' }", {}, {}, nullptr},
    };
    BoardModel position{Game(), true, true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ViewHarness harness(c.window);
        QQuickItem* view = harness.load(QByteArray("import QtQuick\nimport QtQuick.Controls.Basic\nimport Tolvera.Board\n"
                                                   "Item { required property BoardModel position\n ")
                                            + c.body + "\n}\n",
                                        {{QStringLiteral("position"), QVariant::fromValue(&position)}});
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(test::layoutComesToRest(harness, 2000, 100));
        const QStringList faults = test::layoutFaults(harness.window(), c.covers, c.inView);
        if (!c.fault)
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
        else
            EXPECT_EQ(faults.filter(QString::fromUtf8(c.fault)).size(), 1) << qPrintable(faults.join(u'\n'));
    }
}

// A screen comes to rest once nothing moves, though a colour or a slight fade may pulse on and a
// progress bar fill grow; one that keeps moving never does.
TEST(LayoutCheckTest, AScreenComesToRestOnlyWhenNothingMoves)
{
    const struct {
        const char* what;
        const char* body;
        bool rests;
    } cases[] = {
        {"a pulsing colour", "", true},
        {"a slight fade coming and going",
         "Rectangle { width: 10; height: 10; SequentialAnimation on opacity { loops: Animation.Infinite\n"
         " NumberAnimation { to: 0.9; duration: 200 } NumberAnimation { to: 1; duration: 200 } } }\n",
         true},
        {"a growing progress fill",
         "Item { Accessible.role: Accessible.ProgressBar; width: 100; height: 4\n"
         " Rectangle { height: 4; NumberAnimation on width { from: 0; to: 100; duration: 400; loops: Animation.Infinite } } }\n",
         true},
        {"a moving square", "Rectangle { width: 10; height: 10; NumberAnimation on x { from: 0; to: 100; duration: 400; loops: Animation.Infinite } }\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewHarness harness(QSize(200, 200));
        QQuickItem* view = harness.load(QByteArray("import QtQuick\nItem { Rectangle { width: 20; height: 20\n"
                                                   " SequentialAnimation on color { loops: Animation.Infinite\n"
                                                   "  ColorAnimation { to: 'red'; duration: 200 } ColorAnimation { to: 'blue'; duration: 200 } } }\n")
                                        + c.body + "}\n");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(test::layoutComesToRest(harness, 1500, 300), c.rests);
    }
}

// The players' names stand whole beside their clocks (a rating goes below a name it would cut): a
// bot's where the window is too narrow for the wide layout and in the narrowest wide window, two
// people's on one board and online there too.
TEST(GameLayoutTest, PlayerNamesStandWholeBesideTheClocks)
{
    AppServices::install();
    const struct {
        QSize size;
        bool bot;
    } cases[] = {{QSize(900, 700), true}, {QSize(1000, 700), true}, {QSize(1000, 700), false}};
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
        }
        ASSERT_TRUE(harness.waitUntil([&] {
            return test::waitForShown(harness, QStringLiteral("playerName-1")) && test::layoutComesToRest(harness, 2000, 100);
        }));
        for (const char* side : {"playerName-0", "playerName-1"}) {
            QQuickItem* name = harness.findItem(QString::fromLatin1(side));
            ASSERT_NE(name, nullptr) << side;
            EXPECT_FALSE(name->property("truncated").toBool())
                << qPrintable(name->property("text").toString()) << " at " << c.size.width();
        }
        shell->exitGame();
        EXPECT_TRUE(harness.waitUntil([&] { return !harness.findItem(QStringLiteral("gameScreen")); }));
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
    // Later cases of the process start from no game.
    AppServices::online().resign();
    EXPECT_TRUE(harness.waitUntil([] { return AppServices::online().match() && AppServices::online().match()->isFinished(); }, 10000));
    AppServices::online().closeMatch();
    EXPECT_TRUE(harness.waitUntil([&] { return !harness.findItem(QStringLiteral("onlineBoard")); }));
}

// Long names online, in the narrowest wide window: a name is cut only once it has shrunk to 12 px
// with its rating gone below it, and the header names both players, neither lost behind the other.
TEST(GameLayoutTest, LongOnlineNamesShrinkBeforeTheyAreCutAndTheHeaderNamesBoth)
{
    AppServices::install();
    ViewHarness harness(QSize(1000, 700));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    const QString mine = QStringLiteral("Abdurashidxon Muhammadaliyev");
    const QString theirs = QStringLiteral("Константин Константинопольский");
    test::signInPlayer(harness);
    OnlineClient& online = AppServices::online();
    online.updateProfile(mine, std::nullopt);
    ASSERT_TRUE(harness.waitUntil([&] { return online.account() && online.account()->displayName == mine; }, 30000));
    // A guest of its own: the opponent an earlier case left would come back under its old name.
    static MemoryCredentialStore theirStore;
    test::standIn->opponent = std::make_unique<OnlineClient>(test::standInUrl(), theirs, OnlineClient::defaultConnectTimeout,
                                                             theirStore, Clock::system());
    test::standIn->opponent->signInAsGuest(theirs);
    ASSERT_TRUE(harness.waitUntil([] { return test::standIn->opponent->account().has_value(); }, 30000));
    test::playOnline(*view->property("appShell").value<AppShell*>(), harness);
    test::passIntro(harness);
    EXPECT_TRUE(test::layoutComesToRest(harness, 10000, 300));

    for (const int side : {0, 1}) {
        QQuickItem* name = harness.findInWindow(QStringLiteral("onlineName-%1").arg(side));
        ASSERT_NE(name, nullptr) << side;
        if (!name->property("truncated").toBool())
            continue;
        const QString text = name->property("text").toString();
        const QVariantMap drawn = name->property("fontInfo").value<QJSValue>().toVariant().toMap();
        EXPECT_EQ(drawn.value(QStringLiteral("pixelSize")).toInt(), 12) << qPrintable(text) << " is cut before it has shrunk";
        const QQuickItem* rating = harness.findInWindow(QStringLiteral("onlineRating-%1").arg(side));
        EXPECT_FALSE(rating && rating->isVisible()) << qPrintable(text) << " is cut beside its rating";
    }
    QQuickItem* names = harness.findInWindow(QStringLiteral("onlineNames"));
    ASSERT_NE(names, nullptr);
    const QList<QQuickItem*> parts = names->childItems();
    for (const QString& player : {mine, theirs})
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const QQuickItem* part) {
            return part->isVisible() && part->property("text").toString() == player && part->width() >= names->width() / 3;
        })) << qPrintable(player) << " is not named in the header";

    AppServices::online().resign();
    EXPECT_TRUE(harness.waitUntil([] { return AppServices::online().match() && AppServices::online().match()->isFinished(); }, 10000));
    AppServices::online().closeMatch();
    EXPECT_TRUE(harness.waitUntil([&] { return !harness.findItem(QStringLiteral("onlineBoard")); }));
}

// A sheet, card or menu the player opened stays open while the window crosses the width where the
// layouts change, both ways: the layout is rebuilt, what the player was doing is not.
TEST(SheetAcrossLayoutsTest, AnOpenSheetStaysOpenAcrossTheCompactWidthBothWays)
{
    AppServices::install();
    DesktopPortal::shared().overrideReducedMotion(true);
    const struct {
        const char* name;
        std::function<void(AppShell&, ViewHarness&)> open;
        const char* shows;
        // The player's own way out of it, where leaving its screen is not one.
        const char* closeWith = nullptr;
    } cases[] = {
        {"profile sheet", [](AppShell& shell, ViewHarness& harness) {
             shell.select(QStringLiteral("settings"));
             ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("identityRow")));
             harness.findItem(QStringLiteral("settingsAccountCard"))->setProperty("editingProfile", true);
         }, "profileSheetCard", "profileClose"},
        {"bot picker", [](AppShell& shell, ViewHarness& harness) {
             shell.select(QStringLiteral("home"));
             ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("page-home")));
             harness.findItem(QStringLiteral("page-home"))->setProperty("showBotPicker", true);
         }, "botPickerSheet"},
        {"game settings", [](AppShell& shell, ViewHarness& harness) {
             shell.startLocalGame(3, 2);
             ASSERT_TRUE(harness.waitUntil([&] { return test::localGameOf(harness) != nullptr; }));
             test::localGameOf(harness)->setProperty("showSettings", true);
         }, "settingsSheet"},
        {"country sheet", [](AppShell& shell, ViewHarness& harness) {
             shell.select(QStringLiteral("settings"));
             ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("countryRow")));
             harness.findItem(QStringLiteral("settingsAccountCard"))->property("card").value<QObject*>()->setProperty("pickingCountry", true);
         }, "cardCountrySheetCard", "countryCancel"},
    };
    ViewHarness harness(QSize(1366, 768));
    QQuickItem* view = harness.load(test::shellQml());
    AppShell* shell = shellUp(harness, view);
    ASSERT_NE(shell, nullptr);
    test::signInPlayer(harness);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*shell, harness);
        const auto shown = [&] {
            QQuickItem* sheet = harness.findInWindow(QString::fromLatin1(c.shows));
            return sheet && sheet->isVisible() && test::layoutComesToRest(harness, 2000, 100);
        };
        ASSERT_TRUE(harness.waitUntil(shown)) << c.name << " never opened";
        for (const QSize size : {QSize(990, 700), QSize(1366, 768), QSize(700, 700), QSize(1366, 768)}) {
            harness.window().resize(size);
            view->setSize(size);
            EXPECT_TRUE(harness.waitUntil(shown, 5000)) << c.name << " gone at " << size.width() << " x " << size.height();
        }
        if (c.closeWith) {
            // In the window's overlay, where sheets are.
            QQuickItem* button = harness.findInWindow(QString::fromLatin1(c.closeWith));
            ASSERT_NE(button, nullptr) << c.closeWith;
            harness.click(QPointF(button->width() / 2, button->height() / 2), button);
        }
        leaveScreen(*shell, harness, view);
        EXPECT_TRUE(harness.waitUntil([&] {
            QQuickItem* sheet = harness.findInWindow(QString::fromLatin1(c.shows));
            return !sheet || !sheet->isVisible();
        })) << c.name << " never closed";
    }
    harness.checkWarnings();
    DesktopPortal::shared().overrideReducedMotion(std::nullopt);
}

// At first start the welcome gate covers the window: in a window of any size the guest choice is
// whole in view where the gate opens, not cut by the window's foot.
TEST(WelcomeGateLayoutTest, TheGuestChoiceIsInViewWhereTheGateOpens)
{
    AppServices::install();
    Settings settings;
    settings.setBoolean(QStringLiteral("tolvera.guestChosen"), false);
    for (const QSize size : windowSizes) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(harness.waitUntil([&] {
            QQuickItem* guest = harness.findInWindow(QStringLiteral("gateGuest"));
            return guest && guest->isVisible() && test::layoutComesToRest(harness, 2000, 100);
        })) << size.width() << " x " << size.height() << ": the gate never came";
        const QStringList faults = test::layoutFaults(harness.window(), {QStringLiteral("welcomeGate")}, {QStringLiteral("gateGuest")});
        EXPECT_TRUE(faults.isEmpty()) << size.width() << " x " << size.height() << ":\n" << qPrintable(faults.join(u'\n'));
        harness.checkWarnings();
    }
    settings.setBoolean(QStringLiteral("tolvera.guestChosen"), true);
}


// A lesson card's summary keeps to its two lines and stands whole on them, in the window sizes
// players open: a summary cut short there says the card is narrower than the lesson list allows.
TEST(LessonCardLayoutTest, EverySummaryStandsWholeOnItsTwoLines)
{
    AppServices::install();
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
        Settings settings;
        setCurrentAppLanguage(settings, language);
        for (const QSize size : {QSize(400, 520), QSize(800, 600), QSize(1000, 700), QSize(1366, 768)}) {
            SCOPED_TRACE(testing::Message() << languageCode(language) << " " << size.width() << " x " << size.height());
            ViewHarness harness(size);
            AppShell* shell = shellUp(harness, harness.load(test::shellQml()));
            ASSERT_NE(shell, nullptr);
            shell->select(QStringLiteral("learn"));
            ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("lessonsScreen")));
            ASSERT_TRUE(test::layoutComesToRest(harness, 2000, 100));
            int summaries = 0;
            for (QQuickItem* item : harness.items()) {
                if (item->objectName() != u"lessonCardSummary" || !item->isVisible())
                    continue;
                ++summaries;
                EXPECT_EQ(item->property("maximumLineCount").toInt(), 2);
                EXPECT_FALSE(item->property("truncated").toBool())
                    << qPrintable(item->property("text").toString()) << " cut in " << item->width() << " px";
            }
            EXPECT_GT(summaries, 10);
            harness.checkWarnings();
        }
    }
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::uz);
}
