#include "app/shell/single_instance.h"
#include "app/shell/window_placement.h"
#include "common/settings.h"

#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {
const QSize preferred(1440, 900);
const QSize minimum(400, 520);

// The window area with the frame's allowance around it lies inside the available area.
bool fitsWithFrame(QRect window, QRect available)
{
    const int side = frameAllowance.width() / 2;
    return available.contains(window.adjusted(-side, -(frameAllowance.height() - side), side, side));
}
} // namespace

// A first start fits whatever screen it opens on, scaled ones too, with the frame on screen.
TEST(WindowPlacementTest, AFirstStartFitsTheScreen)
{
    struct Case {
        const char* name;
        QRect available;
        QSize size;
        QSize minimum;
    };
    const Case cases[] = {
        {"large", QRect(0, 0, 2560, 1400), preferred, minimum},
        {"laptop under a panel", QRect(0, 0, 1366, 736), QSize(1350, 696), minimum},
        {"720 lines", QRect(0, 27, 1280, 693), QSize(1264, 653), minimum},
        {"scaled twice", QRect(0, 0, 720, 434), QSize(704, 394), QSize(400, 394)},
        {"second screen", QRect(1920, 0, 1366, 768), QSize(1350, 728), minimum},
    };
    for (const Case& c : cases) {
        const WindowPlacement placement = placeWindow(preferred, minimum, c.available, {c.available}, std::nullopt);
        EXPECT_EQ(placement.geometry.size(), c.size) << c.name;
        EXPECT_EQ(placement.minimum, c.minimum) << c.name;
        EXPECT_TRUE(fitsWithFrame(placement.geometry, c.available)) << c.name;
    }
}

// The last place comes back as it was when it still fits; otherwise it is pulled onto its screen,
// and a place on a screen that is gone is forgotten.
TEST(WindowPlacementTest, TheLastPlaceReturnsOnlyWhereItFits)
{
    const QRect left(0, 0, 1920, 1050);
    const QRect right(1920, 0, 1366, 768);
    const QList<QRect> screens{left, right};
    struct Case {
        const char* name;
        QRect stored;
        QRect expected;
    };
    const Case cases[] = {
        {"kept", QRect(100, 80, 1200, 800), QRect(100, 80, 1200, 800)},
        {"kept on the second screen", QRect(2000, 100, 900, 600), QRect(2000, 100, 900, 600)},
        {"too big for its screen", QRect(1930, 40, 1440, 900), QRect(1928, 32, 1350, 728)},
        {"hanging off the right edge", QRect(2700, 300, 800, 600), QRect(1920 + 1366 - 8 - 800, 160, 800, 600)},
        {"screen gone", QRect(5000, 100, 800, 600), placeWindow(preferred, minimum, left, screens, std::nullopt).geometry},
    };
    for (const Case& c : cases) {
        const WindowPlacement placement = placeWindow(preferred, minimum, left, screens, c.stored);
        EXPECT_EQ(placement.geometry, c.expected) << c.name;
    }
}

TEST(WindowPlacementTest, StoredGeometryRoundTripsAndRejectsJunk)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("s.ini")));
    EXPECT_EQ(storedWindowGeometry(settings), std::nullopt);
    storeWindowGeometry(settings, QRect(-1200, 40, 1000, 700));
    EXPECT_EQ(storedWindowGeometry(settings), QRect(-1200, 40, 1000, 700));
    for (const char* junk : {"1,2,3", "a,b,c,d", "10,10,0,500", "10,10,-5,500"}) {
        settings.setText(QStringLiteral("window.geometry"), QString::fromLatin1(junk));
        EXPECT_EQ(storedWindowGeometry(settings), std::nullopt) << junk;
    }
}

// A later start learns where the running window is and says so only when it is out of its sight.
TEST(SingleInstanceTest, ASecondStartLearnsWhereTheRunningWindowIs)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("instance.socket"));
    const WindowPlace running{QStringLiteral("xcb :0"), QStringLiteral("HDMI-1")};
    // The running process answers while the later one blocks: it lives on a thread of its own.
    QThread thread;
    auto* first = new SingleInstance(name);
    first->setPlaceOfWindow([running] { return running; });
    ASSERT_TRUE(first->claim(running));
    first->moveToThread(&thread);
    thread.start();

    SingleInstance second(name);
    const WindowPlace here{QStringLiteral("xcb :1"), QStringLiteral("HDMI-1")};
    EXPECT_FALSE(second.claim(here));
    EXPECT_EQ(second.runningPlace(), running);
    QMetaObject::invokeMethod(first, [first] { delete first; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();

    EXPECT_EQ(SingleInstance::elsewhereNotice(running, running), std::nullopt);
    const auto otherDisplay = SingleInstance::elsewhereNotice(here, running);
    ASSERT_TRUE(otherDisplay.has_value());
    EXPECT_TRUE(otherDisplay->contains(QStringLiteral(":0"))) << qPrintable(*otherDisplay);
    const auto otherScreen = SingleInstance::elsewhereNotice({running.display, QStringLiteral("eDP-1")}, running);
    ASSERT_TRUE(otherScreen.has_value());
    EXPECT_TRUE(otherScreen->contains(QStringLiteral("HDMI-1")));
}
