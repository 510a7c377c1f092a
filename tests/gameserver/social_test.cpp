/*
 * Drives the game server through connected clients to check friends, blocking, the feedback chat,
 * the league and the texts of refusals. A test registers its sessions, sends client messages and
 * then takes the replies by type. Taking waits for the oldest unread message of that type and
 * removes it, while other types stay queued. So an unread push of the same type would be returned
 * by a later take: the order of takes matters, and some takes are there just to clear the queue.
 */
#include "game_server_fixture.h"
#include "server_texts.h"

#include "core/localizer.h"

namespace tolvera::test {
namespace {

// Reduces a friend list to its names in list order, so one comparison checks the members, their
// number and their order at once. An empty list gives an empty result.
QStringList usernames(const QList<FriendInfo>& list)
{
    QStringList names;
    for (const FriendInfo& f : list)
        names.append(f.username);
    return names;
}

// Follows one friendship from lookup through request and acceptance to a declined and then an
// accepted game invitation. Later steps depend on earlier ones: the invitations work because bob
// has accepted by then.
TEST_F(GameServerTest, FriendRequestsAcceptedAndFriendsInvitedToPlay)
{
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));

    // The lookup ignores both the leading @ and the letter case: "@BOB" finds the account
    // registered as "bob", and the reply carries the registered spelling.
    ann->send(ClientMessage::FindUser{QStringLiteral("@BOB")});
    const auto found = ann->take<ServerMessage::UserFound>();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->user.username, QStringLiteral("bob"));
    EXPECT_TRUE(found->user.online);
    EXPECT_EQ(found->relation, FriendRelation::none);
    ann->send(ClientMessage::FindUser{QStringLiteral("nobody")});
    EXPECT_TRUE(ann->take<ServerMessage::FriendFailed>());

    ann->send(ClientMessage::SendFriendRequest{QStringLiteral("bob"), std::nullopt});
    // One request pushes a fresh Friends list to both sides. Both are taken here, because the
    // lists after the acceptance have the same type and would otherwise queue up behind these.
    const auto annSent = ann->take<ServerMessage::Friends>();
    const auto bobGot = bob->take<ServerMessage::Friends>();
    ASSERT_TRUE(annSent && bobGot);
    EXPECT_EQ(usernames(annSent->list.outgoing), QStringList{QStringLiteral("bob")});
    EXPECT_EQ(usernames(bobGot->list.incoming), QStringList{QStringLiteral("ann")});

    bob->send(ClientMessage::RespondFriendRequest{QStringLiteral("ann"), true});
    const auto annNow = ann->take<ServerMessage::Friends>();
    const auto bobNow = bob->take<ServerMessage::Friends>();
    ASSERT_TRUE(annNow && bobNow);
    EXPECT_EQ(usernames(annNow->list.friends), QStringList{QStringLiteral("bob")});
    // Acceptance moves the entry rather than copying it: bob is now under friends and no longer
    // under outgoing.
    EXPECT_TRUE(annNow->list.outgoing.isEmpty());
    EXPECT_EQ(usernames(bobNow->list.friends), QStringList{QStringLiteral("ann")});

    ann->send(ClientMessage::InviteFriend{QStringLiteral("bob"), {300000, 0}, ColorPreference::random});
    ASSERT_TRUE(ann->take<ServerMessage::InviteCreated>());
    auto invite = bob->take<ServerMessage::GameInvite>();
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->from.username, QStringLiteral("ann"));
    // The code inside the invitation is what identifies it, both for declining here and for
    // joining below. The refusal goes back to ann with bob's name.
    bob->send(ClientMessage::DeclineGameInvite{invite->code});
    const auto declined = ann->take<ServerMessage::GameInviteDeclined>();
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->username, QStringLiteral("bob"));

    // A declined invitation does not stop ann from inviting the same friend again. Her second
    // InviteCreated stays unread, which does not disturb the wait for GameStarted because the
    // types differ.
    ann->send(ClientMessage::InviteFriend{QStringLiteral("bob"), {300000, 0}, ColorPreference::random});
    invite = bob->take<ServerMessage::GameInvite>();
    ASSERT_TRUE(invite);
    // A friend's invitation is accepted with JoinInvite, the same message that serves for a code
    // passed on by hand.
    bob->send(ClientMessage::JoinInvite{invite->code});
    EXPECT_TRUE(ann->take<ServerMessage::GameStarted>());
    EXPECT_TRUE(bob->take<ServerMessage::GameStarted>());

    // Only friends are invited; a stranger is refused.
    Session cat = registered(QStringLiteral("cat"));
    cat->send(ClientMessage::InviteFriend{QStringLiteral("ann"), {300000, 0}, ColorPreference::random});
    EXPECT_TRUE(cat->take<ServerMessage::InviteFailed>());
}

