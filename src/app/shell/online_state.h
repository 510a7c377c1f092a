#pragma once

#include "app/engineservice/engine_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// What the shell reads of the online connection, as plain properties, and the answers it gives.
// The online client fills it and listens to its requests; until then it stays signed out.
class OnlineState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasAccount MEMBER m_hasAccount NOTIFY changed)
    // "apple", "google", "telegram", "email" or "guest".
    Q_PROPERTY(QString accountMethod MEMBER m_accountMethod NOTIFY changed)
    Q_PROPERTY(QString accountCountry MEMBER m_accountCountry NOTIFY changed)
    Q_PROPERTY(QString accountUsername MEMBER m_accountUsername NOTIFY changed)
    // Trimmed; empty when signed out.
    Q_PROPERTY(QString accountDisplayName MEMBER m_accountDisplayName NOTIFY changed)
    // The account's picture as base64, and the sidebar card's player {name, flag, tint, initials}.
    Q_PROPERTY(QString accountAvatar MEMBER m_accountAvatar NOTIFY changed)
    Q_PROPERTY(QVariantMap localPlayer MEMBER m_localPlayer NOTIFY changed)
    Q_PROPERTY(bool hasSavedSignIn MEMBER m_hasSavedSignIn NOTIFY changed)
    // A match is held (running or finished); matchRunning while it has no result.
    Q_PROPERTY(bool hasMatch MEMBER m_hasMatch NOTIFY changed)
    Q_PROPERTY(bool matchRunning MEMBER m_matchRunning NOTIFY changed)
    // {code, fromName, baseMs, incrementMs}, or undefined.
    Q_PROPERTY(QVariant incomingInvite MEMBER m_incomingInvite NOTIFY changed)
    // [{username, displayName}] in the server's order.
    Q_PROPERTY(QVariantList incomingFriendRequests MEMBER m_incomingFriendRequests NOTIFY changed)
    Q_PROPERTY(QString declinedBy MEMBER m_declinedBy NOTIFY changed)
    Q_PROPERTY(int feedbackUnread MEMBER m_feedbackUnread NOTIFY changed)
    // The league tier of the account ("pawn" ... "king"), pawn without league data.
    Q_PROPERTY(QString leagueTier MEMBER m_leagueTier NOTIFY changed)
    // An error of the last account request (a country change the server refused), shown in place.
    Q_PROPERTY(QString accountError MEMBER m_accountError NOTIFY changed)

public:
    using QObject::QObject;

    // The player's answers; each clears what it answers and tells the client.
    Q_INVOKABLE void acceptInvite();
    Q_INVOKABLE void declineInvite();
    Q_INVOKABLE void respondToFriendRequest(const QString& username, bool accept);
    Q_INVOKABLE void setCountry(const QString& code);
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void clearDeclinedBy();

signals:
    void changed();
    void inviteAccepted(const QString& code);
    void inviteDeclined(const QString& code);
    void friendRequestAnswered(const QString& username, bool accept);
    void countryChosen(const QString& code);
    void signOutRequested();

private:
    bool m_hasAccount = false;
    QString m_accountMethod;
    QString m_accountCountry;
    QString m_accountUsername;
    QString m_accountDisplayName;
    QString m_accountAvatar;
    QVariantMap m_localPlayer;
    bool m_hasSavedSignIn = false;
    bool m_hasMatch = false;
    bool m_matchRunning = false;
    QVariant m_incomingInvite;
    QVariantList m_incomingFriendRequests;
    QString m_declinedBy;
    int m_feedbackUnread = 0;
    QString m_leagueTier = QStringLiteral("pawn");
    QString m_accountError;
};

// The engine status line's input, following the engine service: "idle", "starting", "ready" (with
// the engine's name) or "unavailable".
class EngineState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::EngineService* service READ service WRITE setService NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] EngineService* service() const { return m_service; }
    void setService(EngineService* service);
    [[nodiscard]] QString status() const;
    [[nodiscard]] QString name() const;

signals:
    void changed();

private:
    QPointer<EngineService> m_service;
};

} // namespace tolvera
