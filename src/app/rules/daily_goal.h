#pragma once

#include <QString>

namespace tolvera {

// The puzzles a day's goal asks for; the home screen and the puzzle trainer both show it.
inline constexpr int dailyPuzzleGoal = 10;

// "Bugungi maqsad: 3/10", or the goal met with the day's count.
[[nodiscard]] QString dailyGoalText(int solvedToday);

} // namespace tolvera
