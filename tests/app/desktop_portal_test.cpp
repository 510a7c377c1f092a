// The desktop's settings reach the app through a stand-in settings portal on a private session
// bus that the test starts (dbus-daemon --session), as the real portal would deliver them.
#include "common/desktop_portal.h"
#include "support/view_harness.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using tolvera::DesktopPortal;
using tolvera::test::ViewHarness;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");

// The settings portal's Read and SettingChanged, from a table the test fills; an unknown key
// answers with the portal's own error, as an older portal does for "reduced-motion".
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit StandInPortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    std::map<std::pair<QString, QString>, QVariant> values;
    // How long each answer takes: a portal started on demand answers late.
    int answerDelay = 0;

    void change(const QString& group, const QString& key, const QVariant& value)
    {
        values[{group, key}] = value;
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        const auto found = values.find({group, key});
        if (found == values.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // Read wraps the value in a second variant.
        const QDBusVariant answer(QVariant::fromValue(QDBusVariant(found->second)));
        if (answerDelay > 0) {
            setDelayedReply(true);
            QTimer::singleShot(answerDelay, this, [bus = m_bus, reply = message().createReply(QVariant::fromValue(answer))]() mutable {
                bus.send(reply);
            });
            return {};
        }
        return answer;
    }

private:
    QDBusConnection m_bus;
};

class DesktopPortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << "dbus-daemon is missing";
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        const QByteArray address = daemon.readLine().trimmed();
        // The app's own connection is made on first use, from this variable.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        portalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                                                    QStringLiteral("stand-in portal")));
        ASSERT_TRUE(portalBus->isConnected());
        portal = std::make_unique<StandInPortal>(*portalBus);
        ASSERT_TRUE(portalBus->registerObject(portalPath, portal.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus->registerService(portalService));
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in portal"));
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    // A fresh watcher; its answers come later, so a test waits for the state it expects.
    static std::unique_ptr<DesktopPortal> watcher() { return std::make_unique<DesktopPortal>(); }

    QProcess daemon;
    std::unique_ptr<QDBusConnection> portalBus;
    std::unique_ptr<StandInPortal> portal;
};

TEST_F(DesktopPortalTest, TheAppearanceReducedMotionKeyIsReadAndFollowed)
{
    portal->values[{appearance, QStringLiteral("reduced-motion")}] = 1u;
    // The animations switch says otherwise: the portal's own key wins.
    portal->values[{gnomeInterface, QStringLiteral("enable-animations")}] = true;
    auto desktop = watcher();
    (void)QTest::qWaitFor([&] { return desktop->reducedMotion(); }, 30000);
    EXPECT_TRUE(desktop->reducedMotion());

    QSignalSpy changed(desktop.get(), &DesktopPortal::reducedMotionChanged);
    portal->change(appearance, QStringLiteral("reduced-motion"), 0u);
    ASSERT_TRUE(changed.wait(30000));
    EXPECT_FALSE(desktop->reducedMotion());
    // A change elsewhere is not a change of motion.
    portal->change(appearance, QStringLiteral("color-scheme"), 1u);
    QTRY_COMPARE_WITH_TIMEOUT(desktop->prefersDark(), std::optional<bool>(true), 30000);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DesktopPortalTest, WithoutTheKeyTheDesktopAnimationsSwitchDecides)
{
    portal->values[{gnomeInterface, QStringLiteral("enable-animations")}] = false;
    auto desktop = watcher();
    (void)QTest::qWaitFor([&] { return desktop->reducedMotion(); }, 30000);
    EXPECT_TRUE(desktop->reducedMotion());
    EXPECT_EQ(desktop->prefersDark(), std::nullopt);

    portal->change(gnomeInterface, QStringLiteral("enable-animations"), true);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop->reducedMotion(), 30000);
}

TEST_F(DesktopPortalTest, NoAnswerMeansFullMotion)
{
    auto desktop = watcher();
    // A period on purpose: no answer comes within it, and the motion stays full.
    QTest::qWait(300);
    EXPECT_FALSE(desktop->reducedMotion());
}

