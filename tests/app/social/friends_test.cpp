/*
 * Drives the friends page, the incoming requests list and the invite time sheet against a test
 * server, with every player holding a client of their own. An action on one player's controller
 * travels through that client to the server and comes back as changed state on both sides. What a
 * controller decides locally is therefore checked straight after the call, while whatever needs
 * the server is polled with waitFor. Later steps build on earlier ones, so a wait that guards the
 * next action cannot be dropped or moved. The preset test at the end needs neither server nor
 * player.
 */
#include "app/social/friends_page_controller.h"
#include "app/social/incoming_requests_controller.h"
#include "app/social/invite_time_sheet_controller.h"
#include "common/language.h"
#include "social_test_support.h"

#include <QSignalSpy>

namespace tolvera::test {
namespace {

using Gate = FriendsPageController::Gate;

class FriendsPageTest : public SocialServerTest {
protected:
    // The client is set before the refresh, which works on it. The client belongs to the fixture's
    // player, so pages held as locals in a test are gone before it.
    std::unique_ptr<FriendsPageController> pageFor(OnlineClient* client)
    {
        auto page = std::make_unique<FriendsPageController>();
        page->setClient(client);
        page->refresh();
        return page;
    }
};

TEST_F(FriendsPageTest, GatesFollowTheAccount)
{
    Player& nobody = newPlayer(QStringLiteral("Nobody"));
    // The page is a temporary that dies with this statement, so the gate must already be right
    // when refresh returns, without any waiting.
    EXPECT_EQ(pageFor(nobody)->gate(), Gate::signIn);

    Player& visitor = guest(QStringLiteral("Visitor"));
    EXPECT_EQ(pageFor(visitor)->gate(), Gate::guest);

    Player& nameless = registered(QStringLiteral("Nameless"), {});
    // This page is kept, because the same object has to move from chooseUsername to content once
    // the server accepts the name.
    auto page = pageFor(nameless);
    EXPECT_EQ(page->gate(), Gate::chooseUsername);
    nameless->setUsername(QStringLiteral("nameless"));
    ASSERT_TRUE(waitFor([&] { return page->gate() == Gate::content; }));
    EXPECT_EQ(page->ownUsernameLine(), qtr("Sizning username: @{0}", QStringLiteral("nameless")));
    EXPECT_EQ(page->friendsSummary(), qtr("Bo'sh"));
}

TEST_F(FriendsPageTest, StoredSignInConnectsAndAFailureOffersARetry)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    const auto token = alice.store.string(CredentialStoring::signInTokenKey);
    ASSERT_TRUE(token);
    Player& again = newPlayer(QStringLiteral("Alice"));
    // The token has to be in the store before pageFor runs, since it is what makes this new
    // player's page connect instead of showing signIn.
    again.store.set(token, CredentialStoring::signInTokenKey);
    auto page = pageFor(again);
    // Read before waitFor gives the connection a chance to finish; later the gate would already be
    // content.
    EXPECT_EQ(page->gate(), Gate::connecting);
    ASSERT_TRUE(waitFor([&] { return page->gate() == Gate::content; }));

