/*
 * Checks the localized wording for game results and for the spoken description of a board square.
 * Both functions under test take no language argument and read the one set on Localizer, which is
 * shared by the whole process. Tests therefore select a language first and then compare complete
 * strings, with the fixture putting Uzbek back around each test.
 */
#include "board/outcome_text.h"
#include "common/text.h"
#include "core/localizer.h"
#include "board_test_support.h"

using namespace tolvera;
using tolvera::test::sq;

namespace {

class OutcomeTextTest : public ::testing::Test {
protected:
    // Setting Uzbek here makes the tests independent of what ran before.
    void SetUp() override { Localizer::setLanguage(AppLanguage::uz); }
    // Some tests end in another language, so this restores Uzbek for whatever runs next in the
    // same process.
    void TearDown() override { Localizer::setLanguage(AppLanguage::uz); }
};

TEST_F(OutcomeTextTest, SentenceJoinsResultAndReason)
{
    // A reason follows the result after a middle dot. With an unspecified termination both the dot
    // and the reason disappear, leaving just "Durang" for a draw.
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
    // The expected texts are narrow strings with letters outside ASCII, hence the explicit UTF-8
    // conversion.
    for (const auto& c : cases)
        EXPECT_EQ(localizedSentence(c.outcome), QString::fromUtf8(c.expected));
}

TEST_F(OutcomeTextTest, MateAndStalemateWordsAreNeverTranslated)
{
    Localizer::setLanguage(AppLanguage::en);
    // The result half is built through the translation lookup, while the mate word is a fixed
    // literal. The check thus holds whatever the English wording of the result is, but fails if
    // "mat" gets translated.
    EXPECT_EQ(localizedSentence({GameResult::whiteWins, GameTermination::checkmate}),
              qstr(Localizer::translate("Oq yutdi")) + QStringLiteral(" · mat"));
    EXPECT_EQ(localizedSentence({GameResult::draw, GameTermination::stalemate}),
              qstr(Localizer::translate("Durang")) + QStringLiteral(" · pat"));
    // Agreement is the contrast case: its reason does go through the lookup. The key is spelled
    // "kelishuv", although the Uzbek sentence displays "kelişuv".
    EXPECT_EQ(localizedSentence({GameResult::draw, GameTermination::agreement}),
              qstr(Localizer::translate("Durang")) + QStringLiteral(" · ") + qstr(Localizer::translate("kelishuv")));
}

TEST_F(OutcomeTextTest, SquareTextNamesTheSquareAndItsOccupant)
{
    // An empty optional stands for a vacant square.
    EXPECT_EQ(accessibilityText(sq("e4"), std::nullopt), QStringLiteral("e4, bo'sh"));
    EXPECT_EQ(accessibilityText(sq("e8"), Piece{PieceColor::black, PieceKind::king}), QStringLiteral("e8, qora şoh"));
    EXPECT_EQ(accessibilityText(sq("g1"), Piece{PieceColor::white, PieceKind::knight}), QStringLiteral("g1, oq ot"));

    // Changing the language alters the piece phrase, while the word for an empty square stays the
    // same.
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(accessibilityText(sq("e4"), std::nullopt), QStringLiteral("e4, bo'sh"));
    EXPECT_EQ(accessibilityText(sq("h8"), Piece{PieceColor::black, PieceKind::rook}), QStringLiteral("h8, black rook"));
}

// Russian adjectives agree with the piece's gender, so colour and kind are one phrase.
TEST_F(OutcomeTextTest, EveryPieceReadsGrammaticallyInEveryLanguage)
{
    // Each row holds one piece with its full phrase in three languages, so the twelve rows cover
    // both colours of all six kinds and give 36 comparisons.
    const struct {
        PieceColor color;
        PieceKind kind;
        const char* uz;
        const char* ru;
        const char* en;
    } cases[] = {
        {PieceColor::white, PieceKind::pawn, "oq piyoda", "белая пешка", "white pawn"},
        {PieceColor::white, PieceKind::knight, "oq ot", "белый конь", "white knight"},
        {PieceColor::white, PieceKind::bishop, "oq fil", "белый слон", "white bishop"},
        {PieceColor::white, PieceKind::rook, "oq rux", "белая ладья", "white rook"},
        {PieceColor::white, PieceKind::queen, "oq farzin", "белый ферзь", "white queen"},
        {PieceColor::white, PieceKind::king, "oq şoh", "белый король", "white king"},
        {PieceColor::black, PieceKind::pawn, "qora piyoda", "чёрная пешка", "black pawn"},
        {PieceColor::black, PieceKind::knight, "qora ot", "чёрный конь", "black knight"},
        {PieceColor::black, PieceKind::bishop, "qora fil", "чёрный слон", "black bishop"},
        {PieceColor::black, PieceKind::rook, "qora rux", "чёрная ладья", "black rook"},
        {PieceColor::black, PieceKind::queen, "qora farzin", "чёрный ферзь", "black queen"},
        {PieceColor::black, PieceKind::king, "qora şoh", "чёрный король", "black king"},
    };
    for (const auto& c : cases) {
        const Piece piece{c.color, c.kind};
        // Pairs each language with its column, so adding a language means extending both the table
        // and this list.
        const std::pair<AppLanguage, const char*> expected[] = {
            {AppLanguage::uz, c.uz}, {AppLanguage::ru, c.ru}, {AppLanguage::en, c.en}};
        for (const auto& [language, text] : expected) {
            // Must come before the call below, which picks up the current language on its own.
            Localizer::setLanguage(language);
            EXPECT_EQ(accessibilityText(sq("d5"), piece), QStringLiteral("d5, ") + QString::fromUtf8(text))
                << rawValue(language);
        }
    }
}

} // namespace
