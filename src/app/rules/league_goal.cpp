/*
 * Captions the opponents still missing, naming the next tier or, when none follows, the next
 * crown.
 */
#include "app/rules/league_goal.h"

#include "app/design/league_tier_style.h"
#include "common/language.h"

#include <algorithm>

namespace tolvera {

QString nextGoalText(const LeagueInfo& league)
{
    // Progress past the target, such as 12 of 10, reads 0 rather than -2.
    const qint64 remaining = std::max<qint64>(0, opponentsPerTier - league.progress());
    if (const auto next = nextTier(league.tier))
        return qtr("{0} darajasiga yana {1} xil raqib", tierTitle(*next), remaining);
    return qtr("Keyingi tojga yana {0} xil raqib", remaining);
}

} // namespace tolvera
