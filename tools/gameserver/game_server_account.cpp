/*
 * Handles the handshake and the requests that read or change a player's own account. A hello or
 * sign-in finds or creates a Player, then greet ties the connection to that player's id and later
 * messages are looked up by it. Changes go into the Player first, and sendAccountUpdated then
 * shows the result to each of the player's open connections. Deleting an account unwinds its game,
 * invites and friendships before the Player itself goes, because those steps still need it.
 */
#include "game_server.h"
#include "server_texts.h"

#include "league_ladder.h"
#include "protocol/country_codes.h"
#include "protocol/usernames.h"
#include "protocol/visible_text.h"

namespace tolvera {

namespace {

constexpr int maxNameLength = 40;
// As the client's registration form counts: characters as the user sees them.
constexpr int minPasswordLength = 8;
// Applies to the decoded picture: 524288 bytes arrive as 699052 base64 characters.
constexpr qsizetype maxAvatarBytes = 512 * 1024;

// Drops unprintable characters, then cuts to maxNameLength. The second trim is needed because the
// cut can fall right after a space.
QString cleanName(const QString& name, const QString& fallback)
{
    QString cleaned;
    for (const QChar ch : name.trimmed()) {
        if (ch.isPrint())
            cleaned += ch;
    }
    cleaned = cleaned.left(maxNameLength).trimmed();
    return cleaned.isEmpty() ? fallback : cleaned;
}

// A rough check on shape only: "a@b" passes, while "@b" and "a@" fail because one side of the sign
// is empty.
bool plausibleEmail(const QString& email)
{
    const auto at = email.indexOf(QLatin1Char('@'));
    return at > 0 && at < email.size() - 1 && email.size() <= 254 && !email.contains(QLatin1Char(' '));
}

} // namespace

// With no administrator address set, nobody is one. The method must be email as well, so a
// matching address on another kind of account does not count.
bool GameServer::isAdministrator(const Player& p) const
{
    return !m_settings.administratorEmail.isEmpty() && p.method == AuthMethod::email
        && p.email == m_settings.administratorEmail;
}

// A player who only said hello has no method and is reported as a guest. The token is passed in
// because it belongs to the connection, not to the player.
AccountInfo GameServer::accountInfo(const Player& p, const QString& signInToken) const
{
    AccountInfo info;
    info.userID = p.id;
    info.displayName = p.displayName;
    info.method = p.method.value_or(AuthMethod::guest);
    if (p.method == AuthMethod::email)
        info.email = p.email;
    info.country = p.country;
    info.countrySource = p.countrySource;
    info.signInToken = signInToken;
    info.ratings = p.ratings;
    info.username = p.username;
    info.avatar = p.avatar;
    if (p.isRegistered())
        info.league = p.league;
    if (isAdministrator(p))
        info.isAdmin = true;
    return info;
}

// Built anew for each connection, since two devices signed in separately hold different tokens and
// each must get its own back.
void GameServer::sendAccountUpdated(Player& p)
{
    for (auto* c : connectionsOf(p.id))
        c->send(ServerMessage::AccountUpdated{accountInfo(p, c->signInToken)});
}

// Once this has run, onMessage stops treating the connection as new and the hello timeout leaves
// it alone.
void GameServer::greet(ClientConnection& c, Player& player, const QString& connectionToken)
{
    c.playerID = player.id;
    c.setGreeted();
    c.send(ServerMessage::Welcome{player.id, connectionToken, player.displayName});
}

void GameServer::handleHello(ClientConnection& c, const ClientMessage::Hello& m)
{
    if (m_faults.refuseSignIn) {
        c.send(ServerMessage::AuthFailed{ServerTexts::noAccounts});
        return;
    }
    // A token that is absent or matches nobody is no error: the client simply becomes a new
    // player.
    Player* player = m.token ? m_players.findByConnectionToken(*m.token) : nullptr;
    // A hello never resumes an account: that takes the sign-in token.
    if (player && player->hasAccount())
        player = nullptr;
    const QString name = cleanName(m.name, QStringLiteral("Player"));
    if (!player)
        player = &m_players.create(std::nullopt, name);
    // A returning player takes the name sent this time, not the one they had before.
    player->displayName = name;
    greet(c, *player, PlayerStore::issueConnectionToken(*player));
    // Seating comes last, so anything it sends arrives after the welcome.
    seatPlayer(c, *player);
}

void GameServer::handleSignIn(ClientConnection& c, const ClientMessage::SignIn& m)
{
    if (m_faults.refuseSignIn) {
        c.send(ServerMessage::AuthFailed{ServerTexts::noAccounts});
        return;
    }
    QString token;
    QString failure;
    Player* player = authenticate(m.auth, m.name, token, failure);
    if (!player) {
        c.send(ServerMessage::AuthFailed{failure});
        return;
    }
    // Kept on the connection so that later account updates can echo it.
    c.signInToken = token;
    greet(c, *player, PlayerStore::issueConnectionToken(*player));
    c.send(ServerMessage::SignedIn{accountInfo(*player, token)});
    c.send(ServerMessage::AccountData{player->accountData});
    sendFeedbackUnread(*player);
    seatPlayer(c, *player);
}

// On success returns the player and fills token; on refusal returns null and fills failure with
// the text for the client.
Player* GameServer::authenticate(const AuthRequest& auth, const QString& name, QString& token, QString& failure)
{
    // Resuming hands back the same token and returns early, so it skips the new one issued at the
    // end for the other methods.
    if (const auto* resume = std::get_if<AuthRequest::Resume>(&auth.value)) {
        Player* player = m_players.findBySignInToken(resume->signInToken);
        if (!player)
            failure = ServerTexts::sessionExpired;
        else
            token = resume->signInToken;
        return player;
    }
    Player* player = nullptr;
    if (const auto* guest = std::get_if<AuthRequest::Guest>(&auth.value)) {
        const QString device = guest->deviceID.trimmed();
        if (device.isEmpty() || device.size() > 200) {
            failure = ServerTexts::noGuestDevice;
            return nullptr;
        }
        // The same device gets its guest back. The name in the request counts only when the guest
        // is first created.
        player = m_players.findByDevice(device);
        if (!player) {
            player = &m_players.create(AuthMethod::guest, cleanName(name, QStringLiteral("Guest")));
            player->deviceID = device;
        }
    } else if (const auto* reg = std::get_if<AuthRequest::EmailRegister>(&auth.value)) {
        const QString email = reg->email.trimmed().toLower();
        std::optional<QString> username;
        // The username is optional, but one that breaks the rule refuses the whole registration.
        if (reg->username) {
            username = Usernames::validated(*reg->username);
            if (!username) {
                failure = Usernames::rule;
                return nullptr;
            }
        }
        if (!plausibleEmail(email))
            failure = ServerTexts::badEmail;
        else if (visibleLength(reg->password) < minPasswordLength)
            failure = ServerTexts::shortPassword;
        else if (m_players.findByEmail(email))
            failure = ServerTexts::emailTaken;
        else if (username && m_players.findByUsername(*username))
            failure = ServerTexts::usernameTaken;
        // Nothing has been created up to here, so a refused registration leaves no half-made
        // player behind.
        if (!failure.isEmpty())
            return nullptr;
        // Without a usable name the part of the address before the @ is used.
        player = &m_players.create(AuthMethod::email, cleanName(name, email.section(QLatin1Char('@'), 0, 0)));
        player->email = email;
        player->username = username;
        PlayerStore::setPassword(*player, reg->password);
    } else if (const auto* login = std::get_if<AuthRequest::EmailLogin>(&auth.value)) {
        player = m_players.findByEmail(login->email.trimmed().toLower());
        // One answer for an unknown address and a wrong password: the server tells nobody who is registered.
        if (!player || !PlayerStore::checkPassword(*player, login->password)) {
            failure = ServerTexts::wrongLogin;
            return nullptr;
        }
    } else {
        // No provider can be asked from here, and an unchecked provider token proves nothing.
        failure = std::holds_alternative<AuthRequest::Apple>(auth.value)    ? ServerTexts::noApple
            : std::holds_alternative<AuthRequest::Google>(auth.value) ? ServerTexts::noGoogle
                                                                      : ServerTexts::noTelegram;
        return nullptr;
    }
    token = PlayerStore::issueSignInToken(*player);
    return player;
}

// Returns true when the message belongs here, even if it was refused, and false to let onMessage
// pass it on to handleSocial.
bool GameServer::handleAccount(ClientConnection& c, Player& p, const ClientMessage& message)
{
    if (const auto* m = message.as<ClientMessage::SetCountry>()) {
        const auto code = CountryCodes::normalized(m->code);
        if (!code) {
            c.send(ServerMessage::Error{ServerTexts::badCountry});
            return true;
        }
        p.country = code;
        p.countrySource = CountrySource::player;
        sendAccountUpdated(p);
    } else if (const auto* m = message.as<ClientMessage::SaveData>()) {
        // Stored as received and without a reply; handleSignIn sends it back at the next sign-in.
        p.accountData = m->json;
    } else if (message.as<ClientMessage::DeleteAccount>()) {
        deleteAccount(p);
    } else if (const auto* m = message.as<ClientMessage::SetUsername>()) {
        const auto username = Usernames::validated(m->username);
        const Player* holder = username ? m_players.findByUsername(*username) : nullptr;
        // The holder may be the player themselves, so sending one's own username again is
        // accepted.
        if (!username)
            c.send(ServerMessage::UsernameFailed{Usernames::rule});
        else if (holder && holder->id != p.id)
            c.send(ServerMessage::UsernameFailed{ServerTexts::usernameTaken});
        else {
            p.username = username;
            sendAccountUpdated(p);
        }
    } else if (const auto* m = message.as<ClientMessage::UpdateProfile>()) {
        // Both name and picture are checked before either is written, so a bad picture does not
        // leave a new name behind.
        if (m->displayName && cleanName(*m->displayName, {}).isEmpty()) {
            c.send(ServerMessage::ProfileFailed{ServerTexts::emptyName});
            return true;
        }
        // Refused, not cut: the player sees why and keeps what they typed.
        if (m->displayName && m->displayName->trimmed().size() > maxNameLength) {
            c.send(ServerMessage::ProfileFailed{ServerTexts::longName});
            return true;
        }
        // An absent picture leaves the old one in place, and an empty one removes it. Stray
        // characters make the decoding fail instead of being skipped.
        if (m->avatar && !m->avatar->isEmpty()) {
            const auto decoded = QByteArray::fromBase64Encoding(m->avatar->toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > maxAvatarBytes) {
                c.send(ServerMessage::ProfileFailed{ServerTexts::badPicture});
                return true;
            }
        }
        if (m->displayName)
            p.displayName = cleanName(*m->displayName, p.displayName);
        if (m->avatar)
            p.avatar = m->avatar->isEmpty() ? std::nullopt : m->avatar;
        sendAccountUpdated(p);
    } else if (message.as<ClientMessage::RegisterPush>() || message.as<ClientMessage::UnregisterPush>()) {
        // No push service on this platform: accepted and forgotten.
    } else if (message.as<ClientMessage::LeagueTable>()) {
        c.send(ServerMessage::LeagueTable{leagueKings(m_players.all())});
    } else if (message.as<ClientMessage::LeagueLeaderboard>()) {
        const QList<LeagueEntry> ranking = leagueRanking(m_players.all());
        ServerMessage::LeagueLeaderboard board;
        // One entry can land in several lists. A player ranked 70 is missing from their own top
        // list but still appears under friends and as me.
        for (const LeagueEntry& entry : ranking) {
            if (entry.rank <= 50)
                board.top.append(entry);
            if (p.friends.contains(entry.userID) || entry.userID == p.id)
                board.friends.append(entry);
            if (entry.userID == p.id)
                board.me = entry;
        }
        c.send(board);
    } else {
        return false;
    }
    return true;
}

// The player is destroyed by the last line, so neither p nor anything read from it by reference
// may be used after that.
void GameServer::deleteAccount(Player& p)
{
    const QString id = p.id;
    // A running game is resigned while the player still exists, so its ending can still look them
    // up and the opponent gets a result.
    if (LiveGame* game = gameOf(id)) {
        const Side side = *game->sideOfPlayer(id);
        finishGame(*game, [side](Game& g) { g.resign(colorOf(side)); });
    }
    dropInvitesAndSearches(id);
    for (auto& [otherID, other] : m_players.all()) {
        // Each remove stands left of the ||, so it runs even when knew is already true. Being
        // dropped from a block list alone sends no friends update.
        bool knew = other.friends.remove(id);
        knew = other.incoming.remove(id) || knew;
        knew = other.outgoing.remove(id) || knew;
        other.blocked.remove(id);
        if (knew)
            sendFriends(other);
    }
    // The notice goes out before the id is cleared. The sockets stay open, but with an empty id
    // they no longer count as this player's, and onClosed skips the player's cleanup for them.
    for (auto* c : connectionsOf(id)) {
        c->send(ServerMessage::AccountDeleted{});
        c->playerID.clear();
        c->signInToken.clear();
    }
    // Comes after finishGame, so an ending recorded there for this player is erased too.
    m_missedEndings.erase(id);
    m_players.remove(id);
}

} // namespace tolvera
