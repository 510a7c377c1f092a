#pragma once

#include "app/social/online_client_controller.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The friends section and its add-friend card: what the page shows follows the client's state,
// each button is one client call, and rows are acted on by their user name, never a display name.
class FriendsPageController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Gate gate READ gate NOTIFY stateChanged)
    Q_PROPERTY(QString connectionFailure READ connectionFailure NOTIFY stateChanged)
    // The connection as every page that needs the server shows it (ConnectionNotice::toMap).
    Q_PROPERTY(QVariantMap connectionNotice READ connectionNotice NOTIFY stateChanged)
    Q_PROPERTY(QVariantList friends READ friends NOTIFY friendsChanged)
    Q_PROPERTY(QVariantList outgoing READ outgoing NOTIFY friendsChanged)
    Q_PROPERTY(bool hasIncoming READ hasIncoming NOTIFY friendsChanged)
    Q_PROPERTY(QString friendsSummary READ friendsSummary NOTIFY friendsChanged)
    Q_PROPERTY(bool hasBlocked READ hasBlocked NOTIFY blockedChanged)
    Q_PROPERTY(QString ownUsernameLine READ ownUsernameLine NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool canSearch READ canSearch NOTIFY searchChanged)
    Q_PROPERTY(bool isFinding READ isFinding NOTIFY searchChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY searchChanged)
    Q_PROPERTY(QVariantMap found READ found NOTIFY searchChanged)
    Q_PROPERTY(QString foundRelation READ foundRelation NOTIFY searchChanged)
    Q_PROPERTY(QString foundNote READ foundNote NOTIFY searchChanged)
    Q_PROPERTY(QString removingUsername READ removingUsername NOTIFY removingChanged)
    Q_PROPERTY(QString removeButtonTitle READ removeButtonTitle NOTIFY removingChanged)
    Q_PROPERTY(QVariantMap inviting READ inviting NOTIFY invitingChanged)
    Q_PROPERTY(bool pickingUsername READ pickingUsername WRITE setPickingUsername NOTIFY pickingUsernameChanged)

public:
    enum class Gate { connecting, connectionFailed, signIn, guest, chooseUsername, content };
    Q_ENUM(Gate)

    explicit FriendsPageController(QObject* parent = nullptr);

    [[nodiscard]] Gate gate() const;
    // The connection's failure text, shown as it came; empty unless it failed or is being retried.
    [[nodiscard]] QString connectionFailure() const;
    [[nodiscard]] QVariantMap connectionNotice() const;
    [[nodiscard]] QVariantList friends() const;
    [[nodiscard]] QVariantList outgoing() const;
    [[nodiscard]] bool hasIncoming() const { return m_client && !m_client->friends().incoming.isEmpty(); }
    [[nodiscard]] QString friendsSummary() const;
    [[nodiscard]] bool hasBlocked() const { return m_client && !m_client->blockedPlayers().isEmpty(); }
    [[nodiscard]] QString ownUsernameLine() const;
    [[nodiscard]] const QString& query() const { return m_query; }
    void setQuery(const QString& text);
    [[nodiscard]] bool canSearch() const;
    [[nodiscard]] bool isFinding() const { return m_client && m_client->isFindingUser(); }
    [[nodiscard]] QString errorText() const;
    // The found player's row; empty when there is none.
    [[nodiscard]] QVariantMap found() const;
    // "none", "friends", "requestSent", "requestReceived"; empty without a found player.
    [[nodiscard]] QString foundRelation() const;
    [[nodiscard]] QString foundNote() const;
    [[nodiscard]] const QString& removingUsername() const { return m_removing; }
    [[nodiscard]] QString removeButtonTitle() const;
    // The friend being invited (a friend row); empty while no invitation is being chosen.
    [[nodiscard]] const QVariantMap& inviting() const { return m_inviting; }
    [[nodiscard]] bool pickingUsername() const { return m_pickingUsername; }
    void setPickingUsername(bool value);

    Q_INVOKABLE void refresh();
    // "Qayta urinish": a new attempt now, then the lists.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void search();
    Q_INVOKABLE void sendRequestToFound();
    Q_INVOKABLE void cancelRequestToFound();
    Q_INVOKABLE void answerFound(bool accept);
    Q_INVOKABLE void cancelRequest(const QString& username);
    Q_INVOKABLE void askRemove(const QString& username);
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();
    Q_INVOKABLE void startInvite(const QString& username);
    Q_INVOKABLE void sendInvite(qint64 baseMs, qint64 incrementMs);
    Q_INVOKABLE void cancelInvite();
    // "Do'st bilan o'ynash": straight to the Play section's friend route.
    Q_INVOKABLE void playWithFriend() { emit playWithFriendRequested(); }
    Q_INVOKABLE void signIn() { emit signInRequested(); }

signals:
    void stateChanged();
    void friendsChanged();
    void blockedChanged();
    void queryChanged();
    void searchChanged();
    void removingChanged();
    void invitingChanged();
    void pickingUsernameChanged();
    // Leave for the Play section's friend route: after an invitation, or straight from the list.
    void playWithFriendRequested();
    void signInRequested();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;

private:
    void accountChanged();
    [[nodiscard]] const FriendInfo* friendNamed(const QString& username) const;
    [[nodiscard]] std::optional<QString> accountUsername() const;

    QString m_query;
    QString m_localError;
    QString m_removing;
    QVariantMap m_inviting;
    bool m_pickingUsername = false;
    std::optional<QString> m_seenUsername;
};

} // namespace tolvera
