#pragma once

#include "protocol/league_info.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string_view>

namespace tolvera {

// The fixed look of one league tier.
struct LeagueTierStyle {
    LeagueTier tier = LeagueTier::pawn;
    QColor color;
    std::string_view nameSource; // untranslated catalogue key
    QString glyph;               // the chess symbol drawn for the tier
};

[[nodiscard]] const LeagueTierStyle& tierStyle(LeagueTier tier);
// The tier at a ladder index (pawn 0 ... king 5); an index off the ladder takes its nearest end.
[[nodiscard]] LeagueTier tierAtIndex(int index);
[[nodiscard]] QColor tierColor(LeagueTier tier);
// The tier's name in the interface language.
[[nodiscard]] QString tierTitle(LeagueTier tier);
[[nodiscard]] QString tierGlyph(LeagueTier tier);
// "2-daraja": the tier's level counted from 1.
[[nodiscard]] QString tierLevelText(LeagueTier tier);

// The gold, silver and bronze of ranks 1 to 3; nothing for any other rank.
[[nodiscard]] std::optional<QColor> medalColor(qint64 rank);
// The top of the celebration's background gradient, on screen and on the share picture.
inline const QColor promotionNight{0x0B, 0x10, 0x20};

} // namespace tolvera
