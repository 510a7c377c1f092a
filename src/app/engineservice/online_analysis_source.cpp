#include "app/engineservice/online_analysis_source.h"

#include "online/online_client.h"

namespace tolvera {

namespace {

ServerAnalysisError relayedError(const EngineSearchError& error)
{
    return error.kind == EngineSearchError::Kind::refused
        ? ServerAnalysisError(ServerAnalysisError::Kind::refused, error.reason)
        : ServerAnalysisError(ServerAnalysisError::Kind::connectionLost);
}

// Owns the client's stream until it ends or the reader is gone.
QCoro::Task<void> relay(ServerAnalysisStreamPtr from, QPointer<ServerLineStream> to)
{
    while (auto line = co_await from->next()) {
        if (!to)
            co_return;
        to->push(*line);
    }
    if (!to)
        co_return;
    if (const auto& error = from->error())
        to->fail(relayedError(*error));
    else
        to->finish();
}

} // namespace

OnlineAnalysisSource::OnlineAnalysisSource(OnlineClient& client) : m_client(&client)
{
}

bool OnlineAnalysisSource::canUseServerEngine() const
{
    return m_client && m_client->canUseServerEngine();
}

ServerLineStreamPtr OnlineAnalysisSource::analyze(const QString& fen, const QStringList& uciMoves,
                                                  const EngineRequestLimit& limit, int multiPV)
{
    if (!m_client)
        return nullptr;
    ServerAnalysisStreamPtr from = m_client->analyze(fen, uciMoves, limit, multiPV);
    if (!from)
        return nullptr;
    auto to = std::make_unique<ServerLineStream>();
    // The reader gave up: stop the server, then end the client's stream so the relay wakes and ends.
    to->setCancelHandler([client = m_client, id = from->id(), stream = QPointer(from.get())] {
        if (client)
            client->stopAnalysis(id);
        if (stream)
            stream->finish();
    });
    relay(std::move(from), to.get());
    return to;
}

} // namespace tolvera
