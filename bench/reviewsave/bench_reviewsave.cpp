// The end of a review on the main thread: the review cache takes the finished evaluations of an
// 80-ply game (ReviewCache::store, as the engine service calls it), into an empty file and into one
// that already holds 149 reviews. Prints the caller's time (median and slowest) beside the write
// that follows on the cache's own thread (the lock file, merge, flush and rename), and the caller's
// time for a store made while the previous write is still going.
//
// Usage: bench_reviewsave [--runs N]
#include "app/engineservice/review_cache.h"
#include "core/game.h"
#include "engine/opening_book.h"
#include "random_game.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace tolvera;
using tolvera::bench::randomGame;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What an engine leaves for every position: a score, a best move and a second score.
std::vector<PositionEvaluation> evaluationsOf(const Game& game, std::mt19937& random)
{
    std::vector<PositionEvaluation> out;
    for (const Position& position : game.positions()) {
        if (auto terminal = PositionEvaluation::terminal(position)) {
            out.push_back(*terminal);
            continue;
        }
        const auto moves = position.legalMoves();
        const Move best = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
        const int score = std::uniform_int_distribution<int>(-400, 400)(random);
        out.push_back({EngineScore::makeCentipawns(score), best, EngineScore::makeCentipawns(score - 30), {best}});
    }
    return out;
}

struct Figures {
    std::vector<double> caller;
    std::vector<double> write;
};

void print(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-44s median %7.3f ms, slowest %7.3f ms\n", what, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 20;
    const QStringList args = QCoreApplication::arguments();
    if (const auto at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());

    std::mt19937 random(20261218);
    // The app builds the book once, off the main thread, before any review ends.
    (void)OpeningBook::shared();
    std::vector<std::pair<Game, std::vector<PositionEvaluation>>> reviews;
    for (int i = 0; i < 149 + 3 * runs; ++i) {
        Game game = randomGame(random, 80);
        auto evaluations = evaluationsOf(game, random);
        reviews.emplace_back(std::move(game), std::move(evaluations));
    }

    for (const int held : {0, 149}) {
        Figures alone;
        Figures following;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir dir;
            const QString path = QDir(dir.path()).filePath(QStringLiteral("reviews.json"));
            {
                ReviewCache filler(path);
                for (int i = 0; i < held; ++i)
                    filler.store(reviews[std::size_t(i)].second, reviews[std::size_t(i)].first);
            }
            ReviewCache cache(path);
            const auto& [game, evaluations] = reviews[std::size_t(149 + 3 * run)];
            auto start = Clock::now();
            cache.store(evaluations, game);
            alone.caller.push_back(msSince(start));
            start = Clock::now();
            cache.waitForWrites();
            alone.write.push_back(msSince(start));

            // Two more in a row: the second comes while the first one's write is under way.
            const auto& next = reviews[std::size_t(149 + 3 * run + 1)];
            const auto& last = reviews[std::size_t(149 + 3 * run + 2)];
            cache.store(next.second, next.first);
            start = Clock::now();
            cache.store(last.second, last.first);
            following.caller.push_back(msSince(start));
            cache.waitForWrites();
            const int expected = std::min(held + 3, ReviewCache::limit);
            if (cache.count() != expected || ReviewCache(path).count() != expected) {
                std::fprintf(stderr, "the reviews did not reach the file\n");
                return 1;
            }
        }
        std::printf("a review stored into a file of %d reviews (%d runs):\n", held, runs);
        print("the caller (main thread)", alone.caller);
        print("the write after it (cache's own thread)", alone.write);
        print("the caller, the previous write under way", following.caller);
    }
    std::printf("target: the caller under one frame (16 ms)\n");
    return 0;
}
