/*
 * Plays scripted games through a LocalGameController and checks its clock after first moves, flag
 * falls, take-backs and endings. The fixture's clock moves when a test advances it, so minutes
 * pass at once and times can be checked exactly. The usual path is to start a setup, fill
 * bots.line, play the user's moves and wait for the replies. The script is indexed by ply, with
 * the user's plies left empty; a reply takes 0.15 s, hence the many waits of 200 ms.
 */
#include "play_test_support.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

// Empty when nobody's time runs, so comparing the result with a colour also fails on a stopped
// clock.
std::optional<PieceColor> running(const PlayFixture& f)
{
    return f.controller->clock()->running();
}

} // namespace

TEST(LocalGameClockTest, FirstMovesStartTheClockAndEarnNoIncrement)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::white, TimeControl{3, 2}));
    GameClock& clock = *c.clock();
    f.wait(5s);
    EXPECT_FALSE(clock.running());
    // Three minutes are 180 s, and the five idle seconds before the first move cost White nothing.
    EXPECT_EQ(clock.white(), 180.0);

    f.bots.line = {"", "e7e5", "", "g8f6"};
    f.play("e2e4");
    EXPECT_EQ(running(f), PieceColor::black);
    EXPECT_EQ(clock.white(), 180.0);
    f.wait(1s); // the bot answers after 0.15 s, without increment on its first move
    EXPECT_EQ(running(f), PieceColor::white);
    // 180 - 0.15, with no 2 s added. White then uses the other 0.85 s of the wait: 180 - 0.85 =
    // 179.15.
    EXPECT_NEAR(clock.black(), 179.85, 1e-6);
    EXPECT_NEAR(clock.white(), 179.15, 1e-6);
    f.play("d2d4"); // the third ply: from here every mover gets 2 s
    EXPECT_NEAR(clock.white(), 181.15, 1e-6);
    f.wait(1s);
    // Black's second reply again costs 0.15 s but now earns the increment: 179.85 - 0.15 + 2 =
    // 181.7.
    EXPECT_NEAR(clock.black(), 181.7, 1e-6);
}

TEST(LocalGameClockTest, UntimedGameNeverRunsTheClock)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::white));
    f.bots.line = {"", "e7e5"};
    f.play("e2e4");
    f.wait(10min);
    EXPECT_FALSE(c.clock()->running());
    EXPECT_FALSE(f.model->game().isOver());
    EXPECT_EQ(f.clock.activeTimerCount(), 0);
}

TEST(LocalGameClockTest, FallenFlagEndsTheGameOnceAndSavesIt)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::white, TimeControl{1, 0}));
    int modalOpenings = 0;
    // The signal may report a closing too; adding the flag's value counts openings alone.
    QObject::connect(&c, &LocalGameController::showGameOverModalChanged, [&] { modalOpenings += c.showGameOverModal(); });
    f.bots.line = {"", "e7e5"};
    f.play("e2e4");
    f.wait(200ms);
    // White used 0.05 s after the reply came, so 59.95 s are left and 61 s outlast them.
    f.wait(61s);
    const auto& outcome = f.model->game().outcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (GameOutcome{GameResult::blackWins, GameTermination::timeout}));
    EXPECT_EQ(c.clock()->white(), 0.0);
    EXPECT_FALSE(c.clock()->running());
    EXPECT_EQ(modalOpenings, 1);
    ASSERT_EQ(f.recorder.records.size(), 1u);
    EXPECT_EQ(f.recorder.records.front().result, "0-1");
    f.wait(5min);
    EXPECT_EQ(f.recorder.records.size(), 1u);
}

