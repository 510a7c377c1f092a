/*
 * Drives PushRegistrar against a fake notification service on a D-Bus daemon started for the test.
 * The registrar's calls travel over the "app" connection to the fake, which records them and
 * answers with predictable ids. The tests then emit the fake's signals, which travel back over the
 * bus as if a user had clicked or closed a notification. Both ends share one thread, so each
 * exchange needs the event loop to run before its result is checked.
 */
#include "app/account/push_registrar.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// A notification service on a private bus: records what it was asked to show and can "open" one.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;
    // The default list lacks body-markup. The second bus test rewrites the list before each
    // registrar asks for it.
    QStringList capabilities{u"actions"_qs, u"body"_qs};

public slots:
    // The parameter types and their order form the D-Bus signature susssasa{sv}i, so the unnamed
    // arguments must stay although nothing reads them.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        shown.append({summary, body, actions, hints});
        // The size is read after the append, so the first notification gets 41 and the second 42.
        // Clearing the shown list starts the ids at 41 again.
        return uint(shown.size() + 40);
    }
    QStringList GetCapabilities() { return capabilities; }

signals:
    // ExportAllSignals, set in SetUp, is what carries an emit of these signals onto the bus.
    void ActionInvoked(uint id, const QString& action);
    void ActivationToken(uint id, const QString& token);
    void NotificationClosed(uint id, uint reason);
};

// A session bus of the test's own, so no desktop's notification service is touched.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_qs);
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon remains the process that QProcess started, so the destructor's
        // kill reaches it. --print-address=1 writes the bus address to standard output, where it
        // is read below.
        m_process.start(daemon, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        if (!m_process.waitForStarted(5000))
            return;
        // Waits up to 100 rounds of 50 ms, about five seconds, for a complete line, so that half
        // an address is not taken for the whole.
        for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(50);
        address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process. Without these calls the next test's
        // connectToBus would get the old connection back, still tied to a daemon that is gone.
        QDBusConnection::disconnectFromBus(u"service"_qs);
        QDBusConnection::disconnectFromBus(u"app"_qs);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Stays empty when the daemon is not found or does not start; SetUp skips the test on that.
    QString address;

private:
    QProcess m_process;
};

// The stand-in notification service and the app, each on its own connection to a private bus.
class NotificationBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to start a private bus";
        ASSERT_TRUE(serviceBus.isConnected() && appBus.isConnected());
        // The object is exported before the service name is claimed, so whoever finds the name
        // also finds the object behind it.
        ASSERT_TRUE(serviceBus.registerObject(PushRegistrar::path.toString(), &service,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(serviceBus.registerService(PushRegistrar::service.toString()));
    }

    // The declaration order matters: both connections read bus.address in their initialisers, and
    // the daemon must outlive them on destruction.
    PrivateBus bus;
    QDBusConnection serviceBus = QDBusConnection::connectToBus(bus.address, u"service"_qs);
    QDBusConnection appBus = QDBusConnection::connectToBus(bus.address, u"app"_qs);
    FakeNotificationService service;
};

} // namespace

TEST(PushRegistrar, PresentationAndRoutesFollowThePayload)
{
    // No connection is ever opened under this name, so the registrar holds a disconnected one.
    PushRegistrar registrar(QDBusConnection(u"none"_qs));
    EXPECT_EQ(PushRegistrar::routeOf({{u"route"_qs, u"notifications"_qs}}), u"notifications"_qs);
    // The number 7 gives home just as a missing route does, though a QVariant could turn it into
    // text.
    EXPECT_EQ(PushRegistrar::routeOf({{u"route"_qs, 7}}), u"home"_qs);
    EXPECT_EQ(PushRegistrar::routeOf({}), u"home"_qs);

    const QVariantMap feedback{{u"route"_qs, u"feedback"_qs}};
    EXPECT_TRUE(registrar.shouldPresent(feedback));
    // Only the feedback route is held back while feedback is on screen; the notifications route
    // still passes.
    registrar.setShowingFeedback(true);
    EXPECT_FALSE(registrar.shouldPresent(feedback));
    EXPECT_TRUE(registrar.shouldPresent({{u"route"_qs, u"notifications"_qs}}));
    EXPECT_FALSE(registrar.present(u"t"_qs, u"b"_qs, {})) << "no bus: nothing shown, nothing thrown";
}

