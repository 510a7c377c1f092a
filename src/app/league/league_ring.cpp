/*
 * Cuts the circle into equal arcs, one for each step of progress, and trims both ends of an arc so
 * that neighbours never touch.
 */
#include "app/league/league_ring.h"

namespace tolvera {

QList<LeagueRingSegment> leagueRingSegments(int progress, int total)
{
    QList<LeagueRingSegment> segments;
    for (int i = 0; i < total; ++i) {
        LeagueRingSegment segment;
        segment.index = i;
        // Segment 0 of 10 runs from 0.009 to 0.091.
        segment.start = double(i) / total + ringHalfGap;
        segment.end = double(i + 1) / total - ringHalfGap;
        segment.filled = i < progress;
        segment.isNext = i == total - 1 && progress == total - 1;
        segments.append(segment);
    }
    return segments;
}

} // namespace tolvera
