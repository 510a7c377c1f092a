#pragma once

#include "common/desktop_portal.h"
#include "common/settings.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace tolvera {

// The player's choice of light, dark or the desktop's colour scheme.
enum class AppearanceMode { system, light, dark };

inline constexpr std::array<AppearanceMode, 3> allAppearanceModes{AppearanceMode::system, AppearanceMode::light,
                                                                 AppearanceMode::dark};
inline const QString appearanceStorageKey = QStringLiteral("app_appearance");

[[nodiscard]] QString rawValue(AppearanceMode mode);
// Exact, case-sensitive match of "system", "light" or "dark".
[[nodiscard]] std::optional<AppearanceMode> appearanceModeFromRaw(const QString& raw);
// The Uzbek source text of the mode's title, for the localiser.
[[nodiscard]] const char* titleSource(AppearanceMode mode);
[[nodiscard]] QString systemImage(AppearanceMode mode);

// The stored mode; anything but the three raw texts reads as system and is left as it is.
[[nodiscard]] AppearanceMode storedAppearance(const Settings& settings);
void storeAppearance(Settings& settings, AppearanceMode mode);

// Whether a window draws dark: the mode, and for system the desktop's scheme (light when unknown).
[[nodiscard]] bool drawsDark(AppearanceMode mode, std::optional<bool> desktopPrefersDark);


} // namespace tolvera
