#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <optional>

namespace tolvera {

// Pictures that the server sends as base64 text, from other players: rows hand out a source after
// the header checks of AvatarPicture; the picture is decoded once, on QML's image loader thread
// (hence the lock), at the size we keep.
class AvatarCache {
public:
    static constexpr int decodedSide = 256; // what we keep: enough for any avatar

    // The shared instance the rows and the image provider use.
    static AvatarCache& shared();

    // The image source for QML ("image://tolvera-avatar/<key>"), or an empty text when the text is
    // missing or is not a picture we accept (the view then shows the initial).
    [[nodiscard]] QString source(const std::optional<QString>& base64);
    // The decoded picture of a key handed out by source(); null when unknown or refused.
    [[nodiscard]] QImage image(const QString& key);

    // Decodes without caching; null on any refusal.
    [[nodiscard]] static QImage decode(const QString& base64);

    static constexpr const char* providerId = "tolvera-avatar";

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images; // key -> decoded picture (null: refused)
    QList<QString> m_order;          // oldest first, to bound the cache
    static constexpr int capacity = 200;
};

class AvatarImageProvider final : public QQuickImageProvider {
public:
    AvatarImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
    {
    }
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace tolvera
