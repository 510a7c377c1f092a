#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace tolvera {

// A colour that is either fixed or the palette's accent, which changes with the appearance and so
// is resolved by the view.
struct Tint {
    std::optional<QColor> fixed;

    Tint() = default;
    Tint(QColor color) : fixed(color) {} // NOLINT(google-explicit-constructor): a colour is a fixed tint

    [[nodiscard]] static Tint accent() { return {}; }
    [[nodiscard]] static Tint rgb(int r, int g, int b) { return Tint(QColor(r, g, b)); }
    [[nodiscard]] bool isAccent() const { return !fixed; }

    friend bool operator==(const Tint&, const Tint&) = default;
};

// How a player is shown beside a board, in a bar, a modal or a review: name, rating (0 when none is
// known), flag, colour, picture.
struct PlayerSummary {
    QString name;
    std::int64_t rating = 0;
    QString flag; // an emoji, a marker glyph below, or empty
    Tint tint;
    std::optional<QString> avatar; // Base64 text of an encoded picture

    // Without a tint the name's colour is taken.
    PlayerSummary() = default;
    PlayerSummary(QString name, std::int64_t rating, QString flag = {}, std::optional<Tint> tint = std::nullopt,
                  std::optional<QString> avatar = std::nullopt);

    // Up to two letters for an avatar without a picture.
    [[nodiscard]] QString initials() const;
    // The form views read: name, rating, flag, tint (a colour, or undefined for the accent),
    // avatar (empty without one) and initials.
    [[nodiscard]] QVariantMap toVariantMap() const;

    // djb2 over the name's Unicode scalars, signed 64-bit with wrap-around.
    [[nodiscard]] static std::int64_t nameHash(const QString& name);
    // One of eight fixed colours, picked by the magnitude of the name's hash.
    [[nodiscard]] static QColor tintFor(const QString& name);

    bool operator==(const PlayerSummary&) const = default;
};

// The flags that mark engine players; bars draw their own glyph for them instead of the text.
inline const QString botFlag = QStringLiteral("\U0001F916");
inline const QString coachFlag = QStringLiteral("\U0001F393");

} // namespace tolvera
