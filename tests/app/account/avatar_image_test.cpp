/*
 * Exercises the path an avatar takes from picked file bytes to a bounded thumbnail, a square crop,
 * a short base64 text and back to an image. The helpers at the top make pictures in memory and
 * patch their headers, so oversized input can be tested with files of a few bytes. Two sets of
 * checks are kept apart: AvatarImage judges a picture the user picks, AvatarPicture judges text
 * that comes from outside. The crop tests share one model, in which a picture scaled to cover a
 * square frame is zoomed from 1 to 6 and moved only as far as it still covers the frame.
 */
#include "app/account/avatar_crop_state.h"
#include "app/account/avatar_image.h"
#include "app/design/avatar_picture.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

QByteArray fileBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer picks its encoder from the format name, so one helper serves all the formats the
    // tests ask for.
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// Bitwise CRC-32 in the reflected form that PNG chunks use: start from all ones, shift right, and
// invert the result at the end. The subtraction turns the lowest bit into a mask, all ones for 1
// and zero for 0, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites width bytes in place, highest byte first, as PNG and JPEG headers store numbers. With
// width 2, 6000 (0x1770) becomes 0x17 then 0x70. The range from at to at + width must already
// exist in the array.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
}

// A small PNG whose header (with a valid checksum) declares another size: a decompression bomb's shape.
QByteArray pngDeclaring(int w, int h)
{
    QByteArray bytes = fileBytes(picture(4, 4), "png");
    // The 8-byte signature, 4-byte chunk length and 4-byte "IHDR" type come first, which puts the
    // width at byte 16 and the height at byte 20.
    putBigEndian(bytes, 16, quint32(w), 4);
    putBigEndian(bytes, 20, quint32(h), 4);
    // The checksum covers the type and the 13 data bytes, 17 bytes from offset 12, and is stored
    // right after them at 29. It must be computed after both sizes are patched, or a reader would
    // refuse the file for its checksum and not for its size.
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)), 4);
    return bytes;
}

// A small JPEG whose frame header declares another size.
QByteArray jpegDeclaring(int w, int h)
{
    QByteArray bytes = fileBytes(picture(16, 16), "jpeg");
    // FF C0 marks a baseline frame header. After the marker come a 2-byte length and a 1-byte
    // precision, so the height sits at +5 and the width at +7, height first.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    putBigEndian(bytes, frame + 5, quint32(h), 2);
    putBigEndian(bytes, frame + 7, quint32(w), 2);
    return bytes;
}

QString text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(AvatarImage, CropTable)
{
    const QSize wide(1600, 900);
    const double frame = 280;
    struct Case {
        QSize pixels;
        double zoom;
        QPointF offset;
        QRect expected;
    };
    // Scaled to cover the 280 frame, the picture is 1600 * 280 / 900 = 497.78 wide. The overhang
    // of 217.78 is split between both sides, so the offset can reach 108.89 and the requested 1000
    // is cut to that.
    const double fullRight = AvatarImage::clampedOffset({1000, 0}, 1, wide, frame).x();
    EXPECT_NEAR(fullRight, 108.89, 0.01);
    // The crop side is the picture's shorter side divided by the zoom: 900 / 6 = 150, centred at
    // (1600 - 150) / 2 = 725. A full offset to the right uncovers the picture's left edge, hence x
    // = 0. In the last row the side is 700 / 1.3 = 538.46, running from 230.77 to 769.23; rounding
    // outwards gives 230 to 770, a width of 540.
    const Case cases[] = {
        {wide, 1, {}, QRect(350, 0, 900, 900)},
        {wide, 6, {}, QRect(725, 375, 150, 150)},
        {wide, 1, {fullRight, 0}, QRect(0, 0, 900, 900)},
        {QSize(500, 500), 1, {}, QRect(0, 0, 500, 500)},
        {QSize(1000, 700), 1.3, {}, QRect(230, 80, 540, 540)}, // fractional edges widened
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvatarImage::cropRect(c.pixels, frame, c.zoom, c.offset), c.expected) << c.zoom;

    EXPECT_EQ(AvatarImage::clampedOffset({50, -50}, 1, QSize(500, 500), frame), QPointF(0, 0));
    // At zoom 1 the height fits the frame exactly, so a wide picture can't move vertically. At
    // zoom 6 it is 1680 high and can move (1680 - 280) / 2 = 700 either way.
    EXPECT_EQ(AvatarImage::clampedOffset({0, 500}, 1, wide, frame).y(), 0);
    EXPECT_NEAR(AvatarImage::clampedOffset({0, -1000}, 6, wide, frame).y(), -700, 1e-9);
}

