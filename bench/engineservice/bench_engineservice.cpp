// Figures of the engine service: the WebAssembly engine's speed against native stockfish on one
// thread (same positions, same time each), the cold start of the web route (page and engine to
// "readyok"), and a whole review of an 80-ply game through EngineService with the engines it picks
// by itself, then the same review answered from the review cache.
//
// Usage: bench_engineservice [--ms MILLISECONDS] [--depth D] [--review-only]
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_engine_host.h"
#include "app/engineservice/web/web_stockfish_route.h"
#include "app/engineservice/web/web_uci_engine.h"
#include "core/game.h"
#include "engine/move_classifier.h"
#include "engine/uci_engine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

// Byrne - Fischer, New York 1956: the first 80 plies.
constexpr const char* gameMoves
    = "Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O Bf4 d5 Qb3 dxc4 Qxc4 c6 e4 Nbd7 Rd1 Nb6 Qc5 Bg4 Bg5 Na4 Qa3 Nxc3 bxc3 Nxe4 "
      "Bxe7 Qb6 Bc4 Nxc3 Bc5 Rfe8+ Kf1 Be6 Bxb6 Bxc4+ Kg1 Ne2+ Kf1 Nxd4+ Kg1 Ne2+ Kf1 Nc3+ Kg1 axb6 Qb4 Ra4 Qxb6 "
      "Nxd1 h3 Rxa2 Kh2 Nxf2 Re1 Rxe1 Qd8+ Bf8 Nxe1 Bd5 Nf3 Ne4 Qb8 b5 h4 h5 Ne5 Kg7 Kg1 Bc5+ Kf1 Ng3+ Ke1 Bb4+ "
      "Kd1 Bb3+ Kc1 Ne2+ Kb1 Nc3+";

// Both engines search every entry, and each one weighs the same in the mean ratio, so adding or
// removing a position changes that figure.
const std::vector<std::string> positions = {
    std::string(Position::startFEN),
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1QBPPP/R3KB1R w KQ - 0 9",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/1r6 w - - 0 40",
    "r2q1rk1/1b2bppp/p2p1n2/1p2p3/4P3/1BN2N1P/PPP2PP1/R2QR1K1 w - - 0 14",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};

