#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tolvera {

// Two-letter country codes as players carry them, and their flags.
struct CountryCodes
{
    CountryCodes() = delete;

    // Two upper-case ASCII letters, or none when the text is no valid code.
    [[nodiscard]] static std::optional<QString> normalized(QStringView text);
    // The pair of regional indicators of a valid code; none for an absent or invalid one.
    [[nodiscard]] static std::optional<QString> flag(const std::optional<QString>& code);
};

} // namespace tolvera
