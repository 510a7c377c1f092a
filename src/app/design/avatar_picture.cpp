/*
 * Turns base64 text into a picture that QML loads by a short key, so the text itself never enters
 * a URL. AvatarPictures::source() gives the text to the shared store, which checks it and answers
 * with its SHA-256 as key; the provider later looks the text up by that key and decodes it.
 * Checking reads signature, file end and header size, and pixels are decoded only for the
 * provider. The store is shared by both sides, so one mutex guards its hash and its order list
 * together. A key that has since been dropped from it gives a null image.
 */
#include "app/design/avatar_picture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QMutexLocker>
#include <QQmlEngine>

namespace tolvera {

namespace {

QByteArray formatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    return {};
}

// A file cut short decodes to a half-grey picture after the decoder's complaints; refuse it instead.
bool complete(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg") {
        // Zero padding after the end marker is allowed: for a file ending FF D9 00 00, end steps
        // back by two and the marker is found. The length test below comes first, so bytes that
        // are all zero never lead to a negative index.
        qsizetype end = bytes.size();
        while (end > 0 && bytes.at(end - 1) == '\0')
            --end;
        return end >= 4 && bytes.at(end - 2) == '\xFF' && bytes.at(end - 1) == '\xD9';
    }
    // The last chunk of a PNG is the 12-byte IEND.
    return bytes.size() >= 12 && bytes.right(12) == QByteArray::fromHex("0000000049454e44ae426082");
}

} // namespace

std::optional<AvatarPicture::Checked> AvatarPicture::check(const QString& text)
{
    // The length is bounded before anything is converted, so an oversized text costs no decoding.
    if (text.isEmpty() || text.size() > maxTextLength)
        return std::nullopt;
    for (const QChar c : text) {
        // toLatin1 would turn other characters into '?', which base64 refuses anyway; be explicit.
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    Checked checked;
    checked.bytes = std::move(decoded.decoded);
    checked.format = formatOf(checked.bytes);
    if (checked.format.isEmpty() || !complete(checked.bytes, checked.format))
        return std::nullopt;
    QBuffer buffer(&checked.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, checked.format);
    // The reader is to go by the format found from the signature, not by its own look at the
    // content.
    reader.setDecideFormatFromContent(false);
    checked.declared = reader.size();
    if (!checked.declared.isValid() || checked.declared.isEmpty() || checked.declared.width() > maxSide
        || checked.declared.height() > maxSide)
        return std::nullopt;
    return checked;
}

QImage AvatarPicture::decode(const QString& text, QSize drawn)
{
    auto checked = check(text);
    if (!checked)
        return {};
    QBuffer buffer(&checked->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, checked->format);
    reader.setDecideFormatFromContent(false);
    if (drawn.isValid() && !drawn.isEmpty() && (checked->declared.width() > drawn.width()
                                                 || checked->declared.height() > drawn.height())) {
        // Shrinks only, and still covers the drawn area: 320 × 240 for 160 × 160 is read at 213 ×
        // 160. The bound matters for long shapes: 400 × 100 would have to grow to 640 × 160 to
        // cover, so it stays 400 × 100.
        const QSize covering = checked->declared.scaled(drawn, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(covering.boundedTo(checked->declared));
    }
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

AvatarTexts& AvatarTexts::shared()
{
    static AvatarTexts texts;
    return texts;
}

QString AvatarTexts::keep(const QString& text)
{
    if (text.isEmpty() || text.size() > AvatarPicture::maxTextLength)
        return {};
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    {
        // Held only for the lookup, so the slower check below does not keep the image loader
        // waiting.
        const QMutexLocker lock(&m_mutex);
        if (m_texts.contains(key))
            return key;
    }
    if (!AvatarPicture::check(text))
        return {};
    const QMutexLocker lock(&m_mutex);
    // Looked up again because the lock was free during the check; a key entered twice in m_order
    // would be evicted too early. Age counts from insertion, and asking for a known text does not
    // renew it: the 401st text drops the first.
    if (!m_texts.contains(key)) {
        m_texts.insert(key, text);
        m_order.append(key);
        while (m_order.size() > capacity)
            m_texts.remove(m_order.takeFirst());
    }
    return key;
}

std::optional<QString> AvatarTexts::text(const QString& key) const
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

AvatarPictureProvider::AvatarPictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage AvatarPictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const auto text = AvatarTexts::shared().text(id);
    // A view that sets no size, or only one side, gets the default square.
    const QSize drawn = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize
                                                                             : QSize(defaultSide, defaultSide);
    QImage image = text ? AvatarPicture::decode(*text, drawn) : QImage();
    if (size)
        *size = image.size();
    return image;
}

void installAvatarPictureProvider(QQmlEngine* engine)
{
    // An existing provider is kept, so repeated calls are harmless; the engine owns the new one.
    if (engine && !engine->imageProvider(QString::fromLatin1(AvatarPictureProvider::providerId)))
        engine->addImageProvider(QString::fromLatin1(AvatarPictureProvider::providerId), new AvatarPictureProvider());
}

AvatarPictures* AvatarPictures::create(QQmlEngine* engine, QJSEngine*)
{
    installAvatarPictureProvider(engine);
    return new AvatarPictures();
}

QString AvatarPictures::source(const QString& base64) const
{
    const QString key = AvatarTexts::shared().keep(base64);
    if (key.isEmpty())
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(AvatarPictureProvider::providerId), key);
}

} // namespace tolvera

#include "moc_avatar_picture.cpp"