    // A plain ws:// address off this machine is refused before any traffic: the connection fails.
    Player& stranded = players.emplace_back();
    stranded.client = std::make_unique<OnlineClient>(QUrl(QStringLiteral("ws://example.org")), QStringLiteral("S"),
                                                     OnlineClient::defaultConnectTimeout, stranded.store, clock);
    stranded.store.set(token, CredentialStoring::signInTokenKey);
    auto failing = pageFor(stranded);
    ASSERT_TRUE(waitFor([&] { return failing->gate() == Gate::connectionFailed; }));
    EXPECT_FALSE(failing->connectionFailure().isEmpty());
}

TEST_F(FriendsPageTest, FindSendCancelRejectAcceptAndPresence)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("Bob_1"));
    auto page = pageFor(alice);
    auto bobPage = pageFor(bob);
    IncomingRequestsController bobRequests;
    bobRequests.setClient(bob);

    // A name the rule refuses is reported here and never sent; an earlier result goes away.
    page->setQuery(QStringLiteral("  bo "));
    page->search();
    EXPECT_TRUE(page->errorText().startsWith(qtr("Bunday username bo'lishi mumkin emas. ")));
    EXPECT_FALSE(alice->isFindingUser());

    page->setQuery(QStringLiteral("  \t"));
    // A query of nothing but white space counts as empty.
    EXPECT_FALSE(page->canSearch());

    // The leading @ and the letter case do not matter for the lookup: "@bob_1" finds the player
    // registered as "Bob_1", and the result carries the registered spelling.
    page->setQuery(QStringLiteral("@bob_1"));
    page->search();
    // The error from the refused name goes as soon as a new search starts, not when its answer
    // comes.
    EXPECT_TRUE(page->errorText().isEmpty());
    EXPECT_TRUE(page->isFinding());
    ASSERT_TRUE(waitFor([&] { return !page->found().isEmpty(); }));
    EXPECT_EQ(page->found().value(QStringLiteral("username")).toString(), QStringLiteral("Bob_1"));
    EXPECT_EQ(page->foundRelation(), QStringLiteral("none"));

    page->sendRequestToFound();
    ASSERT_TRUE(waitFor([&] { return page->foundRelation() == QStringLiteral("requestSent"); }));
    EXPECT_EQ(page->foundNote(), qtr("Taklif yuborildi. @{0} qabul qilishi kutilmoqda.", QStringLiteral("Bob_1")));
    EXPECT_EQ(page->outgoing().size(), 1);
    ASSERT_TRUE(waitFor([&] { return bobRequests.rows().size() == 1; }));
    EXPECT_TRUE(bobPage->hasIncoming());

    // Cancelled from the outgoing card: the request leaves both sides.
    page->cancelRequest(QStringLiteral("Bob_1"));
    ASSERT_TRUE(waitFor([&] { return bobRequests.isEmpty() && page->outgoing().isEmpty(); }));
    // The found player stays on the page with the relation back at none, so the next request can
    // be sent without another search.
    EXPECT_EQ(page->foundRelation(), QStringLiteral("none"));

    page->sendRequestToFound();
    ASSERT_TRUE(waitFor([&] { return !bobRequests.isEmpty(); }));
    // False refuses the request. The name is matched without regard to case, as "ALICE" answers
    // the request from "alice".
    bobRequests.respond(QStringLiteral("ALICE"), false);
    ASSERT_TRUE(waitFor([&] { return bobRequests.isEmpty() && page->outgoing().isEmpty(); }));
    EXPECT_TRUE(page->friends().isEmpty());

    // Bob finds Alice's new request from his side and accepts it there.
    page->sendRequestToFound();
    bobPage->setQuery(QStringLiteral("alice"));
    // The search must wait for the request to reach Bob, otherwise the relation could still be
    // none when Alice is found.
    ASSERT_TRUE(waitFor([&] { return !bobRequests.isEmpty(); }));
    bobPage->search();
    ASSERT_TRUE(waitFor([&] { return bobPage->foundRelation() == QStringLiteral("requestReceived"); }));
    bobPage->answerFound(true);
    ASSERT_TRUE(waitFor([&] { return bobPage->foundRelation() == QStringLiteral("friends"); }));
    ASSERT_TRUE(waitFor([&] { return page->friends().size() == 1; }));
    EXPECT_EQ(page->friendsSummary(), qtr("{0} ta do'st · {1} tasi onlayn", 1, 1));
    EXPECT_TRUE(page->friends().first().toMap().value(QStringLiteral("online")).toBool());

    bob->disconnect();
    // Alice's page asks for the list again after Bob has gone; the count then falls from 1 of 1
    // online to 0 of 1.
    page->refresh();
    ASSERT_TRUE(waitFor([&] { return !page->friends().first().toMap().value(QStringLiteral("online")).toBool(); }));
    EXPECT_EQ(page->friendsSummary(), qtr("{0} ta do'st · {1} tasi onlayn", 1, 0));
    // Only an online friend can be invited.
    page->startInvite(QStringLiteral("bob_1"));
    EXPECT_TRUE(page->inviting().isEmpty());
}

TEST_F(FriendsPageTest, ServerRefusalShowsInTheNote)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    auto page = pageFor(alice);
    page->setQuery(QStringLiteral("nobody_here"));
    page->search();
    // Waits for the search to end rather than for a result, because a refused search leaves found
    // empty.
    ASSERT_TRUE(waitFor([&] { return !page->isFinding(); }));
    EXPECT_FALSE(page->errorText().isEmpty());
    EXPECT_TRUE(page->found().isEmpty());
}

