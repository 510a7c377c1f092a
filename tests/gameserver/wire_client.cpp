/*
 * Connects to a server on the local machine, sorts incoming text frames into decoded messages and
 * a count of unreadable ones, and waits with the event loop running.
 */
#include "wire_client.h"

#include "protocol/wire.h"

#include <QTest>
#include <QUrl>

namespace tolvera::test {

WireClient::WireClient(quint16 port, QObject* parent) : QObject(parent)
{
    m_socket.setMaxAllowedIncomingMessageSize(quint64(Wire::maxFrameBytes));
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        ++m_frames;
        if (auto message = Wire::decode<ServerMessage>(text.toUtf8()))
            m_unread.append(std::move(*message));
        else
            ++m_unreadable;
    });
    m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    // Gives up after 30 seconds without an error, so isConnected() tells whether it worked.
    waitUntil([this] { return isConnected(); }, 30000);
}

void WireClient::send(const ClientMessage& message)
{
    m_socket.sendTextMessage(QString::fromUtf8(*Wire::encode(message)));
}

bool WireClient::waitDisconnected(int milliseconds)
{
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, milliseconds);
}

void WireClient::listenQuietly(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool WireClient::waitUntil(const std::function<bool()>& done, int milliseconds)
{
    // Keeps handling events while it waits; otherwise no frame could arrive and fill m_unread.
    return QTest::qWaitFor(done, milliseconds);
}

} // namespace tolvera::test
