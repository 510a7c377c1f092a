#pragma once

#include "online/online_client.h"

#include <QObject>
#include <QPointer>

namespace tolvera {

// What every social controller shares: the one online client it reads. Setting another drops
// every connection to the old one; the subclass connects to the new one and then says what
// changed with it.
class OnlineClientController : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvera::OnlineClient* client READ client WRITE setClient NOTIFY clientChanged REQUIRED)

public:
    using QObject::QObject;

    [[nodiscard]] OnlineClient* client() const { return m_client; }
    void setClient(OnlineClient* client);

signals:
    void clientChanged();

protected:
    // Connects to what the subclass follows of the new client.
    virtual void attach(OnlineClient& client) { Q_UNUSED(client) }
    // After every change of client, to none too: announce what depends on it.
    virtual void clientReplaced() {}

    QPointer<OnlineClient> m_client;
};

} // namespace tolvera