TEST(AvatarImage, EncodingStopsAtTheFirstQualityWithinTheLimit)
{
    // 28500 bytes are 38000 base64 characters; 28501 are 38004.
    QList<int> tried;
    auto sized = [&](qsizetype size) {
        return [&tried, size](const QImage& image, int quality) -> std::optional<QByteArray> {
            EXPECT_EQ(image.size(), QSize(160, 160));
            tried.append(quality);
            return QByteArray(size, 'x');
        };
    };
    const auto exact = AvatarImage::encode(picture(10, 20), 160, sized(28500));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 38000);
    EXPECT_EQ(tried, QList<int>{80});

    tried.clear();
    // One byte more starts another group of four characters, so all three qualities are tried and
    // then encoding gives up rather than return a text that is too long.
    EXPECT_FALSE(AvatarImage::encode(picture(10, 20), 160, sized(28501)));
    EXPECT_EQ(tried, (QList<int>{80, 60, 40}));

    // An encoder that yields nothing and a null image both end in an empty result.
    EXPECT_FALSE(AvatarImage::encode(picture(10, 10), 160, [](const QImage&, int) { return std::nullopt; }));
    EXPECT_FALSE(AvatarImage::encode(QImage(), 160));
}

TEST(AvatarImage, RealPictureRoundTrips)
{
    const auto thumb = AvatarImage::thumbnail(fileBytes(picture(3200, 1800), "png"));
    ASSERT_TRUE(thumb);
    // The longer side is brought down to 1600 and the proportions are kept: 3200 by 1800 is
    // halved.
    EXPECT_EQ(thumb->size(), QSize(1600, 900));
    const auto text = AvatarImage::encode(thumb->copy(AvatarImage::cropRect(thumb->size(), 280, 1, {})));
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), AvatarImage::maxTextLength);
    const QImage back = AvatarPicture::decode(*text);
    EXPECT_EQ(back.size(), QSize(160, 160));
    EXPECT_EQ(AvatarPicture::decode(*text, QSize(40, 40)).size(), QSize(40, 40)) << "read at the drawn size";
    EXPECT_EQ(AvatarPicture::decode(*text, QSize(400, 400)).size(), QSize(160, 160)) << "never enlarged";
}

TEST(AvatarImage, OnlyPhotosWithinThePixelCapArePicked)
{
    EXPECT_FALSE(AvatarImage::thumbnail("not a picture"));
    EXPECT_FALSE(AvatarImage::thumbnail({}));
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='60000' height='60000'>"
                           "<circle cx='30000' cy='30000' r='29000'/></svg>";
    // The patched PNG declares 5792 * 5792, about 33.5 million pixels, and the JPEG 30 million,
    // while the files hold 16 and 256. Refusing them shows that the declared size counts, not the
    // file's length.
    for (const QByteArray& refused : {svg, fileBytes(picture(8, 8), "gif"), fileBytes(picture(8, 8), "bmp"),
                                      pngDeclaring(5792, 5792), jpegDeclaring(6000, 5000)})
        EXPECT_FALSE(AvatarImage::thumbnail(refused)) << refused.left(12).toHex().toStdString();
    for (const char* format : {"jpeg", "png", "webp"}) {
        // WebP comes from an optional Qt plugin, so a format this build can't write is skipped
        // instead of failing the test.
        if (!QImageWriter::supportedImageFormats().contains(format))
            continue;
        const auto thumb = AvatarImage::thumbnail(fileBytes(picture(3200, 2400), format));
        ASSERT_TRUE(thumb) << format;
        EXPECT_EQ(thumb->size(), QSize(1600, 1200)) << format;
    }
}

