/*
 * Checks the rules behind the puzzle path twice over: first as free functions that turn numbers
 * into stops, titles, texts and widths, then through the controller that offers them to the view
 * as rows of maps. The controller tests set the shown count and read the rows again, since the
 * count decides the stage, the current step and the earned trophies. Their fixture gives each test
 * its own settings file and a fixed day, so no progress carries over.
 */
#include "app/practice/puzzle_path.h"
#include "app/practice/puzzle_path_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/progress_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::PuzzlePath;

namespace {

// Rows run from top to bottom, highest number first: three preview steps of the next stage, the
// stage's trophy, then its ten steps. That makes 14 for stage 0. Later stages end with the
// previous stage's trophy, which makes 15 for stage 1.
TEST(PuzzlePath, StopsRunFromThePreviewDownToTheTrophyBelow)
{
    const std::vector<Stop> stage0 = stops(0);
    ASSERT_EQ(stage0.size(), 14u);
    EXPECT_EQ(stage0[0], Stop::step(13));
    EXPECT_EQ(stage0[2], Stop::step(11));
    EXPECT_EQ(stage0[3], Stop::trophy(0));
    EXPECT_EQ(stage0[4], Stop::step(10));
    EXPECT_EQ(stage0.back(), Stop::step(1));

    const std::vector<Stop> stage1 = stops(1);
    ASSERT_EQ(stage1.size(), 15u);
    EXPECT_EQ(stage1[0], Stop::step(23));
    EXPECT_EQ(stage1[3], Stop::trophy(1));
    EXPECT_EQ(stage1[4], Stop::step(20));
    EXPECT_EQ(stage1[13], Stop::step(11));
    EXPECT_EQ(stage1.back(), Stop::trophy(0));
    EXPECT_EQ(Stop::trophy(0).scrollId(), -1);
    EXPECT_EQ(Stop::trophy(0).height(), 122);
}

// Six piece names make a round, and the round number appears from the second one on. Stage 13 is 2
// × 6 + 1, so it takes the second name, in round 3.
TEST(PuzzlePath, StageTitlesRepeatThePiecesRoundAfterRound)
{
    EXPECT_EQ(stageTitle(0), qtr("{0} bosqichi", qtr("Piyoda")));
    EXPECT_EQ(stageTitle(5), qtr("{0} bosqichi", qtr("Shoh")));
    EXPECT_EQ(stageTitle(6), stageTitle(0) + QStringLiteral(" · ") + qtr("{0}-davra", 2));
    EXPECT_EQ(stageTitle(13), qtr("{0} bosqichi", qtr("Ot")) + QStringLiteral(" · ") + qtr("{0}-davra", 3));
    for (int s = 0; s < 6; ++s)
        EXPECT_FALSE(stageTitle(s).contains(QStringLiteral(" · ")));
}

// Tips change by whole days and wrap after seven: the last second of day 6 gives 6, the next
// second gives 0. Losses use the minus sign U+2212 and not a hyphen, and the daily count stops at
// 10. A width of 300 swings by 75, a quarter, while 620 swings by 120 and not 155.
TEST(PuzzlePath, SmallRules)
{
    EXPECT_EQ(tipIndex(86400 * 7 - 1), 6);
    EXPECT_EQ(tipIndex(86400 * 7), 0);
    EXPECT_EQ(ratingChangeText(8), "+8");
    EXPECT_EQ(ratingChangeText(0), "+0");
    EXPECT_EQ(ratingChangeText(-8), QStringLiteral("\u22128"));
    EXPECT_EQ(dailyCountText(14), "10/10");
    EXPECT_EQ(dailyCountText(3), "3/10");
    EXPECT_EQ(pathWidth(1000), 620);
    EXPECT_EQ(swing(620), 120);
    EXPECT_EQ(swing(300), 75);
    EXPECT_EQ(markerOnLeft(1), std::sin(0.9) > 0);
}

// Member order matters here: the settings need the directory, the store needs the settings and the
// path needs the store. C++ builds them in this order and destroys them in reverse, so nothing
// outlives what it refers to.
class PathControllerTest : public ::testing::Test {
protected:
    PathControllerTest() : settings(dir.filePath("s.ini")), store(settings, [] { return QDate(2026, 12, 5); }) {}

    [[nodiscard]] QVariantMap row(int index) const { return path.stops().at(index).toMap(); }

