#pragma once

#include <QList>

namespace tolvera {

// One arc of the segmented progress ring; fractions of the circle from the top, clockwise.
struct LeagueRingSegment {
    int index = 0;
    double start = 0;
    double end = 0;
    bool filled = false;
    bool isNext = false; // the one missing segment, which pulses when the ring comes on screen so
    friend bool operator==(const LeagueRingSegment&, const LeagueRingSegment&) = default;
};

inline constexpr double ringHalfGap = 0.009;

// total segments with a small gap between neighbours; none for total 0.
[[nodiscard]] QList<LeagueRingSegment> leagueRingSegments(int progress, int total);
// Decided when the ring comes on screen: exactly one segment is missing.
[[nodiscard]] constexpr bool ringPulses(int progress, int total)
{
    return total > 0 && total == progress + 1;
}

} // namespace tolvera
