/*
 * Brings players together and runs their games from first seat to final rating. handlePlay
 * dispatches client messages; findMatch and joinInvite pair two players and hand them to
 * startGame, while moves, offers and resignations first pass memberGame. Checkmates, flags,
 * expired graces, resignations and agreed draws all end in finishGame, which announces the result
 * and settles ratings and league. A seat is the one connection per side that may act; a player's
 * other connections only get a live-game card. seatPlayer and leaveSeat keep seats in step with
 * connections, and m_missedEndings holds final messages for a player whose seat was empty.
 */
#include "game_server.h"
#include "server_texts.h"

#include "league_ladder.h"
#include "protocol/usernames.h"

#include <QRandomGenerator>

namespace tolvera {

namespace {

// Three hours, 10,800,000 ms; the limit itself is still allowed.
constexpr qint64 maxBaseMs = 3 * 60 * 60 * 1000;
constexpr qint64 maxIncrementMs = 3 * 60 * 1000;

// The base time must be above zero, so a game on increment alone is refused, while an increment of
// zero is fine.
bool playableTime(const TimeSetting& time)
{
    return time.baseMs > 0 && time.baseMs <= maxBaseMs && time.incrementMs >= 0 && time.incrementMs <= maxIncrementMs;
}

// Both parts must match exactly: five minutes without increment does not pair with five minutes
// plus three seconds.
bool sameTime(const TimeSetting& a, const TimeSetting& b)
{
    return a.baseMs == b.baseMs && a.incrementMs == b.incrementMs;
}

GameOutcome winFor(Side side, GameTermination termination)
{
    return {side == Side::white ? GameResult::whiteWins : GameResult::blackWins, termination};
}

// Maps the core's endings to the reasons clients are told; both kinds of timeout become one. There
// is no default case, so a compiler that warns about unhandled enumerators can point out a new
// one. finishGame also uses the result as an index into the wire names.
EndReason endReason(GameTermination termination)
{
    switch (termination) {
    case GameTermination::checkmate: return EndReason::checkmate;
    case GameTermination::resignation: return EndReason::resignation;
    case GameTermination::timeout:
    case GameTermination::timeoutVsInsufficientMaterial: return EndReason::timeout;
    case GameTermination::stalemate: return EndReason::stalemate;
    case GameTermination::threefoldRepetition: return EndReason::threefoldRepetition;
    case GameTermination::fiftyMoveRule: return EndReason::fiftyMoveRule;
    case GameTermination::insufficientMaterial: return EndReason::insufficientMaterial;
    case GameTermination::agreement: return EndReason::agreement;
    case GameTermination::unspecified: break;
    }
    // The server ends a game without a rule of the core only when a player left it.
    return EndReason::abandonment;
}

} // namespace

// Scans the running games and returns the first with this player, or null. Callers rely on a
// player having at most one running game, which is why searching, inviting and joining are refused
// during a game.
LiveGame* GameServer::gameOf(const QString& playerID) const
{
    for (const auto& [id, game] : m_games) {
        if (game && game->sideOfPlayer(playerID))
            return game;
    }
    return nullptr;
}

// Builds the full state of a game as one side receives it; only yourSide differs between the two.
// A player who can't be found is named "?" and their other fields keep their defaults. The rating
// shown is the one for the category of this game's time control.
GameSnapshot GameServer::snapshot(const LiveGame& game, Side side) const
{
    const Player* white = m_players.find(game.playerID(Side::white));
    const Player* black = m_players.find(game.playerID(Side::black));
    const RatingCategory category = ratingCategory(game.time().baseMs, game.time().incrementMs);
    GameSnapshot s;
    s.gameID = game.id();
    s.whiteName = white ? white->displayName : QStringLiteral("?");
    s.blackName = black ? black->displayName : QStringLiteral("?");
    s.yourSide = side;
    s.time = game.time();
    s.moves = game.uciMoves();
    s.clocks = game.clocks();
    s.drawOfferedBy = game.drawOfferedBy;
    s.takebackOfferedBy = game.takebackOfferedBy;
    s.rated = game.rated;
    if (white) {
        s.whiteCountry = white->country;
        s.whiteAvatar = white->avatar;
        s.whiteUsername = white->username;
        if (white->hasAccount())
            s.whiteRating = white->rating(category);
        if (white->isRegistered())
            s.whiteTier = white->league.tier;
    }
    if (black) {
        s.blackCountry = black->country;
        s.blackAvatar = black->avatar;
        s.blackUsername = black->username;
        if (black->hasAccount())
            s.blackRating = black->rating(category);
        if (black->isRegistered())
            s.blackTier = black->league.tier;
    }
    return s;
}

// Reaches only the connections holding a seat; an empty seat is skipped and nothing is stored for
// it.
void GameServer::sendToSeats(const LiveGame& game, const ServerMessage& message)
{
    for (const auto& seat : game.seats) {
        if (seat)
            seat->send(message);
    }
}

// Updates the card on each player's connections that do not hold the seat. Once the game is over
// an empty LiveGame goes out instead of a snapshot, so finishGame can call this to clear the
// cards.
void GameServer::tellElsewhere(const LiveGame& game)
{
    for (const Side side : {Side::white, Side::black}) {
        const ServerMessage message =
            game.isOver() ? ServerMessage::LiveGame{} : ServerMessage::LiveGame{snapshot(game, side)};
        for (ClientConnection* c : connectionsOf(game.playerID(side))) {
            if (c != game.seats[sideIndex(side)])
                c->send(message);
        }
    }
}

// Returns false only when the message is none of the types below. A refused request still counts
// as handled and returns true, since the client has already had its answer.
bool GameServer::handlePlay(ClientConnection& c, Player& p, const ClientMessage& message)
{
    if (const auto* m = message.as<ClientMessage::FindMatch>()) {
        findMatch(c, p, m->time);
    } else if (message.as<ClientMessage::CancelSearch>()) {
        m_seekers.removeIf([&](const Seeker& s) { return s.playerID == p.id; });
        c.send(ServerMessage::SearchCancelled{});
    } else if (const auto* m = message.as<ClientMessage::CreateInvite>()) {
        // The empty code is filled in by createInvite. The empty guest id makes this an open
        // invitation that anyone with the code may join.
        createInvite(c, p, Invite{{}, p.id, m->time, m->color, {}, &c});
    } else if (message.as<ClientMessage::CancelInvite>()) {
        // Named guests are told before the removal, because the message needs the code stored in
        // the invitation.
        for (const Invite& invite : std::as_const(m_invites)) {
            if (invite.hostID == p.id && !invite.guestID.isEmpty())
                sendToPlayer(invite.guestID, ServerMessage::GameInviteCancelled{invite.code});
        }
        m_invites.removeIf([&](const Invite& i) { return i.hostID == p.id; });
        c.send(ServerMessage::InviteCancelled{});
    } else if (const auto* m = message.as<ClientMessage::JoinInvite>()) {
        joinInvite(c, p, m->code);
    } else if (const auto* m = message.as<ClientMessage::InviteFriend>()) {
        // An unknown username and a player who is not a friend get the same reply. When
        // createInvite returns true it has just appended the invitation, so m_invites.last() is
        // the one whose code the guest must receive.
        Player* guest = m_players.findByUsername(m->username);
        if (!p.hasAccount())
            c.send(ServerMessage::InviteFailed{ServerTexts::inviteSignIn});
        else if (!guest || !p.friends.contains(guest->id))
            c.send(ServerMessage::InviteFailed{ServerTexts::notAFriend});
        else if (blockedEitherWay(p, *guest))
            c.send(ServerMessage::InviteFailed{ServerTexts::cannotInvite});
        else if (!isOnline(guest->id))
            c.send(ServerMessage::InviteFailed{ServerTexts::friendOffline});
        else if (createInvite(c, p, Invite{{}, p.id, m->time, m->color, guest->id, &c}))
            sendToPlayer(guest->id, ServerMessage::GameInvite{m_invites.last().code, friendInfo(p), m->time});
    } else if (const auto* m = message.as<ClientMessage::DeclineGameInvite>()) {
        const QString code = m->code.trimmed().toUpper();
        for (qsizetype i = 0; i < m_invites.size(); ++i) {
            // A copy, because the entry is removed before its host is told. Only the named guest
            // matches, so an open invitation can't be declined.
            const Invite invite = m_invites[i];
            if (invite.code != code || invite.guestID != p.id)
                continue;
            m_invites.removeAt(i);
            sendToPlayer(invite.hostID, ServerMessage::GameInviteDeclined{p.username.value_or(p.displayName)});
            sendToPlayer(invite.hostID, ServerMessage::InviteCancelled{});
            break;
        }
    } else if (const auto* m = message.as<ClientMessage::FollowGame>()) {
        // Moves the seat to this connection even if another device of the player holds it. An
        // empty LiveGame answers a request for a game the player is not in, or no longer in.
        LiveGame* game = gameOf(p.id);
        if (!game || game->id() != m->gameID) {
            c.send(ServerMessage::LiveGame{});
            return true;
        }
        const Side side = *game->sideOfPlayer(p.id);
        game->seats[sideIndex(side)] = &c;
        game->stopGrace(side);
        c.send(ServerMessage::Resync{snapshot(*game, side)});
        tellElsewhere(*game); // the device that held the seat now shows the card
    } else if (const auto* m = message.as<ClientMessage::Move>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID))
            playMove(*game, *game->sideOfPlayer(p.id), m->uci, c);
    } else if (const auto* m = message.as<ClientMessage::Resign>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID)) {
            const Side side = *game->sideOfPlayer(p.id);
            finishGame(*game, [side](Game& g) { g.resign(colorOf(side)); });
        }
    } else if (const auto* m = message.as<ClientMessage::OfferDraw>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID)) {
            const Side side = *game->sideOfPlayer(p.id);
            // An offer that meets the opponent's open offer counts as acceptance: White offers,
            // Black offers too, and the game is drawn at once. Otherwise the offer is stored, so
            // an opponent whose seat is empty still finds it in the next snapshot.
            if (game->drawOfferedBy == opposite(side)) {
                finishGame(*game, [](Game& g) { g.agreeDraw(); });
            } else {
                game->drawOfferedBy = side;
                if (const auto& seat = game->seats[sideIndex(opposite(side))])
                    seat->send(ServerMessage::DrawOffered{game->id()});
            }
        }
    } else if (const auto* m = message.as<ClientMessage::RespondDraw>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID)) {
            const Side side = *game->sideOfPlayer(p.id);
            // Also true when no offer is open, since an empty optional differs from either side. A
            // player therefore can't answer their own offer.
            if (game->drawOfferedBy != opposite(side)) {
                c.send(ServerMessage::Error{ServerTexts::noDrawOffer});
            } else if (m->accept) {
                finishGame(*game, [](Game& g) { g.agreeDraw(); });
            } else {
                game->drawOfferedBy.reset();
                sendToSeats(*game, ServerMessage::DrawDeclined{game->id()});
            }
        }
    } else if (const auto* m = message.as<ClientMessage::RequestTakeback>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID)) {
            const Side side = *game->sideOfPlayer(p.id);
            // A takeback must undo the requester's own last move. If it is their turn the opponent
            // has replied since, so two half-moves are needed: after e4 e5 White needs 2, but
            // right after e4 White needs 1. Black, to move after e4, needs 2 and is refused.
            const std::size_t needed = game->sideToMove() == side ? 2 : 1;
            if (game->takebackOfferedBy || game->game().moves().size() < needed) {
                c.send(ServerMessage::Error{ServerTexts::noTakebackMove});
            } else {
                game->takebackOfferedBy = side;
                if (const auto& seat = game->seats[sideIndex(opposite(side))])
                    seat->send(ServerMessage::TakebackRequested{game->id()});
            }
        }
    } else if (const auto* m = message.as<ClientMessage::RespondTakeback>()) {
        if (LiveGame* game = memberGame(c, p, m->gameID)) {
            const Side side = *game->sideOfPlayer(p.id);
            if (game->takebackOfferedBy != opposite(side)) {
                c.send(ServerMessage::Error{ServerTexts::noTakebackRequest});
                return true;
            }
            // Cleared before the snapshots are built, so they no longer show the request. The side
            // that asked is the opposite of the one answering, hence opposite(side) in takeBack.
            game->takebackOfferedBy.reset();
            if (m->accept && game->takeBack(opposite(side))) {
                // A draw offer belonged to the position that was just undone.
                game->drawOfferedBy.reset();
                for (const Side s : {Side::white, Side::black}) {
                    if (const auto& seat = game->seats[sideIndex(s)])
                        seat->send(ServerMessage::Resync{snapshot(*game, s)});
                }
                tellElsewhere(*game);
            } else {
                sendToSeats(*game, ServerMessage::TakebackDeclined{game->id()});
            }
        }
    } else {
        return false;
    }
    return true;
}

