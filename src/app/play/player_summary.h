#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace tolvera {

// A colour that is either fixed or the palette's accent, which changes with the appearance and so
// is resolved by the view.
struct Tint {
    std::optional<QColor> fixed;

    [[nodiscard]] static Tint accent() { return {}; }
    [[nodiscard]] static Tint rgb(int r, int g, int b) { return {QColor(r, g, b)}; }
    [[nodiscard]] bool isAccent() const { return !fixed; }

    friend bool operator==(const Tint&, const Tint&) = default;
};

// How a player is shown in a bar, a modal or a review.
struct PlayerSummary {
    QString name;
    std::int64_t rating = 0; // 0: none
    QString flag;            // an emoji or empty
    Tint tint;
    std::optional<QString> avatar; // Base64 of an encoded image

    friend bool operator==(const PlayerSummary&, const PlayerSummary&) = default;
};

// The flags that mark engine players; bars draw their own glyph for them instead of the text.
inline const QString botFlag = QStringLiteral("\U0001F916");
inline const QString coachFlag = QStringLiteral("\U0001F393");

} // namespace tolvera
