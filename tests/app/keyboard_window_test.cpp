// The keyboard alone in a real X window: a private X server, the xcb platform, keys typed through
// the server (xdotool), as a keyboard player meets the app, in the wide and the compact layout.
// After every screen change the window's focused item must be inside the new screen, and show its
// ring, before any Tab is pressed; offscreen, a Tab from nowhere lands on the first stop and hides
// a screen that dropped the keyboard.
#include "core/square.h"
#include "support/guest_shell.h"
#include "support/private_home.h"
#include "support/shell_screens.h"
#include "support/x_server.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using namespace tolvera::test;

// The shell is shown to a player who chose to go on as a guest.
[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new GuestChosen);

namespace {

// Why the walk cannot run here, or empty.
std::string skipReason;

// Counts the key releases the window receives, so a typed key is waited for, not slept on.
class KeyCounter : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            ++releases;
        return false;
    }
};

// The state a walk waits for comes within this bound.
constexpr int stateWait = 30000;

class KeyboardWalk : public ::testing::Test {
protected:
    explicit KeyboardWalk(QSize size) : harness(size) {}

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
    }

    // The shell in the window, which has the keyboard; none when it could not load.
    AppShell* start()
    {
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        auto* shell = loadShell(harness);
        if (!shell)
            return nullptr;
        harness.window().installEventFilter(&counter);
        harness.window().requestActivate();
        if (!QTest::qWaitForWindowActive(&harness.window())) {
            ADD_FAILURE() << "the window never got the keyboard";
            return nullptr;
        }
        return shell;
    }
    void TearDown() override
    {
        harness.window().removeEventFilter(&counter);
    }

    ViewHarness harness;
    KeyCounter counter;

    QQuickItem* focused() { return harness.window().activeFocusItem(); }
    QString focusName()
    {
        QQuickItem* item = focused();
        return item ? (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName())
                    : QStringLiteral("(nothing)");
    }
    bool holds(const char* name)
    {
        QQuickItem* screen = harness.findInWindow(QString::fromLatin1(name));
        for (QQuickItem* item = focused(); screen && item; item = item->parentItem()) {
            if (item == screen)
                return true;
        }
        return false;
    }
    // Whether the focused control shows where it is: its ring, or the board's cursor.
    bool ringShown()
    {
        QQuickItem* item = focused();
        if (!item)
            return false;
        const QString mark = item->objectName() == u"boardKeys" ? QStringLiteral("keyboardCursor") : QStringLiteral("focusRing");
        const std::function<bool(QQuickItem*)> shows = [&](QQuickItem* within) {
            for (QQuickItem* child : within->childItems()) {
                if (child->isVisible() && (child->objectName() == mark || shows(child)))
                    return true;
            }
            return false;
        };
        return shows(item);
    }
    // Typed through the X server; done once the window has had the key's release.
    void type(const char* keys)
    {
        const int before = counter.releases;
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0);
        ASSERT_TRUE(harness.waitUntil([&] { return counter.releases > before; }, stateWait)) << "the window never got " << keys;
    }
    // Tab until the named item has the keyboard.
    bool tabTo(const QString& name)
    {
        QStringList stops;
        for (int i = 0; i < 200; ++i) {
            if (focused() && focused()->objectName() == name)
                return true;
            type("Tab");
            stops.push_back(focusName());
        }
        stops.removeDuplicates();
        ADD_FAILURE() << qPrintable(name) << " is no stop; the stops: " << qPrintable(stops.join(u' '));
        return false;
    }
    // Tab to a control and press it: the screen it opens has the keyboard.
    bool open(const QString& control, const char* screen, const char* what, bool ring = true)
    {
        if (!tabTo(control))
            return false;
        type("Return");
        expectKeyboardIn(screen, what, ring);
        return true;
    }
    // After a screen change, before any key: the keyboard is in the new screen, and the control
    // that has it shows so.
    void expectKeyboardIn(const char* screen, const char* after, bool ring = true)
    {
        EXPECT_TRUE(harness.waitUntil([&] { return holds(screen) && (!ring || ringShown()); }, stateWait))
            << after << ": the keyboard is on " << qPrintable(focusName()) << (holds(screen) ? " without a ring" : ", not")
            << " in " << screen;
    }
    // After a screen change: the named control has the keyboard and shows its ring.
    void expectKeyboardOn(const QString& control, const char* after)
    {
        EXPECT_TRUE(harness.waitUntil([&] { return focusName() == control && ringShown(); }, stateWait))
            << after << ": the keyboard is on " << qPrintable(focusName()) << (focusName() == control ? " without a ring" : "")
            << ", not on " << qPrintable(control);
    }
    bool shown(const char* name)
    {
        return harness.waitUntil([&] {
            const QQuickItem* item = harness.findInWindow(QString::fromLatin1(name));
            return item && item->isVisible();
        }, stateWait);
    }
    bool gone(const char* name)
    {
        return harness.waitUntil([&] {
            const QQuickItem* item = harness.findInWindow(QString::fromLatin1(name));
            return !item || !item->isVisible();
        }, stateWait);
    }
    // The bot game's first move by the board's cursor, and the bot's answer.
    void playFirstMove()
    {
        QObject* interaction = harness.findInWindow(QStringLiteral("gameBoard"))->property("interaction").value<QObject*>();
        ASSERT_NE(interaction, nullptr);
        // A first move on the board's cursor: the arrows walk it, as the board is seen.
        QObject* boardModel = harness.findInWindow(QStringLiteral("gameBoard"))->property("model").value<QObject*>();
        QObject* game = harness.findInWindow(QStringLiteral("gameScreen"))->property("game").value<QObject*>();
        ASSERT_TRUE(boardModel && game);
        const bool white = boardModel->property("orientation").toInt() == 0;
        const auto cursorTo = [&](const char* name) {
            const int target = Square::fromName(name).value_or(Square()).index();
            const int sign = white ? 1 : -1;
            for (int i = 0; i < 16 && interaction->property("focusSquare").toInt() != target; ++i) {
                const int at = interaction->property("focusSquare").toInt();
                const int files = sign * (target % 8 - at % 8);
                const int ranks = sign * (target / 8 - at / 8);
                type(files > 0 ? "Right" : files < 0 ? "Left" : ranks > 0 ? "Up" : "Down");
            }
            EXPECT_EQ(interaction->property("focusSquare").toInt(), target) << "the arrows walk the board";
            type("space");
        };
        if (!white)
            ASSERT_TRUE(harness.waitUntil([&] { return game->property("moveCount").toInt() == 1; }, stateWait)) << "the bot never opened";
        cursorTo(white ? "e2" : "e7");
        cursorTo(white ? "e4" : "e5");
        EXPECT_TRUE(harness.waitUntil([&] { return game->property("moveCount").toInt() == (white ? 2 : 3); }, stateWait))
            << "the move was not played, or the bot never answered";
    }
    // A bot game from the home card: its intro holds the keyboard, then the board has it. A move,
    // then resigning: the confirmation, then the result card with its ring; Escape gives the
    // keyboard back to the game.
    void botGameToItsResult()
    {
        ASSERT_TRUE(open(QStringLiteral("playBot"), "botPicker", "the bot picker"));
        ASSERT_TRUE(open(QStringLiteral("startBot"), "versusIntro", "the versus intro", false));
        ASSERT_TRUE(gone("versusIntro")) << "the intro never ended";
        // The hidden intro still holds the keyboard a moment: the board takes it from there.
        expectKeyboardOn(QStringLiteral("boardKeys"), "the intro's end");
        ASSERT_NO_FATAL_FAILURE(playFirstMove());
        ASSERT_TRUE(tabTo(QStringLiteral("resign")));
        type("Return");
        ASSERT_TRUE(tabTo(QStringLiteral("confirmResign-confirm")));
        type("Return");
        ASSERT_TRUE(resultCardUp()) << "the result card never came";
        expectKeyboardOn(QStringLiteral("reviewButton"), "the result card");
        type("Escape");
        ASSERT_TRUE(gone("resultModal"));
        // The board takes no more moves: the game's next choice has the keyboard, in view.
        expectKeyboardOn(QStringLiteral("cardReview"), "the closed result card");
        EXPECT_TRUE(harness.waitUntil([&] { return harness.showsWhole(focused()); }, stateWait)) << "the game's choices are out of view";
    }
    // The result card up and come in.
    bool resultCardUp()
    {
        return harness.waitUntil([&] {
            const QQuickItem* card = harness.findInWindow(QStringLiteral("resultModal"));
            return card && card->isVisible() && card->opacity() == 1;
        }, stateWait);
    }
    // The first lesson of the list shown.
    QString firstLesson()
    {
        for (QQuickItem* item : harness.items()) {
            if (item->objectName().startsWith(u"lesson-") && item->isVisible())
                return item->objectName();
        }
        return {};
    }
};