// The gate for messages that act on a running game: the game must exist, the player must be in it,
// and this very connection must hold the seat. Null means the matter is already dealt with, so
// callers just stop.
LiveGame* GameServer::memberGame(ClientConnection& c, Player& p, const QString& gameID)
{
    const auto it = m_games.find(gameID);
    LiveGame* game = it == m_games.end() ? nullptr : it->second.data();
    if (!game || !game->sideOfPlayer(p.id)) {
        c.send(ServerMessage::Error{ServerTexts::gameNotRunning});
        return nullptr;
    }
    const Side side = *game->sideOfPlayer(p.id);
    if (game->seats[sideIndex(side)] != &c) {
        c.send(ServerMessage::Error{ServerTexts::playedElsewhere});
        return nullptr;
    }
    // The clock is checked before the message takes effect, so a move or offer that comes in after
    // time ran out can't count. The game is then finished and must not be used further, hence
    // null.
    if (const auto flagged = game->flagged()) {
        finishGame(*game, [side = *flagged](Game& g) { g.timeout(colorOf(side)); });
        return nullptr;
    }
    return game;
}

void GameServer::findMatch(ClientConnection& c, Player& p, const TimeSetting& time)
{
    if (!playableTime(time)) {
        c.send(ServerMessage::Error{ServerTexts::badTimeControl});
        return;
    }
    if (gameOf(p.id)) {
        c.send(ServerMessage::Error{ServerTexts::alreadyPlaying});
        return;
    }
    // A new search replaces the player's old one, which also keeps them from being paired with
    // themselves below.
    m_seekers.removeIf([&](const Seeker& s) { return s.playerID == p.id; });
    // Seekers are appended at the end, so the longest-waiting suitable one is taken first.
    // Unsuitable ones stay in the queue for others.
    for (qsizetype i = 0; i < m_seekers.size(); ++i) {
        // A copy, because its connection is still needed after the entry is removed.
        const Seeker seeker = m_seekers[i];
        Player* other = m_players.find(seeker.playerID);
        if (!other || !sameTime(seeker.time, time) || blockedEitherWay(p, *other) || !isOnline(other->id))
            continue;
        m_seekers.removeAt(i);
        // bounded(2) yields 0 or 1, so each player gets White with equal chance.
        const bool hostWhite = QRandomGenerator::system()->bounded(2) == 0;
        startGame(hostWhite ? other->id : p.id, hostWhite ? p.id : other->id, time, {&c, seeker.connection});
        return;
    }
    m_seekers.append(Seeker{p.id, time, &c});
    c.send(ServerMessage::Searching{});
}

