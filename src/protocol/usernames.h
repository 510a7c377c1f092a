#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tolvera {

// The user-name rule: 3 to 20 characters, an ASCII letter first, then ASCII letters, digits and "_".
struct Usernames
{
    Usernames() = delete;

    static constexpr int minLength = 3;
    static constexpr int maxLength = 20;
    // Uzbek source text; callers localise it.
    static const QString rule;

    // The typed text trimmed and without one leading "@", letter case kept; none when it breaks the rule.
    [[nodiscard]] static std::optional<QString> validated(QStringView typed);
    // The lookup form: trimmed, one leading "@" dropped, lower-cased. Checks nothing.
    [[nodiscard]] static QString canonical(QStringView name);
    // True when some character is neither an ASCII letter or digit nor "_".
    [[nodiscard]] static bool hasInvalidCharacter(QStringView text);
};

} // namespace tolvera
