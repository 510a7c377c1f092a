/*
 * Loads the review screen and the shell from QML into a test window and checks what a player would
 * see, click and reach with the keyboard. Most tests place a real controller over the fake source
 * and a virtual clock, load ReviewScreen with it, answer the review and let the window settle
 * before looking. The last two go through AppServices and the shell instead, and the final one
 * waits for real engine analysis. Items are found by their object names, so renaming one in QML
 * breaks the tests here. Settings, language and the motion override outlive a test, which is why
 * several of them put a value back at the end.
 */
#include "app/design/appearance_mode.h"
#include "app/history/game_history.h"
#include "app/history/saved_game.h"
#include "app/review/game_review_controller.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "board/board_themes.h"
#include "board/theme_settings.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "review_test_support.h"
#include "support/guest_shell.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"
#include "support/virtual_clock.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Statically linked QML plugins have to be named like this; otherwise the linker may leave them
// out and the import of Tolvera.App fails at run time.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;

// The shell is shown to a player who chose to go on as a guest.
[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);
using tolvera::test::ViewHarness;

namespace {

// The user has Black here, so Bobur's row is below the board, the board is turned, and practice
// covers Black's mistakes.
ReviewRequest fixtureRequest()
{
    return ReviewRequest::make(test::fixtureGame(), PlayerSummary(QStringLiteral("Aziz"), 1500),
                               PlayerSummary(QStringLiteral("Bobur"), 1450), PieceColor::black,
                               ReviewRequest::Origin::played, QStringLiteral("Bot"));
}

// A missing item and a hidden one both give false. isVisible also takes the parents into account,
// so an item inside a hidden card counts as hidden.
bool visibleItem(ViewHarness& harness, const QString& name)
{
    QQuickItem* item = harness.findItem(name);
    return item && item->isVisible();
}

// Clicks the middle of a named item, after scrolling it into view if it sits in a scrolling area.
// The assertions return from this helper only, so a missing button fails the test but does not end
// it.
void clickItem(ViewHarness& harness, const QString& name)
{
    QQuickItem* item = harness.findItem(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    ASSERT_TRUE(item->isVisible()) << name.toStdString();
    // Climbs to the nearest Flickable and stops there; areas further out are not scrolled.
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        const double y = item->mapToItem(content, QPointF(0, 0)).y();
        const double maxY = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
        // Aims to put the item a third of the way down, within the range that can be scrolled.
        // With y = 900, a height of 600 and 1200 of content, 900 - 200 = 700 is cut to the limit
        // of 600.
        up->setProperty("contentY", std::clamp(y - up->height() / 3, 0.0, maxY));
        harness.settle(30);
        break;
    }
    // The point is in the item's own coordinates, so the scrolling just done needs no correction.
    harness.click(QPointF(item->width() / 2, item->height() / 2), item);
    harness.settle(60);
}

void key(ViewHarness& harness, Qt::Key k)
{
    QTest::keyClick(&harness.window(), k);
    harness.settle(30);
}

// Waits in real time, for work that no virtual clock controls. The condition is asked once more at
// the end, so one that comes true in the last slice still counts.
bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The date is fixed and so the same for every record. The order of a list made from these
// therefore comes from the order in which they were recorded.
SavedGame savedGame(const char* white, const char* black, const char* result, std::optional<bool> userIsWhite)
{
    return SavedGame::make(test::fixtureGame(), QString::fromLatin1(white), QString::fromLatin1(black), 1500, 1400,
                           QString::fromLatin1(result), QStringLiteral("Bot"),
                           QDateTime(QDate(2025, 3, 5), QTime(14, 30)), userIsWhite);
}

} // namespace