// Ann blocks bob while her friend request to him is still open, then bob tries the ways of
// reaching her one after another. Reporting must still work for him, and unblocking must work
// exactly once.
TEST_F(GameServerTest, ABlockedPlayerCannotReachTheBlocker)
{
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));
    ann->send(ClientMessage::SendFriendRequest{QStringLiteral("bob"), std::nullopt});
    // Takes the list that still shows ann's request. Left in the queue, it would be returned by
    // the take after the block, and the check for an empty incoming list would fail.
    ASSERT_TRUE(bob->take<ServerMessage::Friends>());

    ann->send(ClientMessage::BlockPlayer{std::nullopt, QStringLiteral("bob")});
    const auto blocked = ann->take<ServerMessage::BlockedPlayers>();
    ASSERT_TRUE(blocked);
    ASSERT_EQ(blocked->players.size(), 1);
    EXPECT_EQ(blocked->players[0].username, QStringLiteral("bob"));
    const auto bobFriends = bob->take<ServerMessage::Friends>();
    ASSERT_TRUE(bobFriends);
    EXPECT_TRUE(bobFriends->list.incoming.isEmpty()); // the open request is gone

    bob->send(ClientMessage::SendFriendRequest{QStringLiteral("ann"), std::nullopt});
    EXPECT_TRUE(bob->take<ServerMessage::FriendFailed>());
    bob->send(ClientMessage::FindUser{QStringLiteral("ann")});
    EXPECT_TRUE(bob->take<ServerMessage::FriendFailed>());
    // Ann opens a real invitation so that bob joins with a valid code. His refusal then comes from
    // the block and not from a wrong code.
    ann->send(ClientMessage::CreateInvite{{300000, 0}, ColorPreference::random});
    const auto code = ann->take<ServerMessage::InviteCreated>();
    ASSERT_TRUE(code);
    bob->send(ClientMessage::JoinInvite{code->code});
    EXPECT_TRUE(bob->take<ServerMessage::InviteFailed>());
    ann->send(ClientMessage::CancelInvite{});
    ASSERT_TRUE(ann->take<ServerMessage::InviteCancelled>());

    // Matchmaking keeps them apart too.
    ann->send(ClientMessage::FindMatch{{60000, 0}});
    ASSERT_TRUE(ann->take<ServerMessage::Searching>());
    // Both ask for the same {60000, 0}, so the time setting gives the server no reason to keep
    // them apart. Bob is answered with Searching although ann is already waiting.
    bob->send(ClientMessage::FindMatch{{60000, 0}});
    ASSERT_TRUE(bob->take<ServerMessage::Searching>());

    // A block does not take away the right to report: bob can still report ann by name. An unknown
    // name such as "ghost" is answered with ModerationFailed.
    bob->send(ClientMessage::ReportPlayer{std::nullopt, QStringLiteral("ann"), ReportReason::name, std::nullopt});
    EXPECT_TRUE(bob->take<ServerMessage::PlayerReported>());
    bob->send(ClientMessage::ReportPlayer{std::nullopt, QStringLiteral("ghost"), ReportReason::other, std::nullopt});
    EXPECT_TRUE(bob->take<ServerMessage::ModerationFailed>());

    // Unblocking goes by the player's id, taken from the earlier list, and not by the username.
    // The server answers with the whole remaining list, here empty.
    ann->send(ClientMessage::UnblockPlayer{blocked->players[0].id});
    const auto after = ann->take<ServerMessage::BlockedPlayers>();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->players.isEmpty());
    // The same id a second time is an error rather than a silent success, since nobody with that
    // id is blocked any more.
    ann->send(ClientMessage::UnblockPlayer{blocked->players[0].id});
    EXPECT_TRUE(ann->take<ServerMessage::ModerationFailed>());
}

