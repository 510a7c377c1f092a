#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

class OnlineClient;
class PushRegistrar;

// There is no remote push on Linux: the live connection is the push channel. While the window is
// not active, what a push would have announced (a friend request, a game invitation, a reply to
// the player's feedback) is shown as a desktop notification whose click opens its route.
class LiveNotifications final : public QObject {
    Q_OBJECT
public:
    LiveNotifications(OnlineClient& client, PushRegistrar& registrar, std::function<bool()> windowActive,
                      QObject* parent = nullptr);

private:
    void accountChanged();
    void friendsChanged();
    void inviteChanged();
    void feedbackUnreadChanged();
    void present(const QString& body, const QString& route);

    QPointer<OnlineClient> m_client;
    QPointer<PushRegistrar> m_registrar;
    std::function<bool()> m_windowActive;
    std::optional<QString> m_accountID;
    // What has been seen already; only what goes beyond it is news, and only while the window is
    // not active (an active window shows it on screen).
    QSet<QString> m_knownRequests;
    qint64 m_knownUnread = 0;
    QString m_lastInvite;
};

} // namespace tolvera
