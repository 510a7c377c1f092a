#pragma once

#include "app/social/feedback_message_rows.h"
#include "app/social/online_client_controller.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// One feedback conversation as bubbles, and its composer. Sending and typing are the page's
// business: the chat only says when they happen.
class FeedbackChatController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool viewerIsAdmin READ viewerIsAdmin WRITE setViewerIsAdmin NOTIFY messagesChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY messagesChanged)
    Q_PROPERTY(QVariantList messages READ messages NOTIFY messagesChanged)
    // The same rows as a model that changes in place.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY messagesChanged)
    Q_PROPERTY(QString lastMessageID READ lastMessageID NOTIFY lastMessageIDChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit FeedbackChatController(QObject* parent = nullptr);
    ~FeedbackChatController() override;

    [[nodiscard]] bool viewerIsAdmin() const { return m_viewerIsAdmin; }
    void setViewerIsAdmin(bool value);
    [[nodiscard]] const QString& draft() const { return m_draft; }
    void setDraft(const QString& text);
    [[nodiscard]] bool canSend() const;
    [[nodiscard]] QString placeholder() const;
    // id, mine, adminBadge, text, timeLabel, unsent (written while offline: never shown as sent),
    // pending (sent, not yet confirmed by the server).
    [[nodiscard]] QVariantList messages() const;
    [[nodiscard]] QAbstractItemModel* rows() { return &m_rows; }
    [[nodiscard]] bool isEmpty() const;
    // The list scrolls to a new last message; empty when there is none.
    [[nodiscard]] const QString& lastMessageID() const { return m_lastMessageID; }
    [[nodiscard]] QString errorText() const;

    Q_INVOKABLE void submit();

    // The send limit in user-perceived characters.
    [[nodiscard]] static bool canSendText(const QString& text);

signals:
    void draftChanged();
    void messagesChanged();
    void lastMessageIDChanged();
    void errorTextChanged();
    void typing();
    void sendRequested(const QString& text);

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;

private:
    void threadChanged();
    // The conversation shown: the open one, else the player's own.
    [[nodiscard]] QString conversation() const;
    // Takes up the stored draft of the conversation shown, when that is another one or the store
    // changed under it (the client put back a text it could not send).
    void loadDraft();

    bool m_viewerIsAdmin = false;
    QString m_draft;
    QString m_draftConversation;
    QString m_lastMessageID;
    FeedbackMessageRows m_rows;
};

} // namespace tolvera
