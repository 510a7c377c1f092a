#pragma once

#include "app/engineservice/web/engine_worker_host.h"
#include "app/engineservice/web_engine_route.h"
#include "common/clock.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace tolvera {

class EngineReplyWait;

// The WebAssembly engine over one worker of the hidden page, speaking UCI line by line.
class WebUCIEngine final : public WebEngine {
    Q_OBJECT
public:
    WebUCIEngine(EngineWorkerHost& host, QString name, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~WebUCIEngine() override;

    static constexpr Millis handshakeTimeout{20000};
    static constexpr Millis overrunGrace{700};
    // How long shutdown waits for a search to end in a page that no longer answers.
    static constexpr Millis shutdownWait{2000};

    // "go depth D movetime M" with D 14 up to 600 ms, 16 up to 1300 ms, 18 beyond: a time limit
    // never goes out alone.
    [[nodiscard]] static QString goCommand(const SearchLimit& limit);

    [[nodiscard]] bool isTerminated() const override { return m_terminated; }
    [[nodiscard]] std::optional<qint64> worker() const { return m_worker; }

    [[nodiscard]] QString name() const override { return m_name; }
    // Throws failedToLaunch "WebAssembly Stockfish unavailable" without a worker, terminated when
    // the handshake fails or takes longer than 20 s.
    QCoro::Task<void> start() override;
    // An option the engine did not announce is refused (failedToLaunch), never silently dropped.
    QCoro::Task<void> setOption(QString name, QString value) override;
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> shutdown() override;

private:
    enum class Reply { uciOK, readyOK, searchDone };
    QCoro::Task<bool> wait(Reply reply, std::optional<Millis> limit = std::nullopt);
    void resolve(Reply reply, bool ok);
    void send(const QString& line);
    QCoro::Task<void> synchronize();
    void handleLine(const QString& line);
    void handleTermination();
    void expireSearch(quint64 search);

    EngineWorkerHost* m_host;
    QString m_name;
    Clock* m_clock;
    bool m_terminated = false;
    bool m_started = false;
    bool m_shutDown = false;
    std::optional<qint64> m_worker;
    std::vector<std::shared_ptr<EngineReplyWait>> m_waits;
    QPointer<EngineUpdateStream> m_active;
    bool m_searchActive = false;
    quint64 m_searchID = 0;
    QHash<QString, QString> m_options;
    QSet<QString> m_announced; // lower case: UCI option names ignore case
};

} // namespace tolvera
