#include "online_game_fixture.h"

#include "app/rules/game_clock.h"
#include "app/onlinegame/live_game_card_controller.h"
#include "common/language.h"
#include "online_flows/socket_relay.h"
#include "protocol/server_reasons.h"

namespace tolvera::test {
namespace {

TEST_F(OnlineGameTest, MovesGoThroughTheClientAndBothBoardsFollowTheMatch)
{
    startGame();
    EXPECT_EQ(white.screen->userColor(), 0);
    EXPECT_EQ(black.screen->model()->orientation(), PieceColor::black);
    EXPECT_TRUE(white.screen->showVersus());
    // Black may not move white's pieces, nor move out of turn.
    EXPECT_FALSE(move(black, "e7", "e5"));
    play({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}});
    EXPECT_FALSE(white.screen->showVersus());
    EXPECT_EQ(matchPlies(white), 3u);
    EXPECT_EQ(matchPlies(black), 3u);
    EXPECT_EQ(white.screen->model()->game().moves(), black->match()->game.moves());
    EXPECT_EQ(white.screen->runningClock(), 1);
    EXPECT_EQ(white.screen->whiteClockText(), QStringLiteral("5:00"));
}

TEST_F(OnlineGameTest, ClockPillCountsDownFromTheLastServerReadingEveryTenthOfASecond)
{
    startGame();
    play({{"e2", "e4"}});
    ASSERT_TRUE(waitUntil([&] { return white.screen->runningClock() == 1; }));
    const double start = white.screen->blackSeconds();
    QSignalSpy ticks(white.screen.get(), &OnlineGameController::clocksChanged);
    clock.advance(Millis(1'500));
    EXPECT_GE(ticks.size(), 15);
    EXPECT_NEAR(white.screen->blackSeconds(), start - 1.5, 0.001);
    EXPECT_EQ(white.screen->whiteSeconds(), 300.0);
    EXPECT_EQ(white.screen->blackClockText(), GameClock::format(start - 1.5));

    // Once the game is over the clocks stand still at the server's last values.
    black.screen->resign();
    ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult(); }));
    const double frozen = white.screen->blackSeconds();
    ticks.clear();
    clock.advance(Millis(1'000));
    EXPECT_EQ(ticks.size(), 0);
    EXPECT_EQ(white.screen->blackSeconds(), frozen);
    EXPECT_EQ(white.screen->runningClock(), -1);
}

TEST_F(OnlineGameTest, DrawOfferedAndAcceptedEndsTheGameSavedOnce)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}});
    white.screen->offerDraw();
    ASSERT_TRUE(waitUntil([&] { return black.screen->showDrawOffer(); }));
    EXPECT_FALSE(white.screen->showDrawOffer());
    black.screen->respondToDraw(true);
    ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult() && black.screen->hasResult(); }));
    EXPECT_EQ(white.screen->outcome(), int(SavedGame::Outcome::draw));
    EXPECT_EQ(white.screen->resultText(), qtr("Durang") + QStringLiteral(" \u00B7 ") + qtr("kelishuv"));
    EXPECT_TRUE(white.screen->showGameOverModal());
    EXPECT_TRUE(white.screen->model()->interactiveSides().isEmpty());
    // Both screens share one history and one process: the game is kept once.
    ASSERT_EQ(history->games().size(), 1u);
    const SavedGame& saved = history->games().front();
    EXPECT_EQ(saved.result, QStringLiteral("1/2-1/2"));
    EXPECT_EQ(saved.kind, QStringLiteral("Onlayn"));
    EXPECT_EQ(saved.moveCount, 2);
    EXPECT_EQ(saved.white, QStringLiteral("Ali"));

    // A screen made again for the same finished match saves nothing more.
    attachScreen(white);
    EXPECT_EQ(history->games().size(), 1u);
    EXPECT_TRUE(GameHistory(dir.filePath(QStringLiteral("history.json"))).games().size() == 1u);
}

TEST_F(OnlineGameTest, AResultThatArrivedWithoutAScreenIsSavedWhenTheScreenAppearsOnce)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}});
    white.screen.reset();
    black.screen.reset();
    white->resign();
    ASSERT_TRUE(waitUntil([&] { return white->match()->result.has_value(); }));
    EXPECT_TRUE(history->games().empty());
    attachScreen(white);
    ASSERT_EQ(history->games().size(), 1u);
    EXPECT_EQ(history->games().front().result, QStringLiteral("0-1"));
    EXPECT_EQ(history->games().front().userIsWhite, true);
    EXPECT_FALSE(white.screen->showGameOverModal());
    attachScreen(white);
    EXPECT_EQ(history->games().size(), 1u);
}

