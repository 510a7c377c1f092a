/*
 * Exercises GameReviewController with no screen and no engine. A fake source holds back each
 * verdict until the test hands it over, a virtual clock stands still until the test advances it,
 * and a callback records the sounds in a list. Tests that look at loading build an unstarted
 * controller with makeController; the others take one from reviewed(), which already has its
 * verdicts. start() has to come before the source answers, because the fake's signal reaches only
 * a coroutine that is already waiting. The numbers expected throughout come from the eleven
 * half-moves of fixtureGame() and the table in fixtureReview().
 */
#include "app/review/game_review_controller.h"
#include "board/board_model.h"
#include "common/text.h"
#include "core/localizer.h"
#include "review_test_support.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace tolvera;
using namespace std::chrono_literals;
using test::FakeReviewSource;
using test::fixtureGame;
using test::fixtureReview;
using PracticeStatus = GameReviewController::PracticeStatus;

namespace {

// Goes through the Localizer under the language set at that moment, so an expected text is the
// translation the controller would look up and not a second copy of it.
QString uz(std::string_view text)
{
    return qstr(Localizer::translate(text));
}

// One call of the controller's sound callback. The defaulted comparison is exact, also for the
// delay, so an expected 0.1 matches only the very same double.
struct Sound {
    SoundEffect effect;
    double delay;
    bool operator==(const Sound&) const = default;
};

// googletest builds a new fixture for each test, so source, clock and sounds start out fresh. The
// controllers are locals of the test body and die before these members, which matters because they
// hold a pointer to the source and a callback that captures the fixture.
class GameReviewControllerTest : public ::testing::Test {
protected:
    // The language is static state and would otherwise carry over from whichever test ran before.
    void SetUp() override { Localizer::setLanguage(AppLanguage::uz); }

    // Returns a controller that has not been started, so a test can look at it before anything has
    // been asked of the source. An empty startPly leaves the opening ply to the controller, which
    // then takes the last move: 10 for the fixture game, -1 for a game without moves.
    std::unique_ptr<GameReviewController> makeController(
        PieceColor userColor = PieceColor::white, ReviewRequest::Origin origin = ReviewRequest::Origin::played,
        std::optional<int> startPly = std::nullopt, Game game = fixtureGame())
    {
        // The first player has White, the second Black; userColor says which of them is the user,
        // and so which way the board faces.
        ReviewRequest request = ReviewRequest::make(std::move(game), PlayerSummary(QStringLiteral("Ali"), 1500),
                                                    PlayerSummary(QStringLiteral("Vali"), 0), userColor, origin);
        // The callback only appends, so the order in the list is the order in which the controller
        // asked for the sounds, not the order in which their delays would run out.
        return std::make_unique<GameReviewController>(
            std::move(request), startPly, &source, clock,
            [this](SoundEffect effect, double delay) { sounds.push_back({effect, delay}); });
    }
    // Shown and reviewed with the fixture's verdicts.
    std::unique_ptr<GameReviewController> reviewed(PieceColor userColor = PieceColor::white,
                                                   ReviewRequest::Origin origin = ReviewRequest::Origin::played)
    {
        // answerReview runs the event loop itself, so the verdicts have been taken over by the
        // time it returns.
        auto controller = makeController(userColor, origin);
        controller->start();
        source.answerReview(fixtureReview());
        // The review's arrival has just sounded the final capture. Without this, each exact
        // comparison of sounds in a test would begin with that entry.
        sounds.clear();
        return controller;
    }
    // Plays a move on the review board as the user would.
    static void playOnBoard(GameReviewController& controller, const char* uci)
    {
        // The text is dereferenced unchecked, so it must be valid UCI such as "e5c7". When the
        // board refuses the move, ASSERT_TRUE marks the test as failed but returns from this
        // helper only; the calling test goes on.
        const Move move = *Move::fromUci(uci);
        ASSERT_TRUE(controller.board()->tryMove(move.from, move.to));
    }
    // The game as it stands after the move at this ply: -1 is the starting position, 0 is after
    // e4, and 9 is just before the last move, Qxh8.
    static Game gameThrough(int ply) { return replayedGame(fixtureGame(), ply); }

