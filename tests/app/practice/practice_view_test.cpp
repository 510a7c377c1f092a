/*
 * Drives the puzzle trainer and lesson screens through real QML in a window, with taps, clicks and
 * keys, and checks both what is shown and what the controllers report. A test installs fresh
 * services first, then builds a ViewHarness, loads a screen and reads its controller from a
 * property of the root item. From there it follows a PuzzleSession through its phases, waiting on
 * conditions because moves and transitions take time on the event loop. Progress lives in
 * AppServices, shared by the whole process, so installing must come before seeding and before
 * loading. The tests end by checking the harness for warnings.
 */
#include "app/design/appearance_mode.h"
#include "app/practice/lesson_list_controller.h"
#include "app/practice/puzzle_trainer_controller.h"
#include "app/services/app_services.h"
#include "common/settings.h"
#include "content/curriculum.h"
#include "content/learning_progress.h"
#include "content/progress_store.h"
#include "content/puzzle_library.h"
#include "support/view_harness.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

// Statically linked QML modules register themselves through these imports. Without them the linker
// may drop the plugins, and the `import Tolvera.App` in the loaded QML would not resolve.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::ViewHarness;

namespace {
// Fresh services with the given puzzles already solved, in the given appearance.
void installServices(const QString& mode, int seededSolved = 0)
{
    // The settings are prepared in full before the install, since the move hands them over and
    // leaves this pointer empty.
    auto settings = std::make_unique<Settings>();
    // The parsed mode is dereferenced directly, so `mode` has to be a raw value that
    // appearanceModeFromRaw knows; the tests pass "light" and "dark".
    storeAppearance(*settings, *appearanceModeFromRaw(mode));
    // Progress kept under this key by an earlier run would shift the current step and the day's
    // count, so it goes before the services start.
    settings->remove(ProgressStore::key);
    AppServices::install(std::move(settings));
    // Seeding fills in the solved ids alone and merges them into the installed progress. It takes
    // puzzles from the front of the trainer list, so 5 marks trainer[0] to trainer[4] as solved
    // and step 6 becomes the current one.
    LearningProgress seeded;
    const QList<Puzzle>& trainer = PuzzleLibrary::shared().trainer;
    // The second bound keeps a request larger than the library from reading past its end; the seed
    // then covers the whole list.
    for (int i = 0; i < seededSolved && i < trainer.size(); ++i)
        seeded.solvedPuzzleIDs.insert(trainer[i].id);
    AppServices::progress().merge(seeded);
}

// The session's waits run on the app's clock: the event loop runs until the condition holds.
QByteArray trainerQml()
{
    return "import QtQuick\nimport Tolvera.App\nPuzzleTrainerScreen {}\n";
}

// The controller belongs to the screen, so the pointer is of use just as long as the harness keeps
// that screen loaded. A missing property or one of another type gives null.
PuzzleTrainerController* trainerOf(QQuickItem* screen)
{
    return screen->property("trainer").value<PuzzleTrainerController*>();
}


// Whether the item of that name is there and shown.
bool visibleNamed(const ViewHarness& harness, const char* name)
{
    // QQuickItem::isVisible also turns false when a parent is hidden, but it ignores opacity. An
    // item still fading in therefore counts as shown here.
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    return item && item->isVisible();
}

// Plays the solver's moves of the loaded puzzle by tapping the board's squares.
void solveByTaps(ViewHarness& harness, PuzzleSession& session)
{
    // The ASSERTs below leave this helper and not the test that called it. Callers therefore
    // assert the session's phase or completion afterwards, which stops the test if the taps did
    // not get through.
    QQuickItem* board = harness.findItem(QStringLiteral("puzzleBoard"));
    ASSERT_NE(board, nullptr);
    // Taps count as the solver's moves once the phase is `solving`; before that the puzzle's first
    // move, which belongs to the other side, is still to be played.
    ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solving; }));
    // Copied rather than referenced, so the move list stays put while the session advances during
    // the loop.
    const Puzzle puzzle = session.run()->puzzle();
    // The solver's moves sit at the odd indexes, with the opponent's at the even ones. For the
    // moves h7h6 g4g8 c4c3 g8g6 the loop taps g4 and g8, then g8 and g6, and leaves h7h6 and c4c3
    // to the session.
    for (std::size_t i = 1; i < puzzle.moves.size(); i += 2) {
        // Catches a move that was refused or ended the puzzle early before further taps land on a
        // board that no longer expects them.
        ASSERT_EQ(session.phase(), PuzzleSession::Phase::solving);
        harness.tapSquare(board, puzzle.moves[i].from.index());
        harness.tapSquare(board, puzzle.moves[i].to.index());
        // A promotion needs a piece as well as two squares. The choice is given straight to the
        // model, after a short settle that lets the second tap be handled first.
        if (puzzle.moves[i].promotion) {
            harness.settle(60);
            session.model()->completePromotion(int(*puzzle.moves[i].promotion));
        }
        // The opponent's reply has to be on the board before the next tap. The wait ends when no
        // step is pending or, after the last move, when the phase has left `solving`. A timeout is
        // not checked here: the phase check of the next round or the caller's own assertion
        // reports it.
        harness.waitUntil([&] { return session.phase() != PuzzleSession::Phase::solving || !session.hasPendingStep(); });
    }
}
} // namespace

