/*
 * Plays games between clients of the in-process server: pairing, moves, draws, takebacks, clocks,
 * lost connections, invitations and accounts on two devices. A test signs its players in, starts a
 * game by search or invitation, and then takes the messages each side should receive. Time is
 * advanced by hand, so limits are checked to the millisecond without waiting. Each client's
 * messages are taken separately, so what one side receives can be compared with what the other
 * side or a second device gets.
 */
#include "game_server_fixture.h"

namespace tolvera::test {
namespace {

// The shortest mate: black wins on ply 4, so a finished, decisive game costs four moves.
const QStringList foolsMate{QStringLiteral("f2f3"), QStringLiteral("e7e5"), QStringLiteral("g2g4"),
                            QStringLiteral("d8h4")};

TEST_F(GameServerTest, MatchmakingPairsEqualTimesAndTheGameIsPlayedToMate)
{
    Session a = guest(QStringLiteral("a"), QStringLiteral("Ali"));
    Session b = guest(QStringLiteral("b"), QStringLiteral("Bek"));
    Session c = guest(QStringLiteral("c"));

    // The search of c with another time setting lies between the two equal ones, so pairing by
    // order of arrival alone would give a the wrong opponent.
    a->send(ClientMessage::FindMatch{{180000, 2000}});
    EXPECT_TRUE(a->take<ServerMessage::Searching>());
    c->send(ClientMessage::FindMatch{{60000, 0}});
    EXPECT_TRUE(c->take<ServerMessage::Searching>());
    b->send(ClientMessage::FindMatch{{180000, 2000}});
    const auto aStart = a->take<ServerMessage::GameStarted>();
    const auto bStart = b->take<ServerMessage::GameStarted>();
    ASSERT_TRUE(aStart && bStart);
    EXPECT_FALSE(c->holds<ServerMessage::GameStarted>());
    EXPECT_EQ(aStart->snapshot.gameID, bStart->snapshot.gameID);
    EXPECT_NE(aStart->snapshot.yourSide, bStart->snapshot.yourSide);
    // Games found by search count for the rating.
    EXPECT_EQ(aStart->snapshot.rated, true);
    EXPECT_TRUE(aStart->snapshot.moves.isEmpty());
    EXPECT_EQ(aStart->snapshot.clocks.running, Side::white);

    // The server decides the colours here, so the test reads them from the snapshot before it
    // knows who moves first.
    const bool aWhite = aStart->snapshot.yourSide == Side::white;
    WireClient& white = aWhite ? *a.client : *b.client;
    WireClient& black = aWhite ? *b.client : *a.client;
    play(white, black, aStart->snapshot.gameID, foolsMate);
    for (WireClient* side : {&white, &black}) {
        const auto over = side->take<ServerMessage::GameOver>();
        ASSERT_TRUE(over);
        EXPECT_EQ(over->result, QStringLiteral("0-1"));
        EXPECT_EQ(over->reason, EndReason::checkmate);
        // No side's clock runs once the game is over; the field is then empty.
        EXPECT_FALSE(over->clocks.running);
        EXPECT_TRUE(side->take<ServerMessage::RatingChanged>());
        // These guests never joined a league, and the result says so as its reason for not
        // counting the game.
        const auto league = side->take<ServerMessage::LeagueResult>();
        ASSERT_TRUE(league);
        EXPECT_EQ(league->skip, LeagueSkip::notRegistered);
    }
    EXPECT_EQ(server.runningGameCount(), 0);

    // c was left waiting through the whole game, so its search is still there to be cancelled.
    c->send(ClientMessage::CancelSearch{});
    EXPECT_TRUE(c->take<ServerMessage::SearchCancelled>());
}

// Both start with the same rating, so the expected score is 0.5 and the winner gains 16 * (1 -
// 0.5) = 8 while the loser drops by the same amount. The game starts from an invitation, so those
// are rated as well.
TEST_F(GameServerTest, RatingsMoveByEloAfterARatedGame)
{
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    // 600000 ms are ten minutes, which places the game in the rapid category checked below.
    const QString id = startGame(*white.client, *black.client, {600000, 0});
    play(*white.client, *black.client, id, foolsMate);
    const auto won = black->take<ServerMessage::RatingChanged>();
    const auto lost = white->take<ServerMessage::RatingChanged>();
    ASSERT_TRUE(won && lost);
    EXPECT_EQ(won->category, RatingCategory::rapid);
    EXPECT_EQ(won->delta, 8); // K=16, equal ratings
    EXPECT_EQ(won->rating.rating, RatingInfo::initialRating + 8);
    EXPECT_EQ(won->rating.wins, 1);
    EXPECT_EQ(lost->delta, -8);
    EXPECT_EQ(lost->rating.losses, 1);
}

TEST_F(GameServerTest, RefusedMovesChangeNothingAndResyncTheSender)
{
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    Session outsider = guest(QStringLiteral("o"));
    const QString id = startGame(*white.client, *black.client);
    play(*white.client, *black.client, id, {QStringLiteral("e2e4")});

    struct Case
    {
        const char* what;
        // Borrowed from the sessions above, which outlive the table.
        WireClient* sender;
        QString gameID;
        QString uci;
        // Whether the sender is a player of the game and so gets the position back. Others receive
        // the error alone, which keeps the position from them.
        bool resync;
    };
    // After e2e4 it is black's turn. That makes d2d4 a move out of turn, while e7e4 asks a pawn to
    // go three squares. The last two cases use e7e5, which would be legal here, so the refusal
    // must come from the sender or the game id.
    const Case cases[] = {
        {"not your turn", white.client.get(), id, QStringLiteral("d2d4"), true},
        {"illegal", black.client.get(), id, QStringLiteral("e7e4"), true},
        {"not a move", black.client.get(), id, QStringLiteral("zz"), true},
        {"not a member", outsider.client.get(), id, QStringLiteral("e7e5"), false},
        {"no such game", black.client.get(), QStringLiteral("g999"), QStringLiteral("e7e5"), false},
    };
    // The cases share one game, so a refused move that slipped through would show in the move list
    // of a later resync and break the reply played at the end.
    for (const Case& c : cases) {
        c.sender->send(ClientMessage::Move{c.gameID, c.uci});
        EXPECT_TRUE(c.sender->take<ServerMessage::Error>()) << c.what;
        if (c.resync) {
            const auto resync = c.sender->take<ServerMessage::Resync>();
            ASSERT_TRUE(resync) << c.what;
            EXPECT_EQ(resync->snapshot.moves, QList<QString>{QStringLiteral("e2e4")});
        }
    }
    // The game goes on from where it was.
    play(*white.client, *black.client, id, {QStringLiteral("e7e5")}, 2);
}

TEST_F(GameServerTest, DrawOffersAndResignationEndTheGame)
{
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    QString id = startGame(*white.client, *black.client);

    white->send(ClientMessage::OfferDraw{id});
    EXPECT_TRUE(black->take<ServerMessage::DrawOffered>());
    // Both sides hear of the refusal, the one who declined included, so both can clear the offer.
    black->send(ClientMessage::RespondDraw{id, false});
    EXPECT_TRUE(white->take<ServerMessage::DrawDeclined>());
    EXPECT_TRUE(black->take<ServerMessage::DrawDeclined>());
    white->send(ClientMessage::RespondDraw{id, true}); // nothing to answer
    EXPECT_TRUE(white->take<ServerMessage::Error>());

    // An earlier refusal does not block a new offer, and this one comes from the other side.
    black->send(ClientMessage::OfferDraw{id});
    EXPECT_TRUE(white->take<ServerMessage::DrawOffered>());
    white->send(ClientMessage::RespondDraw{id, true});
    for (Session* s : {&white, &black}) {
        const auto over = (*s)->take<ServerMessage::GameOver>();
        ASSERT_TRUE(over);
        EXPECT_EQ(over->result, QStringLiteral("1/2-1/2"));
        EXPECT_EQ(over->reason, EndReason::agreement);
    }

    // The finished game no longer ties the players up, so the same two connections can start
    // another.
    id = startGame(*white.client, *black.client);
    // Black gives up, so the result reads as a win for white.
    black->send(ClientMessage::Resign{id});
    const auto over = white->take<ServerMessage::GameOver>();
    ASSERT_TRUE(over);
    EXPECT_EQ(over->result, QStringLiteral("1-0"));
    EXPECT_EQ(over->reason, EndReason::resignation);
    // The game is over, so a second resignation finds nothing to end.
    black->send(ClientMessage::Resign{id});
    EXPECT_TRUE(black->take<ServerMessage::Error>());
}

TEST_F(GameServerTest, TakebackReturnsTheTurnToTheAskingSide)
{
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    const QString id = startGame(*white.client, *black.client);

    black->send(ClientMessage::RequestTakeback{id}); // black has not moved
    EXPECT_TRUE(black->take<ServerMessage::Error>());

    play(*white.client, *black.client, id, {QStringLiteral("e2e4"), QStringLiteral("e7e5")});
    // It is white's turn when white asks. Taking back just black's reply would leave black to
    // move, so two plies must go: 2 - 2 leaves an empty move list and white on move.
    white->send(ClientMessage::RequestTakeback{id});
    EXPECT_TRUE(black->take<ServerMessage::TakebackRequested>());
    black->send(ClientMessage::RespondTakeback{id, false});
    EXPECT_TRUE(white->take<ServerMessage::TakebackDeclined>());

    // A declined request may be made again.
    white->send(ClientMessage::RequestTakeback{id});
    EXPECT_TRUE(black->take<ServerMessage::TakebackRequested>());
    black->send(ClientMessage::RespondTakeback{id, true});
    for (Session* s : {&white, &black}) {
        const auto resync = (*s)->take<ServerMessage::Resync>();
        ASSERT_TRUE(resync);
        EXPECT_TRUE(resync->snapshot.moves.isEmpty()); // white's move and black's answer are gone
        // Granting the request also clears it, so a client does not go on showing an open
        // question.
        EXPECT_FALSE(resync->snapshot.takebackOfferedBy);
    }
    // Ply numbers start again from 1 after the takeback; play() checks this with its default
    // firstPly.
    play(*white.client, *black.client, id, {QStringLiteral("d2d4")});
}

TEST_F(GameServerTest, TheClockRunsOnTheServersTimeAndAFlagEndsTheGame)
{
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    const QString id = startGame(*white.client, *black.client, {60000, 1000});

    // The first move is timed too: white thinks for 5000 ms and then gets the increment, 60000 -
    // 5000 + 1000 = 56000.
    clock.advance(Millis(5000));
    white->send(ClientMessage::Move{id, QStringLiteral("e2e4")});
    const auto made = black->take<ServerMessage::MoveMade>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->clocks.whiteMs, 60000 - 5000 + 1000);
    EXPECT_EQ(made->clocks.blackMs, 60000);
    EXPECT_EQ(made->clocks.running, Side::black);

