#pragma once

#include "protocol/client_message.h"
#include "protocol/server_message.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocketServer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace tolvera::test {

// A game server the test scripts by hand, on 127.0.0.1 and a free port: it records what each
// socket sent, answers with whatever the test passes, and can drop a socket or stay silent.
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    ScriptedServer();
    ~ScriptedServer() override;

    [[nodiscard]] QUrl url() const;
    // Sockets accepted so far; the newest is the one the other calls act on.
    [[nodiscard]] int connectionCount() const { return int(m_sockets.size()); }
    bool waitForConnection(int count = -1);

    // The next message the current socket sent, waiting for it; none when nothing comes.
    std::optional<ClientMessage> next(int timeoutMs = 30000);
    // Every message of the current socket not yet taken: once at least `expected` have come, after
    // letting the event loop run a little more so that one too many shows as well.
    QList<ClientMessage> pending(int expected = 0);
    // Drops what the current socket sent so far.
    void skipPending();

    void send(const ServerMessage& message);
    void sendText(const QByteArray& text);
    void sendBinary(const QByteArray& bytes);
    // Closes the current socket without a goodbye.
    void drop();
    // Stops accepting sockets (connection attempts are then refused).
    void close();

private:
    struct Connection {
        QPointer<QWebSocket> socket;
        std::deque<QByteArray> frames;
    };
    QWebSocketServer m_server;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<Connection>> m_sockets;
};

// Runs the event loop until the condition holds or the time is up.
bool settle(const std::function<bool()>& condition, int timeoutMs = 30000);

template <class Case>
const Case* as(const std::optional<ClientMessage>& message)
{
    return message ? message->as<Case>() : nullptr;
}

} // namespace tolvera::test