    FakeReviewSource source;
    test::VirtualClock clock;
    std::vector<Sound> sounds;
};

} // namespace

// Eleven half-moves are numbered 0 to 10, so the final position is ply 10. The position, the
// orientation and the locked board are there before any answer; the evaluation waits for the
// review.
TEST_F(GameReviewControllerTest, OpensOnTheFinalPositionAndAnnouncesItWhenTheReviewArrives)
{
    const auto controller = makeController();
    EXPECT_EQ(controller->ply(), 10);
    EXPECT_EQ(controller->board()->game(), fixtureGame());
    EXPECT_EQ(controller->board()->orientation(), PieceColor::white);
    // The bits name the sides that may be moved on the board. As the practice tests below show, 1
    // stands for White and 2 for Black; 0 locks the board, which is its state while a review is
    // only looked at.
    EXPECT_TRUE(controller->board()->interactiveSides().bits() == 0);
    EXPECT_FALSE(controller->isReviewed());
    EXPECT_TRUE(controller->arrows().isEmpty());
    // With no score yet the bar carries an ellipsis and not a zero, which would read as an even
    // game.
    EXPECT_EQ(controller->evalBar().value("text").toString(), QStringLiteral("…"));

    controller->start();
    EXPECT_EQ(source.reviews, 1);
    EXPECT_FALSE(source.lastForce);
    // Only the step from here is checked, so the counter may start at any value.
    const int celebration = controller->celebration();
    source.answerReview(fixtureReview());
    EXPECT_TRUE(controller->isReviewed());
    // Qxh8 is a capture; the review's arrival plays it once and bumps the celebration, no banner.
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundEffect::capture, 0}}));
    EXPECT_EQ(controller->celebration(), celebration + 1);
    EXPECT_FALSE(controller->bannerVisible());
    // This is the opening of the whole review, C40. The first move carries one of its own, C20,
    // which shows up only in that move's details.
    EXPECT_EQ(controller->subtitle(), QStringLiteral("C40 · Damiano Defense"));
}

// Plies run from -1, the starting position, to 10. A target outside that range is pulled to the
// nearest end, and a step that ends where it began changes nothing and makes no sound.
TEST_F(GameReviewControllerTest, NavigationClampsAndFollowsTheGame)
{
    const auto controller = reviewed();
    controller->goToPly(99);
    EXPECT_EQ(controller->ply(), 10);
    EXPECT_TRUE(sounds.empty()); // the same index does nothing

    // A jump sounds like the move it lands on, here the quiet e4, however many plies it passes
    // over.
    controller->goToPly(0);
    EXPECT_EQ(controller->board()->game(), gameThrough(0));
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundEffect::move, 0}}));
    controller->stepBackward();
    EXPECT_EQ(controller->ply(), -1);
    EXPECT_FALSE(controller->canStepBackward());
    EXPECT_EQ(controller->board()->game(), gameThrough(-1));
    EXPECT_EQ(sounds.size(), 1u); // the starting position is silent
    // At the start there is no move to take a score from, so the bar falls back on the review's
    // initial score: 20 centipawns read as 0.2.
    EXPECT_EQ(controller->evalBar().value("text").toString(), QStringLiteral("0.2"));
    controller->stepBackward();
    EXPECT_EQ(controller->ply(), -1);

    controller->goToEnd();
    EXPECT_FALSE(controller->canStepForward());
    controller->goToStart();
    std::vector<int> moments;
    // The last key moment leaves the ply where it is, which ends the loop. The limit of ten keeps
    // a controller that went round in circles from hanging the test.
    for (int i = 0; i < 10; ++i) {
        const int before = controller->ply();
        controller->nextKeyMoment();
        if (controller->ply() == before)
            break;
        moments.push_back(controller->ply());
    }
    // These are mistake, great, blunder, brilliant, miss and mistake. The book moves at 0 to 2 and
    // the best moves at 6 and 7 are passed over.
    EXPECT_EQ(moments, (std::vector<int>{3, 4, 5, 8, 9, 10}));

    // A tap on the graph (300 wide, 12 values, step 300/11) picks the move under it.
    controller->selectGraphAt(300.0 / 11.0 * 5, 300);
    // The tap lies exactly on value 5. Value 0 is the score before the first move, so a value
    // belongs to the ply one below it: 5 - 1 = 4.
    EXPECT_EQ(controller->ply(), 4);
}

