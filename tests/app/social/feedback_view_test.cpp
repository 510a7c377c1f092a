#include "app/account/push_registrar.h"
#include "app/social/feedback_chat_controller.h"
#include "common/language.h"
#include "notification_service_fake.h"
#include "social_view_support.h"

#include <QDBusPendingCallWatcher>

namespace tolvera::test {
namespace {

class FeedbackViewTest : public SocialViewTest {
protected:
    static QVariantList messages(const PlayerScreen& page)
    {
        QQuickItem* chat = page.find(QStringLiteral("feedbackChat"));
        return chat ? chat->property("controller").value<QObject*>()->property("messages").toList() : QVariantList{};
    }
    static QVariantMap lastMessage(const PlayerScreen& page)
    {
        const QVariantList rows = messages(page);
        return rows.isEmpty() ? QVariantMap{} : rows.last().toMap();
    }
    static void write(const PlayerScreen& page, const QString& text)
    {
        page.type(QStringLiteral("feedbackComposer"), text);
        page.click(QStringLiteral("feedbackSend"));
    }
    // The bottom of the newest message lies on the bottom of the list's view, at rest.
    static bool endsAtNewest(const PlayerScreen& page)
    {
        QQuickItem* list = page.find(QStringLiteral("feedbackMessages"));
        const QString id = lastMessage(page).value(QStringLiteral("id")).toString();
        QQuickItem* row = list && !id.isEmpty() ? page.find(QStringLiteral("message-") + id) : nullptr;
        if (!row)
            return false;
        const QRectF shown = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        const double bottom = list->height() - list->property("bottomMargin").toDouble();
        return std::abs(shown.bottom() - bottom) < 1.0;
    }
};

// After every send the chat ends at the newest message, the bottom of its bubble at the bottom of
// the view: never a blank view, nor the middle of an older long message. Two messages of nearly
// the longest kind are in the conversation; three more are written while the server is away, and
// go, and are replaced by the server's copies, when it answers again.
TEST_F(FeedbackViewTest, AfterASendTheChatEndsAtTheNewestMessageAlsoBehindLongOnes)
{
    Player& ali = guest(QStringLiteral("Ali"));
    const QString longText = QStringLiteral("Uzun xabar, juda ko'p so'z bilan yozilgan. ").repeated(45).trimmed();
    ASSERT_TRUE(FeedbackChatController::canSendText(longText));
    ali->sendFeedback(longText);
    ali->sendFeedback(longText);
    ASSERT_TRUE(waitFor([&] {
        const auto& thread = ali->feedbackThread();
        return thread && thread->messages.size() == 2
            && std::none_of(thread->messages.begin(), thread->messages.end(),
                            [](const FeedbackMessage& m) { return m.id.startsWith(QStringLiteral("local-")); });
    }));
    PlayerScreen p = show(ali, QStringLiteral("FeedbackPage"), {}, QSize(800, 600));
    ASSERT_TRUE(p.waitFor([&] { return messages(p).size() == 2 && endsAtNewest(p); }));
    QQuickItem* list = p.find(QStringLiteral("feedbackMessages"));
    ASSERT_GT(list->property("contentHeight").toDouble(), 1.5 * list->height()) << "the long messages fill the view";

    ali->disconnect();
    ServerFaults slow;
    slow.delay = std::chrono::milliseconds(500);
    server.setFaults(slow);
    for (int i = 1; i <= 3; ++i) {
        const QString text = QStringLiteral("Navbatdagi xabar %1").arg(i);
        write(p, text);
        ASSERT_TRUE(p.waitFor([&] {
            return lastMessage(p).value(QStringLiteral("text")).toString() == text && endsAtNewest(p);
        })) << i;
        EXPECT_TRUE(lastMessage(p).value(QStringLiteral("pending")).toBool());
    }

    // The three go with the next welcome; the server's copies replace them, and the view stays.
    server.setFaults({});
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(p.waitFor([&] {
        const QVariantList rows = messages(p);
        return rows.size() == 5
            && std::none_of(rows.begin(), rows.end(), [](const QVariant& r) {
                   return r.toMap().value(QStringLiteral("pending")).toBool();
               })
            && endsAtNewest(p);
    }));
    // A period on purpose: the view must stay at the newest through the layout passes that follow.
    p->observeFor(400);
    EXPECT_TRUE(endsAtNewest(p)) << "at rest there";
    EXPECT_EQ(lastMessage(p).value(QStringLiteral("text")).toString(), QStringLiteral("Navbatdagi xabar 3"));
    p->checkWarnings();
}

// A player and the administrator write to each other through their screens: the message shows at
// once and is marked sent when the server's copy comes; the inbox counts the unread; each side
// sees the other typing; back returns to the inbox.
TEST_F(FeedbackViewTest, PlayerAndAdministratorWriteBothWays)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Player& admin = registered(QStringLiteral("Admin"), QStringLiteral("boss"), adminEmail);
    PlayerScreen p = show(ali, QStringLiteral("FeedbackPage"));
    PlayerScreen d = show(admin, QStringLiteral("FeedbackPage"), "property int closes: 0; onClose: closes++");
    ASSERT_TRUE(p.waitFor([&] { return p.shows(QStringLiteral("feedbackEmpty")); }));
    EXPECT_EQ(p.text(QStringLiteral("feedbackTitle")), qtr("Fikr bildirish"));
    ASSERT_TRUE(d.waitFor([&] { return d.shows(QStringLiteral("inboxEmpty")); }));
    EXPECT_EQ(d.text(QStringLiteral("feedbackTitle")), qtr("Fikrlar"));
    EXPECT_FALSE(d.shows(QStringLiteral("feedbackDelete")));