// The screen over a scripted review: loading with its progress, then the review's cards, the
// navigation by buttons and keys, and the practice of a mistake, wide and compact, light and dark.
TEST(ReviewViewTest, ScriptedReviewWideAndCompactInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        // The two widths lie on either side of 720, below which the screen is compact.
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            Settings settings;
            // Stored before the screen is loaded, so the screen comes up in this mode.
            storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(mode)));
            test::FakeReviewSource source;
            test::VirtualClock clock;
            // Source, clock and controller are declared before the harness and so destroyed after
            // it: the screen is gone before the objects it points to.
            GameReviewController controller(fixtureRequest(), std::nullopt, &source, clock, [](SoundEffect, double) {});
            ViewHarness harness(size);
            QQuickItem* screen = harness.load("import Tolvera.App\nReviewScreen {}\n",
                                              {{"controller", QVariant::fromValue(&controller)}});
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->property("compact").toBool(), size.width() < 720);
            EXPECT_EQ(source.reviews, 1) << "the screen starts the review when shown";
            // The fake does not announce a new progress by itself, so the signal is emitted by
            // hand.
            source.progress = 0.4;
            emit source.reviewProgressChanged();
            harness.settle();
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewProgress")));
            EXPECT_FALSE(visibleItem(harness, QStringLiteral("reviewGraph")));
            // The user played Black: White's row above the board, Black's below; no accuracy yet.
            QQuickItem* white = harness.findItem(QStringLiteral("reviewPlayer-0"));
            QQuickItem* black = harness.findItem(QStringLiteral("reviewPlayer-1"));
            ASSERT_TRUE(white && black);
            // Compared in scene coordinates, since the rows and the board need not share a parent.
            EXPECT_LT(white->mapToScene({0, 0}).y(), harness.findItem(QStringLiteral("reviewBoard"))->mapToScene({0, 0}).y());
            EXPECT_GT(black->mapToScene({0, 0}).y(), white->mapToScene({0, 0}).y());
            EXPECT_EQ(harness.findItem(QStringLiteral("reviewPlayerName-0"))->property("text").toString(), "Aziz");
            EXPECT_EQ(harness.findItem(QStringLiteral("reviewPlayerRating-1"))->property("text").toString(), "(1450)");
            EXPECT_FALSE(visibleItem(harness, QStringLiteral("reviewAccuracy-0")));

            source.answerReview(test::fixtureReview());
            harness.settle();
            ASSERT_TRUE(controller.isReviewed());
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewGraphArea")));
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewStatistics")));
            // The rating and a phase's grade say whose they are.
            (void)harness.accessibleTree();
            for (const char* cell : {"reviewRating-0", "reviewPhaseCell-0-0"}) {
                QAccessibleInterface* element = QAccessible::queryAccessibleInterface(harness.findItem(QString::fromLatin1(cell)));
                ASSERT_NE(element, nullptr) << cell;
                EXPECT_TRUE(element->text(QAccessible::Name).startsWith(QStringLiteral("Aziz: "))) << cell;
            }
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewBoardBadge")));
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewAccuracy-0")));
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewAccuracy-1")));
            // The arrival of the review leaves the ply alone: the screen still shows the last
            // move.
            EXPECT_EQ(controller.ply(), 10);
            if (size.width() >= 720) {
                // The 380-point side column keeps to the right margin; the board column is centred
                // in the rest.
                QQuickItem* side = harness.findItem(QStringLiteral("reviewSideColumn"));
                QQuickItem* board = harness.findItem(QStringLiteral("reviewBoardColumn"));
                // The margin is 24, so at 1440 the side column ends at 1416. What is left for the
                // board is 1440 - 48 - 24 - 380 = 988, and its centre lies at 24 + 494 = 518.
                EXPECT_DOUBLE_EQ(side->mapToScene({side->width(), 0}).x(), size.width() - 24);
                EXPECT_DOUBLE_EQ(board->mapToScene({board->width() / 2, 0}).x(), 24 + (size.width() - 48 - 24 - 380) / 2.0);
            } else {
                // The compact rows are as tall as the avatar, not framed to 52.
                EXPECT_DOUBLE_EQ(white->height(), 40);
            }

            // From here on each check builds on the ply left by the one before.
            clickItem(harness, QStringLiteral("reviewStart"));
            EXPECT_EQ(controller.ply(), -1);
            clickItem(harness, QStringLiteral("reviewForward"));
            EXPECT_EQ(controller.ply(), 0);
            // Key presses go to the item with the focus, which the clicks above may have moved to
            // a button.
            screen->forceActiveFocus();
            key(harness, Qt::Key_Right);
            EXPECT_EQ(controller.ply(), 1);
            key(harness, Qt::Key_Left);
            EXPECT_EQ(controller.ply(), 0);
            key(harness, Qt::Key_End);
            EXPECT_EQ(controller.ply(), 10);
            key(harness, Qt::Key_Home);
            EXPECT_EQ(controller.ply(), -1);
            // The search starts at -1 after Home and passes the three book moves.
            clickItem(harness, QStringLiteral("reviewKeyMoment"));
            EXPECT_EQ(controller.ply(), 3) << "the first key moment is Black's mistake";

            // Taken before the turn: the rows follow the user's side, while flipBoard turns only
            // the board.
            const double blackRowY = black->mapToScene({0, 0}).y();
            controller.flipBoard();
            harness.settle();
            EXPECT_EQ(black->mapToScene({0, 0}).y(), blackRowY) << "the rows stay when the board turns";
            // Turned back, so the practice below starts from the usual orientation.
            controller.flipBoard();

            // Black has mistakes on record at plies 3 and 5, so there is something to practise.
            clickItem(harness, QStringLiteral("reviewRetry"));
            EXPECT_EQ(controller.practiceStatus(), GameReviewController::PracticeStatus::asking);
            EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewPractice")));
            EXPECT_FALSE(visibleItem(harness, QStringLiteral("reviewKeyMoment"))) << "no navigation while practising";
            clickItem(harness, QStringLiteral("reviewReveal"));
            EXPECT_EQ(controller.practiceStatus(), GameReviewController::PracticeStatus::revealed);
            // The arrow is that of the best move, shown once the solution has been revealed.
            EXPECT_EQ(controller.arrows().size(), 1);
            harness.checkWarnings();
        }
    }
}

