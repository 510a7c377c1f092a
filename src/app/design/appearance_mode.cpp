/*
 * Translates an appearance mode to and from its stored text, gives its title and icon name, and
 * decides whether it draws dark. Reading and writing the setting share the spellings in rawValue,
 * so a changed spelling there makes modes stored earlier read as system.
 */
#include "app/design/appearance_mode.h"

#include <QDBusVariant>

namespace tolvera {

QString rawValue(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light: return QStringLiteral("light");
    case AppearanceMode::dark: return QStringLiteral("dark");
    case AppearanceMode::system: break;
    }
    return QStringLiteral("system");
}

std::optional<AppearanceMode> appearanceModeFromRaw(const QString& raw)
{
    // Searches by way of rawValue, so a new mode is recognised only once it is listed in
    // allAppearanceModes.
    for (const AppearanceMode mode : allAppearanceModes)
        if (rawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

const char* titleSource(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light: return "Yorug'";
    case AppearanceMode::dark: return "Qorong'i";
    case AppearanceMode::system: break;
    }
    return "Tizim";
}

QString systemImage(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light: return QStringLiteral("sun.max.fill");
    case AppearanceMode::dark: return QStringLiteral("moon.fill");
    case AppearanceMode::system: break;
    }
    return QStringLiteral("circle.lefthalf.filled");
}

AppearanceMode storedAppearance(const Settings& settings)
{
    const std::optional<QString> raw = settings.text(appearanceStorageKey);
    // Two fallbacks lead to system: no stored text, and a text such as "Dark" that matches no mode
    // exactly.
    return raw ? appearanceModeFromRaw(*raw).value_or(AppearanceMode::system) : AppearanceMode::system;
}

void storeAppearance(Settings& settings, AppearanceMode mode)
{
    settings.setText(appearanceStorageKey, rawValue(mode));
    settings.sync();
}

bool drawsDark(AppearanceMode mode, std::optional<bool> desktopPrefersDark)
{
    switch (mode) {
    case AppearanceMode::light: return false;
    case AppearanceMode::dark: return true;
    case AppearanceMode::system: break;
    }
    // Only system mode gets here; light stays light even when desktopPrefersDark is true.
    return desktopPrefersDark.value_or(false);
}

} // namespace tolvera
