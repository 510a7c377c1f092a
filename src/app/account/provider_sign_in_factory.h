#pragma once

#include "app/account/browser_launcher.h"
#include "app/account/provider_sign_in.h"

#include <QNetworkAccessManager>

namespace tolvera {

class Clock;

// Makes the program's provider attempts: the build's settings, the desktop browser, one network
// manager for the token exchanges and the app's clock. The app shell owns one and hands its
// create() to the sign-in panels.
class ProviderSignInFactory {
public:
    explicit ProviderSignInFactory(Clock& clock);

    [[nodiscard]] ProviderSignIn* create(SignInProvider provider, QObject* parent);

private:
    Clock& m_clock;
    DesktopBrowserLauncher m_browser;
    QNetworkAccessManager m_network;
};

} // namespace tolvera
