// The desktop's settings reach the app through a stand-in settings portal on a private session
// bus that the test starts (dbus-daemon --session), as the real portal would deliver them.
#include "app/shell/desktop_file_dialogs.h"
#include "common/desktop_portal.h"
#include "support/view_harness.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QQuickItem>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>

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
    // Answers wait until release() while this holds: a portal that takes as long as the test wants.
    bool holding = false;
    // The reads asked for so far, as "group key".
    QStringList reads;

    void release()
    {
        holding = false;
        for (const QDBusMessage& reply : std::exchange(m_held, {}))
            m_bus.send(reply);
    }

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
        reads << group + QLatin1Char(' ') + key;
        const auto found = values.find({group, key});
        if (found == values.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // Read wraps the value in a second variant.
        const QDBusVariant answer(QVariant::fromValue(QDBusVariant(found->second)));
        if (holding) {
            setDelayedReply(true);
            m_held << message().createReply(QVariant::fromValue(answer));
            return {};
        }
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
    QList<QDBusMessage> m_held;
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

// An answer that comes while the logo springs in and its glow grows ends both at once, at their
// still picture, as it ends the ring, the letters and the checkerboard.
TEST_F(DesktopPortalTest, ALateAnswerStillsTheLogoMidway)
{
    portal->values[{appearance, QStringLiteral("reduced-motion")}] = 1u;
    portal->holding = true;
    ViewHarness harness(QSize(800, 600));
    QQuickItem* intro = harness.load("import QtQuick\nimport Tolvera.App\nLaunchIntro { leaves: false }\n");
    ASSERT_NE(intro, nullptr);
    QQuickItem* glow = harness.findItem(QStringLiteral("introGlow"));
    QQuickItem* logo = harness.findItem(QStringLiteral("introLogoImage"));
    QQuickItem* ring = harness.findItem(QStringLiteral("introRing"));
    ASSERT_TRUE(glow && logo && ring);
    // Its glow takes 1 s to grow; below nine tenths of it, a good quarter of a second is left.
    ASSERT_TRUE(harness.waitUntil([&] { return glow->opacity() > 0 && glow->opacity() < 0.9; }));
    portal->release();
    ASSERT_TRUE(harness.waitUntil([&] { return intro->property("reduceMotion").toBool(); }));
    harness.settle(0);
    EXPECT_EQ(glow->opacity(), 1);
    EXPECT_EQ(glow->scale(), 1);
    EXPECT_EQ(logo->opacity(), 1);
    EXPECT_EQ(logo->scale(), 1);
    EXPECT_EQ(logo->rotation(), 0);
    EXPECT_EQ(ring->opacity(), 0);
    EXPECT_EQ(ring->scale(), 0.8);
    EXPECT_EQ(intro->property("lettersIn").toInt(), 7);
    harness.checkWarnings();
}

// Qt's portal theme, made once the portal has replied (here: that there is none), takes over the
// file dialogs of the running application, and a dialog still opens and closes.
TEST_F(DesktopPortalTest, ThePortalThemeTakesOverTheFileDialogsOnceThePortalReplied)
{
    ASSERT_TRUE(portalBus->unregisterService(portalService));
    const auto portalDialogs = [] {
        return QGuiApplicationPrivate::platformTheme()->usePlatformNativeDialog(QPlatformTheme::FileDialog);
    };
    ASSERT_FALSE(portalDialogs());
    tolvera::useDesktopFileDialogs(DesktopPortal::shared());
    ASSERT_TRUE(QTest::qWaitFor(portalDialogs, 30000));

    ViewHarness harness;
    QQuickItem* root = harness.load("import QtQuick\nimport QtQuick.Dialogs\n"
                                    "Item { property alias dialog: dialog\n FileDialog { id: dialog } }\n");
    ASSERT_NE(root, nullptr);
    auto* dialog = root->property("dialog").value<QObject*>();
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "open"));
    harness.settle(100);
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "close"));
    harness.settle(100);
    harness.checkWarnings();
}

// The window's first frame does not wait for the portal: it holds every answer until the app has
// drawn. File dialogs still go through the portal: Qt's portal theme, made once the portal has
// replied, reads the colour scheme a second time.
TEST_F(DesktopPortalTest, ASlowPortalDoesNotHoldTheFirstFrame)
{
    portal->values[{appearance, QStringLiteral("color-scheme")}] = 1u;
    portal->values[{appearance, QStringLiteral("reduced-motion")}] = 0u;
    portal->holding = true;
    QTemporaryDir runtime; // the app's own single-instance socket
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOLVERA_MARK_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(TOLVERA_BINARY_DIR "/src/app/tolvera"), {});
    ASSERT_TRUE(app.waitForStarted(30000));
    QByteArray output;
    // D-Bus gives up a blocking call after 25 s: a start that waited for the portal draws nothing
    // before that.
    const bool drawn = QTest::qWaitFor([&] { return (output += app.readAllStandardOutput()).contains("first-frame"); },
                                       20000);
    EXPECT_TRUE(drawn) << "no first frame while the portal held its answers";
    const QString colorScheme = appearance + QStringLiteral(" color-scheme");
    EXPECT_EQ(portal->reads.count(colorScheme), 1);

    portal->release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->reads.count(colorScheme) == 2; }, 30000))
        << "the portal's file dialogs were not set up";
    app.kill();
    app.waitForFinished(30000);
}

} // namespace

#include "desktop_portal_test.moc"