    // Sent: on screen at once, waiting for the server, then confirmed.
    EXPECT_FALSE(p.find(QStringLiteral("feedbackSend"))->isEnabled());
    ServerFaults slow;
    slow.delay = std::chrono::milliseconds(500);
    server.setFaults(slow);
    write(p, QStringLiteral("  Salom, xato bor  "));
    EXPECT_EQ(p.text(QStringLiteral("feedbackComposer")), QString());
    ASSERT_FALSE(p.shows(QStringLiteral("feedbackEmpty")));
    QVariantMap last = lastMessage(p);
    EXPECT_EQ(last.value(QStringLiteral("text")).toString(), QStringLiteral("Salom, xato bor"));
    EXPECT_TRUE(last.value(QStringLiteral("pending")).toBool());
    EXPECT_TRUE(p.shows(QStringLiteral("pendingMark")));
    server.setFaults({});
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(p.waitFor([&] { return !lastMessage(p).value(QStringLiteral("pending")).toBool(); }));
    EXPECT_FALSE(lastMessage(p).value(QStringLiteral("unsent")).toBool());
    EXPECT_FALSE(p.shows(QStringLiteral("pendingMark")));

    // The administrator's inbox: one row with one unread message.
    d.controller()->metaObject()->invokeMethod(d.controller(), "open");
    const QString row = QStringLiteral("inbox-") + ali->account()->userID;
    ASSERT_TRUE(d.waitFor([&] { return d.shows(row); }));
    ASSERT_TRUE(d.shows(QStringLiteral("unreadBadge")));
    EXPECT_EQ(d.find(QStringLiteral("unreadBadge"))->childItems().first()->property("text").toString(), QStringLiteral("1"));

    // Opened: the player's name heads the chat; the unread count drops to nothing.
    d.click(row);
    ASSERT_TRUE(d.waitFor([&] { return d.shows(QStringLiteral("feedbackChat")); }));
    EXPECT_EQ(d.text(QStringLiteral("feedbackTitle")), QStringLiteral("Ali"));
    EXPECT_EQ(d.text(QStringLiteral("feedbackSubtitle")), qtr("Mehmon"));
    EXPECT_TRUE(d.shows(QStringLiteral("feedbackDelete")));
    ASSERT_TRUE(d.waitFor([&] { return admin->feedbackThread() && admin->feedbackThread()->unreadByAdmin == 0; }));

    // The player types; the administrator sees it in the header.
    clock.advance(std::chrono::seconds(3));
    p.type(QStringLiteral("feedbackComposer"), QStringLiteral("yana"));
    ASSERT_TRUE(d.waitFor([&] { return d.shows(QStringLiteral("typingLabel")); }));

