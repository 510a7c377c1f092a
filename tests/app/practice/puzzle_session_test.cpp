/*
 * Drives a puzzle session through its phases by moving a virtual clock, so delays are tested to
 * the millisecond without real waiting. Loading a puzzle starts a 650 ms wait for the opponent's
 * opening move; a right solver move that leaves a reply starts a 450 ms wait for it. Tests play
 * moves through the session's board model, which asks the session to judge them, and read back
 * phase, message, hints and unlocked sides. Finished runs arrive through a callback and collect in
 * a list. Later tests use a recording sound loader and check the plain layout and shake
 * arithmetic.
 */
#include "app/rules/puzzle_session.h"
#include "board/board_model.h"
#include "board/board_sounds.h"
#include "common/settings.h"
#include "puzzle_fixtures.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using Phase = PuzzleSession::Phase;
using Kind = PuzzleMessage::Kind;
using namespace std::chrono_literals;

namespace {

class PuzzleSessionTest : public ::testing::Test {
protected:
    PuzzleSessionTest()
    {
        session.setOnFinished([this](const PuzzleRun& run, bool solved) { reports.push_back({run, solved}); });
    }

    // Tries the move as a user would and returns whether the board took it. The clock stays still,
    // so after a right move the opponent's reply is still pending when this returns.
    bool play(const char* move)
    {
        const Move m = uci(move);
        return session.model()->tryMove(m.from, m.to);
    }
    [[nodiscard]] std::string fen() const { return session.model()->position().fen(); }
    // Loads and waits out the opponent's opening move.
    void start(const Puzzle& puzzle)
    {
        // A failed ASSERT in a helper leaves just the helper, so the test would run on with the
        // session in the wrong phase.
        session.load(puzzle);
        clock.advance(650ms);
        ASSERT_EQ(session.phase(), Phase::solving);
    }

    // Holds its own copy of the run, so loading another puzzle later doesn't change what was
    // reported.
    struct Report {
        PuzzleRun run;
        bool solved;
    };
    // The clock must be declared before the session: members are built in this order and destroyed
    // in reverse, so the clock is ready when the session receives it and outlives it.
    VirtualClock clock;
    PuzzleSession session{clock, nullptr};
    std::vector<Report> reports;
};

TEST_F(PuzzleSessionTest, SetUpMoveWaitsThenTheSolverPlaysTheLineWithReplies)
{
    session.load(mateInTwo());
    EXPECT_EQ(session.phase(), Phase::settingUp);
    EXPECT_FALSE(session.message());
    EXPECT_EQ(session.statusStyle(), "preparing");
    EXPECT_TRUE(session.model()->interactiveSides().isEmpty());
    EXPECT_EQ(session.model()->orientation(), PieceColor::white);
    EXPECT_FALSE(play("g4g8")) << "locked while setting up";

    // Stopping at 649 ms and then adding 1 ms pins the delay at 650 from both sides; one 650 ms
    // jump would also pass with a shorter delay.
    clock.advance(649ms);
    EXPECT_EQ(session.phase(), Phase::settingUp);
    clock.advance(1ms);
    EXPECT_EQ(session.phase(), Phase::solving);
    EXPECT_EQ(session.message(), PuzzleMessage::yourTurn(PieceColor::white));
    EXPECT_EQ(session.model()->interactiveSides(), PieceColorSet{PieceColor::white});
    // The opponent's opening move counts as the first move of the game, so the solver's move makes
    // 2 and the reply 3.
    EXPECT_EQ(session.model()->game().moves().size(), 1u);

    EXPECT_TRUE(play("g4g8"));
    EXPECT_EQ(session.message(), PuzzleMessage::of(Kind::keepGoing));
    EXPECT_TRUE(session.model()->interactiveSides().isEmpty()) << "locked while the reply waits";
    clock.advance(449ms);
    EXPECT_EQ(session.model()->game().moves().size(), 2u);
    clock.advance(1ms);
    EXPECT_EQ(session.model()->game().moves().size(), 3u);
    EXPECT_EQ(session.model()->interactiveSides(), PieceColorSet{PieceColor::white});
    EXPECT_EQ(session.message(), PuzzleMessage::of(Kind::keepGoing));

    // The last move of the line has no reply to wait for, so the session is solved and reported
    // with no clock step.
    EXPECT_TRUE(play("g8g6"));
    EXPECT_EQ(session.phase(), Phase::solved);
    EXPECT_EQ(session.message(), PuzzleMessage::of(Kind::solved));
    EXPECT_TRUE(session.model()->interactiveSides().isEmpty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].solved);
    EXPECT_EQ(reports[0].run.mistakes(), 0);
    EXPECT_FALSE(session.hasPendingStep());
}

