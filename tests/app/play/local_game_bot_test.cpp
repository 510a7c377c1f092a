/*
 * Plays local games against a scripted bot and checks when the controller asks for a move, what it
 * does with the reply and how it recovers from failures. A request goes out when it becomes the
 * bot's turn, and the reply reaches the board after virtual time has passed. Failed or illegal
 * replies lead to later retries that ask for a new engine. Replies have to be scripted before the
 * wait in which they fall due.
 */
#include "play_test_support.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

TEST(LocalGameBotTest, UserPlayingBlackSeesTheBotOpen)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::black));
    EXPECT_EQ(f.model->orientation(), PieceColor::black);
    // White is the bot's side here, so starting the game is enough to make it think, without a
    // user move.
    EXPECT_TRUE(c.botThinking());
    ASSERT_EQ(f.bots.requests.size(), 1u);
    EXPECT_EQ(f.bots.requests.front().strength, weakestBot().strength);
    EXPECT_EQ(f.bots.requests.front().minimumThinking, 150ms);
    EXPECT_FALSE(f.bots.requests.front().replaceEngine);
    // Showing the screen again does not ask twice.
    c.setUp();
    EXPECT_EQ(f.bots.requests.size(), 1u);
}

TEST(LocalGameBotTest, PremoveIsPlayedOnTheBotsReply)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::white));
    f.bots.line = {"", "e7e5", "", "b8c6"};
    f.play("e2e4");
    ASSERT_TRUE(c.botThinking());
    // Set while the bot is still thinking, so the move waits for e7e5 instead of being played now.
    f.model->setPremove(*Square::fromName("g1"), *Square::fromName("f3"));
    ASSERT_TRUE(f.model->premove());
    f.wait(200ms);
    // The single wait covers e2e4, the reply e7e5 and the premove g1f3, hence three plies.
    ASSERT_EQ(f.plies(), 3u);
    EXPECT_EQ(f.model->game().moves()[2], uci("g1f3"));
    EXPECT_FALSE(f.model->premove());
    // The bot is asked for its reply to the premove at once.
    ASSERT_EQ(f.bots.requests.size(), 2u);
    EXPECT_EQ(f.bots.requests.back().game.moves().size(), 3u);
    f.wait(200ms);
    EXPECT_EQ(f.plies(), 4u);
}

TEST(LocalGameBotTest, DeadEngineBacksOffAndRecovers)
{
    Localizer::setLanguage(AppLanguage::en);
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::black));
    f.wait(1min);
    // Backing off from 0.5 s up to 30 s instead of asking every 0.15 s (some 400 times a minute).
    EXPECT_GE(f.bots.requests.size(), 6u);
    EXPECT_LE(f.bots.requests.size(), 9u);
    const auto& at = f.bots.askedAt;
    // Starts at 2 because comparing two gaps takes three request times. The gaps must grow
    // strictly, so two equal waits at the upper limit within this minute would fail the check.
    for (std::size_t i = 2; i < at.size(); ++i)
        EXPECT_GT(at[i] - at[i - 1], at[i - 1] - at[i - 2]) << i;
    EXPECT_FALSE(f.bots.requests.front().replaceEngine);
    // Only the first request keeps the engine; each one after a failure asks for a replacement.
    for (std::size_t i = 1; i < f.bots.requests.size(); ++i)
        EXPECT_TRUE(f.bots.requests[i].replaceEngine) << i;
    EXPECT_TRUE(c.botUnavailable());
    EXPECT_FALSE(c.botStatusText().isEmpty());
    EXPECT_EQ(f.plies(), 0u);
    EXPECT_FALSE(f.model->game().isOver());

    // The engine comes back: the next try plays, and later requests keep the engine.
    f.bots.replies.push_back("e2e4");
    // The delay follows from the number of failures so far, and the extra second leaves room for
    // the bot's thinking time.
    f.wait(LocalGameController::retryDelay(c.consecutiveBotFailures()) + 1s);
    EXPECT_EQ(f.plies(), 1u);
    EXPECT_FALSE(c.botUnavailable());
    EXPECT_TRUE(c.botStatusText().isEmpty());
    f.bots.replies.push_back("g1f3");
    f.play("e7e5");
    // One successful reply ends the replacing, so a working engine is not restarted on every move.
    EXPECT_FALSE(f.bots.requests.back().replaceEngine);
    f.wait(200ms);
    EXPECT_EQ(f.plies(), 3u);
}

TEST(LocalGameBotTest, IllegalReplyCountsAsAFailure)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::black));
    // No pawn can go from e2 to e5, so the first reply is rejected and the board stays empty. The
    // retry then takes d2d4.
    f.bots.replies = {"e2e5", "d2d4"};
    f.wait(200ms);
    EXPECT_EQ(f.plies(), 0u);
    EXPECT_TRUE(c.botUnavailable());
    f.wait(1s);
    EXPECT_EQ(f.plies(), 1u);
    EXPECT_TRUE(f.bots.requests.back().replaceEngine);
}

TEST(LocalGameBotTest, LeavingTheScreenEndsTheRetries)
{
    {
        SCOPED_TRACE("tear down");
        PlayFixture f;
        auto& c = f.start(botSetup(PieceColor::black, TimeControl{3, 0}));
        f.wait(5s);
        const std::size_t asked = f.bots.requests.size();
        ASSERT_GE(asked, 2u);
        c.tearDown();
        f.wait(10min);
        EXPECT_EQ(f.bots.requests.size(), asked);
        // Neither a retry nor the game clock may keep a timer running once the screen is left.
        EXPECT_EQ(f.clock.activeTimerCount(), 0);
        // Coming back resumes asking.
        f.bots.replies.push_back("e2e4");
        c.setUp();
        f.wait(1s);
        EXPECT_EQ(f.plies(), 1u);
    }
    {
        SCOPED_TRACE("destroyed while asking");
        PlayFixture f;
        f.start(botSetup(PieceColor::black));
        // Stops short of the 150 ms minimum thinking time, so the controller is destroyed with its
        // request still open.
        f.wait(100ms);
        ASSERT_EQ(f.bots.requests.size(), 1u);
        f.bots.replies.push_back("e2e4");
        f.controller.reset();
        f.wait(10min);
        EXPECT_EQ(f.bots.requests.size(), 1u);
    }
    {
        SCOPED_TRACE("no engine at all");
        PlayFixture f;
        f.model = new BoardModel(Game(), true, true);
        LocalGameServices services = f.services();
        // With no bot service there is nothing to retry: the bot counts as unavailable at once and
        // no timer is started.
        services.bots = nullptr;
        LocalGameController c(botSetup(PieceColor::black), f.model, services);
        c.setUp();
        EXPECT_TRUE(c.botUnavailable());
        EXPECT_FALSE(c.botThinking());
        EXPECT_EQ(f.clock.activeTimerCount(), 0);
    }
}

TEST(LocalGameBotTest, StaleReplyAfterTakeBackIsNotPlayed)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::white));
    f.bots.line = {"", "e7e5", "", "b8c6"};
    f.play("e2e4");
    f.wait(200ms);
    f.play("g1f3");
    // The bot has not yet answered g1f3, so only that move is removed and 3 plies become 2.
    c.takeBack();
    // Runs well past the thinking time, so a reply to the withdrawn move would have shown up by
    // now.
    f.wait(1s);
    EXPECT_EQ(f.plies(), 2u);
    EXPECT_EQ(f.model->game().moves()[1], uci("e7e5"));
    // A reply dropped because the position changed is not counted as an engine failure.
    EXPECT_FALSE(c.botUnavailable());
}
