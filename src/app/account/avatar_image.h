#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

// The avatar picture: reading a chosen file, the crop frame's geometry, the 160 × 160 JPEG text
// an account carries, and reading such a text back.
struct AvatarImage {
    AvatarImage() = delete;

    static constexpr int side = 160;
    static constexpr int thumbnailSide = 1600;
    static constexpr qsizetype maxTextLength = 38000;
    // Pictures larger than this are refused before decoding: a camera's photo fits, and decoding
    // one stays short enough not to stall the window for long.
    static constexpr qint64 maxSourcePixels = 24LL * 1000 * 1000;

    // The formats a photo picker offers, found from the bytes: "jpeg", "png", or "webp" where a
    // reader for it is installed; empty for anything else (vector drawings included).
    [[nodiscard]] static QByteArray photoFormat(const QByteArray& bytes);
    // An upright photo at most maxSide pixels on its longer side; none when unreadable or not a photo.
    [[nodiscard]] static std::optional<QImage> thumbnail(const QByteArray& bytes, int maxSide = thumbnailSide);

    // The offset (points, rightward and downward) limited so the picture still covers a square frame
    // of `frame` points at `zoom` (1 to 6); the picture fills the frame at zoom 1 by its shorter side.
    [[nodiscard]] static QPointF clampedOffset(QPointF proposed, double zoom, QSize pixels, double frame);
    // The source pixels the frame shows, widened to whole pixels and kept inside the picture.
    [[nodiscard]] static QRect cropRect(QSize pixels, double frame, double zoom, QPointF offset);

    // Base64 of the picture redrawn at side × side as JPEG, trying quality 80, 60, 40 until the
    // text fits maxTextLength; none when it never fits or encoding fails.
    using JpegEncoder = std::function<std::optional<QByteArray>(const QImage&, int quality)>;
    [[nodiscard]] static std::optional<QString> encode(const QImage& image, int side = AvatarImage::side);
    [[nodiscard]] static std::optional<QString> encode(const QImage& image, int side, const JpegEncoder& jpeg);

    // Up to two upper-cased first letters of the name's space-separated words; "?" without any.
    [[nodiscard]] static QString initials(const QString& displayName);
};

} // namespace tolvera