// Walks one feedback thread through both roles and watches the two unread counters: a message
// raises the counter of the side that receives it, and opening the thread clears the counter of
// the side that reads.
TEST_F(GameServerTest, FeedbackChatRunsBothWaysWithTheAdministrator)
{
    // Must come before the registration below, whose account is expected to be marked as
    // administrator straight away.
    server.setAdministratorEmail(QStringLiteral("Admin@Example.org"));
    Session admin = registered(QStringLiteral("admin"));
    ASSERT_EQ(admin.account.isAdmin, true);
    Session ann = registered(QStringLiteral("ann"));
    // The flag is optional, so a missing value counts as not being an administrator.
    ASSERT_FALSE(ann.account.isAdmin.value_or(false));

    // Reading the inbox and replying are reserved for the administrator. Each attempt is answered
    // with its own FeedbackFailed, taken at once so that the refusals tested at the end find none
    // left over.
    ann->send(ClientMessage::FeedbackInbox{});
    EXPECT_TRUE(ann->take<ServerMessage::FeedbackFailed>());
    ann->send(ClientMessage::ReplyFeedback{admin.account.userID, QStringLiteral("pretending")});
    EXPECT_TRUE(ann->take<ServerMessage::FeedbackFailed>());

    // A player names no recipient, as the other side is always the administrator. The server adds
    // the sender's id, which tells the administrator whose thread is meant.
    ann->send(ClientMessage::FeedbackTyping{std::nullopt});
    const auto typing = admin->take<ServerMessage::FeedbackTyping>();
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->userID, ann.account.userID);
    EXPECT_FALSE(typing->fromAdmin);

    // Spaces around the text are cut off before it is stored, while those between the words stay.
    ann->send(ClientMessage::SendFeedback{QStringLiteral("  The clock froze.  ")});
    const auto mine = ann->take<ServerMessage::FeedbackThread>();
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->thread.messages.size(), 1);
    EXPECT_EQ(mine->thread.messages[0].text, QStringLiteral("The clock froze."));
    EXPECT_FALSE(mine->thread.messages[0].fromAdmin);
    ASSERT_TRUE(admin->take<ServerMessage::FeedbackThread>());
    auto unread = admin->take<ServerMessage::FeedbackUnread>(); // the count at sign-in came first
    // Skips zero counts until a real one arrives: with 0 and then 1 in the queue, the first take
    // gives 0 and the loop goes on to 1. If nothing more comes, take returns an empty optional
    // after its time limit, which ends the loop and fails the assertion below.
    while (unread && unread->count == 0)
        unread = admin->take<ServerMessage::FeedbackUnread>();
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->count, 1);

    admin->send(ClientMessage::FeedbackInbox{});
    const auto inbox = admin->take<ServerMessage::FeedbackInbox>();
    ASSERT_TRUE(inbox);
    ASSERT_EQ(inbox->threads.size(), 1);
    EXPECT_EQ(inbox->threads[0].userID, ann.account.userID);
    EXPECT_EQ(inbox->threads[0].unreadByAdmin, 1);

    // Opening the thread marks it as read for the administrator: the thread comes back with 0
    // unread, and a new total of 0 follows. The loop above has used up the older counts, so this
    // one results from the opening.
    admin->send(ClientMessage::FeedbackOpenThread{ann.account.userID});
    const auto opened = admin->take<ServerMessage::FeedbackThread>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->thread.unreadByAdmin, 0);
    const auto cleared = admin->take<ServerMessage::FeedbackUnread>();
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->count, 0);

    // Unlike a player, the administrator has to say whose thread the typing belongs to.
    admin->send(ClientMessage::FeedbackTyping{ann.account.userID});
    const auto adminTyping = ann->take<ServerMessage::FeedbackTyping>();
    ASSERT_TRUE(adminTyping);
    EXPECT_TRUE(adminTyping->fromAdmin);

    admin->send(ClientMessage::ReplyFeedback{ann.account.userID, QStringLiteral("Fixed, thank you!")});
    // Ann's own copy from sending was taken earlier, so this is the thread as it stands after the
    // reply: her message at index 0, the administrator's at index 1.
    const auto reply = ann->take<ServerMessage::FeedbackThread>();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->thread.messages.size(), 2);
    EXPECT_TRUE(reply->thread.messages[1].fromAdmin);
    EXPECT_EQ(reply->thread.unreadByUser, 1);
    auto annUnread = ann->take<ServerMessage::FeedbackUnread>();
    while (annUnread && annUnread->count == 0)
        annUnread = ann->take<ServerMessage::FeedbackUnread>();
    ASSERT_TRUE(annUnread);
    EXPECT_EQ(annUnread->count, 1);

    // The player's way of opening the thread needs no id and clears unreadByUser, just as the
    // administrator's opening cleared unreadByAdmin.
    ann->send(ClientMessage::FeedbackOpen{});
    const auto read = ann->take<ServerMessage::FeedbackThread>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->thread.unreadByUser, 0);

    ann->send(ClientMessage::SendFeedback{QString(Feedback::maxLength + 1, QLatin1Char('a'))});
    EXPECT_TRUE(ann->take<ServerMessage::FeedbackFailed>());
    // Nothing is left once the spaces are cut off, and an empty message is refused just like one
    // that is too long.
    ann->send(ClientMessage::SendFeedback{QStringLiteral("   ")});
    EXPECT_TRUE(ann->take<ServerMessage::FeedbackFailed>());
}

