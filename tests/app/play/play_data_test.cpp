/*
 * Checks the data and rules around a local game without playing one: setups and their titles, the
 * bot and coach ladders, coach comments, captured pieces, the game-over tiles, the opponent's
 * board theme and the bot picker's memory. Most cases call a function with fixed input and compare
 * the text or value. Two kinds of shared state matter: the language, which the English fixture
 * sets and puts back, and the stored settings, which the picker test clears before it starts.
 */
#include "app/play/bot_picker.h"
#include "app/rules/captured_pieces.h"
#include "app/play/coach_feedback.h"
#include "app/rules/game_over_summary.h"
#include "app/play/game_setup.h"
#include "app/play/versus_intro.h"
#include "common/settings.h"
#include "core/localizer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// The language is global, so it is set before a test and returned to Uzbek after it; otherwise the
// tests that run later would see English texts. The aliases below give the same fixture a separate
// suite name per subject.
struct English : ::testing::Test {
    void SetUp() override { Localizer::setLanguage(AppLanguage::en); }
    void TearDown() override { Localizer::setLanguage(AppLanguage::uz); }
};

using GameSetupTest = English;
using LaddersTest = English;
using CoachFeedbackTest = English;
using GameOverSummaryTest = English;

} // namespace

TEST_F(GameSetupTest, ModeTitlesFollowTheTimeCategory)
{
    // The rows sit on both sides of the category borders: 2+1 is still bullet, 3+0 already blitz,
    // 10+0 rapid and 30+0 classical.
    const std::vector<std::pair<TimeControl, const char*>> cases{
        {{1, 0}, "Bullet · 1+0"}, {{2, 1}, "Bullet · 2+1"},   {{3, 0}, "Blitz · 3+0"},
        {{10, 0}, "Rapid · 10+0"}, {{15, 10}, "Rapid · 15+10"}, {{30, 0}, "Classical · 30+0"}};
    for (const auto& [tc, title] : cases)
        EXPECT_EQ(GameSetup(tc).modeTitle(), title);
    // Without a time control there is a title but no rating category.
    EXPECT_EQ(GameSetup().modeTitle(), "Free play");
    EXPECT_FALSE(GameSetup().ratingCategory());
    EXPECT_EQ(GameSetup(TimeControl{3, 2}).ratingCategory(), RatingCategory::blitz);
    // The event name stays Uzbek while the titles above are English.
    EXPECT_EQ(GameSetup().eventName(), "Bir taxtada");
}

TEST_F(GameSetupTest, RematchIsTheSameGameUnderANewId)
{
    const GameSetup first(TimeControl{5, 0}, GameSetup::Bot{BotLevel::all()[2], PieceColor::black});
    const GameSetup again = first.rematch();
    // The id takes part in equality, so a rematch differs from its original though mode and time
    // control are the same. For the same reason two default setups are unequal.
    EXPECT_NE(first, again);
    EXPECT_EQ(first.mode, again.mode);
    EXPECT_EQ(first.timeControl, again.timeControl);
    EXPECT_NE(GameSetup(), GameSetup());
}

