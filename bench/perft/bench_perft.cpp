// Bulk-counting perft of the start position (depth 6) and Kiwipete (depth 5), timed beside the
// stockfish binary's own "go perft" on the same positions in the same run: the two take turns, three
// times each, and the best time of each is kept, so that a moment of load on a shared machine
// weighs on neither side alone.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "core/position.h"
#include "engine/uci_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int turns = 3;

struct Case {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t expected;
};

constexpr Case cases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690},
};

// One engine process for every case: we write a command and read until its answer.
class Engine {
public:
    // in carries commands to the child and out carries its replies: in[0] becomes the child's
    // stdin and out[1] its stdout. When a pipe cannot be made, the streams stay null and ok() is
    // false.
    explicit Engine(const std::string& path)
    {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // The child's ends were closed just above; a write end of out kept open here would stop
        // waitFor from seeing end of file after the engine exits.
        m_to = ::fdopen(in[1], "w");
        m_from = ::fdopen(out[0], "r");
    }
    // The order matters: quit and the closing of its stdin tell the engine to leave, and only then
    // does waitpid, which blocks until the child has ended, reap it.
    ~Engine()
    {
        if (m_to) {
            send("quit");
            std::fclose(m_to);
        }
        if (m_from)
            std::fclose(m_from);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool ok() const { return m_to && m_from; }
    void send(const std::string& line)
    {
        std::fputs((line + "\n").c_str(), m_to);
        // A stream on a pipe is fully buffered, so without this flush the command could stay in
        // our process while waitFor blocks on its answer.
        std::fflush(m_to);
    }
    // Drops the lines before the first one that starts with the prefix and returns that one with
    // its newline. It blocks without a timeout; nullopt means the output ended or could not be
    // read.
    std::optional<std::string> waitFor(const std::string& prefix)
    {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, m_from)) {
            std::string line(buffer);
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        return std::nullopt;
    }

private:
    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
};

} // namespace

int main()
{
    ::signal(SIGPIPE, SIG_IGN);
    const std::string stockfish = tolvera::UCIEngine::locateExecutable().value_or(QString()).toStdString();
    std::optional<Engine> engine;
    if (!stockfish.empty()) {
        engine.emplace(stockfish);
        if (engine->ok()) {
            engine->send("uci");
            engine->waitFor("uciok");
        }
    }

    bool allCorrect = true;
    std::printf("%-10s %5s %12s %10s %12s %10s %8s\n", "position", "depth", "nodes", "ours (s)", "Mnodes/s",
                "sf (s)", "ratio");
    for (const Case& c : cases) {
        const tolvera::Position position = tolvera::Position::fromFen(c.fen);
        std::uint64_t nodes = 0;
        double ours = 0;
        double theirs = 0;
        for (int turn = 0; turn < turns; ++turn) {
            const auto t0 = Clock::now();
            nodes = position.perft(c.depth);
            const double time = std::chrono::duration<double>(Clock::now() - t0).count();
            ours = turn == 0 ? time : std::min(ours, time);
            allCorrect &= nodes == c.expected;

            if (engine && engine->ok()) {
                engine->send(std::string("position fen ") + c.fen);
                engine->send("isready");
                // readyok comes only after the engine has dealt with the position command, so that
                // work stays out of the time measured below.
                engine->waitFor("readyok");
                const auto t1 = Clock::now();
                engine->send("go perft " + std::to_string(c.depth));
                const auto reply = engine->waitFor("Nodes searched");
                const double time = std::chrono::duration<double>(Clock::now() - t1).count();
                // 0 stands for no time yet; a turn without a reply leaves the best time as it was.
                if (reply)
                    theirs = theirs == 0 ? time : std::min(theirs, time);
            }
        }
        // Example: 119060324 nodes in 0.5 s print as 238.1 Mnodes/s, and against 0.25 s for
        // stockfish the ratio is 2.00x.
        if (theirs > 0)
            std::printf("%-10s %5d %12llu %10.3f %12.1f %10.3f %7.2fx\n", c.name, c.depth,
                        static_cast<unsigned long long>(nodes), ours, nodes / ours / 1e6, theirs, ours / theirs);
        else
            std::printf("%-10s %5d %12llu %10.3f %12.1f %10s %8s\n", c.name, c.depth,
                        static_cast<unsigned long long>(nodes), ours, nodes / ours / 1e6, "n/a", "n/a");
        if (nodes != c.expected)
            std::printf("  WRONG COUNT: expected %llu\n", static_cast<unsigned long long>(c.expected));
    }
    std::printf("best of %d turns each; target: ratio <= 8x stockfish's time\n", turns);
    // The exit status depends on our node counts alone: a slow ratio or an absent stockfish still
    // returns 0.
    return allCorrect ? 0 : 1;
}