// The trainer in both layouts and appearances: the path at the start and half done, then a puzzle
// solved on the board by taps and the next one given up.
TEST(PracticeViewTest, TrainerPathSolvedAndRevealedWideAndCompactInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            // Eight combinations run in all. The ones seeded with 5 check the path and stop there,
            // while the four that start from nothing go on to solve and reveal.
            for (const int seeded : {0, 5}) {
                installServices(QString::fromLatin1(mode), seeded);
                ViewHarness harness(size);
                // The same 720 limit serves the load and the expectations below: 1440 gives the
                // wide layout and 700 the compact one.
                QQuickItem* screen = harness.load(trainerQml(), {{QStringLiteral("compact"), size.width() < 720}});
                ASSERT_NE(screen, nullptr);
                PuzzleTrainerController* trainer = trainerOf(screen);
                ASSERT_NE(trainer, nullptr);
                harness.waitUntil([&] { return harness.findItem(QStringLiteral("puzzlePath")) != nullptr; });
                ASSERT_NE(harness.findItem(QStringLiteral("puzzlePath")), nullptr);
                EXPECT_EQ(harness.findItem(QStringLiteral("practiceSwitch"))->isVisible(), size.width() < 720);
                // The path's shown count may reach the seeded total some time after loading, so it
                // is waited for. The result is ignored because the expectation below prints both
                // numbers on failure.
                harness.waitUntil([&] { return trainer->path()->shownSolved() == seeded; });
                EXPECT_EQ(trainer->path()->shownSolved(), seeded);
                // The current step is numbered one above the solved count: "step-1" for an empty
                // start, "step-6" after five.
                EXPECT_NE(harness.findItem(QStringLiteral("step-") + QString::number(seeded + 1)), nullptr);
                harness.checkWarnings();
                if (seeded > 0)
                    continue;

                harness.clickNamed(QStringLiteral("startSolving"));
                EXPECT_TRUE(trainer->isSolving());
                // The reference is kept for the rest of the run. The session object stays the same
                // when the next puzzle is loaded, so its id, phase and model then describe that
                // new puzzle.
                PuzzleSession& session = *trainer->session();
                EXPECT_EQ(harness.findItem(QStringLiteral("practiceSwitch"))->isVisible(), size.width() < 720);
                // Waiting for `solving` also puts the puzzle's first move behind us. A FEN taken
                // earlier would differ from the later ones for that reason alone and not because
                // of the layout.
                ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solving; }));
                // A layout switch mid-puzzle keeps the puzzle, its position and its state.
                const QString puzzleId = session.puzzleId();
                const std::string fen = session.model()->game().position().fen();
                // The opposite layout comes first and the original last, so the remaining steps
                // run in the layout that `size` stands for. At 1440 the values are true, then
                // false.
                for (const bool compact : {size.width() >= 720, size.width() < 720}) {
                    screen->setProperty("compact", compact);
                    harness.settle(60);
                    EXPECT_TRUE(trainer->isSolving());
                    EXPECT_EQ(session.puzzleId(), puzzleId);
                    EXPECT_EQ(session.model()->game().position().fen(), fen);
                    EXPECT_EQ(session.phase(), PuzzleSession::Phase::solving);
                }
                solveByTaps(harness, session);
                ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solved; }));
                // The button and the rating change may appear after the phase has turned to
                // `solved`, so both are awaited before being checked.
                harness.waitUntil([&] { return visibleNamed(harness, "nextPuzzle") && visibleNamed(harness, "ratingChange"); });
                EXPECT_TRUE(harness.findItem(QStringLiteral("nextPuzzle"))->isVisible());
                EXPECT_TRUE(harness.findItem(QStringLiteral("ratingChange"))->isVisible());
                EXPECT_FALSE(trainer->lastChangeIsLoss());
                // Exactly 1, because the stored progress was removed and nothing was seeded in
                // this branch. The reveal further down is not part of this count.
                EXPECT_EQ(AppServices::progress().puzzlesSolvedToday(), 1);

                harness.clickNamed(QStringLiteral("nextPuzzle"));
                // The next puzzle plays its own first move too, and the reveal button is pressed
                // after that has finished.
                ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solving; }));
                harness.clickNamed(QStringLiteral("revealButton"));
                ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::revealed; }));
                harness.waitUntil([&] { return visibleNamed(harness, "solutionText"); });
                EXPECT_TRUE(harness.findItem(QStringLiteral("solutionText"))->isVisible());
                EXPECT_FALSE(harness.findItem(QStringLiteral("puzzleCredit"))->property("text").toString().isEmpty());

                harness.clickNamed(QStringLiteral("backToPath"));
                EXPECT_FALSE(trainer->isSolving());
                // Going back starts a transition. Letting it finish means that warnings raised
                // during it are seen by the check below.
                EXPECT_TRUE(harness.waitUntilAtRest());
                harness.checkWarnings();
            }
        }
    }
}

