#pragma once

#include "app/social/online_client_controller.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// Pending incoming friend requests with their accept and reject buttons (friends page and
// notifications page). A request leaves the list only with the server's next snapshot.
class IncomingRequestsController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY rowsChanged)

public:
    explicit IncomingRequestsController(QObject* parent = nullptr);

    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool isEmpty() const { return !m_client || m_client->friends().incoming.isEmpty(); }
    [[nodiscard]] QString subtitle() const;

    Q_INVOKABLE void respond(const QString& username, bool accept);

signals:
    void rowsChanged();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;
};

// The page behind the bell: incoming friend requests, else an empty state; and, while the requests
// come from an account, the connection they depend on.
class NotificationsPageController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap connectionNotice READ connectionNotice NOTIFY connectionChanged)

public:
    explicit NotificationsPageController(QObject* parent = nullptr) : OnlineClientController(parent) {}

    // ConnectionNotice::toMap; kind "none" without an account or a stored sign-in.
    [[nodiscard]] QVariantMap connectionNotice() const;

    // Each time the page comes on screen.
    Q_INVOKABLE void refresh();
    // "Qayta urinish": a new attempt now, then the lists.
    Q_INVOKABLE void retry();

signals:
    void connectionChanged();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override { emit connectionChanged(); }
};

} // namespace tolvera
