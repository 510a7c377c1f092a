// The keyboard alone in a real X window: a private X server, the xcb platform, keys typed through
// the server (xdotool), as a keyboard player meets the app. After every screen change the window's
// focused item must be inside the new screen before any Tab is pressed; offscreen, a Tab from
// nowhere lands on the first stop and hides a screen that dropped the keyboard.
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

class KeyboardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
    }

    ViewHarness harness{QSize(1366, 768)};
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
    // Typed through the X server; done once the window has had the key's release.
    void type(const char* keys)
    {
        const int before = counter.releases;
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0);
        ASSERT_TRUE(harness.waitUntil([&] { return counter.releases > before; }, 5000)) << "the window never got " << keys;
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
    bool open(const QString& control, const char* screen, const char* what)
    {
        if (!tabTo(control))
            return false;
        type("Return");
        expectKeyboardIn(screen, what);
        return true;
    }
    // After a screen change, before any key: the keyboard is in the new screen.
    void expectKeyboardIn(const char* screen, const char* after)
    {
        EXPECT_TRUE(harness.waitUntil([&] { return holds(screen); }, 5000))
            << after << ": the keyboard is on " << qPrintable(focusName()) << ", not in " << screen;
    }
    bool gone(const char* name)
    {
        return harness.waitUntil([&] {
            const QQuickItem* item = harness.findInWindow(QString::fromLatin1(name));
            return !item || !item->isVisible();
        }, 10000);
    }
};

// Home, a bot game after its intro, the result card, the review, a puzzle and a lesson, and back,
// by keys alone.
TEST_F(KeyboardWindowTest, EveryScreenChangeLeavesTheKeyboardInTheNewScreen)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto* shell = loadShell(harness);
    ASSERT_NE(shell, nullptr);
    harness.window().installEventFilter(&counter);
    harness.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&harness.window())) << "the window never got the keyboard";
    expectKeyboardIn("page-home", "the start");

    // A bot game from the home card: its intro holds the keyboard, then the board has it.
    ASSERT_TRUE(open(QStringLiteral("playBot"), "botPicker", "the bot picker"));
    ASSERT_TRUE(open(QStringLiteral("startBot"), "versusIntro", "the versus intro"));
    ASSERT_TRUE(gone("versusIntro")) << "the intro never ended";
    // The hidden intro still holds the keyboard a moment: the board takes it from there.
    EXPECT_TRUE(harness.waitUntil([&] { return focusName() == u"boardKeys"; }, 5000))
        << "the intro's end leaves the keyboard on " << qPrintable(focusName()) << ", not on the board";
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
        ASSERT_TRUE(harness.waitUntil([&] { return game->property("moveCount").toInt() == 1; }, 30000)) << "the bot never opened";
    cursorTo(white ? "e2" : "e7");
    cursorTo(white ? "e4" : "e5");
    EXPECT_TRUE(harness.waitUntil([&] { return game->property("moveCount").toInt() == (white ? 2 : 3); }, 30000))
        << "the move was not played, or the bot never answered";

    // Resigning: the confirmation, then the result card; Escape gives the keyboard back to the game.
    ASSERT_TRUE(tabTo(QStringLiteral("resign")));
    type("Return");
    ASSERT_TRUE(tabTo(QStringLiteral("confirmResign-confirm")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] {
        const QQuickItem* card = harness.findInWindow(QStringLiteral("resultModal"));
        return card && card->isVisible() && card->opacity() == 1;
    }, 10000)) << "the result card never came";
    expectKeyboardIn("resultModal", "the result card");
    type("Escape");
    ASSERT_TRUE(gone("resultModal"));
    expectKeyboardIn("gameScreen", "the closed result card");

    // The review from the game panel takes the keyboard, and keeps it once the review is done.
    ASSERT_TRUE(tabTo(QStringLiteral("cardReview")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"review"; }, 5000));
    expectKeyboardIn("reviewScreen", "the review's opening");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("reviewMove-0")) != nullptr; }, 60000))
        << "the review never finished";
    expectKeyboardIn("reviewScreen", "the review's end");
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"section"; }, 5000));
    EXPECT_TRUE(harness.waitUntil([&] { return focusName() == QStringLiteral("row-") + shell->section(); }, 5000))
        << "closing the review lands on the section's row, not on " << qPrintable(focusName());

    // A puzzle, and Escape back to the path.
    ASSERT_TRUE(open(QStringLiteral("row-puzzles"), "puzzleTrainerScreen", "the puzzles"));
    ASSERT_TRUE(open(QStringLiteral("startSolving"), "puzzleSolving", "the puzzle"));
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("puzzleSolving")) == nullptr; }, 10000));
    expectKeyboardIn("puzzleTrainerScreen", "the way back to the path");

    // A lesson, its practice, and Escape back to the list.
    ASSERT_TRUE(open(QStringLiteral("row-learn"), "lessonsScreen", "the lessons"));
    QString lesson;
    for (QQuickItem* item : harness.items()) {
        if (lesson.isEmpty() && item->objectName().startsWith(u"lesson-") && item->isVisible())
            lesson = item->objectName();
    }
    ASSERT_FALSE(lesson.isEmpty());
    ASSERT_TRUE(open(lesson, "lessonPractice", "the lesson"));
    ASSERT_TRUE(tabTo(QStringLiteral("lessonStart")));
    type("Return");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonIntro")) == nullptr; }, 5000));
    expectKeyboardIn("lessonPractice", "the lesson's practice");
    EXPECT_TRUE(tabTo(QStringLiteral("lessonBack"))) << "the way back to the list is a stop";
    type("Escape");
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("lessonPractice")) == nullptr; }, 5000))
        << "Escape leads back to the list";
    expectKeyboardIn("lessonsScreen", "the way back to the list");

    // And home.
    ASSERT_TRUE(tabTo(QStringLiteral("row-home")));
    type("Return");
    EXPECT_TRUE(harness.waitUntil([&] { return shell->section() == u"home"; }, 5000));
    harness.window().removeEventFilter(&counter);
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
