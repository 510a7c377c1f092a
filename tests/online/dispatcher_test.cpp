/*
 * Feeds server messages straight into OnlineClient::handle and checks the state and signals that
 * follow. Tables of Row run in order against one client, so a row may depend on what earlier rows
 * left behind, and the steps after a table go on from its final state. The virtual clock moves
 * only when a test advances it, which makes timestamps and typing timeouts exact. The account test
 * also signs in through the scripted server, using signedInSession(), before it goes back to
 * direct handling.
 */
#include "online_test_support.h"

#include <QSignalSpy>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

using Check = std::function<void(const OnlineClient&)>;

struct Row {
    const char* name;
    ServerMessage message;
    Check check;
};

// Times are in milliseconds, White first. An empty running names no side.
ClockState clocks(qint64 white, qint64 black, std::optional<Side> running)
{
    return ClockState{white, black, running};
}

} // namespace

// Messages that need no socket go straight to the dispatcher.
TEST_F(OnlineClientTest, DispatcherAppliesLobbyErrorAndSocialMessages)
{
    FriendInfo bobur{QStringLiteral("Bobur"), QStringLiteral("Bobur B"), std::nullopt, true, std::nullopt, std::nullopt};
    // Order matters here. The inviteFailed row expects the K7 lobby made just before it, the
    // friends row needs the user found just before it, and the blockedPlayers row expects no
    // moderation notice, so it has to precede the rows that set one.
    const std::vector<Row> rows{
        {"searching", ServerMessage::Searching{},
         [](const OnlineClient& c) { EXPECT_EQ(c.lobby().state, OnlineLobby::State::searching); }},
        {"inviteCreated", ServerMessage::InviteCreated{QStringLiteral("K7")},
         [](const OnlineClient& c) { EXPECT_EQ(c.lobby(), OnlineLobby::hosting(QStringLiteral("K7"))); }},
        {"inviteFailed keeps the lobby", ServerMessage::InviteFailed{QStringLiteral("Kod topilmadi")},
         [](const OnlineClient& c) {
             EXPECT_EQ(c.inviteError(), QStringLiteral("Kod topilmadi"));
             EXPECT_EQ(c.lobby(), OnlineLobby::hosting(QStringLiteral("K7")));
         }},
        {"inviteCancelled", ServerMessage::InviteCancelled{},
         [](const OnlineClient& c) { EXPECT_EQ(c.lobby().state, OnlineLobby::State::idle); }},
        {"error", ServerMessage::Error{QStringLiteral("Nimadir")},
         [](const OnlineClient& c) { EXPECT_EQ(c.lastError(), QStringLiteral("Nimadir")); }},
        {"gameInviteDeclined", ServerMessage::GameInviteDeclined{QStringLiteral("bobur")},
         [](const OnlineClient& c) { EXPECT_EQ(c.declinedBy(), QStringLiteral("bobur")); }},
        {"userFound", ServerMessage::UserFound{bobur, FriendRelation::none},
         [](const OnlineClient& c) {
             // An ASSERT inside a lambda returns from that lambda only: the remaining checks of
             // this row are skipped and the loop goes on with the next row.
             ASSERT_TRUE(c.foundUser());
             EXPECT_EQ(c.foundUser()->relation, FriendRelation::none);
             EXPECT_FALSE(c.isFindingUser());
         }},
        {"friends re-relates the found user", ServerMessage::Friends{FriendsSnapshot{{}, {}, {bobur}}},
         [](const OnlineClient& c) { EXPECT_EQ(c.foundUser()->relation, FriendRelation::requestSent); }},
        {"friendFailed", ServerMessage::FriendFailed{QStringLiteral("Topilmadi")},
         [](const OnlineClient& c) { EXPECT_EQ(c.friendError(), QStringLiteral("Topilmadi")); }},
        {"blockedPlayers without a pending block", ServerMessage::BlockedPlayers{{BlockedPlayer{"b1", "X", {}}}},
         [](const OnlineClient& c) {
             EXPECT_EQ(c.blockedPlayers().size(), 1);
             EXPECT_FALSE(c.moderationNotice());
         }},
        {"playerReported", ServerMessage::PlayerReported{},
         [](const OnlineClient& c) {
             EXPECT_EQ(c.moderationNotice(), (ModerationNotice{ModerationNotice::Kind::reported, {}}));
         }},
        {"moderationFailed", ServerMessage::ModerationFailed{QStringLiteral("Xato")},
         [](const OnlineClient& c) {
             EXPECT_EQ(c.moderationNotice(), (ModerationNotice{ModerationNotice::Kind::failed, QStringLiteral("Xato")}));
         }},
        {"feedbackUnread", ServerMessage::FeedbackUnread{3},
         [](const OnlineClient& c) { EXPECT_EQ(c.feedbackUnread(), 3); }},
        {"leagueLeaderboard", ServerMessage::LeagueLeaderboard{{}, {}, std::nullopt},
         [](const OnlineClient& c) { EXPECT_TRUE(c.leaderboard()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        client->handle(row.message);
        row.check(*client);
    }

    // blockPlayer() leaves a block pending until a BlockedPlayers list arrives, which then turns
    // it into a notice. The list may be empty, since the notice takes its name from the pending
    // block. The list in the table came with no block pending and so raised no notice.
    client->blockPlayer(std::nullopt, QStringLiteral("vali"), QStringLiteral("Vali V"));
    client->handle(ServerMessage::BlockedPlayers{{}});
    EXPECT_EQ(client->moderationNotice(), (ModerationNotice{ModerationNotice::Kind::blocked, QStringLiteral("Vali V")}));
}

TEST_F(OnlineClientTest, DispatcherAppliesMovesByPlyAndOnlyForTheHeldGame)
{
    // The game starts with one half-move already played, so ply 1 is a repeat, ply 2 is the next
    // move and ply 3 leaves a gap.
    client->handle(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white, {"e2e4"})});
    ASSERT_TRUE(client->match());
    QSignalSpy changed(client.get(), &OnlineClient::matchChanged);
    clock.advance(2s);

    const std::vector<Row> rows{
        {"echo of our own move: clocks only",
         ServerMessage::MoveMade{"g1", "e2e4", "e4", 1, clocks(170000, 180000, Side::black)},
         [](const OnlineClient& c) {
             // Ply 1 is already held, so the move is not added again. The clocks are still taken
             // and stamped with the virtual time, 2000 ms after the 2 s advance.
             EXPECT_EQ(c.match()->game.moves().size(), 1u);
             EXPECT_EQ(c.match()->clocks.whiteMs, 170000);
             EXPECT_EQ(c.match()->clocksReceivedAt, Millis(2000));
         }},
        {"two ahead: not applied, clocks taken",
         ServerMessage::MoveMade{"g1", "g1f3", "Nf3", 3, clocks(160000, 175000, Side::black)},
         [](const OnlineClient& c) {
             // With one move held, only ply 2 could be appended. Ply 3 is left out, while White's
             // clock still drops from 170000 to 160000.
             EXPECT_EQ(c.match()->game.moves().size(), 1u);
             EXPECT_EQ(c.match()->clocks.whiteMs, 160000);
         }},
        {"another game: nothing at all", ServerMessage::MoveMade{"g2", "e7e5", "e5", 2, clocks(1, 1, {})},
         [](const OnlineClient& c) { EXPECT_EQ(c.match()->clocks.whiteMs, 160000); }},
        {"illegal next move is dropped", ServerMessage::MoveMade{"g1", "e7e4", "?", 2, clocks(160000, 170000, {})},
         [](const OnlineClient& c) { EXPECT_EQ(c.match()->game.moves().size(), 1u); }},
        {"the next half-move", ServerMessage::MoveMade{"g1", "e7e5", "e5", 2, clocks(160000, 170000, Side::white)},
         [](const OnlineClient& c) {
             // One move held plus one makes ply 2, so e7e5 is appended. This also shows that the
             // illegal e7e4 with the same ply left the position as it was. After two half-moves it
             // is White's turn, which is our side.
             EXPECT_EQ(c.match()->game.moves().size(), 2u);
             EXPECT_TRUE(c.match()->isMyTurn());
         }},
        {"drawOffered", ServerMessage::DrawOffered{"g1"},
         [](const OnlineClient& c) { EXPECT_TRUE(c.match()->hasOpponentDrawOffer()); }},
        {"takebackRequested", ServerMessage::TakebackRequested{"g1"},
         [](const OnlineClient& c) { EXPECT_TRUE(c.match()->hasOpponentTakebackRequest()); }},
        {"takebackDeclined of the opponent's request", ServerMessage::TakebackDeclined{"g1"},
         [](const OnlineClient& c) {
             // The pending request was the opponent's, so the decline clears it without setting
             // takebackRefused, which is set when our own request is declined.
             EXPECT_FALSE(c.match()->takebackOfferedBy);
             EXPECT_FALSE(c.match()->takebackRefused);
         }},
        {"opponentConnection", ServerMessage::OpponentConnection{"g1", false, 20},
         [](const OnlineClient& c) { EXPECT_FALSE(c.match()->opponentConnected); }},
        {"ratingChanged while signed out", ServerMessage::RatingChanged{"g1", RatingCategory::blitz, RatingInfo(1210, 3, 2, 1, 0), 10},
         [](const OnlineClient& c) {
             ASSERT_TRUE(c.match()->ratingChange);
             EXPECT_EQ(c.match()->ratingChange->delta, 10);
             EXPECT_FALSE(c.account());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        client->handle(row.message);
        row.check(*client);
    }
    // Ten rows give nine signals, the g2 row being the silent one. The repeated, skipped and
    // illegal moves still count, so matchChanged does not mean that a move was added.
    EXPECT_EQ(changed.size(), int(rows.size()) - 1) << "every message for the held game notifies, others none";

    // Our own takeback request refused; then the game ends with both offers pending.
    client->requestTakeback();
    client->handle(ServerMessage::TakebackDeclined{"g1"});
    EXPECT_TRUE(client->match()->takebackRefused);
    client->requestTakeback();
    client->handle(ServerMessage::DrawOffered{"g1"});
    client->handle(ServerMessage::GameOver{"g1", "1-0", EndReason::resignation, clocks(1, 2, {})});
    EXPECT_EQ(client->match()->result, (OnlineMatch::Result{"1-0", EndReason::resignation}));
    // The end of the game clears the draw offer but leaves our own takeback request, White's, on
    // the match.
    EXPECT_FALSE(client->match()->drawOfferedBy);
    EXPECT_EQ(client->match()->takebackOfferedBy, Side::white);

    // A resync of the finished game keeps its result; a new game starts clean.
    client->handle(ServerMessage::Resync{snapshot(QStringLiteral("g1"), Side::white, {"e2e4", "e7e5"})});
    EXPECT_TRUE(client->match()->result);
    client->handle(ServerMessage::GameStarted{snapshot(QStringLiteral("g2"), Side::black)});
    EXPECT_FALSE(client->match()->result);
    // The g1 match had a change of 10 from the last table row, so this shows that it is not
    // carried over to g2.
    EXPECT_FALSE(client->match()->ratingChange);
}

TEST_F(OnlineClientTest, DispatcherHoldsInvitesAndGamesElsewhereAroundTheRunningGame)
{
    const FriendInfo friendInfo{QStringLiteral("zarina"), QStringLiteral("Zarina"), {}, true, {}, {}};
    client->handle(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    client->handle(ServerMessage::GameInvite{QStringLiteral("C1"), friendInfo, TimeSetting{60000, 0}});
    EXPECT_FALSE(client->incomingInvite()) << "dropped while a game runs";
    client->handle(ServerMessage::LiveGame{snapshot(QStringLiteral("g9"), Side::black)});
    EXPECT_FALSE(client->liveGameElsewhere());

    // Once g1 has a result, the same invite and live game that were dropped above are accepted.
    // The finished match is still held, so it is the result, not an absent match, that lifts the
    // block.
    client->handle(ServerMessage::GameOver{"g1", "0-1", EndReason::timeout, ClockState{}});
    client->handle(ServerMessage::GameInvite{QStringLiteral("C1"), friendInfo, TimeSetting{60000, 0}});
    ASSERT_TRUE(client->incomingInvite());
    client->handle(ServerMessage::GameInviteCancelled{QStringLiteral("OTHER")});
    EXPECT_TRUE(client->incomingInvite());
    client->handle(ServerMessage::GameInviteCancelled{QStringLiteral("C1")});
    EXPECT_FALSE(client->incomingInvite());
    client->handle(ServerMessage::LiveGame{snapshot(QStringLiteral("g9"), Side::black)});
    EXPECT_TRUE(client->liveGameElsewhere());
    client->handle(ServerMessage::LiveGame{std::nullopt});
    EXPECT_FALSE(client->liveGameElsewhere());
}

TEST_F(OnlineClientTest, SettersNotifyOnlyRealChanges)
{
    QSignalSpy errors(client.get(), &OnlineClient::lastErrorChanged);
    QSignalSpy lobby(client.get(), &OnlineClient::lobbyChanged);
    QSignalSpy matches(client.get(), &OnlineClient::matchChanged);
    client->findMatch(TimeSetting{60000, 0}); // clears an absent error: silent
    EXPECT_EQ(errors.size(), 0);
    client->handle(ServerMessage::Error{QStringLiteral("x")});
    client->handle(ServerMessage::Error{QStringLiteral("x")});
    EXPECT_EQ(errors.size(), 1);
    client->handle(ServerMessage::InviteCreated{QStringLiteral("A")});
    client->handle(ServerMessage::InviteCreated{QStringLiteral("A")});
    client->handle(ServerMessage::InviteCreated{QStringLiteral("B")});
    // Three messages give two signals, for A and for B, as the repeated A equals the lobby already
    // held. The spy also covers findMatch(), which must therefore leave the lobby unchanged here.
    EXPECT_EQ(lobby.size(), 2);
    client->handle(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    const int before = int(matches.size());
    client->handle(ServerMessage::Resync{snapshot(QStringLiteral("g1"), Side::white)});
    EXPECT_EQ(matches.size(), before + 1) << "an equal match still notifies";
}

TEST_F(OnlineClientTest, DispatcherFeedbackThreadsAndTyping)
{
    // The account must be an administrator's for the filter below to apply; the thread of u7 is
    // taken only once openFeedbackThread() has named that user.
    client->handle(ServerMessage::SignedIn{account(true)});
    FeedbackThread thread;
    thread.userID = QStringLiteral("u7");
    thread.displayName = QStringLiteral("Guli");
    thread.messages = {FeedbackMessage{"m1", false, "Salom", 1}};
    client->handle(ServerMessage::FeedbackThread{thread});
    EXPECT_FALSE(client->feedbackThread()) << "an administrator takes only the open conversation";

    client->openFeedbackThread(QStringLiteral("u7"));
    client->handle(ServerMessage::FeedbackTyping{QStringLiteral("u7"), false});
    EXPECT_TRUE(client->feedbackPeerTyping());
    thread.messages.append(FeedbackMessage{"m2", false, "Yordam", 2});
    client->handle(ServerMessage::FeedbackThread{thread});
    ASSERT_TRUE(client->feedbackThread());
    EXPECT_FALSE(client->feedbackPeerTyping()) << "a new message from the player ends the indicator";
    clock.advance(5s);
    EXPECT_FALSE(client->feedbackPeerTyping());

    // Typing notices 3 s apart keep the indicator for 4 s after the last one.
    client->handle(ServerMessage::FeedbackTyping{QStringLiteral("u7"), false});
    clock.advance(3s);
    client->handle(ServerMessage::FeedbackTyping{QStringLiteral("u7"), false});
    clock.advance(3s);
    // Six seconds have passed since the first notice but three since the second. Had the first
    // timeout still counted, the indicator would have gone at 4 s, so a later notice has to
    // restart the period.
    EXPECT_TRUE(client->feedbackPeerTyping());
    clock.advance(1s);
    EXPECT_FALSE(client->feedbackPeerTyping());
}

TEST_F(OnlineClientTest, DispatcherAccountMessages)
{
    // The outer optional stays empty until the handler runs, so a handler that is never called
    // fails the comparison.
    std::optional<OptionalText> received;
    client->setAccountDataHandler([&](const OptionalText& json) { received = json; });
    client->handle(ServerMessage::AccountData{QStringLiteral("{\"a\":1}")});
    EXPECT_EQ(received, OptionalText(QStringLiteral("{\"a\":1}")));

    signedInSession();
    // No match is held under this game id, yet the account's rapid rating becomes 1300. The
    // account update does not depend on a match, just as the match update above did not depend on
    // an account.
    client->handle(ServerMessage::RatingChanged{"none", RatingCategory::rapid, RatingInfo(1300, 9, 5, 4, 0), 12});
    ASSERT_TRUE(client->account()->ratings);
    EXPECT_EQ(client->account()->rating(RatingCategory::rapid).rating, 1300);

    LeagueInfo league;
    client->handle(ServerMessage::LeagueResult{"g1", league, false, LeagueSkip::tooShort, false});
    ASSERT_TRUE(client->lastLeagueResult());
    EXPECT_EQ(client->lastLeagueResult()->skip, LeagueSkip::tooShort);
    EXPECT_EQ(client->league(), league);

    client->setUsername(QStringLiteral("ali_v"));
    client->handle(ServerMessage::UsernameFailed{QStringLiteral("Band")});
    EXPECT_FALSE(client->isSavingUsername());
    EXPECT_EQ(client->usernameError(), QStringLiteral("Band"));

    // Deletion has more to undo than the account: the Band error set just above must go as well,
    // along with the saved sign-in and the connection.
    client->handle(ServerMessage::AccountDeleted{});
    EXPECT_FALSE(client->account());
    EXPECT_FALSE(client->hasSavedSignIn());
    EXPECT_EQ(client->connection().state, OnlineConnection::State::disconnected);
    EXPECT_FALSE(client->usernameError());
}
