// What the opening explorer asks of the shipped book each time the board or the search text
// changes, and what building the book costs once: figures to hold against one 16 ms frame; and
// the heap the built book keeps for the run.
#include "app/analysis/opening_explorer_controller.h"
#include "engine/opening_book.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <malloc.h>

#include <memory>

using namespace tolvera;

namespace {

// Heap in use, in every arena and in mapped blocks.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

const std::vector<std::string> startLine;
const std::vector<std::string> najdorfLine{"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"};
const std::vector<std::string> offBookLine{"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6",
                                           "Qd3", "Qa5+", "Kd1"};

void BM_BuildBook(benchmark::State& state)
{
    for (auto _ : state) {
        const OpeningBook built(OpeningBook::load(QString::fromLatin1(OpeningBook::resourcePath)));
        benchmark::DoNotOptimize(built.size());
    }
}
BENCHMARK(BM_BuildBook)->Unit(benchmark::kMillisecond);

// What a built book holds once its list and the decoded file are gone.
void BM_BookHeap(benchmark::State& state)
{
    double held = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        auto built = std::make_unique<OpeningBook>(OpeningBook::load(QString::fromLatin1(OpeningBook::resourcePath)));
        held = heapInUse() - before;
        benchmark::DoNotOptimize(built->size());
    }
    state.counters["held_KB"] = held / 1024;
}
BENCHMARK(BM_BookHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OpeningBook::load(QString::fromLatin1(OpeningBook::resourcePath)).size());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// The three lookups the explorer panel shows for one position.
void lookups(benchmark::State& state, const std::vector<std::string>& line)
{
    const OpeningBook& b = OpeningBook::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.opening(line));
        benchmark::DoNotOptimize(b.continuations(line));
    }
}
BENCHMARK_CAPTURE(lookups, start, startLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookups, najdorf, najdorfLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookups, offBook, offBookLine)->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state, const char* query)
{
    const OpeningBook& b = OpeningBook::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.search(query, 40));
}
BENCHMARK_CAPTURE(search, empty, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, najdorf, "najdorf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, eco, "b90")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, apostrophe, "king's gambit")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, noMatch, "zzzz")->Unit(benchmark::kMicrosecond);

// What the explorer redoes for one new position: opening, book moves and their list model.
void BM_ExplorerPerPosition(benchmark::State& state)
{
    OpeningExplorerController explorer(OpeningBook::shared());
    for (const std::string& san : najdorfLine)
        explorer.playBookMove(QString::fromStdString(san));
    for (auto _ : state) {
        explorer.playBookMove(QStringLiteral("Be3"));
        explorer.undo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ExplorerPerPosition)->Unit(benchmark::kMicrosecond);

// One keystroke in the search field: the search and its list model.
void BM_ExplorerPerKeystroke(benchmark::State& state)
{
    OpeningExplorerController explorer(OpeningBook::shared());
    for (auto _ : state) {
        explorer.setSearchQuery(QStringLiteral("king's gambit"));
        explorer.setSearchQuery(QStringLiteral("king's gambi"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ExplorerPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
