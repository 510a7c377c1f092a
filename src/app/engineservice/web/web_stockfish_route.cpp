/*
 * Serves the engine service's route calls from one page host: availability and batch reviews are
 * passed on to it, and new engines are built over it.
 */
#include "app/engineservice/web/web_stockfish_route.h"

#include "app/engineservice/web/web_engine_backend.h"
#include "app/engineservice/web/web_uci_engine.h"

namespace tolvera {

WebStockfishRoute::WebStockfishRoute(WebEngineBackend& host) : m_host(&host)
{
}

bool WebStockfishRoute::isAvailable() const
{
    return m_host->isAvailable();
}

std::unique_ptr<WebEngine> WebStockfishRoute::createEngine(const QString& name)
{
    // The engine keeps a pointer to the host and may call it even from its destructor, so the host
    // must outlive the engine.
    return std::make_unique<WebUCIEngine>(*m_host, name);
}

QCoro::Task<WebEngineRoute::ReviewOutcome> WebStockfishRoute::review(
    QString job, std::function<void(double)> progress, std::shared_ptr<WebReviewCancellation> cancellation)
{
    co_return co_await m_host->review(std::move(job), std::move(progress), std::move(cancellation));
}

} // namespace tolvera
