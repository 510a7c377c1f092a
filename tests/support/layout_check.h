#pragma once

#include <QQuickWindow>
#include <QStringList>

namespace tolvera::test {

class ViewHarness;

// What a player would find broken in a window's geometry, one line each:
// - "overlap": two controls one acts on (shown, enabled, a Tab stop or an element a screen reader
//   can press) drawn over each other, unless one holds the other whole;
// - "outside": a control past the window's edge with no scrolling area that can bring it in, or past
//   the reach of the scrolling area that holds it;
// - "cut": a control partly shown, cut by the window's edge or by a clipping frame that does not
//   scroll;
// - "picture over", "text over": a piece drawn as a picture (not part of a board or a control), or a
//   text as far as it is drawn, across the edge of a control it is not part of;
// - "text broken": a text that takes several lines with a word too wide for a line, so that the word
//   breaks inside itself (or runs past its text);
// - "text cut": a text cut short (elided, or lines left out) while the row it stands in has the room
//   it lacks, or while it takes fewer lines than it may (a height too low for its next line);
// - "card narrow": a cover (a card or a sheet) holding a text it cuts short or breaks inside a word:
//   the cover is narrower than its content's minimum;
// - "not in view": an item named in inView (the next action a player looks for; "a|b" names the
//   first of two that shows) not shown, not whole in the window without scrolling, or under a
//   control drawn above it (a bar floating over the page);
// - "board covered": a chessboard square whose middle lies under a control, a click-taking or an
//   opaque item drawn above the board;
// - "board cut": a board bigger than the scrolling area that holds it (or the window), so that no
//   scroll position shows it whole, in a window 600 or more tall.
// Content that scrolls under a bar pinned above it is not a fault. A board counts as one control.
// Items under a shown cover (an item named in covers, such as a sheet, drawn over the page) are left
// out, as a player cannot reach them until it goes.
[[nodiscard]] QStringList layoutFaults(QQuickWindow& window, const QStringList& covers = {}, const QStringList& inView = {});

// Runs the harness's event loop until no shown item has moved in its parent, resized or faded for
// quietMillis; false when the layout still moves after limitMillis. Colours, scales and slight
// fades may pulse meanwhile, and a progress bar fill or a busy mark.
[[nodiscard]] bool layoutComesToRest(ViewHarness& harness, int limitMillis = 10000, int quietMillis = 300);

} // namespace tolvera::test
