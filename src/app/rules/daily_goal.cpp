#include "app/rules/daily_goal.h"

#include "common/language.h"

namespace tolvera {

QString dailyGoalText(int solvedToday)
{
    if (solvedToday < dailyPuzzleGoal)
        return qtr("Bugungi maqsad: {0}/{1}", solvedToday, dailyPuzzleGoal);
    return qtr("Bugungi maqsad bajarildi · {0} masala", solvedToday);
}

} // namespace tolvera
