#pragma once

namespace tolvera::PuzzleRating {

inline constexpr int step = 8;
inline constexpr int floor = 100;

// Only a clean attempt moves the rating: a hint or an unsolved puzzle changes nothing.
[[nodiscard]] constexpr int change(bool solved, int mistakes, int hintsUsed)
{
    if (!solved || hintsUsed > 0)
        return 0;
    return mistakes == 0 ? step : -step;
}

[[nodiscard]] constexpr int newRating(int current, bool solved, int mistakes, int hintsUsed)
{
    const int rating = current + change(solved, mistakes, hintsUsed);
    return rating < floor + 1 ? floor : rating;
}

} // namespace tolvera::PuzzleRating
