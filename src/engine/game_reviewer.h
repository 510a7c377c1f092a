#pragma once

#include "common/clock.h"
#include "core/game.h"
#include "engine/chess_engine.h"
#include "engine/move_classifier.h"
#include "engine/review_summary.h"

#include <QCoroTask>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvera {

// The one way a review fails on its own: its owner called it off.
class ReviewError : public std::exception {
public:
    enum class Kind { cancelled };

    explicit ReviewError(Kind kind) : m_kind(kind) {}
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const char* what() const noexcept override { return "review cancelled"; }

private:
    Kind m_kind;
};

// Handed to a review by its owner, who may call the review off at any time; the review notices
// before its next position and throws ReviewError.
class ReviewCancellation {
public:
    void cancel() { m_cancelled = true; }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

private:
    std::atomic<bool> m_cancelled = false;
};

using ReviewCancellationPtr = std::shared_ptr<const ReviewCancellation>;

namespace GameReviewer {

// Called on the main thread after each analysed position: (positions done, positions to do).
using Progress = std::function<void(int done, int total)>;

// What one search produced: the latest line per multipv number and the final best move.
struct SearchResult {
    std::map<int, EngineLine> lines;
    std::optional<Move> best;

    bool operator==(const SearchResult&) const = default;
};

// Positions of one review not yet handed out, in ascending order, and how many are done.
struct IndexQueue {
    std::deque<int> pending;
    int completed = 0;

    std::optional<int> next()
    {
        if (pending.empty())
            return std::nullopt;
        const int index = pending.front();
        pending.pop_front();
        return index;
    }
    int countDone() { return ++completed; }
};

// How long a review waits for one search: the limit's time plus 4 s, or 20 s for limits without time.
[[nodiscard]] Millis deadlineFor(const SearchLimit& limit);

// The request for position k of the game: its start FEN and its first k moves, two lines.
[[nodiscard]] SearchRequest requestFor(const Game& game, std::size_t k, const SearchLimit& limit);

// best, pv and bestMove from line 1 (or the reported best move), secondBest from line 2.
[[nodiscard]] PositionEvaluation evaluationFrom(const SearchResult& result);

// Runs one search and answers whatever it delivered by the deadline; an engine still searching
// then is told to stop and its later updates are dropped. Never throws; the timer it uses is gone
// when it returns.
QCoro::Task<SearchResult> searchWithDeadline(ChessEngine* engine, SearchRequest request, Millis deadline,
                                             Clock& clock = Clock::system());

// Several engines share the positions, each searching a different one at the same time. Finished
// positions and positions strictly inside the opening book are never sent. An engine that fails
// or hangs costs its position, never the review. One evaluation per position, start first.
// Throws ReviewError only when cancelled.
QCoro::Task<std::vector<PositionEvaluation>> review(Game game, std::vector<ChessEngine*> engines, SearchLimit limit,
                                                    Progress progress = {}, ReviewCancellationPtr cancellation = {},
                                                    Clock& clock = Clock::system());

// One engine, every position that is not finished, no deadline. Throws EngineError when the engine
// fails (also when it is destroyed meanwhile) and ReviewError when cancelled.
QCoro::Task<std::vector<PositionEvaluation>> review(Game game, ChessEngine& engine, SearchLimit limit,
                                                    Progress progress = {}, ReviewCancellationPtr cancellation = {});

QCoro::Task<GameReview> reviewAndClassify(Game game, std::vector<ChessEngine*> engines, SearchLimit limit,
                                          Progress progress = {}, ReviewCancellationPtr cancellation = {},
                                          Clock& clock = Clock::system());
QCoro::Task<GameReview> reviewAndClassify(Game game, ChessEngine& engine, SearchLimit limit, Progress progress = {},
                                          ReviewCancellationPtr cancellation = {});

// The last move alone, from the evaluations of the positions before and after it; earlier moves
// are classified against placeholders. Nothing when the game has no moves.
[[nodiscard]] std::optional<ReviewedMove> reviewLastMove(const Game& game, const PositionEvaluation& before,
                                                         const PositionEvaluation& after);

} // namespace GameReviewer

} // namespace tolvera
