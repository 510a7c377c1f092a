/*
 * Runs an online client against a scripted local server and checks which messages its public calls
 * put on the wire, in what order and when. A typical test signs in, waits with settle until the
 * client has taken in what the server sent, empties the recorded frames with skipPending, then
 * acts and compares the frames that follow. Server messages arrive over the socket or go straight
 * into client->handle, where the test checks their effect without waiting. Time passes through the
 * virtual clock, so back-offs and watchdogs need an explicit advance.
 */
#include "online_test_support.h"

#include "common/language.h"

#include <QCoroTask>
#include <QTest>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

// The parsed move is dereferenced unchecked, so the text must be well-formed UCI. It need not be
// legal in the position.
Move uci(const char* text)
{
    return *Move::fromUci(text);
}

// Wire names in the order the messages came, so one comparison checks their kinds, number and
// order.
QStringList names(const QList<ClientMessage>& messages)
{
    QStringList out;
    for (const ClientMessage& m : messages)
        out << std::visit([](const auto& c) { return QString::fromLatin1(c.wireName.data(), qsizetype(c.wireName.size())); },
                          m.value);
    return out;
}

} // namespace

// Follows sendMove through each state that refuses a move and the one that accepts it, checking
// the local move list along the way.
TEST_F(OnlineClientTest, SendMoveOnlyOnOurTurnAndOnlyWhenItCanReachTheServer)
{
    EXPECT_FALSE(client->sendMove(uci("e2e4"))) << "no match";
    signedInSession();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::black)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));
    server.skipPending();
    EXPECT_FALSE(client->sendMove(uci("e7e5"))) << "the opponent's turn";

    // White's first move goes straight into the client, which makes it Black's turn, ours, with
    // one move in the list.
    client->handle(ServerMessage::MoveMade{"g1", "e2e4", "e4", 1, ClockState{}});
    EXPECT_FALSE(client->sendMove(uci("e7e4"))) << "illegal";
    EXPECT_EQ(client->match()->game.moves().size(), 1u);
    // The move joins the local game at once, without an answer from the server: the list grows
    // from 1 to 2.
    EXPECT_TRUE(client->sendMove(uci("e7e5")));
    EXPECT_EQ(client->match()->game.moves().size(), 2u);
    // The queue was emptied before the refused attempts, so finding e7e5 first shows that they
    // sent nothing.
    const auto sent = server.next();
    ASSERT_TRUE(as<ClientMessage::Move>(sent));
    EXPECT_EQ(as<ClientMessage::Move>(sent)->uci, QStringLiteral("e7e5"));

    // With no socket and no reconnection under way a move cannot reach anyone: refused.
    client->handle(ServerMessage::MoveMade{"g1", "g1f3", "Nf3", 3, ClockState{}});
    client->disconnect();
    EXPECT_FALSE(client->sendMove(uci("b8c6")));
    // Nf3 was the third move; the refused reply must not be left on the board as a fourth.
    EXPECT_EQ(client->match()->game.moves().size(), 3u);

    client->handle(ServerMessage::GameOver{"g1", "1-0", EndReason::resignation, ClockState{}});
    EXPECT_FALSE(client->sendMove(uci("b8c6")));
}

// A move made while the socket is down is accepted and held. It goes out after the welcome of the
// next connection, and a second reconnect must not repeat it.
TEST_F(OnlineClientTest, MoveMadeDuringAReconnectIsSentOnceAfterWelcome)
{
    signedInSession();
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white)});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == OnlineConnection::State::connecting; }));

    EXPECT_TRUE(client->sendMove(uci("e2e4")));
    EXPECT_FALSE(client->backingOff()) << "the move cuts the wait short";
    ASSERT_TRUE(server.waitForConnection(2));
    // Taking the handshake off the queue lets the next check see whether the move slipped out
    // ahead of the welcome.
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    EXPECT_TRUE(server.pending().isEmpty()) << "not before welcome";
    welcome();
    const auto move = server.next();
    ASSERT_TRUE(as<ClientMessage::Move>(move));
    EXPECT_EQ(as<ClientMessage::Move>(move)->gameID, QStringLiteral("g1"));

    server.drop();
    ASSERT_TRUE(settle([&] { return !client->isConnected(); }));
    clock.advance(8s); // the running loop notices after its wait, then backs off 1 s
    ASSERT_TRUE(server.waitForConnection(3));
    ASSERT_TRUE(server.next());
    welcome();
    // Only the probe for the running game's resync follows; the move is not sent again.
    for (const ClientMessage& sent : server.pending())
        EXPECT_TRUE(sent.as<ClientMessage::Ping>()) << "sent once";
}

