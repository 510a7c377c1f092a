#include "app/account/connection_wakeups.h"
#include "app/account/live_notifications.h"
#include "app/account/push_registrar.h"
#include "common/language.h"
#include "notification_service_fake.h"
#include "social_test_support.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace tolvera::test {
namespace {

class LiveNotificationsTest : public SocialServerTest {};

// The live socket is the push channel: while the window is not active, a friend request, a game
// invitation and a reply to the player's feedback become desktop notifications; clicking one
// opens its route. While the window is active nothing is shown.
TEST_F(LiveNotificationsTest, EventsOfTheLiveConnectionBecomeDesktopNotificationsWhileTheWindowIsInactive)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a private bus";
    QDBusConnection serviceBus = bus.connect(QStringLiteral("service"));
    FakeNotificationService service;
    ASSERT_TRUE(serviceBus.registerObject(PushRegistrar::path.toString(), &service,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(serviceBus.registerService(PushRegistrar::service.toString()));
    PushRegistrar registrar(bus.connect(QStringLiteral("app")));

    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& admin = registered(QStringLiteral("Admin"), QStringLiteral("boss"), adminEmail);
    bool active = true;
    LiveNotifications live(*bob.client, registrar, [&] { return active; });

    // In front: the page shows it, no notification.
    alice->sendFriendRequest(QStringLiteral("bob"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return bob->friends().incoming.size() == 1; }));
    bob->respondToFriendRequest(QStringLiteral("alice"), true);
    ASSERT_TRUE(waitFor([&] { return alice->friends().friends.size() == 1; }));
    bob->sendFeedback(QStringLiteral("Salom"));
    ASSERT_TRUE(waitFor([&] { return admin->feedbackUnread() > 0; }));
    QTest::qWait(100); // nothing is shown meanwhile
    EXPECT_TRUE(service.shown.isEmpty());

    active = false;
    Player& carol = registered(QStringLiteral("Carol"), QStringLiteral("carol"));
    carol->sendFriendRequest(QStringLiteral("bob"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return service.shown.size() == 1; }));
    EXPECT_EQ(service.shown[0], qtr("{0} sizni do'stlikka taklif qilyapti", QStringLiteral("Carol")));

    alice->inviteFriend(QStringLiteral("bob"), TimeSetting{300000, 0}, ColorPreference::random);
    ASSERT_TRUE(waitFor([&] { return service.shown.size() == 2; }));
    EXPECT_EQ(service.shown[1], qtr("{0} sizni o'ynashga taklif qilyapti", QStringLiteral("Alice")));

    admin->sendFeedback(QStringLiteral("Rahmat"), bob->account()->userID);
    ASSERT_TRUE(waitFor([&] { return service.shown.size() == 3; }));
    EXPECT_EQ(service.shown[2], qtr("Admin fikringizga javob berdi"));

    // The ids come back asynchronously: a round trip to the service after them comes back behind them.
    QDBusPendingCallWatcher roundTrip(QDBusConnection(QStringLiteral("app")).asyncCall(QDBusMessage::createMethodCall(
        PushRegistrar::service.toString(), PushRegistrar::path.toString(), QStringLiteral("org.freedesktop.DBus.Peer"),
        QStringLiteral("Ping"))));
    bool answered = false;
    QObject::connect(&roundTrip, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    emit service.ActionInvoked(3, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return !registrar.route().isEmpty(); }));
    EXPECT_EQ(registrar.consumeRoute(), QStringLiteral("feedback"));
    emit service.ActionInvoked(1, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return !registrar.route().isEmpty(); }));
    EXPECT_EQ(registrar.consumeRoute(), QStringLiteral("notifications"));
}

// The app coming to the front, or the network coming back, reconnects a dropped session at once.
TEST_F(LiveNotificationsTest, ActivationAndTheNetworkReturningReconnect)
{
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    ConnectionWakeups wakeups(*bob.client);
    const auto dropped = [&] {
        bob->disconnect();
        return bob->connection().state == OnlineConnection::State::disconnected;
    };

    ASSERT_TRUE(dropped());
    wakeups.applicationStateChanged(Qt::ApplicationInactive);
    wakeups.networkChanged(false);
    QTest::qWait(100); // no attempt starts meanwhile
    EXPECT_FALSE(bob->isConnected()) << "going away, or losing the network, starts nothing";
    wakeups.applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitFor([&] { return bob->isConnected() && bob->account(); }));

    ASSERT_TRUE(dropped());
    wakeups.networkChanged(true);
    EXPECT_TRUE(waitFor([&] { return bob->isConnected() && bob->account(); }));
}

} // namespace
} // namespace tolvera::test
