#include "app/design/classification_style.h"
#include "app/engineservice/bot_level.h"
#include "app/shell/shell_rules.h"
#include "app/engineservice/engine_service.h"
#include "app/history/review_request.h"
#include "app/rules/game_clock.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "board/board_themes.h"
#include "board/piece_theme.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/game.h"
#include "support/guest_shell.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QQmlComponent>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;

// The shell is shown to a player who chose to go on as a guest.
[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);
using tolvera::test::ViewHarness;

namespace {
constexpr int e2 = 12, e4 = 28, d2 = 11, d4 = 27, e7 = 52, e5 = 36, g2 = 14, g4 = 30, h4 = 31;

// The result card has finished coming in: faded in and scaled to its size.
bool resultCardIn(const ViewHarness& harness)
{
    QQuickItem* modal = nullptr;
    for (QQuickItem* item : harness.items())
        if (item->objectName() == "resultModal" && item->isVisible())
            modal = item;
    QQuickItem* card = modal ? modal->findChild<QQuickItem*>("resultCard") : nullptr;
    return card && modal->opacity() == 1.0 && card->scale() == 1.0;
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
        installServicesOnce();
        view = harness.load(test::shellQml());
        shell = view ? view->property("appShell").value<AppShell*>() : nullptr;
    }

    QObject* game() const
    {
        QQuickItem* screen = harness.findItem("gameScreen");
        return screen ? screen->property("game").value<QObject*>() : nullptr;
    }
    int moves() const { return game()->property("moveCount").toInt(); }
    // The shown item of that name (a hidden sheet may hold one of the same name).
    QQuickItem* shown(const QString& name) const
    {
        for (QQuickItem* item : harness.items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // Clicks the shown item of that name, scrolled into sight first.
    void clickShown(const QString& name)
    {
        QQuickItem* item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const double maxY = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            const double y = item->mapToItem(content, QPointF(0, 0)).y() - up->height() / 3;
            up->setProperty("contentY", std::clamp(y, 0.0, maxY));
            harness.settle(30);
            break;
        }
        harness.click(QPointF(item->width() / 2, item->height() / 2), item);
        harness.settle(60);
    }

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
        EXPECT_EQ(f.harness.findItem("sidePanel") != nullptr, !isCompactWidth(size.width()));

        QQuickItem* board = f.harness.findItem("gameBoard");
        ASSERT_NE(board, nullptr);
        const bool white = game->property("userColor").toInt() == 0;
        // The bars: the bot with its rating, the user as the online client knows them (no account,
        // no clock: no rating); the engine's loader keeps its place.
        const QString bot = QString::number(white ? 1 : 0), user = QString::number(white ? 0 : 1);
        EXPECT_EQ(f.harness.findItem("playerName-" + user)->property("text").toString(), qtr("Siz"));
        EXPECT_FALSE(f.harness.findItem("playerRating-" + user)->isVisible());
        EXPECT_EQ(f.harness.findItem("playerRating-" + bot)->property("text").toString(),
                  "(" + QString::number(BotLevel::all().front().elo) + ")");
        EXPECT_TRUE(f.harness.findItem("engineThinking-" + bot)->isVisible());
        EXPECT_FALSE(f.harness.findItem("engineThinking-" + user)->isVisible());
        if (!white) {
            ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == 1; }));
        }
        const int before = f.moves();
        f.harness.tapSquare(board, white ? e2 : e7);
        f.harness.settle(30);
        f.harness.tapSquare(board, white ? e4 : e5);
        f.harness.settle(30);
        EXPECT_GE(f.moves(), before + 1) << "the tapped move is played (the bot may have answered already)";
        ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == before + 2; })) << "the bot answers";

        f.harness.dragSquares(board, white ? d2 : 51, white ? d4 : 35);
        f.harness.settle(30);
        EXPECT_GE(f.moves(), before + 3);
        ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == before + 4; }));
        if (isCompactWidth(size.width())) {
            // The strip: a number before every other ply, counted from the first ply shown.
            QStringList numbers;
            auto readStrip = [&] {
                numbers.clear();
                int plies = 0;
                for (QQuickItem* item : f.harness.items()) {
                    if (item->objectName() == "plyNumber" && item->isVisible())
                        numbers << item->property("text").toString();
                    plies += item->objectName() == "plySan";
                }
                return plies;
            };
            EXPECT_TRUE(f.harness.waitUntil([&] { return readStrip() == f.moves(); }));
            EXPECT_EQ(numbers.size(), (f.moves() + 1) / 2);
            EXPECT_EQ(numbers.value(0), "1.");
        }

        f.harness.clickNamed("resign");
        EXPECT_TRUE(game->property("confirmResign").toBool());
        f.harness.clickNamed("confirmResign-confirm");
        EXPECT_TRUE(game->property("isGameOver").toBool());
        ASSERT_TRUE(f.harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }));
        QQuickItem* headline = f.harness.findItem("resultHeadline");
        ASSERT_NE(headline, nullptr);
        EXPECT_TRUE(headline->isVisible());
        // The card names the winner, not the user's side of it.
        EXPECT_EQ(headline->property("text").toString(), qtr(white ? "Qora yutdi" : "Oq yutdi"));
        EXPECT_EQ(f.harness.findItem("resultReason")->property("text").toString(), qtr("Taslim bo'lish bo'yicha"));
        EXPECT_FALSE(f.harness.findItem("resultRating")->isVisible()) << "a local game has no rating";
        // Three tiles, best always among them, in the review screen's colours (read once the quick
        // review has settled them).
        ASSERT_TRUE(f.harness.waitUntil([&] { return !game->property("isReviewing").toBool(); }));
        QStringList tiles;
        for (QQuickItem* item : f.harness.items())
            if (item->objectName().startsWith("resultTile-") && item->isVisible())
                tiles << item->objectName();
        EXPECT_EQ(tiles.size(), 3) << qPrintable(tiles.join(' '));
        QQuickItem* best = f.harness.findItem("resultTile-best");
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->findChild<QQuickItem*>("tileTitle")->property("text").toString(),
                  ClassificationStyle::title(MoveClassification::best));
        EXPECT_EQ(best->findChild<QQuickItem*>("tileBadge")->property("color").value<QColor>(),
                  ClassificationStyle::color(MoveClassification::best));

        ASSERT_EQ(AppServices::history().count(), 1);
        const SavedGame& saved = AppServices::history().games().front();
        EXPECT_EQ(saved.moveCount, before + 4);
        EXPECT_EQ(saved.outcome(), SavedGame::Outcome::loss);

        // Closed by its button and by a click beside the card; the game-over card brings it back.
        QQuickItem* modal = f.harness.findItem("resultModal");
        f.harness.clickNamed("closeResult");
        EXPECT_FALSE(game->property("showGameOverModal").toBool());
        EXPECT_FALSE(modal->isEnabled());
        EXPECT_TRUE(f.harness.waitUntil([&] { return !modal->isVisible(); }));
        f.harness.clickNamed("showResult");
        EXPECT_TRUE(modal->isVisible());
        if (!isCompactWidth(size.width())) {
            // (Compact has scrolled the board's corner out of sight to reach the card.)
            f.harness.click(QPointF(6, 6), f.harness.findItem("resultDim"));
            EXPECT_TRUE(f.harness.waitUntil([&] { return !modal->isVisible(); }));
            EXPECT_EQ(f.shell->mainContentRaw(), "localGame");
            f.harness.clickNamed("showResult");
            ASSERT_TRUE(modal->isVisible());
        }

        // Rematch: a new game on the same screen.
        f.harness.clickNamed("rematchButton");
        ASSERT_NE(f.game(), nullptr);
        EXPECT_NE(f.game(), game);
        EXPECT_EQ(f.moves(), 0);
        f.harness.checkWarnings();
    }
}