TEST_F(FriendsPageTest, InvitationWithATimeControlStartsAGame)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    befriend(alice, bob);
    auto page = pageFor(alice);
    ASSERT_TRUE(waitFor([&] { return page->friends().size() == 1; }));

    page->startInvite(QStringLiteral("BOB"));
    ASSERT_FALSE(page->inviting().isEmpty());
    InviteTimeSheetController sheet;
    sheet.setFriendName(page->inviting().value(QStringLiteral("displayName")).toString());
    EXPECT_EQ(sheet.title(), qtr("{0} bilan o'ynash", QStringLiteral("Bob")));
    // The sheet knows only the friend's name and reports a choice through picked; the page
    // remembers who is being invited. The connection must exist before pick is called.
    QObject::connect(&sheet, &InviteTimeSheetController::picked, page.get(), &FriendsPageController::sendInvite);
    QSignalSpy left(page.get(), &FriendsPageController::playWithFriendRequested);
    sheet.pick(15, 10);
    // Everything runs on one thread, so sendInvite has finished inside pick and its signal can be
    // counted without waiting.
    EXPECT_EQ(left.size(), 1);
    EXPECT_TRUE(page->inviting().isEmpty());

    ASSERT_TRUE(waitFor([&] { return bob->incomingInvite().has_value(); }));
    // The sheet picks minutes and seconds, the invitation carries milliseconds: 15 minutes become
    // 900000 and 10 seconds become 10000.
    EXPECT_EQ(bob->incomingInvite()->time.baseMs, 15 * 60000);
    EXPECT_EQ(bob->incomingInvite()->time.incrementMs, 10 * 1000);
    bob->acceptInvite();
    // Each client learns of the game by its own message, so both are awaited before their ids are
    // compared.
    ASSERT_TRUE(waitFor([&] { return alice->match() && bob->match(); }));
    EXPECT_EQ(alice->match()->id, bob->match()->id);
    EXPECT_EQ(alice->match()->time.baseMs, 15 * 60000);
}

TEST_F(FriendsPageTest, RemovalAsksFirstAndActsOnTheUserName)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    Player& bob = registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    befriend(alice, bob);
    auto page = pageFor(alice);
    ASSERT_TRUE(waitFor([&] { return page->friends().size() == 1; }));

    page->askRemove(QStringLiteral("@Bob"));
    // The name is kept without the @ and in lower case: "@Bob" becomes "bob".
    EXPECT_EQ(page->removingUsername(), QStringLiteral("bob"));
    EXPECT_EQ(page->removeButtonTitle(), qtr("@{0} ni o'chirish", QStringLiteral("bob")));
    page->cancelRemove();
    EXPECT_TRUE(page->removingUsername().isEmpty());
    page->refresh();
    // Leaves time for an answer from the server, so that a removal sent despite the cancel would
    // show up in the count below.
    QTest::qWait(100); // the list stays as it is meanwhile
    EXPECT_EQ(page->friends().size(), 1);

    // A display name is not a user name: nothing to remove.
    page->askRemove(QStringLiteral("Bob Display"));
    EXPECT_TRUE(page->removingUsername().isEmpty());

    page->askRemove(QStringLiteral("bob"));
    page->confirmRemove();
    EXPECT_TRUE(page->removingUsername().isEmpty());
    // The friendship has to end on both sides; Bob has no page here, so his list is read from his
    // client.
    ASSERT_TRUE(waitFor([&] { return page->friends().isEmpty() && bob->friends().friends.isEmpty(); }));
}

TEST(InviteTimeSheetTest, PresetsGroupedByCategory)
{
    InviteTimeSheetController sheet;
    QStringList seen;
    for (const QVariant& section : sheet.sections()) {
        const QVariantMap map = section.toMap();
        QStringList labels;
        for (const QVariant& chip : map.value(QStringLiteral("chips")).toList())
            labels.append(chip.toMap().value(QStringLiteral("label")).toString());
        // Each section becomes one string, its category before the colon and its chips after it:
        // category 1 with three chips gives "1:3+0,3+2,5+0". Comparing the list then also fixes
        // the order of sections and chips.
        seen.append(QString::number(map.value(QStringLiteral("category")).toInt()) + QLatin1Char(':')
                    + labels.join(QLatin1Char(',')));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0:1+0,2+1"), QStringLiteral("1:3+0,3+2,5+0"),
                                 QStringLiteral("2:10+0,15+10"), QStringLiteral("3:30+0")}));
    sheet.setCategories({});
    EXPECT_TRUE(sheet.sections().isEmpty());
    // Sections follow the order given, not the category number, so 3 comes before 0.
    sheet.setCategories({3, 0});
    EXPECT_EQ(sheet.sections().first().toMap().value(QStringLiteral("category")).toInt(), 3);
}

} // namespace
} // namespace tolvera::test
