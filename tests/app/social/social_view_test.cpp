#include "app/shell/app_shell.h"
#include "common/language.h"
#include "social_view_support.h"

#include <QColor>

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

namespace tolvera::test {
namespace {

class FriendsViewTest : public SocialViewTest {
protected:
    static QString relation(const PlayerScreen& page) { return page.controller()->property("foundRelation").toString(); }

    // Searches a user name the way the player does: type, then the search button.
    static void search(const PlayerScreen& page, const QString& username)
    {
        page.type(QStringLiteral("friendQuery"), username);
        page.click(QStringLiteral("friendSearch"));
    }
};

// Find by user name, send, cancel, reject, send again and accept, all through the two players'
// screens; then presence follows the friend's connection.
TEST_F(FriendsViewTest, RequestsTravelBetweenTwoScreensUntilFriendsWithPresence)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    PlayerScreen a = show(ali, QStringLiteral("FriendsPage"));
    PlayerScreen v = show(vali, QStringLiteral("FriendsPage"));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("addFriendCard")); }));
    EXPECT_FALSE(a.shows(QStringLiteral("usernameGate")));
    EXPECT_FALSE(a.shows(QStringLiteral("outgoingCard")));
    EXPECT_FALSE(a.shows(QStringLiteral("incomingRequestsCard")));
    EXPECT_EQ(a.controller()->property("friendsSummary").toString(), qtr("Bo'sh"));

    // A name the rule refuses is answered in place and nothing is found.
    search(a, QStringLiteral("v"));
    EXPECT_TRUE(a.shows(QStringLiteral("friendError")));
    EXPECT_FALSE(a.shows(QStringLiteral("foundPlayer")));

    // Found with a leading "@": no relation yet, so the send button.
    search(a, QStringLiteral("@vali_uz"));
    ASSERT_TRUE(a.waitFor([&] { return relation(a) == QLatin1String("none"); }));
    EXPECT_FALSE(a.shows(QStringLiteral("friendError")));
    a.click(QStringLiteral("sendFoundRequest"));
    ASSERT_TRUE(a.waitFor([&] { return relation(a) == QLatin1String("requestSent"); }));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("outgoingCard")); }));
    EXPECT_TRUE(a.text(QStringLiteral("foundNote")).contains(QStringLiteral("@vali_uz")));

    // Cancelled from the card: gone on both sides.
    a.click(QStringLiteral("cancelFoundRequest"));
    ASSERT_TRUE(a.waitFor([&] { return relation(a) == QLatin1String("none") && !a.shows(QStringLiteral("outgoingCard")); }));
    ASSERT_TRUE(v.waitFor([&] { return vali->friends().incoming.isEmpty(); }));

    // Sent again and rejected on the other screen.
    a.click(QStringLiteral("sendFoundRequest"));
    ASSERT_TRUE(v.waitFor([&] { return v.shows(QStringLiteral("reject-ali_uz")); }));
    v.click(QStringLiteral("reject-ali_uz"));
    ASSERT_TRUE(v.waitFor([&] { return !v.shows(QStringLiteral("incomingRequestsCard")); }));
    ASSERT_TRUE(a.waitFor([&] { return relation(a) == QLatin1String("none"); }));

    // Sent once more; the other side finds the sender and sees the request, then accepts it.
    a.click(QStringLiteral("sendFoundRequest"));
    search(v, QStringLiteral("ali_uz"));
    ASSERT_TRUE(v.waitFor([&] { return relation(v) == QLatin1String("requestReceived"); }));
    EXPECT_TRUE(v.shows(QStringLiteral("acceptFound")));
    EXPECT_TRUE(v.shows(QStringLiteral("incomingRequestsCard")));
    v.click(QStringLiteral("acceptFound"));
    ASSERT_TRUE(v.waitFor([&] { return relation(v) == QLatin1String("friends"); }));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("friend-vali_uz")); }));
    EXPECT_FALSE(a.shows(QStringLiteral("outgoingCard")));
    EXPECT_TRUE(a.shows(QStringLiteral("playWithFriend")));

    // Presence: the dot and the invite button follow the friend's connection.
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("invite-vali_uz")); }));
    EXPECT_EQ(a.controller()->property("friendsSummary").toString(), qtr("{0} ta do'st · {1} tasi onlayn", 1, 1));
    vali->disconnect();
    ali->refreshFriends();
    ASSERT_TRUE(a.waitFor([&] { return !a.shows(QStringLiteral("invite-vali_uz")); }));
    EXPECT_EQ(a.controller()->property("friendsSummary").toString(), qtr("{0} ta do'st · {1} tasi onlayn", 1, 0));
    EXPECT_TRUE(a.shows(QStringLiteral("presenceDot")));

    // Removing asks first; cancelling keeps the friend.
    a.click(QStringLiteral("remove-vali_uz"));
    ASSERT_TRUE(a.shows(QStringLiteral("removeConfirm")));
    a.clickButton(QStringLiteral("removeConfirm"), qtr("Bekor qilish"));
    a->waitUntil([&] { return !a.shows(QStringLiteral("removeConfirm")); });
    EXPECT_FALSE(a.shows(QStringLiteral("removeConfirm")));
    EXPECT_EQ(ali->friends().friends.size(), 1);
    a->checkWarnings();
    v->checkWarnings();
}

