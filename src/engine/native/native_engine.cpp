/*
 * Runs each search on a worker thread and hands its results back as a stream of updates. A new
 * search first stops its predecessor and waits for it to end, because both would use the same
 * searcher. The worker never touches the engine or the stream: it posts to a relay, whose queued
 * signals feed the stream and mark the search as ended. That mark wakes the coroutines waiting in
 * search() and stop(), and destroying the finished search joins its thread.
 */
#include "engine/native/native_engine.h"

#include "common/clock.h"
#include "common/text.h"
#include "common/thread_handover.h"
#include "core/integer_text.h"

#include <QCoroSignal>

#include <algorithm>
#include <exception>
#include <limits>
#include <string_view>

namespace tolvera {

namespace {

constexpr int deepest = 96;

// value * numerator / denominator (integer division) for value >= 0 without overflowing.
std::int64_t scaled(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    // Splitting off the remainder keeps the result exact: 1050 at 55/100 gives 10 * 55 + 50 * 55 /
    // 100 = 550 + 27 = 577, as the direct product would.
    return value / denominator * numerator + value % denominator * numerator / denominator;
}

EngineLine toEngineLine(const Searcher::Line& line)
{
    EngineLine out;
    out.multipv = line.multipv;
    out.depth = line.depth;
    out.score = NativeEngine::scoreFor(line.score);
    out.moves.reserve(line.moves.size());
    for (const std::int32_t code : line.moves) {
        if (const auto move = Searcher::toMove(code))
            out.moves.push_back(*move);
    }
    out.nodes = line.nodes;
    out.nps = line.nps;
    return out;
}

} // namespace

void NativeSearchRelay::sendLine(EngineLine line)
{
    // The relay is the context object, so the call runs on the relay's thread and is dropped if
    // the relay is deleted first.
    QMetaObject::invokeMethod(
        this, handedOver([this, line = std::move(line)] { emit lineFound(line); }), Qt::QueuedConnection);
}

void NativeSearchRelay::sendBestMove(std::optional<Move> move)
{
    QMetaObject::invokeMethod(this, handedOver([this, move] { emit bestMoveFound(move); }), Qt::QueuedConnection);
}

void NativeSearchRelay::sendRejection()
{
    QMetaObject::invokeMethod(this, handedOver([this] { emit positionRejected(); }), Qt::QueuedConnection);
}

NativeEngine::ActiveSearch::~ActiveSearch()
{
    // The flag goes up before the join, or the join would last until the search met its own
    // limits. The relay goes last because the worker holds a plain pointer to it.
    if (stop)
        stop->set();
    if (worker.joinable())
        worker.join();
    // Its queued signals may still be on their way, possibly from inside one of its own handlers.
    if (relay)
        relay.release()->deleteLater();
}

NativeEngine::NativeEngine(QObject* parent) : ChessEngine(parent), m_searcher(std::make_unique<Searcher>()) {}

NativeEngine::NativeEngine(const Clock& clock, QObject* parent) : NativeEngine(parent)
{
    // The clock is captured by reference and must outlive this engine. The factor turns its count
    // into the nanoseconds a TimeSource returns.
    m_searcher->setTimeSource([&clock] { return static_cast<std::int64_t>(clock.now().count()) * 1'000'000; });
}

NativeEngine::~NativeEngine()
{
    // Joins the worker before the searcher it uses goes away.
    m_current.reset();
}

QString NativeEngine::name() const
{
    return QString::fromLatin1(engineName);
}

QCoro::Task<void> NativeEngine::start()
{
    co_return;
}

QCoro::Task<void> NativeEngine::setOption(QString name, QString value)
{
    // Options only change fields that limitsFor() reads when a search starts, so a running search
    // keeps its limits. Unknown names are ignored, an unreadable Elo keeps the old one, and an
    // unreadable or non-positive time cap removes the cap.
    if (name == QLatin1String("UCI_LimitStrength")) {
        m_limitStrength = value.toLower() == QLatin1String("true");
    } else if (name == QLatin1String("UCI_Elo")) {
        if (const auto elo = parseInteger(stdstr(value)))
            m_elo = *elo;
    } else if (name == QLatin1String("MoveTimeCap")) {
        const auto cap = parseInteger(stdstr(value));
        if (cap && *cap >= 1)
            m_timeCapMs = *cap;
        else
            m_timeCapMs.reset();
    }
    co_return;
}

Searcher::Limits NativeEngine::limitsFor(const SearchLimit& limit) const
{
    Searcher::Limits limits;
    limits.maxDepth = deepest;
    switch (limit.kind) {
    case SearchLimit::Kind::depth:
        limits.maxDepth = std::clamp(limit.depth, 1, deepest);
        break;
    case SearchLimit::Kind::movetime: {
        const std::int64_t ms = limit.milliseconds;
        // A movetime of 1000 gives hard 1000 and soft 550; anything up to 10 gives hard 10 and
        // soft 5.
        limits.hardMs = std::max<std::int64_t>(ms, 10);
        // ms * 55 < 600 exactly when ms <= 10.
        limits.softMs = ms <= 10 ? 5 : scaled(ms, 55, 100);
        break;
    }
    case SearchLimit::Kind::depthWithin:
        limits.maxDepth = std::clamp(limit.depth, 1, deepest);
        limits.hardMs = std::max<std::int64_t>(limit.milliseconds, 10);
        limits.softMs = limits.hardMs;
        break;
    case SearchLimit::Kind::nodes:
        limits.maxNodes = std::max<std::int64_t>(limit.nodes, 1);
        break;
    case SearchLimit::Kind::infinite:
        break;
    }
    // The Elo cap can only lower the depth: 1320 or less gives 3, 2000 gives 680 / 250 + 3 = 5,
    // and 3000 gives 9.
    if (m_limitStrength) {
        // Written so that an extreme Elo cannot overflow.
        const std::int64_t cap = (m_elo > 1320 ? m_elo - 1320 : 0) / 250 + 3;
        limits.maxDepth = static_cast<int>(std::min<std::int64_t>(limits.maxDepth, cap));
    }
    // The cap applies to every kind of limit, even infinite. With a cap of 1000, a movetime of
    // 5000 becomes hard 1000 and soft 600, while one of 500 keeps its 500 and 275.
    if (m_timeCapMs) {
        const std::int64_t cap = *m_timeCapMs;
        const std::int64_t softCap = scaled(cap, 6, 10);
        limits.hardMs = limits.hardMs ? std::min(*limits.hardMs, cap) : cap;
        limits.softMs = limits.softMs ? std::min(*limits.softMs, softCap) : softCap;
    }
    return limits;
}

EngineScore NativeEngine::scoreFor(int value)
{
    // Plies become moves, rounded up: 29999 is mate in 1, 29997 (three plies) is (30001 - 29997) /
    // 2 = 2, and -29996 (four plies) is -2.
    if (value > Searcher::mateBound)
        return EngineScore::makeMate(value > 29'997 ? 1 : (30'001 - value) / 2);
    if (value < -Searcher::mateBound)
        return EngineScore::makeMate(value < -29'997 ? -1 : -((30'001 + value) / 2));
    return EngineScore::makeCentipawns(value);
}

