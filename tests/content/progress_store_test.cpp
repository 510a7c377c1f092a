/*
 * Checks how learning progress is loaded, changed, merged and saved. A ProgressStore keeps a
 * LearningProgress in memory and writes it as JSON under one settings key, and the tests compare
 * progress() with stored(), which reads the saved copy. The fixture owns the date that every store
 * asks for, so a test can move to another day while a store lives. Storage notices are shared by
 * the whole process and must be reset by the tests that cause them.
 */
#include "common/language.h"
#include "common/settings.h"
#include "common/storage_notice.h"
#include "content/progress_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// White mates on the back rank after black's a7-a6.
Puzzle backRankPuzzle(const QString& id = QStringLiteral("p1"))
{
    // Black is to move, so a7a6 is the opening move that the run plays by itself and d1d8 is the
    // only move asked of the player.
    return Puzzle::fromJson(QJsonObject{{"i", id},
                                        {"f", "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1"},
                                        {"m", "a7a6 d1d8"},
                                        {"r", 900}});
}

// Makes a solved run with a chosen number of mistakes and hints. The king move g1f1 is legal but
// not the solution, and a wrong move leaves the run where it was, so it can be repeated before
// d1d8 solves the puzzle.
PuzzleRun finishedRun(int mistakes, int hints)
{
    PuzzleRun run = *PuzzleRun::start(backRankPuzzle());
    for (int i = 0; i < hints; ++i)
        run.useHint();
    for (int i = 0; i < mistakes; ++i)
        run.submit(*Move::fromUci("g1f1"));
    run.submit(*Move::fromUci("d1d8"));
    return run;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    ProgressStoreTest() : settings(dir.filePath("settings.ini")) {}

    std::unique_ptr<ProgressStore> makeStore()
    {
        // The lambda reads the member at each call instead of copying the date, so changing today
        // also reaches stores that already exist.
        return std::make_unique<ProgressStore>(settings, [this] { return today; });
    }
    // Gives nullopt both when nothing is saved and when the saved record cannot be read.
    std::optional<LearningProgress> stored() const
    {
        const auto data = settings.data(ProgressStore::key);
        return data ? LearningProgress::fromJson(*data) : std::nullopt;
    }

    QTemporaryDir dir;
    Settings settings;
    QDate today{2026, 12, 5};
};

// A start stamps the day in memory and writes nothing (no synced write before the window); the
// first record stores the stamp with it.
TEST_F(ProgressStoreTest, DaysFirstStartStampsTodayAndWritesWithTheFirstRecord)
{
    auto store = makeStore();
    // 1000 is only the starting value. Until a result is recorded the store reports no rating and
    // shows a dash.
    EXPECT_EQ(store->puzzleRating(), 1000);
    EXPECT_FALSE(store->hasPuzzleRating());
    EXPECT_EQ(store->puzzleRatingText(), QStringLiteral("—"));
    EXPECT_EQ(store->progress().todayStamp, QStringLiteral("2026-12-5"));
    EXPECT_FALSE(stored());
    store->recordLessonPuzzle(Lesson{"fork", {}, {}, {}, {}, {}, {}}, backRankPuzzle());
    ASSERT_TRUE(stored());
    EXPECT_EQ(*stored(), store->progress());
    EXPECT_EQ(stored()->puzzlesSolvedToday, 1);

    // The next day's start counts from zero and leaves yesterday's record as it is until a record.
    const QByteArray yesterday = *settings.data(ProgressStore::key);
    today = today.addDays(1);
    store = makeStore();
    // A fresh count in memory must not touch the file, so the saved bytes are compared below and
    // not only the parsed record.
    EXPECT_EQ(store->puzzlesSolvedToday(), 0);
    EXPECT_EQ(store->progress().todayStamp, QStringLiteral("2026-12-6"));
    EXPECT_EQ(settings.data(ProgressStore::key), yesterday);
    // A new id is needed here, because a lesson puzzle that was already solved would not count
    // again.
    store->recordLessonPuzzle(Lesson{"fork", {}, {}, {}, {}, {}, {}}, backRankPuzzle("p2"));
    EXPECT_EQ(stored()->puzzlesSolvedToday, 1);
    EXPECT_EQ(stored()->todayStamp, QStringLiteral("2026-12-6"));
}