// A move's own sound has no delay and the accent of a celebrated one follows at 0.1. The banner
// belongs to the latest celebrated move, so a timer left over from an earlier one must not take it
// down.
TEST_F(GameReviewControllerTest, CheckSoundsAndCelebratedMovesGetTheirAccentAndBanner)
{
    const auto controller = reviewed();
    controller->goToPly(6); // Qh5+
    EXPECT_EQ(sounds.back(), (Sound{SoundEffect::check, 0}));

    sounds.clear();
    // Nxe5 takes a pawn, so the capture sound comes first and the accent for a great move second.
    controller->goToPly(4); // great Nxe5
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundEffect::capture, 0}, {SoundEffect::great, 0.1}}));
    EXPECT_TRUE(controller->bannerVisible());
    clock.advance(1000ms);
    controller->goToPly(8); // brilliant, within the first banner's time
    EXPECT_EQ(sounds.back(), (Sound{SoundEffect::brilliant, 0.1}));
    clock.advance(900ms); // the first banner's timer fires and must leave the new one alone
    EXPECT_TRUE(controller->bannerVisible());
    clock.advance(1000ms);
    // The clock now stands at 2900 ms after the first banner and 1900 ms after the second. The
    // second was still up 900 ms after it appeared and is gone by now, so its own timer took it
    // down.
    EXPECT_FALSE(controller->bannerVisible());

    controller->goToPly(4);
    EXPECT_TRUE(controller->bannerVisible());
    // No time passes between these lines: the change of move hides the banner, not a timer.
    controller->goToPly(6); // best: hidden at once
    EXPECT_FALSE(controller->bannerVisible());
}

