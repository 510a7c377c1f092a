/*
 * Accepts WebSocket connections on loopback, records the text frames of each one, and lets a test
 * read them decoded and answer by hand. Frames and sockets arrive only while the event loop runs,
 * so the reading calls wait through settle or qWait. Reading, sending and dropping act on the
 * newest socket; after a reconnect, frames left on an older one are out of reach.
 */
#include "scripted_server.h"

#include "protocol/wire.h"

#include <QHostAddress>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

namespace tolvera::test {

ScriptedServer::ScriptedServer() : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
{
    // Port 0 lets the system pick a free port, which is read back for url().
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = m_server.nextPendingConnection()) {
            auto connection = std::make_unique<Connection>();
            connection->socket = socket;
            socket->setParent(this);
            // The pointer stays valid as the vector grows, because the vector moves the owning
            // pointers and not the Connection objects.
            Connection* raw = connection.get();
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [raw](const QString& text) { raw->frames.push_back(text.toUtf8()); });
            m_sockets.push_back(std::move(connection));
        }
    });
}

ScriptedServer::~ScriptedServer() = default;

QUrl ScriptedServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_port));
}

bool ScriptedServer::waitForConnection(int count)
{
    // A negative count means one more than now, so a socket accepted before the call does not
    // satisfy it.
    const int wanted = count < 0 ? connectionCount() + 1 : count;
    return settle([&] { return connectionCount() >= wanted; });
}

std::optional<ClientMessage> ScriptedServer::next(int timeoutMs)
{
    if (m_sockets.empty() && !settle([&] { return !m_sockets.empty(); }, timeoutMs))
        return std::nullopt;
    // Chosen before the second wait: a socket that connects meanwhile is not switched to.
    Connection& c = *m_sockets.back();
    if (!settle([&] { return !c.frames.empty(); }, timeoutMs))
        return std::nullopt;
    const QByteArray frame = c.frames.front();
    c.frames.pop_front();
    auto message = Wire::decode<ClientMessage>(frame);
    if (!message)
        ADD_FAILURE() << "the client sent a frame that does not decode";
    return message;
}

QList<ClientMessage> ScriptedServer::pending(int expected)
{
    if (expected > 0 && !settle([&] { return !m_sockets.empty() && int(m_sockets.back()->frames.size()) >= expected; }))
        ADD_FAILURE() << "fewer than " << expected << " messages came";
    // Runs after the expected number has come, so a surplus message is caught too.
    QTest::qWait(100);
    QList<ClientMessage> messages;
    if (m_sockets.empty())
        return messages;
    for (const QByteArray& frame : std::exchange(m_sockets.back()->frames, {}))
        if (auto message = Wire::decode<ClientMessage>(frame))
            messages.append(*message);
    return messages;
}

void ScriptedServer::skipPending()
{
    (void)pending();
}

void ScriptedServer::send(const ServerMessage& message)
{
    const auto bytes = Wire::encode(message);
    ASSERT_TRUE(bytes);
    sendText(*bytes);
}

void ScriptedServer::sendText(const QByteArray& text)
{
    ASSERT_FALSE(m_sockets.empty());
    ASSERT_TRUE(m_sockets.back()->socket);
    m_sockets.back()->socket->sendTextMessage(QString::fromUtf8(text));
}

void ScriptedServer::sendBinary(const QByteArray& bytes)
{
    ASSERT_FALSE(m_sockets.empty());
    ASSERT_TRUE(m_sockets.back()->socket);
    m_sockets.back()->socket->sendBinaryMessage(bytes);
}

void ScriptedServer::drop()
{
    // The entry stays in m_sockets, so connectionCount keeps counting up across reconnects and
    // frames already received remain readable.
    if (!m_sockets.empty() && m_sockets.back()->socket)
        m_sockets.back()->socket->abort();
}

void ScriptedServer::close()
{
    m_server.close();
}

bool settle(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace tolvera::test