// The review board wears the stored board and pieces, and takes a new choice made while it shows.
TEST(ReviewViewTest, TheBoardFollowsTheStoredLook)
{
    // The test writes the choice through its own ThemeSettings and the screen reads it on its own,
    // so what they share is the stored value.
    Settings settings;
    ThemeSettings themes(settings);
    const std::vector<BoardTheme>& boards = BoardTheme::all();
    const std::vector<PieceTheme>& sets = PieceTheme::all();
    // Entries 1 and 2 are used below, so three of each are needed.
    ASSERT_GE(boards.size(), 3);
    ASSERT_GE(sets.size(), 3);
    themes.setBoardTheme(boards[2]);
    themes.setPieceTheme(sets[2]);

    test::FakeReviewSource source;
    test::VirtualClock clock;
    GameReviewController controller(fixtureRequest(), std::nullopt, &source, clock, [](SoundEffect, double) {});
    ViewHarness harness(QSize(1440, 900));
    ASSERT_NE(harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}}),
              nullptr);
    QQuickItem* board = harness.findItem(QStringLiteral("reviewBoard"));
    ASSERT_NE(board, nullptr);
    // Reads the board's properties anew at each call, so the same lambda serves before and after
    // the change.
    const auto shown = [&] {
        return std::pair(board->property("theme").value<BoardTheme>().id, board->property("pieceTheme").toString());
    };
    EXPECT_EQ(shown(), std::pair(boards[2].id, sets[2].id));

    // The screen stays loaded, so this passes only if the board hears of the change and does not
    // just read the setting at the start.
    themes.setBoardTheme(boards[1]);
    themes.setPieceTheme(sets[1]);
    harness.settle();
    EXPECT_EQ(shown(), std::pair(boards[1].id, sets[1].id));
    // The choice is stored and would outlast this test; later ones find emerald and smooth.
    themes.setBoardTheme(BoardTheme::emerald());
    themes.setPieceTheme(PieceTheme::smooth());
    harness.checkWarnings();
}

