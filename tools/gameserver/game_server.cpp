/*
 * Accepts loopback connections, keeps a ClientConnection for each and routes what they send. A TCP
 * listener hands its sockets to the web socket server, and onNewConnection wraps those that finish
 * the handshake. onMessage lets a message through in stages: greeting first, then play, then
 * requests that need an account. Replies go to one connection or, through connectionsOf, to each
 * open one a player has. When a socket closes, onClosed ends its analyses and its seat and, once
 * the player is offline, their searches and invites.
 */
#include "game_server.h"
#include "server_texts.h"

#include "server_analysis.h"

#include "protocol/wire.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace tolvera {

GameServer::GameServer(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_listener(new QTcpServer(this)),
      m_server(new QWebSocketServer(QStringLiteral("tolvera-gameserver"), QWebSocketServer::NonSecureMode, this))
{
    // Every accepted socket sends at once: with Nagle's algorithm a move forwarded to the opponent
    // waited for the ack of the last frame on that socket, which the client delays about 40 ms.
    // The web socket server has no say in its sockets' options, so it is handed each one accepted.
    connect(m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_server->handleConnection(socket);
        }
    });
    connect(m_server, &QWebSocketServer::newConnection, this, &GameServer::onNewConnection);
    // The random number is padded to eight hex digits, so 255 gives "g000000ff-".
    m_settings.gameIdPrefix = QStringLiteral("g%1-").arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'));
}

GameServer::~GameServer()
{
    // The run pointers are guarded, so an analysis that is already gone reads as null here.
    for (const auto& a : std::as_const(m_analyses)) {
        if (a.run)
            a.run->stop();
    }
}

bool GameServer::listen(quint16 port)
{
    return m_listener->listen(QHostAddress::LocalHost, port);
}

quint16 GameServer::port() const
{
    return m_listener->serverPort();
}

void GameServer::setAdministratorEmail(const QString& email)
{
    // Registration stores addresses trimmed and in lower case, and isAdministrator compares
    // exactly, so this one needs the same form.
    m_settings.administratorEmail = email.trimmed().toLower();
}

void GameServer::sendMalformedFrame()
{
    for (auto* c : std::as_const(m_connections))
        c->sendRaw(QStringLiteral("{\"moveMade\":{\"gameID\":"));
}

void GameServer::sendOversizedFrame()
{
    // The filler alone is as long as the largest frame, so the JSON around it pushes the text over
    // the limit.
    const QString filler(Wire::maxFrameBytes, QLatin1Char('x'));
    for (auto* c : std::as_const(m_connections))
        c->sendRaw(QStringLiteral("{\"error\":{\"message\":\"%1\"}}").arg(filler));
}

void GameServer::onNewConnection()
{
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new ClientConnection(socket, m_clock, m_faults, this);
        m_connections.append(connection);
        connect(connection, &ClientConnection::received, this,
                [this, connection](const ClientMessage& message) { onMessage(connection, message); });
        connect(connection, &ClientConnection::unreadable, this, [connection] {
            connection->send(ServerMessage::Error{ServerTexts::unreadable});
        });
        connect(connection, &ClientConnection::closed, this, [this, connection] { onClosed(connection); });
    }
}

void GameServer::onClosed(ClientConnection* connection)
{
    // Taken off the list first, so that isOnline below counts only the player's other connections.
    m_connections.removeAll(connection);
    for (const auto& a : std::as_const(m_analyses)) {
        if (a.owner == connection && a.run)
            a.run->stop();
    }
    if (!connection->playerID.isEmpty()) {
        const QString playerID = connection->playerID;
        leaveSeat(*connection);
        // A player with a second open connection keeps their searches and invites; only the last
        // one to close drops them.
        if (!isOnline(playerID)) {
            m_seekers.removeIf([&](const Seeker& s) { return s.playerID == playerID; });
            // Named guests are told before the invites are removed, since the code and the guest
            // are read from the entries.
            for (const Invite& invite : std::as_const(m_invites)) {
                if (invite.hostID == playerID && !invite.guestID.isEmpty())
                    sendToPlayer(invite.guestID, ServerMessage::GameInviteCancelled{invite.code});
            }
            m_invites.removeIf([&](const Invite& i) { return i.hostID == playerID; });
        }
    }
    // This runs inside a signal of the connection itself, so it may only be deleted once control
    // is back in the event loop.
    connection->deleteLater();
}

