/*
 * Measures the day's solved count against ProgressStore::dailyGoal, as a caption and as a bar
 * fraction.
 */
#include "app/rules/daily_goal.h"

#include "common/language.h"
#include "content/progress_store.h"

#include <algorithm>

namespace tolvera {

QString dailyGoalText(int solvedToday)
{
    if (solvedToday < ProgressStore::dailyGoal)
        return qtr("Bugungi maqsad: {0}/{1}", solvedToday, ProgressStore::dailyGoal);
    return qtr("Bugungi maqsad bajarildi · {0} masala", solvedToday);
}

double dailyGoalProgress(int solvedToday)
{
    // With a goal of 10, 3 solved gives 0.3 and 12 is capped at 1.0.
    return std::min(1.0, double(solvedToday) / ProgressStore::dailyGoal);
}

} // namespace tolvera