    // The answer reaches the player with the administrator's badge and counts as unread there
    // until the open page reads it.
    write(d, QStringLiteral("Rahmat, tuzatamiz"));
    ASSERT_TRUE(p.waitFor([&] {
        const QVariantMap m = lastMessage(p);
        return m.value(QStringLiteral("text")).toString() == QLatin1String("Rahmat, tuzatamiz");
    }));
    EXPECT_TRUE(lastMessage(p).value(QStringLiteral("adminBadge")).toBool());
    EXPECT_FALSE(lastMessage(p).value(QStringLiteral("mine")).toBool());
    EXPECT_TRUE(lastMessage(d).value(QStringLiteral("mine")).toBool());
    ASSERT_TRUE(p.waitFor([&] { return ali->feedbackThread()->unreadByUser == 0 && ali->feedbackUnread() == 0; }));

    // The administrator types back; the player sees "Admin yozmoqda…".
    clock.advance(std::chrono::seconds(3));
    d.type(QStringLiteral("feedbackComposer"), QStringLiteral("yana bir"));
    ASSERT_TRUE(p.waitFor([&] { return p.shows(QStringLiteral("typingLabel")); }));

    // Back goes to the inbox, not out of the page; back again leaves.
    d.click(QStringLiteral("feedbackBack"));
    ASSERT_TRUE(d.waitFor([&] { return d.shows(row); }));
    EXPECT_FALSE(d.shows(QStringLiteral("unreadBadge")));
    EXPECT_EQ(d.root->property("closes").toInt(), 0);
    d.click(QStringLiteral("feedbackBack"));
    EXPECT_EQ(d.root->property("closes").toInt(), 1);
    p->checkWarnings();
    d->checkWarnings();
}

// Written without a connection: shown, and marked as not sent, never as sent.
TEST_F(FeedbackViewTest, AMessageWrittenOfflineWaitsVisiblyAndThenGoes)
{
    Player& ali = guest(QStringLiteral("Ali"));
    PlayerScreen p = show(ali, QStringLiteral("FeedbackPage"), {}, QSize(600, 800));
    ASSERT_TRUE(p.waitFor([&] { return p.shows(QStringLiteral("feedbackEmpty")); }));
    ali->disconnect();
    // The server answers only when the test lets time pass: the message is seen while it waits.
    ServerFaults slow;
    slow.delay = std::chrono::milliseconds(500);
    server.setFaults(slow);
    write(p, QStringLiteral("Internet yo'q"));
    // Shown at once and marked as waiting, never as sent; it asks for the connection itself.
    ASSERT_TRUE(p.shows(QStringLiteral("pendingMark")));
    EXPECT_FALSE(p.shows(QStringLiteral("unsentMark")));
    EXPECT_TRUE(lastMessage(p).value(QStringLiteral("pending")).toBool());
    EXPECT_TRUE(ali->isQueuedFeedback(ali->feedbackThread()->messages.last().id));
    // The server's time passes until the message is confirmed, however late the reconnection comes.
    ASSERT_TRUE(p.waitFor([&] {
        const bool pending = lastMessage(p).value(QStringLiteral("pending")).toBool();
        if (pending)
            clock.advance(std::chrono::milliseconds(500));
        return !pending;
    }));
    EXPECT_EQ(lastMessage(p).value(QStringLiteral("text")).toString(), QStringLiteral("Internet yo'q"));
    EXPECT_FALSE(p.shows(QStringLiteral("unsentMark")));
    p->checkWarnings();
}

// The administrator deletes the open conversation from the header, after the confirmation.
TEST_F(FeedbackViewTest, DeletingTheOpenConversationReturnsToTheInbox)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Player& admin = registered(QStringLiteral("Admin"), QStringLiteral("boss"), adminEmail);
    ali->sendFeedback(QStringLiteral("Salom"));
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread() && !ali->isUnsentFeedback(ali->feedbackThread()->messages.last().id)
                                      && !ali->feedbackThread()->messages.last().id.startsWith(QStringLiteral("local-")); }));
    PlayerScreen d = show(admin, QStringLiteral("FeedbackPage"));
    const QString row = QStringLiteral("inbox-") + ali->account()->userID;
    ASSERT_TRUE(d.waitFor([&] { return d.shows(row); }));
    d.click(row);
    ASSERT_TRUE(d.waitFor([&] { return d.shows(QStringLiteral("feedbackDelete")); }));
    d.click(QStringLiteral("feedbackDelete"));
    ASSERT_TRUE(d.shows(QStringLiteral("feedbackDeleteConfirm")));
    d.escape();
    EXPECT_TRUE(d.shows(QStringLiteral("feedbackChat")));
    d.click(QStringLiteral("feedbackDelete"));
    QMetaObject::invokeMethod(d.controller(), "confirmDelete");
    ASSERT_TRUE(d.waitFor([&] { return d.shows(QStringLiteral("inboxEmpty")); }));
    d->checkWarnings();
}