// Wide: draw, resign and take back sit in the side panel, leaving in its header and flipping in
// its settings tab; nothing under the board. Compact: a header with back and settings, and the four
// commands of the action bar pinned to the bottom.
TEST(PlayViewTest, CommandsOfTheWideAndTheCompactLayout)
{
    const QStringList panel{"draw", "resign", "takeBack"};
    const QStringList bar{"draw", "resign", "takeBack", "flip"};
    {
        ShellFixture f(QSize(1440, 900));
        f.shell->startLocalGame(-1, 0);
        f.harness.settle(60);
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(f.harness.findItem("actionBar"), nullptr);
        EXPECT_EQ(f.harness.findItem("compactHeader"), nullptr);
        QQuickItem* actions = f.harness.findItem("panelActions");
        ASSERT_NE(actions, nullptr);
        QStringList names;
        for (QQuickItem* child : actions->childItems())
            names << child->objectName();
        EXPECT_EQ(names, panel);
        // Enabled before the first move, unlike the compact bar.
        for (const QString& name : panel)
            EXPECT_TRUE(f.harness.findItem(name)->isEnabled()) << name.toStdString();
        EXPECT_EQ(f.harness.findItem("gameHeaderTitle")->property("text").toString(), qtr("Erkin o'yin"));

        f.harness.clickNamed("segment-1");
        EXPECT_EQ(game->property("panelTab").toInt(), 1);
        auto* model = game->property("model").value<QObject*>();
        const int orientation = model->property("orientation").toInt();
        f.clickShown("settingsFlip");
        EXPECT_NE(model->property("orientation").toInt(), orientation);
        // A piece set and the legal-move dots take effect on this board at once.
        QQuickItem* screen = f.harness.findItem("gameScreen");
        const QString pieces = screen->property("pieceTheme").toString();
        QString other;
        for (const PieceTheme& set : PieceTheme::all())
            if (other.isEmpty() && set.id != pieces)
                other = set.id;
        f.clickShown("gamePieceSet-" + other);
        EXPECT_EQ(screen->property("pieceTheme").toString(), other);
        f.clickShown("gamePieceSet-" + pieces);
        EXPECT_EQ(screen->property("pieceTheme").toString(), pieces);
        ASSERT_TRUE(model->property("showsLegalMoves").toBool());
        f.clickShown("legalMovesToggle");
        EXPECT_FALSE(model->property("showsLegalMoves").toBool());
        f.clickShown("legalMovesToggle");
        EXPECT_TRUE(model->property("showsLegalMoves").toBool());
        f.harness.clickNamed("segment-0");

        // A draw ends the game at once; the row is then disabled.
        f.harness.clickNamed("draw");
        EXPECT_TRUE(game->property("isGameOver").toBool());
        for (const QString& name : panel)
            EXPECT_FALSE(f.harness.findItem(name)->isEnabled()) << name.toStdString();
        f.harness.clickNamed("closeResult");
        f.harness.clickNamed("exit");
        EXPECT_EQ(f.shell->mainContentRaw(), "section");
        f.harness.checkWarnings();
    }
    {
        ShellFixture f(QSize(700, 900));
        f.shell->startLocalGame(-1, 0);
        f.harness.settle(60);
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(f.harness.findItem("sidePanel"), nullptr);
        EXPECT_NE(f.harness.findItem("back"), nullptr);
        EXPECT_NE(f.harness.findItem("compactMoveStrip"), nullptr);
        ASSERT_NE(f.harness.findItem("actionBar"), nullptr);
        QStringList names;
        for (QQuickItem* item : f.harness.items())
            if (item->inherits("QQuickAbstractButton") && bar.contains(item->objectName()))
                names << item->objectName();
        EXPECT_EQ(names, bar);
        for (const char* name : {"draw", "resign", "takeBack"})
            EXPECT_FALSE(f.harness.findItem(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_TRUE(f.harness.findItem("flip")->isEnabled());

        f.harness.clickNamed("settings");
        EXPECT_TRUE(f.harness.findItem("settingsSheet")->isVisible());
        f.harness.clickNamed("closeSettings");
        EXPECT_FALSE(game->property("showSettings").toBool());
        f.harness.clickNamed("back");
        EXPECT_EQ(f.shell->mainContentRaw(), "section") << "nothing played yet: no question";
        f.harness.checkWarnings();
    }
}

// The compact move strip shows the newest move, also once the window has narrowed it.
TEST(PlayViewTest, TheMoveStripKeepsTheNewestMoveInViewThroughAResize)
{
    Game game;
    for (const char* san : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3", "d6"})
        game.playSan(san);
    BoardModel board{std::move(game), true, true};
    ViewHarness harness(QSize(700, 60));
    QQuickItem* strip = harness.loadType(QStringLiteral("Tolvera.Design"), QStringLiteral("CompactMoveStrip"),
                                         {{QStringLiteral("board"), QVariant::fromValue(&board)}});
    ASSERT_NE(strip, nullptr);
    const auto newestSeen = [&] {
        for (QQuickItem* item : harness.items()) {
            if (item->objectName() == u"plySan" && item->property("text").toString() == u"d6") {
                const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                return rect.left() >= 0 && rect.right() <= harness.window().width();
            }
        }
        return false;
    };
    EXPECT_TRUE(harness.waitUntil(newestSeen)) << "as it opens";
    harness.window().resize(QSize(200, 60));
    strip->setSize(QSize(200, 60));
    EXPECT_TRUE(harness.waitUntil(newestSeen)) << "once narrowed";
    harness.checkWarnings();
}

// Dragging the window across the compact width, and back, keeps the game as it was: the same
// game, its moves, its clocks, the board's side and the open tab; the play hub keeps its coach and
// bot choices.
TEST(PlayViewTest, ALayoutChangeMovesNothing)
{
    ShellFixture f(QSize(1440, 900));
    const auto resize = [&](QSize size) {
        f.harness.window().resize(size);
        f.view->setSize(size);
        EXPECT_TRUE(f.harness.waitUntilAtRest());
    };
    ASSERT_NE(f.shell, nullptr);
    f.shell->startLocalGame(5, 0);
    f.harness.settle(60);
    QObject* game = f.game();
    ASSERT_NE(game, nullptr);
    QQuickItem* board = f.harness.findItem("gameBoard");
    f.harness.dragSquares(board, e2, e4);
    f.harness.dragSquares(board, e7, e5);
    ASSERT_EQ(f.moves(), 2);
    auto* clock = game->property("clock").value<QObject*>();
    auto* model = game->property("model").value<QObject*>();
    game->setProperty("panelTab", 1);
    QMetaObject::invokeMethod(game, "flipBoard");
    const int orientation = model->property("orientation").toInt();
    const double black = clock->property("black").toDouble();
    const double white = clock->property("white").toDouble();
    ASSERT_EQ(clock->property("running").toInt(), 0);

    for (const QSize size : {QSize(700, 900), QSize(1440, 900)}) {
        resize(size);
        const bool compact = isCompactWidth(size.width());
        ASSERT_EQ(f.harness.findItem("compactHeader") != nullptr, compact);
        EXPECT_EQ(f.game(), game) << "the same game at " << size.width();
        EXPECT_EQ(f.moves(), 2);
        EXPECT_EQ(model->property("orientation").toInt(), orientation);
        EXPECT_EQ(game->property("panelTab").toInt(), 1);
        EXPECT_DOUBLE_EQ(clock->property("black").toDouble(), black) << "the waiting clock stands";
        EXPECT_LE(clock->property("white").toDouble(), white);
        EXPECT_GT(clock->property("white").toDouble(), white - 10) << "the running clock was not reset";
        EXPECT_EQ(clock->property("running").toInt(), 0);
        if (compact) {
            int plies = 0;
            for (QQuickItem* item : f.harness.items())
                plies += item->objectName() == "plySan";
            EXPECT_EQ(plies, 2);
        }
    }
    game->setProperty("panelTab", 0);
    f.harness.settle(60);
    QQuickItem* moveList = f.harness.findItem("moveList");
    ASSERT_NE(moveList, nullptr);
    EXPECT_EQ(moveList->property("count").toInt(), 1);

    // The hub: a coach chosen with black, then the bot picker with a level tapped.
    f.shell->exitGame();
    f.shell->select(QStringLiteral("play"));
    f.harness.settle(60);
    f.harness.clickNamed("tile-coach");
    auto* hub = f.harness.findItem("playHub");
    ASSERT_NE(hub, nullptr);
    auto* coachPanel = hub->property("model").value<QObject*>()->property("coachPanel").value<QObject*>();
    ASSERT_NE(coachPanel, nullptr);
    coachPanel->setProperty("playAs", 2);
    const QVariant coach = coachPanel->property("selectedCoach");
    resize(QSize(700, 900));
    EXPECT_EQ(f.harness.findItem("playHub"), hub);
    EXPECT_EQ(coachPanel->property("playAs").toInt(), 2);
    EXPECT_EQ(coachPanel->property("selectedCoach"), coach);
    EXPECT_TRUE(f.shown("coachChoicePanel") != nullptr) << "still on the coach's page";

    hub->property("hub").value<QObject*>()->setProperty("showBotPicker", true);
    f.harness.settle(60);
    const QString tapped = BotLevel::all().back().id;
    f.harness.clickNamed("level-" + tapped);
    auto* picker = f.harness.findItem("botPicker")->property("picker").value<QObject*>();
    resize(QSize(1440, 900));
    EXPECT_TRUE(f.harness.findItem("botPickerSheet")->isVisible());
    EXPECT_EQ(picker->property("levelId").toString(), tapped);
    f.harness.checkWarnings();
}

// Leaving a game that is under way saves nothing: at once by the wide header's button, after the
// question (whose cancel keeps playing) by the compact back button.
TEST(PlayViewTest, LeavingAnUnfinishedGameSavesNothing)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ShellFixture f(size);
        f.shell->startLocalGame(-1, 0);
        f.harness.settle(60);
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        QQuickItem* board = f.harness.findItem("gameBoard");
        f.harness.dragSquares(board, e2, e4);
        f.harness.dragSquares(board, e7, e5);
        ASSERT_EQ(f.moves(), 2);
        if (isCompactWidth(size.width())) {
            f.harness.clickNamed("back");
            ASSERT_TRUE(game->property("confirmExit").toBool());
            QQuickItem* cancel = f.harness.findItem("confirmExit-cancel");
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->property("text").toString(), qtr("Davom etish"));
            EXPECT_EQ(f.harness.findItem("confirmExit-confirm")->property("text").toString(), qtr("O'yindan chiqish"));
            f.harness.clickNamed("confirmExit-cancel");
            EXPECT_FALSE(game->property("confirmExit").toBool());
            EXPECT_EQ(f.shell->mainContentRaw(), "localGame");
            f.harness.clickNamed("back");
            f.harness.clickNamed("confirmExit-confirm");
        } else {
            f.harness.clickNamed("exit");
        }
        EXPECT_EQ(f.shell->mainContentRaw(), "section") << size.width();
        EXPECT_EQ(AppServices::history().count(), 0) << size.width();
        f.harness.checkWarnings();
    }
}

