// With the server killed under a signed-in player, every page that needs it says so within
// seconds, with the reason and a retry, and nothing the player typed is lost.
#include "app/hub/online_panel_controller.h"
#include "app/social/feedback_chat_controller.h"
#include "app/social/feedback_page_controller.h"
#include "app/social/friends_page_controller.h"
#include "app/social/incoming_requests_controller.h"
#include "common/language.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tolvera::test {
namespace {

using namespace std::chrono_literals;

constexpr int withinMs = 10'000;

class ServerGoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<GameServer>(clock);
        ASSERT_TRUE(server->listen(0));
        port = server->port();
    }
    void TearDown() override
    {
        client.reset();
        server.reset();
        clock.advance(std::chrono::hours(1));
    }

    [[nodiscard]] QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("ws://") + address()); }

    void makeClient(const QUrl& at)
    {
        client = std::make_unique<OnlineClient>(at, QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, store,
                                                clock);
    }

    // A registered player, signed in to the stand-in.
    void signedIn()
    {
        makeClient(url());
        client->signIn(AuthRequest(AuthRequest::EmailRegister{QStringLiteral("ali@example.org"),
                                                              QStringLiteral("secret-pass"), QStringLiteral("ali")}),
                       QStringLiteral("Ali"));
        ASSERT_TRUE(waitFor([&] { return client->account() && client->isConnected(); }));
    }

    // The feedback page and its chat, wired as the page's view wires them.
    struct FeedbackScreen
    {
        explicit FeedbackScreen(OnlineClient* client)
        {
            page.setClient(client);
            page.didAppear();
            chat.setClient(client);
            QObject::connect(&chat, &FeedbackChatController::sendRequested, &page, &FeedbackPageController::send);
        }
        FeedbackPageController page;
        FeedbackChatController chat;
    };

    static bool waitFor(const std::function<bool()>& condition, int ms = withinMs)
    {
        return QTest::qWaitFor(condition, ms);
    }
    static QString kind(const QVariantMap& notice) { return notice.value(QStringLiteral("kind")).toString(); }
    static bool offersRetry(const QVariantMap& notice) { return notice.value(QStringLiteral("retry")).toBool(); }

    VirtualClock clock;
    MemoryCredentialStore store;
    std::unique_ptr<GameServer> server;
    quint16 port = 0;
    std::unique_ptr<OnlineClient> client;
};

TEST_F(ServerGoneTest, MatchmakingFeedbackFriendsAndNotificationsSayItWithinSeconds)
{
    signedIn();
    if (HasFatalFailure())
        return;
    OnlinePanelController matchmaking(*client);
    matchmaking.setServer(address());
    matchmaking.prepare();
    FeedbackScreen screen(client.get());
    FeedbackPageController& feedback = screen.page;
    FeedbackChatController& chat = screen.chat;
    FriendsPageController friends;
    friends.setClient(client.get());
    friends.refresh();
    NotificationsPageController notifications;
    notifications.setClient(client.get());
    notifications.refresh();
    EXPECT_EQ(kind(matchmaking.connectionNotice()), QStringLiteral("none"));
    EXPECT_EQ(kind(notifications.connectionNotice()), QStringLiteral("none"));

    server.reset();
    const QString lost = qtr("Server bilan aloqa uzildi.");
    const auto says = [&](const QVariantMap& notice) {
        return kind(notice) == QStringLiteral("reconnecting") && offersRetry(notice)
            && notice.value(QStringLiteral("reason")).toString() == lost;
    };
    ASSERT_TRUE(waitFor([&] { return says(matchmaking.connectionNotice()); })) << "matchmaking";
    EXPECT_TRUE(says(feedback.connectionNotice())) << "feedback";
    EXPECT_EQ(feedback.content(), FeedbackPageController::Content::chat) << "the conversation stays";
    EXPECT_TRUE(says(friends.connectionNotice())) << "friends";
    EXPECT_EQ(friends.gate(), FriendsPageController::Gate::content);
    EXPECT_TRUE(says(notifications.connectionNotice())) << "notifications";
    EXPECT_EQ(matchmaking.connectionNotice().value(QStringLiteral("title")).toString(),
              qtr("Serverga qayta ulanmoqda…"));

    // "Raqib izlash" now waits visibly for the connection.
    matchmaking.startSearch();
    EXPECT_TRUE(matchmaking.searchQueued());

    // A typed message leaves the field for the conversation, waiting, not for nowhere.
    chat.setDraft(QStringLiteral("Server ishlamayapti"));
    chat.submit();
    EXPECT_TRUE(chat.draft().isEmpty());
    ASSERT_FALSE(chat.messages().isEmpty());
    const QVariantMap written = chat.messages().last().toMap();
    EXPECT_EQ(written.value(QStringLiteral("text")).toString(), QStringLiteral("Server ishlamayapti"));
    EXPECT_TRUE(written.value(QStringLiteral("pending")).toBool());

    // Refused attempts go on saying so, now with the reason of the attempt; the message stays. The
    // client's time passes while the test waits for that.
    ASSERT_TRUE(waitFor([&] {
        clock.advance(1s);
        return offersRetry(friends.connectionNotice())
            && friends.connectionFailure().contains(QStringLiteral("127.0.0.1"));
    }));
    EXPECT_EQ(chat.messages().last().toMap().value(QStringLiteral("text")).toString(),
              QStringLiteral("Server ishlamayapti"));
    EXPECT_TRUE(matchmaking.searchQueued());
}

