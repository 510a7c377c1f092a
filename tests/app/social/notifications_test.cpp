/*
 * Checks the notifications page together with the card of incoming friend requests: both hang on
 * one client, the page's refresh starts the connection and the card fills from the lists that
 * follow. Without a saved sign-in the refresh must leave the client disconnected.
 */
#include "app/social/incoming_requests_controller.h"
#include "common/language.h"
#include "social_test_support.h"

namespace tolvera::test {
namespace {

class NotificationsTest : public SocialServerTest {};

TEST_F(NotificationsTest, SignedOutShowsNothingAndConnectsNowhere)
{
    Player& nobody = newPlayer(QStringLiteral("Nobody"));
    NotificationsPageController page;
    page.setClient(nobody);
    IncomingRequestsController requests;
    requests.setClient(nobody);
    page.refresh();
    QTest::qWait(50); // no attempt starts meanwhile
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(nobody->connection().state, OnlineConnection::State::disconnected);
}

TEST_F(NotificationsTest, StoredSignInConnectsFirstThenListsTheRequests)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    alice->sendFriendRequest(QStringLiteral("bob"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !bob->friends().incoming.isEmpty(); }));

    Player& again = newPlayer(QStringLiteral("Bob"));
    // Only the sign-in token is copied, so this second client comes in as bob without registering
    // again.
    again.store.set(bob.store.string(CredentialStoring::signInTokenKey), CredentialStoring::signInTokenKey);
    NotificationsPageController page;
    page.setClient(again);
    IncomingRequestsController requests;
    requests.setClient(again);
    page.refresh();
    // The request was sent before this client connected, so it must come with the lists delivered
    // after sign-in.
    ASSERT_TRUE(waitFor([&] { return !requests.isEmpty(); }));
    EXPECT_EQ(requests.subtitle(), qtr("{0} ta do'stlik taklifi", 1));
    EXPECT_EQ(requests.rows().first().toMap().value(QStringLiteral("atName")).toString(), QStringLiteral("@alice"));

    // Answering the last request empties the card once the server's snapshot arrives.
    requests.respond(QStringLiteral("alice"), true);
    ASSERT_TRUE(waitFor([&] { return requests.isEmpty(); }));
    // An empty card alone would also fit a declined request; the new friend shows it was accepted.
    EXPECT_EQ(again->friends().friends.size(), 1);
}

} // namespace
} // namespace tolvera::test