TEST_F(ProgressStoreTest, StoredRecordsAreReadTolerantlyButWrongTypesAreUnreadable)
{
    // Missing fields take their defaults, null counts as missing and unknown fields are ignored. A
    // field of the wrong type makes the whole record unreadable, even a count of 1.5, because a
    // guessed value would be saved over the real one later.
    EXPECT_EQ(LearningProgress::fromJson("{}"), LearningProgress());
    EXPECT_EQ(LearningProgress::fromJson(R"({"puzzleRating":null,"other":[1]})"), LearningProgress());
    for (const char* bad : {R"({"puzzleRating":"1200"})", R"({"solvedPuzzleIDs":[1]})", R"({"lessonSolved":[]})",
                            R"({"puzzlesSolvedToday":1.5})", R"({"todayStamp":3})", "[]", "not json"})
        EXPECT_FALSE(LearningProgress::fromJson(bad)) << bad;

    LearningProgress full;
    full.puzzleRating = 1234;
    full.solvedPuzzleIDs = {"a", "b"};
    full.lessonSolved = {{"fork", {"x"}}};
    full.puzzlesSolvedToday = 3;
    full.todayStamp = "2026-12-5";
    full.activeDays = {"2026-12-4", "2026-12-5"};
    EXPECT_EQ(LearningProgress::fromJson(full.toJson()), full);
}

TEST_F(ProgressStoreTest, UnreadableRecordIsKeptAsideBeforeTheFreshOneReplacesIt)
{
    const QByteArray damaged = R"({"puzzleRating":"1200","solvedPuzzleIDs":["kept"]})";
    settings.setData(ProgressStore::key, damaged);
    StorageNotice::shared().reset();
    const auto store = makeStore();
    // Nothing is rescued from a damaged record: the solved id in it is readable, yet the progress
    // starts empty. Unlike an ordinary start, this one writes at once, after the old bytes have
    // been copied to the second key.
    EXPECT_EQ(store->progress().puzzleRating, std::nullopt);
    EXPECT_EQ(settings.data(ProgressStore::unreadableKey), damaged);
    ASSERT_TRUE(stored());
    // The player is told the progress starts over and where the old record is kept.
    EXPECT_EQ(StorageNotice::shared().text(),
              qtr("O'quv natijalari buzilgan edi: ular boshidan boshlandi, eski yozuv sozlamalarda {0} nomi bilan saqlab qo'yildi.",
                  ProgressStore::unreadableKey));
    StorageNotice::shared().reset();
    // This start finds the fresh record written by the first one. The notice was reset just
    // before, so any text now would come from this start.
    makeStore();
    EXPECT_TRUE(StorageNotice::shared().text().isEmpty()) << "a readable record says nothing";

    // A second damaged record does not overwrite the first one kept aside.
    const QByteArray other = "garbage";
    settings.setData(ProgressStore::key, other);
    makeStore();
    EXPECT_EQ(settings.data(ProgressStore::unreadableKey), damaged);
    // The first key is taken by other bytes, so the copy goes to the same name with ".2" added.
    EXPECT_EQ(settings.data(ProgressStore::unreadableKey + ".2"), other);
    // The same damage seen again names the copy that already holds it.
    settings.setData(ProgressStore::key, damaged);
    makeStore();
    EXPECT_EQ(StorageNotice::shared().text(),
              qtr("O'quv natijalari buzilgan edi: ular boshidan boshlandi, eski yozuv sozlamalarda {0} nomi bilan saqlab qo'yildi.",
                  ProgressStore::unreadableKey));
    // The notice would otherwise still be there for the next test in this process.
    StorageNotice::shared().reset();
}

