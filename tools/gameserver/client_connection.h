#pragma once

#include "common/clock.h"
#include "protocol/client_message.h"
#include "protocol/server_message.h"
#include "server_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <utility>

class QWebSocket;

namespace tolvera {

// One client's socket: decodes its frames, encodes the answers and applies the server's fault modes
// on the way out. Frames and tokens are never logged.
class ClientConnection : public QObject {
    Q_OBJECT
public:
    // A socket that has not said hello (or signed in) by then is closed: it only holds a slot.
    static constexpr std::chrono::milliseconds helloTimeout{30'000};
    // Takes ownership of the socket. The faults are read at every send, so switching them acts at once.
    ClientConnection(QWebSocket* socket, Clock& clock, const ServerFaults& faults, QObject* parent = nullptr);
    ~ClientConnection() override;

    void send(const ServerMessage& message);
    // Raw text frames for the fault modes; they bypass the codec but not the delay and drop rules.
    void sendRaw(const QString& text);

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] bool isGreeted() const { return m_greeted; }
    void setGreeted() { m_greeted = true; }

    // The player this socket speaks for, empty until its handshake; the sign-in token it holds (echoed
    // in the account it is sent, never stored in the clear elsewhere).
    QString playerID;
    QString signInToken;

signals:
    void received(const tolvera::ClientMessage& message);
    void unreadable();
    void closed();

private:
    void onText(const QString& text);
    void write(const QString& text);
    void flushDue();

    QPointer<QWebSocket> m_socket;
    Clock& m_clock;
    const ServerFaults& m_faults;
    bool m_greeted = false;
    bool m_firstAnswerSent = false;
    bool m_closedEmitted = false;
    int m_sentFrames = 0;
    std::deque<std::pair<Millis, QString>> m_delayed;
    ClockTimer* m_delayTimer = nullptr;
};

} // namespace tolvera
