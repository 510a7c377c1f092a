#pragma once

#include "protocol/client_message.h"
#include "protocol/server_message.h"

#include <QList>
#include <QObject>
#include <QWebSocket>

#include <optional>

namespace tolvera::test {

// A raw web-socket client that speaks the wire protocol to the stand-in server and keeps what it hears.
class WireClient : public QObject {
    Q_OBJECT
public:
    // Connects to 127.0.0.1:port and waits until the socket is open.
    explicit WireClient(quint16 port, QObject* parent = nullptr);

    void send(const ClientMessage& message);
    void sendText(const QString& text) { m_socket.sendTextMessage(text); }
    [[nodiscard]] bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool waitDisconnected(int milliseconds = 30000);
    void close() { m_socket.close(); }

    // Waits for the first unread message of kind T (skipping none of the others) and marks it read.
    template <class T>
    std::optional<T> take(int milliseconds = 30000)
    {
        std::optional<T> found;
        waitUntil([&] {
            for (qsizetype i = 0; i < m_unread.size(); ++i) {
                if (const T* m = m_unread[i].as<T>()) {
                    found = *m;
                    m_unread.removeAt(i);
                    return true;
                }
            }
            return false;
        }, milliseconds);
        return found;
    }
    // True when a message of kind T is already waiting; reads nothing.
    template <class T>
    [[nodiscard]] bool holds() const
    {
        return std::any_of(m_unread.cbegin(), m_unread.cend(), [](const ServerMessage& m) { return m.as<T>(); });
    }
    // Lets the event loop run for a while: for checks that nothing arrives meanwhile.
    void listenQuietly(int milliseconds = 100);

    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] int unreadableFrames() const { return m_unreadable; }
    QWebSocket& socket() { return m_socket; }

private:
    bool waitUntil(const std::function<bool()>& done, int milliseconds);

    QWebSocket m_socket;
    QList<ServerMessage> m_unread;
    int m_frames = 0;
    int m_unreadable = 0;
};

} // namespace tolvera::test