// Loosens the league rules so that a handful of short games climbs the whole ladder, then reads
// the table and the leaderboard that result from them.
TEST_F(GameServerTest, LeagueLadderPromotesCrownsAndRanks)
{
    // One win per tier and per crown, any tier gap, any length: six wins lead to a crowned king.
    server.settings().league = LeagueRules{1, 0, 5};
    server.settings().winsPerCrown = 1;
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));
    // The variable hides the fixture's method of the same name from its own initializer on, so the
    // call needs this->.
    Session guest = this->guest(QStringLiteral("g"));

    // Tiers after each win, starting from pawn. The fifth win reaches king; the sixth cannot go
    // higher and earns a crown instead, which still counts as a promotion.
    const LeagueTier expected[] = {LeagueTier::knight, LeagueTier::bishop, LeagueTier::rook,
                                   LeagueTier::queen, LeagueTier::king, LeagueTier::king};
    for (const LeagueTier tier : expected) {
        const QString id = startGame(*ann.client, *bob.client);
        bob->send(ClientMessage::Resign{id});
        const auto result = ann->take<ServerMessage::LeagueResult>();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->counted);
        EXPECT_TRUE(result->promoted);
        EXPECT_EQ(result->league.tier, tier);
        // Bob's result is taken in each round too, or the next round would read the one from this
        // game. A loss is reported as skipped and leaves his tier alone.
        const auto lost = bob->take<ServerMessage::LeagueResult>();
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->skip, LeagueSkip::notAWin);
    }

    // A win over a guest does not count.
    const QString id = startGame(*ann.client, *guest.client);
    guest->send(ClientMessage::Resign{id});
    const auto overGuest = ann->take<ServerMessage::LeagueResult>();
    ASSERT_TRUE(overGuest);
    EXPECT_EQ(overGuest->skip, LeagueSkip::opponentNotRegistered);

    ann->send(ClientMessage::LeagueTable{});
    const auto table = ann->take<ServerMessage::LeagueTable>();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->kings.size(), 1);
    EXPECT_EQ(table->kings[0].userID, ann.account.userID);
    // The single crown comes from the sixth win; the win over the guest added nothing.
    EXPECT_EQ(table->kings[0].crowns, 1);

    bob->send(ClientMessage::LeagueLeaderboard{});
    const auto board = bob->take<ServerMessage::LeagueLeaderboard>();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->top.size(), 2); // guests have no place
    EXPECT_EQ(board->top[0].userID, ann.account.userID);
    EXPECT_EQ(board->top[0].rank, 1);
    // The asking player's own entry comes separately from the top list. Bob is second and still a
    // pawn, as he lost all his games.
    ASSERT_TRUE(board->me);
    EXPECT_EQ(board->me->rank, 2);
    EXPECT_EQ(board->me->tier, LeagueTier::pawn);
}

