/*
 * Runs the built-in searcher on small positions and checks its result, its reported lines and its
 * node count. Most tests go through one helper that loads a position, searches it and gathers what
 * the callback reported, while a few drive the searcher directly to set a stop flag from inside
 * the callback or to read its tables afterwards. A position has to be loaded before each search,
 * and a searcher may be loaded again for a second one. Clock tests replace the time source, so no
 * test waits for a real deadline.
 */
#include "engine/native/searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

constexpr std::string_view startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Each text is dereferenced without a check, so it must be a well-formed UCI move. Whether the
// move is legal is only settled when the searcher loads the list.
std::vector<Move> ucis(std::initializer_list<std::string_view> texts)
{
    std::vector<Move> moves;
    for (const auto text : texts)
        moves.push_back(*Move::fromUci(text));
    return moves;
}

// A code that stands for no move becomes "none", so tests can compare a missing best move as plain
// text.
std::string uci(std::int32_t code)
{
    const auto move = Searcher::toMove(code);
    return move ? move->uci() : "none";
}

struct SearchRun {
    std::string best;
    std::vector<Searcher::Line> lines;
    std::int64_t nodes = 0;
};

// Loads the position, plays the given moves on it, then searches to the end before returning. The
// callback writes into the local result by reference, which works because the search is over when
// the call returns. The default stop flag is made anew for each call, so a stop from one search
// can't leak into the next. A failed load is reported with EXPECT, since ASSERT can't be used in a
// function that returns a value.
SearchRun search(Searcher& s, std::string_view fen, const Searcher::Limits& limits, int multiPV = 1,
           const std::vector<Move>& moves = {}, std::shared_ptr<StopFlag> stop = std::make_shared<StopFlag>())
{
    SearchRun run;
    EXPECT_TRUE(s.load(fen, moves)) << fen;
    run.best = uci(s.iterativeDeepening(limits, multiPV, std::move(stop),
                                        [&run](const Searcher::Line& line) { run.lines.push_back(line); }));
    run.nodes = s.nodes();
    return run;
}

Searcher::Limits depth(int d)
{
    Searcher::Limits limits;
    limits.maxDepth = d;
    return limits;
}

} // namespace

TEST(NativeSearch, NoLegalMoveReturnsNothingAndReportsNothing)
{
    Searcher s;
    // After these four moves White is checkmated on h4; the second position is stalemate, with the
    // king on h8 not in check but every neighbouring square covered.
    const SearchRun mated = search(s, startFen, depth(6), 1, ucis({"f2f3", "e7e5", "g2g4", "d8h4"}));
    EXPECT_EQ(mated.best, "none");
    EXPECT_TRUE(mated.lines.empty());
    const SearchRun stalemate = search(s, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", depth(6));
    EXPECT_EQ(stalemate.best, "none");
    EXPECT_TRUE(stalemate.lines.empty());
}

TEST(NativeSearch, MateInOneIsReportedAsMateAndEndsAfterDepthTwo)
{
    Searcher s;
    const SearchRun run = search(s, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", depth(20));
    EXPECT_EQ(run.best, "a1a8");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].depth, 1);
    // A mate scores 30000 minus the plies to reach it, here one ply. The search stops at the first
    // depth beyond the mate's length, so depth 2 is still reported although depth 1 found it.
    EXPECT_EQ(run.lines[0].score, 29999);
    EXPECT_EQ(run.lines[1].depth, 2);
    EXPECT_EQ(run.lines[1].score, 29999);
    EXPECT_EQ(uci(run.lines[1].moves.front()), "a1a8");
}

TEST(NativeSearch, MateInTwoEndsOnceTheMateIsShorterThanTheDepth)
{
    // Two rooks: 1. Ra7 and 2. Rb8 (or the mirror) mate; there is no mate in one.
    Searcher s;
    const SearchRun run = search(s, "6k1/8/8/8/8/8/8/RR4K1 w - - 0 1", depth(20));
    ASSERT_FALSE(run.lines.empty());
    // Mate on White's second move is three plies away, which gives 29997, a line of three moves
    // and an end at depth 4.
    EXPECT_EQ(run.lines.back().score, 30000 - 3);
    EXPECT_EQ(run.lines.back().depth, 4);
    EXPECT_EQ(run.lines.back().moves.size(), 3u);
}

