/*
 * Condenses the saved games into one set of figures in two passes. The newest-first pass tallies
 * outcomes, moves, the last seven days and the running streak; the second walks oldest first for
 * the best streak. Days are counted in the given zone, so the same games can fill other slots
 * elsewhere.
 */
#include "app/home/player_stats.h"

#include <algorithm>
#include <cmath>

namespace tolvera {

PlayerStats PlayerStats::compute(const std::vector<SavedGame>& games, const QDateTime& now, const QTimeZone& zone)
{
    using Outcome = SavedGame::Outcome;
    PlayerStats stats;
    stats.total = int(games.size());
    const QDate today = now.toTimeZone(zone).date();
    qint64 plies = 0;
    bool streakOpen = true;
    for (const SavedGame& game : games) {
        plies += game.moveCount;
        const Outcome outcome = game.outcome();
        switch (outcome) {
        case Outcome::win:
            ++stats.wins;
            break;
        case Outcome::loss:
            ++stats.losses;
            break;
        case Outcome::draw:
            ++stats.draws;
            break;
        case Outcome::unknown:
            ++stats.unrated;
            break;
        }
        // A game whose side is unknown neither extends nor ends a run.
        if (outcome != Outcome::unknown && streakOpen) {
            if (outcome == Outcome::win)
                ++stats.currentWinStreak;
            else
                streakOpen = false;
        }
        const qint64 daysAgo = game.date.toTimeZone(zone).date().daysTo(today);
        // A game from yesterday has daysAgo 1 and lands in slot 5; the bounds also drop dates
        // after today, which would index past the array.
        if (game.date.isValid() && daysAgo >= 0 && daysAgo <= 6)
            ++stats.lastSevenDays[std::size_t(6 - daysAgo)];
    }
    int run = 0;
    for (auto it = games.rbegin(); it != games.rend(); ++it) {
        const Outcome outcome = it->outcome();
        if (outcome == Outcome::unknown)
            continue;
        run = outcome == Outcome::win ? run + 1 : 0;
        stats.bestWinStreak = std::max(stats.bestWinStreak, run);
    }
    // Two games with 81 plies together give 40.5 * 0.5 = 20.25, rounded up to 21; without games
    // the average stays 0.
    if (stats.total > 0)
        stats.averageMoves = int(std::ceil(double(plies) / stats.total * 0.5));
    return stats;
}

double PlayerStats::score() const
{
    const int decided = wins + draws + losses;
    return decided == 0 ? -1.0 : (wins + 0.5 * draws) / decided;
}

} // namespace tolvera