// The move list is one Tab stop, at the shown move; the arrows walk its cells without showing them
// and Return or Space shows the move under the ring. Each cell reads as its number and move.
TEST(ReviewViewTest, TheMoveListWorksFromTheKeyboard)
{
    test::FakeReviewSource source;
    test::VirtualClock clock;
    GameReviewController controller(fixtureRequest(), std::nullopt, &source, clock, [](SoundEffect, double) {});
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* screen = harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}});
    ASSERT_NE(screen, nullptr);
    source.answerReview(test::fixtureReview());
    harness.settle();
    // Moves off the last ply, so that the Tab stop can be seen to follow the shown move and not
    // the end of the list.
    controller.goToPly(4);
    harness.settle();
    screen->forceActiveFocus();
    const auto focusedName = [&] {
        QQuickItem* focused = harness.window().activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    // The number of stops before the list is not fixed, so Tab is pressed until a cell has the
    // focus. The limit ends the search if none ever gets it.
    for (int i = 0; i < 60 && !focusedName().startsWith(u"reviewMove-"); ++i)
        key(harness, Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("reviewMove-4"));
    EXPECT_TRUE(harness.window().activeFocusItem()->property("visualFocus").toBool()) << "the ring shows";
    // Each step starts where the last one ended. Left and Right go one ply, Up and Down two, that
    // is, one row in the same column. The ply changes only at Return, Space and Enter: the ring
    // moves from 4 to 5 to 7 while 4 is still shown, and then Return shows 7.
    const struct {
        Qt::Key key;
        const char* focused;
        int ply;
    } steps[] = {{Qt::Key_Right, "reviewMove-5", 4}, {Qt::Key_Down, "reviewMove-7", 4}, {Qt::Key_Return, "reviewMove-7", 7},
                 {Qt::Key_Left, "reviewMove-6", 7}, {Qt::Key_Up, "reviewMove-4", 7}, {Qt::Key_Space, "reviewMove-4", 4},
                 {Qt::Key_Left, "reviewMove-3", 4}, {Qt::Key_Enter, "reviewMove-3", 3}};
    for (const auto& step : steps) {
        key(harness, step.key);
        EXPECT_EQ(focusedName(), QString::fromLatin1(step.focused)) << step.focused;
        EXPECT_EQ(controller.ply(), step.ply) << step.focused;
    }

    (void)harness.accessibleTree();
    const auto nameOf = [&](const char* cell) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(harness.findItem(QString::fromLatin1(cell)));
        return element ? element->text(QAccessible::Name) : QString();
    };
    // A row holds two plies, so ply 4 is the first move of row 2 and ply 3 the second move of row
    // 1. Black's number is spoken with three dots.
    const auto moves = controller.moveRows();
    EXPECT_TRUE(nameOf("reviewMove-4").startsWith(QStringLiteral("3. ") + moves[2].toMap()["first"].toMap()["san"].toString()))
        << nameOf("reviewMove-4").toStdString();
    EXPECT_TRUE(nameOf("reviewMove-3").startsWith(QStringLiteral("2... ") + moves[1].toMap()["second"].toMap()["san"].toString()))
        << nameOf("reviewMove-3").toStdString();

    key(harness, Qt::Key_Tab);
    EXPECT_FALSE(focusedName().startsWith(u"reviewMove-")) << "Tab leaves the list";
    // Coming back has to land on 3, the move last shown, although the focus was outside the list
    // in between.
    key(harness, Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("reviewMove-3")) << "and comes back at the shown move";
    harness.checkWarnings();
}

