#pragma once

#include "protocol/league_info.h"

#include <QString>

namespace tolvera {

// Opponents a tier asks for; every league view shows this number.
inline constexpr int opponentsPerTier = 10;

// The caption naming the league's next goal.
[[nodiscard]] QString nextGoalText(const LeagueInfo& league);

} // namespace tolvera
