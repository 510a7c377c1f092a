#include "protocol/league_info.h"

#include <algorithm>

namespace tolvera {

bool LeagueInfo::hasBeaten(const QString& userID) const
{
    return std::any_of(beaten.cbegin(), beaten.cend(),
                       [&](const LeagueOpponent& opponent) { return opponent.userID == userID; });
}

} // namespace tolvera
