/*
 * Decides which welcome form is shown, if any, from four flags, and keeps the guest choice in the
 * settings.
 */
#include "app/account/welcome_gate.h"

#include "common/settings.h"

namespace tolvera {

std::optional<WelcomeGate::Mode> WelcomeGate::mode(bool signedIn, bool registerRequested, bool guestChosen,
                                                   bool hasSavedSignIn)
{
    if (signedIn)
        return std::nullopt;
    // Tested before the stored choices, so a guest who asks to register (registerRequested and
    // guestChosen both true) still gets the registration form.
    if (registerRequested)
        return Mode::registration;
    if (guestChosen || hasSavedSignIn)
        return std::nullopt;
    return Mode::welcome;
}

bool WelcomeGate::guestChosen(const Settings& settings)
{
    return settings.boolean(QString::fromLatin1(guestChosenKey), false);
}

void WelcomeGate::chooseGuest(Settings& settings)
{
    settings.setBoolean(QString::fromLatin1(guestChosenKey), true);
}

} // namespace tolvera
