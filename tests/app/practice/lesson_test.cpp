/*
 * Checks lesson practice from the stored progress up to the texts on screen: the lesson list, the
 * controller that runs one lesson, the coach messages and the practice frame. Most tests record or
 * solve puzzles through one ProgressStore and then read the controllers' counts, titles and loaded
 * puzzle. Time moves only when a test advances the shared VirtualClock, so a freshly loaded puzzle
 * stays in set-up until then. Expected texts go through qtr just like the displayed ones, which
 * keeps the comparisons independent of the chosen language.
 */
#include "app/practice/lesson_coach.h"
#include "app/practice/lesson_list_controller.h"
#include "app/practice/practice_frame.h"
#include "puzzle_fixtures.h"
#include "solve_helpers.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/progress_store.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using Phase = PuzzleSession::Phase;
using namespace std::chrono_literals;

namespace {

// Puzzle ids are the lesson id plus an index, so makeLesson("a", 3) holds a0, a1 and a2. The tests
// rely on this to tell which puzzle is loaded, since the puzzles differ by nothing else that is
// passed in.
Lesson makeLesson(const QString& id, int puzzles, QStringList tips = {"first tip", "second tip", "third tip"})
{
    Lesson lesson{id, "Back Rank", "Mate on the last rank", "Explained", std::move(tips), "flag", {}};
    for (int i = 0; i < puzzles; ++i)
        lesson.puzzles << twoMates(id + QString::number(i));
    return lesson;
}

// GoogleTest builds a new fixture for every test, so each starts with its own temporary settings
// file and no recorded progress.
class LessonTest : public ::testing::Test {
protected:
    // The store gets a fixed date instead of today's, so results don't depend on the day of the
    // run.
    LessonTest() : settings(dir.filePath("settings.ini")), store(settings, [] { return QDate(2026, 12, 5); }) {}