// Lets plain code in main wait for a coroutine by running a local event loop until it ends. The
// result is empty when the task throws a std::exception, whose text goes to stderr, or when
// limitMs passes first (ten minutes by default). T cannot be void, since the result is a
// std::optional<T>; finish, startEngine and setOption return a bool for that reason.
template <typename T>
std::optional<T> await(QCoro::Task<T> task, int limitMs = 600000)
{
    std::optional<T> out;
    bool done = false;
    auto wrap = [&](QCoro::Task<T> t) -> QCoro::Task<void> {
        try {
            out = co_await t;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        // Set after success and after a caught exception alike, so a failed task ends the wait at
        // once instead of running into the time limit.
        done = true;
    };
    // A QCoro task starts running as soon as it is called, so this goes on to the first real
    // suspension and may even finish here.
    wrap(std::move(task));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    // The loop notices the end of a task at the next 1 ms tick, so a time measured around await
    // can include up to about that much waiting.
    poll.start(1);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    // A task that is already finished skips the loop, and its measured time then includes no timer
    // tick.
    if (!done)
        loop.exec();
    return out;
}

// Gives a task without a value a result that await can hold: true means it ran to its end. An
// exception passes through to await, which turns it into an empty result.
QCoro::Task<bool> finish(QCoro::Task<void> task)
{
    co_await task;
    co_return true;
}

QCoro::Task<bool> startEngine(ChessEngine* engine)
{
    co_await engine->start();
    co_return true;
}

// Name and value are taken by value, so the coroutine frame keeps its own copies while it is
// suspended.
QCoro::Task<bool> setOption(ChessEngine* engine, QString name, QString value)
{
    co_await engine->setOption(name, value);
    co_return true;
}

// Nodes per second of one timed search, from the last line that reports it.
QCoro::Task<std::int64_t> speedOf(ChessEngine* engine, std::string fen, int ms)
{
    EngineUpdateStreamPtr stream
        = co_await engine->search(SearchRequest(std::move(fen), {}, SearchLimit::makeDepthWithin(60, ms), 1));
    // Stays 0 when no line reports a speed; the table then shows 0 for that engine.
    std::int64_t nps = 0;
    // Reads the stream until next() yields nothing, so the coroutine returns only once the search
    // has no more updates. A line without nps leaves the earlier figure in place.
    while (auto update = co_await stream->next())
        if (update->isLine() && update->line.nps)
            nps = *update->line.nps;
    co_return nps;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name while the application object is built, so this has to come first.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This attribute too has to be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    int ms = 2000;
    int depth = 13;
    const QStringList args = app.arguments();
    const bool reviewOnly = args.contains(QStringLiteral("--review-only"));
    // Stops one short of the end so that args[i + 1] exists: a flag given last, without a value,
    // is ignored and its default stays.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--ms")
            ms = args[i + 1].toInt();
        else if (args[i] == "--depth")
            depth = args[i + 1].toInt();
    }

    // Declared before the web engines and the route that refer to it, so it is destroyed after
    // them.
    WebEngineHost host(EngineFiles::defaultDirectory());
    const auto stockfish = UCIEngine::locateExecutable();
    if (!host.isAvailable() || !stockfish) {
        std::printf("needs the WebAssembly engine (scripts/setup) and stockfish\n");
        return 1;
    }

    QElapsedTimer timer;
    // Started before the first web engine is created, so the cold start includes all the loading
    // that engine sets off.
    timer.start();
    // The web engine against native stockfish, and the web route's cold start.
    if (!reviewOnly) {
        WebUCIEngine web(host, "Stockfish 19");
        if (!await(startEngine(&web))) {
            std::printf("the web engine did not start\n");
            return 1;
        }
        std::printf("web route cold start (page, worker, wasm to readyok): %.2f s\n", seconds(timer));
        timer.restart();
        // Uses the same host while the first engine is still up, so the gap between the two
        // figures is what the first load costs.
        WebUCIEngine second(host, "Stockfish 19");
        await(startEngine(&second));
        std::printf("second web engine on the loaded page:                 %.2f s\n", seconds(timer));
        // Shut down before the speed runs, so that it takes no processor time from them.
        await(finish(second.shutdown()));

        UCIEngine native(*stockfish);
        await(startEngine(&native));
        await(setOption(&native, "Threads", "1"));
        await(setOption(&native, "Hash", "32"));
        double ratioSum = 0;
        std::printf("\n%-66s %12s %12s %7s\n", ("position (both engines " + std::to_string(ms) + " ms, 1 thread, 32 MB)").c_str(),
                    "wasm nps", "native nps", "ratio");
        for (const auto& fen : positions) {
            // The two searches run one after the other, so neither engine competes with the other.
            // A failed search counts as 0 nodes per second.
            const std::int64_t w = await(speedOf(&web, fen, ms)).value_or(0);
            const std::int64_t n = await(speedOf(&native, fen, ms)).value_or(0);
            // A native speed of 0 gives a ratio of 0 instead of a division by zero, and that 0
            // still enters the mean.
            const double ratio = n > 0 ? double(w) / double(n) : 0;
            ratioSum += ratio;
            std::printf("%-66s %12lld %12lld %7.3f\n", fen.c_str(), static_cast<long long>(w), static_cast<long long>(n), ratio);
        }
        std::printf("mean wasm / native speed: %.3f\n\n", ratioSum / double(positions.size()));
        await(finish(web.shutdown()));
        await(finish(native.shutdown()));
    }

    Game game;
    const std::string text = gameMoves;
    // Splits at spaces. For "Nf3 Nf6" the first pass takes 0 to 3 and moves i to 4; the second
    // find returns npos, which min cuts to 7, and i = 8 ends the loop. Empty pieces between double
    // spaces are skipped.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i)
            game.playSan(text.substr(i, end - i));
        i = end + 1;
    }
    // A new directory means an empty cache, so the first review below has to be computed. It is
    // deleted when main returns.
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    // The service gets only a pointer to the route, so the route is declared first and outlives
    // it.
    WebStockfishRoute route(host);
    EngineService service(std::make_shared<EngineCandidates>(), cache, Clock::system());
    service.setWebRoute(&route);
    timer.restart();
    const auto review = await(service.review(game, depth));
    const double fresh = seconds(timer);
    const ChessEngine* engine = service.engineInSlot(EngineService::Slot::analysis);
    std::printf("review of %zu plies at depth %d with %s: %.2f s (%s)\n", game.moves().size(), depth,
                engine ? qPrintable(engine->name()) : "no engine", fresh, review && *review ? "done" : "failed");
    // The cached answer, taken five times (the median is the figure), and its parts: the cache
    // lookup, and the classification, which runs in the engine page when the review went through
    // it (the page answers a cached job without searching) and in the program otherwise.
    std::vector<double> times;
    bool cachedDone = true;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        const auto cached = await(service.review(game, depth));
        times.push_back(seconds(timer));
        cachedDone = cachedDone && cached && *cached;
    }
    // Sorts a copy, because times.front() must still be the first run when it is printed. Index 2
    // is the middle of the five.
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("the same review from the cache:                     %.4f s median of 5 (first %.4f s) (%s)\n",
                sorted[2], times.front(), cachedDone ? "done" : "failed");
    timer.restart();
    const auto evals = cache.evals(game);
    const double lookup = seconds(timer);
    timer.restart();
    if (evals)
        (void)MoveClassifier::classify(game, *evals, MoveClassifier::Thresholds::standard());
    std::printf("  of which: cache lookup %.4f s; in-program classification %.4f s; answered by the %s\n", lookup,
                seconds(timer), cache.meta(game) ? "engine page" : "program");
    // The engines are stopped while the service, the route and the host still exist.
    await(finish(service.shutdownEngines()));
    return 0;
}
