#include "app/account/avatar_crop_state.h"
#include "app/account/avatar_image.h"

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
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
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
    const double fullRight = AvatarImage::clampedOffset({1000, 0}, 1, wide, frame).x();
    EXPECT_NEAR(fullRight, 108.89, 0.01);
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
    EXPECT_FALSE(AvatarImage::encode(picture(10, 20), 160, sized(28501)));
    EXPECT_EQ(tried, (QList<int>{80, 60, 40}));

    EXPECT_FALSE(AvatarImage::encode(picture(10, 10), 160, [](const QImage&, int) { return std::nullopt; }));
    EXPECT_FALSE(AvatarImage::encode(QImage(), 160));
}

TEST(AvatarImage, RealPictureRoundTrips)
{
    const auto thumb = AvatarImage::thumbnail(fileBytes(picture(3200, 1800), "png"));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->size(), QSize(1600, 900));
    const auto text = AvatarImage::encode(thumb->copy(AvatarImage::cropRect(thumb->size(), 280, 1, {})));
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), AvatarImage::maxTextLength);
    const auto back = AvatarImage::decode(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), QSize(160, 160));
}

TEST(AvatarImage, UnreadableInputGivesNothing)
{
    EXPECT_FALSE(AvatarImage::thumbnail("not a picture"));
    EXPECT_FALSE(AvatarImage::thumbnail({}));
    // A header claiming a huge picture is refused before any pixels are allocated.
    EXPECT_FALSE(AvatarImage::thumbnail(fileBytes(picture(1, 1), "png").replace(16, 8, QByteArray::fromHex("0000ffff0000ffff"))));

    const QString good = QString::fromLatin1(fileBytes(picture(16, 16), "png").toBase64());
    ASSERT_TRUE(AvatarImage::decode(good));
    for (const QString& bad : {good.left(20) + u'\n' + good.mid(20), QString::fromLatin1(QByteArray("hello").toBase64()),
                               u"@@@@"_qs, QString(), good + u"é"_qs,
                               QString::fromLatin1(fileBytes(picture(3000, 10), "png").toBase64()),
                               QString(AvatarImage::maxReceivedTextLength + 4, u'A')})
        EXPECT_FALSE(AvatarImage::decode(bad)) << qPrintable(bad.left(40));
}

TEST(AvatarImage, Initials)
{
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
    crop.pinchChanged(9);
    EXPECT_EQ(crop.zoom(), 6);
    crop.pinchEnded();
    crop.dragChanged({-5000, -5000});
    crop.dragEnded();
    EXPECT_NEAR(crop.offset().y(), -700, 1e-9);
    EXPECT_EQ(crop.cropRect().bottom(), 899) << "dragged to the bottom-right corner";

    crop.pinchChanged(0.5); // zoom 3: pulled back to cover the frame
    EXPECT_EQ(crop.zoom(), 3);
    EXPECT_NEAR(crop.offset().y(), -(3 * 280.0 / 900 * 900 - 280) / 2, 1e-9);
    crop.pinchEnded();
    crop.dragChanged({0, 0});
    EXPECT_NEAR(crop.offset().y(), -280, 1e-9) << "the committed offset followed the pinch";

    crop.sliderSet(1);
    EXPECT_EQ(crop.offset().y(), 0);
    EXPECT_EQ(crop.cropRect(), QRect(700, 0, 900, 900)) << "the dragged side is kept as far as zoom 1 allows";
    crop.sliderSet(7);
    EXPECT_EQ(crop.zoom(), 6);
}
