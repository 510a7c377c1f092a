/*
 * Renders a league tier's chess glyph into a square picture and keeps it for later calls.
 * tierSymbolImage looks in its cache under the key from tierSymbolKey and calls render on a miss.
 * There the glyph's outline is measured, fitted to the asked box and centred by its ink rather
 * than by its font metrics.
 */
#include "app/design/tier_glyph_painter.h"

#include "app/design/league_tier_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace tolvera {

namespace {

// Pixels per point, whatever the screen.
constexpr double pixelsPerPoint = 3.0;
// Bitmaps beyond this side are refused rather than allocated.
constexpr double largestSide = 4096.0;

// Whole numbers get a ".0", so 28 becomes "28.0" while 0.5 stays "0.5"; a number with an exponent
// is left as it is.
QString shortestNumber(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// The family of the bundled glyph font, loaded once; empty when it cannot be loaded.
const QString& glyphFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(tierGlyphFontPath));
        const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString{} : families.first();
    }();
    return family;
}

// The text's baseline starts at the origin, so much of the path lies at negative y and the caller
// has to move it into the picture.
QPainterPath glyphPath(LeagueTier tier, double pointSize)
{
    QFont font(glyphFamily());
    font.setBold(true);
    font.setPointSizeF(pointSize);
    QPainterPath path;
    path.addText(0, 0, font, tierGlyph(tier));
    return path;
}

QImage render(LeagueTier tier, double size, double glyphSize)
{
    const double side = std::trunc(pixelsPerPoint * size);
    // Written as a negated range so that NaN is refused too.
    if (!(side >= 1 && side <= largestSide) || glyphFamily().isEmpty())
        return {};
    QImage image{int(side), int(side), QImage::Format_ARGB32_Premultiplied};
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    // One measuring pass at 100 points, then the fitted size.
    const QRectF measured = glyphPath(tier, 100).boundingRect();
    // A glyphSize of 21 gives a target of 63 pixels; if the glyph measures 100 by 90, the scale is
    // 0.63 and the font becomes 63 points. The floor of 1 avoids dividing by zero for an empty
    // outline.
    const double target = pixelsPerPoint * glyphSize;
    const double scale = std::min(target / std::max(1.0, measured.width()), target / std::max(1.0, measured.height()));
    if (!(scale > 0))
        return {};
    // Measured again, since a font's outline need not grow exactly in step with its size.
    const QPainterPath path = glyphPath(tier, 100 * scale);
    const QRectF bounds = path.boundingRect();
    const double centre = side / 2;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre - bounds.center().x(), centre - bounds.center().y());
    painter.fillPath(path, Qt::black);
    painter.end();
    // Set only after painting: a painter opened on an image with this ratio would scale its
    // coordinates by three.
    image.setDevicePixelRatio(pixelsPerPoint);
    return image;
}

} // namespace

QString tierSymbolKey(LeagueTier tier, double size, double glyphSize)
{
    return rawText(tier) + QLatin1Char('-') + shortestNumber(size) + QLatin1Char('-') + shortestNumber(glyphSize);
}

// Only for the GUI thread, as the cache has no lock.
QImage tierSymbolImage(LeagueTier tier, double size, double glyphSize)
{
    Q_ASSERT(qApp && QThread::currentThread() == qApp->thread());
    static QHash<QString, QImage> cache;
    const QString key = tierSymbolKey(tier, size, glyphSize);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    QImage image = render(tier, size, glyphSize);
    if (!image.isNull())
        cache.insert(key, image);
    return image;
}

} // namespace tolvera
