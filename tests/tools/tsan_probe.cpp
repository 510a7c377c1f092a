// Built with ThreadSanitizer: each mode hands work to another thread the ways the app does, with or
// without a race of its own, so that the suppression file can be run against both.

#include "common/thread_handover.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

int tally = 0;

// Deliberately unguarded: two threads running it race.
[[gnu::noinline]] void addToTally()
{
    ++tally;
}

// The pool runs addToTally through a std::function while the starting thread runs it too.
int racePoolTask()
{
    QThreadPool pool;
    pool.start(tolvera::handedOver([] { addToTally(); }));
    addToTally();
    pool.waitForDone();
    return 0;
}

// The same without the hand-over wrapper: a plain lambda in QThreadPool's std::function.
int racePlainPoolTask()
{
    QThreadPool pool;
    pool.start([] { addToTally(); });
    addToTally();
    pool.waitForDone();
    return 0;
}

// A worker posts a queued call that runs addToTally on the main thread, while another thread runs
// it too.
int raceQueuedCall(QCoreApplication& app)
{
    std::thread other([] { addToTally(); });
    std::thread poster([&app] {
        QMetaObject::invokeMethod(
            &app, tolvera::handedOver([&app] {
                addToTally();
                app.quit();
            }),
            Qt::QueuedConnection);
    });
    app.exec();
    poster.join();
    other.join();
    return 0;
}

// Data built on the main thread, worked on by a pool task, and its result handed back through a
// queued call: every hand-over goes through Qt, and none is a race. Many rounds, since which thread
// frees a queued call's functor depends on timing.
int handOverCleanly(QCoreApplication& app)
{
    QThreadPool pool;
    int total = 0;
    for (int round = 0; round < 200; ++round) {
        auto numbers = std::make_shared<std::vector<int>>(1000, 1);
        pool.start(tolvera::handedOver([numbers, &app, &total] {
            int sum = 0;
            for (int& n : *numbers) {
                sum += n;
                n = 2;
            }
            auto result = std::make_unique<int>(sum);
            QMetaObject::invokeMethod(
                &app, tolvera::handedOver([numbers, &app, &total, result = std::move(result)] {
                    total += *result + numbers->back();
                    numbers->clear();
                    app.quit();
                }),
                Qt::QueuedConnection);
        }));
        app.exec();
    }
    pool.waitForDone();
    std::printf("%d\n", total);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "pool-task-race") == 0)
        return racePoolTask();
    if (std::strcmp(mode, "plain-pool-task-race") == 0)
        return racePlainPoolTask();
    if (std::strcmp(mode, "queued-call-race") == 0)
        return raceQueuedCall(app);
    if (std::strcmp(mode, "clean-hand-over") == 0)
        return handOverCleanly(app);
    std::fprintf(stderr, "unknown mode '%s'\n", mode);
    return 2;
}