// The page and the notification registrar: feedback notifications are held back while the page is
// on screen; a player's message asks whether notifications can be shown (again after a failed
// asking, never once they can), and so does the administrator's inbox.
TEST_F(FeedbackViewTest, ThePageHoldsBackFeedbackNotificationsAndAsksForThemAfterAMessage)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a private bus";
    QDBusConnection serviceBus = bus.connect(QStringLiteral("service"));
    ASSERT_TRUE(serviceBus.isConnected());
    FakeNotificationService service;
    ASSERT_TRUE(serviceBus.registerObject(PushRegistrar::path.toString(), &service, QDBusConnection::ExportAllSlots));
    PushRegistrar registrar(bus.connect(QStringLiteral("app")));
    const auto askingDone = [&] { return registrar.findChildren<QDBusPendingCallWatcher*>().isEmpty(); };
    const QVariantMap feedbackRoute{{QStringLiteral("route"), QStringLiteral("feedback")}};

    Player& ali = guest(QStringLiteral("Ali"));
    {
        PlayerScreen p = show(ali, QStringLiteral("FeedbackPage"), {}, QSize(1440, 900),
                              {{QStringLiteral("push"), QVariant::fromValue<QObject*>(&registrar)}});
        ASSERT_TRUE(p.waitFor([&] { return p.shows(QStringLiteral("feedbackEmpty")); }));
        EXPECT_TRUE(registrar.showingFeedback());
        EXPECT_FALSE(registrar.present(QStringLiteral("Admin"), QStringLiteral("Javob"), feedbackRoute));

        // Opening the chat asks nothing. The first message finds no notification service yet.
        write(p, QStringLiteral("Salom"));
        ASSERT_TRUE(p.waitFor(askingDone));
        EXPECT_EQ(registrar.authorization(), PushRegistrar::Authorization::notDetermined);

        // The service is there by the next message.
        ASSERT_TRUE(serviceBus.registerService(PushRegistrar::service.toString()));
        write(p, QStringLiteral("Yana bir gap"));
        ASSERT_TRUE(p.waitFor([&] { return registrar.authorization() == PushRegistrar::Authorization::authorized; }));
        EXPECT_EQ(service.capabilityQueries, 1);
        write(p, QStringLiteral("Uchinchi"));
        ASSERT_TRUE(p.waitFor(askingDone));
        EXPECT_EQ(service.capabilityQueries, 1) << "decided: not asked again";
        p->checkWarnings();
    }
    EXPECT_FALSE(registrar.showingFeedback());
    EXPECT_TRUE(registrar.present(QStringLiteral("Admin"), QStringLiteral("Javob"), feedbackRoute));
    ASSERT_TRUE(waitFor([&] { return service.shown.size() == 1; }));

    // The administrator is asked when the inbox opens, without writing anything.
    PushRegistrar adminRegistrar(bus.connect(QStringLiteral("admin")));
    Player& admin = registered(QStringLiteral("Admin"), QStringLiteral("boss"), adminEmail);
    PlayerScreen d = show(admin, QStringLiteral("FeedbackPage"), {}, QSize(700, 900),
                          {{QStringLiteral("push"), QVariant::fromValue<QObject*>(&adminRegistrar)}});
    ASSERT_TRUE(d.waitFor([&] { return adminRegistrar.authorization() == PushRegistrar::Authorization::authorized; }));
    EXPECT_EQ(service.capabilityQueries, 2);
    EXPECT_TRUE(adminRegistrar.showingFeedback());
    d->checkWarnings();
}

} // namespace
} // namespace tolvera::test
