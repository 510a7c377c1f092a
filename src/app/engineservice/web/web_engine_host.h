#pragma once

#include "app/engineservice/web/web_engine_backend.h"
#include "common/clock.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;

namespace tolvera {

class EngineSchemeHandler;
class EnginePage;
class EngineRequestFilter;
class EngineBridge;
class PendingWebReview;

// The one hidden web page that runs the WebAssembly engine, made on first use. It serves the
// engine folder through the "tolvera-engine" scheme, runs any number of engine workers and one
// batch review at a time. Main thread only; the application sets Qt::AA_ShareOpenGLContexts
// before its application object.
class WebEngineHost : public QObject, public WebEngineBackend {
    Q_OBJECT
public:
    explicit WebEngineHost(QString engineDirectory, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~WebEngineHost() override;

    // Registers the scheme and lets Chromium run in this process; once, before the first web
    // object of the process (the first page does it itself).
    static void prepareProcess();

    [[nodiscard]] bool isAvailable() const override;
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool hasPage() const { return m_page != nullptr; }

    // True once the page has said it is ready; false after 15 s without that or when it cannot load.
    QCoro::Task<bool> load();

    QCoro::Task<std::optional<qint64>> createWorker(std::function<void(const QString&)> onLine,
                                                    std::function<void()> onEnd) override;
    void send(qint64 worker, const QString& line) override;
    void terminate(qint64 worker) override;

    // The page's batch review of one job (JSON text): its result text, or nothing. A new review
    // ends the one before; a review silent for a minute is cancelled.
    QCoro::Task<WebEngineRoute::ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                                      std::shared_ptr<WebReviewCancellation> cancellation) override;
    void cancelReview(qint64 id);

    // A message the page posted (also the way tests speak for a page).
    void handle(const QJsonObject& message);
    // The page's process ended: every worker and review ends with it.
    void contentProcessTerminated();

    // Text as a JavaScript string literal, safe to place in script code.
    [[nodiscard]] static QString scriptString(const QString& text);

    static constexpr Millis loadTimeout{15000};
    static constexpr Millis pageRequestTimeout{60000};
    static constexpr Millis reviewStall{60000};
    static constexpr Millis watchdogInterval{5000};

signals:
    void pageReady(bool loaded);
    // Every script the host runs in the page; an engine console for free.
    void scriptRun(const QString& script);

private:
    void buildPage();
    void buildProfile();
    void configurePage();
    void finishLoad(bool loaded);
    void runScript(const QString& script);
    void endReview(qint64 id, std::optional<QString> result, bool unsupported = false);
    void watchReviews();

    QString m_directory;
    Clock* m_clock;
    QWebEngineProfile* m_profile = nullptr;
    EnginePage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    EngineBridge* m_bridge = nullptr;
    EngineSchemeHandler* m_schemes = nullptr;
    EngineRequestFilter* m_filter = nullptr;
    bool m_loaded = false;

    struct Worker {
        std::function<void(const QString&)> onLine;
        std::function<void()> onEnd;
    };
    QHash<qint64, Worker> m_workers;
    qint64 m_nextWorker = 0;
    QHash<qint64, std::shared_ptr<PendingWebReview>> m_reviews;
    qint64 m_nextReview = 0;
    ClockTimer* m_watchdog = nullptr;
};

} // namespace tolvera
