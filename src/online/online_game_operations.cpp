#include "online/online_client.h"

#include "common/text.h"
#include "core/errors.h"
#include "protocol/client_message.h"

namespace tolvera {

namespace {

// What a cancel takes back from the offline queue: the lobby requests, not moves, chat or saves.
bool isLobbyRequest(const ClientMessage& message)
{
    return message.as<ClientMessage::FindMatch>() || message.as<ClientMessage::CreateInvite>()
        || message.as<ClientMessage::JoinInvite>() || message.as<ClientMessage::InviteFriend>();
}

} // namespace

void OnlineClient::findMatch(const TimeSetting& time)
{
    setLastError(std::nullopt);
    // A search asked for again while offline replaces the one waiting.
    m_queued.removeIf([](const ClientMessage& m) { return m.as<ClientMessage::FindMatch>() != nullptr; });
    send(ClientMessage::FindMatch{time});
}

void OnlineClient::cancelSearch()
{
    m_queued.removeIf(isLobbyRequest);
    queueChanged();
    setLobby({});
    write(ClientMessage::CancelSearch{});
}

void OnlineClient::createInvite(const TimeSetting& time, ColorPreference color)
{
    setInviteError(std::nullopt);
    setLastError(std::nullopt);
    send(ClientMessage::CreateInvite{time, color});
}

void OnlineClient::cancelInvite()
{
    m_queued.removeIf(isLobbyRequest);
    queueChanged();
    setLobby({});
    write(ClientMessage::CancelInvite{});
}

void OnlineClient::joinInvite(const QString& code)
{
    setInviteError(std::nullopt);
    setLastError(std::nullopt);
    send(ClientMessage::JoinInvite{code});
}

void OnlineClient::inviteFriend(const QString& username, const TimeSetting& time, ColorPreference color)
{
    setInviteError(std::nullopt);
    setLastError(std::nullopt);
    setDeclinedBy(std::nullopt);
    send(ClientMessage::InviteFriend{username, time, color});
}

void OnlineClient::acceptInvite()
{
    if (!m_incomingInvite)
        return;
    const QString code = m_incomingInvite->code;
    setIncomingInvite(std::nullopt);
    setInviteError(std::nullopt);
    setLastError(std::nullopt);
    send(ClientMessage::JoinInvite{code});
}

void OnlineClient::declineInvite()
{
    if (!m_incomingInvite)
        return;
    const QString code = m_incomingInvite->code;
    setIncomingInvite(std::nullopt);
    write(ClientMessage::DeclineGameInvite{code});
}

bool OnlineClient::sendMove(const Move& move)
{
    if (!m_match || !m_match->isMyTurn())
        return false;
    // A move is only accepted when it can reach the server: over the live connection, or queued
    // for the reconnection in progress (sent once, after its welcome).
    const bool reconnecting = !isConnected() && (m_socket || m_reconnecting);
    if (!isConnected() && !reconnecting)
        return false;
    OnlineMatch next = *m_match;
    try {
        next.game.play(move);
    } catch (const GameError&) {
        return false;
    }
    const ClientMessage message = ClientMessage::Move{next.id, qstr(move.uci())};
    m_unconfirmedMove = UnconfirmedMove{next.id, qsizetype(next.game.moves().size()), move,
                                        isConnected() ? m_connectionSerial : 0};
    setMatch(std::move(next));
    if (isConnected()) {
        write(message);
    } else {
        m_queued.append(message);
        if (m_backingOff)
            scheduleReconnect(Millis(0));
    }
    return true;
}

void OnlineClient::resendLostMove()
{
    if (!m_unconfirmedMove || !m_match || m_match->id != m_unconfirmedMove->gameID)
        return;
    const UnconfirmedMove lost = *m_unconfirmedMove;
    const auto played = qsizetype(m_match->game.moves().size());
    if (played >= lost.ply || lost.connection == 0 || lost.connection == m_connectionSerial) {
        // It arrived, the game went on without it, or it is on its way on this connection.
        if (played >= lost.ply)
            m_unconfirmedMove.reset();
        return;
    }
    if (played != lost.ply - 1 || !m_match->isMyTurn())
        return;
    // Written to a socket that was already dead: play it again, once, on this connection.
    sendMove(lost.move);
}

void OnlineClient::sendGameAction(const ClientMessage& message)
{
    if (!m_match || m_match->result)
        return;
    write(message);
}

void OnlineClient::resign()
{
    if (!m_match || m_match->result)
        return;
    // Never lost offline: it goes with the next welcome, whose resync would otherwise resume the game.
    send(ClientMessage::Resign{m_match->id});
}

void OnlineClient::leaveMatch()
{
    if (!m_match)
        return;
    if (!m_match->result)
        m_leftGameID = m_match->id;
    m_awaitingResyncOf.reset();
    setMatch(std::nullopt);
}

void OnlineClient::offerDraw()
{
    if (!m_match || m_match->result || !write(ClientMessage::OfferDraw{m_match->id}))
        return;
    // The server tells only the opponent; the offerer's own screen shows the offer from here on.
    updateMatch([](OnlineMatch& match) {
        if (!match.drawOfferedBy)
            match.drawOfferedBy = match.side;
        match.drawDeclined = false;
    });
}

void OnlineClient::requestTakeback()
{
    if (!m_match || !m_match->canRequestTakeback())
        return;
    updateMatch([](OnlineMatch& match) {
        match.takebackRefused = false;
        match.takebackOfferedBy = match.side;
    });
    write(ClientMessage::RequestTakeback{m_match->id});
}

void OnlineClient::respondToTakeback(bool accept)
{
    if (!m_match || !m_match->hasOpponentTakebackRequest())
        return;
    updateMatch([](OnlineMatch& match) { match.takebackOfferedBy.reset(); });
    write(ClientMessage::RespondTakeback{m_match->id, accept});
}

void OnlineClient::clearTakebackRefused()
{
    updateMatch([](OnlineMatch& match) { match.takebackRefused = false; });
}

void OnlineClient::respondToDraw(bool accept)
{
    if (!m_match || !m_match->hasOpponentDrawOffer())
        return;
    write(ClientMessage::RespondDraw{m_match->id, accept});
    if (!accept)
        updateMatch([](OnlineMatch& match) { match.drawOfferedBy.reset(); });
}

void OnlineClient::closeMatch()
{
    if (m_match && !m_match->result)
        return;
    setMatch(std::nullopt);
}

} // namespace tolvera