// Plays d1d8 here, while the sound test below solves the same puzzle with e1e8: on the final move
// a different mate counts as the solution too.
TEST_F(PuzzleSessionTest, AnotherMateOnTheLastMoveSolves)
{
    start(twoMates());
    EXPECT_TRUE(play("d1d8"));
    EXPECT_EQ(session.phase(), Phase::solved);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].solved);
}

// Two counters with different lives: mistakes belong to a run and start again on load, while the
// session's wrongCount runs on. Two wrong moves, then one in the next puzzle, give mistakes of 2
// and then 1, but a wrongCount of 3.
TEST_F(PuzzleSessionTest, WrongMovesAreRefusedAndCountedAcrossPuzzles)
{
    start(mateInTwo());
    const std::string before = fen();
    QSignalSpy wrongs(&session, &PuzzleSession::wrongCountChanged);
    // Puts a hint on the board so that the wrong moves below have one to clear. The hint stays
    // counted in the run even after its squares are gone.
    session.hint();
    EXPECT_FALSE(play("g4g5"));
    EXPECT_FALSE(play("g4h4"));
    EXPECT_EQ(fen(), before);
    EXPECT_EQ(session.message(), PuzzleMessage::of(Kind::wrong));
    EXPECT_TRUE(session.hintSquares().isEmpty()) << "a judged move clears the hint";
    EXPECT_EQ(session.run()->mistakes(), 2);
    EXPECT_EQ(session.run()->hintsUsed(), 1);
    EXPECT_EQ(session.model()->interactiveSides(), PieceColorSet{PieceColor::white}) << "still open";

    start(twoMates());
    EXPECT_FALSE(play("g1f1"));
    EXPECT_EQ(session.wrongCount(), 3);
    EXPECT_EQ(wrongs.count(), 3);
    EXPECT_EQ(session.run()->mistakes(), 1);
    // Leaving the first puzzle unfinished by loading another does not report it.
    EXPECT_TRUE(reports.empty());
}

