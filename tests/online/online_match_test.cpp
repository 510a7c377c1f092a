/*
 * Checks how OnlineMatch is built from a server snapshot and what it then derives from its fields.
 * fromSnapshot() replays the move list, stamps the clocks with the given time and, when handed the
 * previous match, may carry over its outcome. Some tests then set fields such as result or
 * takebackOfferedBy directly before they query the match. The current time is passed in, so no
 * real clock is read.
 */
#include "online/online_match.h"

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// White's clock runs and the two times differ, 10000 and 20000 ms, so a swap of sides would show.
GameSnapshot snapshot(const QString& id, Side side, QList<QString> moves)
{
    GameSnapshot s;
    s.gameID = id;
    s.whiteName = QStringLiteral("W");
    s.blackName = QStringLiteral("B");
    s.yourSide = side;
    s.time = TimeSetting{180000, 2000};
    s.moves = std::move(moves);
    s.clocks = ClockState{10000, 20000, Side::white};
    return s;
}

} // namespace

TEST(OnlineMatchTest, SnapshotReplayStopsAtFirstBadMove)
{
    struct Case {
        QList<QString> moves;
        std::size_t played;
    };
    const Case cases[] = {
        {{}, 0},
        {{"e2e4", "e7e5", "e1e3", "d2d4"}, 2},  // well-formed but illegal third move
        {{"e2e4", "xx", "e7e5"}, 1},            // not move text
        {{"e2e4", "e7e5", "g1f3"}, 3},
    };
    for (const Case& c : cases) {
        // Replay ends at the first move that cannot be played and keeps those before it. In the
        // second case e2e4 and e7e5 stay, the king's e1e3 is refused and d2d4 is not tried, which
        // gives 2.
        const OnlineMatch match = OnlineMatch::fromSnapshot(snapshot("g", Side::white, c.moves), nullptr, Millis(5));
        EXPECT_EQ(match.game.moves().size(), c.played) << c.moves.join(' ').toStdString();
        EXPECT_EQ(match.clocksReceivedAt, Millis(5));
    }
    const OnlineMatch fresh = OnlineMatch::fromSnapshot(snapshot("g", Side::white, {}), nullptr, Millis(0));
    EXPECT_TRUE(fresh.isMyTurn());
    EXPECT_FALSE(fresh.isRated);
    EXPECT_TRUE(fresh.opponentConnected);
}

TEST(OnlineMatchTest, ResyncKeepsTheResultOfTheSameGameOnly)
{
    OnlineMatch finished = OnlineMatch::fromSnapshot(snapshot("g1", Side::white, {"e2e4"}), nullptr, Millis(0));
    finished.result = OnlineMatch::Result{QStringLiteral("1-0"), EndReason::resignation};
    finished.ratingChange = OnlineMatch::RatingChange{RatingInfo(1208, 1, 1, 0, 0), 8};

    const OnlineMatch same = OnlineMatch::fromSnapshot(snapshot("g1", Side::white, {"e2e4"}), &finished, Millis(0));
    ASSERT_TRUE(same.result);
    EXPECT_EQ(same.result->result, QStringLiteral("1-0"));
    ASSERT_TRUE(same.ratingChange);
    EXPECT_EQ(same.ratingChange->delta, 8);

    // Handing over the finished match is not enough: g2 differs from g1, so its result and rating
    // change are left behind.
    const OnlineMatch other = OnlineMatch::fromSnapshot(snapshot("g2", Side::white, {}), &finished, Millis(0));
    EXPECT_FALSE(other.result);
    EXPECT_FALSE(other.ratingChange);
}

TEST(OnlineMatchTest, RemainingTimeCountsDownOnlyTheRunningClock)
{
    OnlineMatch match = OnlineMatch::fromSnapshot(snapshot("g", Side::white, {}), nullptr, Millis(1000));
    // At 3500, 2500 ms have passed since receipt at 1000, so 10000 becomes 7500. At 13000 the
    // elapsed 12000 exceed the clock and the answer stops at 0. Once a result is set, White's
    // clock reads its received 10000 again.
    EXPECT_EQ(match.remainingMs(Side::white, Millis(3500)), 7500);
    EXPECT_EQ(match.remainingMs(Side::black, Millis(3500)), 20000);
    EXPECT_EQ(match.remainingMs(Side::white, Millis(13000)), 0);
    match.result = OnlineMatch::Result{QStringLiteral("0-1"), EndReason::timeout};
    EXPECT_EQ(match.remainingMs(Side::white, Millis(3500)), 10000);
}

TEST(OnlineMatchTest, TakebackNeedsMovesOfThePlayer)
{
    struct Case {
        Side side;
        QList<QString> moves;
        bool allowed;
    };
    const Case cases[] = {
        {Side::white, {"e2e4"}, true},          // we moved, opponent to move
        {Side::black, {"e2e4"}, false},         // only the opponent moved
        {Side::white, {"e2e4", "e7e5"}, true},  // our turn, two moves
        {Side::black, {"e2e4", "e7e5"}, true},
        {Side::white, {}, false},
    };
    for (const Case& c : cases) {
        const OnlineMatch match = OnlineMatch::fromSnapshot(snapshot("g", c.side, c.moves), nullptr, Millis(0));
        EXPECT_EQ(match.canRequestTakeback(), c.allowed) << c.moves.join(' ').toStdString();
    }
    // White may request a takeback after these same moves in the table, so the refusal here comes
    // from the open offer alone.
    OnlineMatch pending = OnlineMatch::fromSnapshot(snapshot("g", Side::white, {"e2e4", "e7e5"}), nullptr, Millis(0));
    pending.takebackOfferedBy = Side::black;
    EXPECT_FALSE(pending.canRequestTakeback());
    EXPECT_TRUE(pending.hasOpponentTakebackRequest());
}

TEST(OnlineMatchTest, CategoryFollowsBasePlusFortyIncrements)
{
    struct Case {
        TimeSetting time;
        RatingCategory category;
    };
    const Case cases[] = {
        {{60000, 0}, RatingCategory::bullet},
        {{180000, 2000}, RatingCategory::blitz},
        {{600000, 0}, RatingCategory::rapid},
        {{1500000, 0}, RatingCategory::classical},
    };
    for (const Case& c : cases) {
        OnlineMatch match;
        // The category needs only the time setting. For the blitz case, 180000 plus 40 increments
        // of 2000 gives 260000 ms.
        match.time = c.time;
        EXPECT_EQ(match.category(), c.category) << c.time.baseMs;
    }
}