// On any window the path opens on the current step, between the tip and the stage panel, with the
// start button in view; Return starts the puzzle, and once it is solved Return brings the next.
TEST(PracticeViewTest, PathOpensOnTheCurrentStepAndReturnStartsIt)
{
    for (const QSize size : {QSize(1440, 900), QSize(1000, 640), QSize(700, 600), QSize(700, 900)}) {
        // With 14 solved the current step is 15, in the second stage, so the path has to scroll
        // past the first one. With none solved it opens at the very bottom.
        for (const int seeded : {0, 14}) {
            installServices(QStringLiteral("dark"), seeded);
            ViewHarness harness(size);
            QQuickItem* screen = harness.load(trainerQml(), {{QStringLiteral("compact"), size.width() < 720}});
            ASSERT_NE(screen, nullptr);
            PuzzleTrainerController* trainer = trainerOf(screen);
            ASSERT_NE(trainer, nullptr);
            // The path scrolls to the current step as it opens.
            harness.waitUntil([&] {
                QQuickItem* step = harness.findItem(QStringLiteral("step-") + QString::number(seeded + 1));
                QQuickItem* panel = harness.findItem(QStringLiteral("stagePanel"));
                QQuickItem* start = harness.findItem(QStringLiteral("startSolving"));
                // Three conditions must hold together: the step's top is below the window's upper
                // edge, its bottom is above the panel, and the start button lies wholly inside the
                // window. Rectangles are mapped to the scene because the items have different
                // parents.
                return step && panel && start
                    && step->mapRectToScene(QRectF(0, 0, step->width(), step->height())).top() > 0
                    && step->mapRectToScene(QRectF(0, 0, step->width(), step->height())).bottom()
                           < panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())).top()
                    && QRectF(0, 0, size.width(), size.height())
                           .contains(start->mapRectToScene(QRectF(0, 0, start->width(), start->height())));
            });
            // Looked up again once the scrolling is done, since the pointers in the wait were
            // local to it. The same geometry is then checked piece by piece, so a failure names
            // the part that is off.
            QQuickItem* step = harness.findItem(QStringLiteral("step-") + QString::number(seeded + 1));
            QQuickItem* panel = harness.findItem(QStringLiteral("stagePanel"));
            QQuickItem* start = harness.findItem(QStringLiteral("startSolving"));
            ASSERT_TRUE(step && panel && start);
            const QRectF stepRect = step->mapRectToScene(QRectF(0, 0, step->width(), step->height()));
            const QRectF panelRect = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
            const QRectF startRect = start->mapRectToScene(QRectF(0, 0, start->width(), start->height()));
            EXPECT_GT(stepRect.top(), 0) << size.width() << "x" << size.height() << " seeded " << seeded;
            EXPECT_LT(stepRect.bottom(), panelRect.top()) << size.width() << "x" << size.height() << " seeded " << seeded;
            EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(startRect));
            // The panel counts within the stage of ten: 14 solved reads "4/10" and none reads
            // "0/10".
            EXPECT_EQ(harness.findItem(QStringLiteral("stageCount"))->property("text").toString(),
                      QString::number(seeded % 10) + QStringLiteral("/10"));

            harness.checkWarnings();
            // The 640 and 600 high windows are there for the geometry alone. The two that are 900
            // high go on to play.
            if (size.height() < 800)
                continue;
            // The key goes to the window with no item clicked or focused first, which proves that
            // Return works as the screen opens. Solving is asserted without a wait, so the start
            // has to take effect within the key event.
            QTest::keyClick(&harness.window(), Qt::Key_Return);
            ASSERT_TRUE(trainer->isSolving());
            PuzzleSession& session = *trainer->session();
            solveByTaps(harness, session);
            ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solved; }));
            const QString solvedId = session.puzzleId();
            QTest::keyClick(&harness.window(), Qt::Key_Return);
            // Compared right after the key: the session must already hold another, unfinished
            // puzzle when the event returns.
            EXPECT_NE(session.puzzleId(), solvedId);
            EXPECT_FALSE(session.isFinished());
            harness.checkWarnings();
        }
    }
}

