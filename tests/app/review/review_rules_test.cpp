/*
 * Checks the functions that turn scores, plies and verdicts into shares, texts, colours and points
 * for the review screen. They are called directly with values, so no controller, event loop or
 * screen takes part. Scores are White's throughout: a positive one favours White. Most tests are
 * tables that set one entry on each side of a limit, so moving a limit shows up at the exact
 * entry. The language is static state in the Localizer, which is why tests that compare translated
 * texts set it first.
 */
#include "app/design/classification_style.h"
#include "app/review/eval_bar.h"
#include "app/review/review_rules.h"
#include "common/text.h"
#include "core/localizer.h"

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

QString uz(std::string_view text)
{
    return qstr(Localizer::translate(text));
}

// Returns an optional, so a table can hold scores next to std::nullopt, which means not calculated
// yet.
std::optional<EngineScore> cp(std::int64_t value)
{
    return EngineScore::makeCentipawns(value);
}

// The sign names the side that mates. A count of 0 has no sign, and the tables below read it as
// Black's.
std::optional<EngineScore> mate(std::int64_t value)
{
    return EngineScore::makeMate(value);
}

// Sets just the ply and the score of each move, which is what the graph needs. The graph puts the
// initial score in front, so n scores give n + 1 values.
GameReview reviewOf(std::vector<EngineScore> whiteScores)
{
    std::vector<ReviewedMove> moves;
    for (std::size_t i = 0; i < whiteScores.size(); ++i) {
        ReviewedMove move;
        move.ply = int(i);
        move.whiteScoreAfter = whiteScores[i];
        moves.push_back(move);
    }
    GameReview review;
    review.moves = std::move(moves);
    return review;
}

} // namespace

TEST(EvalBarTest, ShareLabelAndEnd)
{
    struct Case {
        std::optional<EngineScore> score;
        double share;
        const char* text;
        bool whiteLeads;
    };
    // The label drops the sign, so -250 reads 2.5 and whiteLeads has to tell whose it is. Shares
    // of centipawn scores stop at 0.04 and 0.96, as the entries for 2000 show; only a mate fills
    // the bar completely.
    const Case cases[] = {
        {std::nullopt, 0.5, "…", true}, {cp(0), 0.5, "0.0", true},        {cp(-250), 0.2851, "2.5", false},
        {cp(2000), 0.96, "20.0", true}, {cp(-2000), 0.04, "20.0", false}, {mate(3), 1.0, "M3", true},
        {mate(-3), 0.0, "M3", false},   {mate(0), 0.0, "M0", false},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvalBar::whiteShare(c.score), c.share, 0.001) << c.text;
        EXPECT_EQ(EvalBar::scoreText(c.score), QString::fromUtf8(c.text));
        EXPECT_EQ(EvalBar::whiteLeads(c.score), c.whiteLeads) << c.text;
    }
    // The label stands at the leader's end of the bar. A missing score counts as White leading, so
    // it is at the bottom with White below and at the top with Black below.
    EXPECT_TRUE(EvalBar::labelAtBottom(std::nullopt, PieceColor::white));
    EXPECT_FALSE(EvalBar::labelAtBottom(std::nullopt, PieceColor::black));
    EXPECT_TRUE(EvalBar::labelAtBottom(cp(-250), PieceColor::black));
    EXPECT_EQ(EvalBar::accessibleValue(std::nullopt), QStringLiteral("hisoblanmoqda"));
    // The spoken value keeps the sign and uses a true minus character, unlike the hyphen in
    // noteScoreText.
    EXPECT_EQ(EvalBar::accessibleValue(cp(-120)), QStringLiteral("−1.20"));
}

TEST(ReviewRulesTest, GraphTapsSelectTheMoveUnderThem)
{
    const GameReview three = reviewOf({EngineScore::makeCentipawns(0), EngineScore::makeMate(2),
                                       EngineScore::makeMate(0)});
    // Three moves make four values, 100 apart over a width of 300, and the nearest value wins: 49
    // goes to value 0, the start, which is ply -1, and 50 already to value 1, ply 0. A tap beyond
    // the right edge stays on the last move.
    const std::pair<double, int> taps[] = {{49, -1}, {50, 0}, {149, 0}, {150, 1}, {290, 2}, {1000, 2}};
    for (const auto& [x, ply] : taps)
        EXPECT_EQ(ReviewRules::graphPlyAt(three, x, 300), ply) << x;
    // At zero width the values have no distance between them to divide by, and the answer is still
    // a ply of the game.
    EXPECT_EQ(ReviewRules::graphPlyAt(three, 10, 0), 0);

    const QPolygonF area = ReviewRules::graphArea(three, 300, 70);
    // Four values and three closing points. Entries 1 to 4 are the values from left to right.
    ASSERT_EQ(area.size(), 7);
    EXPECT_EQ(area[1], QPointF(0, 35)); // even chances on the dashed line
    EXPECT_EQ(area[3], QPointF(200, 0)); // mate for White at the top
    EXPECT_EQ(area[4], QPointF(300, 70)); // mate count 0 at the bottom

    // Without moves the initial score remains as the only value, so a tap can mean nothing but the
    // start.
    const GameReview none = reviewOf({});
    EXPECT_EQ(ReviewRules::graphPlyAt(none, 0, 300), -1);
    EXPECT_EQ(ReviewRules::graphArea(none, 300, 70)[1], QPointF(0, 35));
}

