/*
 * Checks move generation by counting: perft gives the number of move sequences of a given length,
 * and the totals are compared with known numbers. One table of positions feeds a parameterised
 * test, and two further tests cover depths below one, the split by first move and a mated side.
 */
#include <gtest/gtest.h>

#include "core/position.h"

namespace tolvera {
namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> counts; // depth 1, 2, ...
};

// The local static is built on the first call, so it is ready when the suite is registered during
// static initialisation, before main.
const std::vector<PerftCase>& perftSuite()
{
    // position4mirrored is position4 with the colours swapped, so equal counts show that both
    // sides follow the same rules.
    static const std::vector<PerftCase> suite = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         {48, 2039, 97862, 4085603}},
        {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
        {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
        {"position4mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
         {6, 264, 9467, 422333}},
        {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
        {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
         {46, 2079, 89890, 3894594}},
        // Known traps: en passant discovering a rank attack, promotions with check, castling through attack.
        {"epPin", "8/8/8/KPp4r/8/8/8/7k w - c6 0 2", {4, 56, 259, 4225}},
        {"promotions", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", {24, 496, 9483, 182838}},
    };
    return suite;
}

class PerftSuite : public ::testing::TestWithParam<PerftCase> { };

TEST_P(PerftSuite, MatchesKnownCounts)
{
    const PerftCase& c = GetParam();
    const Position p = Position::fromFen(c.fen);
    for (std::size_t depth = 1; depth <= c.counts.size(); ++depth)
        EXPECT_EQ(p.perft(static_cast<int>(depth)), c.counts[depth - 1]) << c.name << " depth " << depth;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Standard, PerftSuite, ::testing::ValuesIn(perftSuite()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Perft, DepthBelowOneIsOneAndDivideSumsToTotal)
{
    const Position& p = Position::start();
    EXPECT_EQ(p.perft(0), 1u);
    EXPECT_EQ(p.perft(-3), 1u);
    const auto divide = p.perftDivide(3);
    ASSERT_EQ(divide.size(), 20u);
    // The split must add up to 8902, the depth 3 count of the start position in the table.
    std::uint64_t sum = 0;
    for (const auto& [move, count] : divide)
        sum += count;
    EXPECT_EQ(sum, 8902u);
    EXPECT_EQ(divide.front().first.uci(), "b1c3");
    for (const auto& [move, count] : p.perftDivide(1))
        EXPECT_EQ(count, 1u);
}

TEST(Perft, CheckmatedPositionHasNoMoves)
{
    // The queen on h4 mates White; with no first move there is nothing to go deeper into, so depth
    // 3 gives 0 as well.
    const Position mated = Position::fromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    EXPECT_EQ(mated.perft(1), 0u);
    EXPECT_EQ(mated.perft(3), 0u);
    EXPECT_TRUE(mated.perftDivide(2).empty());
}

} // namespace
} // namespace tolvera
