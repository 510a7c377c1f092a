/*
 * Checks that a loosely keyed map becomes a game setup, that the setup written back to a map reads
 * in again with the same clock, and that unusable maps yield no setup.
 */
#include "game_setup_map.h"

#include <gtest/gtest.h>

using namespace tolvera;

TEST(PlayAdaptersTest, GameMapsBecomeSetupsAndBack)
{
    // Taken from the list rather than spelled out, so the list must hold at least three levels.
    const QString level = BotLevel::all().at(2).id;
    const auto bot = gameSetupFromMap({{"mode", "bot"}, {"level", level}, {"color", 1}, {"minutes", 3}, {"increment", 2}});
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->timeControl, (TimeControl{3, 2}));
    EXPECT_EQ(bot->userColor(), PieceColor::black);
    const QVariantMap back = gameSetupToMap(*bot);
    EXPECT_EQ(back.value("level").toString(), level);
    EXPECT_EQ(back.value("color").toInt(), 1);
    EXPECT_EQ(gameSetupFromMap(back)->timeControl, bot->timeControl);

    // Negative minutes mean no clock, not a failure; the colour is left out here too.
    const auto untimed = gameSetupFromMap({{"mode", "bot"}, {"level", level}, {"minutes", -1}});
    ASSERT_TRUE(untimed);
    EXPECT_FALSE(untimed->timeControl);
    const auto local = gameSetupFromMap({{"mode", "local"}, {"minutes", 5}, {"increment", 0}});
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->userColor());
    EXPECT_TRUE(gameSetupFromMap({{"mode", "coach"}}));
    // An unknown level id or mode gives an empty result instead of falling back to a default.
    EXPECT_FALSE(gameSetupFromMap({{"mode", "bot"}, {"level", "nobody"}}));
    EXPECT_FALSE(gameSetupFromMap({{"mode", "online"}}));
}