// Stores an invitation for p and returns true, with the new entry last in m_invites, which the
// InviteFriend branch relies on. Both checks come before the old invitation is dropped, so a
// refused request leaves it in force.
bool GameServer::createInvite(ClientConnection& c, Player& p, Invite invite)
{
    if (!playableTime(invite.time)) {
        c.send(ServerMessage::InviteFailed{ServerTexts::badTimeControl});
        return false;
    }
    if (gameOf(p.id)) {
        c.send(ServerMessage::InviteFailed{ServerTexts::alreadyPlaying});
        return false;
    }
    // One open invitation per player: a new one replaces the old.
    for (const Invite& old : std::as_const(m_invites)) {
        if (old.hostID == p.id && !old.guestID.isEmpty())
            sendToPlayer(old.guestID, ServerMessage::GameInviteCancelled{old.code});
    }
    m_invites.removeIf([&](const Invite& i) { return i.hostID == p.id; });
    // Draws again until no open invitation uses the code, because joinInvite looks an invitation
    // up by its code.
    do {
        invite.code = randomInviteCode();
    } while (std::any_of(m_invites.cbegin(), m_invites.cend(), [&](const Invite& i) { return i.code == invite.code; }));
    m_invites.append(invite);
    c.send(ServerMessage::InviteCreated{invite.code});
    return true;
}