TEST_F(GameSetupTest, OpponentsAndPlayersAreDescribedFromTheMode)
{
    const BotLevel level = BotLevel::all()[2];
    const GameSetup bot(std::nullopt, GameSetup::Bot{level, PieceColor::black});
    const auto botOpponent = bot.opponent();
    ASSERT_TRUE(botOpponent);
    EXPECT_EQ(botOpponent->name, "Bot · Amateur");
    EXPECT_EQ(botOpponent->title, "Against a bot · Amateur");
    EXPECT_EQ(botOpponent->subtitle, "~1000 Elo · unrated");
    EXPECT_EQ(bot.eventName(), "Botga qarshi");
    const PlayerSummary me{"Me", 1500, "", Tint::accent(), std::nullopt};
    // The user's own side comes back unchanged. The other side is described from the level, so its
    // rating is the bot's 1000 Elo.
    EXPECT_EQ(bot.playerSummary(PieceColor::black, me), me);
    const PlayerSummary engine = bot.playerSummary(PieceColor::white, me);
    EXPECT_EQ(engine.flag, botFlag);
    EXPECT_EQ(engine.rating, 1000);
    EXPECT_EQ(engine.tint, Tint::rgb(59, 74, 99));

    const CoachProfile coach = CoachProfile::all()[4];
    const GameSetup coached(std::nullopt, GameSetup::Coach{coach, PieceColor::white});
    const auto coachOpponent = coached.opponent();
    ASSERT_TRUE(coachOpponent && coachOpponent->coach);
    EXPECT_EQ(coachOpponent->subtitle, "Balanced · ~1200 Elo");
    EXPECT_EQ(coached.eventName(), "Ustoz");
    EXPECT_EQ(coached.modeTitle(), "With a coach");
    EXPECT_EQ(coached.playerSummary(PieceColor::black, me).flag, coachFlag);

    const GameSetup local;
    EXPECT_FALSE(local.opponent());
    // With no opponent in the mode the user's summary is ignored for both colours: White gets a
    // general name, not "Me", and Black has neither rating nor flag.
    EXPECT_EQ(local.playerSummary(PieceColor::white, me).name, "White player");
    EXPECT_EQ(local.playerSummary(PieceColor::black, me).rating, 0);
    EXPECT_TRUE(local.playerSummary(PieceColor::black, me).flag.isEmpty());
}

TEST_F(LaddersTest, BotsAndCoachesClimbInStrength)
{
    const auto bots = BotLevel::all();
    ASSERT_EQ(bots.size(), 9u);
    EXPECT_EQ(bots[2].id, "casual");
    // Starts at 1 because each level is compared with the one before it; equal neighbours fail
    // too.
    for (std::size_t i = 1; i < bots.size(); ++i)
        EXPECT_GT(bots[i].elo, bots[i - 1].elo);

    const auto coaches = CoachProfile::all();
    ASSERT_EQ(coaches.size(), 10u);
    const std::vector<int> elos{100, 400, 600, 900, 1200, 1600, 2000, 2400, 2800, 3200};
    for (std::size_t i = 0; i < coaches.size(); ++i) {
        EXPECT_EQ(coaches[i].elo, elos[i]);
        // Indexes 0 to 2 are casual, 3 to 5 balanced and 6 to 9 challenging.
        EXPECT_EQ(coaches[i].tier, i < 3 ? CoachTier::casual : i < 6 ? CoachTier::balanced : CoachTier::challenging);
    }
    const CoachProfile balanced = CoachProfile::profileFor(CoachTier::balanced);
    EXPECT_EQ(balanced.id, "intermediate");
    EXPECT_EQ(balanced.minSeverity, 2);
    // Severity can differ inside a tier: this coach is balanced as well, but comments from 1, not
    // 2.
    EXPECT_EQ(CoachProfile::all()[5].minSeverity, 1);
    // The raw values are the Uzbek words, matched with their case. The English word is refused
    // even while English is the language shown.
    EXPECT_EQ(coachTierFromRaw("Muvozanatli"), CoachTier::balanced);
    EXPECT_FALSE(coachTierFromRaw("muvozanatli"));
    EXPECT_FALSE(coachTierFromRaw("Balanced"));

    // Texts follow the language of the moment; the rest does not.
    Localizer::setLanguage(AppLanguage::ru);
    const auto russian = CoachProfile::all();
    EXPECT_EQ(russian[3].id, coaches[3].id);
    EXPECT_EQ(russian[3].strength, coaches[3].strength);
    // Equality includes the texts, so the same coach read in two languages compares unequal. Code
    // that looks for a profile across a language change has to go by its id.
    EXPECT_NE(russian[3], coaches[3]);
    EXPECT_NE(BotLevel::all()[0], bots[0]);
}