TEST_F(OnlineGameTest, DeclinedDrawOfferDisappears)
{
    startGame();
    play({{"e2", "e4"}});
    black.screen->offerDraw();
    // The one who offers sees the offer standing, and cannot offer again meanwhile.
    EXPECT_TRUE(black.screen->showOwnDrawOffer());
    EXPECT_FALSE(black.screen->canOfferDraw());
    ASSERT_TRUE(waitUntil([&] { return white.screen->showDrawOffer(); }));
    white.screen->respondToDraw(false);
    EXPECT_FALSE(white.screen->showDrawOffer());
    ASSERT_TRUE(waitUntil([&] { return black.screen->canOfferDraw(); }));
    EXPECT_TRUE(black.screen->showDrawDeclined());
    EXPECT_FALSE(black.screen->showOwnDrawOffer());
    EXPECT_FALSE(white.screen->showDrawDeclined());
    EXPECT_FALSE(white.screen->hasResult());
    // The next move ends the notice.
    play({{"e7", "e5"}});
    EXPECT_FALSE(black.screen->showDrawDeclined());
}

TEST_F(OnlineGameTest, TakebackAskedGrantedAndRefused)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}});
    // On white's own turn with two plies, white may ask; black's request is refused first.
    black.screen->requestTakeback();
    EXPECT_EQ(black.screen->takebackTitle(), qtr("Kutilmoqda…"));
    EXPECT_FALSE(black.screen->canRequestTakeback());
    ASSERT_TRUE(waitUntil([&] { return white.screen->showTakebackRequest(); }));
    EXPECT_EQ(white.screen->takebackRequestTitle(), qtr("{0} yurishni qaytarmoqchi", QStringLiteral("Vali")));
    white.screen->respondToTakeback(false);
    white.screen->takebackAlertHidden(); // the alert closing after its button sends nothing more
    ASSERT_TRUE(waitUntil([&] { return black.screen->showTakebackRefused(); }));
    black.screen->takebackRefusedHidden();
    EXPECT_FALSE(black.screen->showTakebackRefused());
    EXPECT_EQ(boardPlies(white), 2u);

    // Asked again and granted: both boards go back one ply, without the move being played anew.
    black.screen->requestTakeback();
    ASSERT_TRUE(waitUntil([&] { return white.screen->showTakebackRequest(); }));
    white.screen->respondToTakeback(true);
    ASSERT_TRUE(waitUntil([&] { return boardPlies(white) == 1 && boardPlies(black) == 1; }));
    EXPECT_FALSE(black.screen->showTakebackRefused());
    EXPECT_TRUE(black.screen->isMyTurn());
}

TEST_F(OnlineGameTest, TakebackAlertClosedWithoutAButtonDeclinesOnce)
{
    startGame();
    play({{"e2", "e4"}});
    white.screen->requestTakeback();
    ASSERT_TRUE(waitUntil([&] { return black.screen->showTakebackRequest(); }));
    black.screen->takebackAlertHidden();
    EXPECT_FALSE(black.screen->showTakebackRequest());
    ASSERT_TRUE(waitUntil([&] { return white.screen->showTakebackRefused(); }));
    EXPECT_EQ(boardPlies(white), 1u);
}

TEST_F(OnlineGameTest, ResignationNeedsItsConfirmationAndLeavingAfterwardsClosesTheMatch)
{
    startGame();
    play({{"e2", "e4"}});
    QSignalSpy exits(white.screen.get(), &OnlineGameController::exitRequested);
    white.screen->requestLeave();
    EXPECT_TRUE(white.screen->confirmLeave());
    EXPECT_EQ(exits.size(), 0);
    white.screen->setConfirmLeave(false); // "Qolish"
    white.screen->setConfirmResign(true);
    white.screen->resign();
    EXPECT_FALSE(white.screen->confirmResign());
    ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult() && black.screen->hasResult(); }));
    EXPECT_EQ(white.screen->outcome(), int(SavedGame::Outcome::loss));
    EXPECT_EQ(black.screen->outcome(), int(SavedGame::Outcome::win));
    EXPECT_FALSE(white.screen->canResign());
    EXPECT_TRUE(white.screen->canOpenReview());

    // After the result, back leaves at once and drops the finished match.
    white.screen->requestLeave();
    EXPECT_EQ(exits.size(), 1);
    EXPECT_FALSE(white->match().has_value());
}

