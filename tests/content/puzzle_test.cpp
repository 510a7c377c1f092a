/*
 * Checks reading a puzzle from JSON, playing through it and rating the attempt. The puzzle()
 * helper passes a position and a move list through Puzzle::fromJson, and PuzzleRun::start takes
 * the result. The first listed move belongs to the side to move in the FEN and is already made
 * when the run starts, so the solver has the other colour and begins at index 1. A correct move
 * brings back the listed reply, until the line ends or a mate is on the board.
 */
#include "content/puzzle.h"
#include "content/puzzle_rating.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// Black makes the first listed move, such as a7a6. White then mates with d1d8, because the pawns
// on f7, g7 and h7 shut in their own king.
const char* backRankFen = "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1";

// The text must be a well-formed move, since the optional is dereferenced without a check.
Move uci(const char* text)
{
    return *Move::fromUci(text);
}

Puzzle puzzle(const QString& fen, const QString& moves)
{
    return Puzzle::fromJson(QJsonObject{{"i", "x"}, {"f", fen}, {"m", moves}, {"r", 1000}});
}

TEST(PuzzleFile, ReadsTheOneLetterForm)
{
    // Extra spaces around the moves are skipped, and the unknown member "z" does not stop the
    // reading.
    const Puzzle p = Puzzle::fromJson(
        QJsonObject{{"i", "abc"}, {"f", backRankFen}, {"m", "  a7a6  d1d8 "}, {"r", 1234}, {"t", QJsonArray{"mateIn1"}}, {"z", 1}});
    EXPECT_EQ(p.id, "abc");
    EXPECT_EQ(p.moves, (std::vector<Move>{uci("a7a6"), uci("d1d8")}));
    EXPECT_EQ(p.rating, 1234);
    EXPECT_EQ(p.themes, QStringList{"mateIn1"});
    EXPECT_EQ(p.playerColor(), PieceColor::white);
    EXPECT_EQ(p.solutionSAN(), QStringList{"Rd8#"});
    EXPECT_EQ(Puzzle::fromJson(p.toJson()), p);
    EXPECT_TRUE(puzzle(backRankFen, "a7a6 d1d8").themes.isEmpty());
}

TEST(PuzzleFile, RefusesBadMoveListsAndMissingMembers)
{
    // One move leaves nothing to solve, a tab does not separate moves, d9 is off the board, and
    // the last list is empty.
    for (const char* moves : {"a7a6", "a7a6\td1d8", "a7a6 d1d9", ""}) {
        try {
            (void)puzzle(backRankFen, moves);
            ADD_FAILURE() << moves;
        } catch (const PuzzleError& error) {
            EXPECT_EQ(error.kind(), PuzzleError::Kind::badMoveList);
            EXPECT_EQ(error.description(), QStringLiteral("bad move list ") + moves);
        }
    }
    // Here the rating is missing; below, the id is a number where a string is needed.
    EXPECT_THROW((void)Puzzle::fromJson(QJsonObject{{"i", "x"}, {"f", backRankFen}, {"m", "a7a6 d1d8"}}), PuzzleError);
    EXPECT_THROW((void)Puzzle::fromJson(QJsonObject{{"i", 1}, {"f", backRankFen}, {"m", "a7a6 d1d8"}, {"r", 1}}),
                 PuzzleError);
}

