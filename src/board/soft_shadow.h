#pragma once

#include <QColor>
#include <QImage>

namespace tolvera {

// The layer's outline blurred into a one-coloured shadow of the same size, as three box passes
// that approximate a Gaussian of the given sigma (in pixels).
[[nodiscard]] QImage shadowOf(const QImage& layer, const QColor& color, double sigma);

} // namespace tolvera