TEST_F(CoachFeedbackTest, CommentsFollowTheProfilesSeverityAndTheMoveCount)
{
    using C = MoveClassification;
    // Turns "no comment" into an empty string, so the checks below can test for silence and for
    // wording in the same way.
    const auto text = [](C c, std::optional<QString> best, int severity, int n) {
        const auto m = CoachFeedback::message(c, best, severity, n);
        return m ? m->text : QString();
    };
    EXPECT_TRUE(text(C::mistake, std::nullopt, 3, 1).isEmpty());
    // A severity of 3 silences the mistake above but lets the blunder through, while 1 below is
    // low enough for an inaccuracy.
    const auto blunder = CoachFeedback::message(C::blunder, QString("Nf3"), 3, 1);
    ASSERT_TRUE(blunder);
    EXPECT_EQ(blunder->tone, CoachTone::warning);
    EXPECT_TRUE(blunder->offersTakeback);
    EXPECT_TRUE(blunder->text.contains("Nf3"));
    EXPECT_EQ(text(C::inaccuracy, QString("e4"), 1, 3), "This move is a little inaccurate. The best move was e4.");
    // With no best move known, the second sentence is left out instead of having a gap.
    EXPECT_EQ(text(C::inaccuracy, std::nullopt, 1, 3), "This move is a little inaccurate.");
    // The move count also picks the wording, so two brilliant moves in a row are not praised with
    // the same text.
    EXPECT_NE(text(C::brilliant, std::nullopt, 3, 2), text(C::brilliant, std::nullopt, 3, 3));
    // The count can silence ordinary good moves as well: a book move is commented at 4 but not at
    // 5, a best move at 5 but not at 6.
    EXPECT_FALSE(text(C::book, std::nullopt, 3, 4).isEmpty());
    EXPECT_TRUE(text(C::book, std::nullopt, 3, 5).isEmpty());
    EXPECT_FALSE(text(C::best, std::nullopt, 3, 5).isEmpty());
    EXPECT_TRUE(text(C::best, std::nullopt, 3, 6).isEmpty());
    EXPECT_NE(text(C::good, std::nullopt, 3, 1), text(C::good, std::nullopt, 3, 5));

    const QString win = CoachFeedback::gameOverMessage(GameResult::blackWins, PieceColor::black);
    const QString loss = CoachFeedback::gameOverMessage(GameResult::whiteWins, PieceColor::black);
    EXPECT_NE(win, loss);
    // A missing result gets the same words as a loss.
    EXPECT_EQ(CoachFeedback::gameOverMessage(std::nullopt, PieceColor::black), loss);
    EXPECT_NE(CoachFeedback::gameOverMessage(GameResult::draw, PieceColor::white), loss);
}

TEST(CapturedPiecesTest, MissingPiecesAndTheLead)
{
    const Position start = Position::fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_TRUE(capturedPieces(start, PieceColor::white).empty());
    EXPECT_EQ(materialAdvantage(start, PieceColor::white), 0);

    // Black promoted a second queen and lost the first: no queen missing, one pawn missing.
    const Position promoted = Position::fromFen("rnb1kbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNq w Qkq - 0 1");
    // What counts is how many of a kind are left: one queen and seven pawns, so a single pawn is
    // missing. White's lost h1 rook is not listed, as these are the black pieces taken.
    const auto byWhite = capturedPieces(promoted, PieceColor::white);
    ASSERT_EQ(byWhite.size(), 1u);
    EXPECT_EQ(byWhite.front(), (Piece{PieceColor::black, PieceKind::pawn}));

    // A bishop taken for a knight: each side shows one piece, neither leads.
    const Position traded = Position::fromFen("rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1");
    EXPECT_EQ(capturedPieces(traded, PieceColor::white), (std::vector<Piece>{{PieceColor::black, PieceKind::bishop}}));
    EXPECT_EQ(capturedPieces(traded, PieceColor::black), (std::vector<Piece>{{PieceColor::white, PieceKind::knight}}));
    // Bishop and knight are worth 3 points each, so the lead is 3 - 3 = 0.
    EXPECT_EQ(materialAdvantage(traded, PieceColor::white), 0);

    // Queens first, then pawns; the lead is counted in points.
    const Position ahead = Position::fromFen("rnb1kbnr/ppp1ppp1/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(capturedPieces(ahead, PieceColor::white),
              (std::vector<Piece>{{PieceColor::black, PieceKind::queen},
                                  {PieceColor::black, PieceKind::pawn},
                                  {PieceColor::black, PieceKind::pawn}}));
    // A queen and two pawns make 9 + 1 + 1 = 11, and the other side sees the same number with a
    // minus.
    EXPECT_EQ(materialAdvantage(ahead, PieceColor::white), 11);
    EXPECT_EQ(materialAdvantage(ahead, PieceColor::black), -11);
}

