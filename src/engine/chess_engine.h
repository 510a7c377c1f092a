#pragma once

#include "core/move.h"

#include <QObject>
#include <QString>
#include <QCoroTask>

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvera {

class Game;

// How long one search runs. Numbers are taken as given; each engine bounds them its own way.
struct SearchLimit {
    enum class Kind { depth, movetime, depthWithin, nodes, infinite };

    Kind kind = Kind::infinite;
    int depth = 0;                   // depth, depthWithin
    std::int64_t milliseconds = 0;   // movetime, depthWithin
    std::int64_t nodes = 0;          // nodes

    [[nodiscard]] static SearchLimit makeDepth(int plies) { return {Kind::depth, plies, 0, 0}; }
    [[nodiscard]] static SearchLimit makeMovetime(std::int64_t ms) { return {Kind::movetime, 0, ms, 0}; }
    [[nodiscard]] static SearchLimit makeDepthWithin(int plies, std::int64_t ms)
    {
        return {Kind::depthWithin, plies, ms, 0};
    }
    [[nodiscard]] static SearchLimit makeNodes(std::int64_t n) { return {Kind::nodes, 0, 0, n}; }
    [[nodiscard]] static SearchLimit makeInfinite() { return {Kind::infinite, 0, 0, 0}; }

    // The UCI "go" command for this limit, e.g. "go depth 18 movetime 4000".
    [[nodiscard]] std::string goText() const;

    bool operator==(const SearchLimit&) const = default;
};

// One search: a start position, the moves played from it, a limit and the number of lines wanted.
struct SearchRequest {
    std::string startFEN;
    std::vector<Move> moves;
    SearchLimit limit;
    int multiPV = 1;

    SearchRequest() = default;
    // A multiPV below 1 is stored as 1.
    SearchRequest(std::string startFEN, std::vector<Move> moves, SearchLimit limit, int multiPV = 1);
    // The game's starting position and all its moves.
    SearchRequest(const Game& game, SearchLimit limit, int multiPV = 1);

    // The UCI "position" command. The FEN is read and written again, so no caller text reaches the
    // engine verbatim; throws the core's FEN error when startFEN is not a playable position.
    [[nodiscard]] std::string positionText() const;

    bool operator==(const SearchRequest&) const = default;
};

// An evaluation from the side to move: centipawns, or mate in that many moves (<= 0: being mated).
struct EngineScore {
    enum class Kind { centipawns, mate };

    Kind kind = Kind::centipawns;
    std::int64_t value = 0;

    [[nodiscard]] static EngineScore makeCentipawns(std::int64_t cp) { return {Kind::centipawns, cp}; }
    [[nodiscard]] static EngineScore makeMate(std::int64_t moves) { return {Kind::mate, moves}; }

    [[nodiscard]] bool isMate() const { return kind == Kind::mate; }
    // Chance of the side to move winning, 0..100.
    [[nodiscard]] double winPercent() const;
    // "+0.35", "−1.20", "M3", "−M2" (U+2212 minus), UTF-8.
    [[nodiscard]] std::string text() const;
    // The same score from the other side; saturates instead of overflowing.
    [[nodiscard]] EngineScore negated() const;

    bool operator==(const EngineScore&) const = default;
};

// One principal variation as an engine reports it.
struct EngineLine {
    int multipv = 1;
    int depth = 0;
    EngineScore score;
    // Empty only in a depth-0 verdict on a position without legal moves.
    std::vector<Move> moves;
    std::optional<std::int64_t> nodes;
    std::optional<std::int64_t> nps;

    bool operator==(const EngineLine&) const = default;
};

// What a search reports: lines while it runs, then exactly one best move (absent when the position
// has no legal move), which ends the search.
struct EngineUpdate {
    enum class Kind { line, bestMove };

    Kind kind = Kind::bestMove;
    EngineLine line;               // Kind::line
    std::optional<Move> move;      // Kind::bestMove

    [[nodiscard]] static EngineUpdate makeLine(EngineLine l)
    {
        return {Kind::line, std::move(l), std::nullopt};
    }
    [[nodiscard]] static EngineUpdate makeBestMove(std::optional<Move> m) { return {Kind::bestMove, {}, m}; }

    [[nodiscard]] bool isLine() const { return kind == Kind::line; }
    [[nodiscard]] bool isBestMove() const { return kind == Kind::bestMove; }

    bool operator==(const EngineUpdate&) const = default;
};

// The one error type of the engines.
//
// unsupportedOption: the engine does not offer the option named in text(), so setting it cannot take
// effect (a strength limit on an engine without one); the caller decides what to do without it.
// invalidBestMove: the engine named no legal move in a position that has one; text() holds its answer.
class EngineError : public std::exception {
public:
    enum class Kind { failedToLaunch, notFound, terminated, unsupportedPlatform, unsupportedOption, invalidBestMove };

    explicit EngineError(Kind kind, std::string text = {});

    [[nodiscard]] static EngineError failedToLaunch(std::string why)
    {
        return EngineError(Kind::failedToLaunch, std::move(why));
    }
    [[nodiscard]] static EngineError notFound() { return EngineError(Kind::notFound); }
    [[nodiscard]] static EngineError terminated() { return EngineError(Kind::terminated); }
    [[nodiscard]] static EngineError unsupportedPlatform() { return EngineError(Kind::unsupportedPlatform); }
    [[nodiscard]] static EngineError unsupportedOption(std::string name)
    {
        return EngineError(Kind::unsupportedOption, std::move(name));
    }
    [[nodiscard]] static EngineError invalidBestMove(std::string answer)
    {
        return EngineError(Kind::invalidBestMove, std::move(answer));
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // Why launching failed, the option's name, or the engine's answer; empty for the other kinds.
    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const EngineError& other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text;
    }

private:
    Kind m_kind;
    std::string m_text;
    std::string m_what;
};

// The updates of one search, produced by the engine and read by whoever asked for the search.
//
// The stream lives on the thread that called ChessEngine::search (the main thread); producers push
// on that thread (the built-in engine hands its worker's updates over with a queued call first).
// Buffering is unbounded, so a producer never waits for a slow reader.
//
// Reading, by one reader: `co_await stream->next()` gives the next update, std::nullopt once the
// stream has ended normally (after its bestMove, or when the producer finished without one), and
// throws EngineError when the search failed; updates that arrived before the failure come first.
// `updatesAvailable()` is emitted whenever an update or the end has been queued, for readers that
// prefer signals (drain with tryNext()). A reader waiting in next() is woken from the event loop,
// never inside the producer's push, so it may call back into the engine at once.
//
// Cancelling: the reader owns the stream (std::unique_ptr). Destroying it before the producer has
// ended it calls the producer's cancel handler, which stops that search.
class EngineUpdateStream : public QObject {
    Q_OBJECT
public:
    explicit EngineUpdateStream(QObject* parent = nullptr);
    ~EngineUpdateStream() override;

    // Reader side.
    QCoro::Task<std::optional<EngineUpdate>> next();
    // The next queued update without waiting; std::nullopt when none is queued or the stream has
    // ended (see atEnd()). Throws the stream's error once the queue is drained.
    std::optional<EngineUpdate> tryNext();
    // True once everything has been read and the producer has ended the stream.
    [[nodiscard]] bool atEnd() const;

    // Producer side. A bestMove update ends the stream; updates after the end are dropped.
    void push(EngineUpdate update);
    void finish();
    void fail(const EngineError& error);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Called once if the reader destroys the stream while it is still open.
    void setCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }

signals:
    void updatesAvailable();

private:
    struct Wake;
    void wakeReader();

    std::deque<EngineUpdate> m_queue;
    std::coroutine_handle<> m_reader;
    std::optional<EngineError> m_error;
    bool m_open = true;
    std::function<void()> m_onCancel;
};

