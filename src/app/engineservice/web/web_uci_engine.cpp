/*
 * Runs one UCI engine in a page worker and turns its text replies into awaitable results. A
 * command is paired with wait(), which queues an EngineReplyWait; handleLine() parses the worker's
 * lines, feeds the active search stream and settles matching waits through resolve(). start()
 * comes first, as setOption() and search() throw without a worker. QCoro tasks run eagerly, so
 * calling wait() before send() has the wait queued before the reply can arrive. Methods that touch
 * members after a co_await first check a QPointer, because the engine may have been deleted
 * meanwhile.
 */
#include "app/engineservice/web/web_uci_engine.h"

#include "common/text.h"
#include "core/errors.h"
#include "engine/uci_parser.h"

#include <QCoroSignal>

namespace tolvera {

// One pending reply, settled once: the first resolve() fixes the result and wakes the waiter,
// later ones do nothing. A reply and a timeout may therefore both arrive.
class EngineReplyWait : public QObject {
    Q_OBJECT
public:
    explicit EngineReplyWait(int kind) : kind(kind) {}
    const int kind;
    std::optional<bool> result;

    void resolve(bool ok)
    {
        if (result)
            return;
        result = ok;
        emit resolved();
    }

signals:
    void resolved();
};

WebUCIEngine::WebUCIEngine(EngineWorkerHost& host, QString name, Clock& clock, QObject* parent)
    : WebEngine(parent), m_host(&host), m_name(std::move(name)), m_clock(&clock)
{
}

WebUCIEngine::~WebUCIEngine()
{
    if (m_worker)
        m_host->terminate(*m_worker);
    // Settled as false, so that no coroutine stays suspended on a reply that can no longer come.
    for (const auto& w : std::exchange(m_waits, {}))
        w->resolve(false);
}

QString WebUCIEngine::goCommand(const SearchLimit& limit)
{
    switch (limit.kind) {
    case SearchLimit::Kind::depth: return QStringLiteral("go depth %1").arg(limit.depth);
    case SearchLimit::Kind::movetime: {
        // The depth cap grows with the time: 600 ms gives 14, 601 ms gives 16, and 1000 ms becomes
        // "go depth 16 movetime 1000".
        const int cap = limit.milliseconds <= 600 ? 14 : limit.milliseconds <= 1300 ? 16 : 18;
        return QStringLiteral("go depth %1 movetime %2").arg(cap).arg(limit.milliseconds);
    }
    case SearchLimit::Kind::depthWithin:
        return QStringLiteral("go depth %1 movetime %2").arg(limit.depth).arg(limit.milliseconds);
    case SearchLimit::Kind::nodes: return QStringLiteral("go nodes %1").arg(limit.nodes);
    case SearchLimit::Kind::infinite: return QStringLiteral("go infinite");
    }
    return QStringLiteral("go infinite");
}

// Gives true when the reply comes, false when the limit runs out or the engine ends. Without a
// limit only the reply or the engine's end finishes it. A wait that timed out stays in m_waits,
// where a later resolve() leaves its result as it is.
QCoro::Task<bool> WebUCIEngine::wait(Reply reply, std::optional<Millis> limit)
{
    // After the worker has ended no reply can come: answer at once instead of waiting forever.
    if (m_terminated || !m_worker)
        co_return false;
    auto w = std::make_shared<EngineReplyWait>(int(reply));
    m_waits.push_back(w);
    // The timer belongs to the wait, so a plain pointer is safe and makes no ownership cycle.
    if (limit)
        m_clock->singleShot(*limit, w.get(), [raw = w.get()] { raw->resolve(false); });
    // With a result already set the signal has passed, and awaiting it would never end.
    if (!w->result)
        co_await qCoro(w.get(), &EngineReplyWait::resolved);
    co_return *w->result;
}

void WebUCIEngine::resolve(Reply reply, bool ok)
{
    // Matching waits leave m_waits before they are settled: settling can resume a coroutine that
    // queues a new wait, which would change the vector during the loop. The copies also keep the
    // waits alive until then.
    std::vector<std::shared_ptr<EngineReplyWait>> matched;
    std::erase_if(m_waits, [&](const auto& w) {
        if (w->kind != int(reply))
            return false;
        matched.push_back(w);
        return true;
    });
    for (const auto& w : matched)
        w->resolve(ok);
}

void WebUCIEngine::send(const QString& line)
{
    // A line without a worker is dropped silently; callers notice through wait(), which then
    // answers false.
    if (m_worker && !m_shutDown)
        m_host->send(*m_worker, line);
}

QCoro::Task<void> WebUCIEngine::start()
{
    if (m_worker || m_started)
        co_return;
    // Set before the first suspension, so a second call in the meantime cannot create another
    // worker.
    m_started = true;
    QPointer<WebUCIEngine> self(this);
    // Named, not temporaries inside the co_await: GCC 12 mishandles temporaries there.
    std::function<void(const QString&)> onLine = [self](const QString& line) {
        if (self)
            self->handleLine(line);
    };
    std::function<void()> onEnd = [self] {
        if (self)
            self->handleTermination();
    };
    const auto worker = co_await m_host->createWorker(std::move(onLine), std::move(onEnd));
    if (!self)
        throw EngineError::terminated();
    if (!worker)
        throw EngineError::failedToLaunch("WebAssembly Stockfish unavailable");
    m_worker = worker;

    // One deadline covers the whole handshake: if uciok takes 5 s, the two readyok waits share the
    // remaining 15 s.
    const Millis deadline = m_clock->now() + handshakeTimeout;
    const auto left = [&] { return std::max(Millis(0), deadline - m_clock->now()); };
    bool ok = false;
    {
        auto uci = wait(Reply::uciOK, left());
        send(QStringLiteral("uci"));
        ok = co_await uci;
    }
    if (self && ok) {
        auto ready = wait(Reply::readyOK, left());
        send(QStringLiteral("isready"));
        ok = co_await ready;
    }
    if (self && ok) {
        send(QStringLiteral("setoption name Hash value 32"));
        // Recorded like any other option, so a later setOption() with Hash 32 returns without
        // sending.
        m_options.insert(QStringLiteral("Hash"), QStringLiteral("32"));
        auto ready = wait(Reply::readyOK, left());
        send(QStringLiteral("isready"));
        ok = co_await ready;
    }
    if (!self)
        throw EngineError::terminated();
    if (!ok) {
        // A worker that never finished its handshake is ended in the page too, not left running.
        if (m_worker)
            m_host->terminate(*m_worker);
        // Called directly, so the engine counts as terminated whether or not the host reports the
        // end; a second report is ignored.
        handleTermination();
        throw EngineError::terminated();
    }
}

QCoro::Task<void> WebUCIEngine::synchronize()
{
    QPointer<WebUCIEngine> self(this);
    // UCI answers isready once earlier commands are taken in, so readyok confirms what was sent
    // before it.
    auto ready = wait(Reply::readyOK);
    send(QStringLiteral("isready"));
    const bool ok = co_await ready;
    if (!self || !ok)
        throw EngineError::terminated();
}

QCoro::Task<void> WebUCIEngine::setOption(QString name, QString value)
{
    QPointer<WebUCIEngine> self(this);
    if (m_terminated || !m_worker)
        throw EngineError::terminated();
    // UCI is line based: a line break inside a name or value would begin a second command.
    for (const QChar c : name + value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw EngineError::failedToLaunch("invalid option text");
    // Names are checked only once handleLine() has collected some; with none announced, any name
    // passes.
    if (!m_announced.isEmpty() && !m_announced.contains(name.toLower()))
        throw EngineError::failedToLaunch("option not supported: " + name.toStdString());
    if (const auto it = m_options.constFind(name); it != m_options.cend() && *it == value)
        co_return;
    // UCI takes options only while the engine is idle.
    co_await stop();
    if (!self)
        throw EngineError::terminated();
    send(QStringLiteral("setoption name %1 value %2").arg(name, value));
    m_options.insert(name, value);
    co_await synchronize();
}

QCoro::Task<void> WebUCIEngine::stop()
{
    if (!m_searchActive)
        co_return;
    // Waits for bestmove, which ends a stopped search too; only then is m_searchActive false
    // again.
    auto done = wait(Reply::searchDone);
    send(QStringLiteral("stop"));
    co_await done;
}

QCoro::Task<EngineUpdateStreamPtr> WebUCIEngine::search(SearchRequest request)
{
    QPointer<WebUCIEngine> self(this);
    if (m_terminated || !m_worker)
        throw EngineError::terminated();
    QString position;
    // Built before stop(), so an unreadable position is refused while the running search goes on.
    try {
        position = qstr(request.positionText());
    } catch (const FENError&) {
        throw EngineError::failedToLaunch("unreadable position");
    }
    co_await stop();
    if (!self)
        throw EngineError::terminated();
    co_await setOption(QStringLiteral("MultiPV"), QString::number(request.multiPV));
    if (!self)
        throw EngineError::terminated();
    // Another search() may have started while this one was suspended. From the last check of this
    // loop to setting m_searchActive nothing suspends, so two searches cannot both start.
    while (m_searchActive) {
        auto done = wait(Reply::searchDone);
        send(QStringLiteral("stop"));
        const bool ok = co_await done;
        if (!self || !ok)
            throw EngineError::terminated();
    }
    if (m_terminated || !m_worker)
        throw EngineError::terminated();

    auto stream = std::make_unique<EngineUpdateStream>();
    const quint64 id = ++m_searchID;
    m_active = stream.get();
    m_searchActive = true;
    // The id ties the handler to its own search: cancelling an old stream must not stop a newer
    // one.
    stream->setCancelHandler([self, id] {
        if (self && self->m_searchID == id && self->m_searchActive)
            self->stop();
    });
    send(position);
    send(goCommand(request.limit));
    // The engine should end by itself on movetime; if it has not 700 ms later, it is told to stop,
    // so a 1000 ms search gets its stop at 1700 ms.
    if (request.limit.kind == SearchLimit::Kind::movetime || request.limit.kind == SearchLimit::Kind::depthWithin)
        m_clock->singleShot(Millis(request.limit.milliseconds) + overrunGrace, this, [this, id] { expireSearch(id); });
    co_return stream;
}

void WebUCIEngine::expireSearch(quint64 search)
{
    if (search == m_searchID && m_searchActive)
        send(QStringLiteral("stop"));
}

QCoro::Task<void> WebUCIEngine::shutdown()
{
    QPointer<WebUCIEngine> self(this);
    if (m_searchActive && m_worker && !m_terminated) {
        // The limit keeps a silent page from blocking shutdown; the worker is terminated below in
        // either case.
        auto done = wait(Reply::searchDone, shutdownWait);
        send(QStringLiteral("stop"));
        co_await done;
        if (!self)
            co_return;
    }
    if (m_worker)
        m_host->terminate(*m_worker);
    m_worker.reset();
    m_shutDown = true;
    if (m_active)
        m_active->fail(EngineError::terminated());
    m_searchActive = false;
    for (const auto& w : std::exchange(m_waits, {}))
        w->resolve(false);
}

void WebUCIEngine::handleLine(const QString& line)
{
    const std::string text = stdstr(line);
    const UCIMessage message = UCIParser::parse(text);
    switch (message.kind) {
    case UCIMessage::Kind::id:
        if (!message.name.empty() && qstr(message.name) != m_name) {
            m_name = qstr(message.name);
            emit nameChanged();
        }
        break;
    case UCIMessage::Kind::line:
        // Lines outside a search are dropped, and so are those whose stream the caller has already
        // deleted, which leaves m_active null.
        if (m_searchActive && m_active)
            m_active->push(EngineUpdate::makeLine(message.line));
        break;
    case UCIMessage::Kind::bestMove:
        if (m_searchActive && m_active)
            m_active->push(EngineUpdate::makeBestMove(message.move));
        // Cleared before resolve(), because the coroutines it resumes test m_searchActive;
        // search() would otherwise loop and wait for a second bestmove.
        m_active = nullptr;
        m_searchActive = false;
        resolve(Reply::searchDone, true);
        break;
    case UCIMessage::Kind::uciOK: resolve(Reply::uciOK, true); break;
    case UCIMessage::Kind::readyOK: resolve(Reply::readyOK, true); break;
    case UCIMessage::Kind::other:
        if (const auto option = UCIParser::parseOption(text))
            m_announced.insert(qstr(option->name).toLower());
        break;
    }
}

void WebUCIEngine::handleTermination()
{
    // Both a failed start() and the host's end callback lead here; only the first call acts.
    if (m_terminated)
        return;
    m_terminated = true;
    m_worker.reset();
    if (m_active)
        m_active->fail(EngineError::terminated());
    m_active = nullptr;
    m_searchActive = false;
    // The list is emptied first, and with m_terminated set a resumed coroutine that waits again
    // gets false at once.
    for (const auto& w : std::exchange(m_waits, {}))
        w->resolve(false);
}

} // namespace tolvera

#include "web_uci_engine.moc"

#include "moc_web_uci_engine.cpp"