void GameServer::joinInvite(ClientConnection& c, Player& p, const QString& typed)
{
    // Typed codes are forgiving about spaces and case: " ab12 " is looked up as "AB12".
    const QString code = typed.trimmed().toUpper();
    // An invitation meant for someone else is treated as not found, so the joiner gets the same
    // reply as for a wrong code. An offline host gives that reply as well.
    const auto it = std::find_if(m_invites.cbegin(), m_invites.cend(), [&](const Invite& i) {
        return i.code == code && (i.guestID.isEmpty() || i.guestID == p.id);
    });
    Player* host = it == m_invites.cend() ? nullptr : m_players.find(it->hostID);
    if (!host || !isOnline(host->id)) {
        c.send(ServerMessage::InviteFailed{ServerTexts::badInviteCode});
        return;
    }
    if (host->id == p.id) {
        c.send(ServerMessage::InviteFailed{ServerTexts::ownInvite});
        return;
    }
    if (blockedEitherWay(p, *host)) {
        c.send(ServerMessage::InviteFailed{ServerTexts::cannotJoin});
        return;
    }
    // Either player may have started another game since the invitation was made.
    if (gameOf(p.id) || gameOf(host->id)) {
        c.send(ServerMessage::InviteFailed{gameOf(p.id) ? ServerTexts::alreadyPlaying : ServerTexts::friendInGame});
        return;
    }
    // Copied before the removal, which invalidates the iterator.
    const Invite invite = *it;
    m_invites.removeAt(it - m_invites.cbegin());
    // False covers a host who wants Black; a random preference is then decided by an even draw.
    bool hostWhite = invite.color == ColorPreference::white;
    if (invite.color == ColorPreference::random)
        hostWhite = QRandomGenerator::system()->bounded(2) == 0;
    startGame(hostWhite ? host->id : p.id, hostWhite ? p.id : host->id, invite.time, {&c, invite.hostConnection});
}