// The tip of the day is a Tab stop that reads as the tip; Return and Space show the next tip as a
// press does.
TEST(PracticeViewTest, TheTipOfTheDayTakesTheKeyboard)
{
    installServices(QStringLiteral("light"));
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* screen = harness.load(trainerQml());
    ASSERT_NE(screen, nullptr);
    harness.waitUntil([&] { return visibleNamed(harness, "pathTip") && visibleNamed(harness, "tipButton"); });
    QQuickItem* tip = harness.findItem(QStringLiteral("pathTip"));
    QQuickItem* button = harness.findItem(QStringLiteral("tipButton"));
    ASSERT_TRUE(tip && button);
    // Tabs through the window until the button has the focus. The limit of 30 turns an unreachable
    // button into a failed assertion below instead of an endless loop.
    for (int i = 0; i < 30 && harness.window().activeFocusItem() != button; ++i) {
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        harness.settle(20);
    }
    ASSERT_EQ(harness.window().activeFocusItem(), button);
    (void)harness.accessibleTree();
    // Holds the tip currently on screen. It is renewed after each key, so Space has to move on
    // from the tip that Return brought up.
    QString shown = tip->property("text").toString();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // Tested at the start of each pass, so the second pass is the one that shows Return did
        // not start the puzzle as well.
        ASSERT_FALSE(trainerOf(screen)->isSolving()) << "the step waits: Return was the tip's";
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(element, nullptr);
        // The accessible name must equal the visible tip. On the second pass this also shows that
        // the name followed the change of text.
        EXPECT_EQ(element->text(QAccessible::Name), shown);
        QTest::keyClick(&harness.window(), key);
        harness.waitUntil([&] { return tip->property("text").toString() != shown; });
        EXPECT_NE(tip->property("text").toString(), shown) << key;
        shown = tip->property("text").toString();
    }
    harness.checkWarnings();
}