// No title of the compact action bar is cut, in any language, down to the narrowest compact widths.
TEST(PlayViewTest, ActionBarTitlesFitInEveryLanguage)
{
    Settings settings;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
        setCurrentAppLanguage(settings, language);
        for (const int width : {320, 360, 719}) {
            ShellFixture f(QSize(width, 800));
            f.shell->startLocalGame(-1, 0);
            f.harness.settle(60);
            int titles = 0;
            for (QQuickItem* item : f.harness.items()) {
                if (item->objectName() != "actionTitle")
                    continue;
                ++titles;
                EXPECT_FALSE(item->property("truncated").toBool())
                    << qPrintable(item->property("text").toString()) << " at " << width;
                EXPECT_LE(item->property("contentWidth").toDouble(), item->width());
            }
            EXPECT_EQ(titles, 4);
            f.harness.checkWarnings();
        }
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// A draw by agreement on one board; the result card's new game starts the same game again.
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

    f.harness.clickNamed("draw");
    ASSERT_TRUE(f.harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }));
    EXPECT_EQ(f.harness.findItem("resultHeadline")->property("text").toString(), qtr("Durang"));
    EXPECT_EQ(f.harness.findItem("newGameButton")->property("text").toString(), qtr("Yangi {0}", qtr("{0} daq", QStringLiteral("5"))));
    EXPECT_EQ(AppServices::history().count(), 1);
    // A new game is the same game again, under a new id.
    f.harness.clickNamed("newGameButton");
    EXPECT_EQ(f.shell->mainContentRaw(), "localGame");
    ASSERT_NE(f.game(), nullptr);
    EXPECT_NE(f.game(), game);
    EXPECT_TRUE(f.game()->property("hasTimeControl").toBool());
    f.harness.checkWarnings();
}

