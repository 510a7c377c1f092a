/*
 * Draws a soft shadow as one small blurred picture stretched over nine textured slices. The
 * setters and a change of geometry only ask for a repaint; updatePaintNode then turns radius and
 * blur into device pixels, gets the picture from a table shared by the process and lays the slices
 * around the item. The table holds weak references and each node a strong one, so a picture lives
 * as long as something still uses it. Textures are not shared: each node makes and owns its own.
 */
#include "app/design/shadow_item.h"

#include "board/soft_shadow.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

namespace tolvera {

namespace {

// The picture of one shadow: a rounded square just big enough for its corners, blurred. `corner`
// is the side of one corner slice; the row and column after it are the stretched middle.
struct ShadowPicture {
    QImage image;
    int corner = 0;
    int pad = 0;
};

// With radius 12 and sigma 4, pad is 13 and side 25, so the layer is 51 pixels square and corner
// is 25: the slices cover pixels 0-25, 25-26 and 26-51.
ShadowPicture makePicture(int radius, double sigma, const QColor& color)
{
    // Beyond three deviations a Gaussian is almost nothing, so this margin keeps the blur from
    // being cut off at the edge.
    const int pad = int(std::ceil(3 * sigma)) + 1;
    // The odd pixel is the middle row and column that gets stretched.
    const int side = 2 * radius + 1;
    QImage layer(side + 2 * pad, side + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The block ends the painter before the layer is read.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(pad, pad, side, side), radius, radius);
    }
    return {shadowOf(layer, color, sigma), radius + pad, pad};
}

// Shared by the shadows that show it and gone with the last of them: a run through every screen
// would otherwise keep each look it ever drew.
std::shared_ptr<const ShadowPicture> sharedPicture(int radius, double sigma, const QColor& color)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<const ShadowPicture>> shown;
    // The colour goes in with its alpha: radius 12, sigma 4 and black at alpha 40 give
    // "12/4/28000000".
    const QString key = QStringLiteral("%1/%2/%3").arg(radius).arg(sigma).arg(color.rgba(), 0, 16);
    QMutexLocker lock(&mutex);
    if (auto picture = shown.value(key).lock())
        return picture;
    // Dead entries are swept only on a miss, so a hit costs one lookup.
    shown.removeIf([](const auto& entry) { return entry.value().expired(); });
    // Made under the lock, so two render threads asking for the same look do not both blur it.
    auto picture = std::make_shared<const ShadowPicture>(makePicture(radius, sigma, color));
    shown.insert(key, picture);
    return picture;
}

// The nine slices over one texture the node owns, deleted with it on the render thread.
class ShadowNode : public QSGNode {
public:
    std::unique_ptr<QSGTexture> texture;
    // Keeps the table's weak entry alive, and tells updatePaintNode which picture the texture was
    // made from.
    std::shared_ptr<const ShadowPicture> picture;
};

} // namespace

ShadowItem::ShadowItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode.
    setFlag(ItemHasContents);
}

// An equal value returns early, so a binding that writes the same value again causes neither a
// signal nor a repaint.
template <class T>
void ShadowItem::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit shapeChanged();
    update();
}

void ShadowItem::setCornerRadius(double radius) { assign(m_cornerRadius, radius); }
void ShadowItem::setBlur(double blur) { assign(m_blur, blur); }
void ShadowItem::setColor(const QColor& color) { assign(m_color, color); }
void ShadowItem::setVerticalOffset(double offset) { assign(m_verticalOffset, offset); }

// The slices are laid out from the item's size, so a resize needs a new pass even when no property
// changed.
void ShadowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode* ShadowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<ShadowNode*>(old);
    // The old node must be deleted here, because returning null only tells the scene graph that
    // there is nothing to draw.
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0 || !window()) {
        delete node;
        return nullptr;
    }
    const double ratio = window()->effectiveDevicePixelRatio();
    // At most half the shorter side, so the two corners never take more than the item has, apart
    // from rounding. A corner radius of 6 and a blur of 8 at ratio 2 give radius 12 and sigma 8.
    const int radius = int(std::lround(std::min({m_cornerRadius, width() / 2, height() / 2}) * ratio));
    const double sigma = std::max(0.0, m_blur) * ratio / 2;
    std::shared_ptr<const ShadowPicture> shared = sharedPicture(std::max(0, radius), sigma, m_color);
    if (!node) {
        node = new ShadowNode;
        for (int i = 0; i < 9; ++i) {
            QSGImageNode* slice = window()->createImageNode();
            slice->setFiltering(QSGTexture::Linear);
            node->appendChildNode(slice);
        }
    }
    // A resize or a new offset keeps the same picture and so reuses the texture; only another
    // radius, blur, colour or ratio uploads again.
    if (node->picture != shared || !node->texture) {
        node->texture.reset(window()->createTextureFromImage(shared->image));
        node->picture = std::move(shared);
    }
    const ShadowPicture& picture = *node->picture;

    // Source and target edges of the three columns and rows.
    const int c = picture.corner;
    const int size = picture.image.width();
    const double sourceEdges[4] = {0, double(c), double(c + 1), double(size)};
    // Back from picture pixels to item units, so the corners are drawn at their own size and only
    // the middle stretches.
    const double pad = picture.pad / ratio;
    const double corner = c / ratio;
    const QRectF outer(-pad, -pad + m_verticalOffset, width() + 2 * pad, height() + 2 * pad);
    const double xs[4] = {outer.left(), outer.left() + corner, outer.right() - corner, outer.right()};
    const double ys[4] = {outer.top(), outer.top() + corner, outer.bottom() - corner, outer.bottom()};
    QSGNode* child = node->firstChild();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column, child = child->nextSibling()) {
            auto* slice = static_cast<QSGImageNode*>(child);
            slice->setTexture(node->texture.get());
            slice->setSourceRect(QRectF(QPointF(sourceEdges[column], sourceEdges[row]),
                                        QPointF(sourceEdges[column + 1], sourceEdges[row + 1])));
            slice->setRect(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])));
        }
    }
    return node;
}

} // namespace tolvera

#include "moc_shadow_item.cpp"
