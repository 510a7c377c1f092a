/*
 * Runs one engine search as a coroutine and passes the engine's report lines on by signal. start()
 * launches run(), which starts the engine, drains the update stream, shuts the engine down, emits
 * ended() and then schedules deletion, while relay() forwards lines alongside. Both paths are
 * gated by m_searching and m_stopped.
 */
#include "server_analysis.h"
#include "server_texts.h"

#include "engine/uci_engine.h"

namespace tolvera {

ServerAnalysis::ServerAnalysis(QString requestID, const QString& enginePath, SearchRequest request, QObject* parent)
    : QObject(parent), m_requestID(std::move(requestID)), m_request(std::move(request)),
      m_engine(new UCIEngine(enginePath, this))
{
    connect(m_engine, &UCIEngine::lineReceived, this, &ServerAnalysis::relay);
}

void ServerAnalysis::start()
{
    run();
}

void ServerAnalysis::stop()
{
    if (m_stopped)
        return;
    // Set before the engine is told, so relay() is silent at once; if the search has not begun
    // yet, run() sees the flag and skips it.
    m_stopped = true;
    if (m_searching)
        m_engine->stop();
}

void ServerAnalysis::relay(const QString& text)
{
    if (!m_searching || m_stopped)
        return;
    // Only the search's own report; "info string" is the engine talking about itself.
    if ((text.startsWith(QLatin1String("info ")) && !text.startsWith(QLatin1String("info string")))
        || text.startsWith(QLatin1String("bestmove")))
        emit line(text);
}

QCoro::Task<void> ServerAnalysis::run()
{
    // This object may be deleted during any co_await, so self is tested after each one before a
    // member is touched.
    QPointer<ServerAnalysis> self(this);
    UCIEngine* engine = m_engine;
    bool failedToRun = false;
    try {
        co_await engine->start();
        if (!self)
            co_return;
        if (!m_stopped) {
            m_searching = true;
            EngineUpdateStreamPtr stream = co_await engine->search(m_request);
            if (!self)
                co_return;
            // The updates are dropped, since relay() carries the text; the loop only waits for the
            // search to end.
            while (co_await stream->next()) {
                if (!self)
                    co_return;
            }
        }
    } catch (const EngineError&) {
        failedToRun = true;
    }
    if (!self)
        co_return;
    m_searching = false;
    if (failedToRun && !m_stopped)
        emit failed(ServerTexts::engineStopped);
    co_await engine->shutdown();
    if (!self)
        co_return;
    emit ended();
    deleteLater();
}

} // namespace tolvera