// Requests made before there is a connection wait in a queue. Cancelling the search removes the
// waiting search and invite but leaves the username and friend request in place.
TEST_F(OnlineClientTest, CancellingTakesBackOnlyLobbyRequests)
{
    // With a stored token the client opens with SignIn, not Hello.
    store.set(QStringLiteral("tok"), CredentialStoring::signInTokenKey);
    client->findMatch(TimeSetting{60000, 0});
    client->setUsername(QStringLiteral("ali_v"));
    client->createInvite(TimeSetting{60000, 0}, ColorPreference::random);
    client->sendFriendRequest(QStringLiteral("bobur"), std::nullopt);
    client->cancelSearch();
    EXPECT_EQ(client->lobby().state, OnlineLobby::State::idle);

    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    welcome();
    // Five calls leave three messages: findMatch and createInvite are gone, and cancelSearch comes
    // first although it was called last. A fourth message would show too, as pending listens a
    // little longer.
    EXPECT_EQ(names(server.pending(3)), (QStringList{"cancelSearch", "setUsername", "sendFriendRequest"}));
}

// The first save starts at 0 s and the second at 6 s. At 10 s the second is still under way; at 16
// s, ten seconds after its own start, it has ended with the error.
TEST_F(OnlineClientTest, EachSaveHasItsOwnWatchdog)
{
    signedInSession();
    client->setUsername(QStringLiteral("first"));
    clock.advance(6s);
    client->setUsername(QStringLiteral("second"));
    clock.advance(4s);
    EXPECT_TRUE(client->isSavingUsername()) << "the first save's watchdog leaves the second alone";
    clock.advance(6s);
    EXPECT_FALSE(client->isSavingUsername());
    EXPECT_EQ(client->usernameError(), qtr("Server javob bermadi. Keyinroq urinib ko'ring."));

    client->updateProfile(std::nullopt, std::nullopt);
    server.skipPending();
    server.send(ServerMessage::AccountUpdated{account()});
    ASSERT_TRUE(settle([&] { return !client->isSavingProfile(); }));
    // The profile save was answered, so letting the same ten seconds pass must not raise an error
    // afterwards.
    clock.advance(10s);
    EXPECT_FALSE(client->profileError());
}

// Data saved without a connection is held until SignedIn arrives, since welcome alone is not
// enough. Of two saves only the later is sent.
TEST_F(OnlineClientTest, AccountDataWrittenOfflineGoesUpAfterTheNextSignIn)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return !client->isConnected(); }));
    client->saveAccountData(QStringLiteral("{\"v\":1}"));
    client->saveAccountData(QStringLiteral("{\"v\":2}"));
    clock.advance(1s);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(server.next());
    welcome();
    EXPECT_TRUE(server.pending().isEmpty()) << "waits for the account";
    server.send(ServerMessage::SignedIn{account()});
    const auto data = server.next();
    ASSERT_TRUE(as<ClientMessage::SaveData>(data));
    EXPECT_EQ(as<ClientMessage::SaveData>(data)->json, QStringLiteral("{\"v\":2}"));
    EXPECT_TRUE(server.pending().isEmpty());
}