// The gates: signed out, guest, and an account without a user name, which picks one in the sheet
// and lands on the friends content.
TEST_F(FriendsViewTest, GatesLeadToTheContentOnceTheAccountHasAUserName)
{
    Player& nobody = newPlayer(QStringLiteral("Hech kim"));
    PlayerScreen out = show(nobody, QStringLiteral("FriendsPage"), "property int signIns: 0; onSignIn: signIns++");
    EXPECT_TRUE(out.shows(QStringLiteral("signInGate")));
    out.click(QStringLiteral("signInGateButton"));
    EXPECT_EQ(out.root->property("signIns").toInt(), 1);

    Player& guestPlayer = guest(QStringLiteral("Mehmon"));
    PlayerScreen g = show(guestPlayer, QStringLiteral("FriendsPage"));
    EXPECT_TRUE(g.shows(QStringLiteral("guestGate")));
    EXPECT_FALSE(g.shows(QStringLiteral("guestGateButton")));

    Player& sara = registered(QStringLiteral("Sara"), {});
    PlayerScreen s = show(sara, QStringLiteral("FriendsPage"), {}, QSize(700, 900));
    ASSERT_TRUE(s.shows(QStringLiteral("usernameGate")));
    s.click(QStringLiteral("usernameGateButton"));
    ASSERT_TRUE(s.shows(QStringLiteral("usernameSheetBody")));
    EXPECT_TRUE(s.shows(QStringLiteral("usernameCancel")));
    EXPECT_FALSE(s.shows(QStringLiteral("usernameSignOut")));
    s.type(QStringLiteral("usernameSheetField"), QStringLiteral("ab"));
    s.click(QStringLiteral("usernameSave"));
    EXPECT_TRUE(s.shows(QStringLiteral("usernameError")));
    s.type(QStringLiteral("usernameSheetField"), QStringLiteral("sara_2010"));
    s.click(QStringLiteral("usernameSave"));
    ASSERT_TRUE(s.waitFor([&] { return s.shows(QStringLiteral("addFriendCard")); }));
    EXPECT_FALSE(s.shows(QStringLiteral("usernameSheetBody")));
    EXPECT_EQ(sara->account()->username, QStringLiteral("sara_2010"));
    out->checkWarnings();
    g->checkWarnings();
    s->checkWarnings();
}

// A friend row's invite: the time sheet, one chip, the invitation with that time, the Play
// section's friend route through the shell, and a started game once the friend accepts.
TEST_F(FriendsViewTest, InviteFromAFriendRowStartsAGameWithThePickedTime)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    befriend(ali, vali);
    PlayerScreen a = show(ali, QStringLiteral("FriendsPage"),
                          "property AppShell shell: AppShell {}\nonInvite: shell.openFriendPlay()");
    auto* shell = a.root->property("shell").value<AppShell*>();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("invite-vali_uz")); }));
    a.click(QStringLiteral("invite-vali_uz"));
    ASSERT_TRUE(a.shows(QStringLiteral("inviteTimeSheet")));
    for (const char* chip : {"chip-1+0", "chip-3+2", "chip-15+10", "chip-30+0"})
        EXPECT_TRUE(a.shows(QString::fromLatin1(chip))) << chip;
    // Closing sends nothing.
    a.click(QStringLiteral("inviteSheetClose"));
    EXPECT_FALSE(a.shows(QStringLiteral("inviteTimeSheet")));
    EXPECT_EQ(shell->section(), QStringLiteral("home"));

    a.click(QStringLiteral("invite-vali_uz"));
    a.click(QStringLiteral("chip-15+10"));
    EXPECT_FALSE(a.shows(QStringLiteral("inviteTimeSheet")));
    EXPECT_EQ(shell->section(), QStringLiteral("play"));
    EXPECT_EQ(shell->playRoute(), QStringLiteral("friend"));
    ASSERT_TRUE(waitFor([&] { return vali->incomingInvite().has_value(); }));
    EXPECT_EQ(vali->incomingInvite()->time.baseMs, 15 * 60000);
    EXPECT_EQ(vali->incomingInvite()->time.incrementMs, 10 * 1000);
    vali->acceptInvite();
    ASSERT_TRUE(waitFor([&] { return ali->match() && vali->match(); }));
    EXPECT_EQ(ali->match()->time.baseMs, 15 * 60000);
    EXPECT_EQ(ali->match()->time.incrementMs, 10 * 1000);
    a->checkWarnings();
}

