/*
 * Declares a route that adds no loading step of its own: whether it is available is whatever its
 * page host answers at that moment.
 */
#pragma once

#include "app/engineservice/web_engine_route.h"

namespace tolvera {

class WebEngineBackend;

// The WebAssembly route over a page host already at hand.
class WebStockfishRoute final : public WebEngineRoute {
public:
    explicit WebStockfishRoute(WebEngineBackend& host);

    [[nodiscard]] bool isAvailable() const override;
    [[nodiscard]] std::unique_ptr<WebEngine> createEngine(const QString& name) override;
    QCoro::Task<ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                      std::shared_ptr<WebReviewCancellation> cancellation) override;

private:
    // Borrowed, not owned: the host must outlive this route.
    WebEngineBackend* m_host;
};

} // namespace tolvera