// Walks through the kinds of move whose details differ: a mistake with a better move, a book move,
// a best move, a brilliant one with a note, and the start, which has no move at all.
TEST_F(GameReviewControllerTest, ShownMoveDetailsFollowItsClassification)
{
    const auto controller = reviewed();
    controller->goToPly(3); // f6, a mistake with a better move
    QVariantMap move = controller->currentMoveData();
    EXPECT_EQ(move.value("moveText").toString(), QStringLiteral("2… f6"));
    EXPECT_EQ(move.value("classification").toString(), QStringLiteral("mistake"));
    EXPECT_EQ(move.value("title").toString(), uz("Xato"));
    EXPECT_EQ(move.value("detail").toString(), uz("Xato"));
    // The score is White's, whoever moved: 150 centipawns after Black's f6 read as +1.50.
    EXPECT_EQ(move.value("score").toString(), QStringLiteral("+1.50"));
    EXPECT_EQ(move.value("bestLine").toString(), qstr(Localizer::translate("Eng yaxshisi: {0}", {"Nc6"})));
    // The played move's squares in its class colour, the origin fainter than the destination.
    QColor to(0xEC, 0x8A, 0x36);
    // The expected colours go through the same setAlphaF as the actual ones should, so any
    // rounding of the alpha is the same on both sides of the comparison.
    to.setAlphaF(0.44);
    QColor from = to;
    from.setAlphaF(0.28);
    EXPECT_EQ(controller->moveHighlight(), to);
    EXPECT_EQ(controller->moveFromHighlight(), from);
    // This has to be an ASSERT, since the next line takes the front of the list.
    ASSERT_EQ(controller->arrows().size(), 1);
    const QVariantMap arrow = controller->arrows().front().toMap();
    EXPECT_EQ(arrow.value("from").toInt(), Square::fromName("b8")->index());
    EXPECT_EQ(arrow.value("to").toInt(), Square::fromName("c6")->index());

    controller->goToPly(0); // a book move with its opening
    move = controller->currentMoveData();
    EXPECT_EQ(move.value("detail").toString(), QStringLiteral("C20 · King's Pawn Game"));
    EXPECT_TRUE(move.value("bestLine").toString().isEmpty());
    EXPECT_TRUE(controller->arrows().isEmpty());

    // The fixture does name a best move here, d1h5, but it is the move that was played, so there
    // is nothing better to point at and both the arrow and the line stay away.
    controller->goToPly(6); // best, its best move is the played one
    EXPECT_TRUE(controller->arrows().isEmpty());
    EXPECT_TRUE(controller->currentMoveData().value("bestLine").toString().isEmpty());

    controller->goToPly(8); // brilliant with a note
    const QVariantList lines = controller->currentMoveData().value("brilliance").toList();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].toMap().value("text").toString(), uz("Amalda Brilliant"));
    // The note's first score is 135 centipawns and its second one is absent; an absent score is
    // written as #.
    EXPECT_EQ(lines[1].toMap().value("text").toString(), qstr(Localizer::translate("Baho: {0}", {"+1.35 → #"})));

    // The start has no move behind it: the details are an empty map, and the two colours are
    // invalid ones, which tells a view to paint nothing.
    controller->goToStart();
    EXPECT_TRUE(controller->currentMoveData().isEmpty());
    EXPECT_FALSE(controller->moveHighlight().isValid());
    EXPECT_FALSE(controller->moveFromHighlight().isValid());
}

// Checks what the cards of the screen are fed with. Eleven half-moves make six rows, the last with
// White's move alone, and twelve graph values, since the score before the first move is counted
// too.
TEST_F(GameReviewControllerTest, MoveRowsStatisticsAndGraph)
{
    const auto controller = reviewed();
    const QVariantList rows = controller->moveRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toMap().value("number").toString(), QStringLiteral("1."));
    EXPECT_EQ(rows[1].toMap().value("second").toMap().value("san").toString(), QStringLiteral("f6"));
    EXPECT_FALSE(rows[5].toMap().value("second").isValid()); // odd count: empty right cell

    const QVariantMap stats = controller->statistics();
    // Black has five moves, but e5 is a book move, which leaves four to score.
    EXPECT_EQ(stats.value("blackRating").toString(), QStringLiteral("—")); // fewer than five scored moves
    const QVariantList counts = stats.value("counts").toList();
    ASSERT_EQ(counts.size(), 11);
    // The order of the classes is fixed, and the lines below rely on it: 0 is brilliant, 8 is
    // mistake, 10 is blunder. White's mistake is the last move, Black's is f6.
    EXPECT_EQ(counts[0].toMap().value("classification").toString(), QStringLiteral("brilliant"));
    EXPECT_EQ(counts[0].toMap().value("white").toInt(), 1);
    EXPECT_EQ(counts[8].toMap().value("white").toInt(), 1); // mistake
    EXPECT_EQ(counts[8].toMap().value("black").toInt(), 1);
    EXPECT_EQ(counts[10].toMap().value("black").toInt(), 1); // blunder
    const QVariantList phases = stats.value("phases").toList();
    ASSERT_EQ(phases.size(), 3);
    // The fixture marks its moves as opening or middlegame only, so the third phase has nothing to
    // grade and its grade stays empty.
    EXPECT_EQ(phases[2].toMap().value("white").toMap().value("grade").toString(), QString()); // no endgame

    EXPECT_EQ(controller->graphValues().size(), 12);
    const QVariantList dots = controller->graphDots();
    // The dots mark the six key moments at 3, 4, 5, 8, 9 and 10, each at its ply plus one.
    ASSERT_EQ(dots.size(), 6);
    EXPECT_EQ(dots[0].toMap().value("index").toInt(), 4); // f6 (ply 3) sits on the value after it
    // The twelve values and three more points that close the outline along the bottom.
    EXPECT_EQ(controller->graphArea(300, 70).size(), 15);
    // In a played game only the user's own moves are practised. White has one mistake with a
    // better move on record, the last one.
    EXPECT_EQ(controller->retryCount(), 1);
}

