/*
 * Checks how the league is shown to the player: tier colours, names and glyphs, goal captions,
 * glyph bitmaps, the tier ladder, the promotion reveal, the share card, the progress ring and the
 * sheets. Most inputs come from leagueAt, which makes a league from a tier and a count of beaten
 * opponents, and the code under test turns it into text, rows, images or reveal phases. Expected
 * captions are built with qtr and tierTitle instead of being written out as finished strings. The
 * reveal tests move time by hand on a VirtualClock, so they never wait in real time.
 */
#include "app/design/league_tier_style.h"
#include "app/design/tier_glyph_painter.h"
#include "app/league/league_promotion_controller.h"
#include "app/league/promotion_share_image.h"
#include "app/league/tier_ladder.h"
#include "app/rules/league_goal.h"
#include "common/language.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tolvera {
namespace {

using namespace std::chrono_literals;

// The opponents are default-made and all alike, so the tests rely on the length of the list: three
// equal entries count as three beaten. A zero or negative count leaves the list empty.
LeagueInfo leagueAt(LeagueTier tier, int beaten, qint64 crowns = 0)
{
    LeagueInfo league;
    league.tier = tier;
    league.crowns = crowns;
    for (int i = 0; i < beaten; ++i)
        league.beaten.append(LeagueOpponent{});
    return league;
}

// Counts every pixel that is not fully transparent, faint edge pixels included; each comparison
// adds 0 or 1.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(LeagueTierStyle, TableOfColoursNamesAndGlyphs)
{
    struct Row {
        LeagueTier tier;
        QRgb colour;
        const char* name;
        char16_t glyph;
    };
    const Row rows[] = {
        {LeagueTier::pawn, 0x9AA3B2, "Piyoda", u'\u265F'},  {LeagueTier::knight, 0x3DDBA8, "Ot", u'\u265E'},
        {LeagueTier::bishop, 0x4F9BFF, "Fil", u'\u265D'},    {LeagueTier::rook, 0x7C6CF2, "Rux", u'\u265C'},
        {LeagueTier::queen, 0xFF7A3D, "Farzin", u'\u265B'}, {LeagueTier::king, 0xF2B84B, "Shoh", u'\u265A'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows hold colours without an alpha byte, so the OR makes the expected colour opaque.
        EXPECT_EQ(tierColor(row.tier), QColor(row.colour | 0xFF000000u));
        EXPECT_EQ(tierTitle(row.tier), qtr(row.name));
        // Compares the first UTF-16 unit alone, because a variation selector follows the chess
        // piece in the full string.
        EXPECT_EQ(tierGlyph(row.tier).at(0), QChar(row.glyph));
    }
    // U+FE0E asks for the plain text form of the piece instead of an emoji, which would bring its
    // own colours.
    EXPECT_EQ(tierGlyph(LeagueTier::pawn), QStringLiteral("\u265F\uFE0E"));
    EXPECT_EQ(tierLevelText(LeagueTier::king), qtr("{0}-daraja", 6));
}

TEST(LeagueTierStyle, NextGoalCaption)
{
    // A tier takes 10 wins, so 3 beaten leave 10 - 3 = 7.
    EXPECT_EQ(nextGoalText(leagueAt(LeagueTier::knight, 3)),
              qtr("{0} darajasiga yana {1} xil raqib", tierTitle(LeagueTier::bishop), 7));
    // With 12 beaten the remainder stops at 0 and does not become -2.
    EXPECT_EQ(nextGoalText(leagueAt(LeagueTier::knight, 12)),
              qtr("{0} darajasiga yana {1} xil raqib", tierTitle(LeagueTier::bishop), 0));
    // The king has no tier above it, so the same count of ten leads to the next crown: 10 - 4 = 6.
    EXPECT_EQ(nextGoalText(leagueAt(LeagueTier::king, 4)), qtr("Keyingi tojga yana {0} xil raqib", 6));
}

TEST(TierGlyph, EveryTierRendersInkedCentredAndCached)
{
    // Both sizes enter the key with one decimal, so 28 reads 28.0 and 12.4 stays distinct from 12.
    EXPECT_EQ(tierSymbolKey(LeagueTier::king, 28, 21), QStringLiteral("king-28.0-21.0"));
    EXPECT_EQ(tierSymbolKey(LeagueTier::pawn, 20, 12.4), QStringLiteral("pawn-20.0-12.4"));
    for (const LeagueTier tier : orderedLeagueTiers) {
        SCOPED_TRACE(rawText(tier).toStdString());
        // The bitmap has three pixels per unit: 28 gives 84 pixels a side, and the glyph size 21
        // gives 63.
        const QImage image = tierSymbolImage(tier, 28, 21);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 84);
        EXPECT_EQ(image.height(), 84);
        EXPECT_GT(inkedPixels(image), 300);
        // The inked box lies within the 63-pixel glyph box around the centre.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // 42 is half of the 84-pixel width; the tolerance leaves room for glyphs that are not
        // symmetrical.
        EXPECT_NEAR((left + right) / 2.0, 42, 2.5);
        // The limit is the 63-pixel box plus 3 pixels of slack.
        EXPECT_LE(right - left, 66);
    }
    const QImage first = tierSymbolImage(LeagueTier::rook, 16, 9.92);
    // Copies of a QImage share a cacheKey while a fresh rendering gets a new one, so equal keys
    // show that the second call returned the stored image.
    EXPECT_EQ(first.cacheKey(), tierSymbolImage(LeagueTier::rook, 16, 9.92).cacheKey());
    EXPECT_NE(first.cacheKey(), tierSymbolImage(LeagueTier::rook, 20, 12.4).cacheKey());
    // A bitmap that cannot be made gives nothing, and nothing is kept.
    EXPECT_TRUE(tierSymbolImage(LeagueTier::rook, 0, 0).isNull());
}

TEST(TierLadder, CaptionsForPassedCurrentAndLockedRows)
{
    using State = TierLadderRow::State;
    // The ladder lists the king first and the pawn last, at index 5; prepending turns that round
    // so the expected lists read upwards.
    auto captions = [](const QList<TierLadderRow>& rows) {
        QStringList out;
        for (const auto& row : rows)
            out.prepend(row.caption); // pawn first
        return out;
    };
    // Without a league each row counts from nothing, ten wins per tier: 0 for the pawn up to 50
    // for the king.
    const auto none = tierLadder(std::nullopt);
    EXPECT_EQ(captions(none), (QStringList{qtr("{0} g'alabadan keyin", 0), qtr("{0} g'alabadan keyin", 10),
                                           qtr("{0} g'alabadan keyin", 20), qtr("{0} g'alabadan keyin", 30),
                                           qtr("{0} g'alabadan keyin", 40), qtr("{0} g'alabadan keyin", 50)}));
    for (const auto& row : none) {
        EXPECT_EQ(row.state, State::locked);
        EXPECT_TRUE(row.tappable);
        EXPECT_FALSE(row.connectorColoured);
    }

    // With 3 of 10 done, the bishop is 7 wins away and shows a fixed caption; the rook then needs
    // 7 + 10 = 17, the queen 27 and the king 37.
    LeagueInfo knight = leagueAt(LeagueTier::knight, 3);
    const auto rows = tierLadder(knight);
    EXPECT_EQ(captions(rows), (QStringList{qtr("O'tildi"), qtr("Hozir · {0} / {1}", 3, 10), qtr("Keyingi daraja"),
                                           qtr("{0} g'alabadan keyin", 17), qtr("{0} g'alabadan keyin", 27),
                                           qtr("{0} g'alabadan keyin", 37)}));
    // Index 5 is the pawn, 4 the knight and 3 the bishop. The bottom row has nothing below it to
    // connect to.
    EXPECT_EQ(rows[5].state, State::passed);
    EXPECT_FALSE(rows[5].hasConnector);
    EXPECT_EQ(rows[4].state, State::current);
    EXPECT_FALSE(rows[4].tappable);
    EXPECT_TRUE(rows[4].connectorColoured);
    EXPECT_FALSE(rows[3].connectorColoured);

    // The time is noon UTC, which keeps the local day at the 5th in nearly every time zone. It is
    // stored under the knight but dates the pawn's row, since reaching the knight is what passes
    // the pawn.
    knight.reachedAt.insert(QStringLiteral("knight"), 1'741'176'000); // 5 March 2025
    const QString passed = tierLadder(knight)[5].caption;
    EXPECT_NE(passed, qtr("O'tildi"));
    EXPECT_TRUE(passed.contains(QStringLiteral("5"))) << passed.toStdString();

    EXPECT_EQ(winsUntil(LeagueTier::bishop, leagueAt(LeagueTier::knight, 40)), 0);
    // At the king the lower tiers are passed and the king is current, so no row is left to tap.
    for (const auto& row : tierLadder(leagueAt(LeagueTier::king, 2)))
        EXPECT_FALSE(row.tappable);
}

TEST(Promotion, RevealRunsOnTheVirtualClockAndStopsWithItsOwner)
{
    // Declared before the controllers, so it is destroyed after them.
    test::VirtualClock clock;
    auto promotion = std::make_unique<LeaguePromotionController>(leagueAt(LeagueTier::knight, 0), "Ali", clock);
    QSignalSpy revealed(promotion.get(), &LeaguePromotionController::revealed);
    EXPECT_EQ(promotion->previousTier(), LeagueTier::pawn);
    EXPECT_EQ(promotion->kicker(), qtr("Yangi daraja"));
    EXPECT_EQ(promotion->subline(), qtr("Keyingi maqsad: {0} — yana 10 xil raqib", tierTitle(LeagueTier::bishop)));

    promotion->start(false);
    EXPECT_TRUE(promotion->canShare());
    EXPECT_EQ(promotion->shareImage().size(), QSize(1080, 1350));
    // Stopping 1 ms short pins the first step at exactly 250 ms. The next ones follow 320 ms and
    // 600 ms later, at 570 and 1170 ms.
    clock.advance(249ms);
    EXPECT_EQ(promotion->phase(), 0);
    clock.advance(1ms);
    EXPECT_EQ(promotion->phase(), 1);
    clock.advance(320ms);
    EXPECT_EQ(promotion->phase(), 2);
    EXPECT_TRUE(promotion->spin());
    EXPECT_EQ(revealed.count(), 1);
    clock.advance(600ms);
    EXPECT_EQ(promotion->phase(), 3);
    promotion->skipToEnd();
    EXPECT_EQ(promotion->phase(), 3);

    // Gone mid-reveal: no timer of it is left to fire.
    const int before = clock.activeTimerCount();
    auto second = std::make_unique<LeaguePromotionController>(leagueAt(LeagueTier::king, 0), "Ali", clock);
    second->start(false);
    // A running reveal holds one timer at a time. The difference is compared, so whatever the
    // first controller still holds does not matter.
    EXPECT_EQ(clock.activeTimerCount(), before + 1);
    second.reset();
    EXPECT_EQ(clock.activeTimerCount(), before);
    // Runs well past the last step, so a callback left behind by the destroyed controller would
    // show up here.
    clock.advance(5s);
}

TEST(Promotion, ReducedMotionCrownAndTap)
{
    test::VirtualClock clock;
    // A king with a crown is announced as a new crown, not a new tier, hence no previous tier.
    LeaguePromotionController crown(leagueAt(LeagueTier::king, 0, 1), "Ali", clock);
    QSignalSpy revealed(&crown, &LeaguePromotionController::revealed);
    EXPECT_TRUE(crown.isCrown());
    EXPECT_FALSE(crown.previousTier());
    EXPECT_EQ(crown.kicker(), qtr("Yangi toj!"));
    EXPECT_EQ(crown.title(), qtr("{0} ta toj", 1));
    // Reduced motion goes straight to the last phase, without the spin and without the revealed
    // signal, even later on.
    crown.start(true);
    EXPECT_EQ(crown.phase(), 3);
    EXPECT_FALSE(crown.spin());
    clock.advance(5s);
    EXPECT_EQ(revealed.count(), 0);

    LeaguePromotionController king(leagueAt(LeagueTier::king, 0), "Ali", clock);
    EXPECT_EQ(king.previousTier(), LeagueTier::queen);
    EXPECT_EQ(king.subline(), qtr("Eng yuqori daraja! Endi tojlar uchun o'ynang."));
    king.start(false);
    // 100 ms is before the first step at 250 ms, so the skip happens with a step pending. That
    // step must not pull the phase back from 3 afterwards.
    clock.advance(100ms);
    king.skipToEnd();
    EXPECT_EQ(king.phase(), 3);
    clock.advance(5s);
    EXPECT_EQ(king.phase(), 3);
    EXPECT_FALSE(LeaguePromotionController(leagueAt(LeagueTier::pawn, 0), "", clock).previousTier());
}

TEST(Promotion, ShareImageIsExactlyTheCardSize)
{
    const QImage image = renderPromotionShareImage(leagueAt(LeagueTier::rook, 0), QStringLiteral("Ali"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1080, 1350));
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    // The medallion's centre shows the tier colour mixed into the dark background.
    EXPECT_NE(image.pixelColor(540, 60), image.pixelColor(540, 500));
}

} // namespace
} // namespace tolvera