TEST(ReviewRulesTest, BrillianceTexts)
{
    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(ReviewRules::noteScoreText(std::nullopt), QStringLiteral("#"));
    EXPECT_EQ(ReviewRules::noteScoreText(cp(135)), QStringLiteral("+1.35"));
    EXPECT_EQ(ReviewRules::noteScoreText(cp(-40)), QStringLiteral("-0.40"));
    EXPECT_EQ(ReviewRules::noteScoreText(mate(3)), QStringLiteral("+M3"));
    EXPECT_EQ(ReviewRules::noteScoreText(mate(-2)), QStringLiteral("-M2"));
    EXPECT_EQ(ReviewRules::noteScoreText(mate(0)), QStringLiteral("-M0"));

    // A verdict the rules do not know gets the text for an unconfirmed sacrifice, so an unfamiliar
    // word never reaches the screen.
    EXPECT_EQ(ReviewRules::verdictTitle("other"), uz("Tasdiqlanmagan qurbonlik"));
    EXPECT_FALSE(ReviewRules::verdictColor("ordinary").isValid());
    EXPECT_EQ(ReviewRules::verdictColor("speculative"), QColor(0xEC, 0x8A, 0x36));
    // Mate in one has a text of its own; longer mates go through the plural form with their count.
    EXPECT_EQ(ReviewRules::reasonText({"mate", 1}), uz("Mat"));
    EXPECT_EQ(ReviewRules::reasonText({"mate", 3}),
              qstr(Localizer::translatePlural("{0} yurishda majburiy mot", 3)));
    // An unknown reason falls back on a fixed text in the same way.
    EXPECT_EQ(ReviewRules::reasonText({"whatever", std::nullopt}), uz("Kerakli chuqurlikka yetilmadi"));

    // The fields are given by position, so a field added in the middle of the note would shift
    // these values. Both scores are absent, and the evaluation line is there all the same.
    BrillianceNote note{"ordinary", 0, {}, std::nullopt, std::nullopt, "Nf3", std::nullopt, 70};
    const auto lines = ReviewRules::brillianceLines(note);
    ASSERT_EQ(lines.size(), 3u); // verdict, evaluation, search: no material, reasons or continuation
    EXPECT_EQ(lines[2].text, qstr(Localizer::translate("Ishonch {0}%", {70})));
    EXPECT_EQ(lines[2].style, BrillianceLine::Style::secondary);
}

TEST(ReviewRulesTest, PhaseGradesAndMoveNumbers)
{
    // Each limit belongs to the better grade: 95 is still best, 94.99 is not. 49.5 falls below the
    // last limit, 50, and is not rounded up to it.
    const std::pair<double, MoveClassification> grades[] = {
        {95, MoveClassification::best},        {94.99, MoveClassification::excellent},
        {88, MoveClassification::excellent},   {78, MoveClassification::good},
        {65, MoveClassification::inaccuracy},  {50, MoveClassification::mistake},
        {49.5, MoveClassification::blunder},
    };
    for (const auto& [accuracy, grade] : grades)
        EXPECT_EQ(ReviewRules::phaseGrade(accuracy), grade) << accuracy;

    // The starting position says move 12 with Black to play, so ply 0 is written 12… and the next
    // ply, White's, is 13. Counting from the ply alone would give 1.
    ReviewedMove move;
    move.ply = 0;
    move.color = PieceColor::black;
    EXPECT_EQ(ReviewRules::moveNumberText(move, Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 12")),
              QStringLiteral("12…"));
    move.ply = 1;
    move.color = PieceColor::white;
    EXPECT_EQ(ReviewRules::moveNumberText(move, Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 12")),
              QStringLiteral("13."));
}

TEST(ClassificationStyleTest, CelebratedCasesAndGlyphs)
{
    int celebrated = 0;
    // Exactly two classes are celebrated, however many the list grows to.
    for (const auto c : allMoveClassifications)
        celebrated += ClassificationStyle::isCelebrated(c) ? 1 : 0;
    EXPECT_EQ(celebrated, 2);
    EXPECT_EQ(ClassificationStyle::color(MoveClassification::great), QColor(0x5A, 0x87, 0xE8));
    EXPECT_EQ(ClassificationStyle::color(MoveClassification::miss), QColor(0xE5, 0x61, 0x5B));
    // At a badge of 28 the products correspond to scales of 0.86, 0.64, 0.6 and 0.62.
    EXPECT_DOUBLE_EQ(28 * ClassificationStyle::glyphScale(MoveClassification::great), 24.08);
    EXPECT_DOUBLE_EQ(28 * ClassificationStyle::glyphScale(MoveClassification::brilliant), 17.92);
    EXPECT_DOUBLE_EQ(28 * ClassificationStyle::glyphScale(MoveClassification::good), 16.8);
    EXPECT_DOUBLE_EQ(28 * ClassificationStyle::glyphScale(MoveClassification::best), 17.36);
    Localizer::setLanguage(AppLanguage::uz);
    // For a mistake the explanation has nothing to add to the title.
    EXPECT_EQ(ClassificationStyle::explanation(MoveClassification::mistake),
              ClassificationStyle::title(MoveClassification::mistake));
}