TEST(NativeSearch, SingleReplyEndsAfterDepthOneOnlyUnderATimeLimit)
{
    // Black's king on a8 can only go to b8, since a7 and b7 are covered by the king on b6.
    const std::string_view oneMove = "k7/8/1K6/8/8/8/8/7N b - - 0 1";
    Searcher s;
    // Both deadlines are a full minute away, so neither can be what ends the search after one
    // depth; the single legal reply is.
    Searcher::Limits timed = depth(96);
    timed.hardMs = 60'000;
    timed.softMs = 60'000;
    const SearchRun quick = search(s, oneMove, timed);
    EXPECT_EQ(quick.best, "a8b8");
    EXPECT_EQ(quick.lines.size(), 1u);

    const SearchRun deep = search(s, oneMove, depth(5));
    EXPECT_EQ(deep.best, "a8b8");
    ASSERT_FALSE(deep.lines.empty());
    EXPECT_EQ(deep.lines.back().depth, 5);
}

TEST(NativeSearch, MultiPVReportsOneLinePerLegalMoveAtMost)
{
    Searcher s;
    // Black has two legal moves, to a7 and b8, so asking for three lines yields two at each of
    // three depths, six in all.
    const SearchRun run = search(s, "k7/8/2K5/8/8/8/8/8 b - - 0 1", depth(3), 3);
    ASSERT_EQ(run.lines.size(), 6u);
    for (std::size_t i = 0; i < run.lines.size(); i += 2) {
        EXPECT_EQ(run.lines[i].multipv, 1);
        EXPECT_EQ(run.lines[i + 1].multipv, 2);
        EXPECT_EQ(run.lines[i].depth, run.lines[i + 1].depth);
        EXPECT_NE(run.lines[i].moves.front(), run.lines[i + 1].moves.front());
    }

    // Lines come best first; the second is the best without the first's move.
    const SearchRun kiwi = search(s, kiwipete, depth(4), 3);
    // Four depths of three lines each; the last depth starts at index 9, whose first move must be
    // the one returned.
    ASSERT_EQ(kiwi.lines.size(), 12u);
    for (std::size_t i = 0; i < kiwi.lines.size(); i += 3) {
        EXPECT_GE(kiwi.lines[i].score, kiwi.lines[i + 1].score);
        EXPECT_GE(kiwi.lines[i + 1].score, kiwi.lines[i + 2].score);
    }
    EXPECT_EQ(kiwi.best, uci(kiwi.lines[9].moves.front()));
}

TEST(NativeSearch, StopDuringADepthKeepsThePreviousBestMove)
{
    Searcher s;
    auto stop = std::make_shared<StopFlag>();
    std::vector<Searcher::Line> lines;
    ASSERT_TRUE(s.load(kiwipete, {}));
    // The flag is set from inside the report of depth 4, so depth 5 is cut short. Its partial
    // result must not replace the finished one, nor be reported.
    const std::int32_t best = s.iterativeDeepening(depth(20), 1, stop, [&](const Searcher::Line& line) {
        lines.push_back(line);
        if (line.depth == 4)
            stop->set();
    });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().depth, 4);
    EXPECT_EQ(best, lines.back().moves.front());
}

TEST(NativeSearch, AStopBeforeTheFirstDepthGivesTheFirstLegalMove)
{
    Searcher s;
    auto stop = std::make_shared<StopFlag>();
    stop->set();
    const SearchRun run = search(s, startFen, depth(10), 1, {}, stop);
    // With no depth finished there is still a legal answer: the first move in the searcher's own
    // root order, so this value changes if that order does.
    EXPECT_EQ(run.best, "b1c3");
    EXPECT_TRUE(run.lines.empty());
}

TEST(NativeSearch, EachNodeIsCountedOnce)
{
    // One legal move (h3-h4) with no capture or check in reply: the root and its one child, counted
    // once although depth 0 hands the child to the captures-only search.
    Searcher s;
    const SearchRun run = search(s, "8/8/8/7p/8/p6P/P1k5/K7 w - - 0 1", depth(1));
    EXPECT_EQ(run.best, "h3h4");
    EXPECT_EQ(run.nodes, 2);
}