// Ends a player's searches and the invitations they host or are invited to, telling the named
// guests of hosted ones. joinInvite removes the accepted invitation before startGame comes here,
// so the guest who just joined is not told it was cancelled.
void GameServer::dropInvitesAndSearches(const QString& playerID)
{
    m_seekers.removeIf([&](const Seeker& s) { return s.playerID == playerID; });
    for (const Invite& invite : std::as_const(m_invites)) {
        if (invite.hostID == playerID && !invite.guestID.isEmpty())
            sendToPlayer(invite.guestID, ServerMessage::GameInviteCancelled{invite.code});
    }
    m_invites.removeIf([&](const Invite& i) { return i.hostID == playerID || i.guestID == playerID; });
}

// Creates the game, registers it and seats both players. The askers are the connections that
// requested the pairing; their order does not matter, as each is matched to the player it belongs
// to.
void GameServer::startGame(const QString& whiteID, const QString& blackID, const TimeSetting& time,
                           std::initializer_list<ClientConnection*> askers)
{
    dropInvitesAndSearches(whiteID);
    dropInvitesAndSearches(blackID);
    const QString id = m_settings.gameIdPrefix + QString::number(m_nextGameID++);
    auto* game = new LiveGame(id, whiteID, blackID, time, m_clock, this);
    const Player* white = m_players.find(whiteID);
    const Player* black = m_players.find(blackID);
    // Both players need an account for a rated game; one guest makes it unrated.
    game->rated = white && black && white->hasAccount() && black->hasAccount();
    m_games[id] = game;
    m_gamePlayers[id] = {whiteID, blackID};
    connect(game, &LiveGame::flagFell, this,
            [this, game](Side side) { finishGame(*game, [side](Game& g) { g.timeout(colorOf(side)); }); });
    // The grace period ends the game only if the seat is still empty. The player who left loses,
    // and the unspecified termination is what endReason turns into abandonment.
    connect(game, &LiveGame::graceExpired, this, [this, game](Side side) {
        if (!game->seats[sideIndex(side)])
            finishGame(*game, [side](Game& g) { g.end(winFor(opposite(side), GameTermination::unspecified)); });
    });
    for (const Side side : {Side::white, Side::black}) {
        const QList<ClientConnection*> connections = connectionsOf(game->playerID(side));
        if (connections.isEmpty())
            continue;
        // Prefers the device the player asked from, provided it is still among their connections,
        // and otherwise takes the first. A player without connections starts with an empty seat.
        const auto asked = std::find_if(askers.begin(), askers.end(),
                                        [&](ClientConnection* c) { return c && connections.contains(c); });
        ClientConnection* seat = asked != askers.end() ? *asked : connections.first();
        game->seats[sideIndex(side)] = seat;
        seat->send(ServerMessage::GameStarted{snapshot(*game, side)});
    }
    tellElsewhere(*game);
}

