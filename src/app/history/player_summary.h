#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace tolvera {

// How a player is shown beside a board: name, rating (0 when none is known), flag, colour, picture.
struct PlayerSummary {
    QString name;
    std::int64_t rating = 0;
    QString flag;
    QColor tint;
    std::optional<QString> avatar; // Base64 text of an encoded picture

    // Without a tint the name's colour is taken.
    PlayerSummary() = default;
    PlayerSummary(QString name, std::int64_t rating, QString flag = {}, std::optional<QColor> tint = std::nullopt,
                  std::optional<QString> avatar = std::nullopt);

    // djb2 over the name's Unicode scalars, signed 64-bit with wrap-around.
    [[nodiscard]] static std::int64_t nameHash(const QString& name);
    // One of eight fixed colours, picked by the magnitude of the name's hash.
    [[nodiscard]] static QColor tintFor(const QString& name);

    bool operator==(const PlayerSummary&) const = default;
};

} // namespace tolvera
