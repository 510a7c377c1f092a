#pragma once

#include "engine/chess_engine.h"
#include "engine/native/searcher.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace tolvera {

class Clock;

// Carries one search's results from its worker thread to the main thread. The worker sends each
// result as a queued call, and the relay emits it on its own thread, from an event of its own.
class NativeSearchRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // From the search thread.
    void sendLine(EngineLine line);
    void sendBestMove(std::optional<Move> move);
    void sendRejection();

signals:
    void lineFound(const tolvera::EngineLine& line);
    void bestMoveFound(const std::optional<tolvera::Move>& move);
    void positionRejected();
};

// The program's own engine behind the ChessEngine interface. Searches run one at a time on a worker
// thread over the one Searcher; results come back to the main thread through queued signals.
class NativeEngine final : public ChessEngine {
    Q_OBJECT
public:
    static constexpr const char* engineName = "Tolvera Engine";

    explicit NativeEngine(QObject* parent = nullptr);
    // Deadlines and speed figures read this clock instead, from the search thread: it must be safe
    // to read from there.
    explicit NativeEngine(const Clock& clock, QObject* parent = nullptr);
    ~NativeEngine() override;

    [[nodiscard]] QString name() const override;
    QCoro::Task<void> start() override;
    QCoro::Task<void> setOption(QString name, QString value) override;
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> shutdown() override;

    // The searcher limits a search with this limit gets under the current options.
    [[nodiscard]] Searcher::Limits limitsFor(const SearchLimit& limit) const;

    [[nodiscard]] bool limitStrength() const { return m_limitStrength; }
    [[nodiscard]] std::int64_t elo() const { return m_elo; }
    [[nodiscard]] std::optional<std::int64_t> timeCapMs() const { return m_timeCapMs; }
    [[nodiscard]] bool isSearching() const { return m_current && !m_current->ended; }

    // The searcher's position score from its reported value: centipawns, or mate in moves.
    [[nodiscard]] static EngineScore scoreFor(int value);

signals:
    // A search's worker has ended and delivered its last update.
    void searchEnded();

private:
    struct ActiveSearch {
        std::uint64_t id = 0;
        std::shared_ptr<StopFlag> stop;
        std::unique_ptr<NativeSearchRelay> relay;
        std::thread worker;
        bool ended = false;
        ~ActiveSearch();
    };

    // Stops the running search and waits until it has ended; clears it unless another took its place.
    QCoro::Task<void> endCurrentSearch();
    void markEnded(std::uint64_t id);

    std::unique_ptr<Searcher> m_searcher;
    std::unique_ptr<ActiveSearch> m_current;
    std::uint64_t m_nextSearchId = 1;
    bool m_limitStrength = false;
    std::int64_t m_elo = 3000;
    std::optional<std::int64_t> m_timeCapMs;
};

} // namespace tolvera
