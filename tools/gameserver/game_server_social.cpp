/*
 * Answers a client's social messages: friend requests, blocks, reports and the feedback talk with
 * administrators. handleSocial tries one message type after another, changes the Player records in
 * m_players and sends fresh lists to the players concerned. A friendship or request is stored
 * twice, once in each player's sets, so a branch that changes one edits both records before any
 * snapshot is built. Feedback sits in its owner's record with two unread counters, one for each
 * reading side, and the badge counts are worked out from them.
 */
#include "game_server.h"
#include "server_texts.h"

#include "protocol/usernames.h"

#include <algorithm>
#include <tuple>

namespace tolvera {

namespace {

// The limit itself is allowed: details of size 1000 pass and 1001 are refused.
constexpr int maxReportDetails = 1000;

// Lists are sorted as players, not as rows: GCC 12 misreads moves of optional texts as uninitialised.
bool byName(const Player* a, const Player* b)
{
    // A player without a username compares as an empty text and so comes before the named ones.
    // The id settles ties, so the order does not depend on how a QSet happens to iterate.
    return std::tuple(a->username.value_or(QString()), a->displayName, a->id)
         < std::tuple(b->username.value_or(QString()), b->displayName, b->id);
}

} // namespace

// A block is stored only in the record of the player who made it, so both records have to be
// asked.
bool GameServer::blockedEitherWay(const Player& a, const Player& b)
{
    return a.blocked.contains(b.id) || b.blocked.contains(a.id);
}

// Finds the player a request is about, by username or as the opponent in a game. A username that
// is not blank decides alone: if it is unknown the result is null, even when a game id came with
// it. The result can be `me` when the own username was typed, so callers compare ids themselves.
Player* GameServer::namedPlayer(Player& me, const std::optional<QString>& gameID,
                                const std::optional<QString>& username)
{
    if (username && !username->trimmed().isEmpty())
        return m_players.findByUsername(*username);
    if (gameID) {
        // The entry holds the ids of both players. The opponent is returned only if `me` is one of
        // the two, so a game id gives an outsider nothing.
        const auto it = m_gamePlayers.find(*gameID);
        if (it != m_gamePlayers.end()) {
            if (it->second[0] == me.id)
                return m_players.find(it->second[1]);
            if (it->second[1] == me.id)
                return m_players.find(it->second[0]);
        }
    }
    return nullptr;
}

FriendInfo GameServer::friendInfo(const Player& p) const
{
    FriendInfo info;
    info.username = p.username.value_or(QString());
    info.displayName = p.displayName;
    info.country = p.country;
    info.online = isOnline(p.id);
    info.avatar = p.avatar;
    // Without registration the tier keeps the default of FriendInfo.
    if (p.isRegistered())
        info.tier = p.league.tier;
    return info;
}

FriendsSnapshot GameServer::friendsSnapshot(const Player& p)
{
    // Turns a set of ids into sorted rows. An id that no longer has a player is left out of the
    // rows but stays in the set.
    const auto infos = [this](const QSet<QString>& ids) {
        QList<const Player*> players;
        for (const QString& id : ids) {
            if (const Player* other = m_players.find(id))
                players.append(other);
        }
        std::sort(players.begin(), players.end(), byName);
        QList<FriendInfo> list;
        for (const Player* other : players)
            list.append(friendInfo(*other));
        return list;
    };
    return FriendsSnapshot{infos(p.friends), infos(p.incoming), infos(p.outgoing)};
}

void GameServer::sendFriends(Player& p)
{
    sendToPlayer(p.id, ServerMessage::Friends{friendsSnapshot(p)});
}

// Gives the relation as `me` sees it. After A asks B, relation(A, B) is requestSent while
// relation(B, A) is requestReceived.
FriendRelation GameServer::relation(const Player& me, const Player& other) const
{
    if (me.friends.contains(other.id))
        return FriendRelation::friends;
    if (me.outgoing.contains(other.id))
        return FriendRelation::requestSent;
    if (me.incoming.contains(other.id))
        return FriendRelation::requestReceived;
    return FriendRelation::none;
}

// The rows carry the id beside the optional username because UnblockPlayer removes by id, which
// also works for a player without a username.
void GameServer::sendBlocked(const Player& p)
{
    QList<const Player*> blocked;
    for (const QString& id : p.blocked) {
        if (const Player* other = m_players.find(id))
            blocked.append(other);
    }
    std::sort(blocked.begin(), blocked.end(), byName);
    QList<BlockedPlayer> players;
    for (const Player* other : blocked)
        players.append(BlockedPlayer{other->id, other->displayName, other->username});
    sendToPlayer(p.id, ServerMessage::BlockedPlayers{players});
}

FeedbackThread GameServer::feedbackThread(const Player& p) const
{
    return FeedbackThread{p.id, p.displayName, p.username, p.method, p.feedback, p.unreadByUser, p.unreadByAdmin,
                          p.feedbackUpdatedAt};
}

// Lists connections, not people: an administrator with two open connections appears twice, and a
// connection whose playerID has no record is passed over.
QList<ClientConnection*> GameServer::administratorConnections()
{
    QList<ClientConnection*> result;
    for (auto* c : std::as_const(m_connections)) {
        const Player* p = m_players.find(c->playerID);
        if (p && isAdministrator(*p) && c->isOpen())
            result.append(c);
    }
    return result;
}

void GameServer::sendFeedbackUnread(Player& p)
{
    // Everyone gets the replies waiting in their own thread. An administrator also gets what waits
    // for administrators in all threads: 1 unread reply of their own plus threads with 2 and 3
    // unread messages gives 6.
    qint64 count = p.unreadByUser;
    if (isAdministrator(p)) {
        for (const auto& [id, other] : m_players.all())
            count += other.unreadByAdmin;
    }
    sendToPlayer(p.id, ServerMessage::FeedbackUnread{count});
}

void GameServer::sendAdministratorsUnread()
{
    // sendFeedbackUnread addresses a player rather than a connection, so each administrator is
    // handled once however many connections they have open.
    QSet<QString> done;
    for (auto* c : administratorConnections()) {
        if (Player* admin = m_players.find(c->playerID); admin && !done.contains(admin->id)) {
            done.insert(admin->id);
            sendFeedbackUnread(*admin);
        }
    }
}

// Adds one message to the thread of `owner`, who is the writer only when fromAdmin is false. `c`
// is the writer's connection and is used here only for the refusal.
void GameServer::postFeedback(Player& owner, bool fromAdmin, const QString& typed, ClientConnection& c)
{
    // The trimmed text is both what gets checked and what gets stored.
    const QString text = typed.trimmed();
    if (!Feedback::accepts(text)) {
        c.send(ServerMessage::FeedbackFailed{ServerTexts::feedbackRefused()});
        return;
    }
    const double now = wallSeconds();
    // The counter is shared by all threads, so two threads do not receive the same message id from
    // here.
    owner.feedback.append(FeedbackMessage{QStringLiteral("m%1").arg(m_nextMessageID++), fromAdmin, text, now});
    // The counter that grows belongs to the side that has to read the message, not to the side
    // that wrote it.
    if (fromAdmin)
        ++owner.unreadByUser;
    else
        ++owner.unreadByAdmin;
    owner.feedbackUpdatedAt = now;
    // Built after the message, the counter and the time are stored, so that receivers get the
    // thread with all three up to date.
    const ServerMessage thread = ServerMessage::FeedbackThread{feedbackThread(owner)};
    sendToPlayer(owner.id, thread);
    for (auto* admin : administratorConnections()) {
        // An owner who is an administrator has already been sent the thread as its owner.
        if (admin->playerID != owner.id)
            admin->send(thread);
    }
    sendFeedbackUnread(owner);
    sendAdministratorsUnread();
}

// Returns true once a message is recognised, even if it was refused with a failure answer, and
// false only when no branch knows its type.
bool GameServer::handleSocial(ClientConnection& c, Player& p, const ClientMessage& message)
{
    const auto friendFailed = [&c](const QString& why) { c.send(ServerMessage::FriendFailed{why}); };
    const auto moderationFailed = [&c](const QString& why) { c.send(ServerMessage::ModerationFailed{why}); };
    const auto feedbackFailed = [&c](const QString& why) { c.send(ServerMessage::FeedbackFailed{why}); };
    const QString& notFound = ServerTexts::noSuchUsername;
    const QString& adminOnly = ServerTexts::adminOnly;

    if (message.as<ClientMessage::FriendsList>()) {
        c.send(ServerMessage::Friends{friendsSnapshot(p)});
    } else if (const auto* m = message.as<ClientMessage::FindUser>()) {
        // An unknown name and a block give the same answer, so the searcher cannot tell one from
        // the other.
        Player* other = m_players.findByUsername(m->username);
        // A player who blocked the searcher is not found by them.
        if (!other || other->blocked.contains(p.id))
            friendFailed(notFound);
        else
            c.send(ServerMessage::UserFound{friendInfo(*other), relation(p, *other)});
    } else if (const auto* m = message.as<ClientMessage::SendFriendRequest>()) {
        Player* other = namedPlayer(p, m->gameID, m->username);
        // Both sides need a username because answering, cancelling and ending a friendship look
        // the other player up by username. The own name is checked first, so that a player without
        // one is told to choose it whatever the target was.
        if (!p.username)
            friendFailed(ServerTexts::chooseUsernameFirst);
        else if (other && other->id == p.id)
            friendFailed(ServerTexts::ownUsername);
        else if (!other || !other->username)
            friendFailed(notFound);
        else if (blockedEitherWay(p, *other))
            friendFailed(ServerTexts::cannotAdd);
        else {
            // If B has already asked A and A now asks B, B is in A's incoming set. Both halves of
            // the old request are removed and both friend sets are filled.
            if (p.incoming.contains(other->id)) {
                // Both asked: that is a friendship.
                p.incoming.remove(other->id);
                other->outgoing.remove(p.id);
                p.friends.insert(other->id);
                other->friends.insert(p.id);
            } else if (!p.friends.contains(other->id)) {
                // Asking again changes nothing, since these are sets. Existing friends get no new
                // request, but both lists are still sent.
                p.outgoing.insert(other->id);
                other->incoming.insert(p.id);
            }
            sendFriends(p);
            sendFriends(*other);
        }
    } else if (const auto* m = message.as<ClientMessage::RespondFriendRequest>()) {
        Player* other = m_players.findByUsername(m->username);
        // Only a request that is really pending can be answered; otherwise a client could accept
        // one that was never sent and gain a friend by itself.
        if (!other || !p.incoming.contains(other->id)) {
            friendFailed(ServerTexts::requestGone);
            return true;
        }
        // The request goes away on both sides whether it is accepted or declined. Accepting while
        // either player blocks the other also just drops it.
        p.incoming.remove(other->id);
        other->outgoing.remove(p.id);
        if (m->accept && !blockedEitherWay(p, *other)) {
            p.friends.insert(other->id);
            other->friends.insert(p.id);
        }
        sendFriends(p);
        sendFriends(*other);
    } else if (const auto* m = message.as<ClientMessage::CancelFriendRequest>()) {
        Player* other = m_players.findByUsername(m->username);
        if (!other || !p.outgoing.contains(other->id)) {
            friendFailed(ServerTexts::requestGone);
            return true;
        }
        p.outgoing.remove(other->id);
        other->incoming.remove(p.id);
        sendFriends(p);
        sendFriends(*other);
    } else if (const auto* m = message.as<ClientMessage::RemoveFriend>()) {
        Player* other = m_players.findByUsername(m->username);
        if (!other || !p.friends.contains(other->id)) {
            friendFailed(ServerTexts::notAFriend);
            return true;
        }
        // Either friend can end the friendship alone, and it disappears from both records at once.
        p.friends.remove(other->id);
        other->friends.remove(p.id);
        sendFriends(p);
        sendFriends(*other);
    } else if (const auto* m = message.as<ClientMessage::ReportPlayer>()) {
        Player* other = namedPlayer(p, m->gameID, m->username);
        if (!other || other->id == p.id) {
            moderationFailed(ServerTexts::playerNotFound);
            return true;
        }
        if (m->details && m->details->size() > maxReportDetails) {
            moderationFailed(ServerTexts::longReport);
            return true;
        }
        // Reached only after the target and the length were accepted, so a refused report does not
        // count.
        ++other->reportsReceived;
        c.send(ServerMessage::PlayerReported{});
    } else if (const auto* m = message.as<ClientMessage::BlockPlayer>()) {
        Player* other = namedPlayer(p, m->gameID, m->username);
        if (!other || other->id == p.id) {
            moderationFailed(ServerTexts::playerNotFound);
            return true;
        }
        p.blocked.insert(other->id);
        // Must be read before the loop below empties the sets, or it would be false every time. It
        // limits the new friend lists to pairs that had a friendship or a request.
        const bool knew = p.friends.contains(other->id) || p.incoming.contains(other->id)
                       || p.outgoing.contains(other->id);
        // Runs once for each player with the roles swapped, so that neither record keeps a trace
        // of the other.
        for (Player* a : {&p, other}) {
            Player* b = a == &p ? other : &p;
            a->friends.remove(b->id);
            a->incoming.remove(b->id);
            a->outgoing.remove(b->id);
        }
        if (knew) {
            sendFriends(p);
            sendFriends(*other);
        }
        sendBlocked(p);
    } else if (const auto* m = message.as<ClientMessage::UnblockPlayer>()) {
        // remove() reports whether the id was in the set. Lifting a block does not bring back the
        // friendship or requests that blocking removed.
        if (!p.blocked.remove(m->id)) {
            moderationFailed(ServerTexts::notBlocked);
            return true;
        }
        sendBlocked(p);
    } else if (message.as<ClientMessage::BlockedList>()) {
        sendBlocked(p);
    } else if (message.as<ClientMessage::FeedbackOpen>()) {
        // Cleared before the thread is packed, so the answer and the count after it both show the
        // messages as read.
        p.unreadByUser = 0;
        c.send(ServerMessage::FeedbackThread{feedbackThread(p)});
        sendFeedbackUnread(p);
    } else if (const auto* m = message.as<ClientMessage::SendFeedback>()) {
        postFeedback(p, false, m->text, c);
    } else if (const auto* m = message.as<ClientMessage::FeedbackTyping>()) {
        // Without a userID the owner is typing and the administrators are told. With one, an
        // administrator is typing to that owner; from anyone else it is ignored without an answer.
        if (!m->userID) {
            for (auto* admin : administratorConnections())
                admin->send(ServerMessage::FeedbackTyping{p.id, false});
        } else if (isAdministrator(p)) {
            sendToPlayer(*m->userID, ServerMessage::FeedbackTyping{*m->userID, true});
        }
    } else if (message.as<ClientMessage::FeedbackInbox>() || message.as<ClientMessage::FeedbackOpenThread>()
               || message.as<ClientMessage::ReplyFeedback>() || message.as<ClientMessage::DeleteFeedbackThread>()) {
        // One check of rights covers all four administrator messages, so it has to stay ahead of
        // everything that reads or changes a thread.
        if (!isAdministrator(p)) {
            feedbackFailed(adminOnly);
            return true;
        }
        // Handled before the others because the inbox names no user. Players without messages are
        // left out, so a deleted thread disappears from it.
        if (message.as<ClientMessage::FeedbackInbox>()) {
            QList<const Player*> owners;
            for (const auto& [id, other] : m_players.all()) {
                if (!other.feedback.isEmpty())
                    owners.append(&other);
            }
            std::sort(owners.begin(), owners.end(), [](const Player* a, const Player* b) {
                return a->feedbackUpdatedAt > b->feedbackUpdatedAt;
            });
            QList<FeedbackThread> threads;
            for (const Player* owner : owners)
                threads.append(feedbackThread(*owner));
            c.send(ServerMessage::FeedbackInbox{threads});
            return true;
        }
        QString userID;
        // The last case can dereference without a test: the inbox has returned, so only
        // DeleteFeedbackThread is left.
        if (const auto* open = message.as<ClientMessage::FeedbackOpenThread>())
            userID = open->userID;
        else if (const auto* reply = message.as<ClientMessage::ReplyFeedback>())
            userID = reply->userID;
        else
            userID = message.as<ClientMessage::DeleteFeedbackThread>()->userID;
        Player* owner = m_players.find(userID);
        if (!owner) {
            feedbackFailed(ServerTexts::playerNotFound);
            return true;
        }
        if (message.as<ClientMessage::FeedbackOpenThread>()) {
            // All administrators share this counter. When one opens the thread it counts as read
            // for the others too, which is why all of them get a new count.
            owner->unreadByAdmin = 0;
            c.send(ServerMessage::FeedbackThread{feedbackThread(*owner)});
            sendAdministratorsUnread();
        } else if (const auto* reply = message.as<ClientMessage::ReplyFeedback>()) {
            postFeedback(*owner, true, reply->text, c);
        } else {
            // The player stays and only the conversation goes. Both counters must be reset with
            // it, or the badges would go on counting messages that are gone.
            owner->feedback.clear();
            owner->unreadByUser = 0;
            owner->unreadByAdmin = 0;
            sendFeedbackUnread(*owner);
            sendAdministratorsUnread();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace tolvera