// Giving up a puzzle by keyboard hands the keyboard, with its ring, to the next-puzzle button that
// takes the solution button's place.
TEST(PracticeViewTest, RevealByKeyboardMovesTheKeyboardToTheNextPuzzle)
{
    for (const QSize size : {QSize(1440, 900), QSize(400, 520)}) {
        installServices(QStringLiteral("light"));
        ViewHarness harness(size);
        QQuickItem* screen = harness.load(trainerQml(), {{QStringLiteral("compact"), size.width() < 720}});
        ASSERT_NE(screen, nullptr);
        PuzzleTrainerController* trainer = trainerOf(screen);
        // The start button has to be visible before it can be clicked; this wait stands in for a
        // full settle of the screen.
        harness.waitUntil([&] { return visibleNamed(harness, "startSolving"); });
        harness.clickNamed(QStringLiteral("startSolving"));
        ASSERT_TRUE(harness.waitUntil([&] { return trainer->session()->phase() == PuzzleSession::Phase::solving; }));
        QQuickItem* reveal = harness.findItem(QStringLiteral("revealButton"));
        ASSERT_NE(reveal, nullptr);
        // Focus is moved by Tab and not by a click, because the ring expected at the end depends
        // on the keyboard having been used.
        for (int i = 0; i < 30 && harness.window().activeFocusItem() != reveal; ++i) {
            QTest::keyClick(&harness.window(), Qt::Key_Tab);
            harness.settle(20);
        }
        ASSERT_EQ(harness.window().activeFocusItem(), reveal) << size.width();
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        ASSERT_TRUE(harness.waitUntil([&] { return trainer->session()->phase() == PuzzleSession::Phase::revealed; }));
        // Read after the phase change, when the solution button has given way. Focus left on a
        // hidden item or dropped altogether fails in the checks that follow.
        QQuickItem* focused = harness.window().activeFocusItem();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), "nextPuzzle") << size.width();
        EXPECT_TRUE(focused->isVisible());
        // Qt Quick Controls set visualFocus when focus arrives for a keyboard reason such as Tab.
        // Plain active focus would pass the checks above and still draw no ring.
        EXPECT_TRUE(focused->property("visualFocus").toBool());
        harness.checkWarnings();
    }
}

