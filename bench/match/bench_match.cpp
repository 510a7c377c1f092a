// A small match: the built-in engine against the system stockfish held to a chosen strength.
// Fixed time per move, openings from a short list, colours alternating; prints the score and the
// Elo difference with its 95% error bar.
//
// Usage: bench_match [--games N] [--elo E] [--movetime MS] [--stockfish PATH] [--verbose]
#include "core/game.h"
#include "engine/native/native_engine.h"
#include "engine/uci_engine.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

// Ten common openings, a few moves deep, each played once with either colour.
const std::vector<std::vector<const char*>> openings = {
    {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"},
    {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6"},
    {"d2d4", "d7d5", "c2c4", "e7e6", "b1c3", "g8f6"},
    {"d2d4", "g8f6", "c2c4", "g7g6", "b1c3", "f8g7", "e2e4", "d7d6"},
    {"e2e4", "e7e6", "d2d4", "d7d5", "b1c3", "f8b4"},
    {"e2e4", "c7c6", "d2d4", "d7d5", "e4e5", "c8f5"},
    {"c2c4", "e7e5", "b1c3", "g8f6", "g2g3", "d7d5"},
    {"g1f3", "d7d5", "g2g3", "g8f6", "f1g2", "e7e6"},
    {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "c2c3", "g8f6"},
    {"d2d4", "g8f6", "c2c4", "e7e6", "g1f3", "b7b6", "g2g3", "c8b7"},
};

// Counts half-moves, those of the opening included: 300 are 150 moves by each side. A game that
// reaches it is scored as a draw.
constexpr int maxPlies = 300;

// With the default 40 games, each of the ten openings is played twice with either colour.
struct Options {
    int games = 40;
    int elo = 1800;
    int movetime = 200;
    // Empty means that main looks for an installed stockfish.
    QString stockfish;
    bool verbose = false;
};

// 1 for a native win, 0.5 draw, 0 loss.
QCoro::Task<double> playGame(ChessEngine& native, ChessEngine& opponent, const std::vector<const char*>& opening,
                             bool nativeIsWhite, int movetime, bool verbose)
{
    // The opening moves are dereferenced without a test, so each string in the table must be a
    // valid move in UCI form.
    Game game;
    for (const char* uci : opening)
        game.play(*Move::fromUci(uci));
    while (!game.isOver() && static_cast<int>(game.moves().size()) < maxPlies) {
        const bool whiteToMove = game.position().sideToMove() == PieceColor::white;
        // Comparing the two flags picks the engine for either colour: with black to move and the
        // built-in engine black, false == false gives native.
        ChessEngine& mover = whiteToMove == nativeIsWhite ? native : opponent;
        const auto move = co_await mover.bestMove(SearchRequest(game, SearchLimit::makeMovetime(movetime)));
        // Without a move the game stops with no outcome, so it counts as half a point, just like
        // one that reaches maxPlies.
        if (!move) {
            std::fprintf(stderr, "no move from %s\n", qPrintable(mover.name()));
            break;
        }
        game.play(*move);
    }
    double nativeScore = 0.5;
    std::string how = "adjudicated draw";
    if (const auto& outcome = game.outcome()) {
        how = std::string(toString(outcome->termination));
        if (outcome->result != GameResult::draw) {
            const bool whiteWon = outcome->result == GameResult::whiteWins;
            // The same comparison as for the mover: if white lost and the built-in engine was
            // black, false == false scores 1.
            nativeScore = whiteWon == nativeIsWhite ? 1.0 : 0.0;
        }
    }
    if (verbose) {
        std::string moves;
        for (const auto& san : game.sanMoves())
            moves += san + ' ';
        std::printf("    %s\n", moves.c_str());
    }
    std::printf("  built-in as %s: %s (%s, %zu plies)\n", nativeIsWhite ? "white" : "black",
                nativeScore == 1.0 ? "win" : nativeScore == 0.0 ? "loss" : "draw", how.c_str(), game.moves().size());
    // Shows each result as soon as its game ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
    co_return nativeScore;
}

// Plays the whole match and returns the exit code of the program. Both engines live in this
// coroutine's frame, so the references given to playGame stay valid while it is suspended.
QCoro::Task<int> runMatch(Options options)
{
    NativeEngine native;
    UCIEngine opponent(options.stockfish);
    co_await native.start();
    try {
        co_await opponent.start();
        // Stockfish follows UCI_Elo only while UCI_LimitStrength is on, so both options are
        // needed.
        co_await opponent.setOption(QStringLiteral("UCI_LimitStrength"), QStringLiteral("true"));
        co_await opponent.setOption(QStringLiteral("UCI_Elo"), QString::number(options.elo));
        co_await opponent.setOption(QStringLiteral("Threads"), QStringLiteral("1"));
    } catch (const EngineError& e) {
        std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(options.stockfish), e.what());
        co_return 1;
    }
    std::printf("%s vs %s (UCI_Elo %d), %d ms per move, %d games\n", qPrintable(native.name()),
                qPrintable(opponent.name()), options.elo, options.movetime, options.games);

    double score = 0;
    int wins = 0, draws = 0, losses = 0;
    std::vector<double> results;
    for (int i = 0; i < options.games; ++i) {
        // i / 2 gives two games in a row the same opening and i % 2 swaps the colours between
        // them: games 0 and 1 use opening 0, games 2 and 3 opening 1, and game 20 is back at
        // opening 0. An odd number of games leaves the last pair half played.
        const auto& opening = openings[static_cast<std::size_t>(i / 2) % openings.size()];
        const double r = co_await playGame(native, opponent, opening, i % 2 == 0, options.movetime, options.verbose);
        results.push_back(r);
        // The exact comparisons below work because playGame returns nothing but 0, 0.5 or 1.
        score += r;
        (r == 1.0 ? wins : r == 0.0 ? losses : draws) += 1;
    }
    co_await opponent.shutdown();
    co_await native.shutdown();

    const double n = static_cast<double>(results.size());
    const double mean = score / n;
    // The spread comes from the results themselves, so draws narrow the interval. Results 1, 1,
    // 0.5 and 0 have mean 0.625 and variance 0.172, which makes the margin 1.96 * sqrt(0.172 / 4),
    // about 0.41.
    double variance = 0;
    for (const double r : results)
        variance += (r - mean) * (r - mean);
    variance /= n;
    const double margin = 1.96 * std::sqrt(variance / n);
    // Turns a score share into an Elo difference: 0.5 gives 0 and 0.75 about +191. The clamp keeps
    // shares of 0 and 1, and interval ends beyond them, from reaching a division by zero or the
    // logarithm of zero, and so limits the result to about 1200 either way.
    auto elo = [](double s) {
        s = std::clamp(s, 0.001, 0.999);
        return -400.0 * std::log10(1.0 / s - 1.0);
    };
    std::printf("Score: +%d =%d -%d, %.1f / %d (%.1f%%)\n", wins, draws, losses, score, options.games, 100.0 * mean);
    // The ends of the interval are converted one by one, so in Elo they need not lie equally far
    // from the middle figure.
    std::printf("Elo difference: %+.0f (95%% interval %+.0f to %+.0f) against UCI_Elo %d\n", elo(mean),
                elo(mean - margin), elo(mean + margin), options.elo);
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    // A flag with a value moves i past that value. One that lacks its value matches no branch and
    // ends in the usage text with exit code 2.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--games") && hasValue)
            options.games = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--elo") && hasValue)
            options.elo = args[++i].toInt();
        else if (a == QLatin1String("--movetime") && hasValue)
            options.movetime = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--stockfish") && hasValue)
            options.stockfish = args[++i];
        else if (a == QLatin1String("--verbose"))
            options.verbose = true;
        else {
            std::fprintf(stderr, "usage: bench_match [--games N] [--elo E] [--movetime MS] [--stockfish PATH] [--verbose]\n");
            return 2;
        }
    }
    if (options.stockfish.isEmpty()) {
        const auto found = UCIEngine::locateExecutable();
        if (!found) {
            std::fprintf(stderr, "stockfish not found\n");
            return 1;
        }
        options.stockfish = *found;
    }
    // Runs the event loop until the match is over, then passes its result on as the exit code.
    return QCoro::waitFor(runMatch(options));
}