void GameServer::onMessage(ClientConnection* connection, const ClientMessage& message)
{
    // Counted before any check, so messages that are refused below show up in received() too.
    ++m_received[std::visit([](const auto& m) { return std::decay_t<decltype(m)>::wireName; }, message.value)];
    ClientConnection& c = *connection;
    if (!c.isGreeted()) {
        if (const auto* hello = message.as<ClientMessage::Hello>())
            handleHello(c, *hello);
        else if (const auto* signIn = message.as<ClientMessage::SignIn>())
            handleSignIn(c, *signIn);
        else
            c.send(ServerMessage::Error{ServerTexts::helloFirst});
        return;
    }
    // Answered ahead of the player lookup, so a connection whose account was deleted still gets
    // its pong.
    if (message.as<ClientMessage::Ping>()) {
        c.send(ServerMessage::Pong{});
        return;
    }
    if (message.as<ClientMessage::Hello>() || message.as<ClientMessage::SignIn>()) {
        c.send(ServerMessage::Error{ServerTexts::alreadyOpen});
        return;
    }
    // deleteAccount clears playerID but leaves the connection greeted. Such a connection can't
    // greet again, as the check above refuses that, so its player has to come back on a new one.
    Player* player = m_players.find(c.playerID);
    if (!player) {
        c.send(ServerMessage::Error{ServerTexts::signInFirst});
        return;
    }
    // Play comes before the account check, so players who only said hello can use it. True means
    // the message was dealt with there.
    if (handlePlay(c, *player, message))
        return;
    // Everything below needs an account; a request with a failure message of its own gets that.
    if (!player->hasAccount()) {
        refuseWithoutAccount(c, message);
        return;
    }
    if (const auto* analyze = message.as<ClientMessage::Analyze>()) {
        this->analyze(c, *analyze);
        return;
    }
    if (const auto* stop = message.as<ClientMessage::StopAnalysis>()) {
        stopAnalysis(c, stop->id);
        return;
    }
    if (!handleAccount(c, *player, message))
        handleSocial(c, *player, message);
}

// Picks the failure message of the feature that was asked for, so a friend request is answered
// with FriendFailed. Kinds without one, such as Analyze or SetCountry, get the general Error.
void GameServer::refuseWithoutAccount(ClientConnection& c, const ClientMessage& message)
{
    const QString& signIn = ServerTexts::signInFirst;
    if (message.as<ClientMessage::FindUser>() || message.as<ClientMessage::FriendsList>()
        || message.as<ClientMessage::SendFriendRequest>() || message.as<ClientMessage::RespondFriendRequest>()
        || message.as<ClientMessage::CancelFriendRequest>() || message.as<ClientMessage::RemoveFriend>())
        c.send(ServerMessage::FriendFailed{signIn});
    else if (message.as<ClientMessage::SetUsername>())
        c.send(ServerMessage::UsernameFailed{signIn});
    else if (message.as<ClientMessage::UpdateProfile>())
        c.send(ServerMessage::ProfileFailed{signIn});
    else if (message.as<ClientMessage::FeedbackOpen>() || message.as<ClientMessage::SendFeedback>()
             || message.as<ClientMessage::FeedbackInbox>() || message.as<ClientMessage::FeedbackOpenThread>()
             || message.as<ClientMessage::ReplyFeedback>() || message.as<ClientMessage::DeleteFeedbackThread>())
        c.send(ServerMessage::FeedbackFailed{signIn});
    else if (message.as<ClientMessage::ReportPlayer>() || message.as<ClientMessage::BlockPlayer>()
             || message.as<ClientMessage::UnblockPlayer>() || message.as<ClientMessage::BlockedList>())
        c.send(ServerMessage::ModerationFailed{signIn});
    else
        c.send(ServerMessage::Error{ServerTexts::signInFirst});
}

QList<ClientConnection*> GameServer::connectionsOf(const QString& playerID) const
{
    QList<ClientConnection*> result;
    // Connections that have not greeted yet all hold an empty playerID, so without this check an
    // empty id would match each of them.
    if (playerID.isEmpty())
        return result;
    for (auto* c : m_connections) {
        if (c->playerID == playerID && c->isOpen())
            result.append(c);
    }
    return result;
}

void GameServer::sendToPlayer(const QString& playerID, const ServerMessage& message)
{
    // connectionsOf returns a list of its own. A send can drop the socket and bring onClosed to
    // change m_connections, which leaves this loop undisturbed.
    for (auto* c : connectionsOf(playerID))
        c->send(message);
}

// Real time in seconds with a fraction, 1500 ms being 1.5. It does not follow the injected clock,
// so moving that clock leaves it unchanged.
double GameServer::wallSeconds() const
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace tolvera
