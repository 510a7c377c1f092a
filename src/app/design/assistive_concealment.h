#pragma once

class QQuickItem;

namespace tolvera {

// Takes an item and all below it out of what assistive tools read, while it stays painted: under a
// translucent cover the screen still shows through, but a screen reader must meet only the cover.
// Calls are counted per item, so covers that open and close in any order give an item back to the
// tools only when the last of them lets it go.
void concealFromAssistiveTools(QQuickItem* item);
void revealToAssistiveTools(QQuickItem* item);
[[nodiscard]] bool isConcealedFromAssistiveTools(const QQuickItem* item);

} // namespace tolvera
