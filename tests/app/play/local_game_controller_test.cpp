/*
 * Follows games through LocalGameController to their endings and checks what they leave behind:
 * the outcome, the game-over modal, one saved record whose PGN reads back, and the quick review.
 * Moves go to the board, the controller asks the scripted bot on its turns, and the end of a game
 * leads to saving and review. Further cases cover leaving, the rematch, the board flip and the
 * stored sound switch.
 */
#include "play_test_support.h"

#include "board/board_sounds.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/pgn.h"
#include "common/text.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

// One table row: a full line of play and the ending it must reach. The user's colour decides which
// of the moves are played on the board and which come from the bot.
struct Ending {
    const char* name;
    PieceColor user;
    const char* fen; // empty: the standard start
    std::vector<std::string> moves;
    GameTermination termination;
    const char* result;
};

// Plays the line: the user's moves on the board, the bot's from its script.
void playOut(PlayFixture& f, const std::vector<std::string>& moves)
{
    f.bots.line = moves;
    // The number of plies played is also the index of the next move. The guard gives up after 1000
    // rounds if a reply or a move does not get through, so a stuck game fails the caller's checks
    // instead of hanging.
    for (int guard = 0; f.plies() < moves.size() && guard < 1000; ++guard) {
        if (f.controller->isUserTurn())
            f.play(moves[f.plies()]);
        else
            f.wait(200ms);
    }
}

} // namespace

TEST(LocalGameControllerTest, BotGamesEndByTheRulesAndAreSavedOnce)
{
    Localizer::setLanguage(AppLanguage::en);
    // The repetition line is back at the start position after plies 4 and 8, which with ply 0
    // makes three times. The fifty-move row starts at a half-move count of 98, and its two quiet
    // moves bring that to 100.
    const std::vector<Ending> endings{
        {"user mates", PieceColor::white, "", {"e2e4", "f7f6", "d2d4", "g7g5", "d1h5"}, GameTermination::checkmate,
         "1-0"},
        {"bot mates", PieceColor::white, "", {"f2f3", "e7e5", "g2g4", "d8h4"}, GameTermination::checkmate, "0-1"},
        {"stalemate",
         PieceColor::white,
         "",
         {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7",
          "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"},
         GameTermination::stalemate,
         "1/2-1/2"},
        {"repetition",
         PieceColor::black,
         "",
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
         GameTermination::threefoldRepetition,
         "1/2-1/2"},
        {"fifty moves", PieceColor::white, "4k3/8/8/8/8/8/8/R3K3 w - - 98 60", {"a1a2", "e8d7"},
         GameTermination::fiftyMoveRule, "1/2-1/2"},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        PlayFixture f;
        // An empty string begins with its terminating zero, so testing the first character picks
        // the standard start.
        const Game start = *e.fen ? Game(Position::fromFen(e.fen)) : Game();
        f.start(botSetup(e.user), start);
        playOut(f, e.moves);
        const Game& game = f.model->game();
        ASSERT_TRUE(game.outcome());
        EXPECT_EQ(game.outcome()->termination, e.termination);
        EXPECT_TRUE(f.controller->hasProcessedGameOver());
        EXPECT_TRUE(f.controller->showGameOverModal());
        // The bot was asked only on its own turns.
        std::size_t botPlies = 0;
        // Taken from the start position, as a FEN may have either side to move.
        PieceColor side = start.position().sideToMove();
        for (std::size_t ply = 0; ply < e.moves.size(); ++ply, side = opposite(side))
            botPlies += side != e.user;
        EXPECT_EQ(f.bots.requests.size(), botPlies);

        ASSERT_EQ(f.recorder.records.size(), 1u);
        const GameRecord& r = f.recorder.records.front();
        EXPECT_EQ(r.result, e.result);
        // The kind keeps its Uzbek wording although the language was set to English above: records
        // do not follow the language shown.
        EXPECT_EQ(r.kind, "Botga qarshi");
        EXPECT_EQ(r.moveCount, std::int64_t(e.moves.size()));
        EXPECT_EQ(r.userIsWhite, e.user == PieceColor::white);
        const PGNGame back = PGN::parse(stdstr(r.pgn));
        // a1a2 is illegal from the standard start, so for the fifty-move row equal moves also show
        // that the PGN carries its own start position.
        EXPECT_EQ(back.game.moves(), game.moves());
        EXPECT_EQ(back.tag("Event"), "Botga qarshi");

        // Nothing after the end adds a second record or reopens the game.
        f.controller->resign();
        f.controller->agreeDraw();
        f.controller->takeBack();
        f.wait(10min);
        EXPECT_EQ(f.recorder.records.size(), 1u);
        EXPECT_EQ(f.plies(), e.moves.size());
    }
}