// Plays one move for a side that memberGame has already cleared. A move that can't be parsed and
// one the rules reject get the same answer, and each refusal is followed by a snapshot.
void GameServer::playMove(LiveGame& game, Side side, const QString& uci, ClientConnection& c)
{
    const auto refuse = [&](const QString& why) {
        c.send(ServerMessage::Error{why});
        // The client has shown its move already; the snapshot puts its board right.
        c.send(ServerMessage::Resync{snapshot(game, side)});
    };
    if (game.sideToMove() != side) {
        refuse(ServerTexts::notYourTurn);
        return;
    }
    const auto move = Move::fromUci(uci.toStdString());
    if (!move || !game.play(*move)) {
        refuse(ServerTexts::illegalMove);
        return;
    }
    // Read after the move was played, so the last entry is this move and the size is the number of
    // half-moves: 3 after e4 e5 Nf3.
    const auto& sans = game.game().sanMoves();
    sendToSeats(game, ServerMessage::MoveMade{game.id(), QString::fromStdString(move->uci()),
                                              QString::fromStdString(sans.back()), qint64(sans.size()),
                                              game.clocks()});
    if (!game.isOver())
        tellElsewhere(game);
    // The move itself ended the game, so the ending to apply is empty and finishGame only
    // announces and settles. It also updates the other devices, which is why they are skipped
    // above.
    if (game.isOver())
        finishGame(game, [](Game&) {});
}

// Applies the ending and, if the game then has an outcome, takes it out of play, tells everyone
// and settles the results. The order matters: the game leaves m_games first, so gameOf no longer
// finds it, and the result is announced before the rating and league messages.
void GameServer::finishGame(LiveGame& game, const std::function<void(Game&)>& ending)
{
    game.finish(ending);
    const auto outcome = game.game().outcome();
    if (!outcome)
        return;
    m_games.erase(game.id());
    // Open offers are cleared so that the snapshot kept for an absent player shows none.
    game.drawOfferedBy.reset();
    game.takebackOfferedBy.reset();
    const std::string_view result = toString(outcome->result);
    const ServerMessage over = ServerMessage::GameOver{
        game.id(), QString::fromLatin1(result.data(), qsizetype(result.size())), endReason(outcome->termination),
        game.clocks()};
    // The enum value serves as the index, so the wire names must stay in the order of the
    // EndReason values.
    const std::string_view reason = wireNames(EndReason{})[std::size_t(endReason(outcome->termination))];
    m_finishedGames[game.id()] = {game.uciMoves(),
                                  QString::fromLatin1(result.data(), qsizetype(result.size())) + QLatin1Char(' ')
                                      + QString::fromLatin1(reason.data(), qsizetype(reason.size()))};
    // For an empty seat a new list is started with the final position, replacing an older one. It
    // must exist before tellAtSeat runs, which then appends the result and later the rating and
    // league messages in the order they are sent.
    for (const Side side : {Side::white, Side::black}) {
        if (!game.seats[sideIndex(side)])
            m_missedEndings[game.playerID(side)] = {ServerMessage::Resync{snapshot(game, side)}};
        tellAtSeat(game, side, over);
    }
    tellElsewhere(game);
    settleRatingsAndLeague(game);
    // Deferred because this can run inside a signal of the game itself, such as flagFell; deleting
    // it at once would destroy the sender while it is still emitting.
    game.deleteLater();
}

// A running game gives its moves so far with an empty result text; a finished one adds the result
// and reason stored by finishGame. An unknown id gives nullopt.
std::optional<GameServer::GameRecord> GameServer::gameRecord(const QString& gameID) const
{
    if (const auto running = m_games.find(gameID); running != m_games.end() && running->second)
        return GameRecord{running->second->uciMoves(), {}};
    if (const auto finished = m_finishedGames.find(gameID); finished != m_finishedGames.end())
        return finished->second;
    return std::nullopt;
}

