/*
 * Runs real client actions against a test server and checks what OnlineStateFeed writes into
 * OnlineState. Data flows from server to client to feed to state, where the tests read it by
 * property name; commands such as setCountry or acceptInvite go the other way, through the state.
 * Server answers arrive later, so those checks sit behind waitFor, while effects expected at once
 * are checked without it.
 */
#include "app/shell/online_state.h"
#include "app/shell/online_state_feed.h"
#include "app/social/social_test_support.h"

#include <QSignalSpy>

namespace tolvera::test {
namespace {

class OnlineStateFeedTest : public SocialServerTest {
protected:
    // The state is declared before the feed, so the feed, which was given a reference to it, is
    // destroyed first.
    struct Fed {
        OnlineState state;
        std::unique_ptr<OnlineStateFeed> feed;
        // A name that is no property gives an invalid QVariant, which reads as false or empty, so
        // a misspelt name can look like a missing value.
        QVariant operator[](const char* name) const { return state.property(name); }
    };

    // The pair lives on the heap because the feed is built on a reference to the state inside it,
    // whose address must not change. The client must not be null.
    std::unique_ptr<Fed> feed(OnlineClient* client)
    {
        auto fed = std::make_unique<Fed>();
        fed->feed = std::make_unique<OnlineStateFeed>(*client, fed->state);
        return fed;
    }
};

TEST_F(OnlineStateFeedTest, TheAccountAndACountryTheServerRefuses)
{
    Player& p = newPlayer(QStringLiteral("Ali"));
    auto fed = feed(p);
    EXPECT_FALSE((*fed)["hasAccount"].toBool());
    // Each change is told whole: an account never shows without its way of signing in, which
    // would call for the country sheet of a guest for a moment.
    int halfTold = 0;
    // The two sides are equal just in the wrong cases: an account without a method (true, true) or
    // a method without an account (false, false). The counter covers sign-in, country changes and
    // sign-out.
    QObject::connect(&fed->state, &OnlineState::changed, [&] {
        if ((*fed)["hasAccount"].toBool() == (*fed)["accountMethod"].toString().isEmpty())
            ++halfTold;
    });
    EXPECT_EQ((*fed)["leagueTier"].toString(), QStringLiteral("pawn"));

    p->signIn(AuthRequest(AuthRequest::EmailRegister{QStringLiteral("ali@example.org"), QStringLiteral("secret-pass"),
                                                     QStringLiteral("ali")}),
              QStringLiteral("Ali"));
    ASSERT_TRUE(waitFor([&] { return (*fed)["hasAccount"].toBool(); }));
    EXPECT_EQ((*fed)["accountMethod"].toString(), QStringLiteral("email"));
    EXPECT_EQ((*fed)["accountUsername"].toString(), QStringLiteral("ali"));
    EXPECT_EQ((*fed)["accountDisplayName"].toString(), QStringLiteral("Ali"));
    EXPECT_EQ((*fed)["localPlayer"].toMap().value("initials").toString(), QStringLiteral("A"));
    EXPECT_TRUE((*fed)["accountCountry"].toString().isEmpty());

    // The server refuses this code, so the error appears after a round trip.
    fed->state.setCountry(QStringLiteral("1"));
    ASSERT_TRUE(waitFor([&] { return !(*fed)["accountError"].toString().isEmpty(); }));
    fed->state.setCountry(QStringLiteral("uz"));
    // Checked without waiting: a new attempt clears the old error before the server has answered.
    EXPECT_TRUE((*fed)["accountError"].toString().isEmpty());
    ASSERT_TRUE(waitFor([&] { return (*fed)["accountCountry"].toString() == u"UZ"; }));
    EXPECT_TRUE((*fed)["accountError"].toString().isEmpty());

    fed->state.signOut();
    ASSERT_TRUE(waitFor([&] { return !(*fed)["hasAccount"].toBool(); }));
    EXPECT_TRUE((*fed)["accountUsername"].toString().isEmpty());
    EXPECT_EQ(halfTold, 0);
}

TEST_F(OnlineStateFeedTest, FriendRequestsAndInvitationsAreAnsweredThroughTheState)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali"));
    auto fed = feed(vali);

    ali->sendFriendRequest(QStringLiteral("vali"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !(*fed)["incomingFriendRequests"].toList().isEmpty(); }));
    const QVariantMap request = (*fed)["incomingFriendRequests"].toList().first().toMap();
    EXPECT_EQ(request.value("username").toString(), QStringLiteral("ali"));
    fed->state.respondToFriendRequest(request.value("username").toString(), true);
    // Waits on Ali's own client, which shows that the answer given through Vali's state went all
    // the way to the other player.
    ASSERT_TRUE(waitFor([&] { return !ali->friends().friends.isEmpty(); }));
    EXPECT_TRUE((*fed)["incomingFriendRequests"].toList().isEmpty());

    // Declined: the sender's state names who declined; its OK clears the client's copy too.
    auto aliFed = feed(ali);
    ali->inviteFriend(QStringLiteral("vali"), TimeSetting{180000, 2000}, ColorPreference::random);
    // Without an invitation the property is an invalid QVariant, so isValid tells whether one
    // stands.
    ASSERT_TRUE(waitFor([&] { return (*fed)["incomingInvite"].isValid(); }));
    EXPECT_EQ((*fed)["incomingInvite"].toMap().value("baseMs").toLongLong(), 180000);
    fed->state.declineInvite();
    ASSERT_TRUE(waitFor([&] { return !(*aliFed)["declinedBy"].toString().isEmpty(); }));
    aliFed->state.clearDeclinedBy();
    EXPECT_FALSE(ali->declinedBy().has_value());

    // Accepted: both hold a running match.
    ali->inviteFriend(QStringLiteral("vali"), TimeSetting{180000, 2000}, ColorPreference::random);
    ASSERT_TRUE(waitFor([&] { return (*fed)["incomingInvite"].isValid(); }));
    fed->state.acceptInvite();
    // Each client learns of the match by its own message, so both sides are waited for.
    ASSERT_TRUE(waitFor([&] { return (*fed)["hasMatch"].toBool() && (*aliFed)["hasMatch"].toBool(); }));
    EXPECT_TRUE((*fed)["matchRunning"].toBool());
    ali->resign();
    ASSERT_TRUE(waitFor([&] { return !(*fed)["matchRunning"].toBool(); }));
    // A finished match stays in the state: hasMatch remains true after matchRunning has turned
    // false.
    EXPECT_TRUE((*fed)["hasMatch"].toBool());
}

} // namespace
} // namespace tolvera::test