TEST(LocalGameControllerTest, ResignationEndsTheGameForTheUser)
{
    PlayFixture f;
    f.start(botSetup(PieceColor::white, TimeControl{5, 0}));
    f.bots.line = {"", "e7e5"};
    f.play("e2e4");
    f.wait(200ms);
    ASSERT_EQ(f.plies(), 2u);
    // Opens the confirmation first, to see that resigning closes it.
    f.controller->setConfirmResign(true);
    f.controller->resign();
    const auto& outcome = f.model->game().outcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (GameOutcome{GameResult::blackWins, GameTermination::resignation}));
    EXPECT_FALSE(f.controller->confirmResign());
    EXPECT_FALSE(f.clock.activeTimerCount() > 0 && f.controller->clock()->running());
    EXPECT_EQ(f.controller->userOutcome(), PlayerOutcome::loss);
    ASSERT_EQ(f.recorder.records.size(), 1u);
    EXPECT_EQ(f.recorder.records.front().result, "0-1");
    EXPECT_TRUE(f.controller->showGameOverModal());
}

TEST(LocalGameControllerTest, OnOneBoardTheSideToMoveResigns)
{
    PlayFixture f;
    f.start(GameSetup());
    f.play("e2e4");
    f.controller->resign();
    // After e2e4 Black is to move, so Black resigns and White wins.
    EXPECT_EQ(f.model->game().outcome()->result, GameResult::whiteWins);
    ASSERT_EQ(f.recorder.records.size(), 1u);
    const GameRecord& r = f.recorder.records.front();
    EXPECT_EQ(r.kind, "Bir taxtada");
    // With two players on one board neither colour is the user's, so the field stays empty and
    // both ratings are 0.
    EXPECT_FALSE(r.userIsWhite.has_value());
    EXPECT_EQ(r.whiteRating, 0);
    EXPECT_EQ(r.blackRating, 0);
    EXPECT_TRUE(f.bots.requests.empty());
    // The far player's pieces are the ones at the top, and follow a flip.
    EXPECT_EQ(f.controller->rotatedPieceColor(), int(PieceColor::black));
    f.controller->flipBoard();
    EXPECT_EQ(f.controller->rotatedPieceColor(), int(PieceColor::white));
}

TEST(LocalGameControllerTest, AgreedDrawStopsTheClockAndIsSavedOnlyAfterAMove)
{
    {
        PlayFixture f;
        f.start(botSetup(PieceColor::white, TimeControl{3, 2}));
        f.bots.line = {"", "e7e5"};
        f.play("e2e4");
        f.wait(200ms);
        f.controller->agreeDraw();
        EXPECT_EQ(*f.model->game().outcome(), (GameOutcome{GameResult::draw, GameTermination::agreement}));
        EXPECT_FALSE(f.controller->clock()->running());
        const double white = f.controller->clock()->white();
        f.wait(5s);
        EXPECT_EQ(f.controller->clock()->white(), white);
        ASSERT_EQ(f.recorder.records.size(), 1u);
        EXPECT_EQ(f.recorder.records.front().result, "1/2-1/2");
    }
    {
        // Before any move the game still ends, but there is nothing worth keeping.
        PlayFixture f;
        f.start(botSetup(PieceColor::white));
        f.controller->agreeDraw();
        EXPECT_TRUE(f.model->game().isOver());
        EXPECT_TRUE(f.controller->showGameOverModal());
        EXPECT_TRUE(f.recorder.records.empty());
    }
}

TEST(LocalGameControllerTest, NamesReachThePgnEscapedAndReadBackUnchanged)
{
    PlayFixture f;
    f.start(botSetup(PieceColor::black));
    // Quotes, a backslash, brackets and text shaped like a tag. Without escaping, the value would
    // end at the first inner quote and the rest could pass for another Event tag, which the Event
    // check below would show.
    const QString name = QStringLiteral("Ali \"Sher\" \\ Bek ] [Event \"x\"]");
    f.controller->setUserSummary({name, 1450, {}, Tint::accent(), std::nullopt});
    f.bots.line = {"e2e4"};
    f.wait(200ms);
    f.play("e7e5");
    f.controller->resign();
    ASSERT_EQ(f.recorder.records.size(), 1u);
    const GameRecord& r = f.recorder.records.front();
    EXPECT_EQ(r.black, name);
    EXPECT_EQ(r.blackRating, 1450);
    // The user plays Black, so the bot's Elo belongs to White.
    EXPECT_EQ(r.whiteRating, weakestBot().elo);
    EXPECT_EQ(r.result, "1-0");
    const PGNGame back = PGN::parse(stdstr(r.pgn));
    EXPECT_EQ(back.tag("Black"), stdstr(name));
    EXPECT_EQ(back.tag("White"), stdstr(r.white));
    EXPECT_EQ(back.tag("Event"), "Botga qarshi");
    EXPECT_EQ(back.game.moves().size(), 2u);
}

