#include "board/outcome_text.h"
#include "common/text.h"
#include "core/localizer.h"
#include "board_test_support.h"

using namespace tolvera;
using tolvera::test::sq;

namespace {

class OutcomeTextTest : public ::testing::Test {
protected:
    void SetUp() override { Localizer::setLanguage(AppLanguage::uz); }
    void TearDown() override { Localizer::setLanguage(AppLanguage::uz); }
};

TEST_F(OutcomeTextTest, SentenceJoinsResultAndReason)
{
    const struct {
        GameOutcome outcome;
        const char* expected;
    } cases[] = {
        {{GameResult::whiteWins, GameTermination::checkmate}, "Oq yutdi · mat"},
        {{GameResult::blackWins, GameTermination::resignation}, "Qora yutdi · taslim böldi"},
        {{GameResult::draw, GameTermination::stalemate}, "Durang · pat"},
        {{GameResult::draw, GameTermination::agreement}, "Durang · kelişuv"},
        {{GameResult::draw, GameTermination::timeoutVsInsufficientMaterial},
         "Durang · vaqt tugadi, material yetarli emas"},
        {{GameResult::draw, GameTermination::fiftyMoveRule}, "Durang · 50 yuriş qoidasi"},
        {{GameResult::whiteWins, GameTermination::unspecified}, "Oq yutdi"},
        {{GameResult::draw, GameTermination::unspecified}, "Durang"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localizedSentence(c.outcome), QString::fromUtf8(c.expected));
}

TEST_F(OutcomeTextTest, MateAndStalemateWordsAreNeverTranslated)
{
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(localizedSentence({GameResult::whiteWins, GameTermination::checkmate}),
              qstr(Localizer::translate("Oq yutdi")) + QStringLiteral(" · mat"));
    EXPECT_EQ(localizedSentence({GameResult::draw, GameTermination::stalemate}),
              qstr(Localizer::translate("Durang")) + QStringLiteral(" · pat"));
    EXPECT_EQ(localizedSentence({GameResult::draw, GameTermination::agreement}),
              qstr(Localizer::translate("Durang")) + QStringLiteral(" · ") + qstr(Localizer::translate("kelishuv")));
}

TEST_F(OutcomeTextTest, SquareTextNamesTheSquareAndItsOccupant)
{
    EXPECT_EQ(accessibilityText(sq("e4"), std::nullopt), QStringLiteral("e4, bo'sh"));
    EXPECT_EQ(accessibilityText(sq("e8"), Piece{PieceColor::black, PieceKind::king}), QStringLiteral("e8, qora şoh"));
    EXPECT_EQ(accessibilityText(sq("g1"), Piece{PieceColor::white, PieceKind::knight}), QStringLiteral("g1, oq ot"));
    EXPECT_EQ(accessibilityText(sq("d8"), Piece{PieceColor::black, PieceKind::queen}),
              QStringLiteral("d8, qora farzin"));
    EXPECT_EQ(accessibilityText(sq("a2"), Piece{PieceColor::white, PieceKind::pawn}), QStringLiteral("a2, oq piyoda"));

    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(accessibilityText(sq("e4"), std::nullopt), QStringLiteral("e4, bo'sh"));
    EXPECT_EQ(accessibilityText(sq("c1"), Piece{PieceColor::white, PieceKind::bishop}), QStringLiteral("c1, oq fil"));
    EXPECT_EQ(accessibilityText(sq("h8"), Piece{PieceColor::black, PieceKind::rook}),
              QStringLiteral("h8, ") + qstr(Localizer::translate("qora")) + QStringLiteral(" rux"));
}

} // namespace
