#include "online/online_client.h"

#include "protocol/client_message.h"

#include <QUuid>

namespace tolvera {

ServerAnalysisStreamPtr OnlineClient::analyze(const QString& fen, const QList<QString>& moves,
                                              const EngineRequestLimit& limit, int multiPV)
{
    if (!canUseServerEngine())
        return nullptr;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto stream = std::make_unique<ServerAnalysisStream>(id);
    m_engineStreams.insert(id, stream.get());
    // The reader may drop the stream from inside our own calls; stop it on the next turn.
    stream->setCancelHandler([self = QPointer(this), id] {
        QMetaObject::invokeMethod(
            self, [self, id] {
                if (self)
                    self->stopAnalysis(id);
            },
            Qt::QueuedConnection);
    });
    write(ClientMessage::Analyze{id, fen, moves, limit, multiPV});
    return stream;
}

void OnlineClient::stopAnalysis(const QString& id)
{
    if (m_engineStreams.remove(id) > 0)
        write(ClientMessage::StopAnalysis{id});
}

void OnlineClient::failEngineStreams(const EngineSearchError& error)
{
    // Failing a stream may run code that touches the map: walk a map nobody else can reach.
    const auto streams = std::exchange(m_engineStreams, {});
    for (const auto& stream : streams)
        if (stream)
            stream->fail(error);
}

} // namespace tolvera
