/*
 * Turns a game into one evaluation per position and, on request, into classified moves. The review
 * over several engines settles finished and book positions itself, queues the rest and starts one
 * worker per engine; a worker takes the next index, runs a search bounded by a deadline and keeps
 * the answer with its index, so the merge does not depend on who finishes first. The single-engine
 * review walks the positions in order and lets engine errors through. Both give a list as long as
 * the game's positions, the length MoveClassifier requires before it uses one.
 */
#include "engine/game_reviewer.h"

#include "engine/opening_book.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <utility>

namespace tolvera::GameReviewer {

namespace {

// One search as seen by the review. Everything runs on the main thread: the reader fills it from
// the stream's signal, the waiting side wakes once (search over or deadline), always from a fresh
// event so that nobody is deleted inside its own signal. The waiter holds the output, so the
// output outlives any wake-up in flight.
struct SearchOutput {
    QObject context; // dies last: the stream and timer connections go with it
    SearchResult result;
    // over means the search itself has ended; signalled means the waiter was woken or need not
    // wait. The deadline sets only signalled, which is how the two outcomes are told apart.
    bool over = false;
    bool abandoned = false;
    bool signalled = false;
    std::coroutine_handle<> waiter;
    EngineUpdateStreamPtr stream;

    // The search's end and the deadline both call this, and only the first call resumes the
    // waiter, as a coroutine must not be resumed twice for one suspension. With no waiter yet the
    // flag is enough, because WaitForWake then does not suspend.
    void wake()
    {
        if (signalled)
            return;
        signalled = true;
        if (auto handle = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    void end()
    {
        // Set even when the deadline has already signalled: a search that ends before the queued
        // resume runs still counts as complete.
        over = true;
        wake();
    }

    void drain()
    {
        if (!stream || over)
            return;
        try {
            while (auto update = stream->tryNext()) {
                if (update->isLine())
                    result.lines[update->line.multipv] = update->line;
                else
                    result.best = update->move;
            }
        } catch (const EngineError&) {
            // What arrived before the failure is kept.
        }
        if (stream->atEnd())
            end();
    }
};

struct WaitForWake {
    SearchOutput* out;
    bool await_ready() const noexcept { return out->signalled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { out->waiter = handle; }
    void await_resume() const noexcept {}
};

// Takes its parameters by value because searchWithDeadline drops the returned task and the
// coroutine runs on alone. Its shared pointer keeps the output alive while the engine has yet to
// answer.
QCoro::Task<void> runSearch(QPointer<ChessEngine> engine, SearchRequest request, std::shared_ptr<SearchOutput> out)
{
    try {
        if (!engine)
            throw EngineError::terminated();
        EngineUpdateStreamPtr stream = co_await engine->search(std::move(request));
        // The deadline can pass before the engine hands over its stream. There is then no stored
        // stream to reset, so this flag carries the message.
        if (out->abandoned)
            co_return; // dropping the stream stops that search
        EngineUpdateStream* raw = stream.get();
        out->stream = std::move(stream);
        // Captures a raw pointer on purpose: the output owns the stream, so a shared pointer held
        // by the stream's connection would form a cycle. The context object ends the connection
        // when the output dies.
        QObject::connect(raw, &EngineUpdateStream::updatesAvailable, &out->context, [o = out.get()] { o->drain(); });
        // Updates that came before the connection was made are fetched by hand here, and a stream
        // already at its end finishes the search at once.
        out->drain();
    } catch (...) {
        // Nobody awaits this task, so an error is turned into an ordinary end. A search that never
        // started leaves an empty result, which evaluationFrom reads as an even score without a
        // best move.
        out->end();
    }
}

PositionEvaluation finished(const Position& position)
{
    // terminal recognises the same three endings as isFinished, so after that check the
    // placeholder is not reached.
    return PositionEvaluation::terminal(position).value_or(PositionEvaluation::placeholder());
}

bool isFinished(const Position& position)
{
    return position.isCheckmate() || position.isStalemate() || position.isInsufficientMaterial();
}

// A null pointer means that the review cannot be cancelled.
void checkCancelled(const ReviewCancellationPtr& cancellation)
{
    if (cancellation && cancellation->isCancelled())
        throw ReviewError(ReviewError::Kind::cancelled);
}

using Pairs = std::vector<std::pair<int, PositionEvaluation>>;

// Workers share one queue, so a faster engine simply takes more positions. Indices and evaluations
// are returned as pairs because the positions a worker gets need not be adjacent.
QCoro::Task<Pairs> worker(QPointer<ChessEngine> engine, std::shared_ptr<const Game> game,
                          std::shared_ptr<IndexQueue> queue, int total, SearchLimit limit,
                          std::shared_ptr<Progress> progress, ReviewCancellationPtr cancellation, Clock* clock)
{
    Pairs out;
    while (const auto index = queue->next()) {
        // Checked between searches only: a search already under way runs to its end or deadline
        // before the cancellation is noticed.
        checkCancelled(cancellation);
        SearchResult result = co_await searchWithDeadline(engine.data(), requestFor(*game, std::size_t(*index), limit),
                                                          deadlineFor(limit), *clock);
        out.emplace_back(*index, evaluationFrom(result));
        // Counts completions across all workers, so the reported number rises by one each time
        // even when positions finish out of order.
        const int done = queue->countDone();
        if (*progress)
            (*progress)(done, total);
    }
    co_return out;
}

} // namespace

Millis deadlineFor(const SearchLimit& limit)
{
    // A movetime of 1000 ms gives a deadline of 5000 ms; the extra time lets the engine deliver
    // its final move.
    if (limit.kind == SearchLimit::Kind::movetime || limit.kind == SearchLimit::Kind::depthWithin)
        return Millis(limit.milliseconds) + Millis(4000);
    return Millis(20000);
}

SearchRequest requestFor(const Game& game, std::size_t k, const SearchLimit& limit)
{
    const auto& moves = game.moves();
    // With k = 3 the engine gets moves 0 to 2 and so searches the position before move 3; k = 0
    // sends the bare start position. A k beyond the last move is cut to the whole game.
    return SearchRequest(game.startingPosition().fen(),
                         std::vector<Move>(moves.begin(), moves.begin() + std::ptrdiff_t(std::min(k, moves.size()))),
                         limit, 2);
}

PositionEvaluation evaluationFrom(const SearchResult& result)
{
    PositionEvaluation e;
    if (const auto first = result.lines.find(1); first != result.lines.end()) {
        e.best = first->second.score;
        e.pv = first->second.moves;
        e.bestMove = e.pv.empty() ? result.best : std::optional<Move>(e.pv.front());
    } else {
        e.best = EngineScore::makeCentipawns(0);
        e.bestMove = result.best;
    }
    if (const auto second = result.lines.find(2); second != result.lines.end())
        e.secondBest = second->second.score;
    return e;
}

QCoro::Task<SearchResult> searchWithDeadline(ChessEngine* engine, SearchRequest request, Millis deadline, Clock& clock)
{
    auto out = std::make_shared<SearchOutput>();
    const QPointer<ChessEngine> guard(engine);
    runSearch(guard, std::move(request), out);
    // A task starts running when it is created, so a search that fails at once, as with a null
    // engine, has already signalled here and needs no timer.
    if (!out->signalled) {
        std::unique_ptr<ClockTimer> timer(clock.createTimer(nullptr));
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &ClockTimer::timeout, &out->context, [o = out.get()] { o->wake(); });
        timer->start(deadline);
        co_await WaitForWake{out.get()};
    }
    // Asks whether the search has ended, not who woke the coroutine, so an end arriving just after
    // the timeout is still accepted.
    if (!out->over) {
        // Deadline first: drop the search (its stream's end stops it) and ask the engine to stop.
        out->abandoned = true;
        out->stream.reset();
        if (guard)
            guard->stop();
    }
    co_return std::move(out->result);
}

QCoro::Task<std::vector<PositionEvaluation>> review(Game game, std::vector<ChessEngine*> engines, SearchLimit limit,
                                                    Progress progress, ReviewCancellationPtr cancellation, Clock& clock)
{
    // Workers hold the game through this pointer, and the references to positions and moves below
    // stay valid because the shared game never changes.
    const auto shared = std::make_shared<const Game>(std::move(game));
    const std::vector<Position>& positions = shared->positions();
    const std::vector<std::string>& sans = shared->sanMoves();
    // Built off this thread when this is the process's first use of it.
    const OpeningBook& book = *co_await OpeningBook::sharedOffThread();
    const std::ptrdiff_t moveCount = std::ptrdiff_t(sans.size());

    std::vector<std::optional<PositionEvaluation>> results(positions.size());
    auto queue = std::make_shared<IndexQueue>();
    for (std::size_t e = 0; e < positions.size(); ++e) {
        const std::ptrdiff_t i = std::ptrdiff_t(e);
        if (isFinished(positions[e])) {
            results[e] = finished(positions[e]);
            continue;
        }
        // Position i lies between move i - 1 and move i. If moves 0 to 5 are book and move 6 is
        // not, positions 0 to 5 are skipped but position 6 is searched, as move 6 needs a real
        // evaluation to be judged against.
        const bool cameByBook = i == 0 || book.isBookMove(sans, i - 1);
        const bool leavesByBook = i == moveCount || book.isBookMove(sans, i);
        if (cameByBook && leavesByBook) {
            results[e] = PositionEvaluation::placeholder();
            continue;
        }
        queue->pending.push_back(int(e));
    }
    const int total = int(queue->pending.size());
    // Two positions and four engines start two workers. With nothing to search, one worker at most
    // starts and returns at once.
    const std::size_t workers = std::min(engines.size(), std::size_t(std::max(1, total)));

    auto sharedProgress = std::make_shared<Progress>(std::move(progress));
    std::vector<QCoro::Task<Pairs>> tasks;
    tasks.reserve(workers);
    // Creating the tasks starts them, so all engines are searching before the first task is
    // awaited below.
    for (std::size_t w = 0; w < workers; ++w)
        tasks.push_back(worker(QPointer<ChessEngine>(engines[w]), shared, queue, total, limit, sharedProgress,
                               cancellation, &clock));

    // Every worker is awaited, also after one has failed, so none outlives the review.
    std::exception_ptr failure;
    for (auto& task : tasks) {
        try {
            for (auto& [index, evaluation] : co_await task)
                results[std::size_t(index)] = std::move(evaluation);
        } catch (...) {
            // The first failure is the one reported; later ones are swallowed while the remaining
            // workers are awaited.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);

    std::vector<PositionEvaluation> out;
    out.reserve(results.size());
    // A slot is still empty here only when no engine was given for a queued position.
    for (auto& slot : results)
        out.push_back(slot ? std::move(*slot) : PositionEvaluation::placeholder());
    co_return out;
}

QCoro::Task<std::vector<PositionEvaluation>> review(Game game, ChessEngine& engine, SearchLimit limit, Progress progress,
                                                    ReviewCancellationPtr cancellation)
{
    // The engine may be destroyed while a search is awaited, so the reference is turned into a
    // guarded pointer that is tested before each new search.
    const QPointer<ChessEngine> guard(&engine);
    const std::size_t count = game.positions().size();
    std::vector<PositionEvaluation> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        checkCancelled(cancellation);
        const Position& position = game.positions()[i];
        if (isFinished(position)) {
            out.push_back(finished(position));
        } else {
            if (!guard)
                throw EngineError::terminated();
            SearchResult result;
            EngineUpdateStreamPtr stream = co_await guard->search(requestFor(game, i, limit));
            while (auto update = co_await stream->next()) {
                if (update->isLine())
                    result.lines[update->line.multipv] = update->line;
                else
                    result.best = update->move;
            }
            out.push_back(evaluationFrom(result));
        }
        // Finished positions count here too, so total is the number of all positions, unlike in
        // the review over several engines, where it is the number of queued ones.
        if (progress)
            progress(int(i) + 1, int(count));
    }
    co_return out;
}

QCoro::Task<GameReview> reviewAndClassify(Game game, std::vector<ChessEngine*> engines, SearchLimit limit,
                                          Progress progress, ReviewCancellationPtr cancellation, Clock& clock)
{
    // The game is copied into the review because classify needs it again afterwards.
    const std::vector<PositionEvaluation> evaluations
        = co_await review(game, std::move(engines), limit, std::move(progress), std::move(cancellation), clock);
    co_return MoveClassifier::classify(game, evaluations);
}

QCoro::Task<GameReview> reviewAndClassify(Game game, ChessEngine& engine, SearchLimit limit, Progress progress,
                                          ReviewCancellationPtr cancellation)
{
    const std::vector<PositionEvaluation> evaluations
        = co_await review(game, engine, limit, std::move(progress), std::move(cancellation));
    co_return MoveClassifier::classify(game, evaluations);
}

std::optional<ReviewedMove> reviewLastMove(const Game& game, const PositionEvaluation& before,
                                           const PositionEvaluation& after)
{
    const std::size_t count = game.positions().size();
    if (game.moves().empty() || count < 2)
        return std::nullopt;
    // Fills the list to exactly one entry per position, as classify ignores a list of another
    // length. Three moves make four positions: two placeholders, then before at index 2 and after
    // at index 3. The check above keeps count - 2 from wrapping round.
    std::vector<PositionEvaluation> evaluations(count - 2, PositionEvaluation::placeholder());
    evaluations.push_back(before);
    evaluations.push_back(after);
    GameReview reviewed = MoveClassifier::classify(game, evaluations);
    return std::move(reviewed.moves.back());
}

} // namespace tolvera::GameReviewer
