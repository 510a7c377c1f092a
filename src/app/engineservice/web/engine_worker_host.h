#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

// Where a WebAssembly engine's worker runs: the hidden page in the app, a script in tests.
class EngineWorkerHost {
public:
    virtual ~EngineWorkerHost() = default;

    // A new worker whose output lines go to onLine and whose end (failure, or the page going away)
    // is reported once through onEnd; nothing when the page cannot be loaded.
    virtual QCoro::Task<std::optional<qint64>> createWorker(std::function<void(const QString&)> onLine,
                                                            std::function<void()> onEnd) = 0;
    // One UCI command line to the worker.
    virtual void send(qint64 worker, const QString& line) = 0;
    // Forgets the worker and ends it in the page.
    virtual void terminate(qint64 worker) = 0;
};

} // namespace tolvera
