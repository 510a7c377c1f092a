#pragma once

#include "app/account/provider_sign_in.h"
#include "app/account/provider_settings.h"
#include "app/account/sign_in_failure.h"
#include "common/clock.h"
#include "protocol/account_info.h"

#include <QMap>
#include <QObject>

#include <variant>

namespace tolvera {

class BrowserLauncher;
class LoopbackRedirectListener;

// One Telegram sign-in attempt. The configured login page (https only) opens in the system browser
// with "redirect_uri" (a one-shot loopback listener) and "state" (random, of this attempt) added to
// its query; the page sends the browser back there with the same "state" and either "error" or
// "d", the login fields as base64url JSON. A callback without this attempt's state is refused, so
// another local program cannot slip in fields of its own. The fields are handed on unjudged: the
// game server checks them.
class TelegramSignIn : public ProviderSignIn {
    Q_OBJECT
public:
    static constexpr Millis redirectTimeout{10 * 60 * 1000};
    static constexpr qsizetype maxDataLength = 8 * 1024;
    static constexpr qsizetype maxFields = 32;

    TelegramSignIn(TelegramSignInSettings settings, BrowserLauncher& browser, Clock& clock,
                   QObject* parent = nullptr);

    void start() override;
    void cancel() override;
    [[nodiscard]] bool isRunning() const override { return m_running; }
    [[nodiscard]] const QUrl& loginPageUrl() const { return m_pageUrl; }

    using Fields = QMap<QString, QString>;
    // The login page address, or none when unset, not a URL or not https.
    [[nodiscard]] static std::optional<QUrl> loginUrl(const QString& setting);
    [[nodiscard]] static std::variant<Fields, SignInFailure> readCallback(const QUrl& callback, const QString& state);
    // The "d" value: base64url (padding optional) of a JSON object, each member turned into text.
    [[nodiscard]] static std::variant<Fields, SignInFailure> decodeLoginData(const QString& data);

private:
    void redirected(const QUrl& url);
    void finish(std::variant<Fields, SignInFailure> outcome);

    TelegramSignInSettings m_settings;
    BrowserLauncher& m_browser;
    LoopbackRedirectListener* m_listener;
    ClockTimer* m_timer;
    bool m_running = false;
    QString m_state;
    QUrl m_pageUrl;
};

} // namespace tolvera
