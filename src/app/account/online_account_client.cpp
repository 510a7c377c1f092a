/*
 * Forwards the account screens' calls to one OnlineClient and folds its separate change signals
 * into stateChanged(). Apart from the watched keychain store it keeps no state of its own, so
 * getters always answer with the client's current values. stateChanged() says nothing about what
 * changed, and receivers read the getters again. The client is held by reference and must outlive
 * this object.
 */
#include "app/account/online_account_client.h"

#include "online/credential_store.h"
#include "online/online_client.h"

namespace tolvera {

OnlineAccountClient::OnlineAccountClient(OnlineClient& client, QObject* parent)
    : AccountClient(parent), m_client(client)
{
    // The braced list needs a single element type, so a signal added here must have the same
    // signature as the others; one of another shape takes its own connect().
    for (auto changed : {&OnlineClient::accountChanged, &OnlineClient::connectionChanged,
                         &OnlineClient::isSigningInChanged, &OnlineClient::authErrorChanged,
                         &OnlineClient::isSavingProfileChanged, &OnlineClient::profileErrorChanged})
        connect(&m_client, changed, this, &AccountClient::stateChanged);
}

std::optional<AccountInfo> OnlineAccountClient::account() const
{
    return m_client.account();
}

bool OnlineAccountClient::isConnected() const
{
    return m_client.isConnected();
}

bool OnlineAccountClient::isSigningIn() const
{
    return m_client.isSigningIn();
}

std::optional<QString> OnlineAccountClient::authError() const
{
    return m_client.authError();
}

bool OnlineAccountClient::hasSavedSignIn() const
{
    return m_client.hasSavedSignIn();
}

bool OnlineAccountClient::isSavingProfile() const
{
    return m_client.isSavingProfile();
}

std::optional<QString> OnlineAccountClient::profileError() const
{
    return m_client.profileError();
}

// Empty when no store is watched, and also once the watched store has been destroyed, since the
// QPointer then turns null.
QString OnlineAccountClient::keychainFailure() const
{
    return m_keychain ? m_keychain->failure() : QString();
}

void OnlineAccountClient::watchKeychain(KeychainCredentialStore& keychain)
{
    m_keychain = &keychain;
    connect(&keychain, &KeychainCredentialStore::failureChanged, this, &AccountClient::stateChanged);
}

void OnlineAccountClient::configure(const QUrl& server, const QString& playerName)
{
    m_client.configure(server, playerName);
}

void OnlineAccountClient::signIn(const AuthRequest& request, const std::optional<QString>& playerName)
{
    m_client.signIn(request, playerName);
}

void OnlineAccountClient::signInAsGuest(const QString& playerName)
{
    m_client.signInAsGuest(playerName);
}

void OnlineAccountClient::cancelSignIn()
{
    // The client's disconnect drops the pending credentials and ends the sign-in with the socket.
    m_client.disconnect();
}

// This name hides QObject::disconnect inside the class; code here that wants to drop a signal
// connection must write QObject::disconnect.
void OnlineAccountClient::disconnect()
{
    m_client.disconnect();
}

void OnlineAccountClient::signOut()
{
    m_client.signOut();
    // Forgetting the stored sign-in changes what the card shows without any other notification.
    emit stateChanged();
}

void OnlineAccountClient::deleteAccount()
{
    m_client.deleteAccount();
}

void OnlineAccountClient::setCountry(const QString& code)
{
    m_client.setCountry(code);
}

void OnlineAccountClient::updateProfile(const std::optional<QString>& displayName, const std::optional<QString>& avatar)
{
    m_client.updateProfile(displayName, avatar);
}

} // namespace tolvera

#include "moc_online_account_client.cpp"
