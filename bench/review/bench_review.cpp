// Reviews a 40-move game with stockfish at the limit of a whole-game review (depth 18 within 4 s
// per position), first with one engine and then with several sharing the positions; prints the
// wall times, the engines' processor time and the speed-up. Each engine runs one search thread, so
// the figure shows what the shared queue buys; the processor time tells a busy machine (same work,
// longer wall time) from extra work (each engine sees every n-th position and reuses less of its
// hash table).
//
//
// --quick times instead the result card's quick review of a 35-ply game as the app runs it: through
// the engine service with the engines it picks by itself (the analysis engine started cold, plus its
// extra engines), asked at the quick review's depth with an empty review cache; then the review
// screen's request for the same game, which the cache answers.
//
// Usage: bench_review [--engines N] [--depth D] [--stockfish PATH] | --quick
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "common/clock.h"
#include "core/game.h"
#include "engine/game_reviewer.h"
#include "engine/uci_engine.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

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

Game buildGame(std::size_t plies = 1000)
{
    Game game;
    const std::string text = gameMoves;
    std::size_t i = 0;
    while (i < text.size() && game.moves().size() < plies) {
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
    bool quick = false;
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

// The depth the game screens ask for their quick review.
constexpr int quickReviewDepth = 8;

QCoro::Task<int> runQuick()
{
    const Game game = buildGame(35);
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    EngineService service(std::make_shared<EngineCandidates>(), cache, Clock::system());
    QElapsedTimer timer;
    timer.start();
    const auto quick = co_await service.review(game, quickReviewDepth);
    const double fresh = double(timer.nsecsElapsed()) / 1e9;
    const ChessEngine* engine = service.engineInSlot(EngineService::Slot::analysis);
    std::printf("quick review of %zu plies (depth %d asked; %d processors): %.2f s with %s%s\n", game.moves().size(),
                quickReviewDepth, QThread::idealThreadCount(), fresh,
                engine ? qPrintable(engine->name()) : "no engine", quick ? "" : " (failed)");
    timer.restart();
    const auto full = co_await service.review(game, 13);
    std::printf("the review screen's request after it: %.1f ms%s\n", double(timer.nsecsElapsed()) / 1e6,
                full ? "" : " (failed)");
    std::fflush(stdout);
    co_await service.shutdownEngines();
    co_return quick && full ? 0 : 1;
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
        if (a == QLatin1String("--quick"))
            options.quick = true;
        else if (a == QLatin1String("--engines") && hasValue)
            options.engines = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--depth") && hasValue)
            options.depth = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--stockfish") && hasValue)
            options.stockfish = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_review [--engines N] [--depth D] [--stockfish PATH] | --quick\n");
            return 2;
        }
    }
    if (options.quick)
        return QCoro::waitFor(runQuick());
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