    // Leaves black a single millisecond of the 60000.
    clock.advance(Millis(59999));
    white->send(ClientMessage::Ping{}); // answers come in order: no end before the pong
    ASSERT_TRUE(white->take<ServerMessage::Pong>());
    EXPECT_FALSE(white->holds<ServerMessage::GameOver>());
    // Now the full 60000 ms are used up. The flag falls at exactly zero without a move or any
    // other message from a player, and black's loss is reported as 1-0.
    clock.advance(Millis(1));
    for (Session* s : {&white, &black}) {
        const auto over = (*s)->take<ServerMessage::GameOver>();
        ASSERT_TRUE(over);
        EXPECT_EQ(over->result, QStringLiteral("1-0"));
        EXPECT_EQ(over->reason, EndReason::timeout);
        EXPECT_EQ(over->clocks.blackMs, 0);
    }
}

TEST_F(GameServerTest, AReconnectRestoresTheGameAndAnAbsenceLosesIt)
{
    // Fixes the grace period, so that the advances below do not depend on the default.
    server.settings().graceSeconds = 30;
    Session white = guest(QStringLiteral("w"));
    Session black = guest(QStringLiteral("b"));
    QString id = startGame(*white.client, *black.client);
    play(*white.client, *black.client, id, {QStringLiteral("e2e4"), QStringLiteral("c7c5")});

    // Black is told at once, together with the time left for a return; the game itself goes on.
    white->close();
    const auto lost = black->take<ServerMessage::OpponentConnection>();
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->connected);
    EXPECT_EQ(lost->graceSeconds, 30);

