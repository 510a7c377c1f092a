#pragma once

#include "app/account/provider_sign_in.h"
#include "app/account/provider_settings.h"
#include "app/account/sign_in_failure.h"
#include "common/clock.h"
#include "protocol/account_info.h"

#include <QObject>
#include <QPointer>

#include <variant>

class QNetworkAccessManager;
class QNetworkReply;

namespace tolvera {

class BrowserLauncher;
class LoopbackRedirectListener;

// One Google sign-in attempt: the authorization-code flow with PKCE (S256) in the system browser,
// the code coming back to a loopback redirect, exchanged for the id token at the token endpoint.
// Ends with exactly one of succeeded (an AuthRequest holding only the id token) or failed.
// No value of the attempt (verifier, state, code, token) is logged or stored.
class GoogleSignIn : public ProviderSignIn {
    Q_OBJECT
public:
    static constexpr Millis redirectTimeout{10 * 60 * 1000};
    static constexpr Millis tokenTimeout{60 * 1000};
    static constexpr qint64 maxTokenReplyBytes = 256 * 1024;

    GoogleSignIn(GoogleSignInSettings settings, BrowserLauncher& browser, QNetworkAccessManager& network,
                 Clock& clock, QObject* parent = nullptr);
    ~GoogleSignIn() override;

    void start() override;
    // The user gave up (the panel's back or cancel): ends as cancelled.
    void cancel() override;
    [[nodiscard]] bool isRunning() const override { return m_running; }

    // The authorization page address of this attempt (valid once started).
    [[nodiscard]] const QUrl& authorizationUrl() const { return m_authorizationUrl; }

    // What a callback carries: the code, or the failure; state compared with the attempt's.
    [[nodiscard]] static std::variant<QString, SignInFailure> readCallback(const QUrl& callback, const QString& state);
    // What the token endpoint answered: the id token, or the failure.
    [[nodiscard]] static std::variant<QString, SignInFailure> readTokenReply(const QByteArray& body);
    // The form body, every value percent-encoded ("+" included).
    [[nodiscard]] static QByteArray formBody(const QList<std::pair<QString, QString>>& fields);

private:
    void redirected(const QUrl& url);
    void exchange(const QString& code);
    void tokenReplyFinished();
    void finish(std::variant<QString, SignInFailure> outcome);

    GoogleSignInSettings m_settings;
    BrowserLauncher& m_browser;
    QNetworkAccessManager& m_network;
    LoopbackRedirectListener* m_listener;
    ClockTimer* m_timer;
    QPointer<QNetworkReply> m_reply;
    bool m_running = false;
    QString m_clientId;
    QString m_verifier;
    QString m_state;
    QString m_redirectUri;
    QUrl m_authorizationUrl;
};

} // namespace tolvera
