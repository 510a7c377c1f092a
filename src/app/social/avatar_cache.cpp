#include "app/social/avatar_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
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
    if (base64.isEmpty() || base64.size() > maxEncodedBytes)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    QByteArray bytes = decoded.decoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > maxSide || declared.height() > maxSide)
        return {};
    if (declared.width() > decodedSide || declared.height() > decodedSide)
        reader.setScaledSize(declared.scaled(decodedSide, decodedSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    return image;
}

QString AvatarCache::source(const std::optional<QString>& base64)
{
    if (!base64 || base64->isEmpty())
        return {};
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(base64->toUtf8(), QCryptographicHash::Sha256).toHex());
    const QMutexLocker lock(&m_mutex);
    auto it = m_images.find(key);
    if (it == m_images.end()) {
        it = m_images.insert(key, decode(*base64));
        m_order.append(key);
        while (m_order.size() > capacity)
            m_images.remove(m_order.takeFirst());
    }
    if (it->isNull())
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), key);
}

QImage AvatarCache::image(const QString& key) const
{
    const QMutexLocker lock(&m_mutex);
    return m_images.value(key);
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