TEST_F(ProgressStoreTest, TrainerResultsMoveTheRatingAndCountSolvedPuzzles)
{
    const auto store = makeStore();
    QSignalSpy changed(store.get(), &ProgressStore::progressChanged);
    // A clean solution moves the rating from 1000 to 1008, and the call returns the change.
    EXPECT_EQ(store->recordTrainerPuzzle(finishedRun(0, 0), true), 8);
    EXPECT_EQ(store->puzzleRating(), 1008);
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    EXPECT_TRUE(store->progress().activeDays.contains("2026-12-5"));
    EXPECT_TRUE(store->progress().solvedPuzzleIDs.contains("p1"));
    EXPECT_GE(changed.count(), 1);

    // The same trainer puzzle solved again counts again.
    EXPECT_EQ(store->recordTrainerPuzzle(finishedRun(1, 0), true), -8);
    EXPECT_EQ(store->puzzlesSolvedToday(), 2);
    EXPECT_EQ(stored()->puzzleRating, 1000);
}

TEST_F(ProgressStoreTest, HintsAndUnsolvedAttemptsLeaveTheRatingAlone)
{
    const auto store = makeStore();
    // A hint makes the result neutral, but recording it still sets the rating, at the starting
    // value of 1000.
    EXPECT_EQ(store->recordTrainerPuzzle(finishedRun(0, 1), true), 0);
    EXPECT_TRUE(store->hasPuzzleRating());
    EXPECT_EQ(store->puzzleRating(), 1000);
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);

    // The second argument says whether the puzzle was solved. With false, neither the solved ids
    // nor the day's count change.
    PuzzleRun abandoned = *PuzzleRun::start(backRankPuzzle("p2"));
    EXPECT_EQ(store->recordTrainerPuzzle(abandoned, false), 0);
    EXPECT_FALSE(store->progress().solvedPuzzleIDs.contains("p2"));
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
}

TEST_F(ProgressStoreTest, RatingFloorIsOneHundred)
{
    LearningProgress low;
    low.puzzleRating = 104;
    low.todayStamp = "2026-12-5";
    settings.setData(ProgressStore::key, low.toJson());
    const auto store = makeStore();
    // The return value is the change that was really applied. From 104 only 4 points can be lost
    // before the floor of 100, and at the floor the next loss returns 0.
    EXPECT_EQ(store->recordTrainerPuzzle(finishedRun(1, 0), true), -4);
    EXPECT_EQ(store->puzzleRating(), 100);
    EXPECT_EQ(store->recordTrainerPuzzle(finishedRun(1, 0), true), 0);
}

TEST_F(ProgressStoreTest, LessonPuzzleCountsOnceAndDayRollsOver)
{
    const auto store = makeStore();
    const Lesson lesson{"backRankMate", "t", "s", "e", {}, "x", {backRankPuzzle("a"), backRankPuzzle("b")}};
    store->recordLessonPuzzle(lesson, lesson.puzzles[0]);
    // The repeat finds the puzzle already in the lesson's solved set, so it adds nothing to the
    // count, unlike a repeated trainer puzzle.
    store->recordLessonPuzzle(lesson, lesson.puzzles[0]);
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    EXPECT_EQ(store->solvedCount(lesson), 1);
    EXPECT_TRUE(store->isSolved(lesson.puzzles[0], lesson));
    EXPECT_EQ(store->nextPuzzle(lesson)->id, "b");
    EXPECT_EQ(store->nextLesson({lesson})->id, "backRankMate");

    // The day changes while the store is alive, so the next record itself must notice it. The
    // count restarts and ends at 1, not 2.
    today = QDate(2027, 2, 1);
    store->recordLessonPuzzle(lesson, lesson.puzzles[1]);
    EXPECT_EQ(store->progress().todayStamp, "2027-2-1");
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    // With both puzzles solved there is nothing left to offer, and the finished lesson is passed
    // over as well.
    EXPECT_EQ(store->nextPuzzle(lesson), std::nullopt);
    EXPECT_EQ(store->nextLesson({lesson}), std::nullopt);
}

