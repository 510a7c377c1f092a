#pragma once

#include "app/engineservice/web_engine_route.h"

#include <QString>

namespace tolvera {

class Clock;
class WebEngineBackend;

// The WebAssembly route the application hands the engine service. The web engine is a module of
// its own, loaded the first time the service asks for this route, so that starting the app never
// pays for it; without the module or the engine files the route is unavailable.
class WebModuleRoute final : public WebEngineRoute {
public:
    WebModuleRoute(QString engineDirectory, QString modulePath, Clock& clock);
    WebModuleRoute();
    ~WebModuleRoute() override;

    // The module beside this installation, or the build tree's when running from the build tree.
    [[nodiscard]] static QString defaultModulePath();

    [[nodiscard]] bool isAvailable() const override;
    // The engine files and the module are there; the module is not loaded.
    [[nodiscard]] bool isInstalled() const override;
    [[nodiscard]] std::unique_ptr<WebEngine> createEngine(const QString& name) override;
    QCoro::Task<ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                      std::shared_ptr<WebReviewCancellation> cancellation) override;

private:
    // Loads the module on the first call; nothing when it cannot be loaded.
    WebEngineBackend* backend() const;

    QString m_directory;
    QString m_modulePath;
    Clock* m_clock;
    mutable WebEngineBackend* m_backend = nullptr;
    mutable bool m_tried = false;
};

} // namespace tolvera