TEST(AvatarPicture, OutsideTextsAreCheckedBeforeDecoding)
{
    const QByteArray jpeg = fileBytes(picture(160, 160), "jpeg");
    const QByteArray png = fileBytes(picture(40, 30), "png");
    EXPECT_EQ(AvatarPicture::decode(text(jpeg)).size(), QSize(160, 160));
    EXPECT_EQ(AvatarPicture::decode(text(png)).size(), QSize(40, 30));

    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='9000' height='9000'><rect/></svg>";
    struct Case {
        const char* name;
        QString text;
    };
    // Each row is meant to break one rule. The side cap row is only 10 pixels high, so its pixel
    // count is small and its width alone must refuse it. The PNG loses its last 6 bytes, which lie
    // in the 12-byte end chunk, so a file whose pixel data is whole is still refused as
    // incomplete.
    const Case refused[] = {
        {"png bomb", text(pngDeclaring(5792, 5792))},
        {"jpeg bomb", text(jpegDeclaring(6000, 6000))},
        {"just past the side cap", text(pngDeclaring(AvatarPicture::maxSide + 1, 10))},
        {"svg", text(svg)},
        {"gif", text(fileBytes(picture(16, 16), "gif"))},
        {"truncated jpeg", text(jpeg.left(jpeg.size() / 2))},
        {"truncated png", text(png.left(png.size() - 6))},
        {"too long", QString(AvatarPicture::maxTextLength + 4, u'A')},
        {"line break inside", text(jpeg).left(20) + u'\n' + text(jpeg).mid(20)},
        {"non-ascii", text(jpeg) + u"é"_qs},
        {"not base64", u"@@@@"_qs},
        {"no picture", text("hello")},
        {"empty", QString()},
    };
    // The three entry points must agree: check() refuses, decode() gives a null image, and keep()
    // returns an empty key, so a refused text never gets a key to be looked up by.
    for (const Case& c : refused) {
        EXPECT_FALSE(AvatarPicture::check(c.text)) << c.name;
        EXPECT_TRUE(AvatarPicture::decode(c.text).isNull()) << c.name;
        EXPECT_TRUE(AvatarTexts::shared().keep(c.text).isEmpty()) << c.name;
    }
    const QString kept = AvatarTexts::shared().keep(text(jpeg));
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(AvatarTexts::shared().text(kept), text(jpeg));
}

TEST(AvatarImage, Initials)
{
    // Only the first two words count, and their first letters are raised to capitals. A name with
    // no words gives "?".
    EXPECT_EQ(AvatarImage::initials(u"ali vali karimov"_qs), u"AV"_qs);
    EXPECT_EQ(AvatarImage::initials(u"   zafar"_qs), u"Z"_qs);
    EXPECT_EQ(AvatarImage::initials(u""_qs), u"?"_qs);
    EXPECT_EQ(AvatarImage::initials(u"    "_qs), u"?"_qs);
}

TEST(AvatarCropState, GesturesKeepTheFrameCovered)
{
    AvatarCropState square(QSize(500, 500));
    square.dragChanged({50, 50});
    EXPECT_EQ(square.offset(), QPointF(0, 0)) << "a square at zoom 1 does not move";

    AvatarCropState crop(QSize(1600, 900));
    crop.pinchChanged(0.5);
    EXPECT_EQ(crop.zoom(), 1);
    // The factor applies to the zoom from before the gesture, not to the previous call's result,
    // and the product is held between 1 and 6. Only pinchEnded() makes it the base for the next
    // pinch, which is why 0.5 later gives 3.
    crop.pinchChanged(9);
    EXPECT_EQ(crop.zoom(), 6);
    crop.pinchEnded();
    crop.dragChanged({-5000, -5000});
    crop.dragEnded();
    EXPECT_NEAR(crop.offset().y(), -700, 1e-9);
    // The crop is 150 high at zoom 6 and starts at 750. QRect::bottom() is the last row inside,
    // 750 + 150 - 1 = 899.
    EXPECT_EQ(crop.cropRect().bottom(), 899) << "dragged to the bottom-right corner";

    crop.pinchChanged(0.5); // zoom 3: pulled back to cover the frame
    EXPECT_EQ(crop.zoom(), 3);
    EXPECT_NEAR(crop.offset().y(), -(3 * 280.0 / 900 * 900 - 280) / 2, 1e-9);
    crop.pinchEnded();
    crop.dragChanged({0, 0});
    EXPECT_NEAR(crop.offset().y(), -280, 1e-9) << "the committed offset followed the pinch";

    // The slider sets the zoom itself, not a factor. At zoom 1 the vertical overhang is gone, so y
    // returns to 0, while x stays at its limit of -108.89, which puts the crop at 1600 - 900 =
    // 700.
    crop.sliderSet(1);
    EXPECT_EQ(crop.offset().y(), 0);
    EXPECT_EQ(crop.cropRect(), QRect(700, 0, 900, 900)) << "the dragged side is kept as far as zoom 1 allows";
    crop.sliderSet(7);
    EXPECT_EQ(crop.zoom(), 6);
}