// Once the client gives the connection up, what waited for it is given up too: the search no
// longer shows as waiting, and a message written meanwhile is marked as not sent, its text back
// in the composer in front of what was being typed there.
TEST_F(ServerGoneTest, WhenReconnectingGivesUpTheSearchStopsWaitingAndTheTextComesBack)
{
    signedIn();
    if (HasFatalFailure())
        return;
    OnlinePanelController matchmaking(*client);
    matchmaking.setServer(address());
    FeedbackScreen screen(client.get());
    FeedbackChatController& chat = screen.chat;

    server.reset();
    ASSERT_TRUE(waitFor([&] { return client->connection().isRetrying(); }));
    matchmaking.startSearch();
    chat.setDraft(QStringLiteral("Server ishlamayapti"));
    chat.submit();
    chat.setDraft(QStringLiteral("yana bir gap"));
    ASSERT_TRUE(matchmaking.searchQueued());

    const QString exhausted = qtr("Serverga qayta ulanib bo'lmadi.");
    for (int step = 0; step < 4000 && client->connection().failure != exhausted; ++step) {
        clock.advance(500ms);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(client->connection().state, OnlineConnection::State::failed);
    EXPECT_EQ(kind(matchmaking.connectionNotice()), QStringLiteral("failed"));
    EXPECT_TRUE(offersRetry(matchmaking.connectionNotice()));
    EXPECT_FALSE(matchmaking.searchQueued());
    const QVariantMap written = chat.messages().last().toMap();
    EXPECT_EQ(written.value(QStringLiteral("text")).toString(), QStringLiteral("Server ishlamayapti"));
    EXPECT_TRUE(written.value(QStringLiteral("unsent")).toBool());
    EXPECT_EQ(chat.draft(), QStringLiteral("Server ishlamayapti\nyana bir gap"));

    // A chat built later, as after a restart, finds the same text.
    FeedbackChatController later;
    later.setClient(client.get());
    EXPECT_EQ(later.draft(), chat.draft());
    chat.setDraft({});
}

TEST_F(ServerGoneTest, AStoredSignInAgainstARefusingPortEnds)
{
    store.set(QStringLiteral("stored-token"), CredentialStoring::signInTokenKey);
    server.reset();
    makeClient(url());

    // The feedback banner: the reason and a retry instead of a spinner without end.
    FeedbackPageController feedback;
    feedback.setClient(client.get());
    feedback.didAppear();
    ASSERT_TRUE(waitFor([&] { return offersRetry(feedback.connectionNotice()); }));
    EXPECT_EQ(feedback.content(), FeedbackPageController::Content::banner);
    EXPECT_EQ(feedback.connectionNotice().value(QStringLiteral("reason")).toString(),
              qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", QStringLiteral("127.0.0.1")));
    FriendsPageController friends;
    friends.setClient(client.get());
    EXPECT_EQ(friends.gate(), FriendsPageController::Gate::connectionFailed);

    // A sign-in started meanwhile ends with its reason.
    client->signInAsGuest(QStringLiteral("Ali"));
    ASSERT_TRUE(waitFor([&] { return !client->isSigningIn(); }));
    EXPECT_EQ(client->authError(), qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
    EXPECT_EQ(feedback.bannerError(), *client->authError());
}

} // namespace
} // namespace tolvera::test
