// Loads and saves a full history file (300 games of 60 to 100 plies, as the store keeps at most)
// and prints the median time of each step: the one save that follows every recorded game, the load
// at start-up, and the encoding and decoding inside them.
//
// Usage: bench_history [--runs N]
#include "app/history/game_history.h"
#include "app/history/history_file.h"
#include "core/game.h"
#include "random_game.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace tolvera;
using tolvera::bench::randomGame;

namespace {

using Clock = std::chrono::steady_clock;

// Builds as many games as the store holds. The fixed seed repeats the same random games from run
// to run, while the dates count back from now.
std::vector<SavedGame> fullHistory()
{
    std::mt19937 random(20261216);
    std::vector<SavedGame> games;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < GameHistory::limit; ++i) {
        const Game game = randomGame(random, std::uniform_int_distribution<int>(60, 100)(random));
        // Game i is dated 600 * i seconds before the start, so the list runs from newest to
        // oldest: game 3 lies 30 minutes back. Every third game, from game 0 on, leaves the last
        // value empty, so both forms get encoded.
        games.push_back(SavedGame::make(game, QStringLiteral("Aziza Karimova"), QStringLiteral("Bot · 1400"), 1320,
                                        1400, QStringLiteral("1-0"), QStringLiteral("Botga qarshi"),
                                        start.addSecs(-600 * i), i % 3 == 0 ? std::nullopt : std::optional(true)));
    }
    return games;
}

// Times each run separately and returns the middle one, so a single slow run does not shift the
// figure. With 50 runs it is index 25, the upper of the two middle values. runs must be at least
// 1, or there is nothing to index.
double medianMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto begin = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 50;
    const QStringList args = QCoreApplication::arguments();
    // A missing flag gives -1 and index 0 is the program, hence at > 0. Text that is no number
    // reads as 0 and is raised to 1, which medianMs needs.
    if (const auto at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    const std::vector<SavedGame> games = fullHistory();
    const QByteArray bytes = HistoryFile::encode(games);
    // Has to be on disk before GameHistory is constructed below, which loads from this path.
    HistoryFile::write(path, bytes);

    GameHistory history(path);
    // Also catches a failed write; a shorter list would make every later figure too small.
    if (history.count() != GameHistory::limit) {
        std::fprintf(stderr, "the history did not load back whole\n");
        return 1;
    }
    const SavedGame extra = games.front();
    const double record = medianMs(runs, [&] { history.record(extra); });
    // Each run builds and destroys its own GameHistory, so the figure includes freeing the list.
    const double load = medianMs(runs, [&] {
        GameHistory loaded(path);
        if (loaded.count() != GameHistory::limit)
            std::abort();
    });
    // Encoding and decoding work on memory alone, so the rest of the save and load times lies
    // outside them.
    const double encode = medianMs(runs, [&] { (void)HistoryFile::encode(games).size(); });
    const double decode = medianMs(runs, [&] { (void)HistoryFile::decode(bytes).games.size(); });

    std::printf("history file: %d games, %lld bytes\n", GameHistory::limit, static_cast<long long>(bytes.size()));
    std::printf("record one game and save the full file: %8.2f ms (median of %d)\n", record, runs);
    std::printf("load the full file at start-up:         %8.2f ms\n", load);
    std::printf("  encoding the list (inside a save):     %8.2f ms\n", encode);
    std::printf("  decoding the file (inside a load):     %8.2f ms\n", decode);
    return 0;
}