TEST(PuzzleRun, TwoMoveLineIsSolvedByItsOnlyMove)
{
    auto run = PuzzleRun::start(puzzle(backRankFen, "a7a6 d1d8"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->index(), 1);
    EXPECT_EQ(run->submit(uci("d1d8")), PuzzleRun::Response(PuzzleRun::Solved{}));
    EXPECT_TRUE(run->isSolved());
    EXPECT_EQ(run->expectedMove(), std::nullopt);
    EXPECT_EQ(run->useHint(), std::nullopt);
    EXPECT_EQ(run->hintsUsed(), 0);
    // A move sent after the solution still counts as a mistake.
    EXPECT_EQ(run->submit(uci("d8d7")), PuzzleRun::Response(PuzzleRun::Wrong{}));
    EXPECT_EQ(run->mistakes(), 1);
}

TEST(PuzzleRun, RepliesAreReturnedAndAnyMateFinishes)
{
    const Puzzle p = puzzle(backRankFen, "a7a6 d1d7 a6a5 d7d8");
    // Of the four listed moves the solver makes two, at indexes 1 and 3.
    EXPECT_EQ(p.solutionLength(), 2);
    auto run = PuzzleRun::start(p);
    ASSERT_TRUE(run);
    // A hint names the square the expected move leaves from. Asking again gives the same square
    // but is counted again.
    EXPECT_EQ(run->useHint(), Square::fromName("d1"));
    EXPECT_EQ(run->useHint(), Square::fromName("d1"));
    EXPECT_EQ(run->hintsUsed(), 2);
    EXPECT_EQ(run->submit(uci("d1d7")), PuzzleRun::Response(PuzzleRun::Correct{uci("a6a5")}));
    EXPECT_EQ(run->index(), 3);
    EXPECT_EQ(run->submit(uci("d7d8")), PuzzleRun::Response(PuzzleRun::Solved{}));

    // The listed line is slower than the mate on the board: the mate is accepted at once.
    auto shortcut = PuzzleRun::start(p);
    EXPECT_EQ(shortcut->submit(uci("d1d8")), PuzzleRun::Response(PuzzleRun::Solved{}));
    // The early mate moves the index from 1 straight to 4, the end of the list.
    EXPECT_EQ(shortcut->index(), 4);
}

TEST(PuzzleRun, WrongPromotionAndIllegalMovesAreMistakes)
{
    auto run = PuzzleRun::start(puzzle("7k/P7/8/8/8/8/8/K7 b - - 0 1", "h8g8 a7a8q"));
    ASSERT_TRUE(run);
    const Position before = run->position();
    EXPECT_EQ(run->submit(uci("a7a8n")), PuzzleRun::Response(PuzzleRun::Wrong{}));
    EXPECT_EQ(run->submit(uci("a1a3")), PuzzleRun::Response(PuzzleRun::Wrong{}));
    EXPECT_EQ(run->mistakes(), 2);
    // Neither the knight promotion nor the king's illegal two-square step changes the board, so
    // the right move can still be played.
    EXPECT_EQ(run->position(), before);
    EXPECT_EQ(run->submit(uci("a7a8q")), PuzzleRun::Response(PuzzleRun::Solved{}));
}

TEST(PuzzleRun, UnplayablePuzzlesDoNotStart)
{
    EXPECT_FALSE(PuzzleRun::start(puzzle("not a fen", "a7a6 d1d8")));
    EXPECT_FALSE(PuzzleRun::start(puzzle(backRankFen, "a7a5 d1d8 a5a4"))); // a move after the mate
    EXPECT_FALSE(PuzzleRun::start(puzzle(backRankFen, "d1d8 a7a6")));      // the wrong side first
    // A reply that cannot be played must not let the attempt count as solved.
    EXPECT_FALSE(PuzzleRun::start(puzzle(backRankFen, "a7a6 d1d7 g8g8 d7d8")));
    EXPECT_TRUE(puzzle("not a fen", "a7a6 d1d8").solutionSAN().isEmpty());
    // The SAN list stops at the reply that cannot be played and keeps what came before it.
    EXPECT_EQ(puzzle(backRankFen, "a7a6 d1d7 g8g8 d7d8").solutionSAN(), QStringList{"Rd7"});
    EXPECT_EQ(puzzle("not a fen", "a7a6 d1d8").playerColor(), std::nullopt);
}

TEST(PuzzleRatingRule, ChangesByEightWithAFloor)
{
    struct Case {
        int rating;
        bool solved;
        int mistakes;
        int hints;
        int expected;
    };
    // A clean solve adds 8, and mistakes take off 8 once, however many there are: 1000 with two
    // gives 992. A hint or an unsolved puzzle changes nothing. The floor applies last: 104 - 8 =
    // 96 becomes 100, and so does an unchanged 50.
    for (const Case& c : {Case{1000, true, 0, 0, 1008}, Case{1000, true, 2, 0, 992}, Case{1000, true, 0, 1, 1000},
                          Case{1000, false, 0, 0, 1000}, Case{100, true, 1, 0, 100}, Case{104, true, 1, 0, 100},
                          Case{50, false, 0, 0, 100}})
        EXPECT_EQ(PuzzleRating::newRating(c.rating, c.solved, c.mistakes, c.hints), c.expected) << c.rating;
}

} // namespace