// An attempt equal to the recorded best move, e5c7 here, is accepted on the spot. That is why the
// count of evaluations has to stay at zero.
TEST_F(GameReviewControllerTest, PractiseRightMoveIsFoundWithoutAskingTheEngine)
{
    const auto controller = reviewed();
    controller->beginPractice();
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::asking);
    // Practice puts the board before the mistake: ply 10 is to be replayed, so the game runs
    // through ply 9 and White is to move.
    EXPECT_EQ(controller->board()->game(), gameThrough(9));
    EXPECT_EQ(controller->board()->orientation(), PieceColor::white);
    EXPECT_EQ(controller->practiceData().value("counter").toString(), QStringLiteral("1/1"));
    EXPECT_EQ(controller->practiceData().value("nextTitle").toString(), uz("Yakunlash"));

    playOnBoard(*controller, "e5c7");
    EXPECT_EQ(source.evaluations, 0);
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::right);
    EXPECT_EQ(controller->retry()->found, 1);
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundEffect::move, 0}, {SoundEffect::great, 0.1}}));
    // Once the answer is found, the board is locked again until the next position.
    EXPECT_EQ(controller->board()->interactiveSides().bits(), 0);

    // There was just one mistake to practise, so going on leads to the summary and not to another
    // position.
    controller->nextRetry();
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::finished);
    EXPECT_TRUE(controller->practiceData().value("summary").toString().contains(u'1'));
    controller->closeRetry();
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::none);
    // The ply shown before the practice was 10, so closing brings back the whole game.
    EXPECT_EQ(controller->board()->game(), fixtureGame());
}

// A move other than the recorded best one is sent to the engine. The status is checking while the
// answer is awaited and during the pause after a bad verdict; only then is the move taken back.
TEST_F(GameReviewControllerTest, PractiseWrongMoveIsTakenBackAfterThePause)
{
    const auto controller = reviewed();
    controller->beginPractice();
    playOnBoard(*controller, "e5e7"); // Qxe7+, judged by the engine
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::checking);
    EXPECT_FALSE(controller->practiceData().value("canReveal").toBool());
    ASSERT_EQ(source.evaluations, 1);
    Game attempted = gameThrough(9);
    attempted.play(*Move::fromUci("e5e7"));
    // The engine gets the position with the attempt already played, so its score is that of the
    // opponent, who is to move.
    EXPECT_EQ(source.lastEvaluated, attempted);

    // Black to move is +3 after it: White keeps about 24 %, far below the 60 % before.
    source.answerEvaluation(PositionEvaluation{EngineScore::makeCentipawns(300), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::checking);
    // The verdict alone left the status at checking. It is the pause, run out on the virtual
    // clock, that turns it to wrong and restores the position.
    clock.advance(700ms);
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::wrong);
    EXPECT_EQ(controller->board()->game(), gameThrough(9));
    // Bit 1 is White: the same side may try again.
    EXPECT_EQ(controller->board()->interactiveSides().bits(), 1);
    EXPECT_EQ(controller->retry()->found, 0);

    // A second attempt the engine likes is right.
    playOnBoard(*controller, "e5e7");
    // The score is Black's again, so -150 is good for White and the same move passes this time. A
    // wrong try before it does not keep the position from counting as found.
    source.answerEvaluation(PositionEvaluation{EngineScore::makeCentipawns(-150), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::right);
    EXPECT_EQ(controller->retry()->found, 1);
}

