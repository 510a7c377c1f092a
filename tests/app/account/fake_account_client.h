/*
 * An account client without a server, for tests of the code that uses one. Tests set the public
 * fields, which the overridden getters return, and later read back the logged calls and the last
 * arguments. Starting or cancelling a sign-in and starting or finishing a save change the state
 * and emit stateChanged(); the other operations only add a line to the log. Nothing completes by
 * itself, so a test decides when a save ends by calling finishSave().
 */
#pragma once

#include "app/account/account_client.h"

#include <QStringList>

namespace tolvera::test {

// Records every operation as a line and holds the state a test sets.
class FakeAccountClient final : public AccountClient {
public:
    // Writing these fields directly emits nothing; a test that needs its listeners to notice must
    // emit stateChanged() itself.
    std::optional<AccountInfo> accountValue;
    bool connected = false;
    bool signingIn = false;
    std::optional<QString> authErrorValue;
    bool savedSignIn = false;
    bool savingProfile = false;
    std::optional<QString> profileErrorValue;
    QStringList calls;
    std::optional<AuthRequest> lastRequest;
    // Empty both before the first sign-in and after one that passed no name; lastRequest tells the
    // two apart.
    std::optional<QString> lastName;
    // Both are replaced on every updateProfile(), so an empty value after a save means that field
    // was not passed.
    std::optional<QString> sentDisplayName;
    std::optional<QString> sentAvatar;

    std::optional<AccountInfo> account() const override { return accountValue; }
    bool isConnected() const override { return connected; }
    bool isSigningIn() const override { return signingIn; }
    std::optional<QString> authError() const override { return authErrorValue; }
    bool hasSavedSignIn() const override { return savedSignIn; }
    bool isSavingProfile() const override { return savingProfile; }
    std::optional<QString> profileError() const override { return profileErrorValue; }

    void configure(const QUrl& server, const QString& playerName) override
    {
        calls << u"configure %1 %2"_qs.arg(server.toString(), playerName);
    }
    void signIn(const AuthRequest& request, const std::optional<QString>& playerName) override
    {
        calls << u"signIn"_qs;
        lastRequest = request;
        lastName = playerName;
        // The old error goes before the signal, so a listener sees a running attempt without the
        // last one's failure. signingIn then stays true until cancelSignIn() or the test clears
        // it.
        authErrorValue.reset();
        signingIn = true;
        emit stateChanged();
    }
    void signInAsGuest(const QString& playerName) override { calls << u"guest "_qs + playerName; }
    void cancelSignIn() override
    {
        calls << u"cancelSignIn"_qs;
        signingIn = false;
        emit stateChanged();
    }
    // From here to setCountry() only the call is logged; account and connection stay as the test
    // set them.
    void disconnect() override { calls << u"disconnect"_qs; }
    void signOut() override { calls << u"signOut"_qs; }
    void deleteAccount() override { calls << u"deleteAccount"_qs; }
    void setCountry(const QString& code) override { calls << u"setCountry "_qs + code; }
    void updateProfile(const std::optional<QString>& displayName, const std::optional<QString>& avatar) override
    {
        calls << u"updateProfile"_qs;
        sentDisplayName = displayName;
        sentAvatar = avatar;
        profileErrorValue.reset();
        savingProfile = true;
        emit stateChanged();
    }

    // As the online client does it: the flag is announced cleared before a refusal's error is set.
    void finishSave(std::optional<QString> error)
    {
        savingProfile = false;
        emit stateChanged();
        // Between the two signals a listener sees a finished save with no error, just as after a
        // success, and learns of the refusal only from the second. Code that closes a form on the
        // first signal shows up here.
        profileErrorValue = std::move(error);
        emit stateChanged();
    }
};

} // namespace tolvera::test
