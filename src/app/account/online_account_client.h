#pragma once

#include "app/account/account_client.h"

#include <QPointer>

namespace tolvera {

class OnlineClient;
class KeychainCredentialStore;

// The account screens' view of the one OnlineClient: its state and operations under the names the
// screens use, with every relevant change announced as stateChanged().
class OnlineAccountClient final : public AccountClient {
    Q_OBJECT
public:
    explicit OnlineAccountClient(OnlineClient& client, QObject* parent = nullptr);

    [[nodiscard]] std::optional<AccountInfo> account() const override;
    [[nodiscard]] bool isConnected() const override;
    [[nodiscard]] bool isSigningIn() const override;
    [[nodiscard]] std::optional<QString> authError() const override;
    [[nodiscard]] bool hasSavedSignIn() const override;
    [[nodiscard]] bool isSavingProfile() const override;
    [[nodiscard]] std::optional<QString> profileError() const override;
    [[nodiscard]] QString keychainFailure() const override;
    // The store whose failures the account screens show.
    void watchKeychain(KeychainCredentialStore& keychain);

    void configure(const QUrl& server, const QString& playerName) override;
    void signIn(const AuthRequest& request, const std::optional<QString>& playerName) override;
    void signInAsGuest(const QString& playerName) override;
    void cancelSignIn() override;
    void disconnect() override;
    void signOut() override;
    void deleteAccount() override;
    void setCountry(const QString& code) override;
    void updateProfile(const std::optional<QString>& displayName, const std::optional<QString>& avatar) override;

private:
    OnlineClient& m_client;
    QPointer<KeychainCredentialStore> m_keychain;
};

} // namespace tolvera