// Reaching the end of a stage and going back to the path from the solved puzzle raises the banner;
// its button puts it away, and the next puzzle is a new one.
TEST(PracticeViewTest, StageBannerShowsTheNewStageAndCloses)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        // Nine solved puzzles leave one step in the first stage of ten, so the single puzzle
        // solved below completes it.
        installServices(QStringLiteral("light"), 9);
        ViewHarness harness(size);
        QQuickItem* screen = harness.load(trainerQml(), {{QStringLiteral("compact"), size.width() < 720}});
        ASSERT_NE(screen, nullptr);
        PuzzleTrainerController* trainer = trainerOf(screen);
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.clickNamed(QStringLiteral("startSolving"));
        solveByTaps(harness, *trainer->session());
        ASSERT_TRUE(harness.waitUntil([&] { return trainer->session()->isFinished(); }));
        // Kept so that the end of the test can tell a new puzzle from the finished one still held
        // by the session.
        const QString solvedId = trainer->session()->puzzleId();
        harness.clickNamed(QStringLiteral("backToPath"));
        EXPECT_FALSE(trainer->isSolving());
        ASSERT_TRUE(harness.waitUntil([&] { return harness.findItem(QStringLiteral("puzzlePath")) != nullptr; }));
        // The banner is raised on the path and not on the board, so the path must be back before
        // this can come true.
        ASSERT_TRUE(harness.waitUntil([&] { return trainer->showsStageUp(); }));
        EXPECT_EQ(trainer->path()->shownSolved(), 10);
        // Visibility alone would pass in the middle of the fade, so the wait is for full opacity.
        harness.waitUntil([&] { return ViewHarness::fullyOpaque(harness.findItem(QStringLiteral("stageBanner"))); });
        QQuickItem* banner = harness.findItem(QStringLiteral("stageBanner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->isVisible());
        EXPECT_FALSE(harness.findItem(QStringLiteral("stageBannerTitle"))->property("text").toString().isEmpty());
        harness.clickNamed(QStringLiteral("stageBannerClose"));
        // The controller drops its flag at the click, without waiting for the fade, and this lets
        // the next click start a puzzle immediately.
        EXPECT_FALSE(trainer->showsStageUp());
        // Back in at once, while the banner still fades: the solved puzzle gives way to a new one.
        harness.clickNamed(QStringLiteral("startSolving"));
        EXPECT_TRUE(trainer->isSolving());
        EXPECT_NE(trainer->session()->puzzleId(), solvedId);
        EXPECT_FALSE(trainer->session()->isFinished());
        harness.checkWarnings();
    }
}

// Solving the last open puzzle of a lesson ends it: the completion card takes the puzzle card's
// place, and its button goes back to the list. A layout switch on the way keeps the puzzle.
TEST(PracticeViewTest, TheLastPuzzleEndsTheLessonWithItsCompletionCard)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        installServices(QStringLiteral("light"));
        const Lesson lesson = Curriculum::lessons().front();
        // The bound `i + 1 < size` leaves out the last puzzle: with five in the lesson, indexes 0
        // to 3 are recorded and 4 stays open. This runs after the install, which replaces the
        // progress, and before the screen loads.
        for (int i = 0; i + 1 < lesson.puzzles.size(); ++i)
            AppServices::progress().recordLessonPuzzle(lesson, lesson.puzzles[i]);
        ViewHarness harness(size);
        QQuickItem* screen = harness.load("import QtQuick\nimport Tolvera.App\nLessonsScreen {}\n",
                                          {{QStringLiteral("compact"), size.width() < 720}});
        ASSERT_NE(screen, nullptr);
        auto* list = screen->property("list").value<LessonListController*>();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.clickNamed(QStringLiteral("lesson-") + lesson.id);
        harness.settle(60);
        harness.clickNamed(QStringLiteral("lessonStart"));
        LessonPracticeController* practice = list->openLesson();
        ASSERT_NE(practice, nullptr);
        PuzzleSession& session = *practice->session();
        ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solving; }));
        // The session shows the id with a leading "#", so the bare id from the curriculum is
        // prefixed for the comparison. Being the last one, it proves that practice skips the
        // puzzles already recorded.
        EXPECT_EQ(session.puzzleId(), QStringLiteral("#") + lesson.puzzles.back().id);
        // Flips to the other layout and, after the checks, back again, so that the rest runs in
        // the layout this size calls for.
        screen->setProperty("compact", size.width() >= 720);
        harness.settle(60);
        // Comparing pointers shows that the same controller survives the switch. A rebuilt one
        // would also leave the `session` reference above dangling.
        EXPECT_EQ(list->openLesson(), practice);
        EXPECT_EQ(session.puzzleId(), QStringLiteral("#") + lesson.puzzles.back().id);
        screen->setProperty("compact", size.width() < 720);
        harness.settle(60);

        solveByTaps(harness, session);
        ASSERT_TRUE(harness.waitUntil([&] { return practice->isComplete(); }));
        // The two cards swap places, so the wait asks for both halves: the completion card shown
        // and the puzzle card gone.
        harness.waitUntil([&] { return visibleNamed(harness, "lessonComplete") && !visibleNamed(harness, "lessonPuzzle"); });
        EXPECT_TRUE(harness.findItem(QStringLiteral("lessonComplete"))->isVisible());
        EXPECT_FALSE(harness.findItem(QStringLiteral("lessonPuzzle"))->isVisible());
        harness.clickNamed(QStringLiteral("lessonListButton"));
        // Closing the lesson clears openLesson(), so `practice` and `session` are not touched
        // after this point.
        EXPECT_EQ(list->openLesson(), nullptr);
        harness.settle(60);
        harness.checkWarnings();
    }
}