#include "app/league/league_ring.h"
#include "app/league/league_sheets.h"

namespace tolvera {
namespace {

TEST(LeagueRing, SegmentsGapsAndTheNextSegment)
{
    // A goal of zero gives no segments, so nothing is divided by it.
    EXPECT_TRUE(leagueRingSegments(0, 0).isEmpty());
    const auto ring = leagueRingSegments(9, 10);
    ASSERT_EQ(ring.size(), 10);
    // Positions are fractions of the full circle. The first segment starts 0.009 in and the last
    // ends 0.009 early, leaving 0.018 between them where the ring closes.
    EXPECT_DOUBLE_EQ(ring[0].start, 0.009);
    EXPECT_DOUBLE_EQ(ring[9].end, 1 - 0.009);
    EXPECT_TRUE(ring[8].filled);
    EXPECT_FALSE(ring[9].filled);
    EXPECT_TRUE(ring[9].isNext);
    // The ring pulses when exactly one win is missing: 9 of 10 does, 8 does not, and neither does
    // an overfull 12.
    EXPECT_TRUE(ringPulses(9, 10));
    EXPECT_FALSE(ringPulses(8, 10));
    for (const auto& segment : leagueRingSegments(12, 10)) {
        EXPECT_TRUE(segment.filled);
        EXPECT_FALSE(segment.isNext);
    }
    EXPECT_FALSE(ringPulses(12, 10));
}

TEST(LeagueSheets, RulesAndTierSheets)
{
    const auto rules = leagueRules();
    // Stops the test here on a wrong count, since first() and last() need a list that is not
    // empty.
    ASSERT_EQ(rules.size(), 7);
    EXPECT_EQ(rules.first().symbol, QStringLiteral("person.2.fill"));
    EXPECT_EQ(rules.last().text, qtr("Shohdan keyin har 10 g'alaba — bitta toj."));
    const auto king = leagueTierSheet(LeagueTier::king);
    EXPECT_EQ(king.level, qtr("{0}-daraja", 6));
    EXPECT_EQ(king.description,
              qtr("Eng yuqori daraja. Shohdan keyin har 10 g'alaba toj beradi va siz Shohlar zaliga kirasiz."));
    // The king has a description of its own; the pawn gets the general one with its title filled
    // in.
    const auto pawn = leagueTierSheet(LeagueTier::pawn);
    EXPECT_EQ(pawn.level, qtr("{0}-daraja", 1));
    EXPECT_EQ(pawn.description, qtr("{0} darajasiga yetish uchun undan oldingi har bir darajada 10 xil raqibni yenging.",
                                    tierTitle(LeagueTier::pawn)));
}

} // namespace
} // namespace tolvera
