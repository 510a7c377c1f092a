/*
 * Tests the trainer around a puzzle session: opening puzzles from the path, rating the result, and
 * showing progress, daily goal and streak. A finished run changes the progress store, and the
 * controller and its path read their texts and counts back from there. The store writes to
 * settings in a temporary folder, and its day comes from a test field, so tests can move to
 * another day or restart it. Delays run on a virtual clock. A test must open the solving view and
 * let it appear before it loads a puzzle of its own, as the appearing view can load one itself.
 */
#include "app/practice/puzzle_path.h"
#include "app/practice/puzzle_trainer_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/progress_store.h"
#include "content/puzzle_library.h"
#include "puzzle_fixtures.h"
#include "solve_helpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using Phase = PuzzleSession::Phase;
using namespace std::chrono_literals;

namespace {

class PuzzleTrainerTest : public ::testing::Test {
protected:
    // The store is built in the constructor body, once the folder, settings and day exist.
    // Settings come after the folder in the member list because their path lies inside it.
    PuzzleTrainerTest() : settings(dir.filePath("settings.ini")) { store = makeStore(); }

    std::unique_ptr<ProgressStore> makeStore()
    {
        // The day is asked for through the fixture and not copied, so changing the field moves a
        // living store to another day.
        return std::make_unique<ProgressStore>(settings, [this] { return today; });
    }
    // Without an initial puzzle the trainer opens on the path, with one on the solving view. The
    // screen has already appeared when it is returned, so tests go straight on to the path or the
    // solving view.
    std::unique_ptr<PuzzleTrainerController> makeTrainer(std::optional<Puzzle> initial = std::nullopt)
    {
        auto trainer = std::make_unique<PuzzleTrainerController>(*store, clock, nullptr, library, std::move(initial));
        trainer->setWallClock([this] { return wallSeconds; });
        trainer->screenAppeared();
        return trainer;
    }
    // Records n solved trainer puzzles of today without playing them.
    void seedSolved(int n, int today_ = -1)
    {
        LearningProgress seed = store->progress();
        // Numbering from the current set size keeps ids new across calls: nine seeds and one real
        // puzzle make 10, so the next call starts at seed10.
        for (int i = 0; i < n; ++i)
            seed.solvedPuzzleIDs.insert(QStringLiteral("seed%1").arg(seed.solvedPuzzleIDs.size()));
        // A negative count means that today's number is left as it is.
        seed.puzzlesSolvedToday = today_ < 0 ? seed.puzzlesSolvedToday : today_;
        store->merge(seed);
    }
    void solveWith(PuzzleTrainerController& trainer, const Puzzle& puzzle)
    {
        trainer.openSolving();
        trainer.solvingViewAppeared();
        // Loading comes last because the appearing view starts a puzzle of its own when there is
        // no run or the old one is finished; this load replaces it.
        trainer.session()->load(puzzle);
        solveLoaded(*trainer.session(), clock);
        ASSERT_EQ(trainer.session()->phase(), Phase::solved) << puzzle.id.toStdString();
    }