TEST_F(PuzzleSessionTest, HintsGoFromThePieceToItsSquareAndCountEachStep)
{
    struct Case {
        int presses;
        QList<Square> squares;
        std::optional<PuzzleMessage> message;
        int hintsUsed;
    };
    // The first press marks the square of the piece, the second adds its target. A third press
    // changes nothing and isn't counted, so hintsUsed stays at 2.
    const Case cases[] = {
        {0, {}, PuzzleMessage::yourTurn(PieceColor::white), 0},
        {1, {sq("g4")}, PuzzleMessage::hint(false), 1},
        {2, {sq("g4"), sq("g8")}, PuzzleMessage::hint(true), 2},
        {3, {sq("g4"), sq("g8")}, PuzzleMessage::hint(true), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        start(mateInTwo());
        // Read after the load, so the difference below covers this case's presses alone, although
        // the cases share one session.
        const int before = session.run()->hintsUsed();
        for (int i = 0; i < c.presses; ++i)
            session.hint();
        EXPECT_EQ(session.hintSquares(), c.squares);
        EXPECT_EQ(session.message(), c.message);
        EXPECT_EQ(session.run()->hintsUsed() - before, c.hintsUsed);
        EXPECT_EQ(session.canHint(), c.presses < 2);
        EXPECT_EQ(session.hintTitle().isEmpty(), false);
    }
}

// The hint button follows canHint: it must hear of every change, whether the phase or the hints
// used made it, and of nothing else.
TEST_F(PuzzleSessionTest, CanHintNotifiesEachChange)
{
    // Records canHint as it reads when the signal arrives. A signal without a real change would
    // show up as a repeated value.
    std::vector<bool> seen;
    QObject::connect(&session, &PuzzleSession::canHintChanged, [&] { seen.push_back(session.canHint()); });
    session.load(mateInTwo());
    EXPECT_TRUE(seen.empty()) << "setting up: no hint yet, as before";
    clock.advance(650ms);
    ASSERT_TRUE(play("g4g8"));
    clock.advance(450ms);
    ASSERT_TRUE(play("g8g6"));
    ASSERT_EQ(session.phase(), Phase::solved);
    // True comes with the solving phase and false with the solved one. Playing g4g8 adds no entry,
    // because a hint stays available while the reply waits.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The session is solved here, so canHint is already false and the new load is silent. Then
    // true comes when solving begins, false with the second hint, and nothing with the third.
    seen.clear();
    start(mateInTwo());
    session.hint();
    session.hint();
    session.hint();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A hint asked for during the wait looks past the reply to g8g6, so it marks g8, where the queen
// has just landed. The second press adds g6, which shows that the reply didn't reset the hint
// step.
TEST_F(PuzzleSessionTest, HintDuringThePendingReplyShowsTheNextSolverMove)
{
    start(mateInTwo());
    ASSERT_TRUE(play("g4g8"));
    session.hint();
    EXPECT_EQ(session.hintSquares(), QList<Square>{sq("g8")});
    clock.advance(450ms);
    EXPECT_EQ(session.hintSquares(), QList<Square>{sq("g8")}) << "the reply keeps the hint";
    session.hint();
    EXPECT_EQ(session.hintSquares(), (QList<Square>{sq("g8"), sq("g6")}));
}

TEST_F(PuzzleSessionTest, RevealShowsTheExpectedMoveAndReportsOnce)
{
    start(mateInTwo());
    session.revealSolution();
    EXPECT_EQ(session.phase(), Phase::revealed);
    EXPECT_EQ(session.message(), PuzzleMessage::of(Kind::revealed));
    EXPECT_EQ(session.solutionArrow(), uci("g4g8"));
    EXPECT_EQ(session.solutionText(), "Qxg8  c3  Qg6#");
    EXPECT_TRUE(session.model()->interactiveSides().isEmpty());
    // After a reveal the run is closed: revealing again, asking for a hint and playing the right
    // move must all leave the single unsolved report as it is.
    session.revealSolution();
    session.hint();
    EXPECT_FALSE(play("g4g8"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].solved);
}

TEST_F(PuzzleSessionTest, RevealWhileTheReplyWaitsPlaysTheReplyFirst)
{
    start(mateInTwo());
    ASSERT_TRUE(play("g4g8"));
    session.revealSolution();
    EXPECT_EQ(session.model()->game().moves().size(), 3u) << "the reply is on the board at once";
    EXPECT_EQ(session.model()->lastMove(), uci("c4c3"));
    EXPECT_EQ(session.solutionArrow(), uci("g8g6"));
    // The arrow is legal only if the reply is already played; before it, the opponent would be to
    // move.
    EXPECT_TRUE(session.model()->position().isLegal(*session.solutionArrow()));
    EXPECT_FALSE(session.hasPendingStep());
    EXPECT_TRUE(session.model()->interactiveSides().isEmpty());
    // Well past the 450 ms the reply had left, so a timer still running would have added a fourth
    // move.
    clock.advance(2s);
    EXPECT_EQ(session.model()->game().moves().size(), 3u);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PuzzleSessionTest, ALoadDropsThePendingStepOfThePuzzleBefore)
{
    session.load(mateInTwo());
    // The first load's step was due 250 ms after the second load. Being still in set-up 649 ms
    // after it shows that the old step was dropped and the wait began afresh.
    clock.advance(400ms);
    session.load(twoMates());
    clock.advance(649ms);
    EXPECT_EQ(session.phase(), Phase::settingUp);
    EXPECT_TRUE(session.model()->game().moves().empty());
    clock.advance(1ms);
    EXPECT_EQ(session.model()->lastMove(), uci("a7a6"));

    start(mateInTwo());
    ASSERT_TRUE(play("g4g8"));
    session.load(twoMates());
    clock.advance(650ms);
    EXPECT_EQ(session.model()->game().moves().size(), 1u) << "the old reply never lands";
}

// A line that can't be played on its position turns the phase to idle and locks the board, but the
// earlier run, hint and position stay. Having a run therefore doesn't mean that the session
// accepts moves.
TEST_F(PuzzleSessionTest, AnUnplayablePuzzleGoesIdleAndKeepsTheRest)
{
    start(mateInTwo());
    session.hint();
    const std::string before = fen();
    session.load(makePuzzle("bad", "8/8/8/8/8/8/8/8 w - - 0 1", "a1a2 a2a3"));
    EXPECT_EQ(session.phase(), Phase::idle);
    EXPECT_EQ(session.run()->puzzle().id, "m2");
    EXPECT_EQ(session.hintSquares(), QList<Square>{sq("g4")});
    EXPECT_EQ(fen(), before);
    EXPECT_FALSE(play("g4g8"));
}

// Leaving stops the timer but keeps the step; coming back starts its full delay again. The 300 ms
// spent before leaving earn nothing, so the set-up move still needs 650 ms after the return.
TEST_F(PuzzleSessionTest, ALeftViewResumesItsSetUpAndReplyWhenItComesBack)
{
    session.load(mateInTwo());
    clock.advance(300ms);
    session.viewDisappeared();
    clock.advance(5s);
    EXPECT_EQ(session.phase(), Phase::settingUp);
    EXPECT_TRUE(session.hasPendingStep());
    session.viewAppeared();
    clock.advance(649ms);
    EXPECT_EQ(session.phase(), Phase::settingUp);
    clock.advance(1ms);
    EXPECT_EQ(session.phase(), Phase::solving);

    ASSERT_TRUE(play("g4g8"));
    session.viewDisappeared();
    clock.advance(5s);
    EXPECT_EQ(session.model()->game().moves().size(), 2u);
    session.viewAppeared();
    clock.advance(450ms);
    EXPECT_EQ(session.model()->game().moves().size(), 3u);
    EXPECT_TRUE(play("g8g6"));

    session.viewAppeared();
    session.viewDisappeared();
    EXPECT_EQ(session.phase(), Phase::solved) << "nothing pending: appearing and leaving change nothing";
}

// Unlike leaving the view, cancelling forgets the step. Appearing again then has nothing to
// resume, and the session stays in set-up until another load.
TEST_F(PuzzleSessionTest, CancellingDropsThePendingStep)
{
    session.load(mateInTwo());
    session.cancelPendingStep();
    session.viewAppeared();
    clock.advance(5s);
    EXPECT_EQ(session.phase(), Phase::settingUp);
    EXPECT_FALSE(session.hasPendingStep());
}

// Gives one player for an effect, which writes the effect to a log instead of making sound. The
// log is shared because the loader is handed over to the board sounds, while the test still needs
// to read it.
class LoggingLoader final : public SoundLoader {
public:
    explicit LoggingLoader(std::shared_ptr<std::vector<SoundEffect>> log) : m_log(std::move(log)) {}
    std::vector<std::unique_ptr<SoundPlayer>> load(SoundEffect effect) override
    {
        struct Player final : SoundPlayer {
            SoundEffect effect;
            std::shared_ptr<std::vector<SoundEffect>> log;
            void playFromStart() override { log->push_back(effect); }
        };
        auto player = std::make_unique<Player>();
        player->effect = effect;
        // The player takes its own share of the log and so doesn't depend on the loader staying
        // alive.
        player->log = m_log;
        std::vector<std::unique_ptr<SoundPlayer>> players;
        players.push_back(std::move(player));
        return players;
    }

private:
    std::shared_ptr<std::vector<SoundEffect>> m_log;
};

TEST(PuzzleSessionSounds, TheSolvingMoveSoundsGreatAMomentLater)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("s.ini"));
    VirtualClock clock;
    auto log = std::make_shared<std::vector<SoundEffect>>();
    auto sounds = std::make_shared<BoardSounds>(std::make_unique<LoggingLoader>(log), clock, settings);
    PuzzleSession session(clock, sounds);
    session.load(twoMates());
    clock.advance(650ms);
    EXPECT_EQ(log->size(), 1u) << "the opponent's move sounds";
    const Move mate = uci("e1e8");
    ASSERT_TRUE(session.model()->tryMove(mate.from, mate.to));
    // Counts just the one effect, since the move itself may log a sound of its own.
    EXPECT_EQ(std::count(log->begin(), log->end(), SoundEffect::great), 0);
    clock.advance(150ms);
    EXPECT_EQ(std::count(log->begin(), log->end(), SoundEffect::great), 1);
}

// A phase of 0.125 with 3 swings is 0.375 of a full turn, and 9 × sin(0.375 × 2π) is about 6.364.
// Whole values get a tiny tolerance because a floating-point sine at multiples of π isn't exactly
// zero.
TEST(PuzzleSessionShake, RestsAtWholeValuesAndSwingsBetween)
{
    for (double t : {0.0, 1.0, 2.0})
        EXPECT_NEAR(PuzzleSession::shakeOffset(9, 3, t), 0, 1e-9);
    EXPECT_NEAR(PuzzleSession::shakeOffset(9, 3, 0.125), 6.364, 1e-3);
    // The three sizes cover three limits: height decides at 800 by 700, giving 76 less than the
    // height; width decides at 500 by 900; and a 100 by 100 area still gets the minimum of 240,
    // larger than the area itself.
    EXPECT_EQ(PuzzleSession::boardSide(800, 700), 624);
    EXPECT_EQ(PuzzleSession::boardSide(500, 900), 500);
    EXPECT_EQ(PuzzleSession::boardSide(100, 100), 240);
}

} // namespace