TEST_F(ProgressStoreTest, MergeUnitesSetsAndKeepsLocalRatingAndDay)
{
    const auto store = makeStore();
    store->recordLessonPuzzle(Lesson{"fork", {}, {}, {}, {}, {}, {}}, backRankPuzzle("local"));

    LearningProgress incoming;
    incoming.puzzleRating = 1200;
    incoming.solvedPuzzleIDs = {"remote"};
    incoming.lessonSolved = {{"fork", {"remote"}}, {"pin", {"r2"}}};
    incoming.puzzlesSolvedToday = 5;
    incoming.todayStamp = "2026-12-4";
    incoming.activeDays = {"2026-12-4"};
    store->merge(incoming);
    // Lesson puzzles set no rating, so the incoming 1200 fills an empty place.
    EXPECT_EQ(store->progress().puzzleRating, 1200);
    EXPECT_EQ(store->progress().lessonSolved["fork"], (QSet<QString>{"local", "remote"}));
    EXPECT_EQ(store->progress().lessonSolved["pin"], (QSet<QString>{"r2"}));
    // The incoming count of 5 belongs to December 4 and is ignored. Its active day is still united
    // with the local one, which makes a streak of two days.
    EXPECT_EQ(store->puzzlesSolvedToday(), 1);
    EXPECT_EQ(store->progress().todayStamp, "2026-12-5");
    EXPECT_EQ(store->currentStreak(), 2);

    incoming.todayStamp = "2026-12-5";
    incoming.puzzleRating = 1500;
    store->merge(incoming);
    // Both records now carry the same day, so the count of 5 replaces the 1. The rating of 1200
    // stays, because an existing one is not overwritten by the incoming 1500.
    EXPECT_EQ(store->puzzlesSolvedToday(), 5);
    EXPECT_EQ(store->progress().puzzleRating, 1200);

    QSignalSpy changed(store.get(), &ProgressStore::progressChanged);
    // Merging the same record again changes nothing, so no signal is sent.
    store->merge(incoming);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(*stored(), store->progress());
}

// Two stores over one settings file stand for two copies of the program: neither loses what the
// other recorded.
TEST_F(ProgressStoreTest, TwoStoresOnOneFileKeepEachOthersResults)
{
    Settings other(dir.filePath("settings.ini"));
    const auto a = makeStore();
    ProgressStore b(other, [this] { return today; });
    const Lesson lesson{"fork", {}, {}, {}, {}, {}, {backRankPuzzle("a"), backRankPuzzle("b")}};
    a->recordLessonPuzzle(lesson, lesson.puzzles[0]);
    b.recordLessonPuzzle(lesson, lesson.puzzles[1]);
    // The store writes after b did, so it has to take in the saved record before writing. Writing
    // only its own memory would lose puzzle "b".
    a->recordTrainerPuzzle(finishedRun(0, 0), true);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->lessonSolved["fork"], (QSet<QString>{"a", "b"}));
    // Only trainer puzzles go into this set, while lesson results are kept per theme.
    EXPECT_EQ(stored()->solvedPuzzleIDs, QSet<QString>{"p1"});
    EXPECT_EQ(a->solvedCount(lesson), 2);
}

TEST_F(ProgressStoreTest, StreakAndWeekActivity)
{
    today = QDate(2026, 12, 6); // a Sunday
    LearningProgress progress;
    progress.todayStamp = "2026-12-6";
    progress.activeDays = {"2026-11-30", "2026-12-4", "2026-12-5"};
    settings.setData(ProgressStore::key, progress.toJson());
    const auto store = makeStore();
    EXPECT_EQ(store->currentStreak(), 2); // yesterday and the day before, not yet today

    // Weeks begin on Monday: November 30 has index 0, December 4 and 5 have 4 and 5, and Sunday,
    // today, has 6.
    const auto week = store->weekActivity();
    EXPECT_EQ(week.todayIndex, 6);
    EXPECT_EQ(week.days, (std::array<bool, 7>{true, false, false, false, true, true, false}));

    // A streak may miss today but not yesterday. On December 8 the last active day is three days
    // back, so the streak is 0.
    today = QDate(2026, 12, 8);
    EXPECT_EQ(store->currentStreak(), 0);
    // The stamp has no leading zeros, and saved days are compared in this exact form.
    EXPECT_EQ(LearningProgress::dayStamp(QDate(2027, 1, 15)), "2027-1-15");
}

} // namespace
