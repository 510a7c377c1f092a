/*
 * Takes a chosen photo from raw bytes to the short base64 JPEG text of an avatar. The format is
 * recognised by signature, the picture is decoded within a pixel limit and shrunk, the crop
 * geometry maps the on-screen frame to source pixels, and encoding redraws onto a small square
 * canvas at falling quality. The functions keep no state between calls, and clamping and cropping
 * share one base scale so that they agree on what the frame shows.
 */
#include "app/account/avatar_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tolvera {

namespace {

std::optional<QImage> readBounded(const QByteArray& bytes, qint64 maxPixels, int maxSide)
{
    const QByteArray format = AvatarImage::photoFormat(bytes);
    if (format.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is asked for before reading, so an oversized picture is refused without decoding
    // its pixels. The product is taken in 64 bits because two int sides could overflow.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return std::nullopt;
    if (format == "jpeg" && maxSide > 0 && std::max(size.width(), size.height()) > maxSide) {
        // JPEG scales while decoding and never holds the full picture; the others are scaled after.
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QByteArray> jpegBytes(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

double baseScale(QSize pixels, double frame)
{
    return frame / double(std::min(pixels.width(), pixels.height()));
}

double clampAxis(double proposed, double zoom, double scale, int length, double frame)
{
    // Half of what sticks out beyond the frame. A 400 × 200 picture in a 280 frame has scale 1.4:
    // at zoom 1 it is 560 wide, giving 140 either way, and 280 high, giving 0.
    const double limit = std::max(0.0, (zoom * scale * length - frame) * 0.5);
    return std::min(limit, std::max(proposed, -limit));
}

} // namespace

QByteArray AvatarImage::photoFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    // The four bytes after RIFF hold a length, so the WEBP mark is looked for at index 8.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP" && QImageReader::supportedImageFormats().contains("webp"))
        return "webp";
    return {};
}

std::optional<QImage> AvatarImage::thumbnail(const QByteArray& bytes, int maxSide)
{
    if (maxSide <= 0)
        return std::nullopt;
    auto image = readBounded(bytes, maxSourcePixels, maxSide);
    if (!image)
        return std::nullopt;
    if (std::max(image->width(), image->height()) > maxSide)
        *image = image->scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QPointF AvatarImage::clampedOffset(QPointF proposed, double zoom, QSize pixels, double frame)
{
    if (pixels.isEmpty())
        return {};
    const double b = baseScale(pixels, frame);
    return {clampAxis(proposed.x(), zoom, b, pixels.width(), frame),
            clampAxis(proposed.y(), zoom, b, pixels.height(), frame)};
}

QRect AvatarImage::cropRect(QSize pixels, double frame, double zoom, QPointF offset)
{
    if (pixels.isEmpty() || zoom <= 0 || frame <= 0)
        return {};
    // Frame points per source pixel. With 400 × 200 pixels, frame 280, zoom 2 and offset (28, 0),
    // s is 2.8, the visible side is 100 and the left edge is 200 - 10 - 50 = 140: moving the
    // picture right shows more of its left.
    const double s = baseScale(pixels, frame) * zoom;
    const double length = frame / s;
    const double x = pixels.width() / 2.0 - offset.x() / s - length / 2;
    const double y = pixels.height() / 2.0 - offset.y() / s - length / 2;
    const double left = std::max(0.0, x);
    const double top = std::max(0.0, y);
    const double right = std::min(double(pixels.width()), x + length);
    const double bottom = std::min(double(pixels.height()), y + length);
    if (right <= left || bottom <= top)
        return {};
    // Tiny float noise must not widen an exact edge by a whole pixel.
    constexpr double noise = 1e-9;
    const int l = int(std::floor(left + noise));
    const int t = int(std::floor(top + noise));
    const int r = int(std::ceil(right - noise));
    const int b = int(std::ceil(bottom - noise));
    return QRect(l, t, r - l, b - t);
}

std::optional<QString> AvatarImage::encode(const QImage& image, int side)
{
    return encode(image, side, jpegBytes);
}

std::optional<QString> AvatarImage::encode(const QImage& image, int side, const JpegEncoder& jpeg)
{
    if (image.isNull() || side <= 0)
        return std::nullopt;
    // JPEG has no alpha channel, so transparent parts come out black.
    QImage canvas(side, side, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), image);
    }
    // Base64 turns 3 bytes into 4 characters, so 38000 characters leave room for 28500 JPEG bytes.
    for (const int quality : {80, 60, 40}) {
        const auto bytes = jpeg(canvas, quality);
        if (!bytes)
            return std::nullopt;
        QString text = QString::fromLatin1(bytes->toBase64());
        if (text.size() <= maxTextLength)
            return text;
    }
    return std::nullopt;
}

QString AvatarImage::initials(const QString& displayName)
{
    QString result;
    int taken = 0;
    for (const QString& word : displayName.split(u' ', Qt::SkipEmptyParts)) {
        if (taken++ == 2)
            break;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        // A whole grapheme is taken, so a letter keeps its combining marks.
        const qsizetype end = finder.toNextBoundary();
        result += word.left(end > 0 ? end : 1);
    }
    return result.isEmpty() ? u"?"_qs : result.toUpper();
}

} // namespace tolvera
