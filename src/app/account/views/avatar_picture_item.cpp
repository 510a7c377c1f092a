/*
 * Paints an in-memory image scaled to the item's bounds; setting a different image notifies
 * bindings and schedules the repaint that ends in paint().
 */
#include "app/account/views/avatar_picture_item.h"

#include <QPainter>

namespace tolvera {

AvatarPictureItem::AvatarPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AvatarPictureItem::setImage(const QImage& image)
{
    // An equal picture causes neither a signal nor a repaint.
    if (image == m_image)
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void AvatarPictureItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_image);
}

} // namespace tolvera

#include "moc_avatar_picture_item.cpp"
