#pragma once

#include "app/engineservice/server_analysis_source.h"

#include <QPointer>

namespace tolvera {

class OnlineClient;

// The online client as the server-first engine's source: its analysis streams, relayed line by line.
// Dropping the relayed stream stops the analysis on the server. Main thread only.
class OnlineAnalysisSource final : public ServerAnalysisSource {
public:
    explicit OnlineAnalysisSource(OnlineClient& client);

    [[nodiscard]] bool canUseServerEngine() const override;
    ServerLineStreamPtr analyze(const QString& fen, const QStringList& uciMoves, const EngineRequestLimit& limit,
                                int multiPV) override;

private:
    QPointer<OnlineClient> m_client;
};

} // namespace tolvera
