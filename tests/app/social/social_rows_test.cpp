/*
 * Checks, without a server, how pictures, friends, feedback threads and moderation notices become
 * what the social pages show. Avatar text goes through a shared cache that answers with an image
 * address, or an empty one when the picture is refused; the other functions turn a struct or a
 * time into a row map or a string. Expected texts mostly go through qtr and so follow the current
 * language, which the timestamp test switches and then sets to Uzbek.
 */
#include "app/design/avatar_picture.h"
#include "app/social/avatar_cache.h"
#include "app/social/social_rows.h"
#include "common/language.h"

#include <QBuffer>
#include <QImage>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tolvera {
namespace {

// Encodes a plain red picture in memory and returns it as base64, the form in which the cache
// takes avatars. The buffer writes straight into `bytes`, so nothing touches the disk.
QString pictureText(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QString::fromLatin1(bytes.toBase64());
}

TEST(AvatarCacheTest, DecodesOnlyPicturesWithinTheCaps)
{
    AvatarCache& cache = AvatarCache::shared();
    const QString small = pictureText(40, 30);
    const QString source = cache.source(small);
    ASSERT_TRUE(source.startsWith(QStringLiteral("image://tolvera-avatar/")));
    EXPECT_EQ(cache.source(small), source); // one entry per text
    // The part after the last slash of the address is the key that image() looks up.
    EXPECT_EQ(cache.image(source.section(QLatin1Char('/'), -1)).size(), QSize(40, 30));

    // Larger pictures are kept just large enough to cover the kept square (they are drawn cropped);
    // far larger ones are refused before decoding.
    EXPECT_EQ(AvatarCache::decode(pictureText(600, 300)).size(), QSize(512, 256));
    // The 600 by 300 picture above is scaled by 256/300 to 512 by 256, its shorter side filling
    // the square; this one, at 1000 by 500, must be refused and not scaled.
    const QString large = pictureText(1000, 500);

    // The PPM header claims 30000 by 30000 pixels, about 2.7 GB at three bytes each, with only 64
    // bytes behind it: the refusal has to come from the header, before memory is set aside.
    const QString huge = QString::fromLatin1(QByteArray("P6\n30000 30000\n255\n").append(64, '\0').toBase64());
    const QString notBase64 = QStringLiteral("%%%not base64%%%");
    // Valid base64 whose bytes are no picture, so it gets past the text and fails at reading the
    // image.
    const QString notAPicture = QString::fromLatin1(QByteArray("hello, world").toBase64());
    const QString tooLong(AvatarPicture::maxTextLength + 4, u'A');
    for (const QString& text : {large, huge, notBase64, notAPicture, tooLong, QString()})
        EXPECT_TRUE(cache.source(text).isEmpty()) << text.left(40).toStdString();
    // No avatar at all is a case apart from an empty text, and gives an empty source too.
    EXPECT_TRUE(cache.source(std::nullopt).isEmpty());
}

TEST(SocialRowsTest, FriendRowShowsWhatTheServerSent)
{
    FriendInfo user;
    user.username = QStringLiteral("bob");
    // Markup in a name must reach the row unchanged, neither stripped nor escaped; even the
    // initial is then the bare "<".
    user.displayName = QStringLiteral("<b>Bob</b>");
    // Three letters make no flag, which is built from a two-letter country code.
    user.country = QStringLiteral("XYZ");
    QVariantMap row = friendRow(user);
    EXPECT_EQ(row.value(QStringLiteral("displayName")).toString(), QStringLiteral("<b>Bob</b>"));
    EXPECT_EQ(row.value(QStringLiteral("atName")).toString(), QStringLiteral("@bob"));
    EXPECT_EQ(row.value(QStringLiteral("initial")).toString(), QStringLiteral("<"));
    // -1 marks a missing tier, outside the values a real one has, such as 3 for the rook below.
    EXPECT_EQ(row.value(QStringLiteral("tier")).toInt(), -1);
    EXPECT_TRUE(row.value(QStringLiteral("flag")).toString().isEmpty());
    EXPECT_TRUE(row.value(QStringLiteral("avatarSource")).toString().isEmpty());

    user.displayName.clear();
    user.country = QStringLiteral("uz");
    user.tier = LeagueTier::rook;
    row = friendRow(user);
    // With the display name empty there is no initial: the user name does not stand in for it.
    EXPECT_TRUE(row.value(QStringLiteral("initial")).toString().isEmpty());
    EXPECT_EQ(row.value(QStringLiteral("tier")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("flag")).toString(), QStringLiteral("🇺🇿"));
    // The emoji takes two UTF-16 units, so cutting the first QChar would leave half of it.
    EXPECT_EQ(nameInitial(QStringLiteral("😀 Ali")), QStringLiteral("😀")); // a whole character
}

TEST(SocialRowsTest, FeedbackPreviewAndTimestamps)
{
    FeedbackThread thread;
    EXPECT_TRUE(feedbackPreview(thread).isEmpty());
    thread.messages = {FeedbackMessage{QStringLiteral("1"), false, QStringLiteral("Salom"), 0}};
    EXPECT_EQ(feedbackPreview(thread), QStringLiteral("Salom"));
    // The preview follows the last message, and the flag set to true here is what adds the "Siz: "
    // prefix.
    thread.messages.append(FeedbackMessage{QStringLiteral("2"), true, QStringLiteral("Rahmat"), 0});
    EXPECT_EQ(feedbackPreview(thread), qtr("Siz: ") + QStringLiteral("Rahmat"));

    // The current time is passed in and all times are UTC, so the result depends on neither the
    // clock nor the zone of the machine. The same date gives the time, 09:05; thirteen days
    // earlier gives day and month.
    const QDateTime now(QDate(2026, 12, 16), QTime(15, 30), QTimeZone::utc());
    const double today = double(QDateTime(QDate(2026, 12, 16), QTime(9, 5), QTimeZone::utc()).toSecsSinceEpoch());
    const double earlier = double(QDateTime(QDate(2026, 12, 3), QTime(9, 5), QTimeZone::utc()).toSecsSinceEpoch());
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(feedbackTimestamp(today, now), QStringLiteral("09:05"));
    EXPECT_EQ(feedbackTimestamp(earlier, now), QStringLiteral("3 Dec"));
    Localizer::setLanguage(AppLanguage::ru);
    // Only the start is compared, since the short Russian month may be followed by a period
    // depending on the locale data.
    EXPECT_TRUE(feedbackTimestamp(earlier, now).startsWith(QStringLiteral("3 дек")));
    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(feedbackSenderLine(std::nullopt), qtr("Mehmon"));
    EXPECT_EQ(feedbackSenderLine(QStringLiteral("ali")), QStringLiteral("@ali"));
}

TEST(SocialRowsTest, ModerationNoticeTexts)
{
    const ModerationNotice blocked{ModerationNotice::Kind::blocked, QStringLiteral("Bob")};
    EXPECT_EQ(moderationNoticeTitle(blocked), qtr("{0} bloklandi", QStringLiteral("Bob")));
    // A name holding a placeholder is not filled again.
    const ModerationNotice tricky{ModerationNotice::Kind::blocked, QStringLiteral("{0}")};
    EXPECT_EQ(moderationNoticeTitle(tricky), qtr("{0} bloklandi", QStringLiteral("{0}")));
    // The comparison above uses qtr on both sides and would still hold if both filled the name
    // wrongly; this checks that the literal {0} survives.
    EXPECT_TRUE(moderationNoticeTitle(tricky).contains(QStringLiteral("{0}")));
    const ModerationNotice failed{ModerationNotice::Kind::failed, QStringLiteral("Sabab")};
    EXPECT_EQ(moderationNoticeTitle(failed), qtr("Bajarib bo'lmadi"));
    EXPECT_EQ(moderationNoticeMessage(failed), QStringLiteral("Sabab"));
    // A default-built notice reads as a sent report.
    EXPECT_EQ(moderationNoticeMessage(ModerationNotice{}), qtr("Rahmat. Shikoyatni 24 soat ichida ko'rib chiqamiz."));
}

} // namespace
} // namespace tolvera