    QTemporaryDir dir;
    Settings settings;
    QDate today{2026, 12, 5};
    qint64 wallSeconds = 1'765'000'000;
    std::unique_ptr<ProgressStore> store;
    VirtualClock clock;
    const PuzzleLibrary& library = PuzzleLibrary::shared();
};

// The store is shared by all the rounds while the trainer is made anew, so rating and daily count
// build up. A clean solve adds 8, which takes a starting rating of 1000 to 1096 after twelve
// themes.
TEST_F(PuzzleTrainerTest, OneShippedPuzzleOfEveryThemeIsSolvedAndRated)
{
    QStringList themes = library.lessonPuzzles.keys();
    ASSERT_EQ(themes.size(), 12);
    int solved = 0;
    for (const QString& theme : themes) {
        const auto it = std::find_if(library.trainer.begin(), library.trainer.end(),
                                     [&](const Puzzle& p) { return p.themes.contains(theme); });
        ASSERT_NE(it, library.trainer.end()) << theme.toStdString();
        SCOPED_TRACE(it->id.toStdString());
        const int rating = store->puzzleRating();
        auto trainer = makeTrainer(*it);
        EXPECT_TRUE(trainer->isSolving()) << "an initial puzzle opens on the solving view";
        trainer->solvingViewAppeared();
        solveLoaded(*trainer->session(), clock);
        EXPECT_EQ(trainer->session()->phase(), Phase::solved);
        EXPECT_EQ(trainer->lastChangeText(), "+8");
        EXPECT_EQ(store->puzzleRating(), rating + 8);
        EXPECT_TRUE(store->progress().solvedPuzzleIDs.contains(it->id));
        EXPECT_EQ(store->puzzlesSolvedToday(), ++solved);
    }
}

TEST_F(PuzzleTrainerTest, LessonPuzzlesOfEveryThemeReplayThroughTheSession)
{
    PuzzleSession session(clock, nullptr);
    for (auto it = library.lessonPuzzles.begin(); it != library.lessonPuzzles.end(); ++it) {
        ASSERT_FALSE(it->isEmpty());
        SCOPED_TRACE(it.key().toStdString());
        session.load(it->front());
        // The helper stops silently at a refused move, so the phase check after it is what catches
        // a broken line.
        solveLoaded(session, clock);
        EXPECT_EQ(session.phase(), Phase::solved);
    }
}

TEST_F(PuzzleTrainerTest, FirstOpeningLoadsAPuzzleAndComingBackKeepsItGoing)
{
    auto trainer = makeTrainer();
    EXPECT_FALSE(trainer->isSolving());
    EXPECT_FALSE(trainer->session()->hasRun());
    // With nothing solved, step 1 is the current one and step 2 lies ahead of it.
    trainer->path()->pressStep(2);
    EXPECT_FALSE(trainer->isSolving()) << "only the current step starts";
    trainer->path()->pressStep(1);
    EXPECT_TRUE(trainer->isSolving());
    trainer->solvingViewAppeared();
    ASSERT_TRUE(trainer->session()->hasRun());
    const QString id = trainer->session()->run()->puzzle().id;
    EXPECT_EQ(trainer->session()->phase(), Phase::settingUp);

    // Leaves in the middle of the set-up wait. On the return the same puzzle is still there and
    // its opening move needs the full 650 ms again.
    clock.advance(300ms);
    trainer->backToPath();
    trainer->solvingViewDisappeared();
    EXPECT_FALSE(trainer->isSolving());
    clock.advance(10s);
    EXPECT_EQ(trainer->session()->phase(), Phase::settingUp) << "nothing plays while away";

    trainer->path()->start();
    trainer->solvingViewAppeared();
    EXPECT_EQ(trainer->session()->run()->puzzle().id, id);
    clock.advance(650ms);
    EXPECT_EQ(trainer->session()->phase(), Phase::solving) << "the set-up resumes instead of staying stuck";
}

TEST_F(PuzzleTrainerTest, RatingChangeReadsSignedAndClearsWithTheNextPuzzle)
{
    auto trainer = makeTrainer(mateInTwo());
    trainer->solvingViewAppeared();
    clock.advance(650ms);
    EXPECT_FALSE(trainer->hasLastChange());
    // One refused move is enough to turn the gain into a loss: the line is then played to its end,
    // yet the change is minus 8.
    ASSERT_FALSE(playByHand(*trainer->session()->model(), uci("g4g5")));
    solveLoaded(*trainer->session(), clock);
    // The sign is the real minus character U+2212, not a hyphen, so comparing with "-8" would
    // fail.
    EXPECT_EQ(trainer->lastChangeText(), QStringLiteral("\u22128"));
    EXPECT_TRUE(trainer->lastChangeIsLoss());
    EXPECT_EQ(trainer->path()->lastChangeText(), QStringLiteral("\u22128"));

    trainer->loadNextPuzzle();
    EXPECT_FALSE(trainer->hasLastChange());
    EXPECT_NE(trainer->session()->run()->puzzle().id, "m2");
    clock.advance(650ms);
    trainer->session()->revealSolution();
    // The solving view shows a change of zero with a plus sign, while the path leaves its text
    // empty.
    EXPECT_EQ(trainer->lastChangeText(), "+0");
    EXPECT_TRUE(trainer->path()->lastChangeText().isEmpty()) << "the path hides a change of 0";

    // The next puzzle is drawn from the few nearest the rating, so it may be the same one again;
    // what matters is that a fresh run starts instead of showing the finished one.
    trainer->backToPath();
    trainer->openSolving();
    trainer->solvingViewAppeared();
    EXPECT_EQ(trainer->session()->phase(), Phase::settingUp) << "a finished puzzle gives way to a new run";
    EXPECT_FALSE(trainer->hasLastChange());
}

TEST_F(PuzzleTrainerTest, PathCatchesUpThenRaisesOneBannerForTheLastStage)
{
    // Seeded before the trainer is made, because a new trainer starts with the stored count
    // already shown. Solving one more puzzle then leaves the shown count one behind the store.
    seedSolved(9);
    auto trainer = makeTrainer(mateInTwo());
    EXPECT_EQ(trainer->shownSolved(), 9);
    trainer->solvingViewAppeared();
    solveLoaded(*trainer->session(), clock);
    trainer->backToPath();
    trainer->pathAppeared();
    EXPECT_EQ(trainer->shownSolved(), 9) << "the path stays put until it is on screen a moment";
    // The path waits 450 ms before it moves to 10, then another 700 ms before the banner, 1150 ms
    // in all.
    clock.advance(449ms);
    EXPECT_EQ(trainer->path()->shownSolved(), 9);
    clock.advance(1ms);
    EXPECT_EQ(trainer->path()->shownSolved(), 10);
    EXPECT_EQ(trainer->path()->stage(), 1);
    clock.advance(699ms);
    EXPECT_FALSE(trainer->showsStageUp());
    clock.advance(1ms);
    ASSERT_TRUE(trainer->showsStageUp());
    // The banner names the stage just finished, 0, although the path already stands at stage 1;
    // the stage ahead appears in the next text.
    EXPECT_EQ(trainer->stageUp(), 0);
    EXPECT_EQ(trainer->stageUpStageTitle(), PuzzlePath::stageTitle(0));
    EXPECT_EQ(trainer->stageUpNextText(), qtr("Keyingi: {0}", PuzzlePath::stageTitle(1)));
    trainer->closeStageUp();
    EXPECT_FALSE(trainer->showsStageUp());

    // Goes from 10 to 35 in one jump, past the ends of stages 1 and 2. The 2 s wait below covers
    // both delays with time to spare.
    seedSolved(25);
    trainer->pathAppeared();
    clock.advance(2s);
    EXPECT_EQ(trainer->shownSolved(), 35);
    EXPECT_EQ(trainer->stageUp(), 2) << "one banner, for the last stage passed";

    trainer->closeStageUp();
    trainer->pathAppeared();
    clock.advance(2s);
    EXPECT_FALSE(trainer->showsStageUp()) << "nothing new, nothing shown";
}

TEST_F(PuzzleTrainerTest, DailyGoalAndStreakFollowTheDays)
{
    seedSolved(9, 9);
    auto trainer = makeTrainer();
    EXPECT_EQ(trainer->dailyGoalText(), qtr("Bugungi maqsad: {0}/{1}", 9, 10));
    EXPECT_FALSE(trainer->dailyGoalMet());
    solveWith(*trainer, mateInTwo());
    EXPECT_EQ(trainer->dailyGoalText(), qtr("Bugungi maqsad bajarildi · {0} masala", 10));
    EXPECT_TRUE(trainer->dailyGoalMet());
    EXPECT_EQ(trainer->path()->dailyCountText(), "10/10");
    EXPECT_EQ(trainer->path()->streakText(), "1");
    // Different ids make these separate puzzles, so both count towards the day.
    solveWith(*trainer, twoMates("a"));
    solveWith(*trainer, twoMates("b"));
    // The goal text goes on to the real count of 12, while the path's count and the progress bar
    // stop at the goal of 10.
    EXPECT_EQ(trainer->dailyGoalText(), qtr("Bugungi maqsad bajarildi · {0} masala", 12));
    EXPECT_EQ(trainer->path()->dailyCountText(), "10/10");
    EXPECT_DOUBLE_EQ(trainer->dailyProgress(), 1.0);

    // On the new day the daily count begins again at 1, but the streak carries over and grows to 2
    // with the first solved puzzle.
    today = today.addDays(1);
    EXPECT_EQ(trainer->path()->streakText(), "1") << "yesterday still counts before today's first puzzle";
    solveWith(*trainer, twoMates("c"));
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    EXPECT_EQ(trainer->path()->streakText(), "2");
    EXPECT_EQ(trainer->path()->dailyCountText(), "1/10");

    // Two days on, a whole day has passed with nothing solved, which ends the streak.
    today = today.addDays(2);
    EXPECT_EQ(trainer->path()->streakText(), "0");
}

// The inner block ends the first trainer before its store is destroyed. What the second store
// knows can come only from the settings they share.
TEST_F(PuzzleTrainerTest, ProgressSurvivesARestart)
{
    {
        auto trainer = makeTrainer(mateInTwo());
        trainer->solvingViewAppeared();
        solveLoaded(*trainer->session(), clock);
    }
    // Destroys the old store first; assigning directly would build the new one while the old one
    // was still alive.
    store.reset();
    store = makeStore();
    EXPECT_TRUE(store->progress().solvedPuzzleIDs.contains("m2"));
    EXPECT_EQ(store->puzzleRatingText(), "1008");
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    auto trainer = makeTrainer();
    EXPECT_EQ(trainer->shownSolved(), 1);
}

TEST_F(PuzzleTrainerTest, CreditNamesWhatWeShip)
{
    EXPECT_EQ(PuzzleTrainerController::creditText(), PuzzleLibrary::credit());
    EXPECT_FALSE(PuzzleTrainerController::creditText().contains("Lichess"));
}

// With an empty library the solving view can be open without a run, so code must check hasRun
// before it reads the run.
TEST_F(PuzzleTrainerTest, NoPuzzleLeftLoadsNothing)
{
    PuzzleLibrary empty;
    PuzzleTrainerController trainer(*store, clock, nullptr, empty);
    trainer.openSolving();
    trainer.solvingViewAppeared();
    EXPECT_FALSE(trainer.session()->hasRun());
    EXPECT_EQ(trainer.session()->phase(), Phase::idle);
}

} // namespace
