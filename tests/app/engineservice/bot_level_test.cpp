/*
 * Checks the ladder's order, ends and sample levels, then that a new language changes a level's
 * text but not its strength, and that equality and hash both notice a changed style.
 */
#include "app/engineservice/bot_level.h"
#include "core/localizer.h"

#include <gtest/gtest.h>

using namespace tolvera;

TEST(BotLevel, LadderOfNineTranslatedAtEachRead)
{
    Localizer::setLanguage(AppLanguage::en);
    const auto english = BotLevel::all();
    ASSERT_EQ(english.size(), 9u);
    // Strictly rising: two neighbours with equal elo fail too.
    for (std::size_t i = 1; i < english.size(); ++i)
        EXPECT_LT(english[i - 1].elo, english[i].elo);
    EXPECT_EQ(english.front().elo, 400);
    EXPECT_EQ(english.back().elo, 3500);
    EXPECT_EQ(english[2].id, "casual");
    EXPECT_EQ(english[2].elo, 1000);
    EXPECT_EQ(english[2].name, "Amateur");
    EXPECT_EQ(english[8].strength, BotStrength::makeFull(1500));

    Localizer::setLanguage(AppLanguage::ru);
    const auto russian = BotLevel::all();
    EXPECT_NE(russian[2], english[2]);
    EXPECT_EQ(russian[2].strength, english[2].strength);
    // The language outlives this test, so it isn't left at Russian.
    Localizer::setLanguage(AppLanguage::uz);

    BotLevel warmer = english[0];
    warmer.strength.style.temperature += 1;
    EXPECT_NE(warmer, english[0]);
    EXPECT_NE(std::hash<BotLevel>{}(warmer), std::hash<BotLevel>{}(english[0]));
}
