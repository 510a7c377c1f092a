#pragma once

#include "app/social/online_client_controller.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The feedback section: a player's one conversation with the administrator, or the administrator's
// inbox and the conversation opened from it. It keeps no copy of any conversation; what it shows
// is the client's state and every action is one client call.
class FeedbackPageController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Content content READ content NOTIFY stateChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY stateChanged)
    Q_PROPERTY(bool isConversationOpen READ isConversationOpen NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(QString headerSymbol READ headerSymbol NOTIFY stateChanged)
    Q_PROPERTY(bool showsDelete READ showsDelete NOTIFY stateChanged)
    Q_PROPERTY(bool peerTypingShown READ peerTypingShown NOTIFY stateChanged)
    Q_PROPERTY(QString typingText READ typingText NOTIFY stateChanged)
    Q_PROPERTY(QString bannerError READ bannerError NOTIFY stateChanged)
    // The connection as every page that needs the server shows it (ConnectionNotice::toMap).
    Q_PROPERTY(QVariantMap connectionNotice READ connectionNotice NOTIFY stateChanged)
    Q_PROPERTY(QVariantList inboxRows READ inboxRows NOTIFY inboxChanged)
    Q_PROPERTY(QString confirmDeleteUserID READ confirmDeleteUserID NOTIFY confirmDeleteChanged)
    Q_PROPERTY(bool isConfirmingDelete READ isConfirmingDelete NOTIFY confirmDeleteChanged)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged)

public:
    enum class Content { banner, inbox, chat };
    Q_ENUM(Content)

    explicit FeedbackPageController(QObject* parent = nullptr);

    [[nodiscard]] Content content() const;
    [[nodiscard]] bool isAdmin() const { return m_client && m_client->isAdmin(); }
    [[nodiscard]] bool isConversationOpen() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString headerSymbol() const;
    [[nodiscard]] bool showsDelete() const { return isAdmin() && isConversationOpen(); }
    [[nodiscard]] bool peerTypingShown() const;
    [[nodiscard]] QString typingText() const;
    // The failed sign-in's text; empty while connecting.
    [[nodiscard]] QString bannerError() const;
    [[nodiscard]] QVariantMap connectionNotice() const;
    // userID, displayName, senderLine, initial, isGuest, timeLabel, preview, unread.
    [[nodiscard]] QVariantList inboxRows() const;
    [[nodiscard]] const QString& confirmDeleteUserID() const { return m_confirmDelete; }
    [[nodiscard]] bool isConfirmingDelete() const { return !m_confirmDelete.isEmpty(); }
    // True while the page is on screen: the notification presenter holds back feedback banners then.
    [[nodiscard]] bool onScreen() const { return m_onScreen; }

    Q_INVOKABLE void didAppear();
    Q_INVOKABLE void didDisappear();
    Q_INVOKABLE void open();
    // "Qayta urinish": a new attempt now with the account or stored sign-in, else a new sign-in.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void send(const QString& text);
    Q_INVOKABLE void reply(const QString& text);
    // The chat's composer changed to a non-empty text.
    Q_INVOKABLE void typed();
    Q_INVOKABLE void openConversation(const QString& userID);
    Q_INVOKABLE void askDelete(const QString& userID);
    Q_INVOKABLE void askDeleteOpenConversation();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();

signals:
    void stateChanged();
    void inboxChanged();
    void confirmDeleteChanged();
    void onScreenChanged();
    void closeRequested();
    // Ask for the notification permission while it is undetermined.
    void notificationPermissionWanted();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;

private:
    void threadChanged();
    void accountChanged();
    void setConfirmDelete(const QString& userID);
    [[nodiscard]] QString accountUserID() const;

    QString m_confirmDelete;
    bool m_onScreen = false;
    QString m_seenUserID;
    // The conversation and newest message an open request was last sent for: a conversation that
    // keeps its unread count must not start a loop of requests.
    QString m_requestedFor;
};

} // namespace tolvera
