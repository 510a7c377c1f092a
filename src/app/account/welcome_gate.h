#pragma once

#include <QString>

#include <optional>

namespace tolvera {

class Settings;

// Whether the app shell lays the welcome gate over everything, and in which form.
struct WelcomeGate {
    enum class Mode { welcome, registration };

    static constexpr auto guestChosenKey = "tolvera.guestChosen";

    WelcomeGate() = delete;

    // No gate while signed in; the register form while asked for; no gate once a guest choice or a
    // sign-in token is stored; else the welcome form.
    [[nodiscard]] static std::optional<Mode> mode(bool signedIn, bool registerRequested, bool guestChosen,
                                                  bool hasSavedSignIn);
    [[nodiscard]] static bool guestChosen(const Settings& settings);
    // The gate's guest button: remembered, nothing is sent to the server.
    static void chooseGuest(Settings& settings);
};

} // namespace tolvera