    auto back = connect();
    // The account is resumed with its stored token. As a game is running, the new connection gets
    // a Resync with the position and its side, not a second GameStarted.
    ASSERT_TRUE(signIn(*back, AuthRequest(AuthRequest::Resume{white.account.signInToken})));
    const auto resync = back->take<ServerMessage::Resync>();
    ASSERT_TRUE(resync);
    EXPECT_EQ(resync->snapshot.gameID, id);
    EXPECT_EQ(resync->snapshot.yourSide, Side::white);
    EXPECT_EQ(resync->snapshot.moves, (QList<QString>{QStringLiteral("e2e4"), QStringLiteral("c7c5")}));
    const auto returned = black->take<ServerMessage::OpponentConnection>();
    ASSERT_TRUE(returned);
    EXPECT_TRUE(returned->connected);
    // 31 seconds would exceed the grace of 30. It passes on white's clock, which has five minutes,
    // so neither limit ends the game.
    clock.advance(Millis(31000)); // the grace ended with the return
    play(*back, *black.client, id, {QStringLiteral("g1f3")}, 3);

    // A second device of the same account hears of the game but does not take it over.
    auto second = connect();
    ASSERT_TRUE(signIn(*second, AuthRequest(AuthRequest::Resume{white.account.signInToken})));
    const auto elsewhere = second->take<ServerMessage::LiveGame>();
    ASSERT_TRUE(elsewhere && elsewhere->snapshot);
    second->send(ClientMessage::Move{id, QStringLiteral("d7d6")});
    EXPECT_TRUE(second->take<ServerMessage::Error>());

