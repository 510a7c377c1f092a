#pragma once

#include "common/clock.h"
#include "core/position.h"
#include "engine/chess_engine.h"
#include "engine/line_buffer.h"

#include <QHash>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QProcess;

namespace tolvera {

// An external engine that speaks UCI: a child process found on this machine, or any open
// QIODevice carrying the same conversation. Lives on the main thread; nothing here blocks.
//
// Any UCI engine may sit behind STOCKFISH_PATH, so its answers are checked, not trusted: a best
// move is always legal in the searched position (none exactly when it has no legal move), lines
// whose first move is not legal there are dropped, a limited search is stopped once it overruns
// searchBudget(), and only options the engine advertised can be set.
class UCIEngine final : public ChessEngine {
    Q_OBJECT
public:
    // Runs the executable (no arguments) when started.
    explicit UCIEngine(QString executablePath, QObject* parent = nullptr);
    // Speaks over a device that is already open for reading and writing; its end (close, or
    // readChannelFinished) counts as the engine ending. The device is not owned.
    explicit UCIEngine(QIODevice* device, QObject* parent = nullptr);
    ~UCIEngine() override;

    // The engine executable to use: STOCKFISH_PATH when it names an absolute executable file, then
    // "stockfish" in each absolute PATH entry (relative entries such as "." are skipped), then in
    // each fallback directory.
    [[nodiscard]] static std::optional<QString> locateExecutable();
    [[nodiscard]] static std::optional<QString> locateExecutable(const QProcessEnvironment& environment,
                                                                 const QStringList& fallbackDirectories);

    // Time for delays and reply timeouts; the clock must outlive the engine.
    void setClock(Clock& clock) { m_clock = &clock; }
    // Longest wait for "uciok", "readyok" and the "bestmove" after "stop"; an engine that stays
    // silent longer is killed.
    void setReplyTimeout(Millis timeout) { m_replyTimeout = timeout; }
    static constexpr Millis defaultReplyTimeout{15000};
    // Pause between "quit" and asking a still running process to terminate, then to die.
    static constexpr Millis quitGrace{200};
    static constexpr Millis terminateGrace{1000};
    // A "stop" waits for the first output line of the search it ends, at most this long.
    static constexpr Millis silentSearchStopDelay{250};
    // How long a limited search may run before it is stopped and answers its best move so far:
    // generous, so only an engine that ignores its limit meets it; nothing for an infinite search.
    [[nodiscard]] static std::optional<Millis> searchBudget(const SearchLimit& limit);

    [[nodiscard]] QString executablePath() const { return m_executablePath; }
    [[nodiscard]] bool isTerminated() const { return m_terminated; }
    // The last value sent for each option, under the name the engine advertised it by.
    [[nodiscard]] const QHash<QString, QString>& options() const { return m_options; }

    [[nodiscard]] QString name() const override { return m_name; }
    QCoro::Task<void> start() override;
    // Names and values with line breaks or other control characters are refused with
    // failedToLaunch. A name the engine did not advertise in its handshake (matched without regard
    // to case) is refused with unsupportedOption, as no engine reads it; a number for an option
    // advertised with a range is clamped to it.
    QCoro::Task<void> setOption(QString name, QString value) override;
    // MultiPV is set only on an engine that offers it; one without it reports a single line. A best
    // move the engine gets wrong is replaced by the first move of its last main line when that is
    // legal; otherwise the stream fails with invalidBestMove.
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> shutdown() override;

    // Sends "isready" and returns on "readyok". Throws EngineError::terminated.
    QCoro::Task<void> synchronize();

signals:
    // Every line written to and read from the engine: an engine console for free.
    void commandSent(const QString& line);
    void lineReceived(const QString& line);

private:
    enum class WaitResult { done, terminated, timedOut };
    struct Waiter;
    using WaiterPtr = std::shared_ptr<Waiter>;
    struct WaitAwaiter {
        WaiterPtr waiter;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle) noexcept;
        WaitResult await_resume() const noexcept;
    };
    struct SpinRange {
        std::int64_t min;
        std::int64_t max;
    };
    struct AdvertisedOption {
        QString name;
        std::optional<SpinRange> range;
    };

    WaitAwaiter enqueue(std::vector<WaiterPtr>& list, bool bounded);
    void resolve(const WaiterPtr& waiter, WaitResult result);
    void resolveAll(std::vector<WaiterPtr>& list, WaitResult result);
    QCoro::Task<WaitResult> waitReady();

    void attach(QIODevice* device);
    void readAvailable();
    void handleLine(const QString& line);
    void handleTermination();
    void send(const QString& command);
    // Ends an engine that stopped answering.
    void kill();
    static QString clampToRange(const AdvertisedOption& option, const QString& value);
    [[nodiscard]] bool advertises(const QString& name) const;

    bool isUsable(const EngineLine& line) const;
    void armWatchdog(const SearchLimit& limit, std::uint64_t searchID);
    void overrun(std::uint64_t searchID);
    void disarmWatchdog();
    // Sends "stop" once the running search has been heard from.
    void requestStop();

    QString m_name = QStringLiteral("UCI engine");
    QString m_executablePath;
    Clock* m_clock = &Clock::system();
    Millis m_replyTimeout = defaultReplyTimeout;

    QIODevice* m_device = nullptr;
    QPointer<QProcess> m_process;
    bool m_launched = false;   // a process (or the device) is present
    bool m_inputOpen = false;  // commands may be written
    bool m_terminated = false; // the output has ended, for good
    LineBuffer m_lineBuffer;

    std::vector<WaiterPtr> m_launchWaiters;
    std::vector<WaiterPtr> m_uciWaiters;
    std::vector<WaiterPtr> m_readyWaiters;
    std::vector<WaiterPtr> m_searchDoneWaiters;

    bool m_searchActive = false;
    QPointer<EngineUpdateStream> m_activeStream;
    std::uint64_t m_activeSearchID = 0;
    std::optional<Position> m_searchPosition;  // of the active search
    std::optional<Move> m_lastMainLineMove;    // first move of its latest multipv 1 line
    QPointer<ClockTimer> m_watchdog;
    bool m_watchdogStopSent = false;
    bool m_searchHeardFrom = false; // a line has come since "go"
    bool m_stopPending = false;     // "stop" waits for that line

    QHash<QString, QString> m_options;
    QHash<QString, AdvertisedOption> m_advertised; // keyed by simplified lower-case name: UCI names ignore case
};

} // namespace tolvera