TEST_F(GameOverSummaryTest, TilesPickHighlightsBestAndTheWorstErrors)
{
    using C = MoveClassification;
    // Keeps just the order of the tiles, which is what the cases below compare.
    const auto kinds = [](const ClassificationCounts& counts) {
        std::vector<C> out;
        for (const auto& item : GameOverSummary::statItems(counts))
            out.push_back(item.classification);
        return out;
    };
    // With nothing counted there are still three tiles, filled with best, excellent and miss.
    EXPECT_EQ(kinds({}), (std::vector<C>{C::best, C::excellent, C::miss}));
    // Two highlights and best take the three places, so even three blunders are not shown.
    EXPECT_EQ(kinds({{C::brilliant, 1}, {C::great, 2}, {C::blunder, 3}}), (std::vector<C>{C::brilliant, C::great, C::best}));
    EXPECT_EQ(kinds({{C::blunder, 2}, {C::miss, 2}}), (std::vector<C>{C::best, C::blunder, C::miss}));
    // One place is left for errors after great and best, and it goes to the three misses, not to
    // the single blunder.
    EXPECT_EQ(kinds({{C::great, 1}, {C::blunder, 1}, {C::miss, 3}}), (std::vector<C>{C::great, C::best, C::miss}));
    // A single kind of error takes one place, and excellent fills the other although its count is
    // zero.
    EXPECT_EQ(kinds({{C::mistake, 4}}), (std::vector<C>{C::best, C::mistake, C::excellent}));
    EXPECT_EQ(kinds({{C::best, 7}, {C::excellent, 5}}), (std::vector<C>{C::best, C::excellent, C::miss}));
    // Six inaccuracies change nothing: the tiles are the same as for an empty count.
    EXPECT_EQ(kinds({{C::inaccuracy, 6}}), (std::vector<C>{C::best, C::excellent, C::miss}));
    const auto animated = GameOverSummary::statItems({{C::brilliant, 1}, {C::great, 2}});
    // The brilliant and great tiles are animated, the best one is not.
    EXPECT_TRUE(animated[0].isAnimated && animated[1].isAnimated && !animated[2].isAnimated);

    EXPECT_EQ(GameOverSummary::title(GameResult::draw), "Draw");
    EXPECT_EQ(GameOverSummary::terminationText(GameTermination::checkmate), "Checkmate");
    // An empty label is treated like a missing one, so the title does not end in a blank.
    EXPECT_EQ(GameOverSummary::newGameTitle(QString()), GameOverSummary::newGameTitle(std::nullopt));
    EXPECT_EQ(GameOverSummary::newGameTitle(QString("5 daq")), "New 5 daq");

    const GameOutcome blackMates{GameResult::blackWins, GameTermination::checkmate};
    EXPECT_EQ(playerOutcome(blackMates, PieceColor::black), PlayerOutcome::win);
    EXPECT_EQ(playerOutcome(blackMates, PieceColor::white), PlayerOutcome::loss);
    EXPECT_EQ(playerOutcome({GameResult::draw, GameTermination::agreement}, PieceColor::white), PlayerOutcome::draw);
}

