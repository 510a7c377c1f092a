/*
 * Keeps one chess engine for analysis and one for the bot, and runs evaluations, bot moves and
 * live analysis on them. A request gets its engine from engine(), which reuses the one in the slot
 * or has makeCandidate try the kinds in order. The work runs in coroutines, and the service or an
 * engine may be destroyed while one waits, so QPointers tell resumed code what still exists. A
 * generation counter tells a live analysis that a newer one, or a stop, has replaced it.
 */
#include "app/engineservice/engine_service.h"

#include "app/engineservice/engine_log.h"
#include "app/engineservice/engine_review_run.h"
#include "app/engineservice/remote_engine.h"
#include "app/engineservice/review_cache.h"
#include "common/settings.h"
#include "common/text.h"
#include "engine/native/native_engine.h"
#include "engine/uci_engine.h"

#include <QCoroSignal>
#include <QRandomGenerator>
#include <QThread>

namespace tolvera {

std::optional<QString> EngineCandidates::locateExternal() const
{
    return UCIEngine::locateExecutable();
}

std::unique_ptr<ChessEngine> EngineCandidates::makeExternal(const QString& path) const
{
    return std::make_unique<UCIEngine>(path);
}

std::unique_ptr<ChessEngine> EngineCandidates::makeNative() const
{
    return std::make_unique<NativeEngine>();
}

int EngineCandidates::activeProcessorCount() const
{
    return std::max(1, QThread::idealThreadCount());
}

EngineService::EngineService(QObject* parent)
    : EngineService(std::make_shared<EngineCandidates>(), ReviewCache::shared(), Clock::system(), parent)
{
}

// The review mode is held as a function, so the setting is read when it is called and not fixed
// here.
EngineService::EngineService(std::shared_ptr<EngineCandidates> candidates, ReviewCache& cache, Clock& clock,
                             QObject* parent)
    : QObject(parent), m_candidates(std::move(candidates)), m_cache(&cache), m_clock(&clock),
      m_reviewMode([] { return Settings().text(QStringLiteral("reviewMode"), QStringLiteral("fast")); })
{
}

EngineService::~EngineService()
{
    // The table is copied and emptied first, because cancel emits finished at once and a listener
    // may come back to it while the loop runs.
    const auto runs = m_inFlight.values();
    m_inFlight.clear();
    for (const auto& run : runs)
        run->cancel();
}

// Without a running review this is an invalid QVariant, which QML sees as undefined.
QVariant EngineService::reviewProgressValue() const
{
    return m_reviewProgress ? QVariant(*m_reviewProgress) : QVariant();
}

ChessEngine* EngineService::engineInSlot(Slot slot) const
{
    return slot == Slot::analysis ? m_analysisEngine : m_botEngine;
}

QString EngineService::fallbackEngineName() const
{
    return QString::fromLatin1(m_webRoute && m_webRoute->isInstalled() ? webEngineName : NativeEngine::engineName);
}

namespace {

// An engine whose process or worker is gone can never answer again.
bool hasEnded(const ChessEngine* engine)
{
    if (const auto* web = qobject_cast<const WebEngine*>(engine))
        return web->isTerminated();
    if (const auto* uci = qobject_cast<const UCIEngine*>(engine))
        return uci->isTerminated();
    // Other kinds of engine have no such end to ask about and count as alive.
    return false;
}

} // namespace

// Take the engine out of its slot before calling this, or a new request could be given an engine
// that is shutting down. The guard covers an engine deleted by someone else during the wait.
QCoro::Task<void> EngineService::discard(ChessEngine* engine)
{
    QPointer<ChessEngine> guard(engine);
    co_await engine->shutdown();
    if (guard)
        guard->deleteLater();
}

void EngineService::dropEngine(Slot slot)
{
    if (ChessEngine*& current = slotRef(slot))
        discard(std::exchange(current, nullptr));
}

// Two requests can both find the slot empty and each start a candidate. The one that finishes
// first fills the slot; the other discards its own and returns the stored one.
QCoro::Task<ChessEngine*> EngineService::engine(Slot slot)
{
    QPointer<EngineService> self(this);
    if (ChessEngine*& current = slotRef(slot); current && hasEnded(current)) {
        discard(std::exchange(current, nullptr));
    }
    if (ChessEngine* current = slotRef(slot))
        co_return current;
    // Only the first start shows as starting; once an engine is ready, filling the other slot goes
    // straight to its ready status.
    if (m_status.kind == EngineStatus::Kind::idle)
        setStatus({EngineStatus::Kind::starting, {}});

    ChessEngine* candidate = co_await makeCandidate(slot);
    if (!self) {
        // Without the service there is nothing to shut it down in order: it just goes.
        if (candidate)
            candidate->deleteLater();
        co_return nullptr;
    }
    if (ChessEngine* stored = slotRef(slot)) {
        discard(candidate);
        co_return stored;
    }
    // Until here the candidate has no owner; from now on it is deleted with the service.
    candidate->setParent(this);
    slotRef(slot) = candidate;
    setStatus({EngineStatus::Kind::ready, candidate->name()});
    co_return candidate;
}

// Threads and Hash, and for the bot the strength options, must all be accepted: an engine that
// would silently play at full strength is worse than the next kind.
QCoro::Task<bool> EngineService::prepareExternal(ChessEngine* engine, Slot slot)
{
    // The service may be gone by the time the engine has started.
    QPointer<EngineService> self(this);
    QPointer<ChessEngine> guard(engine);
    try {
        co_await engine->start();
        if (!self || !guard)
            co_return false;
        // The WebAssembly engine is not sent Threads or Hash.
        if (!qobject_cast<WebEngine*>(engine)) {
            const int threads = threadsFor(m_candidates->activeProcessorCount());
            co_await guard->setOption(QStringLiteral("Threads"), QString::number(threads));
            co_await guard->setOption(QStringLiteral("Hash"), QStringLiteral("64"));
        }
        if (slot == Slot::bot) {
            co_await guard->setOption(QStringLiteral("Skill Level"), QStringLiteral("20"));
            co_await guard->setOption(QStringLiteral("UCI_LimitStrength"), QStringLiteral("false"));
            co_await guard->setOption(QStringLiteral("UCI_Elo"), QStringLiteral("1320"));
        }
        // An engine may accept every option and still end before this point.
        co_return guard && !hasEnded(guard);
    } catch (const EngineError& error) {
        qCDebug(lcEngine) << "engine candidate refused:" << error.what();
        co_return false;
    }
}

// Tries an external engine, then the WebAssembly one, then for analysis the remote-first engine if
// there is a server client, and last the native one. A candidate that fails is discarded before
// the next is tried. The result is null only if the service went away, and the caller must give
// the engine an owner.
QCoro::Task<ChessEngine*> EngineService::makeCandidate(Slot slot)
{
    QPointer<EngineService> self(this);
    if (const auto path = m_candidates->locateExternal()) {
        std::unique_ptr<ChessEngine> external = m_candidates->makeExternal(*path);
        // Released from the unique_ptr because the engine is ended through discard or deleteLater,
        // not by leaving this scope.
        ChessEngine* raw = external.release();
        QPointer<ChessEngine> guard(raw);
        const bool ok = co_await prepareExternal(raw, slot);
        if (!self) {
            if (guard)
                guard->deleteLater();
            co_return nullptr;
        }
        if (ok && guard)
            co_return raw;
        if (guard)
            co_await discard(raw);
        if (!self)
            co_return nullptr;
    }

    // A failed start gets one more try, and the route is asked again first whether it is
    // available.
    for (int attempt = 1; attempt <= 2 && m_webRoute && m_webRoute->isAvailable(); ++attempt) {
        WebEngine* web = m_webRoute->createEngine(QString::fromLatin1(webEngineName)).release();
        QPointer<ChessEngine> guard(web);
        QString why;
        try {
            co_await web->start();
            if (slot == Slot::bot && guard) {
                co_await guard->setOption(QStringLiteral("Skill Level"), QStringLiteral("20"));
                co_await guard->setOption(QStringLiteral("UCI_LimitStrength"), QStringLiteral("false"));
                co_await guard->setOption(QStringLiteral("UCI_Elo"), QStringLiteral("1320"));
            }
            // A start without an error is not enough: the worker may have ended during the waits.
            if (guard && !hasEnded(guard))
                co_return guard.data();
            why = QStringLiteral("engine ended");
        } catch (const EngineError& error) {
            why = QString::fromUtf8(error.what());
        }
        qCWarning(lcEngine, "Tolvera: WebAssembly Stockfish failed to start (try %d): %s", attempt, qPrintable(why));
        if (!self) {
            if (guard)
                guard->deleteLater();
            co_return nullptr;
        }
        if (guard)
            co_await discard(guard);
        if (!self)
            co_return nullptr;
    }

    if (slot == Slot::analysis && m_serverClient) {
        auto* remote = new RemoteFirstEngine(*m_serverClient);
        // A failed start is ignored and the engine is returned all the same, so analysis with a
        // server client does not go on to the native engine here.
        try {
            co_await remote->start();
        } catch (const EngineError&) {
        }
        co_return remote;
    }
    ChessEngine* native = m_candidates->makeNative().release();
    if (slot == Slot::bot)
        co_await setMoveTimeCap(native, 2500);
    co_return native;
}

// Other kinds are left alone and a refusal is ignored, so the cap is only a wish. evaluate and
// runAnalysis share the analysis engine, so each sets its own value before it searches.
QCoro::Task<void> EngineService::setMoveTimeCap(ChessEngine* engine, int milliseconds)
{
    if (!qobject_cast<NativeEngine*>(engine) && !qobject_cast<RemoteFirstEngine*>(engine))
        co_return;
    try {
        co_await engine->setOption(QStringLiteral("MoveTimeCap"), QString::number(milliseconds));
    } catch (const EngineError&) {
    }
}

// A finished game is answered without an engine. Otherwise the result is empty when there is no
// engine, the search fails or no first line arrives.
QCoro::Task<std::optional<PositionEvaluation>> EngineService::evaluate(Game game, int depth)
{
    if (auto terminal = PositionEvaluation::terminal(game.position()))
        co_return terminal;
    QPointer<ChessEngine> engine = co_await this->engine(Slot::analysis);
    if (!engine)
        co_return std::nullopt;
    co_await setMoveTimeCap(engine, 900);
    if (!engine)
        co_return std::nullopt;
    std::map<int, EngineLine> lines;
    try {
        // Two lines are asked for so that secondBest can be filled. Each new line replaces the
        // earlier one of the same rank, which leaves the last report of each.
        EngineUpdateStreamPtr stream = co_await engine->search(SearchRequest(game, SearchLimit::makeDepth(depth), 2));
        while (auto update = co_await stream->next())
            if (update->isLine())
                lines[update->line.multipv] = update->line;
    } catch (const EngineError&) {
        co_return std::nullopt;
    }
    const auto first = lines.find(1);
    if (first == lines.end())
        co_return std::nullopt;
    PositionEvaluation evaluation;
    evaluation.best = first->second.score;
    if (!first->second.moves.empty())
        evaluation.bestMove = first->second.moves.front();
    if (const auto second = lines.find(2); second != lines.end())
        evaluation.secondBest = second->second.score;
    evaluation.pv = first->second.moves;
    co_return evaluation;
}

// Gives the move no sooner than the minimum time: after 300 ms of thought with a minimum of 1000,
// it sleeps another 700. A failed choice waits as well and then returns nothing.
QCoro::Task<std::optional<Move>> EngineService::botMove(Game game, BotStrength strength, Millis minimum)
{
    QPointer<EngineService> self(this);
    // Copied to a local, so the waits below do not read a member of a service that may be gone.
    Clock* clock = m_clock;
    ChessEngine* engine = co_await this->engine(Slot::bot);
    if (!engine)
        co_return std::nullopt;
    const Millis began = clock->now();
    std::optional<Move> move;
    try {
        move = co_await BotPlayer::chooseMove(std::move(game), strength, engine, BotRandom(*QRandomGenerator::system()));
    } catch (const std::exception& error) {
        qCDebug(lcEngine) << "bot move failed:" << error.what();
    }
    const Millis spent = clock->now() - began;
    if (spent < minimum)
        co_await clock->sleep(minimum - spent);
    co_return move;
}

QCoro::Task<std::optional<Move>> EngineService::botMove(Game game, BotLevel level, Millis minimum)
{
    co_return co_await botMove(std::move(game), level.strength, minimum);
}

// The counter goes up before anything else, so an older run is already stale when the signals
// below go out.
void EngineService::analyze(Game game, int lineCount, int depth)
{
    const quint64 generation = ++m_analysisGeneration;
    setAnalyzedFEN(qstr(game.position().fen()));
    setLines({});
    if (game.isOver()) {
        setAnalyzing(false);
        return;
    }
    setAnalyzing(true);
    runAnalysis(generation, std::move(game), std::max(lineCount, 1), depth);
}

QCoro::Task<void> EngineService::runAnalysis(quint64 generation, Game game, int lineCount, int depth)
{
    QPointer<EngineService> self(this);
    const QString fen = qstr(game.position().fen());
    // Checks self first, so the counter is not read from a deleted service.
    const auto current = [&] { return self && m_analysisGeneration == generation; };
    QPointer<ChessEngine> engine = co_await this->engine(Slot::analysis);
    if (!current() || !engine) {
        // Without an engine the flag must still be cleared, or the view would show an analysis
        // that never ends.
        if (current())
            setAnalyzing(false);
        co_return;
    }
    co_await setMoveTimeCap(engine, 0);
    if (!current() || !engine)
        co_return;
    Clock* clock = m_clock;
    std::map<int, EngineLine> kept;
    // Set one second back, so the first line need not wait out the publish interval if that is
    // shorter than a second.
    Millis published = clock->now() - Millis(1000);
    const Position position = game.position();
    const auto publish = [&] {
        published = clock->now();
        if (current() && m_analyzedFEN == fen)
            setLines(makeAnalysisLines(kept, position));
    };
    try {
        EngineUpdateStreamPtr stream
            = co_await engine->search(SearchRequest(game, SearchLimit::makeDepth(depth), lineCount));
        while (auto update = co_await stream->next()) {
            // A replaced run leaves without touching the analysing flag, which now belongs to
            // whoever raised the counter.
            if (!current())
                co_return;
            if (!update->isLine())
                continue;
            kept[update->line.multipv] = update->line;
            // Lines can arrive much faster than a view should redraw, so they are gathered in kept
            // and shown at intervals.
            if (clock->now() - published > analysisPublishInterval)
                publish();
        }
        if (!current())
            co_return;
        // Shows the last lines, which the interval may have held back.
        publish();
    } catch (const EngineError&) {
    }
    // Also reached after an engine error, which leaves the lines already shown in place.
    if (current())
        setAnalyzing(false);
}

// The counter is raised before the engine is told to stop, so what the ending search still sends
// is not published. The flag is read first because setAnalyzing clears it.
void EngineService::stopAnalysis()
{
    const bool wasRunning = m_isAnalyzing;
    ++m_analysisGeneration;
    setAnalyzing(false);
    if (wasRunning && m_analysisEngine)
        m_analysisEngine->stop();
}

// Lines of another position are not returned, so a caller that has moved on gets nothing rather
// than an old line.
std::optional<AnalysisLine> EngineService::currentLine(const Position& position) const
{
    if (m_lines.empty() || m_analyzedFEN != qstr(position.fen()))
        return std::nullopt;
    return m_lines.front();
}

// Both slots are emptied before the first wait, so a request that arrives meanwhile starts a new
// engine instead of using one that is closing. The bot's pointer is guarded because it may be
// deleted while the analysis engine shuts down.
QCoro::Task<void> EngineService::shutdownEngines()
{
    QPointer<EngineService> self(this);
    stopAnalysis();
    QPointer<ChessEngine> analysis = m_analysisEngine;
    QPointer<ChessEngine> bot = m_botEngine;
    m_analysisEngine = nullptr;
    m_botEngine = nullptr;
    if (analysis)
        co_await discard(analysis);
    if (bot)
        co_await discard(bot);
}

// Like the setters below, it stores the value before the signal, so a listener reads the new one,
// and stays silent when nothing changed.
void EngineService::setStatus(EngineStatus status)
{
    if (m_status == status)
        return;
    m_status = std::move(status);
    emit statusChanged();
}

void EngineService::setReviewProgress(std::optional<double> progress)
{
    if (m_reviewProgress == progress)
        return;
    m_reviewProgress = progress;
    emit reviewProgressChanged();
}

// The whole list is compared, so the last publish of a run emits nothing if its lines were already
// shown.
void EngineService::setLines(std::vector<AnalysisLine> lines)
{
    if (m_lines == lines)
        return;
    m_lines = std::move(lines);
    emit linesChanged();
}

void EngineService::setAnalyzedFEN(std::optional<QString> fen)
{
    if (m_analyzedFEN == fen)
        return;
    m_analyzedFEN = std::move(fen);
    emit analyzedFENChanged();
}

void EngineService::setAnalyzing(bool analyzing)
{
    if (m_isAnalyzing == analyzing)
        return;
    m_isAnalyzing = analyzing;
    emit isAnalyzingChanged();
}

} // namespace tolvera

#include "moc_engine_service.cpp"
