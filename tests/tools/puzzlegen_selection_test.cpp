/*
 * Checks the rules that decide which positions become puzzles and how a simulated player of a
 * given rating picks its moves. The small builders cp(), mate() and lines() make up search results
 * by hand, so the verdicts are tested on chosen scores without running a search. The tests are
 * independent of one another, and most go through a table of cases whose text or position is
 * printed on failure.
 */
#include "selection.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolvera;
using namespace puzzlegen;

namespace {

Line cp(int score)
{
    return Line{{}, {}, false, score};
}

// The same score field counts moves to mate when the flag is true; a negative count means the
// solver is the one being mated.
Line mate(int moves)
{
    return Line{{}, {}, true, moves};
}

// Lines go best first, and an empty list stands for a position with nothing searched.
Analysis lines(std::vector<Line> list)
{
    return Analysis{std::move(list), 0};
}

TEST(PuzzleMaterial, ExtraPiecesNeedMissingPawns)
{
    struct Case {
        const char* fen;
        int whitePromotions;
        bool reachable;
    };
    // Each promotion uses up a pawn, so pawns and promotions of one side may not exceed eight
    // together: a second queen beside eight pawns makes nine, beside seven it makes eight.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, true},
        // Two queens beside eight pawns, then beside seven.
        {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", 1, false},
        {"4k3/8/8/8/8/8/PPPPPPP1/QQ2K3 w - - 0 1", 1, true},
        // Three bishops on light squares (d1, e2, f3): two promotions, beside seven pawns, then five.
        {"4k3/8/8/8/8/5B2/PPPPBPPP/3BK3 w - - 0 1", 2, false},
        {"4k3/8/8/8/8/5B2/PPPPBP2/3BK3 w - - 0 1", 2, true},
        // Two bishops of one colour are one promotion, even with the other bishop gone.
        {"4k3/8/8/8/8/4B3/PPPPPPPP/2B1K3 w - - 0 1", 1, false},
        // Black's side counts on its own.
        {"rrr1k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", 0, false},
    };
    for (const Case& c : cases) {
        const Position position = Position::fromFen(c.fen);
        // Only white's count is compared; in the last case it is 0 and the position fails through
        // black's third rook beside eight pawns.
        EXPECT_EQ(promotionsNeeded(position, PieceColor::white), c.whitePromotions) << c.fen;
        EXPECT_EQ(isReachableMaterial(position), c.reachable) << c.fen;
    }
}

TEST(PuzzleUniqueness, SecondBestMustNotWinToo)
{
    struct Case {
        const char* what;
        Analysis analysis;
        bool mateMode;
        bool unique;
    };
    // Without mate mode the second move must itself fall short of winning: 500 against 40 passes,
    // but 2000 against 420 fails despite the lead of 1580. In mate mode a mate in one passes
    // whatever stands beside it, while a mate in two needs the next mate to be two moves slower,
    // so 2 and 3 fails and 2 and 4 passes.
    const Case cases[] = {
        {"a piece up, else level", lines({cp(500), cp(40)}), false, true},
        {"two ways to win", lines({cp(500), cp(350)}), false, false},
        {"a small edge is no puzzle", lines({cp(150), cp(-200)}), false, false},
        {"a mate beside a material win", lines({cp(800), mate(3)}), false, false},
        {"a won position with the gap too small", lines({cp(2000), cp(420)}), false, false},
        {"no second move at all", lines({cp(400)}), false, true},
        {"any mate in one goes", lines({mate(1), mate(1)}), true, true},
        {"a slower mate beside a mate in one", lines({mate(1), mate(2)}), true, true},
        {"a material win beside a mate in one", lines({mate(1), cp(900)}), true, true},
        {"a mate in two and nothing else", lines({mate(2), cp(30)}), true, true},
        {"two mates in two", lines({mate(2), mate(2)}), true, false},
        {"a mate only one move slower", lines({mate(2), mate(3)}), true, false},
        {"a mate two moves slower", lines({mate(2), mate(4)}), true, true},
        {"a big material win beside the mate", lines({mate(3), cp(900)}), true, false},
        {"being mated is no alternative", lines({mate(2), mate(-3)}), true, true},
        {"no mate for the solver", lines({cp(900), cp(0)}), true, false},
        {"nothing searched", lines({}), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOnlyWin(c.analysis, c.mateMode), c.unique) << c.what;
}

TEST(PuzzleSources, CountsAndComposedCap)
{
    // The composed puzzles sit at indices 0, 3 and 11.
    const std::vector<Source> sources{Source::composed, Source::play, Source::play, Source::composed,
                                      Source::play, Source::play, Source::play, Source::play,
                                      Source::play, Source::play, Source::play, Source::composed};
    const SourceCounts counts = countSources(sources);
    EXPECT_EQ(counts.play, 9);
    EXPECT_EQ(counts.composed, 3);
    EXPECT_EQ(describe(counts), "12 puzzles: 9 from play (75.0 %), 3 composed");
    EXPECT_EQ(describe(countSources({})), "0 puzzles: 0 from play (0.0 %), 0 composed");

    // Nine played puzzles leave room for one composed at a tenth: the first one, in order.
    const std::vector<std::size_t> kept = capComposed(sources, 0.10);
    // The cap is a share of what is kept, not of the input: one composed in ten is exactly a
    // tenth, two in eleven would be more. Order is preserved, so 3 and 11 drop out.
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(capComposed(sources, 0).size(), 9u);
    // At one half, nine played puzzles could be joined by nine composed, so all three stay.
    EXPECT_EQ(capComposed(sources, 0.5).size(), 12u);
}

TEST(SimulatedPlayer, StrengthFollowsTheRating)
{
    // Ratings outside the range are clamped to the end levels, 0 and 20.
    EXPECT_EQ(skillLevel(1350), 0);
    EXPECT_EQ(skillLevel(1000), 0);
    EXPECT_EQ(skillLevel(4000), 20);
    EXPECT_LT(skillLevel(1800), skillLevel(2400));
    EXPECT_EQ(skillDepth(0), 1);
    EXPECT_EQ(skillDepth(20), 8);

    // A strong player never drops a piece that the search saw; a weak one often takes a close second.
    const std::vector<Line> blunder{cp(50), cp(-300)};
    const std::vector<Line> close{cp(50), cp(40)};
    std::mt19937 rng(1);
    std::set<std::size_t> strongPicks;
    int weakSeconds = 0;
    for (int i = 0; i < 200; ++i) {
        strongPicks.insert(pickSkillMove(blunder, 20, rng));
        // The pick is an index, 0 or 1 here, so the sum counts how often the second move was
        // taken.
        weakSeconds += int(pickSkillMove(close, 0, rng));
    }
    EXPECT_EQ(strongPicks, std::set<std::size_t>{0});
    // Wide bounds, between a fifth and four fifths of the 200 picks, because only the tendency
    // matters.
    EXPECT_GT(weakSeconds, 40);
    EXPECT_LT(weakSeconds, 160);

    // The choice is the seed's alone.
    std::mt19937 a(7);
    // The two generators stay in step only if a pick depends on nothing but its arguments and the
    // generator.
    std::mt19937 b(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(pickSkillMove(close, 3, a), pickSkillMove(close, 3, b));
}

} // namespace