TEST(NativeSearch, NodeLimitIsCheckedEveryTwoThousandAndFortyEightNodes)
{
    Searcher s;
    Searcher::Limits one = depth(96);
    one.maxNodes = 1;
    const SearchRun run = search(s, kiwipete, one);
    // A limit of one node is noticed only at the first check, so the count lands on 2048 exactly.
    EXPECT_EQ(run.nodes, 2048);

    Searcher::Limits some = depth(96);
    some.maxNodes = 50'000;
    const SearchRun longer = search(s, kiwipete, some);
    EXPECT_GE(longer.nodes, 50'000);
    // A search may overrun its limit by less than one check interval. The first multiple of 2048
    // past 50,000 is 25 × 2048 = 51,200, inside the allowed range.
    EXPECT_LT(longer.nodes, 50'000 + 2048);
    EXPECT_NE(longer.best, "none");
}

TEST(NativeSearch, HardDeadlineStopsAtTheFirstCheck)
{
    Searcher s;
    std::int64_t calls = 0;
    // Time jumps an hour after the start is read.
    s.setTimeSource([&calls] { return calls++ == 0 ? std::int64_t{0} : std::int64_t{3'600'000'000'000}; });
    Searcher::Limits limits = depth(96);
    limits.hardMs = 1000;
    const SearchRun run = search(s, startFen, limits);
    EXPECT_EQ(run.best, "b1c3");
    EXPECT_TRUE(run.lines.empty());
    // Zero nodes shows that the clock is also read before the first node, not just at the
    // 2048-node checks.
    EXPECT_EQ(run.nodes, 0);
}

TEST(NativeSearch, SoftDeadlineEndsAfterTheCompletedDepth)
{
    Searcher s;
    std::int64_t calls = 0;
    // 100 ms pass at once: past the soft deadline, well before the hard one.
    s.setTimeSource([&calls] { return calls++ == 0 ? std::int64_t{0} : std::int64_t{100'000'000}; });
    Searcher::Limits limits = depth(96);
    limits.hardMs = 10'000;
    limits.softMs = 50;
    const SearchRun run = search(s, startFen, limits);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].depth, 1);
    // The fake clock counts nanoseconds, so 100,000,000 is a tenth of a second and the rate is ten
    // times the node count.
    EXPECT_EQ(run.lines[0].nps, run.lines[0].nodes * 10);
}

TEST(NativeSearch, NodesPerSecondNeverOverflows)
{
    // Multiplying nodes by a billion first would give 2 × 10^19, beyond a signed 64-bit integer,
    // though the true rate fits easily.
    EXPECT_EQ(Searcher::nodesPerSecond(20'000'000'000, 10'000'000'000), 2'000'000'000);
    EXPECT_EQ(Searcher::nodesPerSecond(std::numeric_limits<std::int64_t>::max(), 3'600'000'000'000), 2'562'047'788'015'215);
    // A rate too large for the type is held at its maximum, and zero elapsed time counts as one
    // nanosecond, so 1000 nodes give 10^12.
    EXPECT_EQ(Searcher::nodesPerSecond(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Searcher::nodesPerSecond(1000, 0), 1'000'000'000'000);
}

TEST(NativeSearch, ARepetitionInsideTheTreeScoresZero)
{
    // White is a queen and a knight up; black's only rescue is to repeat the start of this game.
    Searcher s;
    // After the three moves only the black king is out of place; d8e8 restores the starting
    // position with White to move. One earlier occurrence in the game is enough for the zero
    // score.
    const SearchRun run = search(s, "4k3/8/8/8/8/8/8/QN2K3 w - - 0 1", depth(4), 1, ucis({"b1c3", "e8d8", "c3b1"}));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.best, "d8e8");
    EXPECT_EQ(run.lines.back().score, 0);
}

TEST(NativeSearch, HistoryAndKillersStayWithinTheirRules)
{
    Searcher s;
    search(s, kiwipete, depth(7));
    int killersChecked = 0;
    for (int ply = 0; ply < Searcher::tableRows; ++ply) {
        const std::int32_t first = s.killer(ply, 0);
        const std::int32_t second = s.killer(ply, 1);
        // Zero marks an empty slot, so only full pairs are compared. The counter makes sure that
        // the loop met at least one such pair and did not pass on empty tables.
        if (first != 0 && second != 0) {
            EXPECT_NE(first, second) << "ply " << ply;
            ++killersChecked;
        }
    }
    EXPECT_GT(killersChecked, 0);
    for (int from = 0; from < 64; ++from) {
        for (int to = 0; to < 64; ++to)
            EXPECT_LE(s.historyScore(from, to), 400'000);
    }
}

TEST(NativeSearch, ReportedLinesArePlayable)
{
    Searcher s;
    const SearchRun run = search(s, kiwipete, depth(6));
    ASSERT_FALSE(run.lines.empty());
    for (const auto& line : run.lines) {
        std::vector<Move> moves;
        for (const std::int32_t code : line.moves)
            moves.push_back(*Searcher::toMove(code));
        // A fresh searcher loads each reported line as a move list from the root, so a line with
        // an unplayable move fails to load.
        Searcher replay;
        EXPECT_TRUE(replay.load(kiwipete, moves)) << "depth " << line.depth;
        EXPECT_GT(line.nodes, 0);
    }
}
