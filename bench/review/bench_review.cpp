// Reviews a 40-move game with stockfish at the limit of a whole-game review (depth 18 within 4 s
// per position), first with one engine and then with several sharing the positions; prints the
// wall times, the engines' processor time and the speed-up. Each engine runs one search thread, so
// the figure shows what the shared queue buys; the processor time tells a busy machine (same work,
// longer wall time) from extra work (each engine sees every n-th position and reuses less of its
// hash table).
//
// Usage: bench_review [--engines N] [--depth D] [--stockfish PATH]
#include "core/game.h"
#include "engine/game_reviewer.h"
#include "engine/uci_engine.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

// Byrne - Fischer, New York 1956, to move 40.
constexpr const char* gameMoves
    = "Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O Bf4 d5 Qb3 dxc4 Qxc4 c6 e4 Nbd7 Rd1 Nb6 Qc5 Bg4 Bg5 Na4 Qa3 Nxc3 bxc3 Nxe4 "
      "Bxe7 Qb6 Bc4 Nxc3 Bc5 Rfe8+ Kf1 Be6 Bxb6 Bxc4+ Kg1 Ne2+ Kf1 Nxd4+ Kg1 Ne2+ Kf1 Nc3+ Kg1 axb6 Qb4 Ra4 Qxb6 "
      "Nxd1 h3 Rxa2 Kh2 Nxf2 Re1 Rxe1 Qd8+ Bf8 Nxe1 Bd5 Nf3 Ne4 Qb8 b5 h4 h5 Ne5 Kg7 Kg1 Bc5+ Kf1 Ng3+ Ke1 Bb4+ "
      "Kd1 Bb3+ Kc1 Ne2+ Kb1 Nc3+";

Game buildGame()
{
    Game game;
    const std::string text = gameMoves;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i)
            game.playSan(text.substr(i, end - i));
        i = end + 1;
    }
    return game;
}

// Processor seconds of the engine processes that have ended so far, or of this process.
double processorSeconds(int who = RUSAGE_CHILDREN)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Options {
    int engines = 4;
    int depth = 18;
    QString stockfish;
};

QCoro::Task<double> timedReview(const Game& game, const QString& path, int count, const SearchLimit& limit)
{
    const double cpuBefore = processorSeconds();
    const double ownBefore = processorSeconds(RUSAGE_SELF);
    std::vector<std::unique_ptr<UCIEngine>> engines;
    std::vector<ChessEngine*> pool;
    for (int i = 0; i < count; ++i) {
        engines.push_back(std::make_unique<UCIEngine>(path));
        co_await engines.back()->start();
        co_await engines.back()->setOption(QStringLiteral("Threads"), QStringLiteral("1"));
        co_await engines.back()->setOption(QStringLiteral("Hash"), QStringLiteral("64"));
        pool.push_back(engines.back().get());
    }
    QElapsedTimer timer;
    timer.start();
    const GameReview review = co_await GameReviewer::reviewAndClassify(game, pool, limit);
    const double seconds = double(timer.elapsed()) / 1000.0;
    for (auto& engine : engines)
        co_await engine->shutdown();
    engines.clear();
    std::printf("%d engine%s: %.2f s wall, %.1f s engine and %.1f s own processor time  (accuracy white %.1f, "
                "black %.1f; blunders %d / %d)\n",
                count, count == 1 ? "" : "s", seconds, processorSeconds() - cpuBefore,
                processorSeconds(RUSAGE_SELF) - ownBefore,
                review.accuracyOrFull(PieceColor::white), review.accuracyOrFull(PieceColor::black),
                review.count(MoveClassification::blunder, PieceColor::white),
                review.count(MoveClassification::blunder, PieceColor::black));
    std::fflush(stdout);
    co_return seconds;
}

QCoro::Task<int> runBench(Options options)
{
    const Game game = buildGame();
    const SearchLimit limit = SearchLimit::makeDepthWithin(options.depth, 4000);
    std::printf("review of %zu plies, %s per position\n", game.moves().size(), limit.goText().c_str());
    try {
        const double one = co_await timedReview(game, options.stockfish, 1, limit);
        const double several = co_await timedReview(game, options.stockfish, options.engines, limit);
        std::printf("speed-up with %d engines: %.2fx\n", options.engines, one / several);
    } catch (const EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--engines") && hasValue)
            options.engines = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--depth") && hasValue)
            options.depth = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--stockfish") && hasValue)
            options.stockfish = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_review [--engines N] [--depth D] [--stockfish PATH]\n");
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
    return QCoro::waitFor(runBench(options));
}