TEST(VersusIntroTest, OpponentBoardNeverMatchesTheUsersAndStaysWithTheName)
{
    const auto& colored = BoardTheme::colored();
    // An empty name hashes to 0, so in the next two checks the user's theme alone decides the
    // board, and two themes lead to two different picks.
    EXPECT_EQ(VersusIntro::nameHash(""), 0);
    EXPECT_EQ(VersusIntro::opponentTheme(colored[2], "").id, "emerald");
    EXPECT_EQ(VersusIntro::opponentTheme(colored[0], "").id, "ink");
    // Goes through each coloured theme as the user's: the opponent's must differ from it, and
    // asking twice with the same name must give the same one.
    for (const BoardTheme& user : colored) {
        const BoardTheme picked = VersusIntro::opponentTheme(user, "Bot · Havaskor");
        EXPECT_NE(picked.id, user.id);
        EXPECT_EQ(picked.id, VersusIntro::opponentTheme(user, "Bot · Havaskor").id);
    }
    // The character codes of a and b are 97 and 98: 97 * 31 + 98 = 3105, still below the modulus.
    EXPECT_EQ(VersusIntro::nameHash("ab"), (97 * 31 + 98) % 100003);
}

TEST(BotPickerTest, RemembersTheLevelStartedAndTheTimeChosen)
{
    Settings settings;
    // Settings outlast the picker objects, so values left by an earlier run are removed first; the
    // defaults checked below depend on that.
    settings.remove(BotPicker::lastLevelKey);
    settings.remove(BotPicker::lastTimeKey);
    {
        BotPicker first(settings);
        EXPECT_EQ(first.level().id, "casual");
        EXPECT_EQ(first.colorChoice(), ColorChoice::white);
        EXPECT_FALSE(first.timeControl());
        first.selectLevel(BotLevel::all()[5]);
        first.selectTime(TimeControl{3, 2});
    }
    {
        // Tapping a level is not remembered; a time chip is.
        BotPicker again(settings);
        EXPECT_EQ(again.level().id, "casual");
        EXPECT_EQ(again.timeControl(), (TimeControl{3, 2}));
        again.selectLevel(BotLevel::all()[5]);
        again.setColorChoice(ColorChoice::black);
        // Starting is what stores the level: the picker in the next block opens on "strong"
        // without selecting it.
        const auto start = again.start();
        EXPECT_EQ(start.level.id, "strong");
        EXPECT_EQ(start.color, PieceColor::black);
        EXPECT_EQ(start.timeControl, (TimeControl{3, 2}));
    }
    {
        // A time control passed in takes precedence over the stored 3+2, while the level still
        // comes from the settings.
        BotPicker fromHome(settings, TimeControl{10, 0});
        EXPECT_EQ(fromHome.level().id, "strong");
        EXPECT_EQ(fromHome.timeKey(), "10+0");
        fromHome.setColorChoice(ColorChoice::random);
        // The coin toss is passed in, which makes the random choice testable: true gives White,
        // false Black.
        EXPECT_EQ(fromHome.start([] { return true; }).color, PieceColor::white);
        EXPECT_EQ(fromHome.start([] { return false; }).color, PieceColor::black);
    }
    // Stored values that match no known choice are dropped: the time falls back to none and the
    // level to "casual".
    settings.setText(BotPicker::lastTimeKey, "4+4");
    settings.setText(BotPicker::lastLevelKey, "gone");
    BotPicker stale(settings);
    EXPECT_FALSE(stale.timeControl());
    EXPECT_EQ(stale.level().id, "casual");
    // The raw value is the Uzbek word, so the English one is not recognised.
    EXPECT_EQ(colorChoiceFromRaw("Tasodifiy"), ColorChoice::random);
    EXPECT_FALSE(colorChoiceFromRaw("Random"));
}
