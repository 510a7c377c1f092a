#pragma once

#include "app/history/saved_game.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <vector>

namespace tolvera {

// The summary of the saved games the statistics card shows; computed afresh, never stored.
struct PlayerStats {
    int total = 0;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    int unrated = 0;
    int currentWinStreak = 0;
    int bestWinStreak = 0;
    int averageMoves = 0;          // full moves, a started move counting whole
    std::array<int, 7> lastSevenDays{}; // index 6 is today, 0 six calendar days ago

    // games newest first, as the history holds them; days are calendar days in `zone`.
    [[nodiscard]] static PlayerStats compute(const std::vector<SavedGame>& games, const QDateTime& now,
                                             const QTimeZone& zone = QTimeZone::systemTimeZone());

    // (wins + draws / 2) over the decided games; negative when none was decided.
    [[nodiscard]] double score() const;

    friend bool operator==(const PlayerStats&, const PlayerStats&) = default;
};

} // namespace tolvera