// The line before the first move says whose move it is by colour, and an end before any move
// (white resigning at once) does not turn it round.
TEST_F(OnlineGameTest, TheFirstMoveLineFollowsTheColourAlsoAfterAnEarlyEnd)
{
    startGame();
    const QString mine = qtr("Birinçi yuriş sizdan");
    const QString theirs = qtr("Raqib birinçi yuradi");
    EXPECT_EQ(white.screen->firstMoveHint(), mine);
    EXPECT_EQ(black.screen->firstMoveHint(), theirs);
    white.screen->resign();
    ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult() && black.screen->hasResult(); }));
    EXPECT_EQ(matchPlies(white), 0u);
    EXPECT_EQ(white.screen->firstMoveHint(), mine);
    EXPECT_EQ(black.screen->firstMoveHint(), theirs);
}

TEST_F(OnlineGameTest, OpponentDroppingOutAndOurOwnReconnectMidGame)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}});
    black->disconnect();
    ASSERT_TRUE(waitUntil([&] { return white.screen->showOpponentDisconnected(); }));
    EXPECT_TRUE(black.screen->showReconnecting());
    EXPECT_FALSE(white.screen->showReconnecting());
    // White moves while black is away; black's board catches up when it is back.
    ASSERT_TRUE(move(white, "g1", "f3"));
    ASSERT_TRUE(waitUntil([&] { return matchPlies(white) == 3; }));
    black->ensureConnected();
    ASSERT_TRUE(waitUntil([&] { return !white.screen->showOpponentDisconnected() && boardPlies(black) == 3; }));
    EXPECT_FALSE(black.screen->showReconnecting());
    play({{"b8", "c6"}});
}

TEST_F(OnlineGameTest, AScreenShownMidGamePlaysEveryMoveSoFar)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}});
    // Black's second device takes the game over after a sign-in: four plies in one synchronisation.
    black.screen.reset();
    black.client.reset();
    signIn(spare, QStringLiteral("Vali"), black.store.get());
    ASSERT_TRUE(waitUntil([&] { return spare->match().has_value(); }));
    attachScreen(spare);
    EXPECT_EQ(boardPlies(spare), 4u);
    EXPECT_EQ(spare.screen->userColor(), 1);
    EXPECT_EQ(spare.screen->model()->orientation(), PieceColor::black);
}

TEST_F(OnlineGameTest, AMoveTheServerRefusesIsTakenBackOnTheBoard)
{
    startGame();
    play({{"e2", "e4"}, {"e7", "e5"}});
    black.screen->requestTakeback();
    ASSERT_TRUE(waitUntil([&] { return white.screen->showTakebackRequest(); }));
    // White grants and plays at once, before the server's answer: the client still shows e5.
    white.screen->respondToTakeback(true);
    ASSERT_TRUE(move(white, "g1", "f3"));
    EXPECT_EQ(boardPlies(white), 3u);
    ASSERT_TRUE(waitUntil([&] { return white->lastError().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return boardPlies(white) == 1 && boardPlies(black) == 1; }));
    EXPECT_EQ(white.screen->model()->game().moves(), white->match()->game.moves());
    EXPECT_FALSE(white.screen->isMyTurn());
}

TEST_F(OnlineGameTest, PremoveIsPlayedOnlyAfterTheOpponentsMove)
{
    startGame();
    play({{"e2", "e4"}});
    // White waits for black and prepares d2-d4.
    white.screen->model()->setPremove(*Square::fromName("d2"), *Square::fromName("d4"));
    ASSERT_TRUE(white.screen->model()->premove().has_value());
    ASSERT_TRUE(move(black, "e7", "e5"));
    ASSERT_TRUE(waitUntil([&] { return matchPlies(black) == 3 && boardPlies(black) == 3; }));
    EXPECT_EQ(boardPlies(white), 3u);
    EXPECT_EQ(white.screen->model()->game().moves().back(), *Move::fromUci("d2d4"));
}

