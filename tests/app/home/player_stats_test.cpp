#include "app/home/player_stats.h"

#include "core/game.h"

#include <gtest/gtest.h>

namespace tolvera {
namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime berlinTime(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), berlin);
}

SavedGame game(const char* result, std::optional<bool> userIsWhite, QDateTime date = berlinTime(1, 1, 12),
               int plies = 40)
{
    SavedGame g;
    g.result = QString::fromLatin1(result);
    g.userIsWhite = userIsWhite;
    g.date = std::move(date);
    g.moveCount = plies;
    return g;
}

SavedGame win() { return game("1-0", true); }
SavedGame loss() { return game("0-1", true); }
SavedGame draw() { return game("1/2-1/2", false); }
SavedGame unknown() { return game("*", true); }

TEST(PlayerStats, EmptyHistory)
{
    const PlayerStats stats = PlayerStats::compute({}, berlinTime(4, 2, 12), berlin);
    EXPECT_EQ(stats, PlayerStats{});
    EXPECT_LT(stats.score(), 0);
}

TEST(PlayerStats, OutcomesAndAverageLength)
{
    const std::vector<SavedGame> games{game("1/2-1/2", std::nullopt, berlinTime(1, 1, 12), 40),
                                       game("*", true, berlinTime(1, 1, 12), 41), game("1-0", std::nullopt),
                                       game("0-1", false), game("1-0", false)};
    const PlayerStats stats = PlayerStats::compute(games, berlinTime(4, 2, 12), berlin);
    EXPECT_EQ(stats.total, 5);
    EXPECT_EQ(stats.draws, 1); // a draw counts even without a recorded side
    EXPECT_EQ(stats.unrated, 2);
    EXPECT_EQ(stats.wins, 1);
    EXPECT_EQ(stats.losses, 1);
    EXPECT_EQ(stats.averageMoves, 21); // 201 plies over 5 games: 20.1 full moves, rounded up
    EXPECT_EQ(PlayerStats::compute({game("1-0", true, berlinTime(1, 1, 1), 1)}, berlinTime(4, 2, 1), berlin)
                  .averageMoves,
              1);
}

TEST(PlayerStats, StreaksAcrossDrawsAndUnknownGames)
{
    struct Case {
        const char* name;
        std::vector<SavedGame> newestFirst;
        int current;
        int best;
    };
    const Case cases[] = {
        {"unknown between wins", {win(), unknown(), win(), loss(), win()}, 2, 2},
        {"loss on top", {loss(), win(), win(), win()}, 0, 3},
        // Oldest to newest: win, win, draw, win, unknown, win, win.
        {"draw breaks, unknown does not", {win(), win(), unknown(), win(), draw(), win(), win()}, 3, 3},
        {"only draws", {draw(), draw()}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerStats stats = PlayerStats::compute(c.newestFirst, berlinTime(4, 2, 12), berlin);
        EXPECT_EQ(stats.currentWinStreak, c.current);
        EXPECT_EQ(stats.bestWinStreak, c.best);
    }
}

TEST(PlayerStats, LastSevenDaysAcrossMonthEndAndClockChange)
{
    // Clocks in Berlin went forward on 29 March 2026; "now" is 2 April, so the week spans both
    // the change and the month's end.
    const QDateTime now = berlinTime(4, 2, 0, 30);
    const std::vector<SavedGame> games{
        game("1-0", true, berlinTime(4, 3, 9)),        // tomorrow: not counted
        game("1-0", true, berlinTime(4, 2, 0, 1)),     // today, just after midnight
        game("1-0", true, berlinTime(4, 1, 23, 59)),   // yesterday, two minutes earlier
        game("0-1", true, berlinTime(3, 30, 1)),       // day after the clock change
        game("*", true, berlinTime(3, 29, 3, 30)),     // the short day itself
        game("1-0", true, berlinTime(3, 28, 23, 30)),  // day before the change
        game("1-0", true, berlinTime(3, 27, 0, 10)),   // six days ago
        game("1-0", true, berlinTime(3, 26, 23, 59)),  // seven days ago: not counted
    };
    const PlayerStats stats = PlayerStats::compute(games, now, berlin);
    EXPECT_EQ(stats.lastSevenDays, (std::array<int, 7>{1, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(stats.total, 8);

    // The same instants read in UTC fall on other days: boundaries follow the zone given.
    const PlayerStats utc = PlayerStats::compute(games, now, QTimeZone::utc());
    EXPECT_NE(utc.lastSevenDays, stats.lastSevenDays);
}

TEST(PlayerStats, LocalZoneFollowsTheProcessTimeZone)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDateTime now = berlinTime(3, 30, 0, 20);
    const std::vector<SavedGame> games{game("1-0", true, berlinTime(3, 29, 23, 50))};
    EXPECT_EQ(PlayerStats::compute(games, now).lastSevenDays, (std::array<int, 7>{0, 0, 0, 0, 0, 1, 0}));
}

TEST(PlayerStats, Score)
{
    PlayerStats stats;
    stats.wins = 3;
    stats.draws = 1;
    EXPECT_DOUBLE_EQ(stats.score(), 0.875);
}

} // namespace
} // namespace tolvera
