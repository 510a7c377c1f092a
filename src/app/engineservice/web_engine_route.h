#pragma once

#include "engine/chess_engine.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

// The WebAssembly engine as the service sees it: an engine whose worker can end, after which the
// service replaces it.
class WebEngine : public ChessEngine {
    Q_OBJECT
public:
    using ChessEngine::ChessEngine;
    [[nodiscard]] virtual bool isTerminated() const = 0;
};

// Calls off one batch review: the review ends with nothing as soon as it is cancelled.
class WebReviewCancellation {
public:
    void cancel()
    {
        m_cancelled = true;
        if (auto handler = std::exchange(m_onCancel, {}))
            handler();
    }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    void setHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }

private:
    bool m_cancelled = false;
    std::function<void()> m_onCancel;
};

// The WebAssembly route, provided by the web engine library and handed to the service by the
// application; the service links no web code itself.
class WebEngineRoute {
public:
    virtual ~WebEngineRoute() = default;

    // The engine files are installed.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // The same, told without loading anything, where the check itself is costly.
    [[nodiscard]] virtual bool isInstalled() const { return isAvailable(); }
    // A new engine over a new worker, not started.
    [[nodiscard]] virtual std::unique_ptr<WebEngine> createEngine(const QString& name) = 0;
    // One whole-game review by the page's batch reviewer: the result text, or nothing when it did
    // not run, failed, stalled or was cancelled. unsupported is set when the page has no batch
    // reviewer at all.
    struct ReviewOutcome {
        std::optional<QString> result;
        bool unsupported = false;
    };
    virtual QCoro::Task<ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                              std::shared_ptr<WebReviewCancellation> cancellation) = 0;
};

} // namespace tolvera