// A review that opens on the last move of a long game, wide and compact: the list shows that move,
// and Tab reaches it there, not only once the player has stepped.
TEST(ReviewViewTest, ALongGameOpensWithItsLastMoveShownAndReachableInTheList)
{
    // These 47 half-moves fill 24 rows, more than the list can show at once, so the last one is
    // visible only if the list has scrolled to it.
    const Game game = test::gameFromSan({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5",
                                         "Bb3", "d6", "c3", "O-O", "h3", "Nb8", "d4", "Nbd7", "Nbd2", "Bb7", "Bc2", "Re8",
                                         "Nf1", "Bf8", "Ng3", "g6", "a4", "c5", "d5", "c4", "Bg5", "h6", "Be3", "Nc5", "Qd2",
                                         "h5", "Bg5", "Be7", "Bxf6", "Bxf6", "Nxh5", "gxh5", "Qh6", "Bg7", "Qxh5"});
    const int last = int(game.moves().size()) - 1;
    for (const QSize size : {QSize(1366, 768), QSize(400, 520)}) {
        test::FakeReviewSource source;
        test::VirtualClock clock;
        GameReviewController controller(ReviewRequest::make(game, PlayerSummary(QStringLiteral("Aziz"), 1500),
                                                            PlayerSummary(QStringLiteral("Bobur"), 1450), PieceColor::white,
                                                            ReviewRequest::Origin::imported, {}),
                                        std::nullopt, &source, clock, [](SoundEffect, double) {});
        ViewHarness harness(size);
        QQuickItem* screen = harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}});
        ASSERT_NE(screen, nullptr);
        source.answerReview(test::plainReview(game));
        harness.settle();
        // A precondition for the rest: the controller itself must have opened on the last move, or
        // the list would rightly show another.
        ASSERT_EQ(controller.ply(), last);
        const QString shown = QStringLiteral("reviewMove-%1").arg(last);
        QQuickItem* list = harness.findItem(QStringLiteral("reviewMoveList"));
        QQuickItem* cell = harness.findItem(shown);
        // A list view creates cells only for the part near its view, so no cell at all means that
        // it never went to the end.
        ASSERT_NE(cell, nullptr) << size.width() << ": the shown move has no cell in the list";
        // The whole cell has to lie inside the list's own rectangle; being cut off at the edge
        // does not pass.
        const QRectF inList = cell->mapRectToItem(list, QRectF(0, 0, cell->width(), cell->height()));
        EXPECT_TRUE(QRectF(0, 0, list->width(), list->height()).contains(inList)) << size.width() << ": the shown move is scrolled away";
        screen->forceActiveFocus();
        QStringList stops;
        // Each stop is recorded, so a failure message can show the way the focus took instead of
        // the list.
        for (int i = 0; i < 40 && !stops.contains(shown); ++i) {
            key(harness, Qt::Key_Tab);
            if (QQuickItem* focused = harness.window().activeFocusItem())
                stops.push_back(focused->objectName());
        }
        EXPECT_TRUE(stops.contains(shown)) << size.width() << ": Tab never reaches the list; the stops: " << qPrintable(stops.join(u' '));
        harness.checkWarnings();
    }
}