// A push token given before sign-in is kept and registered once the account arrives. Signing out
// withdraws it and drops the saved sign-in.
TEST_F(OnlineClientTest, PushRegistrationAndSignOut)
{
    client->registerPush(PushPlatform::fcm, QStringLiteral("device-1"));
    connectAndWelcome();
    EXPECT_TRUE(server.pending().isEmpty()) << "signed out: only remembered";
    server.send(ServerMessage::SignedIn{account()});
    const auto push = server.next();
    ASSERT_TRUE(as<ClientMessage::RegisterPush>(push));
    EXPECT_EQ(as<ClientMessage::RegisterPush>(push)->token, QStringLiteral("device-1"));
    ASSERT_TRUE(settle([&] { return client->account().has_value(); }));

    client->signOut();
    // The client is already disconnected by the checks below, yet the frame can still be read: it
    // was sent before the socket closed, and the server keeps what each socket sent.
    const auto unregister = server.next();
    EXPECT_TRUE(as<ClientMessage::UnregisterPush>(unregister));
    EXPECT_FALSE(client->hasSavedSignIn());
    EXPECT_EQ(client->connection().state, OnlineConnection::State::disconnected);

    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(2));
    const auto hello = server.next();
    ASSERT_TRUE(as<ClientMessage::Hello>(hello));
    EXPECT_EQ(as<ClientMessage::Hello>(hello)->token, std::nullopt) << "the connection token went with the account";
}

// Feedback is trimmed and shown under a local id before the server answers. Blank text, or any
// text while signed out, creates no thread.
TEST_F(OnlineClientTest, FeedbackShowsAtOnceAndMarksWhatCouldNotBeSent)
{
    client->sendFeedback(QStringLiteral("hi")); // signed out
    EXPECT_FALSE(client->feedbackThread());
    signedInSession();
    server.skipPending();
    client->sendFeedback(QStringLiteral(" \n "));
    EXPECT_FALSE(client->feedbackThread());

    client->sendFeedback(QStringLiteral("  Salom  "));
    ASSERT_TRUE(client->feedbackThread());
    const FeedbackThread& thread = *client->feedbackThread();
    EXPECT_EQ(thread.userID, QStringLiteral("u1"));
    ASSERT_EQ(thread.messages.size(), 1);
    EXPECT_TRUE(thread.messages.front().id.startsWith(QStringLiteral("local-")));
    EXPECT_EQ(thread.messages.front().text, QStringLiteral("Salom"));
    EXPECT_FALSE(client->isUnsentFeedback(thread.messages.front().id));
    const auto sent = server.next();
    ASSERT_TRUE(as<ClientMessage::SendFeedback>(sent));

    server.drop();
    ASSERT_TRUE(settle([&] { return !client->isConnected(); }));
    client->sendFeedback(QStringLiteral("Yana"));
    ASSERT_EQ(client->feedbackThread()->messages.size(), 2);
    // Written offline it waits for the next connection (server_gone_test.cpp follows it on).
    EXPECT_TRUE(client->isQueuedFeedback(client->feedbackThread()->messages.last().id));
}

// Notices are asked for at 0 s, 1 s and 2.5 s, and only the first goes out: a gap of exactly 2.5 s
// is still too short.
TEST_F(OnlineClientTest, TypingNoticesAreSpacedOut)
{
    signedInSession();
    server.skipPending();
    client->sendTyping();
    clock.advance(1s);
    client->sendTyping();
    EXPECT_EQ(names(server.pending(1)), QStringList{"feedbackTyping"});
    clock.advance(1500ms);
    client->sendTyping(); // exactly 2.5 s later
    EXPECT_TRUE(server.pending().isEmpty());
    // Sending feedback starts the spacing afresh, so the next notice goes at once although the
    // clock has not moved since the refused one.
    client->sendFeedback(QStringLiteral("x"));
    client->sendTyping();
    EXPECT_EQ(names(server.pending(2)), (QStringList{"sendFeedback", "feedbackTyping"}));
}

