/*
 * Drives the per-player moderation menu, the moderation notice and the blocked list through real
 * clients and a test server. A call on a menu goes out through its client and the result returns
 * later, so state that depends on the server is read behind waitFor, while the alert a call raises
 * itself is checked at once. Menus and notice controllers can share one client, and much of the
 * checking is about which of them shows an answer. The test of the report reasons needs no server.
 */
#include "app/social/player_moderation_controller.h"
#include "common/language.h"
#include "social_test_support.h"

namespace tolvera::test {
namespace {

using Friendship = PlayerModerationController::Friendship;

class ModerationTest : public SocialServerTest {
protected:
    // The caller owns the menu, so a test can destroy it to see what goes with it. An empty
    // username is allowed and leaves the display name as the only thing to match by.
    std::unique_ptr<PlayerModerationController> menuFor(OnlineClient* client, const QString& username,
                                                        const QString& name)
    {
        auto menu = std::make_unique<PlayerModerationController>();
        menu->setClient(client);
        menu->setUsername(username);
        menu->setName(name);
        return menu;
    }
};

TEST_F(ModerationTest, FriendshipEntryFollowsTheListsByLookupForm)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("Bob_2"));
    // The account is Bob_2 and the menu gets @BOB_2: neither the leading @ nor the letter case may
    // keep the menu from finding the player in the friend lists.
    auto aliceMenu = menuFor(alice, QStringLiteral("@BOB_2"), QStringLiteral("Bob"));
    auto bobMenu = menuFor(bob, {}, QStringLiteral("ALICE"));
    EXPECT_EQ(aliceMenu->friendship(), Friendship::canSend);

    aliceMenu->sendFriendRequest();
    // The alert comes from the call itself, before any answer; friendship() moves to requestSent
    // only when the lists arrive, which is why that check waits.
    EXPECT_TRUE(aliceMenu->friendAlertShown());
    EXPECT_EQ(aliceMenu->friendAlertMessage(), qtr("{0}ga do'stlik taklifi yuborildi.", QStringLiteral("Bob")));
    // Dismissing hides the alert and does not take the request back: the state still becomes
    // requestSent below.
    aliceMenu->dismissFriendAlert();
    EXPECT_FALSE(aliceMenu->friendAlertShown());
    ASSERT_TRUE(waitFor([&] { return aliceMenu->friendship() == Friendship::requestSent; }));
    // Without a user name the display name is matched regardless of letter case.
    ASSERT_TRUE(waitFor([&] { return bobMenu->friendship() == Friendship::canAccept; }));

    // This menu has no user name, so the request from alice has to be accepted by way of the
    // display name alone.
    bobMenu->acceptFriendRequest();
    // The text uses the name given to the menu, ALICE, and not the registered spelling Alice.
    EXPECT_EQ(bobMenu->friendAlertMessage(), qtr("{0} do'stlar safiga qo'shildi.", QStringLiteral("ALICE")));
    ASSERT_TRUE(waitFor([&] { return aliceMenu->friendship() == Friendship::friend_; }));
    EXPECT_EQ(aliceMenu->friendshipTitle(), qtr("Do'stlar safida"));

    // Nothing to accept: nothing sent, no notice.
    auto stranger = menuFor(alice, QStringLiteral("carol"), QStringLiteral("Carol"));
    stranger->acceptFriendRequest();
    EXPECT_FALSE(stranger->friendAlertShown());
}

TEST_F(ModerationTest, SignedOutWithoutSavedSignInOnlyGetsTheHint)
{
    // Unlike registered(), newPlayer() leaves the player without an account, so there is nothing
    // to sign in with.
    Player& nobody = newPlayer(QStringLiteral("Nobody"));
    auto menu = menuFor(nobody, QStringLiteral("bob"), QStringLiteral("Bob"));
    menu->sendFriendRequest();
    EXPECT_EQ(menu->friendAlertMessage(), qtr("Do'stlik taklifini yuborish uchun avval hisobingizga kiring."));
    // The hint replaces the request: asking for friendship must not open a connection here.
    EXPECT_FALSE(nobody->isConnected());
}

TEST_F(ModerationTest, ServerFriendErrorTakesPrecedenceInTheAlert)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    // Nobody registered as ghost, so the server refuses the request.
    auto menu = menuFor(alice, QStringLiteral("ghost"), QStringLiteral("Ghost"));
    menu->sendFriendRequest();
    ASSERT_TRUE(waitFor([&] { return alice->friendError().has_value(); }));
    // The alert would otherwise read that the request was sent; once the client holds an error,
    // the same alert shows that text instead.
    EXPECT_EQ(menu->friendAlertMessage(), *alice->friendError());
    menu->dismissFriendAlert();
    EXPECT_FALSE(menu->friendAlertShown());
    // Dismissing also clears the error held by the client, otherwise the alert would have a reason
    // to stay.
    EXPECT_FALSE(alice->friendError());
}