// The shared watcher drives the interface: the board's instant moves, the design's Motion and the
// launch intro, whose checkerboard stays hidden.
TEST_F(DesktopPortalTest, TheDesktopSettingStillsTheInterfaceLive)
{
    portal->values[{appearance, QStringLiteral("reduced-motion")}] = 1u;
    ViewHarness harness(QSize(800, 600));
    QQuickItem* root = harness.load("import QtQuick\nimport Tolvera.App\nimport Tolvera.Board\nimport Tolvera.Design as DS\n"
                                    "Item { property bool motionReduced: DS.Motion.reduced\n"
                                    " property bool boardReduced: BoardThemes.reducedMotion }\n");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(harness.waitUntil([&] { return root->property("motionReduced").toBool(); }));
    EXPECT_TRUE(root->property("boardReduced").toBool());

    QQuickItem* intro = harness.load("import QtQuick\nimport Tolvera.App\nLaunchIntro { leaves: false }\n");
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->property("reduceMotion").toBool());
    harness.waitUntil([&] { return intro->property("lettersIn").toInt() == 7; });
    EXPECT_EQ(intro->property("lettersIn").toInt(), 7);
    EXPECT_FALSE(intro->property("wave").toBool());

    root = harness.load("import QtQuick\nimport Tolvera.Design as DS\nItem { property bool motionReduced: DS.Motion.reduced }\n");
    portal->change(appearance, QStringLiteral("reduced-motion"), 0u);
    EXPECT_TRUE(harness.waitUntil([&] { return !root->property("motionReduced").toBool(); }));
    harness.checkWarnings();
}

// The launch intro shows no motion when the desktop asks for less, whether the portal's answer
// comes before the intro's first frame or after it: the intro holds its still picture meanwhile.
// One process per case (as ctest runs them): the intro reads the process's one watcher, which
// asks the portal once.
struct IntroCase {
    const char* name;
    QString group;
    QString key;
    QVariant value;
    int delay;
};

void PrintTo(const IntroCase& c, std::ostream* out)
{
    *out << c.name;
}

const IntroCase introCases[] = {
    {"reducedMotionAtOnce", appearance, QStringLiteral("reduced-motion"), 1u, 0},
    {"reducedMotionAfterTheFirstFrame", appearance, QStringLiteral("reduced-motion"), 1u, 250},
    {"animationsOffAfterTheFirstFrame", gnomeInterface, QStringLiteral("enable-animations"), false, 250},
};

class LaunchIntroTest : public DesktopPortalTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(LaunchIntroTest, ShowsNoMotionWhenTheDesktopAsksForLess)
{
    const IntroCase& c = GetParam();
    portal->values[{c.group, c.key}] = c.value;
    portal->answerDelay = c.delay;
    ViewHarness harness(QSize(800, 600));
    QQuickItem* intro = harness.load("import QtQuick\nimport Tolvera.App\n"
                                     "LaunchIntro { leaves: false\n"
                                     " property bool moved: false\n"
                                     " onWaveChanged: if (wave) moved = true\n"
                                     " onRingChanged: if (ring) moved = true\n"
                                     " onLettersInChanged: if (lettersIn > 0 && lettersIn < letters.length) moved = true }\n");
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(harness.waitUntil([&] { return intro->property("lettersIn").toInt() == 7; }, 30000));
    EXPECT_TRUE(intro->property("reduceMotion").toBool());
    EXPECT_FALSE(intro->property("moved").toBool()) << "the intro moved before the desktop's answer";
    harness.checkWarnings();
}

INSTANTIATE_TEST_SUITE_P(Portal, LaunchIntroTest, ::testing::ValuesIn(introCases),
                         [](const ::testing::TestParamInfo<IntroCase>& info) { return std::string(info.param.name); });

} // namespace

#include "desktop_portal_test.moc"