    // The second device is still signed in, but it does not play this game, so its presence does
    // not stop the grace period.
    back->close();
    ASSERT_TRUE(black->take<ServerMessage::OpponentConnection>());
    // Black is on move and has minutes left, so the end must come from white's absence: exactly 30
    // seconds after the loss, as a win for black.
    clock.advance(Millis(30000));
    const auto over = black->take<ServerMessage::GameOver>();
    ASSERT_TRUE(over);
    EXPECT_EQ(over->result, QStringLiteral("0-1"));
    EXPECT_EQ(over->reason, EndReason::abandonment);

    // Coming back later, the absent player learns how the game ended, once.
    second->close();
    auto late = connect();
    ASSERT_TRUE(signIn(*late, AuthRequest(AuthRequest::Resume{white.account.signInToken})));
    const auto last = late->take<ServerMessage::Resync>();
    ASSERT_TRUE(last);
    // e2e4, c7c5 and g1f3: the final position comes first, with no clock running, and the result
    // follows.
    EXPECT_EQ(last->snapshot.moves.size(), 3);
    EXPECT_FALSE(last->snapshot.clocks.running);
    const auto ending = late->take<ServerMessage::GameOver>();
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->reason, EndReason::abandonment);
    const auto rating = late->take<ServerMessage::RatingChanged>();
    ASSERT_TRUE(rating);
    EXPECT_LT(rating->delta, 0);
    // The news was delivered to the connection before this one. The pong gives a repeated GameOver
    // the chance to arrive before its absence is checked.
    auto again = connect();
    ASSERT_TRUE(signIn(*again, AuthRequest(AuthRequest::Resume{white.account.signInToken})));
    again->send(ClientMessage::Ping{});
    ASSERT_TRUE(again->take<ServerMessage::Pong>());
    EXPECT_FALSE(again->holds<ServerMessage::GameOver>());
}