TEST(LocalGameControllerTest, ResigningAgainstTheCoachClosesWithItsMessage)
{
    Localizer::setLanguage(AppLanguage::en);
    PlayFixture f;
    // With no delay, no evaluator answer is left to arrive after the resignation and follow the
    // closing message, which has to be the last one.
    f.evaluator.delay = 0ms;
    auto& c = f.start(GameSetup(std::nullopt, GameSetup::Coach{CoachProfile::all().front(), PieceColor::white}));
    ASSERT_NE(c.coach(), nullptr);
    f.bots.line = {"", "e7e5"};
    f.play("e2e4");
    f.wait(300ms);
    c.resign();
    ASSERT_EQ(f.recorder.records.size(), 1u);
    EXPECT_EQ(f.recorder.records.front().kind, "Ustoz");
    EXPECT_EQ(f.recorder.records.front().result, "0-1");
    EXPECT_TRUE(c.showGameOverModal());
    EXPECT_EQ(c.coach()->messages().back().text, CoachFeedback::gameOverMessage(GameResult::blackWins, PieceColor::white));
    // Two plies were played, and the closing message carries that count.
    EXPECT_EQ(c.coach()->messages().back().ply, 2);
}

TEST(LocalGameControllerTest, QuickReviewCountsTheUsersMoves)
{
    PlayFixture f;
    GameReview review;
    // Plies count from 0, so the even ones are White's.
    const auto reviewed = [](int ply, MoveClassification classification) {
        ReviewedMove move;
        move.ply = ply;
        move.color = ply % 2 == 0 ? PieceColor::white : PieceColor::black;
        move.classification = classification;
        return move;
    };
    // Ply 1 is the bot's blunder and must be missing from the user's counts, which leaves one best
    // and one great.
    review.moves = {reviewed(0, MoveClassification::best), reviewed(1, MoveClassification::blunder),
                    reviewed(2, MoveClassification::great)};
    f.reviews.answer = review;
    auto& c = f.start(botSetup(PieceColor::white));
    f.bots.line = {"", "e7e5"};
    f.play("e2e4");
    f.wait(200ms);
    f.play("g1f3");
    c.resign();
    // The review is asked for when the game ends and answers later, so the flag is seen on here
    // and off after the wait.
    EXPECT_TRUE(c.isReviewing());
    EXPECT_EQ(f.reviews.asked, 1);
    f.wait(1s);
    EXPECT_FALSE(c.isReviewing());
    EXPECT_EQ(c.reviewCounts(), (ClassificationCounts{{MoveClassification::great, 1}, {MoveClassification::best, 1}}));
    // Two kinds were counted, yet there are three tiles: the free place is filled up.
    EXPECT_EQ(c.property("statItems").toList().size(), 3);
}

TEST(LocalGameControllerTest, LeavingAsksOnlyWhileAStartedGameRuns)
{
    PlayFixture f;
    auto& c = f.start(GameSetup());
    int exits = 0;
    QObject::connect(&c, &LocalGameController::exitRequested, [&exits] { ++exits; });
    // No move has been made, so the exit is requested at once without a question.
    c.requestExit();
    EXPECT_EQ(exits, 1);
    f.play("e2e4");
    c.requestExit();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(c.confirmExit());
    // Answers the open question with yes. The unfinished game is not saved, although a move was
    // played.
    c.leave();
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(f.recorder.records.empty());
}

TEST(LocalGameControllerTest, RematchKeepsTheModeUnderANewId)
{
    PlayFixture f;
    auto& c = f.start(botSetup(PieceColor::black, TimeControl{3, 2}));
    std::optional<GameSetup> next;
    QObject::connect(&c, &LocalGameController::rematchRequested, [&next](const GameSetup& s) { next = s; });
    // The controller just hands out a new setup by signal; its own keeps the old id, so the two
    // can be compared below.
    c.rematch();
    ASSERT_TRUE(next);
    EXPECT_NE(next->id(), c.setup().id());
    EXPECT_EQ(next->mode, c.setup().mode);
    EXPECT_EQ(next->timeControl, c.setup().timeControl);
    EXPECT_EQ(c.timeLabel(), qtr("{0} daq", QStringLiteral("3"))) << "the minutes, in the language shown";
}

TEST(LocalGameControllerTest, SoundSwitchIsStoredForTheBoardSounds)
{
    PlayFixture f;
    auto& c = f.start(GameSetup());
    EXPECT_TRUE(c.soundOn());
    c.setSoundOn(false);
    EXPECT_FALSE(c.soundOn());
    // A separate Settings object sees the value, so it is kept outside the controller.
    EXPECT_EQ(Settings().boolean(BoardSounds::enabledKey), false);
    c.setSoundOn(true);
    EXPECT_TRUE(c.soundOn());
}