// The result modal's review button opens the review of the game just saved: the same moves, the
// players as the bars showed them (the bot with its rating), the resignation kept, as the user's game.
TEST(PlayViewTest, ResultModalOpensTheReviewOfTheSavedGame)
{
    ShellFixture f(QSize(1440, 900));
    f.startFirstBot();
    QObject* game = f.game();
    ASSERT_NE(game, nullptr);
    const bool white = game->property("userColor").toInt() == 0;
    QQuickItem* board = f.harness.findItem("gameBoard");
    if (!white) {
        ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == 1; }));
    }
    const int before = f.moves();
    f.harness.dragSquares(board, white ? e2 : e7, white ? e4 : e5);
    ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == before + 2; }));
    f.harness.clickNamed("resign");
    f.harness.clickNamed("confirmResign-confirm");
    ASSERT_TRUE(f.harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }));
    ASSERT_EQ(AppServices::history().count(), 1);
    const auto saved = AppServices::history().games().front().reviewRequest();
    ASSERT_TRUE(saved);

    f.harness.clickNamed("reviewButton");
    ASSERT_EQ(f.shell->mainContentRaw(), "review");
    const auto request = f.shell->reviewRequest().value<ReviewRequest>();
    EXPECT_EQ(request.game.moves(), saved->game.moves());
    ASSERT_TRUE(request.game.outcome());
    EXPECT_EQ(request.game.outcome()->termination, GameTermination::resignation);
    const PlayerSummary& bot = white ? request.black : request.white;
    EXPECT_EQ(request.white.name, saved->white.name);
    EXPECT_EQ(request.black.name, saved->black.name);
    EXPECT_EQ(bot.rating, BotLevel::all().front().elo);
    EXPECT_EQ(bot.rating, (white ? saved->black : saved->white).rating);
    EXPECT_EQ(request.userColor, white ? PieceColor::white : PieceColor::black);
    EXPECT_EQ(request.origin, ReviewRequest::Origin::played);
    EXPECT_FALSE(request.caption);
    f.harness.settle(60);
    QQuickItem* rating = f.harness.findItem(white ? "reviewPlayerRating-1" : "reviewPlayerRating-0");
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->isVisible());
    AppServices::engine().cancelReviews();
    f.harness.checkWarnings();
}