// The moderation menu of a friend row: report, block behind its confirmation, the client's
// notices, and the blocked card's unblock.
TEST_F(FriendsViewTest, ReportBlockAndUnblockFromTheFriendsPage)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    befriend(ali, vali);
    PlayerScreen a = show(ali, QStringLiteral("FriendsPage"));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("moderate-vali_uz")); }));
    EXPECT_FALSE(a.shows(QStringLiteral("blockedPlayersCard")));

    auto* menu = a.find(QStringLiteral("moderate-vali_uz"));
    auto* popup = menu->property("menu").value<QObject*>();
    a.click(QStringLiteral("moderate-vali_uz"));
    a->waitUntil([&] { return popup->property("opened").toBool(); });
    ASSERT_TRUE(popup->property("visible").toBool());
    QQuickItem* friendship = a.find(QStringLiteral("friendshipEntry"));
    ASSERT_NE(friendship, nullptr);
    EXPECT_EQ(friendship->property("text").toString(), qtr("Do'stlar safida"));
    EXPECT_FALSE(friendship->isEnabled());

    // A report is answered by the server's notice.
    a.clickButton({}, qtr("Shikoyat qilish"));
    ASSERT_TRUE(a->waitUntil([&] { return a.shows(QStringLiteral("report-2")); }));
    a.click(QStringLiteral("report-2"));
    EXPECT_FALSE(popup->property("visible").toBool());
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("moderationNotice")); }));
    EXPECT_EQ(a.find(QStringLiteral("moderationNotice"))->property("title").toString(), qtr("Shikoyat yuborildi"));
    a.clickButton(QStringLiteral("moderationNotice"), QStringLiteral("OK"));
    ASSERT_TRUE(a.waitFor([&] { return !a.shows(QStringLiteral("moderationNotice")); }));
    EXPECT_FALSE(ali->moderationNotice().has_value());

    // Blocking asks first, then the notice and the blocked card.
    a.click(QStringLiteral("moderate-vali_uz"));
    ASSERT_TRUE(a->waitUntil([&] { return popup->property("opened").toBool(); }));
    a.click(QStringLiteral("blockEntry"));
    a->waitUntil([&] { return a.shows(QStringLiteral("blockConfirm")); });
    ASSERT_TRUE(a.shows(QStringLiteral("blockConfirm")));
    EXPECT_EQ(a.find(QStringLiteral("blockConfirm"))->property("title").toString(), qtr("{0} bloklansinmi?", QStringLiteral("Vali")));
    a.clickButton(QStringLiteral("blockConfirm"), qtr("Bloklash"));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("blockedPlayersCard")); }));
    ASSERT_TRUE(a.waitFor([&] { return a.shows(QStringLiteral("moderationNotice")); }));
    EXPECT_EQ(a.find(QStringLiteral("moderationNotice"))->property("title").toString(), qtr("{0} bloklandi", QStringLiteral("Vali")));
    a.escape();
    ASSERT_TRUE(a.waitFor([&] { return !a.shows(QStringLiteral("moderationNotice")); }));

    // Unblocking raises no notice; the card goes with the server's new list.
    ASSERT_EQ(ali->blockedPlayers().size(), 1);
    a.click(QStringLiteral("unblock-") + ali->blockedPlayers().first().id);
    ASSERT_TRUE(a.waitFor([&] { return !a.shows(QStringLiteral("blockedPlayersCard")); }));
    EXPECT_FALSE(a.shows(QStringLiteral("moderationNotice")));
    a->checkWarnings();
}

