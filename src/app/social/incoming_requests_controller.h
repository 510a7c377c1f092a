#pragma once

#include "online/online_client.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// Pending incoming friend requests with their accept and reject buttons (friends page and
// notifications page). A request leaves the list only with the server's next snapshot.
class IncomingRequestsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::OnlineClient* client READ client WRITE setClient NOTIFY clientChanged REQUIRED)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY rowsChanged)

public:
    explicit IncomingRequestsController(QObject* parent = nullptr);

    [[nodiscard]] OnlineClient* client() const { return m_client; }
    void setClient(OnlineClient* client);
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool isEmpty() const { return !m_client || m_client->friends().incoming.isEmpty(); }
    [[nodiscard]] QString subtitle() const;

    Q_INVOKABLE void respond(const QString& username, bool accept);

signals:
    void clientChanged();
    void rowsChanged();

private:
    QPointer<OnlineClient> m_client;
};

// The page behind the bell: incoming friend requests, else an empty state.
class NotificationsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::OnlineClient* client READ client WRITE setClient NOTIFY clientChanged REQUIRED)

public:
    explicit NotificationsPageController(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] OnlineClient* client() const { return m_client; }
    void setClient(OnlineClient* client);

    // Each time the page comes on screen.
    Q_INVOKABLE void refresh();

signals:
    void clientChanged();

private:
    QPointer<OnlineClient> m_client;
};

} // namespace tolvera