// Two players on one board: a pawn reaching the last rank asks which piece it becomes, and the
// choice is what is played.
TEST(PlayViewTest, PromotionPickerInALocalGame)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ShellFixture f(size);
        f.shell->startLocalGame(-1, 0);
        f.harness.settle(60);
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        QQuickItem* board = f.harness.findItem("gameBoard");
        constexpr int h2 = 15, g7 = 54, g5 = 38, h7 = 55, h5 = 39, g6 = 46, h3 = 23, h8 = 63;
        for (const auto& [from, to] : {std::pair{h2, h4}, {g7, g5}, {h4, g5}, {h7, h5}, {g5, g6}, {h5, h4}, {g6, g7},
                                       {h4, h3}})
            f.harness.dragSquares(board, from, to);
        ASSERT_EQ(f.moves(), 8);
        f.harness.tapSquare(board, g7);
        f.harness.tapSquare(board, h8);
        f.harness.settle(60);
        QQuickItem* knight = f.harness.findItem("promotionChoice1");
        ASSERT_NE(knight, nullptr);
        EXPECT_TRUE(knight->isVisible());
        EXPECT_EQ(f.moves(), 8) << "nothing is played before the choice";
        f.harness.click(QPointF(knight->width() / 2, knight->height() / 2), knight);
        f.harness.settle(60);
        EXPECT_EQ(f.moves(), 9);
        EXPECT_EQ(f.harness.findItem("promotionChoice1"), nullptr);
        auto* model = board->property("model").value<BoardModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->position().piece(Square(h8)), (Piece{PieceColor::white, PieceKind::knight}));
        f.harness.checkWarnings();
    }
}

