#include "app/engineservice/bot_level.h"
#include "app/shell/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/view_harness.h"

#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::ViewHarness;

namespace {
constexpr int e2 = 12, e4 = 28, d2 = 11, d4 = 27, e7 = 52, e5 = 36;

QByteArray shellQml()
{
    return "import QtQuick\nimport Tolvera.App\nShellView { shell: AppShell { id: shell } property alias appShell: shell }\n";
}


bool waitUntil(ViewHarness& harness, const std::function<bool()>& done, int millis = 30000)
{
    for (int waited = 0; waited < millis && !done(); waited += 20)
        harness.settle(20);
    return done();
}

// The services live for the whole run, as in the app: an engine service never goes while its
// engines start. Each fixture starts from an empty history.
void installServicesOnce()
{
    static QTemporaryDir dir;
    static bool installed = false;
    if (!installed) {
        AppServices::install(std::make_unique<Settings>(dir.filePath("settings.ini")), dir.filePath("history.json"));
        installed = true;
    }
    AppServices::history().clear();
}

struct ShellFixture {
    ViewHarness harness;
    QQuickItem* view = nullptr;
    AppShell* shell = nullptr;

    explicit ShellFixture(QSize size) : harness(size)
    {
        harness.ignoreWarning(QStringLiteral("PulseAudioService"));
        harness.ignoreWarning(QStringLiteral("No audio device"));
        installServicesOnce();
        view = harness.load(shellQml());
        shell = view ? view->property("appShell").value<AppShell*>() : nullptr;
    }

    QObject* game() const
    {
        QQuickItem* screen = harness.findItem("gameScreen");
        return screen ? screen->property("game").value<QObject*>() : nullptr;
    }
    int moves() const { return game()->property("moveCount").toInt(); }

    // Play section, the first level without a clock, start; the intro is skipped by a tap.
    void startFirstBot()
    {
        shell->select(QStringLiteral("play"));
        harness.settle(60);
        harness.clickNamed("tile-bots");
        harness.clickNamed("level-" + BotLevel::all().front().id);
        harness.clickNamed("time-");
        harness.clickNamed("startBot");
        ASSERT_EQ(shell->mainContentRaw(), "localGame");
        ASSERT_NE(game(), nullptr);
        if (game()->property("showsVersusOverlay").toBool())
            harness.clickNamed("versusIntro");
        EXPECT_FALSE(game()->property("showsVersusOverlay").toBool());
    }
};
} // namespace

// Select Play, pick a bot, play by tap and by drag against the real engine service, resign: the
// result modal says so and the game is saved.
TEST(PlayViewTest, WholePathThroughTheShellWideAndCompact)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ShellFixture f(size);
        ASSERT_NE(f.shell, nullptr);
        f.startFirstBot();
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->property("hasTimeControl").toBool());
        EXPECT_EQ(f.harness.findItem("sidePanel") != nullptr, true);

        QQuickItem* board = f.harness.findItem("gameBoard");
        ASSERT_NE(board, nullptr);
        const bool white = game->property("userColor").toInt() == 0;
        if (!white) {
            ASSERT_TRUE(waitUntil(f.harness, [&] { return f.moves() == 1; }));
        }
        const int before = f.moves();
        f.harness.tapSquare(board, white ? e2 : e7);
        f.harness.settle(30);
        f.harness.tapSquare(board, white ? e4 : e5);
        f.harness.settle(30);
        EXPECT_EQ(f.moves(), before + 1);
        ASSERT_TRUE(waitUntil(f.harness, [&] { return f.moves() == before + 2; })) << "the bot answers";

        f.harness.dragSquares(board, white ? d2 : 51, white ? d4 : 35);
        f.harness.settle(30);
        EXPECT_EQ(f.moves(), before + 3);
        ASSERT_TRUE(waitUntil(f.harness, [&] { return f.moves() == before + 4; }));

        f.harness.clickNamed("resign");
        EXPECT_TRUE(game->property("confirmResign").toBool());
        f.harness.clickNamed("confirmResign-confirm");
        EXPECT_TRUE(game->property("isGameOver").toBool());
        ASSERT_TRUE(waitUntil(f.harness, [&] { return game->property("showGameOverModal").toBool(); }, 5000));
        QQuickItem* headline = f.harness.findItem("resultHeadline");
        ASSERT_NE(headline, nullptr);
        EXPECT_TRUE(headline->isVisible());
        EXPECT_EQ(headline->property("text").toString(), qtr("Siz yutqazdingiz"));

        ASSERT_EQ(AppServices::history().count(), 1);
        const SavedGame& saved = AppServices::history().games().front();
        EXPECT_EQ(saved.moveCount, before + 4);
        EXPECT_EQ(saved.outcome(), SavedGame::Outcome::loss);

        // Rematch: a new game on the same screen.
        f.harness.clickNamed("rematchButton");
        ASSERT_NE(f.game(), nullptr);
        EXPECT_NE(f.game(), game);
        EXPECT_EQ(f.moves(), 0);
        f.harness.checkWarnings();
    }
}

// A draw by agreement on one board; the settings sheet opens and closes; leaving returns home.
TEST(PlayViewTest, DrawOnOneBoardSettingsAndExit)
{
    ShellFixture f(QSize(1440, 900));
    f.shell->startLocalGame(5, 0);
    f.harness.settle(60);
    QObject* game = f.game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(f.harness.findItem("clock-0")->isVisible());
    QQuickItem* board = f.harness.findItem("gameBoard");
    f.harness.dragSquares(board, e2, e4);
    f.harness.dragSquares(board, e7, e5);
    EXPECT_EQ(f.moves(), 2);

    f.harness.clickNamed("settings");
    EXPECT_TRUE(f.harness.findItem("settingsSheet")->isVisible());
    f.harness.clickNamed("closeSettings");
    EXPECT_FALSE(game->property("showSettings").toBool());

    f.harness.clickNamed("draw");
    ASSERT_TRUE(waitUntil(f.harness, [&] { return game->property("showGameOverModal").toBool(); }, 5000));
    EXPECT_EQ(f.harness.findItem("resultHeadline")->property("text").toString(), qtr("Durang"));
    EXPECT_EQ(AppServices::history().count(), 1);
    f.harness.clickNamed("newGameButton");
    EXPECT_EQ(f.shell->mainContentRaw(), "section");
    f.harness.checkWarnings();
}

TEST(PlayViewTest, BotPickerListsEveryLevel)
{
    ShellFixture f(QSize(700, 900));
    f.shell->select(QStringLiteral("play"));
    f.harness.settle(60);
    f.harness.clickNamed("tile-bots");
    for (const BotLevel& level : BotLevel::all())
        EXPECT_NE(f.harness.findItem("level-" + level.id), nullptr) << level.id.toStdString();
    f.harness.clickNamed("closeBotPicker");
    f.harness.clickNamed("tile-friend");
    f.harness.clickNamed("signInLocal");
    EXPECT_EQ(f.shell->mainContentRaw(), "localGame");
    f.harness.checkWarnings();
}