// Skipping to the next position while the engine still judges the last one must cut the tie to
// that answer. The game is imported here, so the mistakes of both sides are practised.
TEST_F(GameReviewControllerTest, ALateVerdictAfterSkippingChangesNothing)
{
    const auto controller = reviewed(PieceColor::white, ReviewRequest::Origin::imported);
    controller->beginPractice();
    // The miss at ply 9 is a key moment too, but the fixture gives it no best move, so there would
    // be nothing to find.
    ASSERT_EQ(controller->retry()->plies, (std::vector<int>{3, 5, 10})); // both sides; no best move, no practice
    // The first of them, f6 at ply 3, is Black's, and the board turns to the side that has to find
    // the move.
    EXPECT_EQ(controller->board()->orientation(), PieceColor::black);
    // The recorded best move is b8c6, so this one leaves an evaluation open.
    playOnBoard(*controller, "d7d6");
    controller->nextRetry(); // skipped while the engine judges
    EXPECT_EQ(controller->retry()->index, 1);
    // White is to move after the attempt, so -500 would speak well for it. Had the late answer
    // been taken, found would read 1 and the status would have left asking.
    source.answerEvaluation(PositionEvaluation{EngineScore::makeCentipawns(-500), std::nullopt, std::nullopt, {}});
    clock.advance(1s);
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::asking);
    EXPECT_EQ(controller->retry()->found, 0);
    // The second entry is ply 5, so the board stands after ply 4 and was not disturbed by the late
    // answer.
    EXPECT_EQ(controller->board()->game(), gameThrough(4));

    controller->revealSolution();
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::revealed);
    ASSERT_EQ(controller->arrows().size(), 1);
    EXPECT_EQ(controller->arrows().front().toMap().value("to").toInt(), Square::fromName("e7")->index());
    EXPECT_EQ(controller->practiceData().value("nextTitle").toString(), uz("Keyingi xato"));
    // From index 1 the first call goes on to the last mistake, the second to the summary. A
    // revealed or skipped position adds nothing to found.
    controller->nextRetry();
    controller->nextRetry();
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::finished);
    EXPECT_EQ(controller->retry()->found, 0);
    EXPECT_EQ(controller->board()->orientation(), PieceColor::white);
}

// During practice the shown ply and the board are separate. Navigation changes the ply and stays
// silent, while the board, the side to move and the judging all remain with the practised
// position.
TEST_F(GameReviewControllerTest, SteppingDuringPracticeMovesOnlyTheShownPly)
{
    const auto controller = reviewed(PieceColor::white, ReviewRequest::Origin::imported);
    controller->beginPractice();
    const Game practised = controller->board()->game();
    controller->stepBackward();
    controller->goToPly(1);
    EXPECT_EQ(controller->ply(), 1);
    EXPECT_EQ(controller->board()->game(), practised);
    // Bit 2 is Black, who is to move before f6.
    EXPECT_EQ(controller->board()->interactiveSides().bits(), 2);
    EXPECT_TRUE(sounds.empty());

    // The attempt is judged on the practised position: Nc6 is the best move there.
    playOnBoard(*controller, "b8c6");
    EXPECT_EQ(controller->practiceStatus(), PracticeStatus::right);

    // Closing catches up with the navigation: the board now shows the ply chosen in the meantime,
    // 1, and not the one the practice started from.
    controller->closeRetry(); // back to the review's shown ply
    EXPECT_EQ(controller->board()->game(), gameThrough(1));
    EXPECT_EQ(controller->board()->interactiveSides().bits(), 0);
}

// A fresh analysis throws away the verdicts and the practice that rests on them, and asks with
// force set. The ply survives, even when the new review then fails.
TEST_F(GameReviewControllerTest, ReanalyseForcesAFreshReviewAndKeepsThePly)
{
    const auto controller = reviewed();
    controller->goToPly(4);
    controller->beginPractice();
    controller->reanalyze();
    EXPECT_FALSE(controller->isReviewed());
    EXPECT_FALSE(controller->retry());
    EXPECT_EQ(source.reviews, 2);
    EXPECT_TRUE(source.lastForce);
    // An empty answer is how the source reports that no review came about.
    source.answerReview(std::nullopt);
    EXPECT_TRUE(controller->failed());
    EXPECT_EQ(controller->ply(), 4);
}