// Called by finishGame once an outcome exists, which is why it is dereferenced unchecked. If
// either player can't be found, neither rating nor league changes.
void GameServer::settleRatingsAndLeague(LiveGame& game)
{
    Player* white = m_players.find(game.playerID(Side::white));
    Player* black = m_players.find(game.playerID(Side::black));
    const auto& outcome = *game.game().outcome();
    if (!white || !black)
        return;
    const double whiteScore = outcome.result == GameResult::whiteWins ? 1.0
                            : outcome.result == GameResult::blackWins ? 0.0 : 0.5;
    if (game.rated) {
        const RatingCategory category = ratingCategory(game.time().baseMs, game.time().incrementMs);
        // Both old ratings are read before either is stored, so each player is rated against the
        // opponent's strength before the game. The scores add up to 1: a white win gives 1.0 and
        // 0.0, a draw 0.5 each.
        const RatingInfo whiteBefore = white->rating(category);
        const RatingInfo blackBefore = black->rating(category);
        const RatingUpdate whiteAfter = whiteBefore.updated(blackBefore.rating, whiteScore);
        const RatingUpdate blackAfter = blackBefore.updated(whiteBefore.rating, 1.0 - whiteScore);
        white->ratings.insert(rawText(category), whiteAfter.record);
        black->ratings.insert(rawText(category), blackAfter.record);
        tellAtSeat(game, Side::white,
                   ServerMessage::RatingChanged{game.id(), category, whiteAfter.record, whiteAfter.change});
        tellAtSeat(game, Side::black,
                   ServerMessage::RatingChanged{game.id(), category, blackAfter.record, blackAfter.change});
    }
    // Both judged against the tiers they had before this game.
    const Player whiteBefore = *white;
    const Player blackBefore = *black;
    const qint64 plies = qint64(game.game().moves().size());
    const double now = wallSeconds();
    // The league looks at each player's own account, not at game.rated, so a player with an
    // account is also judged after a game against a guest. A draw passes false as the win flag for
    // both.
    if (white->hasAccount()) {
        const auto o = applyLeagueGame(*white, blackBefore, whiteScore == 1.0, plies, game.id(), now, m_settings);
        tellAtSeat(game, Side::white,
                   ServerMessage::LeagueResult{game.id(), white->league, o.counted, o.skip, o.promoted});
    }
    if (black->hasAccount()) {
        const auto o = applyLeagueGame(*black, whiteBefore, whiteScore == 0.0, plies, game.id(), now, m_settings);
        tellAtSeat(game, Side::black,
                   ServerMessage::LeagueResult{game.id(), black->league, o.counted, o.skip, o.promoted});
    }
}

// Sends to the seat or, if it is empty, adds to the list finishGame started for that player.
// Without such a list the message is dropped.
void GameServer::tellAtSeat(const LiveGame& game, Side side, const ServerMessage& message)
{
    if (const auto& seat = game.seats[sideIndex(side)])
        seat->send(message);
    else if (const auto missed = m_missedEndings.find(game.playerID(side)); missed != m_missedEndings.end())
        missed->second.append(message);
}

// Puts a connection back in touch with the player's game. With no game running it delivers the
// messages of an ending they missed, once, and forgets them.
void GameServer::seatPlayer(ClientConnection& c, Player& p)
{
    LiveGame* game = gameOf(p.id);
    if (!game) {
        const auto missed = m_missedEndings.find(p.id);
        if (missed != m_missedEndings.end()) {
            for (const ServerMessage& message : missed->second)
                c.send(message);
            m_missedEndings.erase(missed);
        }
        return;
    }
    const Side side = *game->sideOfPlayer(p.id);
    auto& seat = game->seats[sideIndex(side)];
    // Another open connection keeps the seat; this one only gets the card and can take over with
    // FollowGame. A closed one is replaced.
    if (seat && seat != &c && seat->isOpen()) {
        c.send(ServerMessage::LiveGame{snapshot(*game, side)});
        return;
    }
    seat = &c;
    game->stopGrace(side);
    c.send(ServerMessage::Resync{snapshot(*game, side)});
    if (const auto& other = game->seats[sideIndex(opposite(side))])
        other->send(ServerMessage::OpponentConnection{game->id(), true, 0});
}

// Only the connection that holds the seat matters here; closing another device of the same player
// changes nothing in the game.
void GameServer::leaveSeat(ClientConnection& c)
{
    LiveGame* game = gameOf(c.playerID);
    if (!game)
        return;
    const Side side = *game->sideOfPlayer(c.playerID);
    if (game->seats[sideIndex(side)] != &c)
        return;
    // The seat must be empty for the grace period to end the game, as the graceExpired handler
    // checks it. The setting is in seconds and the timer in milliseconds: 30 becomes 30,000.
    game->seats[sideIndex(side)] = nullptr;
    game->startGrace(side, Millis(m_settings.graceSeconds * 1000));
    if (const auto& other = game->seats[sideIndex(opposite(side))])
        other->send(ServerMessage::OpponentConnection{game->id(), false, m_settings.graceSeconds});
}

} // namespace tolvera
