#pragma once

#include <QString>

namespace tolvera {

// The day's puzzle goal (ProgressStore::dailyGoal) as the home screen and the puzzle trainer show it.

// "Bugungi maqsad: 3/10", or the goal met with the day's count.
[[nodiscard]] QString dailyGoalText(int solvedToday);
// The goal's bar, from 0 to 1: it cannot be fuller than full once the goal is passed.
[[nodiscard]] double dailyGoalProgress(int solvedToday);

} // namespace tolvera