class KeyboardWindowTest : public KeyboardWalk {
protected:
    KeyboardWindowTest() : KeyboardWalk(QSize(1366, 768)) {}
};

class CompactKeyboardWindowTest : public KeyboardWalk {
protected:
    CompactKeyboardWindowTest() : KeyboardWalk(QSize(800, 600)) {}
};

// Home, a bot game after its intro, the result card, the review, a puzzle and a lesson, and back,
// by keys alone.
TEST_F(KeyboardWindowTest, EveryScreenChangeLeavesTheKeyboardInTheNewScreen)
{
    auto* shell = start();
    ASSERT_NE(shell, nullptr);
    // No key has been pressed yet: the screen holds the keyboard without a ring.
    EXPECT_TRUE(harness.waitUntil([&] { return holds("page-home"); }, stateWait)) << "the start: the keyboard is on " << qPrintable(focusName());

    ASSERT_NO_FATAL_FAILURE(botGameToItsResult());

    // The review from the game panel takes the keyboard, and keeps it once the review is done.
    ASSERT_TRUE(tabTo(QStringLiteral("cardReview")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"review"; }, stateWait));
    // The review itself takes the arrows, which step through the moves: no control to ring.
    expectKeyboardIn("reviewScreen", "the review's opening", false);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("reviewMove-0")) != nullptr; }, 60000))
        << "the review never finished";
    expectKeyboardIn("reviewScreen", "the review's end", false);
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"section"; }, stateWait));
    expectKeyboardOn(QStringLiteral("row-") + shell->section(), "closing the review");

    // A puzzle, and Escape back to the path.
    ASSERT_TRUE(open(QStringLiteral("row-puzzles"), "puzzleTrainerScreen", "the puzzles"));
    ASSERT_TRUE(open(QStringLiteral("startSolving"), "puzzleSolving", "the puzzle"));
    expectKeyboardOn(QStringLiteral("boardKeys"), "the puzzle");
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("puzzleSolving")) == nullptr; }, stateWait));
    expectKeyboardOn(QStringLiteral("startSolving"), "the way back to the path");

    // A lesson, its practice, and Escape back to the list.
    ASSERT_TRUE(open(QStringLiteral("row-learn"), "lessonsScreen", "the lessons"));
    const QString lesson = firstLesson();
    ASSERT_FALSE(lesson.isEmpty());
    ASSERT_TRUE(open(lesson, "lessonPractice", "the lesson"));
    ASSERT_TRUE(tabTo(QStringLiteral("lessonStart")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonIntro")) == nullptr; }, stateWait));
    expectKeyboardOn(QStringLiteral("boardKeys"), "the lesson's practice");
    EXPECT_TRUE(tabTo(QStringLiteral("lessonBack"))) << "the way back to the list is a stop";
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonPractice")) == nullptr; }, stateWait))
        << "Escape leads back to the list";
    expectKeyboardOn(lesson, "the way back to the list");

    // And home.
    ASSERT_TRUE(tabTo(QStringLiteral("row-home")));
    type("Return");
    EXPECT_TRUE(harness.waitUntil([&] { return shell->section() == u"home"; }, stateWait));
    harness.checkWarnings();
}

// The compact layout by its tab bar: practice with a puzzle and a lesson, the practice switch,
// settings and the feedback with Escape, the explorer's rows and the result card.
TEST_F(CompactKeyboardWindowTest, EveryScreenChangeLeavesTheKeyboardInTheNewScreen)
{
    auto* shell = start();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(harness.waitUntil([&] { return holds("page-home"); }, stateWait)) << "the start: the keyboard is on " << qPrintable(focusName());

    // A puzzle: the board has the keyboard and its cursor walks; Escape goes back to the path.
    ASSERT_TRUE(open(QStringLiteral("tab-practice"), "puzzleTrainerScreen", "the practice tab"));
    ASSERT_TRUE(open(QStringLiteral("startSolving"), "puzzleSolving", "the puzzle"));
    expectKeyboardOn(QStringLiteral("boardKeys"), "the puzzle");
    QQuickItem* board = harness.findInWindow(QStringLiteral("puzzleBoard"));
    ASSERT_NE(board, nullptr);
    QObject* interaction = board->property("interaction").value<QObject*>();
    ASSERT_NE(interaction, nullptr);
    QObject* boardModel = board->property("model").value<QObject*>();
    ASSERT_NE(boardModel, nullptr);
    // Towards the board's middle, as it is seen.
    const bool white = boardModel->property("orientation").toInt() == 0;
    const int at = interaction->property("focusSquare").toInt();
    type((at / 8 < 4) == white ? "Up" : "Down");
    EXPECT_NE(interaction->property("focusSquare").toInt(), at) << "the arrows walk the puzzle's board";
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("puzzleSolving")) == nullptr; }, stateWait));
    expectKeyboardOn(QStringLiteral("startSolving"), "the way back to the path");

    // The lessons by the practice switch: the pressed segment keeps the keyboard.
    ASSERT_TRUE(tabTo(QStringLiteral("segment-learn")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->section() == u"learn"; }, stateWait));
    expectKeyboardIn("lessonsScreen", "the lessons");

    // A lesson, and Escape back to its card, not to the switch.
    const QString lesson = firstLesson();
    ASSERT_FALSE(lesson.isEmpty());
    ASSERT_TRUE(open(lesson, "lessonPractice", "the lesson"));
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonPractice")) == nullptr; }, stateWait));
    expectKeyboardOn(lesson, "the way back from the lesson");

    // Its practice: the board has the keyboard; Escape goes back to the lesson's card.
    ASSERT_TRUE(open(lesson, "lessonPractice", "the lesson again"));
    ASSERT_TRUE(tabTo(QStringLiteral("lessonStart")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonIntro")) == nullptr; }, stateWait));
    expectKeyboardOn(QStringLiteral("boardKeys"), "the lesson's practice");
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonPractice")) == nullptr; }, stateWait));
    expectKeyboardOn(lesson, "the way back from the lesson's practice");

    // The puzzles by the switch keep the keyboard on it.
    ASSERT_TRUE(tabTo(QStringLiteral("segment-puzzles")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->section() == u"puzzles"; }, stateWait));
    expectKeyboardOn(QStringLiteral("segment-puzzles"), "the switch to the puzzles");

    // Settings, the feedback and the notifications from the home page's menu; Escape leads back
    // home from each, pressed on the page or on the tab bar under it.
    ASSERT_TRUE(open(QStringLiteral("tab-home"), "page-home", "the home tab"));
    const struct {
        const char* section;
        const char* item;
        const char* screen;
        const char* escapeFrom;
    } menuPages[] = {{"settings", "menu-settings", "settingsScreen", nullptr},
                     {"feedback", "menu-feedback", "feedbackPage", nullptr},
                     {"notifications", "menu-notifications", "notificationsPage", "tab-home"},
                     {"friends", "menu-friends", "friendsPage", "tab-home"}};
    for (const auto& page : menuPages) {
        ASSERT_TRUE(tabTo(QStringLiteral("profileMenuButton")));
        type("Return");
        ASSERT_TRUE(shown(page.item)) << "the menu never opened";
        expectKeyboardOn(QStringLiteral("menu-friends"), "the menu");
        for (int i = 0; i < 12 && focusName() != QLatin1String(page.item); ++i)
            type("Down");
        ASSERT_EQ(focusName(), QLatin1String(page.item));
        type("Return");
        ASSERT_TRUE(harness.waitUntil([&] { return shell->section() == QLatin1String(page.section); }, stateWait));
        expectKeyboardIn(page.screen, page.section);
        if (page.escapeFrom)
            ASSERT_TRUE(tabTo(QLatin1String(page.escapeFrom)));
        type("Escape");
        EXPECT_TRUE(harness.waitUntil([&] { return shell->section() == u"home"; }, stateWait)) << "Escape leaves the " << page.section;
        expectKeyboardIn("page-home", "the way back home");
    }

    // The explorer: a row played keeps the keyboard in the list.
    ASSERT_TRUE(open(QStringLiteral("tab-analysis"), "analysisScreen", "the analysis tab"));
    ASSERT_TRUE(tabTo(QStringLiteral("segment-explorer")));
    type("Return");
    ASSERT_TRUE(shown("analysisExplorerMode"));
    ASSERT_TRUE(shown("bookMove-e4")) << "the opening book never came";
    ASSERT_TRUE(tabTo(QStringLiteral("bookMove-e4")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("bookMove-e4")) == nullptr; }, stateWait));
    expectKeyboardIn("explorerList", "a book move played");

    // A bot game resigned: the result card's first choice shows its ring.
    ASSERT_TRUE(open(QStringLiteral("tab-home"), "page-home", "the home tab"));
    ASSERT_NO_FATAL_FAILURE(botGameToItsResult());
    // Escape leaves the finished game, as its way back does.
    type("Escape");
    EXPECT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"section"; }, stateWait)) << "Escape leaves the game";
    harness.checkWarnings();
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    XServer server;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        skipReason = "Xvfb is missing (scripts/setup installs it): the walk needs a real X window";
    else if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        skipReason = "xdotool is missing (scripts/setup installs it): the walk types through the X server";
    if (skipReason.empty()) {
        const std::string display = server.start("1366x768x24");
        if (display.starts_with('!')) {
            std::fprintf(stderr, "%s\n", display.c_str() + 1);
            return 1;
        }
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_QUICK_BACKEND", "software");
    // As every test process: settings and data of its own.
    QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName("TolveraTests");
    QGuiApplication::setApplicationName("tolvera-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