void NativeEngine::markEnded(std::uint64_t id)
{
    // A relay outlives its search until deleteLater runs, so a late signal may carry an old id and
    // must not end the successor.
    if (!m_current || m_current->id != id || m_current->ended)
        return;
    m_current->ended = true;
    // Waiters resume from a fresh event, never from inside the relay's own signal.
    QMetaObject::invokeMethod(this, &NativeEngine::searchEnded, Qt::QueuedConnection);
}

QCoro::Task<EngineUpdateStreamPtr> NativeEngine::search(SearchRequest request)
{
    QPointer<NativeEngine> self(this);
    // Everything is checked again after each wait, since the engine may be gone or another waiting
    // caller may have started its own search meanwhile.
    while (self && self->m_current) {
        self->m_current->stop->set();
        if (self->m_current->ended) {
            self->m_current.reset();
            continue;
        }
        co_await qCoro(self.data(), &NativeEngine::searchEnded);
    }
    if (!self)
        throw EngineError::terminated();

    auto stream = std::make_unique<EngineUpdateStream>();
    auto flag = std::make_shared<StopFlag>();
    // A reader that drops the stream ends the search.
    stream->setCancelHandler([flag] { flag->set(); });

    auto active = std::make_unique<ActiveSearch>();
    active->id = m_nextSearchId++;
    active->stop = flag;
    active->relay = std::make_unique<NativeSearchRelay>();
    NativeSearchRelay* relay = active->relay.get();
    const std::uint64_t id = active->id;
    // The caller owns the stream and may destroy it at any time, so the handlers hold only a
    // guarded pointer.
    const QPointer<EngineUpdateStream> out(stream.get());

    connect(relay, &NativeSearchRelay::lineFound, relay, [out](const EngineLine& line) {
        if (out)
            out->push(EngineUpdate::makeLine(line));
    });
    // The search is marked as ended before the last update goes out, so a reader reacting to that
    // update no longer finds it running.
    connect(relay, &NativeSearchRelay::bestMoveFound, relay, [self, out, id](const std::optional<Move>& move) {
        if (self)
            self->markEnded(id);
        if (out)
            out->push(EngineUpdate::makeBestMove(move));
    });
    connect(relay, &NativeSearchRelay::positionRejected, relay, [self, out, id] {
        if (self)
            self->markEnded(id);
        if (out)
            out->fail(EngineError::failedToLaunch("invalid position"));
    });

    // Limits are worked out here and copied into the worker, which therefore never reads the
    // option fields.
    const Searcher::Limits limits = limitsFor(request.limit);
    Searcher* searcher = m_searcher.get();
    active->worker = std::thread([searcher, relay, flag, limits, request = std::move(request)] {
        try {
            if (!searcher->load(request.startFEN, request.moves)) {
                relay->sendRejection();
                return;
            }
            const std::int32_t best = searcher->iterativeDeepening(
                limits, request.multiPV, flag, [relay](const Searcher::Line& line) { relay->sendLine(toEngineLine(line)); });
            relay->sendBestMove(Searcher::toMove(best));
        } catch (const std::exception&) {
            // Nothing may escape the thread; the stream still ends.
            relay->sendRejection();
        }
    });
    // Setting this after the thread has started loses nothing: the relay's queued calls need this
    // thread's event loop, which cannot run before the coroutine returns.
    m_current = std::move(active);
    co_return stream;
}

QCoro::Task<void> NativeEngine::stop()
{
    if (!m_current)
        co_return;
    // The id ties the wait to this one search; one that begins while we wait is neither stopped
    // nor cleared.
    const std::uint64_t id = m_current->id;
    m_current->stop->set();
    QPointer<NativeEngine> self(this);
    while (self && self->m_current && self->m_current->id == id && !self->m_current->ended)
        co_await qCoro(self.data(), &NativeEngine::searchEnded);
    if (self && self->m_current && self->m_current->id == id)
        self->m_current.reset();
}

QCoro::Task<void> NativeEngine::shutdown()
{
    co_await stop();
}

} // namespace tolvera

#include "moc_native_engine.cpp"
