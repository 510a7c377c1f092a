#pragma once

#include <QQuickWindow>
#include <QStringList>

namespace tolvera::test {

// What a player would find broken in a window's geometry, one line each:
// - "overlap": two controls one acts on (shown, enabled, a Tab stop or an element a screen reader
//   can press) drawn over each other, unless one holds the other whole;
// - "outside": a control past the window's edge with no scrolling area that can bring it in, or past
//   the reach of the scrolling area that holds it;
// - "picture over", "text over": a piece drawn as a picture (not part of a board or a control), or a
//   text as far as it is drawn, across the edge of a control it is not part of;
// - "board covered": a chessboard square whose middle lies under a control, a click-taking or an
//   opaque item drawn above the board;
// - "board cut": a board bigger than the scrolling area that holds it (or the window), so that no
//   scroll position shows it whole, in a window 600 or more tall.
// Content that scrolls under a bar pinned above it is not a fault. A board counts as one control. Items under a shown cover (an item named in covers, such as a
// sheet, drawn over the page) are left out, as a player cannot reach them until it goes.
[[nodiscard]] QStringList layoutFaults(QQuickWindow& window, const QStringList& covers = {});

} // namespace tolvera::test
