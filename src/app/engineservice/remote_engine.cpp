/*
 * Turns the text lines of a server analysis into engine updates, and joins that server engine with
 * the built-in one behind a single engine interface. In the plain server engine, search() gets a
 * line stream from the source and pump() parses its lines into the stream the reader holds. The
 * server-first engine hands out a stream of its own, which feed() fills from the server and then,
 * if no best move came, from the local engine. pump() and feed() are started without being
 * awaited, so they share ownership of their run and report failures through the stream.
 */
#include "app/engineservice/remote_engine.h"

#include "common/language.h"
#include "common/text.h"
#include "engine/native/native_engine.h"
#include "engine/uci_parser.h"

namespace tolvera {

struct RemoteEngine::Run {
    ServerLineStreamPtr lines;
    QPointer<EngineUpdateStream> out;
};

RemoteEngine::RemoteEngine(QString name, ServerAnalysisSource& source, QObject* parent)
    : ChessEngine(parent), m_name(std::move(name)), m_source(&source)
{
}

RemoteEngine::~RemoteEngine()
{
    cancelCurrent();
}

EngineRequestLimit RemoteEngine::requestLimit(const SearchLimit& limit)
{
    using Movetime = EngineRequestLimit::Movetime;
    // A depthWithin limit keeps only its time and loses its depth. Node counts cannot be sent
    // either: 5000 nodes and 5 million both become 1000 ms, and an infinite search becomes 8000
    // ms.
    switch (limit.kind) {
    case SearchLimit::Kind::depth: return EngineRequestLimit::Depth{limit.depth};
    case SearchLimit::Kind::movetime:
    case SearchLimit::Kind::depthWithin: return Movetime{limit.milliseconds};
    case SearchLimit::Kind::nodes: return Movetime{1000};
    case SearchLimit::Kind::infinite: return Movetime{8000};
    }
    return Movetime{1000};
}

QCoro::Task<void> RemoteEngine::start()
{
    co_return;
}

QCoro::Task<void> RemoteEngine::setOption(QString, QString)
{
    co_return;
}

void RemoteEngine::cancelCurrent()
{
    // m_current is cleared before cancel() runs its handler, so a nested call finds no run. On a
    // stream that has already ended cancel() does nothing, so a finished run may stay in m_current
    // until the next call.
    if (auto run = std::exchange(m_current, nullptr); run && run->lines)
        run->lines->cancel();
}

QCoro::Task<EngineUpdateStreamPtr> RemoteEngine::search(SearchRequest request)
{
    cancelCurrent();
    QStringList moves;
    for (const Move& move : request.moves)
        moves.append(qstr(move.uci()));
    ServerLineStreamPtr lines
        = m_source->analyze(qstr(request.startFEN), moves, requestLimit(request.limit), request.multiPV);
    if (!lines)
        throw EngineError::terminated();
    auto out = std::make_unique<EngineUpdateStream>();
    auto run = std::make_shared<Run>(Run{std::move(lines), out.get()});
    // The handler holds only a weak reference, so a stream kept by its reader does not keep the
    // run and its server lines alive.
    std::weak_ptr<Run> weak = run;
    out->setCancelHandler([weak] {
        if (auto r = weak.lock(); r && r->lines)
            r->lines->cancel();
    });
    m_current = run;
    pump(run);
    co_return out;
}

// Takes the run by value and uses no engine member, so it can go on after the engine that started
// it is gone.
QCoro::Task<void> RemoteEngine::pump(std::shared_ptr<Run> run)
{
    try {
        while (auto line = co_await run->lines->next()) {
            if (!run->out)
                continue;
            const UCIMessage message = UCIParser::parse(stdstr(*line));
            if (message.kind == UCIMessage::Kind::line)
                run->out->push(EngineUpdate::makeLine(message.line));
            else if (message.kind == UCIMessage::Kind::bestMove)
                run->out->push(EngineUpdate::makeBestMove(message.move));
        }
        if (run->out)
            run->out->finish();
    } catch (const ServerAnalysisError& error) {
        if (run->out)
            run->out->fail(EngineError::failedToLaunch(error.what()));
    }
}

QCoro::Task<void> RemoteEngine::stop()
{
    cancelCurrent();
    co_return;
}

QCoro::Task<void> RemoteEngine::shutdown()
{
    cancelCurrent();
    co_return;
}

struct RemoteFirstEngine::Run {
    QPointer<EngineUpdateStream> out;
    bool cancelled = false;
};

RemoteFirstEngine::RemoteFirstEngine(ServerAnalysisSource& source, QObject* parent)
    : ChessEngine(parent), m_name(qtr("Stockfish (server)")), m_source(&source),
      m_remote(new RemoteEngine(m_name, source, this)), m_local(new NativeEngine(this))
{
}

RemoteFirstEngine::~RemoteFirstEngine()
{
    // A suspended feed() shares this run and reads the flag when it resumes, at a time when the
    // engine no longer exists.
    if (m_current)
        m_current->cancelled = true;
}

QCoro::Task<void> RemoteFirstEngine::start()
{
    co_await m_local->start();
}

QCoro::Task<void> RemoteFirstEngine::setOption(QString name, QString value)
{
    co_await m_local->setOption(std::move(name), std::move(value));
}

QCoro::Task<EngineUpdateStreamPtr> RemoteFirstEngine::search(SearchRequest request)
{
    QPointer<RemoteFirstEngine> self(this);
    // The engine can be destroyed while this waits, so self is checked before a member is touched
    // again.
    co_await stop();
    if (!self)
        throw EngineError::terminated();
    auto out = std::make_unique<EngineUpdateStream>();
    auto run = std::make_shared<Run>(Run{out.get(), false});
    std::weak_ptr<Run> weak = run;
    out->setCancelHandler([weak, self] {
        // Without this flag feed() would take the cancelled server search for one that broke off,
        // and start the built-in engine.
        if (auto r = weak.lock())
            r->cancelled = true;
        if (self)
            self->stop();
    });
    m_current = run;
    feed(run, std::move(request));
    co_return out;
}

QCoro::Task<void> RemoteFirstEngine::feed(std::shared_ptr<Run> run, SearchRequest request)
{
    QPointer<RemoteFirstEngine> self(this);
    const auto end = [&run] {
        if (run->out)
            run->out->finish();
    };
    if (m_source->canUseServerEngine()) {
        EngineUpdateStreamPtr remote;
        try {
            // The request is passed as a copy because the built-in engine may still need it below.
            // A throw leaves remote null, which leads there too.
            remote = co_await m_remote->search(request);
        } catch (const EngineError&) {
        }
        if (remote) {
            bool sawBest = false;
            try {
                while (auto update = co_await remote->next()) {
                    if (run->cancelled || !run->out)
                        break;
                    // Holds for the latest update only: two lines and then a best move give true,
                    // while two lines and a lost connection give false and lead to the built-in
                    // engine.
                    sawBest = update->isBestMove();
                    run->out->push(std::move(*update));
                }
            } catch (const EngineError&) {
                // Lines already passed on stay; the built-in engine follows them.
            }
            if (sawBest) {
                end();
                co_return;
            }
        }
    }
    // self has to be checked after the waits above and before m_local is used.
    if (run->cancelled || !self || !run->out) {
        end();
        co_return;
    }
    EngineUpdateStreamPtr local;
    try {
        local = co_await m_local->search(std::move(request));
    } catch (const EngineError& error) {
        if (run->out)
            run->out->fail(error);
        co_return;
    }
    // From here only the run and the local stream are used, no member, so the engine may go away
    // during the loop.
    try {
        while (auto update = co_await local->next()) {
            if (!run->out)
                co_return;
            run->out->push(std::move(*update));
        }
        end();
    } catch (const EngineError& error) {
        if (run->out)
            run->out->fail(error);
    }
}

QCoro::Task<void> RemoteFirstEngine::stop()
{
    // The flag is set before the two waits, since stopping either engine can let feed() resume.
    if (auto run = std::exchange(m_current, nullptr))
        run->cancelled = true;
    co_await m_remote->stop();
    co_await m_local->stop();
}

QCoro::Task<void> RemoteFirstEngine::shutdown()
{
    co_await stop();
    co_await m_local->shutdown();
}

} // namespace tolvera

#include "moc_remote_engine.cpp"
