#pragma once

#include "protocol/account_info.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tolvera {

// What the account screens need of the online client, named as the client names them. The app
// shell hands in an adapter over the one OnlineClient; tests use a fake. Every operation is
// fire-and-forget: results show as changed state, announced by stateChanged().
class AccountClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] virtual std::optional<AccountInfo> account() const = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
    [[nodiscard]] virtual bool isSigningIn() const = 0;
    // Already localised.
    [[nodiscard]] virtual std::optional<QString> authError() const = 0;
    [[nodiscard]] virtual bool hasSavedSignIn() const = 0;
    [[nodiscard]] virtual bool isSavingProfile() const = 0;
    [[nodiscard]] virtual std::optional<QString> profileError() const = 0;
    // Why the keychain keeps no sign-in across launches; empty while it works. Already localised.
    [[nodiscard]] virtual QString keychainFailure() const { return {}; }

    virtual void configure(const QUrl& server, const QString& playerName) = 0;
    virtual void signIn(const AuthRequest& request, const std::optional<QString>& playerName) = 0;
    virtual void signInAsGuest(const QString& playerName) = 0;
    // Ends a sign-in under way: not signing in any more, the pending credentials dropped. The
    // client's disconnect alone leaves isSigningIn set, which would keep every sign-in button
    // disabled after the panel's back action.
    virtual void cancelSignIn() = 0;
    virtual void disconnect() = 0;
    virtual void signOut() = 0;
    virtual void deleteAccount() = 0;
    virtual void setCountry(const QString& code) = 0;
    virtual void updateProfile(const std::optional<QString>& displayName, const std::optional<QString>& avatar) = 0;

signals:
    void stateChanged();
};

} // namespace tolvera