TEST_F(OnlineGameTest, LiveGameCardMovesTheGameToThisDevice)
{
    startGame();
    play({{"e2", "e4"}});
    // White signs in on a second device with the same account: the game runs elsewhere.
    signIn(spare, QStringLiteral("Ali"), white.store.get());
    ASSERT_TRUE(waitUntil([&] { return spare->liveGameElsewhere().has_value(); }));
    EXPECT_FALSE(spare->match().has_value());
    LiveGameCardController card(*spare.client);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.title(), qtr("{0} bilan · {1}", QStringLiteral("Vali"), QStringLiteral("5+0")));
    EXPECT_EQ(card.subtitle(), qtr("{0} yurish o'ynaldi. Shu qurilmada davom ettirishingiz mumkin.", QStringLiteral("1")));
    EXPECT_EQ(card.model()->game().moves().size(), 1u);
    EXPECT_TRUE(card.model()->interactiveSides().isEmpty());
    // The card follows the game as it goes on over there.
    play({{"e7", "e5"}, {"g1", "f3"}});
    ASSERT_TRUE(waitUntil([&] { return card.model()->game().moves().size() == 3; }));
    EXPECT_EQ(card.subtitle(), qtr("{0} yurish o'ynaldi. Shu qurilmada davom ettirishingiz mumkin.", QStringLiteral("2")));
    card.continueHere();
    EXPECT_FALSE(card.isVisible());
    ASSERT_TRUE(waitUntil([&] { return spare->match().has_value(); }));
    attachScreen(spare);
    EXPECT_EQ(boardPlies(spare), 3u);
    ASSERT_TRUE(move(black, "b8", "c6"));
    ASSERT_TRUE(waitUntil([&] { return boardPlies(spare) == 4; }));
    ASSERT_TRUE(move(spare, "f1", "c4"));
    ASSERT_TRUE(waitUntil([&] { return boardPlies(black) == 5; }));
}

TEST(LiveGameCard, ReplaysTheSnapshotUpToAMalformedMove)
{
    GameSnapshot snapshot;
    snapshot.moves = {QStringLiteral("e2e4"), QStringLiteral("e7e5"), QStringLiteral("zz99"), QStringLiteral("g1f3")};
    EXPECT_EQ(LiveGameCardController::replayed(snapshot).moves().size(), 2u);
    snapshot.moves = {QStringLiteral("e2e4"), QStringLiteral("e2e4")};
    EXPECT_EQ(LiveGameCardController::replayed(snapshot).moves().size(), 1u);
}

FriendInfo request(const char* username, const char* displayName)
{
    FriendInfo info;
    info.username = QString::fromLatin1(username);
    info.displayName = QString::fromLatin1(displayName);
    return info;
}

TEST_F(OnlineGameTest, FriendRequestMatchesTheOpponentByUserNameNotByDisplayName)
{
    signIn(white, QStringLiteral("Ali"));
    GameSnapshot snapshot;
    snapshot.gameID = QStringLiteral("g-friend");
    snapshot.whiteName = QStringLiteral("Ali");
    snapshot.blackName = QStringLiteral("Vali");
    snapshot.yourSide = Side::white;
    snapshot.time = TimeSetting{300000, 0};
    snapshot.blackUsername = QStringLiteral("Vali_99");
    white->handle(ServerMessage::Resync{snapshot});
    ASSERT_TRUE(white->match());
    attachScreen(white);

    // Anyone may call themselves "Vali": with a user name known, only the user name counts.
    white->handle(ServerMessage::Friends{FriendsSnapshot{{}, {request("someone", "Vali")}, {}}});
    EXPECT_TRUE(white.screen->opponentFriendRequest().isEmpty());
    white->handle(ServerMessage::Friends{FriendsSnapshot{{}, {request("someone", "Vali"), request("@vali_99", "V.")}, {}}});
    EXPECT_EQ(white.screen->opponentFriendRequest().value("username"), QStringLiteral("@vali_99"));

    // Without a user name the display name decides, ignoring letter case.
    snapshot.blackUsername.reset();
    white->handle(ServerMessage::Resync{snapshot});
    white->handle(ServerMessage::Friends{FriendsSnapshot{{}, {request("someone", "VALI")}, {}}});
    EXPECT_EQ(white.screen->opponentFriendRequest().value("displayName"), QStringLiteral("VALI"));
}

