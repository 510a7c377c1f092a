#pragma once

#include "app/social/online_client_controller.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The pop-up menu for one player: friendship state or action, report reasons, block. The player is
// recognised and acted on by the user name's lookup form; the display name only titles things and
// recognises a player whose user name the host does not know.
class PlayerModerationController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString gameID READ gameID WRITE setGameID NOTIFY playerChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY playerChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY playerChanged)
    Q_PROPERTY(Friendship friendship READ friendship NOTIFY friendshipChanged)
    Q_PROPERTY(QString friendshipTitle READ friendshipTitle NOTIFY friendshipChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY playerChanged)
    Q_PROPERTY(QVariantList reportReasons READ reportReasons CONSTANT)
    Q_PROPERTY(bool confirmingBlock READ confirmingBlock NOTIFY confirmingBlockChanged)
    Q_PROPERTY(QString blockTitle READ blockTitle NOTIFY playerChanged)
    Q_PROPERTY(bool friendAlertShown READ friendAlertShown NOTIFY friendAlertChanged)
    Q_PROPERTY(QString friendAlertMessage READ friendAlertMessage NOTIFY friendAlertChanged)

public:
    enum class Friendship { friend_, requestSent, canAccept, canSend };
    Q_ENUM(Friendship)

    explicit PlayerModerationController(QObject* parent = nullptr);
    ~PlayerModerationController() override;

    [[nodiscard]] const QString& gameID() const { return m_gameID; }
    void setGameID(const QString& id);
    [[nodiscard]] const QString& username() const { return m_username; }
    void setUsername(const QString& username);
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);

    [[nodiscard]] bool matches(const FriendInfo& entry) const;
    [[nodiscard]] bool isFriend() const;
    [[nodiscard]] bool hasSentRequest() const;
    [[nodiscard]] bool hasIncomingRequest() const;
    [[nodiscard]] Friendship friendship() const;
    [[nodiscard]] QString friendshipTitle() const;
    [[nodiscard]] QString accessibleName() const;
    // {reason (index), title} in the protocol's order.
    [[nodiscard]] static QVariantList reportReasons();
    [[nodiscard]] bool confirmingBlock() const { return m_confirmingBlock; }
    [[nodiscard]] QString blockTitle() const;
    [[nodiscard]] bool friendAlertShown() const;
    [[nodiscard]] QString friendAlertMessage() const;

    Q_INVOKABLE void acceptFriendRequest();
    Q_INVOKABLE void sendFriendRequest();
    Q_INVOKABLE void report(int reason);
    Q_INVOKABLE void askBlock();
    Q_INVOKABLE void block();
    Q_INVOKABLE void cancelBlock();
    Q_INVOKABLE void dismissFriendAlert();

signals:
    void playerChanged();
    void friendshipChanged();
    void confirmingBlockChanged();
    void friendAlertChanged();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;

private:
    void setFriendNotice(const QString& text);
    // The client's friend error is shown by the menu whose request it answers, then or never: not
    // by the other menus alive (one per friend row), nor by a menu made later (over a game).
    void actedOnFriendship();
    void takeClientError();
    void setConfirmingBlock(bool value);
    [[nodiscard]] bool anyMatches(const QList<FriendInfo>& list) const;
    [[nodiscard]] std::optional<QString> optionalUsername() const;
    [[nodiscard]] std::optional<QString> optionalGameID() const;

    QString m_gameID;
    QString m_username;
    QString m_name;
    bool m_confirmingBlock = false;
    QString m_friendNotice;
    QString m_friendError;
    // This menu's friendship request waits for the server's answer.
    bool m_awaitingAnswer = false;
    Friendship m_friendshipWhenActed = Friendship::canSend;
};

// The alert for the client's moderation notice (report sent, player blocked, failure). It belongs
// to the client, so dismissing it on one screen clears it for all.
class ModerationNoticeController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY noticeChanged)
    Q_PROPERTY(QString title READ title NOTIFY noticeChanged)
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)

public:
    explicit ModerationNoticeController(QObject* parent = nullptr) : OnlineClientController(parent) {}

    [[nodiscard]] bool shown() const { return m_client && m_client->moderationNotice(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;

    Q_INVOKABLE void dismiss();

signals:
    void noticeChanged();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;
};

// The players the account blocked, each with its unblock button.
class BlockedPlayersController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY rowsChanged)

public:
    explicit BlockedPlayersController(QObject* parent = nullptr) : OnlineClientController(parent) {}

    // id, displayName, atName (empty without a user name).
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] QString subtitle() const;

    Q_INVOKABLE void unblock(const QString& id);

signals:
    void rowsChanged();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;
};

} // namespace tolvera
