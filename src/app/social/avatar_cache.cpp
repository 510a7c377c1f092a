/*
 * Turns avatar texts into round pictures for QML in two steps. source() hands the text to
 * AvatarTexts and gives the view an address with the key; the image provider later comes back with
 * that key, and image() decodes the text or takes the picture from the cache. m_images and m_order
 * hold the same keys and change together under the mutex.
 */
#include "app/social/avatar_cache.h"

#include "app/design/avatar_picture.h"

#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

namespace tolvera {

AvatarCache& AvatarCache::shared()
{
    static AvatarCache cache;
    return cache;
}

QImage AvatarCache::decode(const QString& base64)
{
    return AvatarPicture::decode(base64, QSize(decodedSide, decodedSide));
}

QString AvatarCache::source(const std::optional<QString>& base64)
{
    // Only the header is read here, on the rows' thread; the picture is decoded when first drawn.
    const QString key = base64 ? AvatarTexts::shared().keep(*base64) : QString();
    if (key.isEmpty())
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), key);
}

QImage AvatarCache::image(const QString& key)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto it = m_images.constFind(key); it != m_images.constEnd())
            return *it;
    }
    // The lock is released during decoding, so that a slow picture does not hold up readers of
    // cached ones.
    const auto text = AvatarTexts::shared().text(key);
    if (!text)
        return {};
    const QImage image = decode(*text);
    const QMutexLocker lock(&m_mutex);
    // Another thread may have stored the same key meanwhile. Adding it twice would list it twice
    // in m_order, and dropping the older entry would remove a picture still listed. A null picture
    // is stored too, so a refused text is not decoded again.
    if (!m_images.contains(key)) {
        m_images.insert(key, image);
        m_order.append(key);
        // The order is that of insertion; being read does not keep a picture longer.
        while (m_order.size() > capacity)
            m_images.remove(m_order.takeFirst());
    }
    return image;
}

QImage AvatarImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = AvatarCache::shared().image(id);
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Pictures are shown round: the middle square, cut to a circle here rather than by a shader.
    if (!image.isNull()) {
        const int side = std::min(image.width(), image.height());
        QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QBrush picture(image);
        // Shifts the picture so that its middle lies in the square: 128x64 gives side 64 and a
        // shift of 32 to the left.
        picture.setTransform(QTransform::fromTranslate(-(image.width() - side) / 2.0, -(image.height() - side) / 2.0));
        painter.setBrush(picture);
        painter.drawEllipse(QRectF(0, 0, side, side));
        painter.end();
        image = round;
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace tolvera
