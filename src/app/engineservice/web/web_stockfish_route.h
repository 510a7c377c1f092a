#pragma once

#include "app/engineservice/web_engine_route.h"

namespace tolvera {

class WebEngineHost;

// The WebAssembly route over a web engine host: what the application hands the engine service.
class WebStockfishRoute final : public WebEngineRoute {
public:
    explicit WebStockfishRoute(WebEngineHost& host);

    [[nodiscard]] bool isAvailable() const override;
    [[nodiscard]] std::unique_ptr<WebEngine> createEngine(const QString& name) override;
    QCoro::Task<ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                      std::shared_ptr<WebReviewCancellation> cancellation) override;

private:
    WebEngineHost* m_host;
};

} // namespace tolvera