// A coach game: the coach greets, and on the user's turn a hint request shows the coach thinking,
// then its hint as a message and as an arrow on the board.
TEST(PlayViewTest, CoachPanelGreetsAndGivesAHint)
{
    ShellFixture f(QSize(1440, 900));
    f.shell->startGame({{"id", "coach-game"}, {"mode", "coach"}, {"coach", "novice"}, {"color", 0}});
    f.harness.settle(60);
    QObject* game = f.game();
    ASSERT_NE(game, nullptr);
    if (game->property("showsVersusOverlay").toBool())
        f.harness.clickNamed("versusIntro");
    QObject* coach = game->property("coach").value<QObject*>();
    ASSERT_NE(coach, nullptr);
    QQuickItem* panel = f.harness.findItem("coachPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const auto messages = [&] { return coach->property("messages").toList(); };
    ASSERT_TRUE(f.harness.waitUntil([&] { return !messages().isEmpty(); })) << "the greeting";
    const int before = int(messages().size());

    ASSERT_TRUE(f.harness.waitUntil([&] { return game->property("canRequestHint").toBool(); }));
    f.harness.clickNamed("hintButton");
    ASSERT_TRUE(f.harness.waitUntil([&] { return messages().size() > before; }, 60000)) << "the hint";
    const QString hint = messages().last().toMap().value("text").toString();
    EXPECT_FALSE(hint.isEmpty());
    bool shown = false;
    for (QQuickItem* item : f.harness.items())
        shown = shown || (item->isVisible() && item->property("text").toString() == hint);
    EXPECT_TRUE(shown) << "the panel shows " << hint.toStdString();
    f.harness.checkWarnings();
}

// A compact coach game, in Russian, from a small window to one no taller than a laptop's: the
// names are whole, the coach's newest words are scrolled into its list, the result card lies on a
// board large enough for its title and tiles, and once it is closed the game-over card joins the
// column with the coach's panel (where its closing words appear) still in sight.
TEST(PlayViewTest, CompactCoachGameKeepsNamesResultAndNewestWordsInSight)
{
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::ru);
    for (const QSize size : {QSize(400, 700), QSize(560, 800), QSize(700, 768), QSize(800, 600), QSize(900, 700)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ShellFixture f(size);
        f.shell->startGame({{"id", "coach-compact"}, {"mode", "coach"}, {"coach", "novice"}, {"color", 0}});
        f.harness.settle(60);
        QObject* game = f.game();
        ASSERT_NE(game, nullptr);
        if (game->property("showsVersusOverlay").toBool())
            f.harness.clickNamed("versusIntro");
        QQuickItem* board = f.harness.findItem("gameBoard");
        QQuickItem* column = f.harness.findItem("compactColumn");
        ASSERT_TRUE(board && column);
        const auto rect = [](const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const auto seen = [&](const QQuickItem* item) { return rect(column).contains(rect(item)); };
        f.harness.tapSquare(board, e2);
        f.harness.tapSquare(board, e4);
        ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == 2; })) << "the coach answers";

        EXPECT_TRUE(seen(board));
        for (const char* name : {"playerName-0", "playerName-1", "coachName"}) {
            QQuickItem* text = f.shown(name);
            ASSERT_NE(text, nullptr) << name;
            EXPECT_FALSE(text->property("truncated").toBool()) << name << ": " << qPrintable(text->property("text").toString());
        }
        // The newest bubble lies inside the list's view.
        QQuickItem* list = f.harness.findItem("coachMessages");
        ASSERT_NE(list, nullptr);
        const auto expectNewestSeen = [&](const char* when) {
            QQuickItem* newest = nullptr;
            for (QQuickItem* item : f.harness.items()) {
                if (item->objectName() == "coachBubble" && item->isVisible()
                    && (!newest || rect(item).bottom() > rect(newest).bottom()))
                    newest = item;
            }
            ASSERT_NE(newest, nullptr) << when;
            EXPECT_LE(rect(newest).bottom(), rect(list).bottom() + 1) << "the newest message is scrolled into view " << when;
        };
        // The coach's words come in and scroll into view after its move.
        const auto newestInView = [&] {
            QQuickItem* newest = nullptr;
            for (QQuickItem* item : f.harness.items()) {
                if (item->objectName() == "coachBubble" && item->isVisible()
                    && (!newest || rect(item).bottom() > rect(newest).bottom()))
                    newest = item;
            }
            return newest && rect(newest).bottom() <= rect(list).bottom() + 1;
        };
        f.harness.waitUntil(newestInView);
        expectNewestSeen("in the game");

        QMetaObject::invokeMethod(game, "resign");
        ASSERT_TRUE(game->property("isGameOver").toBool());
        ASSERT_TRUE(f.harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }));
        ASSERT_TRUE(f.harness.waitUntil([&] { return resultCardIn(f.harness); }));
        QQuickItem* headline = f.shown("resultHeadline");
        ASSERT_NE(headline, nullptr);
        EXPECT_TRUE(seen(headline)) << "the result card's title";
        EXPECT_TRUE(seen(board));
        for (QQuickItem* item : f.harness.items()) {
            if (item->objectName() == "tileTitle" && item->isVisible())
                EXPECT_FALSE(item->property("truncated").toBool()) << qPrintable(item->property("text").toString());
        }

        QMetaObject::invokeMethod(game, "dismissGameOverModal");
        f.harness.waitUntil([&] {
            QQuickItem* coach = f.shown("coachPanel");
            return !f.shown("resultModal") && f.shown("gameOverCard") && coach && seen(coach) && newestInView();
        });
        QQuickItem* coach = f.shown("coachPanel");
        ASSERT_NE(coach, nullptr);
        ASSERT_NE(f.shown("gameOverCard"), nullptr);
        EXPECT_TRUE(seen(coach)) << "column " << rect(column).top() << "-" << rect(column).bottom() << ", coach "
                                 << rect(coach).top() << "-" << rect(coach).bottom();
        EXPECT_LE(rect(column).bottom(), size.height());
        expectNewestSeen("after the game");
        f.harness.checkWarnings();
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// The wide layout's move list keeps the mating move in sight when the game-over card comes in
// above it and takes its height.
TEST(PlayViewTest, TheMateStaysInSightInTheWideMoveList)
{
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        ShellFixture f(size);
        f.shell->startLocalGame(-1, 0);
        f.harness.settle(60);
        QQuickItem* board = f.harness.findItem("gameBoard");
        ASSERT_NE(board, nullptr);
        // Some quiet moves first, so the list has rows to scroll, then the quickest mate.
        constexpr int a2 = 8, a3 = 16, a4 = 24, a7 = 48, a6 = 40, a5 = 32, h2 = 15, h3 = 23, h7 = 55, h6 = 47,
                      b2 = 9, b3 = 17, b7 = 49, b6 = 41, f2 = 13, f3 = 21, d8 = 59;
        const std::vector<std::pair<int, int>> moves = {{a2, a3}, {a7, a6}, {a3, a4}, {a6, a5}, {h2, h3}, {h7, h6},
                                                        {b2, b3}, {b7, b6}, {f2, f3}, {e7, e5}, {g2, g4}, {d8, h4}};
        for (const auto& [from, to] : moves) {
            const int before = f.moves();
            f.harness.tapSquare(board, from);
            f.harness.tapSquare(board, to);
            ASSERT_TRUE(f.harness.waitUntil([&] { return f.moves() == before + 1; })) << from << "-" << to;
        }
        QObject* game = f.game();
        ASSERT_TRUE(game->property("isGameOver").toBool());
        QMetaObject::invokeMethod(game, "dismissGameOverModal");
        // The card comes in and the list scrolls to the mate; wait for both before measuring.
        const auto lastRowOf = [](QQuickItem* list) {
            QQuickItem* last = nullptr;
            for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
                if (row->isVisible() && (!last || row->y() > last->y()))
                    last = row;
            }
            return last;
        };
        f.harness.waitUntil([&] {
            QQuickItem* list = f.shown("moveList");
            QQuickItem* last = list ? lastRowOf(list) : nullptr;
            return !f.shown("resultModal") && f.shown("gameOverCard") && last
                   && list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                          .contains(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())));
        });
        ASSERT_NE(f.shown("gameOverCard"), nullptr);
        QQuickItem* list = f.shown("moveList");
        ASSERT_NE(list, nullptr);
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QQuickItem* last = nullptr;
        for (QQuickItem* row : content->childItems()) {
            if (row->isVisible() && (!last || row->y() > last->y()))
                last = row;
        }
        ASSERT_NE(last, nullptr);
        const QRectF lastRow = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        EXPECT_TRUE(view.contains(lastRow)) << "list " << view.top() << "-" << view.bottom() << ", mate row "
                                            << lastRow.top() << "-" << lastRow.bottom();
        EXPECT_LE(view.bottom(), size.height());
        f.harness.checkWarnings();
    }
}

TEST(PlayViewTest, BotPickerListsEveryLevel)
{
    ShellFixture f(QSize(700, 900));
    f.shell->select(QStringLiteral("play"));
    f.harness.settle(60);
    f.harness.clickNamed("tile-bots");
    for (const BotLevel& level : BotLevel::all())
        EXPECT_NE(f.harness.findItem("level-" + level.id), nullptr) << level.id.toStdString();
    // A level tapped but not started is not kept as chosen.
    auto* picker = f.harness.findItem("botPicker")->property("picker").value<QObject*>();
    const QString stored = picker->property("levelId").toString();
    f.harness.clickNamed("level-" + BotLevel::all().back().id);
    ASSERT_NE(picker->property("levelId").toString(), stored);
    f.harness.clickNamed("closeBotPicker");
    f.harness.clickNamed("tile-bots");
    EXPECT_EQ(picker->property("levelId").toString(), stored);
    f.harness.clickNamed("closeBotPicker");
    f.harness.clickNamed("tile-friend");
    f.harness.clickNamed("signInLocal");
    EXPECT_EQ(f.shell->mainContentRaw(), "localGame");
    f.harness.checkWarnings();
}