// Leaves the server's league settings alone. A resignation after a single move makes the win too
// short to count, and bob is not entered among the players ann has beaten.
TEST_F(GameServerTest, LeagueSkipsFollowTheDefaultRules)
{
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));
    const QString id = startGame(*ann.client, *bob.client);
    play(*ann.client, *bob.client, id, {QStringLiteral("e2e4")});
    bob->send(ClientMessage::Resign{id});
    const auto result = ann->take<ServerMessage::LeagueResult>();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->counted);
    EXPECT_EQ(result->skip, LeagueSkip::tooShort);
    EXPECT_TRUE(result->league.beaten.isEmpty());
}


// Runs the same texts through Feedback::accepts and through the server, so that the two cannot
// come to disagree about the limit unnoticed. Length is counted in visible characters, not in
// UTF-16 units.
TEST_F(GameServerTest, FeedbackLengthCountsWhatTheUserSeesAsTheClientDoes)
{
    Session ann = registered(QStringLiteral("ann"));
    // One thumb with its skin tone is four UTF-16 units and one character on screen; a letter with
    // a combining mark is two and one.
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");
    const QString accented = QStringLiteral("e\u0301");
    struct Case
    {
        const char* what;
        QString text;
        bool accepted;
    };
    // The cases sit on both sides of the limit. 2000 thumbs are 8000 UTF-16 units and still pass,
    // while 2001 plain letters are far fewer units and fail. The accented case adds two spaces and
    // a newline to a full 2000 characters, so it passes because outer white space is not counted.
    const Case cases[] = {
        {"2000 thumbs", thumb.repeated(Feedback::maxLength), true},
        {"2001 thumbs", thumb.repeated(Feedback::maxLength + 1), false},
        {"2000 accented letters in spaces", QStringLiteral("  ") + accented.repeated(Feedback::maxLength) + QStringLiteral("\n"), true},
        {"2001 plain letters", QString(Feedback::maxLength + 1, QLatin1Char('a')), false},
        {"only spaces", QStringLiteral(" \n\t "), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Feedback::accepts(c.text), c.accepted) << "client: " << c.what;
        ann->send(ClientMessage::SendFeedback{c.text});
        if (c.accepted) {
            EXPECT_TRUE(ann->take<ServerMessage::FeedbackThread>()) << "server: " << c.what;
            continue;
        }
        const auto refused = ann->take<ServerMessage::FeedbackFailed>();
        ASSERT_TRUE(refused) << "server: " << c.what;
        EXPECT_EQ(refused->reason, ServerTexts::feedbackRefused());
        // The refusal has to state the limit itself, so a text with an outdated number fails here.
        EXPECT_TRUE(refused->reason.contains(QString::number(Feedback::maxLength)));
    }
}

// The client translates server texts by looking them up, so a text without a catalogue entry could
// not be translated. The test checks the full list first and then some refusals as they arrive
// over the wire.
TEST_F(GameServerTest, EveryRefusalIsATextOfTheClientsCatalogue)
{
    for (const QString& text : ServerTexts::all())
        EXPECT_TRUE(Localizer::catalogueValue(text.toStdString())) << text.toStdString();

    // As the players meet them: a wrong invite code, one's own invitation, a friend request refused.
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));
    bob->send(ClientMessage::JoinInvite{QStringLiteral("NOSUCH")});
    const auto wrongCode = bob->take<ServerMessage::InviteFailed>();
    ASSERT_TRUE(wrongCode);
    // Written out in full rather than taken from ServerTexts, so a change of the wording on the
    // server shows up here.
    EXPECT_EQ(wrongCode->reason, QStringLiteral("Kod noto'g'ri yoki muddati tugagan."));
    ann->send(ClientMessage::CreateInvite{TimeSetting{300000, 0}, ColorPreference::white});
    const auto created = ann->take<ServerMessage::InviteCreated>();
    ASSERT_TRUE(created);
    // Ann uses her own valid code, which has to be refused with a different text from that of an
    // unknown code.
    ann->send(ClientMessage::JoinInvite{created->code});
    const auto own = ann->take<ServerMessage::InviteFailed>();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->reason, QStringLiteral("Bu sizning o'z taklifingiz. Kodni do'stingizga yuboring."));
}

} // namespace
} // namespace tolvera::test