// The friends page has a menu on every row, and a game has one for the opponent: a failed search
// is the search card's and no menu shows it, now or later; a refusal shows on the menu that asked,
// then or never.
TEST_F(ModerationTest, AFriendErrorShowsOnlyOnTheMenuWhoseRequestItAnswers)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    std::vector<std::unique_ptr<PlayerModerationController>> rows;
    // None of these names is registered, so a request to one of them ends in a refusal.
    for (const char* name : {"bob", "carol", "dave"})
        rows.push_back(menuFor(alice, QString::fromLatin1(name), QString::fromLatin1(name)));
    // Counts over the rows present at the time of the call, so after the last row is removed it
    // covers the remaining two.
    const auto shown = [&] {
        return std::count_if(rows.begin(), rows.end(), [](const auto& menu) { return menu->friendAlertShown(); });
    };
    // A failed search lands in the same friendError as a refused request, so a menu can't decide
    // by the presence of an error alone.
    alice->findUser(QStringLiteral("nobody_here"));
    ASSERT_TRUE(waitFor([&] { return alice->friendError().has_value(); }));
    EXPECT_EQ(shown(), 0);
    // The opponent's menu of a game that starts afterwards.
    auto opponent = menuFor(alice, QStringLiteral("erin"), QStringLiteral("Erin"));
    EXPECT_FALSE(opponent->friendAlertShown());

    rows[2]->sendFriendRequest();
    // Dismissed before the refusal is in: when it arrives, the alert has to come up again on this
    // menu.
    rows[2]->dismissFriendAlert();
    ASSERT_TRUE(waitFor([&] { return alice->friendError().has_value(); }));
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(rows[2]->friendAlertShown());
    EXPECT_EQ(rows[2]->friendAlertMessage(), *alice->friendError());
    EXPECT_FALSE(opponent->friendAlertShown());
    // When the menu that asked goes, its answer goes with it.
    rows.pop_back();
    // Neither the two remaining rows nor the opponent's menu may take over the answer.
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(opponent->friendAlertShown());
}

TEST_F(ModerationTest, ReportBlockAndUnblockWithOneTimeNotices)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    // They start as friends so that the block can be seen to end the friendship.
    befriend(alice, bob);
    // The display name differs from the user name, so the notice text below shows which of the two
    // was used.
    auto menu = menuFor(alice, QStringLiteral("Bob"), QStringLiteral("Bob Display"));
    ModerationNoticeController notice;
    notice.setClient(alice);
    BlockedPlayersController blocked;
    blocked.setClient(alice);

    menu->report(int(ReportReason::cheating));
    ASSERT_TRUE(waitFor([&] { return notice.shown(); }));
    EXPECT_EQ(notice.title(), qtr("Shikoyat yuborildi"));
    // Without this the wait for the block's notice would be satisfied by the report's notice still
    // showing.
    notice.dismiss();
    EXPECT_FALSE(notice.shown());

    // askBlock() only opens the confirmation and cancelBlock() closes it; the block itself is sent
    // by block().
    menu->askBlock();
    EXPECT_TRUE(menu->confirmingBlock());
    menu->cancelBlock();
    EXPECT_FALSE(menu->confirmingBlock());
    menu->askBlock();
    menu->block();
    ASSERT_TRUE(waitFor([&] { return notice.shown(); }));
    EXPECT_EQ(notice.title(), qtr("{0} bloklandi", QStringLiteral("Bob Display")));
    // Read without a wait of its own: the list has to be up to date by the time the notice shows.
    ASSERT_EQ(blocked.rows().size(), 1);
    EXPECT_EQ(blocked.rows().first().toMap().value(QStringLiteral("atName")).toString(), QStringLiteral("@bob"));
    EXPECT_EQ(blocked.subtitle(), qtr("{0} ta", 1));
    notice.dismiss();
    ASSERT_TRUE(waitFor([&] { return alice->friends().friends.isEmpty() && bob->friends().friends.isEmpty(); }));

    // The blocked player can neither invite nor ask for friendship any more.
    bob->inviteFriend(QStringLiteral("alice"), TimeSetting{300000, 0}, ColorPreference::random);
    // Waiting for bob's refusal first gives the next check its meaning: the server has dealt with
    // the invitation and alice still has none.
    ASSERT_TRUE(waitFor([&] { return bob->inviteError().has_value(); }));
    EXPECT_FALSE(alice->incomingInvite());
    auto bobMenu = menuFor(bob, QStringLiteral("alice"), QStringLiteral("Alice"));
    bobMenu->sendFriendRequest();
    ASSERT_TRUE(waitFor([&] { return bob->friendError().has_value(); }));
    EXPECT_TRUE(alice->friends().incoming.isEmpty());

    // Lifting the block changes the list and raises no notice.
    blocked.unblock(blocked.rows().first().toMap().value(QStringLiteral("id")).toString());
    ASSERT_TRUE(waitFor([&] { return blocked.rows().isEmpty(); }));
    QTest::qWait(50); // no notice comes meanwhile
    EXPECT_FALSE(notice.shown());

    // A failure is shown with the server's reason, translated by the client.
    auto ghost = menuFor(alice, QStringLiteral("ghost"), QStringLiteral("Ghost"));
    // There is no such player, so the report fails and gives a notice of the failed kind.
    ghost->report(int(ReportReason::name));
    ASSERT_TRUE(waitFor([&] { return notice.shown(); }));
    EXPECT_EQ(notice.title(), qtr("Bajarib bo'lmadi"));
    EXPECT_EQ(notice.message(), alice->moderationNotice()->text);
}

TEST(ModerationMenuTest, ReportReasonsInProtocolOrder)
{
    const QVariantList reasons = PlayerModerationController::reportReasons();
    ASSERT_EQ(reasons.size(), 4);
    EXPECT_EQ(reasons.at(0).toMap().value(QStringLiteral("title")).toString(), qtr("Haqoratli ism"));
    // Each reason's number is what report() takes as its argument, so the last row, index 3, must
    // carry the value of ReportReason::other.
    EXPECT_EQ(reasons.at(3).toMap().value(QStringLiteral("reason")).toInt(), int(ReportReason::other));
}

} // namespace
} // namespace tolvera::test
