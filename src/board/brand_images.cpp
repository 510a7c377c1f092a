/*
 * Loads the brand pictures and paints the coach's round portrait. The portrait and logo sit in
 * function-local statics, while the icon is decoded on each request. CoachPortraitItem starts with
 * a copy of the shared portrait and paints in three layers: the picture or a drawn placeholder
 * clipped to a circle, then the rim on top. Its size measures come from CoachAvatarGeometry, fed
 * with the shorter side of the item.
 */
#include "brand_images.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tolvera {

namespace {

std::optional<QImage> readImage(const QString& path)
{
    // A missing file and one that cannot be decoded both end as nullopt, so callers need only one
    // check.
    if (!QFile::exists(path))
        return std::nullopt;
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// The resource first, then the file name in the working directory and up to three folders above.
std::optional<QImage> findImage(const QString& resource, const QString& fileName)
{
    if (auto image = readImage(resource))
        return image;
    // These prefixes are relative, so they resolve against the working directory. The nearest
    // readable file wins, and a file that fails to decode does not stop the search.
    for (const QString& prefix : {QString(), QStringLiteral("../"), QStringLiteral("../../"), QStringLiteral("../../../")})
        if (auto image = readImage(prefix + fileName))
            return image;
    return std::nullopt;
}

} // namespace

const std::optional<QImage>& coachPortrait()
{
    // The result is kept even when it is empty: a picture missing on the first call stays missing
    // until the process ends.
    static const std::optional<QImage> portrait = readImage(QStringLiteral(":/images/CoachAvatar.png"));
    return portrait;
}

const std::optional<QImage>& appLogoImage()
{
    static const std::optional<QImage> logo = findImage(QStringLiteral(":/images/AppLogo.png"), QStringLiteral("AppLogo.png"));
    return logo;
}

std::optional<QImage> appIconImage()
{
    return findImage(QStringLiteral(":/images/AppIcon.png"), QStringLiteral("AppIcon.png"));
}

void installAppIcon()
{
    // 256 pixels are the most a window icon is shown at; the full picture would stay resident
    // for the life of the window.
    constexpr int side = 256;
    // Only the width decides, and the aspect ratio is kept: 1024x1024 becomes 256x256, while a 256
    // pixel wide icon is used as it is. QPixmap needs the QGuiApplication to exist before this
    // runs.
    if (const auto icon = appIconImage())
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(
            icon->width() > side ? icon->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation) : *icon)));
}

CoachPortraitItem::CoachPortraitItem(QQuickItem* parent) : QQuickPaintedItem(parent), m_portrait(coachPortrait())
{
    setAntialiasing(true);
    // The dot measures depend on the shorter side, so a change of either width or height has to
    // notify them.
    connect(this, &QQuickItem::widthChanged, this, &CoachPortraitItem::geometryChanged);
    connect(this, &QQuickItem::heightChanged, this, &CoachPortraitItem::geometryChanged);
}

void CoachPortraitItem::setPortrait(std::optional<QImage> portrait)
{
    m_portrait = std::move(portrait);
    emit portraitChanged();
    update();
}

void CoachPortraitItem::paint(QPainter* painter)
{
    const double size = std::min(width(), height());
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(size > 0))
        return;
    const QRectF frame((width() - size) / 2, (height() - size) / 2, size, size);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(frame);
    painter->save();
    painter->setClipPath(circle);
    if (m_portrait) {
        // Scaled to fill, centred.
        const QSizeF image = m_portrait->size();
        // The larger ratio fills the circle and lets the excess be clipped. For a 200x100 picture
        // at size 50 the ratios are 0.25 and 0.5, so it is drawn 100x50 and loses 25 on the left
        // and right.
        const double scale = std::max(size / image.width(), size / image.height());
        const QSizeF drawn = image * scale;
        painter->drawImage(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), *m_portrait);
    } else {
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgbF(0.25f, 0.30f, 0.38f));
        gradient.setColorAt(1, QColor::fromRgbF(0.12f, 0.15f, 0.20f));
        painter->fillRect(frame, gradient);
        // A person in a circle, inset by a tenth of the size.
        const QRectF symbol = frame.adjusted(0.1 * size, 0.1 * size, -0.1 * size, -0.1 * size);
        const QColor tint = QColor::fromRgbF(0.51f, 0.71f, 0.30f);
        QPainterPath badge;
        badge.addEllipse(symbol);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->save();
        // This replaces the outer circle clip with the smaller badge. The inner save and restore
        // bring the outer one back.
        painter->setClipPath(badge);
        painter->drawEllipse(symbol);
        const double s = symbol.width();
        const QColor cutout = QColor::fromRgbF(0.16f, 0.19f, 0.25f);
        painter->setBrush(cutout);
        painter->drawEllipse(QPointF(symbol.center().x(), symbol.top() + 0.38 * s), 0.17 * s, 0.17 * s);
        // The shoulders span from 0.68 to 1.28 of the badge height, and the badge clip cuts off
        // what falls below its edge.
        painter->drawEllipse(QPointF(symbol.center().x(), symbol.top() + 0.98 * s), 0.34 * s, 0.3 * s);
        painter->restore();
    }
    // Drops the circle clip before the rim is drawn, so the clip cannot cut into the rim's
    // smoothed outer edge.
    painter->restore();
    const double line = CoachAvatarGeometry{size}.borderWidth();
    QLinearGradient rim(frame.topLeft(), frame.bottomRight());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.28f));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.08f));
    painter->setPen(QPen(QBrush(rim), line));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the ellipse is inset by half the line to keep the rim
    // inside the frame. At size 100 the line is 3.5 and the inset 1.75.
    painter->drawEllipse(frame.adjusted(line / 2, line / 2, -line / 2, -line / 2));
}

} // namespace tolvera

#include "moc_brand_images.cpp"
