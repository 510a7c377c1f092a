#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <optional>

namespace tolvera {

// Pictures that the server sends as base64 text, decoded once per text with hard caps, because the
// bytes come from other players. Rows fill it on the main thread; QML's image loader may read it
// from its own thread, hence the lock.
class AvatarCache {
public:
    static constexpr qsizetype maxEncodedBytes = 1024 * 1024; // larger texts are not even decoded
    static constexpr int maxSide = 2048;                       // pixels a picture may declare per side
    static constexpr int decodedSide = 256;                    // what we keep: enough for any avatar
    static constexpr int allocationLimitMb = 32;

    // The shared instance the rows and the image provider use.
    static AvatarCache& shared();

    // The image source for QML ("image://tolvera-avatar/<key>"), or an empty text when the text is
    // missing or is not a picture we accept (the view then shows the initial).
    [[nodiscard]] QString source(const std::optional<QString>& base64);
    // The decoded picture of a key handed out by source(); null when unknown.
    [[nodiscard]] QImage image(const QString& key) const;

    // Decodes without caching; null on any refusal.
    [[nodiscard]] static QImage decode(const QString& base64);

    static constexpr const char* providerId = "tolvera-avatar";

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images; // key -> picture (null: refused)
    QList<QString> m_order;          // oldest first, to bound the cache
    static constexpr int capacity = 200;
};

class AvatarImageProvider final : public QQuickImageProvider {
public:
    AvatarImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace tolvera