// The clock of the side to move is green and turns red at once when it falls under 20 seconds; the
// standing clock stays plain. Passing the move eases both clocks into their new colours.
TEST(PlayViewTest, ClockColoursFollowTheRunningSideAndLowTime)
{
    ShellFixture f(QSize(1440, 900));
    f.shell->startLocalGame(5, 0);
    f.harness.settle(60);
    QObject* game = f.game();
    ASSERT_NE(game, nullptr);
    QQmlComponent tokens(&f.harness.engine());
    tokens.setData("import QtQuick\nimport Tolvera.Design as DS\nQtObject { property var palette: DS.Palette }\n", QUrl());
    const std::unique_ptr<QObject> holder(tokens.create());
    ASSERT_NE(holder, nullptr) << qPrintable(tokens.errorString());
    auto* palette = holder->property("palette").value<QObject*>();
    ASSERT_NE(palette, nullptr);
    const auto token = [&](const char* name) { return palette->property(name).value<QColor>(); };
    const auto fill = [&](int side) { return f.harness.findItem("clock-" + QString::number(side))->property("color").value<QColor>(); };
    const auto ink = [&](int side) { return f.harness.findItem("clockText-" + QString::number(side))->property("color").value<QColor>(); };
    QQuickItem* board = f.harness.findItem("gameBoard");
    f.harness.dragSquares(board, e2, e4);
    f.harness.dragSquares(board, e7, e5);
    f.harness.waitUntil([&] { return fill(0) == token("accent") && ink(0) == token("forest"); });
    auto* clock = game->property("clock").value<GameClock*>();
    ASSERT_EQ(clock->property("running").toInt(), 0);
    EXPECT_EQ(fill(0), token("accent"));
    EXPECT_EQ(ink(0), token("forest"));
    EXPECT_EQ(fill(1), token("surface"));
    EXPECT_EQ(ink(1), token("textPrimary"));

    // Under 20 seconds: red in the same instant, no easing.
    clock->adjust(PieceColor::white, 19.9 - clock->white());
    EXPECT_EQ(fill(0), token("danger"));
    EXPECT_EQ(ink(0), QColor(Qt::white));
    EXPECT_EQ(clock->text(0), QStringLiteral("0:19.9"));

    // White moves: its clock stands and Black's runs, both eased.
    f.harness.dragSquares(board, g2, g4);
    ASSERT_EQ(clock->property("running").toInt(), 1);
    EXPECT_NE(fill(1), token("accent")) << "the switch eases";
    f.harness.waitUntil([&] { return fill(0) == token("surface") && fill(1) == token("accent"); });
    EXPECT_EQ(fill(0), token("surface"));
    EXPECT_EQ(ink(0), token("textPrimary"));
    EXPECT_EQ(fill(1), token("accent"));
    EXPECT_EQ(ink(1), token("forest"));
    f.harness.checkWarnings();
}

// The new-game and play-again labels keep their full size in every language, on a wide board and on
// the narrowest compact one: a title too long for half the row (Russian "Новая партия 10 мин")
// stacks the two buttons instead of shrinking or cutting either label.
TEST(PlayViewTest, ResultCardChoicesKeepTheirLabelSizeInEveryLanguage)
{
    Settings settings;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
        setCurrentAppLanguage(settings, language);
        for (const int side : {600, 340, 290}) {
            ViewHarness harness(QSize(side, side));
            QQuickItem* modal = harness.loadType(
                QStringLiteral("Tolvera.Design"), QStringLiteral("GameResultModal"),
                {{QStringLiteral("open"), true}, {QStringLiteral("title"), qtr("Durang")},
                 {QStringLiteral("timeLabel"), qtr("{0} daq", QStringLiteral("10"))}});
            ASSERT_NE(modal, nullptr);
            ASSERT_TRUE(harness.waitUntil([&] { return resultCardIn(harness); }));
            const QString where = qstr(rawValue(language)) + QStringLiteral(" at ") + QString::number(side);
            QQuickItem* newGame = harness.findItem("newGameButton");
            QQuickItem* rematch = harness.findItem("rematchButton");
            QQuickItem* choices = harness.findItem("resultChoices");
            int labels = 0;
            for (const char* name : {"newGameButtonLabel", "rematchButtonLabel"}) {
                QQuickItem* label = harness.findItem(name);
                ASSERT_NE(label, nullptr) << name;
                ++labels;
                EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 15) << name << " " << qPrintable(where);
                EXPECT_FALSE(label->property("truncated").toBool()) << name << " " << qPrintable(where);
                EXPECT_LE(label->property("implicitWidth").toDouble(), label->width()) << name << " " << qPrintable(where);
            }
            EXPECT_EQ(labels, 2);
            // Equal widths: side by side in one row, or each across the card.
            EXPECT_DOUBLE_EQ(newGame->width(), rematch->width()) << qPrintable(where);
            if (newGame->y() == rematch->y()) {
                EXPECT_NEAR(newGame->width() * 2 + 10, choices->width(), 0.5) << qPrintable(where);
            } else {
                EXPECT_DOUBLE_EQ(newGame->width(), choices->width()) << qPrintable(where);
            }
            if (language == AppLanguage::ru) {
                EXPECT_GT(rematch->y(), newGame->y()) << "the long Russian title stacks, " << qPrintable(where);
            }
            if (language == AppLanguage::en) {
                EXPECT_EQ(rematch->y(), newGame->y()) << "short titles share a row, " << qPrintable(where);
            }
            harness.checkWarnings();
        }
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// The game-over card beside or under the board keeps its choices' titles whole: side by side
// where both fit, else one above the other.
TEST(PlayViewTest, GameOverCardChoicesKeepTheirWholeTitles)
{
    Settings settings;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
        setCurrentAppLanguage(settings, language);
        for (const QSize size : {QSize(1000, 700), QSize(400, 520)}) {
            ShellFixture f(size);
            ASSERT_NE(f.shell, nullptr);
            QMetaObject::invokeMethod(test::resignedLocalGame(*f.shell, f.harness), "dismissGameOverModal");
            ASSERT_TRUE(f.harness.waitUntil([&] { return f.shown("cardReview") && f.shown("cardRematch"); }));
            const QString where = qstr(rawValue(language)) + QStringLiteral(" at %1 x %2").arg(size.width()).arg(size.height());
            int titles = 0;
            for (const char* name : {"cardReview", "cardRematch"}) {
                const std::function<void(QQuickItem*)> check = [&](QQuickItem* item) {
                    for (QQuickItem* child : item->childItems()) {
                        if (child->inherits("QQuickText") && child->isVisible() && !child->property("text").toString().isEmpty()) {
                            ++titles;
                            EXPECT_FALSE(child->property("truncated").toBool()) << name << " " << qPrintable(where);
                        }
                        check(child);
                    }
                };
                check(f.shown(name));
            }
            EXPECT_EQ(titles, 2) << qPrintable(where);
            f.harness.checkWarnings();
        }
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// The card carries the online game's league result for its host, but nothing it shows depends on
// it: counted, promoted or not counted, the card reads as one without a league result.
TEST(PlayViewTest, ResultCardShowsNothingOfTheLeagueResult)
{
    const auto shownTexts = [](const QVariantMap& league) {
        ViewHarness harness(QSize(600, 600));
        QQuickItem* modal = harness.loadType(QStringLiteral("Tolvera.Design"), QStringLiteral("GameResultModal"),
                                             {{QStringLiteral("open"), true}, {QStringLiteral("title"), qtr("Durang")},
                                              {QStringLiteral("league"), league}});
        EXPECT_NE(modal, nullptr);
        EXPECT_TRUE(harness.waitUntil([&] { return resultCardIn(harness); }));
        QStringList texts;
        for (QQuickItem* item : harness.items()) {
            if (item->isVisible() && item->property("text").isValid())
                texts << item->property("text").toString();
        }
        harness.checkWarnings();
        return texts.join(u" | ").toStdString();
    };
    const std::string without = shownTexts({});
    for (const auto& [counted, promoted] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, false}}) {
        EXPECT_EQ(shownTexts({{QStringLiteral("counted"), counted}, {QStringLiteral("promoted"), promoted},
                              {QStringLiteral("skipped"), !counted}, {QStringLiteral("tier"), 2}}),
                  without) << counted << promoted;
    }
}