// The lesson list, one lesson opened from it, its introduction, then practice with the coach beside.
TEST(PracticeViewTest, LessonListOpensALessonThatPractisesWithTheCoach)
{
    for (const char* mode : {"light", "dark"}) {
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            installServices(QString::fromLatin1(mode));
            ViewHarness harness(size);
            QQuickItem* screen = harness.load("import QtQuick\nimport Tolvera.App\nLessonsScreen {}\n",
                                              {{QStringLiteral("compact"), size.width() < 720}});
            ASSERT_NE(screen, nullptr);
            auto* list = screen->property("list").value<LessonListController*>();
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(harness.waitUntilAtRest());
            // The first lesson is used by position, not by a fixed id, so the test holds whatever
            // the curriculum starts with.
            const QList<Lesson> lessons = Curriculum::lessons();
            ASSERT_FALSE(lessons.isEmpty());
            EXPECT_NE(harness.findItem(QStringLiteral("lessonList")), nullptr);
            harness.clickNamed(QStringLiteral("lesson-") + lessons.front().id);
            ASSERT_NE(list->openLesson(), nullptr);
            harness.waitUntil([&] { return visibleNamed(harness, "lessonIntro"); });
            EXPECT_TRUE(harness.findItem(QStringLiteral("lessonIntro"))->isVisible());
            harness.clickNamed(QStringLiteral("lessonStart"));
            LessonPracticeController* lesson = list->openLesson();
            // Starting switches the open lesson to practice within the click, which is why no wait
            // comes before this check or before the session is taken.
            EXPECT_TRUE(lesson->isPracticing());
            PuzzleSession& session = *lesson->session();
            solveByTaps(harness, session);
            ASSERT_TRUE(harness.waitUntil([&] { return session.phase() == PuzzleSession::Phase::solved; }));
            // The coach's message and the next button may come after the `solved` phase; the wait
            // needs both, and a message with some text in it.
            harness.waitUntil([&] {
                QQuickItem* coach = harness.findItem(QStringLiteral("coachMessage"));
                return coach && !coach->property("text").toString().isEmpty() && visibleNamed(harness, "nextPuzzle");
            });
            EXPECT_EQ(lesson->solvedCount(), 1);
            const QString coach = harness.findItem(QStringLiteral("coachMessage"))->property("text").toString();
            EXPECT_FALSE(coach.isEmpty());
            EXPECT_TRUE(harness.findItem(QStringLiteral("nextPuzzle"))->isVisible());
            // One solved puzzle must not bring up the completion card. The card exists while
            // hidden, so it can be looked up and its visibility read.
            EXPECT_FALSE(harness.findItem(QStringLiteral("lessonComplete"))->isVisible());
            EXPECT_EQ(harness.findItem(QStringLiteral("practiceSwitch"))->isVisible(), size.width() < 720);
            harness.clickNamed(QStringLiteral("lessonBack"));
            EXPECT_EQ(list->openLesson(), nullptr);
            harness.settle(60);
            harness.checkWarnings();
        }
    }
}