// The practice card in Russian, wide and compact: its titles wrap and its action row, the close
// button included, stays inside the card.
TEST(ReviewViewTest, ThePracticeCardAndTheNavigationKeepTheirButtonsInsideInRussian)
{
    // Russian labels are used to strain the layout, down to a window 400 wide. The language goes
    // through the settings before the screens are loaded.
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::ru);
    for (const QSize size : {QSize(1440, 900), QSize(700, 900), QSize(400, 800)}) {
        test::FakeReviewSource source;
        test::VirtualClock clock;
        GameReviewController controller(fixtureRequest(), std::nullopt, &source, clock, [](SoundEffect, double) {});
        ViewHarness harness(size);
        ASSERT_NE(harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}}),
                  nullptr);
        source.answerReview(test::fixtureReview());
        harness.settle();
        // The key-moment button keeps its long label; the step buttons give way beside it.
        for (QQuickItem* item : harness.items()) {
            if (item->objectName() != QLatin1String("reviewKeyMoment") || !item->isVisible())
                continue;
            // Two parents up is the column the button must fit in. The check depends on that
            // nesting in the QML.
            QQuickItem* column = item->parentItem()->parentItem();
            // Measured in the column's coordinates, with half a pixel allowed for fractional
            // positions.
            const QRectF box = item->mapRectToItem(column, QRectF(0, 0, item->width(), item->height()));
            EXPECT_LE(box.right(), column->width() + 0.5) << "key moment at " << size.width();
        }
        controller.beginPractice();
        harness.settle();
        QQuickItem* card = harness.findItem(QStringLiteral("reviewPractice"));
        ASSERT_TRUE(card && card->isVisible());
        for (const char* name : {"reviewReveal", "reviewSkip", "reviewClosePractice", "reviewPracticeTitle",
                                 "reviewPracticeStatus", "reviewPracticeCounter"}) {
            QQuickItem* item = harness.findItem(QString::fromLatin1(name));
            ASSERT_TRUE(item && item->isVisible()) << name;
            const QRectF box = item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(box.left(), -0.5) << name << " at " << size.width();
            EXPECT_LE(box.right(), card->width() + 0.5) << name << " at " << size.width();
            // A button squeezed to no width would pass both edge checks above.
            EXPECT_GT(box.width(), 0) << name;
        }
        // Revealing the solution brings in another button, which has to fit as well.
        controller.revealSolution();
        harness.settle();
        QQuickItem* next = harness.findItem(QStringLiteral("reviewNextRetry"));
        ASSERT_TRUE(next && next->isVisible());
        EXPECT_LE(next->mapRectToItem(card, QRectF(0, 0, next->width(), next->height())).right(), card->width() + 0.5);
        harness.checkWarnings();
    }
    // The language is stored, so it is set back for the tests that follow.
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// The shown move's squares carry its class colour at two strengths; a brilliant move bursts on its
// square with rings and particles, also when the review arrives on it; reduced motion stills it.
TEST(ReviewViewTest, ABrilliantMoveIsCelebratedOnItsSquare)
{
    // Run once with motion and once with it reduced. The second run expects the same class on the
    // burst but no showing, rings or particles.
    for (const bool reduced : {false, true}) {
        Settings settings;
        // The portal object is shared by the whole process, so the override lasts until it is
        // taken off at the end of the loop.
        DesktopPortal::shared().overrideReducedMotion(reduced);
        test::FakeReviewSource source;
        test::VirtualClock clock;
        // Opens at ply 8, the brilliant move, so the arrival of the review alone has to set off
        // the burst, with no navigation.
        GameReviewController controller(fixtureRequest(), 8, &source, clock, [](SoundEffect, double) {});
        ViewHarness harness(QSize(1440, 900));
        ASSERT_NE(harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}}),
                  nullptr);
        QQuickItem* burst = harness.findItem(QStringLiteral("reviewMoveCelebration"));
        ASSERT_NE(burst, nullptr);
        EXPECT_FALSE(burst->isVisible()) << "nothing before the review";
        // The burst lasts 1.24 s, less than a loaded machine may take to settle the screen, so
        // its showing is recorded as it happens.
        bool burstShown = false;
        QObject::connect(burst, &QQuickItem::visibleChanged, burst, [&] { burstShown = burstShown || burst->isVisible(); });
        source.answerReview(test::fixtureReview()); // arrives on Qxe5+, brilliant
        // With reduced motion the burst never becomes visible, so only its class can be waited
        // for.
        harness.waitUntil([&] {
            return burst->property("classification").toString() == QStringLiteral("brilliant") && (reduced || burstShown);
        });
        EXPECT_EQ(burst->property("classification").toString(), QStringLiteral("brilliant"));
        EXPECT_EQ(burstShown, !reduced);
        int rings = 0;
        int particles = 0;
        for (QQuickItem* item : harness.items()) {
            // A true comparison adds one, so these are plain counts by name.
            rings += item->objectName() == QStringLiteral("celebrationRing");
            particles += item->objectName() == QStringLiteral("celebrationParticle");
        }
        EXPECT_EQ(rings, reduced ? 0 : 3);
        EXPECT_EQ(particles, reduced ? 0 : 16);
        // Centred on e5 (the user plays Black, so the board is turned).
        QQuickItem* board = harness.findItem(QStringLiteral("reviewBoard"));
        // Both points are brought into the board's coordinates before they are compared; the
        // square's point comes in scene coordinates.
        const QPointF centre = burst->mapToItem(board, QPointF(burst->width() / 2, burst->height() / 2));
        const QPointF e5 = board->mapFromScene(ViewHarness::squarePoint(board, Square::fromName("e5")->index()));
        EXPECT_NEAR(centre.x(), e5.x(), 1.0);
        EXPECT_NEAR(centre.y(), e5.y(), 1.0);
        EXPECT_EQ(board->property("moveHighlightColor").value<QColor>().alphaF(), controller.moveHighlight().alphaF());
        // A colour stores its alpha in limited steps, so it is compared with a tolerance.
        EXPECT_NEAR(controller.moveFromHighlight().alphaF(), 0.28, 0.01);

        // A move that is not celebrated shows no burst, and the burst has run out a moment later.
        controller.goToPly(9);
        // The miss at ply 9 is a key moment but not a celebrated class, so the class on the burst
        // is emptied.
        harness.settle(60);
        EXPECT_EQ(burst->property("classification").toString(), QString());
        if (!reduced) {
            // Going back sets the burst off anew, and this time its end is waited for.
            controller.goToPly(8);
            EXPECT_TRUE(harness.waitUntil([&] { return !burst->isVisible(); })) << "the burst ends";
        }
        // An empty override hands the decision back to the desktop.
        DesktopPortal::shared().overrideReducedMotion(std::nullopt);
        harness.checkWarnings();
    }
}