TEST(LocalGameClockTest, FlagAgainstALoneKingIsADraw)
{
    PlayFixture f;
    // White has a rook, Black a bare king. It is White's flag that falls, but a bare king cannot
    // mate, so the game is drawn instead of lost.
    auto& c = f.start(GameSetup(TimeControl{1, 0}), Game(Position::fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1")));
    f.play("a1a2");
    f.play("e8d8");
    f.wait(2min);
    EXPECT_EQ(*f.model->game().outcome(), (GameOutcome{GameResult::draw, GameTermination::timeoutVsInsufficientMaterial}));
    EXPECT_EQ(c.clock()->white(), 0.0);
    EXPECT_EQ(f.recorder.records.size(), 1u);
}

// After a take-back the clock runs for the side to move and no other; back at the start nobody's runs.
TEST(LocalGameClockTest, TakeBackLeavesOnlyTheSideToMoveRunning)
{
    {
        SCOPED_TRACE("user to move");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::white, TimeControl{3, 0}));
        f.bots.line = {"", "e7e5", "", "b8c6"};
        f.play("e2e4");
        f.wait(200ms);
        f.play("g1f3");
        f.wait(200ms);
        ASSERT_EQ(f.plies(), 4u);
        // On the user's turn two plies go, the bot's reply and the user's move before it: 4
        // becomes 2.
        c.takeBack();
        EXPECT_EQ(f.plies(), 2u);
        EXPECT_EQ(running(f), PieceColor::white);
        // Both times are read after the take-back, so the checks do not depend on what the
        // take-back itself did to them.
        const double black = c.clock()->black();
        const double white = c.clock()->white();
        f.wait(5s);
        EXPECT_EQ(c.clock()->black(), black);
        EXPECT_NEAR(c.clock()->white(), white - 5, 1e-6);
        // The two requests are those for plies 1 and 3; coming back to the user's turn asks for
        // nothing.
        EXPECT_EQ(f.bots.requests.size(), 2u);
    }
    {
        SCOPED_TRACE("bot thinking");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::white, TimeControl{3, 0}));
        f.bots.line = {"", "e7e5", "", "b8c6"};
        f.play("e2e4");
        f.wait(200ms);
        f.play("g1f3");
        ASSERT_TRUE(c.botThinking());
        EXPECT_EQ(running(f), PieceColor::black);
        c.takeBack(); // only the user's move: the user is to move again
        EXPECT_EQ(f.plies(), 2u);
        EXPECT_EQ(running(f), PieceColor::white);
        const double black = c.clock()->black();
        f.wait(5s); // the stale reply is dropped and nothing new is asked on the user's turn
        EXPECT_EQ(f.plies(), 2u);
        EXPECT_EQ(c.clock()->black(), black);
        EXPECT_EQ(f.bots.requests.size(), 2u);
        EXPECT_FALSE(c.botThinking());
    }
    {
        SCOPED_TRACE("back to the start");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::white, TimeControl{3, 0}));
        f.bots.line = {"", "e7e5"};
        f.play("e2e4");
        f.wait(200ms);
        c.takeBack();
        EXPECT_EQ(f.plies(), 0u);
        EXPECT_FALSE(c.clock()->running());
        const double white = c.clock()->white();
        f.wait(5s);
        EXPECT_EQ(c.clock()->white(), white);
        EXPECT_EQ(f.bots.requests.size(), 1u);
    }
    {
        SCOPED_TRACE("engine moved first");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::black, TimeControl{3, 0}));
        f.bots.line = {"e2e4"};
        f.wait(200ms);
        ASSERT_EQ(f.plies(), 1u);
        EXPECT_EQ(running(f), PieceColor::black);
        // The bot's opening move is the one ply there is, so after it goes the bot is to move
        // again.
        c.takeBack();
        EXPECT_EQ(f.plies(), 0u);
        EXPECT_FALSE(c.clock()->running());
        EXPECT_TRUE(c.botThinking()); // asked again at once
        f.wait(200ms);
        EXPECT_EQ(f.plies(), 1u);
        EXPECT_EQ(running(f), PieceColor::black);
        EXPECT_EQ(f.bots.requests.size(), 2u);
    }
    {
        SCOPED_TRACE("two players");
        PlayFixture f;
        auto& c = f.start(GameSetup(TimeControl{3, 0}));
        f.play("e2e4");
        f.play("e7e5");
        f.play("g1f3");
        EXPECT_EQ(running(f), PieceColor::black);
        // Between two players one ply goes, not a pair: 3 becomes 2.
        c.takeBack();
        EXPECT_EQ(f.plies(), 2u);
        EXPECT_EQ(running(f), PieceColor::white);
    }
    {
        SCOPED_TRACE("game over");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::white, TimeControl{3, 0}));
        f.bots.line = {"", "e7e5"};
        f.play("e2e4");
        f.wait(200ms);
        c.resign();
        // A finished game is not reopened: both plies stay, and so does the single record.
        c.takeBack();
        EXPECT_EQ(f.plies(), 2u);
        EXPECT_TRUE(f.model->game().isOver());
        EXPECT_FALSE(c.clock()->running());
        EXPECT_EQ(f.recorder.records.size(), 1u);
    }
}

TEST(LocalGameClockTest, MoveMadeAfterTheFlagFellEndsTheGameOnTime)
{
    PlayFixture f;
    // The 5 s increment makes a wrongly granted one visible, because White would then not end at
    // exactly 0.
    auto& c = f.start(GameSetup(TimeControl{1, 5}));
    f.play("e2e4");
    f.play("e7e5");
    f.play("g1f3");
    f.play("b8c6");
    // White's time runs out between two ticks; the move that comes then cannot earn an increment.
    c.clock()->adjust(PieceColor::white, -c.clock()->white() + 0.05);
    f.clock.advance(60ms); // no tick yet: ticks fall every 0.1 s from the first start
    // White had 0.05 s and 0.06 s have gone, so the move itself has to bring the clock up to date
    // and find the flag down.
    f.play("f1c4");
    const auto& outcome = f.model->game().outcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->termination, GameTermination::timeout);
    EXPECT_EQ(c.clock()->white(), 0.0);
    EXPECT_FALSE(c.clock()->running());
    EXPECT_EQ(f.recorder.records.size(), 1u);
}
