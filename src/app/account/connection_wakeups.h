#pragma once

#include <QObject>
#include <QPointer>

namespace tolvera {

class OnlineClient;

// Tells the online client when a lost connection is worth trying again at once: the application
// became active, or the network came back (where Qt has a network-information backend).
class ConnectionWakeups final : public QObject {
    Q_OBJECT
public:
    explicit ConnectionWakeups(OnlineClient& client, QObject* parent = nullptr);

    void applicationStateChanged(Qt::ApplicationState state);
    void networkChanged(bool reachable);

private:
    QPointer<OnlineClient> m_client;
    bool m_reachable = true;
};

} // namespace tolvera