// The reason is set on the source before the failure. The failed card must take the place of the
// progress, not stand next to it.
TEST(ReviewViewTest, FailedReviewShowsTheReason)
{
    test::FakeReviewSource source;
    source.reason = QStringLiteral("no engine");
    test::VirtualClock clock;
    GameReviewController controller(fixtureRequest(), std::nullopt, &source, clock, [](SoundEffect, double) {});
    ViewHarness harness(QSize(1440, 900));
    ASSERT_NE(harness.load("import Tolvera.App\nReviewScreen {}\n", {{"controller", QVariant::fromValue(&controller)}}),
              nullptr);
    source.answerReview(std::nullopt);
    harness.settle();
    EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewFailed")));
    EXPECT_FALSE(visibleItem(harness, QStringLiteral("reviewProgress")));
}

// The saved-games list of the shell: empty, then full from a history file; a tap on a row opens its
// review through the shell and closing it goes back.
TEST(ReviewViewTest, HistoryListEmptyAndFullOpensAReview)
{
    // The folder is removed together with this object, so the history never touches a player's own
    // file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.json"));
    for (const bool full : {false, true}) {
        if (full) {
            // The block ends the life of this writer before the services open the same file below.
            GameHistory history(file);
            history.record(savedGame("Aziz", "Bot", "1-0", true));
            history.record(savedGame("Oq", "Qora", "*", std::nullopt));
        }
        // Installs the services anew for each round, so the second one reads the file as it now
        // stands.
        AppServices::install(std::make_unique<Settings>(), file);
        ASSERT_EQ(AppServices::history().count(), full ? 2 : 0);
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        shell->openHistory();
        harness.settle();
        EXPECT_TRUE(visibleItem(harness, QStringLiteral("historyList")));
        EXPECT_EQ(visibleItem(harness, QStringLiteral("historyEmpty")), !full);
        // An empty list has no row to tap.
        if (!full)
            continue;
        // Both rows are on screen, newest first, and a tap on one opens its game's review.
        for (const char* name : {"historyRow0", "historyRow1"}) {
            QQuickItem* row = harness.findItem(QString::fromLatin1(name));
            ASSERT_NE(row, nullptr) << name;
            EXPECT_TRUE(row->isVisible() && row->width() > 0 && row->height() > 0) << name;
        }
        // Row 1 is the older record, the first one written, which is why White's name below has to
        // be Aziz.
        clickItem(harness, QStringLiteral("historyRow1"));
        EXPECT_EQ(shell->mainContentRaw(), QStringLiteral("review"));
        const auto request = shell->reviewRequest().value<ReviewRequest>();
        EXPECT_EQ(request.white.name, QStringLiteral("Aziz"));
        EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewScreen")));
        // Opening the screen has asked the real engine for a review, which this test does not wait
        // for.
        AppServices::engine().cancelReviews();
        clickItem(harness, QStringLiteral("reviewClose"));
        // Closing leads back to the section the review was opened from, not to an empty view.
        EXPECT_EQ(shell->mainContentRaw(), QStringLiteral("section"));
        harness.checkWarnings();
    }
}

