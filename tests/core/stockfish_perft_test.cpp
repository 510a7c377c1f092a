/*
 * Compares Position::perft with Stockfish on random positions. Legal random play produces the
 * positions, one script with a perft command for each goes to a single engine process, and the
 * node counts in the reply are matched to positions by order. If no engine is found the test is
 * skipped.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"

namespace tolvera {
namespace {

// STOCKFISH_PATH, then absolute PATH entries, then the Debian location.
std::string findStockfish()
{
    // An unset, empty or non-executable setting falls through to the next place instead of
    // failing.
    if (const char* env = std::getenv("STOCKFISH_PATH"); env && *env && ::access(env, X_OK) == 0)
        return env;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream entries(path);
        std::string dir;
        while (std::getline(entries, dir, ':')) {
            // Empty and relative entries are passed over, since they would depend on the working
            // directory.
            if (dir.empty() || dir.front() != '/')
                continue;
            const std::string candidate = dir + "/stockfish";
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    }
    if (::access("/usr/games/stockfish", X_OK) == 0)
        return "/usr/games/stockfish";
    return {};
}

// Runs the engine once over a prepared command file; its input is a file so a long reply can never
// block our writing.
std::string runEngine(const std::string& engine, const std::string& commands)
{
    // mkstemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char inputPath[] = "/tmp/tolvera-perft-XXXXXX";
    const int inputFd = ::mkstemp(inputPath);
    if (inputFd < 0)
        return {};
    { std::ofstream(inputPath) << commands; }
    ::lseek(inputFd, 0, SEEK_SET);

    int out[2];
    if (::pipe(out) != 0) {
        ::close(inputFd);
        ::unlink(inputPath);
        return {};
    }
    // If fork fails, pid is -1 and the child branch is skipped. The parent then closes the last
    // write end, reads end of file at once and returns an empty reply.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(inputFd, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // Error output is dropped so that only standard output makes up the reply.
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        ::close(out[0]);
        ::execl(engine.c_str(), engine.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(inputFd);
    std::string reply;
    char buffer[65536];
    ssize_t n;
    // The parent's write end must be closed by now, or read would never report the end. Reading
    // comes before waitpid because an engine blocked on a full pipe would never exit.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        reply.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    // waitpid with -1 would wait for an arbitrary child, so a failed fork must not get here.
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    ::unlink(inputPath);
    return reply;
}

// Equal seeds give equal positions on each platform: the output of mt19937 is fixed by the
// standard, and the modulo avoids library-specific distributions. The result also depends on the
// order of legalMoves.
std::vector<Position> randomPositions(const Position& root, std::uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    std::vector<Position> out;
    while (static_cast<int>(out.size()) < count) {
        Position p = root;
        // Between 0 and 39 plies, so the root itself can appear. Play that ends early in mate or
        // stalemate is kept as a position without moves.
        const int plies = static_cast<int>(rng() % 40);
        for (int i = 0; i < plies; ++i) {
            const MoveList moves = p.legalMoves();
            if (moves.empty())
                break;
            p.makeMove(moves[rng() % moves.size()]);
        }
        out.push_back(p);
    }
    return out;
}

TEST(StockfishPerft, RandomPositionsAgreeAtDepthThree)
{
    const std::string engine = findStockfish();
    if (engine.empty())
        GTEST_SKIP() << "stockfish not found (STOCKFISH_PATH, PATH, /usr/games): cross-check skipped";

    std::vector<Position> positions = randomPositions(Position::start(), 1, 150);
    const auto kiwipete = randomPositions(
        Position::fromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), 2, 150);
    positions.insert(positions.end(), kiwipete.begin(), kiwipete.end());

    std::string commands = "uci\n";
    for (const Position& p : positions)
        commands += "position fen " + p.fen() + "\ngo perft 3\n";
    // Quit makes the engine exit after the last count, which ends the read loop.
    commands += "quit\n";
    const std::string reply = runEngine(engine, commands);

    std::vector<std::uint64_t> counts;
    std::istringstream lines(reply);
    std::string line;
    const std::string marker = "Nodes searched: ";
    // Other engine output, such as options and counts per move, lacks the prefix and is passed
    // over.
    while (std::getline(lines, line))
        if (line.rfind(marker, 0) == 0)
            counts.push_back(std::stoull(line.substr(marker.size())));
    // Has to stop the test on a mismatch, because the loop below indexes both vectors together. A
    // failed launch also shows up here, as zero counts.
    ASSERT_EQ(counts.size(), positions.size()) << "unexpected engine reply";
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i].perft(3), counts[i]) << positions[i].fen();
}

} // namespace
} // namespace tolvera
