// Parses a corpus of random legal games through full legality and prints games per second beside
// pgn-extract reading the same file in the same run.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/pgn.h"
#include "pgn_corpus.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int gameCount = 2000;

// Returns the first of the two paths that may be executed, or an empty string, which makes main
// skip the comparison.
std::string findPgnExtract()
{
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// Seconds pgn-extract needs to read the file, or a negative value when it could not run.
double timePgnExtract(const std::string& tool, const std::string& file)
{
    // Taken before the fork, so the time includes starting the process as well as reading the
    // file.
    const auto t0 = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execl(tool.c_str(), tool.c_str(), "-s", "-o", "/dev/null", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // A failed exec ends the child with 127, so it counts as a failed run here, like a death by
    // signal or another nonzero status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Each exported game starts with its "[Event " line.
std::vector<std::string_view> splitGames(std::string_view text)
{
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> games;
    std::size_t start = text.find("[Event ");
    while (start != std::string_view::npos) {
        // The match starts at the newline, so next + 1 is the next game's bracket. With a game at
        // 0 and the newline found at 10, the piece is characters 0 to 10 and the next starts at
        // 11; the last piece runs to the end of the text.
        const std::size_t next = text.find("\n[Event ", start + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next + 1;
        games.push_back(text.substr(start, end - start));
        start = next == std::string_view::npos ? next : next + 1;
    }
    return games;
}

} // namespace

int main()
{
    const std::string corpus = tolvera::bench::randomPgnCorpus(gameCount, 60, 120, 2026);
    // mkstemps fills in the six X in place, so the path must be a writable array; the 4 passed
    // below is the length of ".pgn", which it leaves alone.
    char path[] = "/tmp/tolvera-bench-XXXXXX.pgn";
    const int fd = ::mkstemps(path, 4);
    if (fd < 0) {
        std::perror("mkstemps");
        return 1;
    }
    ::close(fd);
    {
        // The end of this block closes the stream, which flushes the corpus to the file before the
        // runs read it.
        std::ofstream out(path, std::ios::binary);
        out << corpus;
    }

    // Best of a few runs each, so a busy machine disturbs both sides alike.
    constexpr int runs = 3;
    double ours = 0;
    std::size_t moves = 0;
    std::size_t failures = 0;
    std::size_t gamesRead = 0;
    for (int run = 0; run < runs; ++run) {
        // Reset for each run so that the printed figures describe one pass, not the sum of three.
        moves = 0;
        failures = 0;
        // Read back from disk, as a user's file would be.
        std::string text;
        const auto t0 = Clock::now();
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const auto games = splitGames(text);
        for (const std::string_view game : games) {
            try {
                moves += tolvera::PGN::parse(game).game.moves().size();
            } catch (const tolvera::PGNError&) {
                // A game that fails to parse is counted and the rest are still read; a single
                // failure makes the exit status 1.
                ++failures;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        ours = run == 0 ? seconds : std::min(ours, seconds);
        gamesRead = games.size();
    }

    const std::string tool = findPgnExtract();
    double theirs = -1;
    for (int run = 0; run < runs && !tool.empty(); ++run) {
        const double seconds = timePgnExtract(tool, path);
        // A failed run gives -1 and is passed over; theirs stays negative until a run succeeds.
        if (seconds > 0)
            theirs = theirs < 0 ? seconds : std::min(theirs, seconds);
    }
    ::unlink(path);

    std::printf("corpus: %zu games, %zu plies, %zu bytes (best of %d runs)\n", gamesRead, moves, corpus.size(), runs);
    std::printf("tolvera PGN::parse: %.3f s, %.0f games/s\n", ours, gamesRead / ours);
    if (theirs > 0) {
        std::printf("pgn-extract -s:     %.3f s, %.0f games/s\n", theirs, gamesRead / theirs);
        std::printf("ratio (ours / pgn-extract time): %.2fx (target <= 2x)\n", ours / theirs);
    } else {
        std::printf("pgn-extract: not available\n");
    }
    if (failures > 0 || gamesRead != static_cast<std::size_t>(gameCount)) {
        std::printf("FAILED: %zu games did not read back\n", failures);
        return 1;
    }
    return 0;
}