    // The clock isn't advanced here: the first puzzle is still being set up when the controller is
    // returned.
    std::unique_ptr<LessonPracticeController> open(const Lesson& lesson, bool practicing = true)
    {
        auto practice = std::make_unique<LessonPracticeController>(store, clock, nullptr, lesson, practicing);
        practice->appeared();
        return practice;
    }
    // Gives an empty string when no puzzle is loaded, so a comparison fails cleanly instead of
    // dereferencing a null run.
    [[nodiscard]] static QString loadedId(const LessonPracticeController& practice)
    {
        return practice.session()->run() ? practice.session()->run()->puzzle().id : QString();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next line.
    void solve(LessonPracticeController& practice)
    {
        solveLoaded(*practice.session(), clock);
        ASSERT_EQ(practice.session()->phase(), Phase::solved);
    }
    // The 650ms carry the session past set-up, so the solution is revealed from the solving phase.
    void reveal(LessonPracticeController& practice)
    {
        clock.advance(650ms);
        practice.session()->revealSolution();
        ASSERT_EQ(practice.session()->phase(), Phase::revealed);
    }

    // Declaration order matters: settings takes its path from dir and store is built on settings,
    // so each must exist before the next and outlive it.
    QTemporaryDir dir;
    Settings settings;
    ProgressStore store;
    VirtualClock clock;
};

TEST_F(LessonTest, ListCardsCountAndClampTheirProgress)
{
    const QList<Lesson> lessons{makeLesson("a", 3), makeLesson("b", 2)};
    // Only a0 belongs to the lesson, but the x ids recorded under it count too, giving 4 solved
    // out of 3.
    for (const char* id : {"a0", "x1", "x2", "x3"})
        store.recordLessonPuzzle(lessons[0], twoMates(id));
    LessonListController list(store, clock, nullptr, [&] { return lessons; }, std::nullopt, false);
    const QVariantList cards = list.cards();
    ASSERT_EQ(cards.size(), 2);
    const QVariantMap first = cards[0].toMap();
    EXPECT_EQ(first["number"], 1);
    EXPECT_EQ(first["numberText"], qtr("{0}-dars", 1));
    EXPECT_EQ(first["solved"], 4);
    EXPECT_EQ(first["complete"], true);
    EXPECT_DOUBLE_EQ(first["fraction"].toDouble(), 1.0) << "4 of 3 is a full bar, not more";
    EXPECT_EQ(first["compactCountText"], "4/3");
    EXPECT_EQ(cards[1].toMap()["number"], 2);
    EXPECT_EQ(cards[1].toMap()["complete"], false);
    EXPECT_EQ(list.summaryText(), qtr("{0} / {1} masala yechildi", 4, 5));
    // The summary adds up raw counts before clamping: 4 of 3 + 2 puzzles is 0.8, whereas clamping
    // per lesson first would give 3/5 = 0.6.
    EXPECT_DOUBLE_EQ(list.summaryProgress(), 0.8);

    for (const char* id : {"y1", "y2", "y3"})
        store.recordLessonPuzzle(lessons[0], twoMates(id));
    EXPECT_DOUBLE_EQ(list.summaryProgress(), 1.0) << "7 of 5 is a full bar";
}

TEST_F(LessonTest, ListWithoutLessonsShowsZeros)
{
    LessonListController list(store, clock, nullptr, [] { return QList<Lesson>{}; }, std::nullopt, false);
    EXPECT_TRUE(list.cards().isEmpty());
    EXPECT_EQ(list.summaryText(), qtr("{0} / {1} masala yechildi", 0, 0));
    // With no puzzles the total is 0, so the fraction has to be a plain zero rather than the
    // result of 0/0.
    EXPECT_EQ(list.summaryProgress(), 0.0);
    EXPECT_FALSE(list.subtitle().contains("Lichess"));
}

TEST_F(LessonTest, ListOpensAndClosesLessonsInItsPlace)
{
    const QList<Lesson> lessons{makeLesson("a", 3), makeLesson("b", 2)};
    // An id that matches no lesson stays selected but opens nothing, so callers must check
    // openLesson() for null.
    LessonListController unknown(store, clock, nullptr, [&] { return lessons; }, QString("zz"), false);
    EXPECT_EQ(unknown.openLesson(), nullptr);
    EXPECT_EQ(unknown.selectedId(), "zz");

    LessonListController list(store, clock, nullptr, [&] { return lessons; }, QString("a"), true);
    ASSERT_NE(list.openLesson(), nullptr);
    EXPECT_TRUE(list.openLesson()->isPracticing());
    list.openLesson()->appeared();
    EXPECT_EQ(list.openLesson()->session()->phase(), Phase::settingUp);
    list.openLesson()->back();
    EXPECT_EQ(list.openLesson(), nullptr);
    // No event loop runs in the test, so deferred deletions are flushed by hand. The lesson was
    // closed during set-up; advancing the clock afterwards shows that a callback still pending
    // then does no harm.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.advance(1s);

    list.selectLesson("b");
    ASSERT_NE(list.openLesson(), nullptr);
    EXPECT_EQ(list.openLesson()->lessonId(), "b");
    EXPECT_TRUE(list.openLesson()->isPracticing()) << "every lesson of this list starts practising";
}

TEST_F(LessonTest, PracticeResumesAtTheFirstUnsolvedPuzzle)
{
    const Lesson lesson = makeLesson("a", 3);
    auto intro = open(lesson, false);
    EXPECT_EQ(intro->startTitle(), qtr("Mashqni boshlash"));
    EXPECT_FALSE(intro->session()->hasRun()) << "the introduction loads nothing";
    store.recordLessonPuzzle(lesson, lesson.puzzles[0]);
    // The running controller sees progress recorded directly in the store: the title changes
    // without reopening the lesson.
    EXPECT_EQ(intro->startTitle(), qtr("Davom etish"));
    intro->startPractice();
    EXPECT_TRUE(intro->isPracticing());
    EXPECT_EQ(loadedId(*intro), "a1");
    // The title "Back Rank" appears in lower case because it stands in the middle of a sentence.
    EXPECT_EQ(intro->statusText(), qtr("{0} yuradi. Mavzu: {1}.", qtr("Oq"), QString("back rank")));
    EXPECT_EQ(intro->countText(), qtr("{0} / {1} masala", 1, 3));
}

TEST_F(LessonTest, RevealedPuzzlesWaitUntilOnlyTheyAreLeft)
{
    const Lesson lesson = makeLesson("a", 3);
    // With a2 already solved, only a0 and a1 are left, so revealing both leaves nothing but
    // revealed puzzles.
    store.recordLessonPuzzle(lesson, lesson.puzzles[2]);
    auto practice = open(lesson);
    EXPECT_EQ(loadedId(*practice), "a0");
    reveal(*practice);
    practice->loadNextPuzzle();
    EXPECT_EQ(loadedId(*practice), "a1");
    reveal(*practice);
    practice->loadNextPuzzle();
    EXPECT_EQ(loadedId(*practice), "a0") << "only revealed ones are left: start over among them";
    // Starting over clears the skipped list; otherwise a0 would still count as passed over.
    EXPECT_TRUE(practice->skipped().isEmpty());
}

TEST_F(LessonTest, CleanStreakCountsCleanSolvesOnly)
{
    // Six puzzles cover the whole sequence: three clean solves, one with a hint, one clean again
    // and one revealed.
    const Lesson lesson = makeLesson("a", 6);
    auto practice = open(lesson);
    for (int i = 0; i < 3; ++i) {
        solve(*practice);
        practice->loadNextPuzzle();
    }
    EXPECT_EQ(practice->cleanStreak(), 3);
    clock.advance(650ms);
    practice->session()->hint();
    solveLoaded(*practice->session(), clock);
    // A solve after a hint still solves the puzzle but resets the streak, just as a reveal does
    // below.
    EXPECT_EQ(practice->cleanStreak(), 0);
    practice->loadNextPuzzle();
    solve(*practice);
    EXPECT_EQ(practice->cleanStreak(), 1);
    practice->loadNextPuzzle();
    reveal(*practice);
    EXPECT_EQ(practice->cleanStreak(), 0);
}

TEST_F(LessonTest, LastPuzzleCompletesTheLessonAndPractisingAgainStartsFromTheFirst)
{
    const Lesson lesson = makeLesson("a", 2);
    auto practice = open(lesson);
    solve(*practice);
    EXPECT_FALSE(practice->isComplete());
    practice->loadNextPuzzle();
    solve(*practice);
    EXPECT_TRUE(practice->isComplete());
    EXPECT_EQ(practice->solvedCount(), 2);
    EXPECT_DOUBLE_EQ(practice->progress(), 1.0);
    EXPECT_EQ(practice->coachMessage(), qtr("Dars tugadi! Barakalla, mavzuni puxta o'zlashtirdingiz."));

    auto again = open(lesson, false);
    EXPECT_EQ(again->startTitle(), qtr("Qayta mashq qilish"));
    again->startPractice();
    EXPECT_EQ(loadedId(*again), "a0") << "practising again does something";
    solve(*again);
    // The store already has both puzzles as solved, so completion here must come from the current
    // round, not from stored progress.
    EXPECT_FALSE(again->isComplete()) << "the round goes on to the next puzzle";
    again->loadNextPuzzle();
    EXPECT_EQ(loadedId(*again), "a1");
    reveal(*again);
    // A revealed puzzle also finishes the round when it is the last one.
    EXPECT_TRUE(again->isComplete());
    again->loadNextPuzzle();
    EXPECT_EQ(loadedId(*again), "a0") << "and round after round";
    // Solving a0 a second time doesn't raise the stored count.
    EXPECT_EQ(store.solvedCount(lesson), 2);
}

TEST_F(LessonTest, LeavingMidSetUpHoldsTheMoveBack)
{
    auto practice = open(makeLesson("a", 2));
    // 300ms is less than the set-up takes, so the view disappears with the move still pending. The
    // next 2s would be more than enough to play it, yet the phase must not change until the view
    // appears again.
    clock.advance(300ms);
    practice->disappeared();
    clock.advance(2s);
    EXPECT_EQ(practice->session()->phase(), Phase::settingUp);
    practice->appeared();
    clock.advance(650ms);
    EXPECT_EQ(practice->session()->phase(), Phase::solving);
}

TEST_F(LessonTest, CoachFollowsTheSession)
{
    const Lesson lesson = makeLesson("a", 3);
    PuzzleSession session(clock, nullptr);
    // Tip index, streak and completion are passed in by hand, so each message can be checked
    // without playing a lesson up to that state.
    const auto say = [&](int tipIndex = 0, int streak = 0, bool complete = false) {
        return lessonCoachMessage({lesson, session, tipIndex, streak, complete});
    };
    const QString greeting = qtr("Salom! Men sizning ustozingizman. «{0}» mavzusini birga o'rganamiz.", lesson.title);
    EXPECT_EQ(say(), greeting);
    session.load(mateInTwo());
    EXPECT_EQ(say(), qtr("Raqib yurdi. Pozitsiyaga diqqat bilan qarang."));
    clock.advance(650ms);
    // Tip indexes wrap around: 7 with three tips gives 7 % 3 = 1, the second tip. A streak of 1 is
    // too short to be praised; 2 is enough while solving.
    EXPECT_EQ(say(7, 1), qtr("Eslab qoling: {0}", QString("second tip")));
    EXPECT_EQ(say(0, 2), qtr("{0} ta masala ketma-ket xatosiz! Shu tempni saqlang.", 2));
    session.hint();
    EXPECT_EQ(say(), qtr("Shu figura bilan yurish kerak. U qayerga borishi mumkin?"));
    session.hint();
    EXPECT_EQ(say(), qtr("Mana qayerga yurish kerak. Nima uchun bu yurish ishlashini o'ylab ko'ring."));
    // g4g5 is a wrong move. The first mistake brings back the tip, the second points to the hint
    // button.
    playByHand(*session.model(), uci("g4g5"));
    EXPECT_EQ(say(), qtr("Bu emas. Mavzuni eslang: {0}", QString("first tip")));
    playByHand(*session.model(), uci("g4g5"));
    EXPECT_EQ(say(), qtr("Qiynalayapsizmi? «Maslahat» tugmasini bosing: avval figurani, keyin katakni ko'rsataman."));
    playByHand(*session.model(), uci("g4g8"));
    EXPECT_EQ(say(), qtr("To'g'ri yo'ldasiz! Davom eting."));
    // Leaves time for the reply to the first move before the second one is played.
    clock.advance(450ms);
    playByHand(*session.model(), uci("g8g6"));
    // The streak of 5 is ignored because this solve had hints and mistakes; completing the lesson
    // outranks both.
    EXPECT_EQ(say(0, 5), qtr("Yechdingiz! Keyingi safar yordamsiz va xatosiz urinib ko'ring."));
    EXPECT_EQ(say(0, 5, true), qtr("Dars tugadi! Barakalla, mavzuni puxta o'zlashtirdingiz."));

    session.load(twoMates());
    clock.advance(650ms);
    playByHand(*session.model(), uci("e1e8"));
    EXPECT_EQ(say(0, 2), qtr("Ajoyib, xatosiz yechdingiz!"));
    // After a clean solve the streak is mentioned from 3 on, not from 2 as during solving.
    EXPECT_EQ(say(0, 3), qtr("{0} ta ketma-ket xatosiz! Siz bu mavzuni bilasiz.", 3));

    session.load(twoMates());
    clock.advance(650ms);
    session.revealSolution();
    // A revealed solution takes precedence over both the streak and lesson completion.
    EXPECT_EQ(say(1, 9, true), qtr("Hechqisi yo'q. Yechimni diqqat bilan ko'ring va eslab qoling: {0}", QString("second tip")));

    const Lesson bare = makeLesson("b", 1, {});
    // Without tips there is nothing to wrap the index into, so the summary stands in for any tip.
    EXPECT_EQ(lessonTip(bare, 4), bare.summary);
}

TEST(PracticeFrameTest, ShowsTheGivenSectionAndReportsPicksOnly)
{
    PracticeFrame frame;
    QSignalSpy picked(&frame, &PracticeFrame::picked);
    frame.setSection("practice");
    // The section name "practice" maps to the segment "puzzles"; the two sets of names aren't the
    // same.
    EXPECT_EQ(frame.selection(), "puzzles");
    EXPECT_FALSE(frame.isCompact());
    frame.setCompact(true);
    EXPECT_TRUE(frame.isCompact());
    frame.pick("learn");
    frame.pick("puzzles");
    // Picking "learn" emits the signal but leaves the selection alone, so picking "puzzles" next
    // is still a pick of the current segment and emits nothing. Only setSection moves the
    // selection.
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0], "learn");
    EXPECT_EQ(frame.selection(), "puzzles") << "the owner decides";
    frame.setSection("learn");
    EXPECT_TRUE(frame.showsLessons());
    EXPECT_EQ(PracticeFrame::segments().size(), 2);
}

} // namespace