// One account on two devices: the device that searched or invited plays; the other follows the
// position on its card, move by move, until the game ends.
TEST_F(GameServerTest, TheDeviceThatAskedPlaysAndTheOtherFollowsTheGame)
{
    enum class Ask { search, invite };
    // Both ways of starting a game go through the same checks, since the server has to remember
    // the asking device in either case.
    for (const Ask ask : {Ask::search, Ask::invite}) {
        // Both rounds use one server, so the device names must differ; otherwise the second round
        // would resume the accounts of the first.
        const QString round = ask == Ask::search ? QStringLiteral("s") : QStringLiteral("i");
        Session first = guest(QStringLiteral("one-") + round, QStringLiteral("Ali"));
        auto second = connect();
        // Signs in later than the first device and does the asking, so picking the oldest
        // connection as the player would fail here.
        ASSERT_TRUE(signIn(*second, AuthRequest(AuthRequest::Resume{first.account.signInToken})));
        Session rival = guest(QStringLiteral("rival-") + round, QStringLiteral("Bek"));

        if (ask == Ask::search) {
            second->send(ClientMessage::FindMatch{{300000, 0}});
            ASSERT_TRUE(second->take<ServerMessage::Searching>());
            rival->send(ClientMessage::FindMatch{{300000, 0}});
        } else {
            // The invitation fixes white for the host, while a search leaves the colour open; the
            // sides are therefore read from the snapshot below.
            second->send(ClientMessage::CreateInvite{{300000, 0}, ColorPreference::white});
            const auto created = second->take<ServerMessage::InviteCreated>();
            ASSERT_TRUE(created);
            rival->send(ClientMessage::JoinInvite{created->code});
        }
        const auto started = second->take<ServerMessage::GameStarted>();
        ASSERT_TRUE(started) << "the device that asked plays";
        ASSERT_TRUE(rival->take<ServerMessage::GameStarted>());
        const auto card = first->take<ServerMessage::LiveGame>();
        ASSERT_TRUE(card && card->snapshot);
        EXPECT_EQ(card->snapshot->gameID, started->snapshot.gameID);
        // A GameStarted would make this device believe that it is the one playing.
        EXPECT_FALSE(first->holds<ServerMessage::GameStarted>());

        const bool secondWhite = started->snapshot.yourSide == Side::white;
        WireClient& white = secondWhite ? *second : *rival.client;
        WireClient& black = secondWhite ? *rival.client : *second;
        const QStringList moves{QStringLiteral("e2e4"), QStringLiteral("e7e5"), QStringLiteral("g1f3")};
        play(white, black, started->snapshot.gameID, moves);
        // The cards arrived while the moves were being played and are taken now in order. Card 1
        // must show e2e4 alone and card 3 all three moves, so neither a skipped nor a merged
        // update passes.
        for (qsizetype ply = 1; ply <= moves.size(); ++ply) {
            const auto position = first->take<ServerMessage::LiveGame>();
            ASSERT_TRUE(position && position->snapshot) << ply;
            EXPECT_EQ(position->snapshot->moves, moves.first(ply));
            EXPECT_EQ(position->snapshot->yourSide, started->snapshot.yourSide);
        }
        // Moves reach the following device as whole positions and not as single moves.
        EXPECT_FALSE(first->holds<ServerMessage::MoveMade>());

        second->send(ClientMessage::Resign{started->snapshot.gameID});
        ASSERT_TRUE(second->take<ServerMessage::GameOver>());
        // An empty snapshot is the signal to remove the card; this device gets no GameOver.
        const auto gone = first->take<ServerMessage::LiveGame>();
        ASSERT_TRUE(gone);
        EXPECT_FALSE(gone->snapshot) << "the card goes with the game";
        EXPECT_FALSE(first->holds<ServerMessage::GameOver>());
    }
}

TEST_F(GameServerTest, InviteCodesStartGamesWithTheHostsColour)
{
    Session host = guest(QStringLiteral("h"));
    Session friendly = guest(QStringLiteral("f"));

    // A code that nobody was given fails with a message of its own.
    friendly->send(ClientMessage::JoinInvite{QStringLiteral("NOPE42")});
    EXPECT_TRUE(friendly->take<ServerMessage::InviteFailed>());

    host->send(ClientMessage::CreateInvite{{300000, 3000}, ColorPreference::black});
    const auto created = host->take<ServerMessage::InviteCreated>();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->code.size(), 6);
    // Trying one's own code is refused without using it up, as the friend can still join with it
    // below.
    host->send(ClientMessage::JoinInvite{created->code});
    EXPECT_TRUE(host->take<ServerMessage::InviteFailed>()); // own invitation

    // Codes are matched without regard to case or surrounding spaces, as people type them by hand.
    friendly->send(ClientMessage::JoinInvite{QStringLiteral(" ") + created->code.toLower() + QStringLiteral(" ")});
    const auto started = host->take<ServerMessage::GameStarted>();
    ASSERT_TRUE(started);
    // The host asked for black, so the friend who joins has to take white.
    EXPECT_EQ(started->snapshot.yourSide, Side::black);
    EXPECT_EQ(started->snapshot.time.incrementMs, 3000);
    ASSERT_TRUE(friendly->take<ServerMessage::GameStarted>());

    // The code is spent.
    Session late = guest(QStringLiteral("l"));
    late->send(ClientMessage::JoinInvite{created->code});
    EXPECT_TRUE(late->take<ServerMessage::InviteFailed>());

    // Cancelling withdraws an open invitation.
    late->send(ClientMessage::CreateInvite{{300000, 0}, ColorPreference::random});
    const auto second = late->take<ServerMessage::InviteCreated>();
    ASSERT_TRUE(second);
    late->send(ClientMessage::CancelInvite{});
    EXPECT_TRUE(late->take<ServerMessage::InviteCancelled>());
    // A third player tries the withdrawn code, so the refusal cannot be the one for joining one's
    // own invitation.
    Session other = guest(QStringLiteral("x"));
    other->send(ClientMessage::JoinInvite{second->code});
    EXPECT_TRUE(other->take<ServerMessage::InviteFailed>());
}

} // namespace
} // namespace tolvera::test
