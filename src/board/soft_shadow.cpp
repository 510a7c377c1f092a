/*
 * Makes a shadow from the alpha channel of an image, ignoring its colours. The alpha is copied
 * into a float buffer, blurred by three pairs of horizontal and vertical box passes, then painted
 * in one colour into a new image of equal size. Both buffers are allocated once and swap roles
 * after each pass.
 */
#include "board/soft_shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tolvera {

namespace {

// Box widths whose three passes approximate a Gaussian of the given sigma.
std::array<int, 3> boxWidths(double sigma)
{
    // Sigma 2 gives an ideal width of sqrt(17), about 4.12, so the odd neighbours are 3 and 5.
    // Here m is 1.5, rounded to 2, and the widths become 3, 3, 5. Widths must be odd to have a
    // centre pixel.
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[i] = i < std::lround(m) ? lower : upper;
    return widths;
}

// One running-sum pass along rows (stride 1) or columns (stride width); outside counts as empty.
void boxPass(std::vector<float>& data, std::vector<float>& scratch, int width, int height, int radius,
             bool horizontal)
{
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int step = horizontal ? 1 : width;
    const float norm = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const int base = horizontal ? line * width : line;
        float sum = 0;
        // Starts with the right half of the window around pixel 0. Moving on adds one sample and
        // drops one, so the cost per pixel does not grow with the radius.
        for (int i = 0; i <= radius && i < length; ++i)
            sum += data[base + i * step];
        for (int i = 0; i < length; ++i) {
            scratch[base + i * step] = sum * norm;
            const int add = i + radius + 1;
            const int drop = i - radius;
            if (add < length)
                sum += data[base + add * step];
            if (drop >= 0)
                sum -= data[base + drop * step];
        }
    }
    // The result was written to scratch, since the running sum still needs unblurred samples; the
    // swap hands it back in data.
    data.swap(scratch);
}

} // namespace

QImage shadowOf(const QImage& layer, const QColor& color, double sigma)
{
    const int w = layer.width(), h = layer.height();
    std::vector<float> alpha(size_t(w) * size_t(h)), scratch(alpha.size());
    for (int y = 0; y < h; ++y) {
        // Pixels are read as QRgb, so the layer must be in a 32-bit ARGB format. Alpha is the same
        // whether premultiplied or not.
        const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = float(qAlpha(line[x])) / 255.0f;
    }
    // At such small sigmas the blur is skipped and the outline stays sharp.
    if (sigma > 0.25) {
        for (const int box : boxWidths(sigma)) {
            const int radius = (box - 1) / 2;
            boxPass(alpha, scratch, w, h, radius, true);
            boxPass(alpha, scratch, w, h, radius, false);
        }
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const float r = float(color.redF()), g = float(color.greenF()), b = float(color.blueF());
    const float a = float(color.alphaF());
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The format is premultiplied, so colour channels are scaled by coverage too: full red
            // at coverage 0.5 is stored as red 128, alpha 128.
            const float coverage = std::clamp(alpha[size_t(y) * w + x] * a, 0.0f, 1.0f);
            line[x] = qRgba(int(std::lround(r * coverage * 255)), int(std::lround(g * coverage * 255)),
                            int(std::lround(b * coverage * 255)), int(std::lround(coverage * 255)));
        }
    }
    return shadow;
}

} // namespace tolvera
