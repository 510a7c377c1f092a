#pragma once

#include "app/engineservice/web/engine_worker_host.h"
#include "app/engineservice/web_engine_route.h"

#include <QtPlugin>

namespace tolvera {

class Clock;

// The hidden engine page as the rest of the app sees it, without a single web header: its workers
// and its batch reviewer.
class WebEngineBackend : public EngineWorkerHost {
public:
    // The engine folder holds the page and the installed engine.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // The page's batch review of one job (JSON text); see WebEngineRoute::review.
    virtual QCoro::Task<WebEngineRoute::ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                                              std::shared_ptr<WebReviewCancellation> cancellation) = 0;
};

// What the web engine module offers once loaded: the process's one page host, made on the first
// call over that folder and clock and kept until the application object goes.
class WebEngineModule {
public:
    virtual ~WebEngineModule() = default;
    [[nodiscard]] virtual WebEngineBackend& host(const QString& engineDirectory, Clock& clock) = 0;
};

} // namespace tolvera

#define TOLVERA_WEB_ENGINE_MODULE_IID "uz.zentavo.tolvera.WebEngineModule/1"
Q_DECLARE_INTERFACE(tolvera::WebEngineModule, TOLVERA_WEB_ENGINE_MODULE_IID)
