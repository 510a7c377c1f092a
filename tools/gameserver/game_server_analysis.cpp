/*
 * Runs engine analyses for clients. A request passes the per-client limit, the engine lookup and a
 * replay of its moves by the server's own chess rules before it becomes a ServerAnalysis, whose
 * output is relayed to the connection that asked. m_analyses is the shared list: analyze prunes
 * and extends it, and stopAnalysis searches it by owner and request id.
 */
#include "game_server.h"
#include "server_texts.h"

#include "core/errors.h"
#include "engine/uci_engine.h"
#include "server_analysis.h"

#include <algorithm>

namespace tolvera {

void GameServer::analyze(ClientConnection& c, const ClientMessage::Analyze& m)
{
    const auto refuse = [&](const QString& why) { c.send(ServerMessage::EngineError{m.id, why}); };
    m_analyses.removeIf([](const Analysis& a) { return !a.run || !a.owner; });
    // A stopped run may still wait for its engine; it no longer counts against the client.
    const auto open = std::count_if(m_analyses.cbegin(), m_analyses.cend(),
                                    [&](const Analysis& a) { return a.owner == &c && !a.run->isStopped(); });
    if (open >= m_settings.maxAnalysesPerConnection) {
        refuse(ServerTexts::engineBusy);
        return;
    }
    const auto enginePath = UCIEngine::locateExecutable();
    if (!enginePath) {
        refuse(ServerTexts::noEngine);
        return;
    }

    // The position goes to the engine only as our own rules read and write it.
    std::vector<Move> moves;
    try {
        // Whatever is thrown while the position is read or a move is played ends in the same
        // badPosition reply as a move that does not parse.
        Game game(Position::fromFen(m.fen.toStdString()));
        for (const QString& text : m.moves) {
            const auto move = Move::fromUci(text.toStdString());
            if (!move) {
                refuse(ServerTexts::badPosition);
                return;
            }
            game.play(*move);
            moves.push_back(*move);
        }
    } catch (const std::exception&) {
        refuse(ServerTexts::badPosition);
        return;
    }

    SearchLimit limit;
    if (const auto* depth = std::get_if<EngineRequestLimit::Depth>(&m.limit.value)) {
        // Out-of-range wishes are clamped, not refused: with a maximum of 30, a depth of 99
        // becomes 30 and 0 becomes 1. A depth search also carries the time cap.
        limit = SearchLimit::makeDepthWithin(int(std::clamp<qint64>(depth->plies, 1, m_settings.maxAnalysisDepth)),
                                             m_settings.maxAnalysisMilliseconds);
    } else {
        const auto& movetime = std::get<EngineRequestLimit::Movetime>(m.limit.value);
        limit = SearchLimit::makeMovetime(std::clamp<qint64>(movetime.milliseconds, 1, m_settings.maxAnalysisMilliseconds));
    }
    const int lines = int(std::clamp<qint64>(m.multiPV, 1, m_settings.maxAnalysisLines));

    auto* run = new ServerAnalysis(m.id, *enginePath, SearchRequest(m.fen.toStdString(), moves, limit, lines), this);
    // The handlers outlive this call, so they hold a guarded pointer, null once the connection is
    // destroyed, and their own copy of the id.
    const QPointer<ClientConnection> owner(&c);
    const QString id = m.id;
    connect(run, &ServerAnalysis::line, this, [owner, id](const QString& text) {
        if (owner)
            owner->send(ServerMessage::EngineOutput{id, text});
    });
    connect(run, &ServerAnalysis::failed, this, [owner, id](const QString& reason) {
        if (owner)
            owner->send(ServerMessage::EngineError{id, reason});
    });
    m_analyses.append(Analysis{owner, run});
    run->start();
}

void GameServer::stopAnalysis(ClientConnection& c, const QString& requestID)
{
    // Request ids are chosen by clients, so the owner must match too. The entry stays listed until
    // a later analyze prunes it.
    for (const Analysis& a : std::as_const(m_analyses)) {
        if (a.owner == &c && a.run && a.run->requestID() == requestID)
            a.run->stop();
    }
}

} // namespace tolvera
