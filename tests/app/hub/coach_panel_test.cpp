/*
 * Checks the coach panel's controller without loading a page: choosing a tier picks a coach,
 * choosing a coach sets its tier, and start() reports the colour to play through a signal.
 */
#include "app/hub/coach_panel_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tolvera {
namespace {

TEST(CoachPanel, TiersAndCoachesSelectEachOther)
{
    CoachPanelController panel;
    const auto all = CoachProfile::all();
    EXPECT_EQ(panel.selectedTier(), int(CoachTier::casual));
    EXPECT_EQ(panel.selectedCoach(), all.front().id);
    EXPECT_TRUE(panel.showLevels());

    panel.selectTier(int(CoachTier::challenging));
    EXPECT_EQ(panel.selected(), CoachProfile::profileFor(CoachTier::challenging));

    // A coach that is not the first of its tier stays selected when its own tier is chosen.
    const auto second = std::find_if(all.begin(), all.end(), [&](const CoachProfile& c) {
        return c.tier == CoachTier::balanced && c.id != CoachProfile::profileFor(CoachTier::balanced).id;
    });
    ASSERT_NE(second, all.end());
    panel.selectCoach(second->id);
    EXPECT_EQ(panel.selectedTier(), int(CoachTier::balanced));
    panel.selectTier(int(CoachTier::balanced));
    EXPECT_EQ(panel.selectedCoach(), second->id);

    panel.toggleLevels();
    EXPECT_FALSE(panel.showLevels());
    EXPECT_EQ(panel.selectedCoach(), second->id);
}

TEST(CoachPanel, StartHandsOverTheCoachAndAColourDrawnAtEachPress)
{
    CoachPanelController panel;
    // A fixed seed makes the draws the same in each run.
    QRandomGenerator random(7);
    panel.setRandom(&random);
    QSignalSpy starts(&panel, &CoachPanelController::startRequested);
    panel.setPlayAs(2);
    panel.start();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0][1].value<PieceColor>(), PieceColor::black);
    panel.setPlayAs(1);
    int white = 0;
    for (int i = 0; i < 200; ++i) {
        panel.start();
        // The comparison adds 1 for White and 0 for Black. About 100 of the 200 draws should be
        // White; a colour drawn once and then kept would give 0 or 200 and miss the accepted range
        // of 61 to 139.
        white += starts.last()[1].value<PieceColor>() == PieceColor::white;
    }
    EXPECT_GT(white, 60);
    EXPECT_LT(white, 140);
}

} // namespace
} // namespace tolvera