using EngineUpdateStreamPtr = std::unique_ptr<EngineUpdateStream>;

// Every chess engine of the program, external or built in. Operations run on the main thread and
// are called in this order: start once, then setOption / search / stop as needed, shutdown last.
class ChessEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
public:
    using QObject::QObject;
    ~ChessEngine() override = default;

    // Display name; may change during start (an external engine announces its own).
    [[nodiscard]] virtual QString name() const = 0;

    // Makes the engine ready for searches. Throws EngineError.
    virtual QCoro::Task<void> start() = 0;
    // Sets one option from text ("UCI_Elo" "1500", "Threads" "4"). An engine either ignores names
    // it does not know (the built-in one) or refuses them with unsupportedOption (the UCI one).
    // Throws EngineError.
    virtual QCoro::Task<void> setOption(QString name, QString value) = 0;
    // Ends any running search, then starts this one. Throws EngineError when the engine cannot take a
    // search at all; a search that cannot run ends its stream with an EngineError instead.
    virtual QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) = 0;
    // Ends the running search, if any; returns once it has delivered its bestMove. Never throws.
    virtual QCoro::Task<void> stop() = 0;
    // Ends the engine for good. Never throws.
    virtual QCoro::Task<void> shutdown() = 0;

    // Runs a search and answers its best move, ignoring the lines; std::nullopt when the position has
    // no legal move or the stream ended without one. Errors pass through.
    QCoro::Task<std::optional<Move>> bestMove(SearchRequest request);

signals:
    void nameChanged();
};

} // namespace tolvera

namespace tolvera::detail {
inline void hashCombine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace tolvera::detail

template <>
struct std::hash<tolvera::SearchLimit> {
    std::size_t operator()(const tolvera::SearchLimit& l) const noexcept
    {
        std::size_t h = std::size_t(l.kind);
        tolvera::detail::hashCombine(h, std::hash<int>{}(l.depth));
        tolvera::detail::hashCombine(h, std::hash<std::int64_t>{}(l.milliseconds));
        tolvera::detail::hashCombine(h, std::hash<std::int64_t>{}(l.nodes));
        return h;
    }
};

template <>
struct std::hash<tolvera::SearchRequest> {
    std::size_t operator()(const tolvera::SearchRequest& r) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(r.startFEN);
        for (const auto& m : r.moves)
            tolvera::detail::hashCombine(h, std::hash<tolvera::Move>{}(m));
        tolvera::detail::hashCombine(h, std::hash<tolvera::SearchLimit>{}(r.limit));
        tolvera::detail::hashCombine(h, std::hash<int>{}(r.multiPV));
        return h;
    }
};

template <>
struct std::hash<tolvera::EngineScore> {
    std::size_t operator()(const tolvera::EngineScore& s) const noexcept
    {
        std::size_t h = std::size_t(s.kind);
        tolvera::detail::hashCombine(h, std::hash<std::int64_t>{}(s.value));
        return h;
    }
};

template <>
struct std::hash<tolvera::EngineLine> {
    std::size_t operator()(const tolvera::EngineLine& l) const noexcept
    {
        std::size_t h = std::hash<int>{}(l.multipv);
        tolvera::detail::hashCombine(h, std::hash<int>{}(l.depth));
        tolvera::detail::hashCombine(h, std::hash<tolvera::EngineScore>{}(l.score));
        for (const auto& m : l.moves)
            tolvera::detail::hashCombine(h, std::hash<tolvera::Move>{}(m));
        tolvera::detail::hashCombine(h, std::hash<std::optional<std::int64_t>>{}(l.nodes));
        tolvera::detail::hashCombine(h, std::hash<std::optional<std::int64_t>>{}(l.nps));
        return h;
    }
};
