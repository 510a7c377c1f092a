/*
 * Checks a two-sided chess clock against a virtual time source, so that elapsed time is exact and
 * no test waits for it. Time moves only through advance, which also fires the clock's timers,
 * while a direct tick charges whatever has passed since the last charge. The tests cover the text
 * format, charging and increments, the single flag signal, and a clock that stands still.
 */
#include "app/rules/game_clock.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

TEST(GameClockTest, FormatsTenthsBelowTwentySecondsAndRoundsUpAbove)
{
    // The raw value picks the format: 19.96 is below twenty, so it shows tenths and rounds to
    // 20.0, while 20.01 goes up to 21. Rounding carries into minutes, as 59.5 becomes 1:00,
    // negatives show as zero, and an hour stays 60 minutes.
    const std::vector<std::pair<double, const char*>> cases{
        {-3, "0:00.0"}, {0, "0:00.0"}, {5.3, "0:05.3"}, {19.96, "0:20.0"}, {20, "0:20"},
        {20.01, "0:21"}, {59.5, "1:00"},  {61.2, "1:02"},  {600, "10:00"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GameClock::format(seconds), text) << seconds;
}

TEST(GameClockTest, ChargesOnlyTheRunningSideFromTheInjectedClock)
{
    VirtualClock time;
    GameClock clock(3, 2, time);
    EXPECT_EQ(clock.white(), 180.0);
    EXPECT_EQ(clock.increment(), 2.0);
    time.advance(10s);
    clock.start(PieceColor::white); // nothing ran before: nothing is charged
    EXPECT_EQ(clock.white(), 180.0);
    time.advance(1500ms);
    EXPECT_NEAR(clock.white(), 178.5, 1e-9);
    clock.start(PieceColor::white); // the same side again: one ticker
    EXPECT_EQ(time.activeTimerCount(), 1);
    // Wall time passing (a suspended machine, a changed system time) is not charged.
    QThread::msleep(30);
    clock.tick();
    EXPECT_NEAR(clock.white(), 178.5, 1e-9);
    // Pressing adds the 2 second increment to White, 178.5 to 180.5, and sets Black running.
    clock.press(PieceColor::white);
    EXPECT_NEAR(clock.white(), 180.5, 1e-9);
    EXPECT_EQ(clock.running(), PieceColor::black);
    // Ticks at 100 and 200 ms charge 0.2 s; the manual tick then charges the remaining 50 ms.
    time.advance(250ms);
    EXPECT_NEAR(clock.black(), 179.8, 1e-9); // charged on the ticks, every 0.1 s
    clock.tick();
    EXPECT_NEAR(clock.black(), 179.75, 1e-9);
    EXPECT_NEAR(clock.white(), 180.5, 1e-9);
}

TEST(GameClockTest, FlagFallsOnceAtExactlyZero)
{
    VirtualClock time;
    // This constructor takes seconds for each side, here 0.05 for White and 10 for Black.
    GameClock clock(0.05, 10, 0, time);
    QSignalSpy flags(&clock, &GameClock::flagFell);
    clock.start(PieceColor::white);
    // The first tick comes at 100 ms, past White's 0.05 s, so the time is held at zero instead of
    // going to -0.05.
    time.advance(100ms);
    EXPECT_EQ(clock.white(), 0.0);
    EXPECT_FALSE(clock.running());
    EXPECT_FALSE(clock.isTicking());
    // Must hold first, since the next line reads the first recorded signal.
    ASSERT_EQ(flags.count(), 1);
    EXPECT_EQ(flags.front().front().value<PieceColor>(), PieceColor::white);
    time.advance(1s);
    clock.tick();
    EXPECT_EQ(flags.count(), 1);
    EXPECT_EQ(time.activeTimerCount(), 0);
}

TEST(GameClockTest, StandingClockChangesOnlyWhenAdjusted)
{
    VirtualClock time;
    GameClock clock(1, 0, time);
    QSignalSpy running(&clock, &GameClock::runningChanged);
    QSignalSpy white(&clock, &GameClock::whiteChanged);
    // Stopping a clock that is not running emits nothing.
    clock.stop();
    EXPECT_EQ(running.count(), 0);
    EXPECT_EQ(white.count(), 0);
    clock.adjust(PieceColor::white, 2);
    EXPECT_EQ(clock.white(), 62.0);
    EXPECT_EQ(white.count(), 1);
    EXPECT_FALSE(clock.running());
    time.advance(5s);
    EXPECT_EQ(clock.white(), 62.0);
}

TEST(GameClockTest, StartAfterTheRunningSideFlaggedKeepsTheClockStanding)
{
    VirtualClock time;
    GameClock clock(1.0, 60.0, 0, time);
    clock.start(PieceColor::white);
    // No tick reached the flag yet (nothing advanced the timers); the switch finds it.
    time.advance(0ms);
    QSignalSpy flags(&clock, &GameClock::flagFell);
    // No time has passed, so stopping and restarting costs White nothing and drops no flag.
    clock.stop();
    clock.start(PieceColor::white);
    EXPECT_EQ(flags.count(), 0);
    // Takes 5 s from White's 1 s while White is running. Once Black's start returns, the flag has
    // fallen exactly once and Black is not running.
    clock.adjust(PieceColor::white, -5);
    clock.start(PieceColor::black);
    EXPECT_EQ(flags.count(), 1);
    EXPECT_FALSE(clock.running());
}
