/*
 * Answers a request for a game's review from the cache, from a running review of the same game, or
 * from a new run that is entered in m_inFlight and goes on by itself. A new run uses the page's
 * batch reviewer when the analysis slot holds a WebEngine; otherwise, or when the page reports
 * that as unsupported, it searches position by position. Askers wait on the shared run object, and
 * a run leaves the table before its askers are woken. The service may be destroyed while a
 * coroutine is suspended, so a QPointer to it is tested after waits.
 */
#include "app/engineservice/engine_log.h"
#include "app/engineservice/engine_review_run.h"
#include "app/engineservice/engine_service.h"
#include "app/engineservice/remote_engine.h"
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web_review.h"
#include "engine/native/native_engine.h"
#include "engine/opening_book.h"
#include "engine/uci_engine.h"

#include <QCoroSignal>
#include <QJsonDocument>

namespace tolvera {

namespace {

QCoro::Task<std::optional<GameReview>> awaitRun(std::shared_ptr<EngineReviewRun> run)
{
    // A run can complete before anyone waits for it, for instance when runReview ends without
    // suspending. The signal would then be missed and the wait would never end, so done is tested
    // first.
    if (!run->done)
        co_await qCoro(run.get(), &EngineReviewRun::finished);
    // A copy: every caller of a shared run gets the whole answer.
    std::optional<GameReview> answer = run->result;
    co_return answer;
}

} // namespace

// The lookup goes by the game alone: a cached or joined answer may come from another depth or mode
// than the one asked for here.
QCoro::Task<std::optional<GameReview>> EngineService::review(Game game, int depth, std::optional<QString> mode,
                                                             bool force, const QObject* asker)
{
    QPointer<EngineService> self(this);
    const QString key = ReviewCache::key(game);
    if (force) {
        m_cache->remove(game);
        // Taken out of the table before it is cancelled, because cancelling wakes its askers and
        // one of them may ask again at once.
        if (auto old = m_inFlight.take(key))
            old->cancel();
    } else if (auto cached = m_cache->evals(game)) {
        // Nothing runs for this answer: a progress bar left from an earlier review must go.
        setReviewProgress(std::nullopt);
        // Only a review the page made has meta; the route loads the web engine when it answers.
        if (const auto meta = m_cache->meta(game); meta && m_webRoute && m_webRoute->isInstalled()) {
            const QString cachedMode = mode.value_or(m_reviewMode());
            // With a null run this request has no entry in m_inFlight, so cancelReviews and
            // leaveReviews do not reach it. If the page gives no review, the same cached
            // evaluations are classified below.
            WebReviewAnswer answer = co_await runWebReview(game, cached, meta, cachedMode, nullptr);
            if (!self)
                co_return std::nullopt;
            setReviewProgress(std::nullopt);
            if (answer.review)
                co_return answer.review;
        }
        // The process's first use of the book builds it off this thread.
        (void)co_await OpeningBook::sharedOffThread();
        if (!self)
            co_return std::nullopt;
        co_return MoveClassifier::classify(game, *cached, MoveClassifier::Thresholds::standard());
    } else if (auto running = m_inFlight.value(key)) {
        // A null asker is appended too. leaveReviews never removes it, so the list cannot become
        // empty and the run is kept for that asker.
        running->askers.append(asker);
        co_return co_await awaitRun(running);
    }

    auto run = std::make_shared<EngineReviewRun>(key);
    run->askers.append(asker);
    // The entry must exist before runReview starts: that coroutine runs at once up to its first
    // wait, and if it finished there, an entry added afterwards would never be erased.
    m_inFlight.insert(key, run);
    // Not awaited: a QCoro coroutine goes on when its Task object is destroyed, so the run does
    // not hang on this caller.
    runReview(run, std::move(game), depth, std::move(mode));
    co_return co_await awaitRun(run);
}

void EngineService::finishReview(const std::shared_ptr<EngineReviewRun>& run, std::optional<GameReview> review)
{
    // Only this run's own entry: a forced request may have put a newer run under the same key.
    if (const auto it = m_inFlight.constFind(run->key); it != m_inFlight.cend() && *it == run)
        m_inFlight.erase(it);
    // Completed only after the entry is gone, so an asker that asks again on waking does not join
    // a finished run.
    run->complete(review);
}

// Each exit completes the run, or its askers would wait for ever in awaitRun. Once the service is
// gone this is done on the run directly, since finishReview needs the table.
QCoro::Task<void> EngineService::runReview(std::shared_ptr<EngineReviewRun> run, Game game, int depth,
                                           std::optional<QString> mode)
{
    QPointer<EngineService> self(this);
    // Installed, not loaded: the web engine is loaded only when the analysis slot really picks it,
    // never beside an external engine that does the work.
    if (m_webRoute && m_webRoute->isInstalled()) {
        ChessEngine* engine = co_await this->engine(Slot::analysis);
        // A cancelled run needs no erasing here: whoever cancelled it took it out of the table
        // first.
        if (!self || run->cancelled()) {
            run->completeEmpty();
            co_return;
        }
        if (qobject_cast<WebEngine*>(engine)) {
            // An explicit mode wins. Without one, depth 8 gives "fast", while depth 9 or more asks
            // the reader.
            const QString chosen = mode ? *mode : depth < 9 ? QStringLiteral("fast") : m_reviewMode();
            WebReviewAnswer answer = co_await runWebReview(game, std::nullopt, std::nullopt, chosen, run);
            if (!self) {
                run->completeEmpty();
                co_return;
            }
            // A page without a batch reviewer still has its engine: review position by position.
            if (!answer.unsupported) {
                finishReview(run, std::move(answer.review));
                co_return;
            }
        }
    }
    auto evaluations = co_await reviewPositions(game, depth, run);
    if (!self) {
        run->completeEmpty();
        co_return;
    }
    std::optional<GameReview> review;
    if (evaluations && !run->cancelled()) {
        // Stored without meta, so a later request classifies these evaluations here and does not
        // go to the page.
        m_cache->store(*evaluations, game);
        review = MoveClassifier::classify(game, *evaluations, MoveClassifier::Thresholds::standard());
    }
    finishReview(run, std::move(review));
}

// Serves two callers: a fresh review, which stops the live analysis, shows progress and is stored,
// and a cached one, which does none of these itself. The unsupported flag tells runReview whether
// to fall back to single positions.
QCoro::Task<EngineService::WebReviewAnswer> EngineService::runWebReview(
    Game game, std::optional<std::vector<PositionEvaluation>> cached, std::optional<QString> meta, QString mode,
    std::shared_ptr<EngineReviewRun> run)
{
    QPointer<EngineService> self(this);
    const bool fresh = !cached;
    const QString job = WebReview::job(game, mode, WebReview::workerCount(m_candidates->activeProcessorCount()),
                                       cached, meta);
    if (fresh) {
        stopAnalysis();
        setReviewProgress(0.0);
    }
    auto cancellation = run ? run->web : std::make_shared<WebReviewCancellation>();
    // Progress that arrives after a cancel is dropped, or it would bring back a bar that has
    // already been cleared.
    std::function<void(double)> progress = [self, run](double value) {
        if (self && !(run && run->cancelled()))
            self->setReviewProgress(value);
    };
    WebEngineRoute::ReviewOutcome outcome = co_await m_webRoute->review(job, progress, cancellation);
    // Reading the answer classifies the moves against the book: built off this thread when first used.
    (void)co_await OpeningBook::sharedOffThread();
    if (!self)
        co_return {};
    const auto result = WebReview::parse(outcome.result, game);
    if (fresh && (!run || !run->cancelled()))
        setReviewProgress(std::nullopt);
    // A page that supports batch reviews but failed leaves unsupported false, so runReview ends
    // with no review and does not start a second search.
    if (!result || (run && run->cancelled()))
        co_return WebReviewAnswer{std::nullopt, outcome.unsupported};
    if (fresh) {
        if (result->stats)
            qCInfo(lcEngine).noquote() << "Tolvera review:"
                                       << QString::fromUtf8(QJsonDocument(*result->stats).toJson(QJsonDocument::Compact));
        m_cache->store(result->evaluations, game, result->meta);
    }
    co_return WebReviewAnswer{result->review, false};
}

// The depth asked for counts only for the built-in and server-first engines, which work alone.
// Other engines use a fixed limit and may share the positions with extra engines.
QCoro::Task<std::optional<std::vector<PositionEvaluation>>> EngineService::reviewPositions(
    Game game, int depth, std::shared_ptr<EngineReviewRun> run)
{
    QPointer<EngineService> self(this);
    stopAnalysis();
    QPointer<ChessEngine> engine = co_await this->engine(Slot::analysis);
    if (!self || !engine || run->cancelled())
        co_return std::nullopt;
    setReviewProgress(0.0);
    GameReviewer::Progress progress = [self, run](int done, int total) {
        // For example, 3 of 12 gives 0.25; a total of 0 is divided as 1, so the bar stays at 0.
        if (self && !run->cancelled())
            self->setReviewProgress(double(done) / double(std::max(total, 1)));
    };
    ReviewCancellationPtr cancellation = run->positions;
    std::optional<std::vector<PositionEvaluation>> evaluations;
    if (qobject_cast<NativeEngine*>(engine) || qobject_cast<RemoteFirstEngine*>(engine)) {
        co_await setMoveTimeCap(engine, 350);
        if (!self || !engine)
            co_return std::nullopt;
        // A failed search leaves evaluations empty: nothing is cached and the askers get no
        // review.
        try {
            evaluations = co_await GameReviewer::review(game, *engine, SearchLimit::makeDepth(depth), progress,
                                                        cancellation);
        } catch (const std::exception& error) {
            qCDebug(lcEngine) << "review failed:" << error.what();
        }
    } else {
        std::vector<ChessEngine*> engines = co_await extraReviewEngines(engine);
        if (!self || !engine)
            co_return std::nullopt;
        // The extras are listed apart from the slot's engine, which joins the working list next
        // but must stay in its slot when the extras are discarded.
        std::vector<QPointer<ChessEngine>> extras(engines.begin(), engines.end());
        engines.insert(engines.begin(), engine.data());
        try {
            evaluations = co_await GameReviewer::review(game, engines, SearchLimit::makeDepthWithin(18, 4000), progress,
                                                        cancellation, *m_clock);
        } catch (const std::exception& error) {
            qCDebug(lcEngine) << "review failed:" << error.what();
        }
        for (const auto& extra : extras)
            if (extra)
                discard(extra);
    }
    if (!self)
        co_return std::nullopt;
    if (!run->cancelled())
        setReviewProgress(std::nullopt);
    if (run->cancelled())
        co_return std::nullopt;
    co_return evaluations;
}

// Engines beside the analysis engine for a position-by-position review, so that it uses the
// machine's cores: more of the same kind, one search thread each. They start side by side: each
// loads its network for a few hundred milliseconds, which the quick review would otherwise wait
// out one after the other.
QCoro::Task<std::vector<ChessEngine*>> EngineService::extraReviewEngines(ChessEngine* engine)
{
    std::vector<ChessEngine*> extras;
    const bool web = qobject_cast<WebEngine*>(engine) && m_webRoute;
    std::optional<QString> path;
    if (!web && qobject_cast<UCIEngine*>(engine))
        path = m_candidates->locateExternal();
    // The other engine kinds get no extras, and the review runs on the one engine.
    if (!web && !path)
        co_return extras;
    QPointer<EngineService> self(this);
    // With 8 processors, 8 - 2 = 6 is capped to 3 extras; 4 processors give 2; 1 or 2 give none.
    const int count = std::min(std::max(m_candidates->activeProcessorCount() - 2, 0), 3);
    std::vector<QPointer<ChessEngine>> made;
    std::vector<QCoro::Task<bool>> starts;
    for (int i = 0; i < count; ++i) {
        // release() ends the unique_ptr's ownership, so from here on an engine has to be discarded
        // explicitly.
        ChessEngine* extra = web ? static_cast<ChessEngine*>(m_webRoute->createEngine(QStringLiteral("Stockfish 19")).release())
                                 : m_candidates->makeExternal(*path).release();
        made.emplace_back(extra);
        // The call already starts the coroutine, so all starts are under way before the first is
        // awaited below. Awaiting here would put them one after the other.
        starts.push_back(startExtra(extra, !web));
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A failed start costs only that engine; with an empty list the analysis engine still does
        // the review alone.
        const bool started = co_await starts[i];
        if (started && made[i])
            extras.push_back(made[i]);
        else if (made[i])
            co_await discard(made[i]);
    }
    if (!self)
        co_return {};
    co_return extras;
}

// Turns an EngineError into false, so one engine that fails does not end the caller's loop. The
// engine may be deleted during any of the waits, hence the guard before each further use and in
// the result.
QCoro::Task<bool> EngineService::startExtra(ChessEngine* engine, bool oneThread)
{
    QPointer<ChessEngine> guard(engine);
    try {
        co_await engine->start();
        if (oneThread && guard) {
            co_await guard->setOption(QStringLiteral("Threads"), QStringLiteral("1"));
            if (guard)
                co_await guard->setOption(QStringLiteral("Hash"), QStringLiteral("64"));
        }
        co_return guard != nullptr;
    } catch (const EngineError&) {
        co_return false;
    }
}

void EngineService::leaveReviews(const QObject* asker)
{
    if (!asker)
        return;
    // Cancelling wakes the askers at once: the runs leave the table first.
    std::vector<std::shared_ptr<EngineReviewRun>> unwanted;
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        // If A and B wait for one game, A's leaving keeps the run for B, and B's leaving empties
        // the list and cancels it. Runs the asker never joined are untouched; one that asked twice
        // is removed in one go.
        if ((*it)->askers.removeAll(asker) > 0 && (*it)->askers.isEmpty()) {
            unwanted.push_back(*it);
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& run : unwanted)
        run->cancel();
    // While another run is in the table, the bar may be showing its progress and is left alone.
    if (!unwanted.empty() && m_inFlight.isEmpty())
        setReviewProgress(std::nullopt);
}

void EngineService::cancelReviews()
{
    // Copied and cleared before cancelling, because a woken asker may change the table during the
    // loop.
    const auto runs = m_inFlight.values();
    m_inFlight.clear();
    for (const auto& run : runs)
        run->cancel();
    setReviewProgress(std::nullopt);
}

} // namespace tolvera