// A coroutine may still be waiting when its screen or its controller has gone. The first part
// checks that a stopped controller ignores the answer; the later parts have no expectation of
// their own and pass when nothing reaches into a deleted controller.
TEST_F(GameReviewControllerTest, AnswersAfterTheScreenWentAreDropped)
{
    auto controller = makeController();
    controller->start();
    controller->stop();
    EXPECT_EQ(source.cancels, 0) << "a view rebuilt within this turn would take the review back";
    // stop() leaves the cancelling to the next turn of the event loop, and this is that turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(source.cancels, 1);
    // The fake's cancelReviews only counts, so its coroutine still waits and still delivers.
    // Turning the answer away is left to the controller.
    source.answerReview(fixtureReview());
    EXPECT_FALSE(controller->isReviewed());

    controller->start();
    controller.reset();
    source.answerReview(fixtureReview()); // must not touch the deleted controller

    auto practising = reviewed();
    practising->beginPractice();
    playOnBoard(*practising, "e5e7");
    // Two things are open at this point: the evaluation, and the pause that a verdict could start.
    // The lines below let both come due.
    practising.reset();
    source.answerEvaluation(std::nullopt);
    clock.advance(1s);
}

// The shell rebuilds the screen when the layout or the language changes: the old view goes and the
// new one comes in one turn of the event loop, in either order, and the review under way goes on.
TEST_F(GameReviewControllerTest, AViewRebuiltWithinATurnKeepsTheReviewUnderWay)
{
    auto controller = makeController();
    controller->start();
    // The cancel that stop() puts off is called back by the start() that follows before the event
    // loop turns.
    controller->stop(); // the old view first
    controller->start();
    QCoreApplication::processEvents();
    // In this order two views hold the controller for a moment, and the one that leaves must not
    // stop the review for the one that stays.
    controller->start(); // the new view first
    controller->stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(source.reviews, 1);
    EXPECT_EQ(source.cancels, 0);
    source.answerReview(fixtureReview());
    EXPECT_TRUE(controller->isReviewed());
    controller->start();
    EXPECT_EQ(source.reviews, 1) << "a view of a finished review asks for nothing";
}

// With no move the start is also the end: -1 is the only ply, both step directions are closed, and
// the review consists of its initial score alone.
TEST_F(GameReviewControllerTest, AGameWithoutMovesStaysAtTheStart)
{
    const auto controller = makeController(PieceColor::black, ReviewRequest::Origin::played, std::nullopt, Game());
    EXPECT_EQ(controller->ply(), -1);
    EXPECT_EQ(controller->board()->orientation(), PieceColor::black);
    controller->start();
    GameReview empty;
    empty.initialWhiteScore = EngineScore::makeCentipawns(20);
    source.answerReview(empty);
    // There is no move to sound when the review arrives.
    EXPECT_TRUE(sounds.empty());
    controller->stepForward();
    controller->stepBackward();
    EXPECT_EQ(controller->ply(), -1);
    EXPECT_FALSE(controller->canStepForward());
    EXPECT_FALSE(controller->canStepBackward());
    EXPECT_EQ(controller->graphPlyAt(200, 300), -1);
}

// Verdicts are matched to moves by ply, so a review with ten verdicts for eleven moves cannot be
// shown and is treated like one that never came.
TEST_F(GameReviewControllerTest, AReviewOfAnotherLengthIsAFailure)
{
    const auto controller = makeController();
    controller->start();
    GameReview shorter = fixtureReview();
    shorter.moves.pop_back();
    source.answerReview(shorter);
    EXPECT_FALSE(controller->isReviewed());
    EXPECT_TRUE(controller->failed());
}
