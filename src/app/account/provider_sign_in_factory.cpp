/*
 * Lends its own browser and the app's clock to each attempt, so it has to outlive them; Google
 * also gets the network manager, and anything but Google becomes Telegram.
 */
#include "app/account/provider_sign_in_factory.h"

#include "app/account/google_sign_in.h"
#include "app/account/telegram_sign_in.h"

namespace tolvera {

ProviderSignInFactory::ProviderSignInFactory(Clock& clock) : m_clock(clock)
{
}

ProviderSignIn* ProviderSignInFactory::create(SignInProvider provider, QObject* parent)
{
    if (provider == SignInProvider::google)
        return new GoogleSignIn(GoogleSignInSettings::fromBuild(), m_browser, m_network, m_clock, parent);
    return new TelegramSignIn(TelegramSignInSettings::fromBuild(), m_browser, m_clock, parent);
}

} // namespace tolvera
