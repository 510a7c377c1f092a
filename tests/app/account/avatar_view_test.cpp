// Avatars drawn from outside text: a picture within the caps shows, anything else leaves the initials.
#include "support/view_harness.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

using tolvera::test::ViewHarness;

namespace {

// Makes a one-colour square JPEG as base64, the form in which the avatar items receive their
// picture.
QString jpegText(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg");
    return QString::fromLatin1(bytes.toBase64());
}

// The avatar's picture: its source, decoding size, status and visibility.
QQuickItem* imageIn(QQuickItem* root)
{
    // Searches breadth first through the visual children, starting with the root itself, and
    // returns the first match or null. An avatar holds one picture, so the caller passes the
    // avatar and not the whole view.
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == u"avatarPicture")
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

TEST(AvatarView, PlayerAndAccountPicturesShowOnlyWhatPassesTheChecks)
{
    const QString svg = QString::fromLatin1(
        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='9000' height='9000'><rect/></svg>").toBase64());
    const QString good = jpegText(160);
    // Half the text, rounded down to a multiple of 4: 1004 characters give 502, then 500. The
    // base64 stays well formed, so only the cut-off picture inside can be the reason for refusal.
    const QString truncated = good.left(good.size() / 2 / 4 * 4);
    // Both avatars bind to the same root property, so one load puts the same text through both.
    // Their sizes differ, 40 and 48, so the decoding size checked below can't pass by being a
    // constant.
    const QByteArray qml = "import QtQuick\nimport Tolvera.App\nimport Tolvera.Design as DS\n"
                           "Row {\n id: root\n property string text\n"
                           " DS.Avatar { objectName: 'player'; size: 40; player: ({name: 'Ali Vali', initials: 'AV', avatar: root.text}) }\n"
                           " AccountAvatar { objectName: 'account'; size: 48; displayName: 'Ali Vali'; avatar: root.text }\n}\n";
    struct Case {
        const char* name;
        QString text;
        bool shown;
    };
    for (const Case& c : {Case{"jpeg", good, true}, Case{"svg", svg, false}, Case{"truncated", truncated, false},
                          Case{"too long", QString(40000, u'A'), false}}) {
        // A new harness for each case keeps a picture shown earlier from leaking into the next
        // one.
        ViewHarness harness(QSize(200, 100));
        QQuickItem* view = harness.load(qml, {{QStringLiteral("text"), c.text}});
        ASSERT_NE(view, nullptr);
        for (const char* name : {"player", "account"}) {
            QQuickItem* avatar = harness.findItem(QString::fromLatin1(name));
            ASSERT_NE(avatar, nullptr);
            QQuickItem* image = imageIn(avatar);
            ASSERT_NE(image, nullptr);
            if (c.shown) {
                // Status 1 is Image.Ready. Loading may finish after the view is up, so the test
                // waits for it instead of reading it once.
                EXPECT_TRUE(harness.waitUntil([&] { return image->property("status").toInt() == 1; }))
                    << c.name << " " << name;
                // The 160-pixel picture is asked for at the size it is drawn, not at its full
                // size.
                EXPECT_EQ(image->property("sourceSize").toSize(), avatar->size().toSize());
            } else {
                // A refusal has no event to wait for, so the view gets time to settle before it is
                // checked. The source must be empty, meaning the text was turned away before an
                // image load began, not that a load failed.
                harness.settle(50);
                EXPECT_TRUE(image->property("source").toUrl().isEmpty()) << c.name << " " << name;
                EXPECT_FALSE(image->isVisible()) << c.name << " " << name;
            }
        }
    }
}

} // namespace