TEST_F(NotificationBus, OpeningANotificationPublishesItsRoute)
{

    PushRegistrar registrar(appBus);
    QSignalSpy routeChanged(&registrar, &PushRegistrar::routeChanged);
    ASSERT_TRUE(registrar.present(u"<b>Ali</b>"_qs, u"Salom & xush"_qs, {{u"route"_qs, u"feedback"_qs}}));
    ASSERT_TRUE(registrar.present(u"Yangi"_qs, u"x"_qs, {{u"route"_qs, 3}}));
    (void)QTest::qWaitFor([&] { return service.shown.size() >= 2; }, 30000);
    ASSERT_EQ(service.shown.size(), 2);
    EXPECT_EQ(service.shown[0].summary, u"<b>Ali</b>"_qs) << "the summary is plain text to every service";
    EXPECT_EQ(service.shown[0].body, u"Salom &amp; xush"_qs) << "a service not yet asked may read markup";
    EXPECT_TRUE(service.shown[0].actions.contains(u"default"_qs));
    QTest::qWait(50); // the ids come back asynchronously

    emit service.ActionInvoked(999, u"default"_qs); // not ours
    // 41 is the first notification's id. The signal for 999 was sent earlier on the same
    // connection and arrives first, so a route published for it would show in the count of one
    // below.
    emit service.ActionInvoked(41, u"default"_qs);
    ASSERT_TRUE(routeChanged.wait(5000));
    EXPECT_EQ(registrar.route(), u"feedback"_qs);
    emit service.ActionInvoked(41, u"default"_qs);
    QTest::qWait(50);
    EXPECT_EQ(routeChanged.size(), 1) << "the same unconsumed route notifies once";
    EXPECT_EQ(registrar.consumeRoute(), u"feedback"_qs);
    EXPECT_TRUE(registrar.route().isEmpty());

    // 42 is the second notification, whose route was the number 3, so opening it leads to home.
    emit service.ActionInvoked(42, u"default"_qs);
    (void)QTest::qWaitFor([&] { return !registrar.route().isEmpty(); }, 30000);
    EXPECT_EQ(registrar.route(), u"home"_qs);

    emit service.NotificationClosed(42, 2);
    // The home route left by the earlier click is taken away here, so the final check can only
    // fail because of the click sent after the close.
    registrar.consumeRoute();
    QTest::qWait(50);
    emit service.ActionInvoked(42, u"default"_qs);
    QTest::qWait(50);
    EXPECT_TRUE(registrar.route().isEmpty()) << "a closed notification leads nowhere";

    registrar.setShowingFeedback(true);
    EXPECT_FALSE(registrar.present(u"t"_qs, u"b"_qs, {{u"route"_qs, u"feedback"_qs}}));
}

// What the service is told (the app's desktop id, a plain summary, a body escaped only for a
// service that reads markup in it) and what a click does: the route is published and the window
// comes to the front with the service's activation token.
TEST_F(NotificationBus, ANotificationNamesTheAppAndItsClickActivatesTheWindow)
{

    const QString name = u"Ali & <Vali>"_qs;
    struct Case {
        bool bodyMarkup;
        QString body;
    };
    for (const Case& c : {Case{false, name}, Case{true, u"Ali &amp; &lt;Vali&gt;"_qs}}) {
        service.capabilities = QStringList{u"actions"_qs, u"body"_qs};
        if (c.bodyMarkup)
            service.capabilities.append(u"body-markup"_qs);
        // The registrar learns the capabilities while it is being authorized, so the list is set
        // first and the wait comes before present. Presenting earlier would escape the body in
        // both cases, and the plain one would fail.
        PushRegistrar registrar(appBus);
        registrar.requestAuthorization();
        (void)QTest::qWaitFor([&] { return registrar.authorization() == PushRegistrar::Authorization::authorized; }, 30000);
        ASSERT_EQ(registrar.authorization(), PushRegistrar::Authorization::authorized);
        service.shown.clear();
        ASSERT_TRUE(registrar.present(name, name, {{u"route"_qs, u"notifications"_qs}}));
        (void)QTest::qWaitFor([&] { return !service.shown.isEmpty(); }, 30000);
        ASSERT_EQ(service.shown.size(), 1);
        EXPECT_EQ(service.shown[0].summary, name);
        EXPECT_EQ(service.shown[0].body, c.body) << "body markup " << c.bodyMarkup;
        EXPECT_EQ(service.shown[0].hints.value(u"desktop-entry"_qs).toString(), u"uz.zentavo.tolvera"_qs)
            << "the name of the .desktop file, without its extension";
    }

    // The window is behind another one when the notification is opened.
    QWindow window;
    QWindow other;
    window.resize(200, 200);
    other.resize(200, 200);
    window.show();
    other.show();
    other.requestActivate();
    // The other window must really hold the focus first, or the later focus check would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }, 30000));

    PushRegistrar registrar(appBus);
    // Connected ahead of the spy, so activate has already run when the spy records the signal.
    QObject::connect(&registrar, &PushRegistrar::activationRequested, &registrar,
                     [&](const QString& token) { registrar.activate(&window, token); });
    QSignalSpy activations(&registrar, &PushRegistrar::activationRequested);
    // Besides dropping the old entry, this makes the next id 41, which the signals below rely on.
    service.shown.clear();
    ASSERT_TRUE(registrar.present(u"Admin fikringizga javob berdi"_qs, {}, {{u"route"_qs, u"feedback"_qs}}));
    (void)QTest::qWaitFor([&] { return !service.shown.isEmpty(); }, 30000);
    QTest::qWait(50); // the id comes back asynchronously
    // The token comes in a signal of its own before the click, so the registrar has to keep it
    // until the action with the same id arrives.
    emit service.ActivationToken(41, u"token-41"_qs);
    emit service.ActionInvoked(41, u"default"_qs);
    ASSERT_TRUE(activations.wait(5000));
    EXPECT_EQ(activations.first().first().toString(), u"token-41"_qs);
    EXPECT_EQ(registrar.route(), u"feedback"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &window; }, 30000))
        << "the window comes to the front";
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN")) << "the token is spent, not inherited";
}

#include "push_registrar_test.moc"
