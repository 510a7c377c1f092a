/*
 * Runs friend, feedback, blocking, leaderboard and analysis exchanges between real clients and one
 * test server. Client calls return before the server has answered, so each step is followed by a
 * wait on the state it should cause, on the client that should see it. Later steps build on that
 * state, which is why the waits they need are assertions that end the test. Time-outs of notices
 * are driven by a virtual clock instead of real waiting.
 */
#include "flow_fixture.h"

#include "core/position.h"

namespace tolvera::test {
namespace {

// Reads until the stream yields an empty optional and only then sets ended, so a caller can poll
// that flag. All three arguments are references and must outlive the coroutine.
QCoro::Task<void> readAll(ServerAnalysisStream& stream, QStringList& lines, bool& ended)
{
    while (auto line = co_await stream.next())
        lines.append(*line);
    ended = true;
}

TEST_F(FlowTest, FriendRequestAcceptedReachesBothSides)
{
    Player& ali = registered(QStringLiteral("ali"));
    Player& vali = registered(QStringLiteral("vali"));
    ali->sendFriendRequest(QStringLiteral("vali"), std::nullopt);
    ASSERT_TRUE(until([&] { return vali->relation(QStringLiteral("ali")) == FriendRelation::requestReceived; }));
    EXPECT_EQ(ali->relation(QStringLiteral("vali")), FriendRelation::requestSent);
    vali->respondToFriendRequest(QStringLiteral("ali"), true);
    ASSERT_TRUE(until([&] {
        return ali->relation(QStringLiteral("vali")) == FriendRelation::friends
            && vali->relation(QStringLiteral("ali")) == FriendRelation::friends;
    }));

    // A friend's invitation, declined.
    ali->inviteFriend(QStringLiteral("vali"), {300000, 0}, ColorPreference::white);
    ASSERT_TRUE(until([&] { return vali->incomingInvite().has_value(); }));
    vali->declineInvite();
    // Declining has two effects for the inviter: the refusal is reported, and the lobby leaves its
    // waiting state and is idle again.
    EXPECT_TRUE(until([&] { return ali->declinedBy().has_value() && ali->lobby().state == OnlineLobby::State::idle; }));
}

TEST_F(FlowTest, FeedbackChatBothWaysWithTyping)
{
    // Set before the admin registers, because the admin flag is expected as soon as registration
    // is done.
    server.setAdministratorEmail(QStringLiteral("admin@example.org"));
    Player& admin = registered(QStringLiteral("admin"));
    ASSERT_TRUE(admin->isAdmin());
    Player& user = guest(QStringLiteral("Ali"));
    EXPECT_FALSE(user->isAdmin());

    user->openFeedback();
    // The spaces around the text are deliberate: the thread must later show it trimmed.
    user->sendFeedback(QStringLiteral("  The clock froze  "));
    ASSERT_TRUE(until([&] { return admin->feedbackUnread() == 1; }));
    admin->loadFeedbackInbox();
    ASSERT_TRUE(until([&] { return admin->feedbackInbox().size() == 1; }));
    // The admin learns the user's ID from the inbox and needs it to address the thread, the typing
    // notice and the reply. The user's own calls pass no ID.
    const QString userID = admin->feedbackInbox().first().userID;
    EXPECT_EQ(userID, user->account()->userID);
    admin->openFeedbackThread(userID);
    ASSERT_TRUE(until([&] { return admin->feedbackThread() && admin->feedbackThread()->messages.size() == 1; }));
    EXPECT_EQ(admin->feedbackThread()->messages.first().text, QStringLiteral("The clock froze"));
    // Opening the thread is enough to mark it read; the count falls from 1 to 0 with no further
    // call.
    EXPECT_TRUE(until([&] { return admin->feedbackUnread() == 0; }));

    admin->sendTyping(userID);
    ASSERT_TRUE(until([&] { return user->feedbackPeerTyping(); }));
    admin->sendFeedback(QStringLiteral("Thanks, fixed"), userID);
    ASSERT_TRUE(until([&] { return user->feedbackThread() && user->feedbackThread()->messages.size() == 2; }));
    EXPECT_TRUE(user->feedbackThread()->messages.last().fromAdmin);
    // The reply itself clears the notice. The test has not advanced the clock yet, so the notice
    // cannot have faded by time.
    EXPECT_FALSE(user->feedbackPeerTyping());

    user->sendTyping();
    EXPECT_TRUE(until([&] { return admin->feedbackPeerTyping(); }));
    // The notice fades on the virtual clock.
    clock.advance(OnlineClient::peerTypingShown + Millis(100));
    EXPECT_TRUE(until([&] { return !admin->feedbackPeerTyping(); }));
}

TEST_F(FlowTest, BlockedPlayerIsNeitherPairedNorBefriended)
{
    Player& ali = registered(QStringLiteral("ali"));
    Player& vali = registered(QStringLiteral("vali"));
    ali->blockPlayer(std::nullopt, QStringLiteral("vali"), QStringLiteral("Vali"));
    ASSERT_TRUE(until([&] { return ali->blockedPlayers().size() == 1 && ali->moderationNotice(); }));
    EXPECT_EQ(ali->moderationNotice()->kind, ModerationNotice::Kind::blocked);
    EXPECT_TRUE(ali->isBlocked(QStringLiteral("vali")));

    // The blocked side gets an error for its request.
    vali->sendFriendRequest(QStringLiteral("ali"), std::nullopt);
    EXPECT_TRUE(until([&] { return vali->friendError().has_value(); }));
    // Both ask for the same time control, so the block is what keeps them apart. The same search
    // pairs them at the end of the test, once it is lifted.
    ali->findMatch({60000, 0});
    vali->findMatch({60000, 0});
    ASSERT_TRUE(until([&] {
        return ali->lobby().state == OnlineLobby::State::searching
            && vali->lobby().state == OnlineLobby::State::searching;
    }));
    // Both searches are answered, so the server has paired them or not.
    EXPECT_EQ(server.runningGameCount(), 0);
    EXPECT_FALSE(ali->match() || vali->match());

    // Only ali leaves the queue. vali's search stays open, so ali's new search after the
    // unblocking finds an opponent waiting.
    ali->cancelSearch();
    ali->unblockPlayer(ali->blockedPlayers().first().id);
    ASSERT_TRUE(until([&] { return ali->blockedPlayers().isEmpty(); }));
    ali->findMatch({60000, 0});
    EXPECT_TRUE(until([&] { return ali->match() && vali->match(); }));
}

TEST_F(FlowTest, LeaderboardListsTheRegisteredPlayers)
{
    Player& ali = registered(QStringLiteral("ali"));
    // The returned player is not needed; registering gives the table its second row.
    registered(QStringLiteral("vali"));
    ali->loadLeagueTable();
    ali->loadLeaderboard();
    ASSERT_TRUE(until([&] { return ali->leaderboard().has_value(); }));
    EXPECT_EQ(ali->leaderboard()->top.size(), 2);
    ASSERT_TRUE(ali->leaderboard()->me);
    EXPECT_EQ(ali->leaderboard()->me->userID, ali->account()->userID);
    EXPECT_TRUE(ali->leagueKings().isEmpty());
}

TEST_F(FlowTest, ServerAnalysisStreamsStockfishLinesUntilBestmove)
{
    Player& ali = registered(QStringLiteral("ali"));
    ASSERT_TRUE(ali->canUseServerEngine());
    auto stream = ali->analyze(QString::fromStdString(Position::start().fen()), {"e2e4"},
                               EngineRequestLimit::Depth{6}, 2);
    ASSERT_TRUE(stream);
    QStringList lines;
    bool ended = false;
    // The task starts at once and goes on while until processes events, filling lines and ended
    // through the references.
    auto reading = readAll(*stream, lines, ended);
    ASSERT_TRUE(until([&] { return ended; }, 20000));
    EXPECT_FALSE(stream->error());
    ASSERT_FALSE(lines.isEmpty());
    // The trailing space requires something after the word, normally the move. The spaces around
    // multipv 2 below likewise keep a number such as 20 from matching.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("bestmove ")));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(),
                            [](const QString& l) { return l.contains(QStringLiteral(" multipv 2 ")); }));
}

} // namespace
} // namespace tolvera::test