// A game the server no longer runs ends on screen with the reason, and the player leaves at once;
// a leave while the connection is down leaves too, the resignation following later.
TEST_F(OnlineGameTest, AGameTheServerForgotEndsOnScreenAndLeavingAlwaysWorks)
{
    startGame();
    play({{"e2", "e4"}});
    white->handle(ServerMessage{ServerMessage::Error{ServerReasons::gameNotRunning}});
    ASSERT_TRUE(white.screen->hasResult());
    EXPECT_EQ(white.screen->resultText(), qtr("Server bu o'yinni endi bilmaydi, o'yin tugadi."));
    EXPECT_FALSE(white.screen->canResign());
    EXPECT_FALSE(white.screen->showReconnecting());
    EXPECT_FALSE(white.screen->showGameOverModal()) << "nothing to review or record";
    QSignalSpy exits(white.screen.get(), &OnlineGameController::exitRequested);
    white.screen->requestLeave();
    EXPECT_EQ(exits.size(), 1);
    EXPECT_FALSE(white->match());

    ASSERT_TRUE(black->match() && !black->match()->result);
    black->disconnect();
    QSignalSpy leaves(black.screen.get(), &OnlineGameController::exitRequested);
    black.screen->requestLeave();
    ASSERT_TRUE(black.screen->confirmLeave());
    black.screen->leaveAndResign();
    EXPECT_EQ(leaves.size(), 1);
    EXPECT_FALSE(black->match());
    EXPECT_TRUE(history->games().empty());
}

// A server that numbers its games afresh after a restart gives the next game the id of the last
// one: that game is still saved, with its own result card and review, like any other.
TEST_F(OnlineGameTest, TwoGamesWithOneIdAcrossAServerRestartAreBothSaved)
{
    server.settings().gameIdPrefix = QStringLiteral("g");
    SocketRelay relay(server.port());
    ASSERT_TRUE(relay.listen());
    relayPort = relay.port();
    signIn(white, QStringLiteral("Ali"));
    signIn(black, QStringLiteral("Vali"));
    const auto playOneGame = [&](std::initializer_list<std::pair<const char*, const char*>> moves) {
        white->createInvite(TimeSetting{300000, 0}, ColorPreference::white);
        ASSERT_TRUE(waitUntil([&] { return white->lobby().state == OnlineLobby::State::hosting; }));
        black->joinInvite(white->lobby().code);
        ASSERT_TRUE(waitUntil([&] { return white->match() && black->match(); }));
        EXPECT_FALSE(white->match()->result) << "a new game, not the last one's result";
        attachScreen(white);
        attachScreen(black);
        EXPECT_TRUE(white.screen->showVersus());
        play(moves);
        black.screen->resign();
        ASSERT_TRUE(waitUntil([&] { return white.screen->hasResult() && black.screen->hasResult(); }));
        EXPECT_TRUE(white.screen->showGameOverModal());
    };
    playOneGame({{"e2", "e4"}, {"e7", "e5"}});
    const QString firstID = white->match()->id;
    ASSERT_EQ(history->games().size(), 1u);
    white.screen->exit();
    black.screen->exit();

    GameServer restarted{clock};
    restarted.settings().gameIdPrefix = QStringLiteral("g");
    ASSERT_TRUE(restarted.listen(0));
    relay.retarget(restarted.port());
    relay.cut();
    ASSERT_TRUE(waitUntil([&] { return !white->isConnected() && !black->isConnected(); }));
    // The new server knows nobody: both sign in again on it.
    for (Player* p : {&white, &black})
        (*p)->signInAsGuest((*p)->playerName());
    ASSERT_TRUE(waitUntil([&] { return white->isConnected() && black->isConnected() && white->account() && black->account(); }));
    playOneGame({{"d2", "d4"}});
    EXPECT_EQ(white->match()->id, firstID);
    ASSERT_EQ(history->games().size(), 2u);
    EXPECT_EQ(history->games()[0].moveCount, 1);
    EXPECT_EQ(history->games()[1].moveCount, 2);
}

// Each run of the server names its games apart from every other run's.
TEST(GameServerIds, ARestartedServerNeverRepeatsAGameId)
{
    VirtualClock clock;
    GameServer first{clock};
    GameServer second{clock};
    EXPECT_NE(first.settings().gameIdPrefix, second.settings().gameIdPrefix);
}

} // namespace
} // namespace tolvera::test