// One real review through the shell and the engine service, served by the built-in engine.
TEST(ReviewViewTest, RealReviewWithTheBuiltInEngine)
{
    // No engine exists at this path, so the service turns to the built-in one. It is set before
    // the services are installed.
    qputenv("STOCKFISH_PATH", "/nonexistent/stockfish");
    AppServices::install(std::make_unique<Settings>());
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    // The game is imported, so the mistakes of both sides count for practice. It ends in mate at
    // ply 6, and Nf6 at ply 5 is the move that allows it.
    shell->openReview(QVariantMap{{QStringLiteral("pgn"), QStringLiteral("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0")},
                                  {QStringLiteral("origin"), QStringLiteral("imported")}});
    harness.settle();
    QQuickItem* screen = harness.findItem(QStringLiteral("reviewScreen"));
    ASSERT_NE(screen, nullptr);
    auto* controller = screen->property("controller").value<GameReviewController*>();
    ASSERT_NE(controller, nullptr);
    // Real analysis takes real time, so up to 110 seconds are allowed. A failure ends the wait
    // too, and the next line then reports its reason.
    ASSERT_TRUE(waitFor([&] { return controller->isReviewed() || controller->failed(); }, 110000));
    ASSERT_TRUE(controller->isReviewed()) << controller->unavailableReason().toStdString();
    harness.waitUntil([&] { return visibleItem(harness, QStringLiteral("reviewGraphArea")); });
    EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewGraphArea")));
    EXPECT_GT(controller->retryCount(), 0) << "Nf6 lets the mate in";

    // A step back and a practice under way outlive every rebuild of the screen: the window narrowed
    // to the compact layout and widened again, and a language switch.
    controller->goToPly(3);
    // Practice is the most delicate state to carry over: it has a board position of its own, apart
    // from the shown ply.
    controller->beginPractice();
    ASSERT_EQ(controller->practiceStatus(), GameReviewController::PracticeStatus::asking);
    const Game practised = controller->board()->game();
    Settings settings;
    // Run in this order on the one shell, so each change starts from the state the last one left.
    const std::vector<std::function<void()>> switches = {
        [&] { view->setWidth(700); },
        [&] { view->setWidth(1440); },
        [&] { setCurrentAppLanguage(settings, AppLanguage::ru); },
        [&] { setCurrentAppLanguage(settings, AppLanguage::uz); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        switches[i]();
        harness.settle(60);
        // Looked up again after each change, because the item found before may have been destroyed
        // with the old screen.
        QQuickItem* rebuilt = harness.findItem(QStringLiteral("reviewScreen"));
        ASSERT_NE(rebuilt, nullptr) << i;
        // Only the first change leaves the window narrow; the second widens it, and the languages
        // are switched at full width.
        EXPECT_EQ(rebuilt->property("compact").toBool(), i == 0) << i;
        // The same object, not an equal one: a new controller would have lost the review and the
        // practice.
        EXPECT_EQ(rebuilt->property("controller").value<GameReviewController*>(), controller) << i;
        EXPECT_EQ(controller->ply(), 3) << i;
        EXPECT_EQ(controller->practiceStatus(), GameReviewController::PracticeStatus::asking) << i;
        // The practised position is compared as a whole, since the ply and the status alone would
        // not show a board that had been reset.
        EXPECT_EQ(controller->board()->game(), practised) << i;
        EXPECT_TRUE(visibleItem(harness, QStringLiteral("reviewPractice"))) << i;
    }
    harness.checkWarnings();
}
