#pragma once

#include "engine/review_summary.h"

#include <QColor>
#include <QString>
#include <QVariantMap>

namespace tolvera::ClassificationStyle {

// How a move's classification looks and reads wherever it is shown.
[[nodiscard]] QColor color(MoveClassification classification);
// The badge's glyph: letters ("!!", "?") drawn as they stand, or the name of a symbol.
[[nodiscard]] QString badge(MoveClassification classification);
[[nodiscard]] bool badgeIsSymbol(MoveClassification classification);
// The glyph's size as a share of the badge's diameter.
[[nodiscard]] double glyphScale(MoveClassification classification);
[[nodiscard]] QString title(MoveClassification classification);
[[nodiscard]] QString explanation(MoveClassification classification);
// Brilliant and great moves get their sound, banner and celebration.
[[nodiscard]] bool isCelebrated(MoveClassification classification);
// All of the above for QML: {color, badge, badgeIsSymbol, glyphScale, title, explanation, celebrated}.
[[nodiscard]] QVariantMap describe(MoveClassification classification);

} // namespace tolvera::ClassificationStyle
