#pragma once

#include "protocol/league_info.h"

#include <QImage>
#include <QString>

namespace tolvera {

inline constexpr int shareImageWidth = 1080;
inline constexpr int shareImageHeight = 1350;

// The 1080 x 1350 picture of the new tier: the product's name, the tier's medallion and name, the
// player's name and the level line. It shows the tier, never the crown count. Null when it cannot be
// rendered (the share button is then not offered).
[[nodiscard]] QImage renderPromotionShareImage(const LeagueInfo& league, const QString& playerName);

} // namespace tolvera
