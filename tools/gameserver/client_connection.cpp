/*
 * Wraps one web socket, turning its frames into decoded messages and server messages into frames.
 * Incoming text or binary ends in received or unreadable. Outgoing messages pass through sendRaw,
 * which applies the fault modes and may queue the text behind one timer, and then through write,
 * which alone sends on the socket and counts the frames.
 */
#include "client_connection.h"

#include "protocol/wire.h"

#include <QWebSocket>

namespace tolvera {

ClientConnection::ClientConnection(QWebSocket* socket, Clock& clock, const ServerFaults& faults, QObject* parent)
    : QObject(parent), m_socket(socket), m_clock(clock), m_faults(faults)
{
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(quint64(Wire::maxFrameBytes));
    m_delayTimer = m_clock.createTimer(this);
    m_delayTimer->setSingleShot(true);
    connect(m_delayTimer, &ClockTimer::timeout, this, &ClientConnection::flushDue);
    m_clock.singleShot(helloTimeout, this, [this] {
        if (!m_greeted && isOpen())
            m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, &ClientConnection::onText);
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray& bytes) { onText(QString::fromUtf8(bytes)); });
    connect(socket, &QWebSocket::disconnected, this, [this] {
        if (!m_closedEmitted) {
            m_closedEmitted = true;
            emit closed();
        }
    });
}

ClientConnection::~ClientConnection() = default;

bool ClientConnection::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ClientConnection::onText(const QString& text)
{
    const auto message = Wire::decode<ClientMessage>(text.toUtf8());
    if (message)
        emit received(*message);
    else
        emit unreadable();
}

void ClientConnection::send(const ServerMessage& message)
{
    const auto bytes = Wire::encode(message);
    if (bytes)
        sendRaw(QString::fromUtf8(*bytes));
}

void ClientConnection::sendRaw(const QString& text)
{
    if (m_faults.silent || !isOpen())
        return;
    // The flag is set before the fault frames go out, because they pass through sendRaw again and
    // would otherwise recurse without end.
    if (!m_firstAnswerSent) {
        m_firstAnswerSent = true;
        if (m_faults.malformedBeforeWelcome)
            sendRaw(QStringLiteral("{\"welcome\":"));
        if (m_faults.oversizedBeforeWelcome)
            sendRaw(QStringLiteral("{\"error\":{\"message\":\"%1\"}}")
                        .arg(QString(Wire::maxFrameBytes, QLatin1Char('x'))));
    }
    // A frame also queues when the delay is back at zero but older ones still wait: after a switch
    // from 500 ms to 0 it stays behind them.
    if (m_faults.delay > Millis(0) || !m_delayed.empty()) {
        const bool idle = m_delayed.empty();
        m_delayed.emplace_back(m_clock.now() + m_faults.delay, text);
        // Only a frame that finds the queue empty starts the timer; flushDue rearms it for the
        // rest.
        if (idle)
            m_delayTimer->start(std::max(m_faults.delay, Millis(0)));
        return;
    }
    write(text);
}

void ClientConnection::flushDue()
{
    // One timer for the queue keeps the answers in order.
    while (!m_delayed.empty() && m_delayed.front().first <= m_clock.now()) {
        const QString text = std::move(m_delayed.front().second);
        m_delayed.pop_front();
        write(text);
    }
    if (!m_delayed.empty())
        m_delayTimer->start(m_delayed.front().first - m_clock.now());
}

void ClientConnection::write(const QString& text)
{
    if (!isOpen())
        return;
    m_socket->sendTextMessage(text);
    ++m_sentFrames;
    // A limit of 3 sends the third frame, flushes it and then aborts. Abort discards unsent data,
    // so the flush has to come first.
    if (m_faults.dropAfterFrames && m_sentFrames >= *m_faults.dropAfterFrames) {
        m_socket->flush();
        m_socket->abort();
    }
}

} // namespace tolvera