// The bell's page: empty, then a request from another player, answered in place.
TEST_F(FriendsViewTest, NotificationsListRequestsUntilAnswered)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    PlayerScreen v = show(vali, QStringLiteral("NotificationsPage"));
    EXPECT_TRUE(v.shows(QStringLiteral("notificationsEmpty")));
    ali->sendFriendRequest(QStringLiteral("vali_uz"), std::nullopt);
    ASSERT_TRUE(v.waitFor([&] { return v.shows(QStringLiteral("accept-ali_uz")); }));
    EXPECT_FALSE(v.shows(QStringLiteral("notificationsEmpty")));
    v.click(QStringLiteral("accept-ali_uz"));
    ASSERT_TRUE(v.waitFor([&] { return v.shows(QStringLiteral("notificationsEmpty")); }));
    ASSERT_TRUE(waitFor([&] { return ali->friends().friends.size() == 1; }));
    v->checkWarnings();
}

// A friend's league tier from the server stands as a badge beside the name; a row without a tier
// has none.
TEST_F(FriendsViewTest, FriendRowsShowTheFriendsLeagueTier)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    Player& vali = registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    befriend(ali, vali);
    // One win a tier: Vali beats Ali once and is a knight.
    server.settings().league = LeagueRules{1, 0, 5};
    const TimeSetting time = TimeSetting::fromMinutes(5, 0);
    vali->findMatch(time);
    ali->findMatch(time);
    ASSERT_TRUE(waitFor([&] { return ali->match() && vali->match(); }));
    ali->resign();
    ASSERT_TRUE(waitFor([&] { return vali->league() && vali->league()->tier == LeagueTier::knight; }));
    vali->closeMatch();
    ali->closeMatch();

    PlayerScreen a = show(ali, QStringLiteral("FriendsPage"));
    ASSERT_TRUE(a.waitFor([&] {
        return !ali->friends().friends.isEmpty() && ali->friends().friends.first().tier == LeagueTier::knight;
    }));
    QQuickItem* row = a.find(QStringLiteral("friend-vali_uz"));
    ASSERT_NE(row, nullptr);
    QQuickItem* badge = nullptr;
    for (QQuickItem* item : a->items())
        if (item->objectName() == QLatin1String("friendTierBadge") && row->isAncestorOf(item))
            badge = item;
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->property("tier").toInt(), tierIndex(LeagueTier::knight));
    EXPECT_EQ(badge->width(), 16);
    EXPECT_EQ(badge->property("color").value<QColor>(), QColor(0x3D, 0xDB, 0xA8));
    a->checkWarnings();

    ViewHarness plain(QSize(400, 100));
    QQuickItem* bare = plain.load("import QtQuick\nimport Tolvera.App\nFriendRow {}\n",
                                  {{QStringLiteral("user"), QVariantMap{{QStringLiteral("displayName"), QStringLiteral("Mehmon")},
                                                                        {QStringLiteral("tier"), -1}}}});
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(plain.findItem(QStringLiteral("friendTierBadge"))->isVisible());
    plain.checkWarnings();
}

// Over a game the menu hangs from the round "more" symbol, with its dot, and opens the same way.
TEST_F(FriendsViewTest, TheModerationMenuTakesTheGameScreensRoundLabel)
{
    Player& ali = registered(QStringLiteral("Ali"), QStringLiteral("ali_uz"));
    PlayerScreen a = show(ali, QStringLiteral("PlayerModerationMenu"),
                          "objectName: \"opponentMenu\"; gameID: \"g1\"; name: \"Vali\"\n"
                          "label: Component { ModerationMenuIcon { size: 36; hasBadge: true } }",
                          QSize(600, 500));
    EXPECT_TRUE(a.shows(QStringLiteral("moderationBadge")));
    a.click(QStringLiteral("opponentMenu"));
    a->waitUntil([&] { return a.root->property("menu").value<QObject*>()->property("opened").toBool(); });
    ASSERT_TRUE(a.root->property("menu").value<QObject*>()->property("visible").toBool());
    EXPECT_EQ(a.text(QStringLiteral("friendshipEntry")), qtr("Do'stlik taklifini yuborish"));
    a->checkWarnings();
}

} // namespace
} // namespace tolvera::test
