// Speed of the built-in engine: nodes per second over fixed-depth searches of 30 middlegame
// positions, and its perft speed beside the chess core's. Usage: bench_native [depth]
#include "core/errors.h"
#include "core/position.h"
#include "engine/native/searcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace tolvera;

namespace {

// Total nodes and the overall speed depend on this list and on the depth, so only runs that share
// both can be compared.
constexpr std::string_view positions[] = {
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - - 0 1",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - - 0 1",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1",
    "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - - 0 1",
    "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - - 0 1",
    "r2q1rk1/4bppp/p2p4/2pP4/3pP3/3Q4/PP1B1PPP/R3R1K1 w - - 0 1",
    "rnb2r1k/pp2p2p/2pp2p1/q2P1p2/8/1Pb2NP1/PB2PPBP/R2Q1RK1 w - - 0 1",
    "2r3k1/1p2q1pp/2b1pr2/p1pp4/6Q1/1P1PP1R1/P1PN2PP/5RK1 w - - 0 1",
    "r1bqkb1r/4npp1/p1p4p/1p1pP1B1/8/1B6/PPPN1PPP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1",
    "r1bq1rk1/pp2ppbp/2np2p1/2n5/P3PP2/N1P2N2/1PB3PP/R1B1QRK1 b - - 0 1",
    "3rr3/2pq2pk/p2p1pnp/8/2QBPP2/1P6/P5PP/4RRK1 b - - 0 1",
    "r4k2/pb2bp1r/1p1qp2p/3pNp2/3P1P2/2N3P1/PPP1Q2P/2KRR3 w - - 0 1",
    "3rn2k/ppb2rpp/2ppqp2/5N2/2P1P3/1P5Q/PB3PPP/3RR1K1 w - - 0 1",
    "2r2rk1/1bqnbpp1/1p1ppn1p/pP6/N1P1P3/P2B1N1P/1B2QPP1/R2R2K1 b - - 0 1",
    "r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq - 0 1",
    "r2qnrnk/p2b2b1/1p1p2pp/2pPpp2/1PP1P3/PRNBB3/3QNPPP/5RK1 w - - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 8",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQ - 4 5",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 7",
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the leaves at the given depth by making and unmaking every move on the searcher's own
// board, down to depth 0 with no shortcut at the last level. From the starting position, depth 1
// gives 20. lists needs more than depth entries.
std::uint64_t ownPerft(Searcher& s, int depth, MoveCodeList* lists)
{
    if (depth == 0)
        return 1;
    // Each level fills its own list, because the caller is still walking through its list while
    // the recursion runs.
    MoveCodeList& list = lists[depth];
    s.generateMoves(list, false);
    std::uint64_t count = 0;
    for (const std::int32_t code : list) {
        // A move that makeMove refuses is not counted and must not be unmade; unmakeMove belongs
        // only to a call that returned true.
        if (s.makeMove(code)) {
            count += ownPerft(s, depth - 1, lists);
            s.unmakeMove();
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is no number becomes 0 here, since atoi reports no error.
    const int depth = argc > 1 ? std::atoi(argv[1]) : 9;
    auto searcher = std::make_unique<Searcher>();

    std::printf("Search: depth %d over %zu middlegame positions\n", depth, std::size(positions));
    std::int64_t totalNodes = 0;
    double totalSeconds = 0;
    int searched = 0;
    for (const std::string_view fen : positions) {
        // A position that does not load is left out of the totals and of the count printed at the
        // end.
        if (!searcher->load(fen, {})) {
            std::printf("  skipped (not a playable FEN): %.*s\n", static_cast<int>(fen.size()), fen.data());
            continue;
        }
        Searcher::Limits limits;
        limits.maxDepth = depth;
        // Taken after the position is loaded, so the time covers the search alone.
        const auto start = std::chrono::steady_clock::now();
        // Every search gets a new StopFlag, and main keeps no handle to it, so nothing here stops
        // a search before its depth limit.
        const std::int32_t best = searcher->iterativeDeepening(limits, 1, std::make_shared<StopFlag>(), {});
        const double seconds = secondsSince(start);
        totalNodes += searcher->nodes();
        totalSeconds += seconds;
        ++searched;
        // May hold no move, in which case a dash is printed.
        const auto move = Searcher::toMove(best);
        std::printf("  %2d  %-6s %10lld nodes %7.3f s %9.0f nps\n", searched, move ? move->uci().c_str() : "-",
                    static_cast<long long>(searcher->nodes()), seconds, static_cast<double>(searcher->nodes()) / seconds);
    }
    // Divides all nodes by all seconds, so long searches weigh more than short ones: 8 million
    // nodes in 2 s and 1 million in 1 s give 3.00, while the mean of the two speeds would be 2.5.
    std::printf("Search total: %lld nodes in %.2f s = %.2f million nodes per second (one thread, %d positions)\n",
                static_cast<long long>(totalNodes), totalSeconds, static_cast<double>(totalNodes) / totalSeconds / 1e6,
                searched);

    struct PerftCase {
        std::string_view fen;
        int depth;
    };
    // The depths differ because the positions branch differently: the third has few pieces and
    // goes to depth 6, while the crowded second one stops at 4.
    const PerftCase perfts[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6},
    };
    // Indexed by remaining depth, so a case may go to depth 15 at most. Entry 0 stays unused,
    // since depth 0 returns before it takes a list. The same lists serve all the cases.
    auto lists = std::make_unique<MoveCodeList[]>(16);
    std::printf("Perft: built-in board beside the chess core\n");
    for (const PerftCase& c : perfts) {
        searcher->load(c.fen, {});
        // The built-in board is loaded before the clock starts, while the core's time below
        // includes reading the FEN once, which is little beside millions of leaves.
        auto start = std::chrono::steady_clock::now();
        const std::uint64_t own = ownPerft(*searcher, c.depth, lists.get());
        const double ownSeconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        const std::uint64_t core = Position::fromFen(c.fen).perft(c.depth);
        const double coreSeconds = secondsSince(start);
        // Both counts must agree, as they walk the same tree. A difference only adds the word to
        // this line: the run goes on and still returns 0, so look for it in the output.
        std::printf("  depth %d %11llu leaves  built-in %6.2f M/s  core %6.2f M/s%s\n", c.depth,
                    static_cast<unsigned long long>(own), static_cast<double>(own) / ownSeconds / 1e6,
                    static_cast<double>(core) / coreSeconds / 1e6, own == core ? "" : "  MISMATCH");
    }
    return 0;
}