    QTemporaryDir dir;
    Settings settings;
    ProgressStore store;
    PuzzlePathController path{store};
};

// In the first stage step n sits in row 14 - n, so with 9 shown the current step 10 is in row 4.
// At 10 shown the path moves to the next stage: step 11 is in row 13, the count restarts at "0/10"
// and a trophy is added at the bottom. The checks after the loop rely on that last case still
// being set.
TEST_F(PathControllerTest, StepStatesAndTheStagePanelFollowTheShownCount)
{
    struct Case {
        int shown;
        int currentRow;
        QString bottom;
        bool trophyEarned;
        QString count;
    };
    // Rows: 0..2 preview steps, 3 the stage trophy, 4..13 the stage's steps (highest first).
    const Case cases[] = {
        {0, 13, "step", false, "0/10"},
        {9, 4, "step", false, "9/10"},
        {10, 13, "trophy", false, "0/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        path.setShownSolved(c.shown);
        EXPECT_EQ(row(c.currentRow)["status"], "current");
        EXPECT_EQ(row(c.currentRow)["number"], c.shown + 1);
        EXPECT_EQ(path.currentScrollId(), c.shown + 1);
        EXPECT_EQ(path.stops().last().toMap()["kind"], c.bottom);
        EXPECT_EQ(row(3)["earned"], c.trophyEarned);
        EXPECT_EQ(row(0)["preview"], true);
        EXPECT_EQ(row(0)["status"], "locked");
        EXPECT_EQ(path.stageCountText(), c.count);
    }
    EXPECT_EQ(path.stops().last().toMap()["earned"], true) << "the trophy below stage 1 is earned";
    EXPECT_EQ(row(14 - 1)["status"], "current");
    EXPECT_EQ(row(12)["status"], "locked");
}

// A negative piece means no decoration, so rows 1, 4, 7 and so on carry one. For a step the side
// has the opposite sign to its offset, which keeps the two from overlapping; a trophy row has side
// 1.
TEST_F(PathControllerTest, EveryThirdRowFromTheSecondIsDecoratedAwayFromItsStop)
{
    const QVariantList rows = path.stops();
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantMap row = rows[r].toMap();
        SCOPED_TRACE(r);
        EXPECT_EQ(row["decorationPiece"].toInt() >= 0, r % 3 == 1);
        if (row["kind"] == "step")
            EXPECT_EQ(row["decorationSide"].toInt() < 0, PuzzlePathController::stepOffset(row["number"].toInt(), 620) > 0);
        else
            EXPECT_EQ(row["decorationSide"], 1);
    }
    EXPECT_EQ(rows[1].toMap()["decorationPiece"], int(PieceKind::knight));
    EXPECT_EQ(rows[4].toMap()["decorationPiece"], int(PieceKind::rook));
    EXPECT_FALSE(PuzzlePathController::showsDecorations(300));
}

// With 4 shown, step 5 is the current one. Pressing 4, already done, or 6, still locked, emits
// nothing; pressing 5 and calling start() emit one signal each.
TEST_F(PathControllerTest, OnlyTheCurrentStepAndTheStartButtonAskForAPuzzle)
{
    QSignalSpy solve(&path, &PuzzlePathController::solveRequested);
    path.setShownSolved(4);
    path.pressStep(4);
    path.pressStep(6);
    EXPECT_EQ(solve.count(), 0);
    path.pressStep(5);
    path.start();
    EXPECT_EQ(solve.count(), 2);
}

// Starting from 5 makes the index wrap in the middle of the run. Seven distinct texts and a return
// to 5 show that no tip is skipped or repeated.
TEST_F(PathControllerTest, TipsCycleThroughAllSeven)
{
    path.resetTip(86400 * 5);
    EXPECT_EQ(path.tipIndex(), 5);
    QSet<QString> tips;
    for (int i = 0; i < 7; ++i) {
        tips.insert(path.tipText());
        path.advanceTip();
    }
    EXPECT_EQ(tips.size(), 7);
    EXPECT_EQ(path.tipIndex(), 5);
}

// A fresh store has no rating, shown as a dash. A change of zero leaves the panel's text empty,
// although ratingChangeText(0) by itself gives "+0".
TEST_F(PathControllerTest, PanelShowsNoChangeForNoneOrZero)
{
    EXPECT_EQ(path.ratingText(), QStringLiteral("—"));
    path.setLastChange(0);
    EXPECT_TRUE(path.lastChangeText().isEmpty());
    path.setLastChange(-8);
    EXPECT_EQ(path.lastChangeText(), QStringLiteral("\u22128"));
    EXPECT_TRUE(path.lastChangeIsLoss());
}

} // namespace