// While the quick review works, a count reads as loading, never as a "0" it does not show; once
// the review is done, the class and its count are heard together.
TEST(PlayViewTest, ResultCardCountsReadAsLoadingUntilTheReviewEnds)
{
    ViewHarness harness(QSize(600, 600));
    const QVariantList stats{QVariantMap{{QStringLiteral("classification"), QStringLiteral("best")}, {QStringLiteral("count"), 0}}};
    QQuickItem* modal = harness.loadType(QStringLiteral("Tolvera.Design"), QStringLiteral("GameResultModal"),
                                         {{QStringLiteral("open"), true}, {QStringLiteral("title"), qtr("Durang")},
                                          {QStringLiteral("statItems"), stats}, {QStringLiteral("isReviewing"), true}});
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(harness.waitUntil([&] { return resultCardIn(harness); }));
    QQuickItem* title = harness.findItem(QStringLiteral("tileTitle"));
    ASSERT_NE(title, nullptr);
    const auto heard = [&] {
        (void)harness.accessibleTree();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(harness.findItem(QStringLiteral("resultTile-best")));
        return element ? element->text(QAccessible::Name) : QString();
    };
    const QString classTitle = title->property("text").toString();
    EXPECT_EQ(heard(), classTitle + QStringLiteral(": ") + qtr("Yuklanmoqda"));
    EXPECT_TRUE(harness.accessibleTree().filter(QStringLiteral("\"0\"")).isEmpty()) << "no count is heard before it is known";
    modal->setProperty("isReviewing", false);
    EXPECT_TRUE(harness.waitUntil([&] { return heard() == classTitle + QStringLiteral(": 0"); })) << heard().toStdString();
    harness.checkWarnings();
}

// The card leaves as it came, scaling down while it fades, unless motion is reduced: then it goes
// at once.
TEST(PlayViewTest, ResultCardLeavesWithItsTransitionUnlessMotionIsReduced)
{
    struct MotionBack {
        ~MotionBack() { DesktopPortal::shared().overrideReducedMotion(std::nullopt); }
    } motionBack;
    for (const bool reduced : {false, true}) {
        DesktopPortal::shared().overrideReducedMotion(reduced);
        ViewHarness harness(QSize(600, 600));
        QQuickItem* modal = harness.loadType(QStringLiteral("Tolvera.Design"), QStringLiteral("GameResultModal"),
                                             {{QStringLiteral("open"), true}, {QStringLiteral("title"), qtr("Durang")}});
        ASSERT_NE(modal, nullptr);
        harness.waitUntil([&] { return resultCardIn(harness); });
        EXPECT_DOUBLE_EQ(modal->opacity(), 1.0);
        modal->setProperty("open", false);
        EXPECT_EQ(modal->isVisible(), !reduced) << reduced;
        EXPECT_FALSE(modal->isEnabled());
        EXPECT_TRUE(harness.waitUntil([&] { return !modal->isVisible(); })) << reduced;
        modal->setProperty("open", true);
        EXPECT_TRUE(modal->isVisible());
        harness.waitUntil([&] { return resultCardIn(harness); });
        EXPECT_DOUBLE_EQ(modal->opacity(), 1.0);
    }
}