// Follows analysis streams through each ending: a best move, the owner letting go, a refusal and a
// lost socket. Each ending must happen once and must not touch other streams.
TEST_F(OnlineClientTest, ServerAnalysisStreamsEndOnceEachWay)
{
    const EngineRequestLimit depth = EngineRequestLimit::Depth{12};
    connectAndWelcome();
    EXPECT_FALSE(client->analyze(QString(), {}, depth, 1)) << "signed out";
    server.send(ServerMessage::SignedIn{account()});
    ASSERT_TRUE(settle([&] { return client->canUseServerEngine(); }));
    server.skipPending();

    auto first = client->analyze(QStringLiteral("startpos-fen"), {"e2e4"}, depth, 2);
    auto second = client->analyze(QStringLiteral("startpos-fen"), {}, depth, 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(names(server.pending(2)), (QStringList{"analyze", "analyze"}));

    // Nobody is reading yet, so the stream has to keep these lines. The bestmove line ends it,
    // which is why the late one is missing from the result. Output is matched by id, so the second
    // stream stays open.
    client->handle(ServerMessage::EngineOutput{first->id(), "info depth 1 score cp 20"});
    client->handle(ServerMessage::EngineOutput{first->id(), "bestmove e7e5"});
    client->handle(ServerMessage::EngineOutput{first->id(), "info late"});
    EXPECT_TRUE(second->isOpen());
    std::vector<QString> lines;
    bool done = false;
    // The lambda captures nothing and takes pointers, because the closure is gone after this
    // statement while the coroutine may still be suspended. Parameters are copied into the
    // coroutine's frame and live as long as it does.
    QCoro::connect([](ServerAnalysisStream* s, std::vector<QString>* out) -> QCoro::Task<void> {
        while (auto line = co_await s->next())
            out->push_back(*line);
    }(first.get(), &lines), client.get(), [&] { done = true; });
    // The coroutine writes to lines and reads from first, so it must finish before either goes
    // away.
    ASSERT_TRUE(settle([&] { return done; }));
    EXPECT_EQ(lines, (std::vector<QString>{"info depth 1 score cp 20", "bestmove e7e5"}));
    EXPECT_FALSE(first->error());

    first.reset(); // ended: nothing to stop
    second.reset(); // still running: stop it on the server
    // Two streams were released but one stop is expected, the one for the stream that had not
    // ended.
    const auto stops = server.pending(1);
    ASSERT_EQ(names(stops), QStringList{"stopAnalysis"});

    auto refused = client->analyze(QStringLiteral("f"), {}, depth, 1);
    client->handle(ServerMessage::EngineError{refused->id(), QStringLiteral("Band")});
    EXPECT_EQ(refused->error(), (EngineSearchError{EngineSearchError::Kind::refused, QStringLiteral("Band")}));
    // The first error stays: a second one for the same id must not replace the reason.
    client->handle(ServerMessage::EngineError{refused->id(), QStringLiteral("Again")});
    EXPECT_EQ(refused->error()->reason, QStringLiteral("Band"));

    auto lost = client->analyze(QStringLiteral("f"), {}, depth, 1);
    server.drop();
    ASSERT_TRUE(settle([&] { return !lost->isOpen(); }));
    EXPECT_EQ(lost->error(), (EngineSearchError{EngineSearchError::Kind::connectionLost, {}}));
    // Released while the socket is down, these streams must not queue a stopAnalysis for the next
    // connection, which the last check confirms.
    lost.reset();
    refused.reset();
    clock.advance(1s);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(server.next());
    welcome();
    EXPECT_TRUE(server.pending().isEmpty()) << "no analysis outlives its socket";
}

// Calls the game operations both with and without what they need. Those whose condition is missing
// must send nothing, so the wire holds just the valid ones.
TEST_F(OnlineClientTest, GameOperationsFollowTheirPreconditions)
{
    signedInSession();
    // Two moves are already played, so White, our side, is to move.
    server.send(ServerMessage::GameStarted{snapshot(QStringLiteral("g1"), Side::white, {"e2e4", "e7e5"})});
    ASSERT_TRUE(settle([&] { return client->match().has_value(); }));
    server.skipPending();

    client->acceptInvite();
    client->declineInvite();
    client->respondToDraw(true); // no offer: nothing
    client->handle(ServerMessage::TakebackRequested{"g1"});
    client->requestTakeback(); // the opponent's request is pending: nothing
    client->respondToTakeback(false);
    // Declining clears the opponent's request locally, without waiting for the server.
    EXPECT_FALSE(client->match()->takebackOfferedBy);
    client->handle(ServerMessage::DrawOffered{"g1"});
    client->respondToDraw(true);
    EXPECT_TRUE(client->match()->drawOfferedBy) << "an accepted offer waits for gameOver";
    client->respondToDraw(false);
    EXPECT_FALSE(client->match()->drawOfferedBy);
    client->closeMatch();
    EXPECT_TRUE(client->match()) << "a running game cannot be closed";
    client->resign();
    // One takeback answer, the accepted and then declined draw, and the resignation. The invite
    // calls, the early draw answer, the takeback request and closeMatch left no frame.
    EXPECT_EQ(names(server.pending(4)), (QStringList{"respondTakeback", "respondDraw", "respondDraw", "resign"}));

    client->handle(ServerMessage::GameOver{"g1", "0-1", EndReason::resignation, ClockState{}});
    client->offerDraw();
    EXPECT_TRUE(server.pending().isEmpty());
    client->closeMatch();
    EXPECT_FALSE(client->match());

    LeagueInfo league;
    client->loadLeaderboard();
    server.send(ServerMessage::LeagueLeaderboard{{}, {}, std::nullopt});
    ASSERT_TRUE(settle([&] { return client->leaderboard().has_value(); }));
    // Removes the request loadLeaderboard itself made, so the one counted below can come only from
    // the league result.
    server.skipPending();
    client->handle(ServerMessage::LeagueResult{"g1", league, true, std::nullopt, false});
    EXPECT_EQ(names(server.pending(1)), QStringList{"leagueLeaderboard"}) << "a counted game refreshes the board";
}

// Lookups ignore case, surrounding spaces and a leading @, so " @Rook" finds rook.
TEST_F(OnlineClientTest, RelationsAndBlocksCompareCanonicalNames)
{
    const auto user = [](const char* name) { return FriendInfo{name, name, {}, false, {}, {}}; };
    // pawn stands in both the second and the third list, and requestSent is the answer expected
    // for it.
    client->handle(ServerMessage::Friends{FriendsSnapshot{{user("rook")}, {user("pawn")}, {user("pawn")}}});
    EXPECT_EQ(client->relation(QStringLiteral(" @Rook")), FriendRelation::friends);
    EXPECT_EQ(client->relation(QStringLiteral("PAWN")), FriendRelation::requestSent);
    EXPECT_EQ(client->relation(QStringLiteral("king")), FriendRelation::none);

    // The last field is empty here, and the display name alone must not count as a match. The
    // entry below fills it in and is found.
    client->handle(ServerMessage::BlockedPlayers{{BlockedPlayer{"1", "No name", {}}}});
    EXPECT_FALSE(client->isBlocked(QStringLiteral("No name")));
    client->handle(ServerMessage::BlockedPlayers{{BlockedPlayer{"2", "Troll", QStringLiteral("Troll")}}});
    EXPECT_TRUE(client->isBlocked(QStringLiteral("@troll")));

    client->refreshFriends(); // signed out, no token: nothing
    EXPECT_EQ(client->connection().state, OnlineConnection::State::disconnected);
    store.set(QStringLiteral("tok"), CredentialStoring::signInTokenKey);
    client->refreshFriends();
    // The stored token makes refreshFriends connect by itself. The handshake is taken first, and
    // the friends request follows the welcome.
    ASSERT_TRUE(server.next());
    welcome();
    EXPECT_EQ(names(server.pending(1)), QStringList{"friendsList"});
}
