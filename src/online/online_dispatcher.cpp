/*
 * Turns each decoded server message into changes of OnlineClient's state. OnlineClient::handle
 * visits the message with a short-lived ServerMessageDispatcher, whose matching overload writes
 * through the client's setters and fields, so the client itself holds what lasts between messages.
 * Game messages are checked against the held match by id before they touch it, and failure texts
 * pass through translated() on their way to the user. Some overloads depend on each other's order:
 * Welcome arms a check that Resync clears and Pong settles, and SignedIn and AccountUpdated share
 * one path for taking over an account.
 */
#include "online/online_client.h"

#include "common/language.h"
#include "common/text.h"
#include "core/errors.h"
#include "core/localizer.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include "protocol/client_message.h"
#include "protocol/server_reasons.h"
#include "protocol/server_message.h"

namespace tolvera {

namespace {

// The server's failure texts are Uzbek source texts of the catalogue, a few filled in with a
// value; others come back unchanged.
QString translated(const QString& serverText)
{
    const std::string text = stdstr(serverText);
    // A text that is itself a catalogue key needs no pattern matching, so the templates are tried
    // only after this lookup fails.
    if (Localizer::catalogueValue(text))
        return qstr(Localizer::translate(text));
    // The text may be a template already filled in by the server. Each template becomes a regular
    // expression that recovers the values, so the translated template can be filled with them
    // again. For example, "Wait {0} s" matches "Wait 30 s" and yields "30" for {0}. The first
    // template that matches wins.
    for (const QString& pattern : ServerReasons::templates()) {
        // The template with each "{n}" as a capture, the rest literal.
        static const QRegularExpression placeholder(QStringLiteral("\\{(\\d)\\}"));
        // Anchored at both ends: a template must account for the whole text, and the lazy captures
        // are stretched as far as the literal parts require. Without the end anchor a trailing
        // capture would stop after one character.
        QString expression = QStringLiteral("^");
        QList<int> order;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
            const auto m = it.next();
            expression += QRegularExpression::escape(pattern.mid(from, m.capturedStart() - from));
            expression += QStringLiteral("(.+?)");
            // Placeholders may stand in any order, so the number of each is kept beside its
            // capture. For "{1} of {0}" the order is 1, 0: capture 1 goes to values[1] and capture
            // 2 to values[0].
            order.append(m.captured(1).toInt());
            from = m.capturedEnd();
        }
        expression += QRegularExpression::escape(pattern.mid(from)) + QStringLiteral("$");
        const auto match = QRegularExpression(expression).match(serverText);
        if (!match.hasMatch())
            continue;
        std::vector<std::string> values(std::size_t(order.size()));
        for (qsizetype i = 0; i < order.size(); ++i) {
            // Capture 0 is the whole match, hence the + 1 below. A placeholder number beyond the
            // number of placeholders has no slot and is skipped rather than written out of bounds.
            if (order[i] < int(values.size()))
                values[std::size_t(order[i])] = stdstr(match.captured(int(i) + 1));
        }
        std::vector<Localizer::Arg> args(values.begin(), values.end());
        return qstr(Localizer::translateArgs(stdstr(pattern), args));
    }
    return qstr(Localizer::translate(text));
}

QString languageCode()
{
    // There is no default case, so a compiler that checks enum switches can point out a language
    // added later; until it has a case here it is reported as "uz".
    switch (Localizer::language()) {
    case AppLanguage::ru: return QStringLiteral("ru");
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::uz: break;
    }
    return QStringLiteral("uz");
}

} // namespace

// One overload per server message; each applies its message to the client's state.
class ServerMessageDispatcher {
public:
    explicit ServerMessageDispatcher(OnlineClient& client) : c(client) {}

    void operator()(const ServerMessage::Welcome& m)
    {
        // Kept for the next connection: handshakeMessage() sends this token with whichever
        // handshake it builds.
        c.m_token = m.token;
        c.setPlayerName(m.name);
        // The new serial must exist before the lines below stamp it on a waiting move. Connection
        // 0 there means the move has not gone out on any connection yet.
        ++c.m_connectionSerial;
        c.setConnection({OnlineConnection::State::connected, {}});
        // A queued move goes out now, on this connection.
        if (c.m_unconfirmedMove && c.m_unconfirmedMove->connection == 0)
            c.m_unconfirmedMove->connection = c.m_connectionSerial;
        c.flushQueue();
        // The server resyncs a game it still runs while it handles the handshake; the pong to this
        // ping comes after that, so a pong with no resync means the game is gone.
        if (matchRunning()) {
            // Armed before the ping is written. A Resync of this id disarms it; if the Pong finds
            // it still set, the match is ended as unknown to the server.
            c.m_awaitingResyncOf = c.m_match->id;
            c.write(ClientMessage::Ping{});
        } else {
            // With no running match there is nothing to wait for, so an expectation left from an
            // earlier connection is dropped.
            c.m_awaitingResyncOf.reset();
        }
    }
    void operator()(const ServerMessage::Searching&) { c.setLobby({OnlineLobby::State::searching, {}}); }
    void operator()(const ServerMessage::SearchCancelled&) { c.setLobby({}); }
    void operator()(const ServerMessage::InviteCreated& m) { c.setLobby(OnlineLobby::hosting(m.code)); }
    void operator()(const ServerMessage::InviteCancelled&) { c.setLobby({}); }
    void operator()(const ServerMessage::InviteFailed& m) { c.setInviteError(translated(m.reason)); }
    void operator()(const ServerMessage::GameStarted& m) { startMatch(m.snapshot, true); }
    void operator()(const ServerMessage::Resync& m)
    {
        // Must be cleared before the pong arrives, or Pong would end a game the server has just
        // confirmed.
        if (c.m_awaitingResyncOf == m.snapshot.gameID)
            c.m_awaitingResyncOf.reset();
        startMatch(m.snapshot, false);
        // Runs after startMatch, so it works with the match as the snapshot left it.
        c.resendLostMove();
    }
    void operator()(const ServerMessage::MoveMade& m)
    {
        if (!isHeldMatch(m.gameID))
            return;
        const Millis now = c.m_clock.now();
        c.updateMatch([&](OnlineMatch& match) {
            // Only the next half-move: our own echoed moves are already in the game.
            if (m.ply - 1 == qint64(match.game.moves().size())) {
                // Plies count from 1. With 4 half-moves in the game, ply 5 is played; ply 4, an
                // echo, and ply 6, past a gap, leave the moves alone. A move that does not parse
                // or that the game rejects is ignored too. The clocks below are taken in every
                // case.
                if (const auto move = Move::fromUci(stdstr(m.uci))) {
                    try {
                        match.game.play(*move);
                    } catch (const GameError&) {
                    }
                }
            }
            match.clocks = m.clocks;
            match.clocksReceivedAt = now;
            match.drawDeclined = false;
        });
        // A later ply confirms the move as well: one waiting at ply 5 is settled by ply 5 or by
        // ply 6, since the game could not have gone on without it.
        if (c.m_unconfirmedMove && c.m_unconfirmedMove->gameID == m.gameID && m.ply >= c.m_unconfirmedMove->ply)
            c.m_unconfirmedMove.reset();
    }
    void operator()(const ServerMessage::DrawOffered& m)
    {
        if (isHeldMatch(m.gameID))
            c.updateMatch([](OnlineMatch& match) { match.drawOfferedBy = match.opponentSide(); });
    }
    void operator()(const ServerMessage::DrawDeclined& m)
    {
        if (isHeldMatch(m.gameID))
            c.updateMatch([](OnlineMatch& match) {
                // The refusal is shown only if our own offer was standing in a game still under
                // way. An offer from the opponent is just cleared. The next MoveMade takes the
                // flag down again.
                if (match.drawOfferedBy == match.side && !match.result)
                    match.drawDeclined = true;
                match.drawOfferedBy.reset();
            });
    }
    void operator()(const ServerMessage::TakebackRequested& m)
    {
        if (isHeldMatch(m.gameID))
            c.updateMatch([](OnlineMatch& match) { match.takebackOfferedBy = match.opponentSide(); });
    }
    void operator()(const ServerMessage::TakebackDeclined& m)
    {
        if (!isHeldMatch(m.gameID))
            return;
        c.updateMatch([](OnlineMatch& match) {
            // Same rule as for a declined draw: only our own request in an unfinished game counts
            // as refused.
            if (match.takebackOfferedBy == match.side && !match.result)
                match.takebackRefused = true;
            match.takebackOfferedBy.reset();
        });
    }
    void operator()(const ServerMessage::OpponentConnection& m)
    {
        if (isHeldMatch(m.gameID))
            c.updateMatch([&](OnlineMatch& match) { match.opponentConnected = m.connected; });
    }
    void operator()(const ServerMessage::GameOver& m)
    {
        if (!isHeldMatch(m.gameID))
            return;
        const Millis now = c.m_clock.now();
        c.updateMatch([&](OnlineMatch& match) {
            match.clocks = m.clocks;
            match.clocksReceivedAt = now;
            match.drawOfferedBy.reset();
            // From here matchRunning() is false, so a late Pong or Error no longer ends this match
            // as unknown, while isHeldMatch() still accepts messages about it.
            match.result = OnlineMatch::Result{m.result, m.reason};
        });
    }
    void operator()(const ServerMessage::Error& m)
    {
        // The stand-in's and the server's refusal of a move or action in a game it does not run.
        if (m.message == ServerReasons::gameNotRunning) {
            // endUnknownMatch() gives the match a result but keeps it held, so the check below
            // then returns and the raw error is not shown on top of the ended game.
            if (matchRunning())
                c.endUnknownMatch();
            // Otherwise the answer to a resignation of a game that ended meanwhile: nothing to show.
            if (c.m_match || c.m_leftGameID)
                return;
        }
        const QString text = translated(m.message);
        // A search answered with a general failure is over: say why instead of spinning on.
        if (c.m_isFindingUser) {
            c.setFindingUser(false);
            c.setFriendError(text);
        }
        c.setLastError(text);
    }
    void operator()(const ServerMessage::Pong&)
    {
        // The expectation is taken out whatever the outcome, so one Welcome can end a match
        // through at most one pong. The match may have been replaced or finished in the meantime,
        // hence both checks.
        if (auto awaited = std::exchange(c.m_awaitingResyncOf, std::nullopt); awaited && isHeldMatch(*awaited)
            && matchRunning())
            c.endUnknownMatch();
    }
    void operator()(const ServerMessage::SignedIn& m)
    {
        if (c.m_pushDevice)
            c.write(ClientMessage::RegisterPush{c.m_pushDevice->first, c.m_pushDevice->second, languageCode()});
        applyAccount(m.account);
        // Account data changed while we could not send it goes up now.
        if (auto pending = std::exchange(c.m_pendingAccountData, std::nullopt))
            c.write(ClientMessage::SaveData{*pending});
    }
    void operator()(const ServerMessage::AuthFailed& m)
    {
        // Without a pending sign-in the handshake resumed with the stored token, so that token is
        // what the server refused and it must go. A refused new sign-in leaves the stored token
        // alone. This has to be tested before m_pendingAuth is reset.
        if (!c.m_pendingAuth)
            c.keepSignInToken(std::nullopt);
        c.m_pendingAuth.reset();
        c.setSigningIn(false);
        c.setAuthError(translated(m.reason));
        c.setAccount(std::nullopt);
        c.m_pendingAccountData.reset();
        c.resetAccountState();
        // A server that no longer knows the session does not run its game either.
        if (matchRunning())
            c.endUnknownMatch();
        // Last, and it also clears m_wantsConnection, so the client does not keep reconnecting
        // with a sign-in that was refused.
        c.disconnect();
    }
    void operator()(const ServerMessage::AccountUpdated& m) { applyAccount(m.account); }
    void operator()(const ServerMessage::AccountData& m)
    {
        if (c.m_onAccountData)
            c.m_onAccountData(m.json);
    }
    void operator()(const ServerMessage::AccountDeleted&)
    {
        // Unlike in AuthFailed, the stored token goes whether or not a sign-in is pending: the
        // account it belongs to no longer exists.
        c.keepSignInToken(std::nullopt);
        c.setAccount(std::nullopt);
        c.m_pendingAccountData.reset();
        c.resetAccountState();
        c.forgetFeedbackDrafts();
        c.disconnect();
    }
    void operator()(const ServerMessage::EngineOutput& m)
    {
        const auto it = c.m_engineStreams.find(m.id);
        if (it == c.m_engineStreams.end())
            return;
        // Copied out of the map because the erase below invalidates the iterator. The pointer is
        // guarded: a reader may have destroyed its stream while the server was still sending lines
        // for it.
        QPointer<ServerAnalysisStream> stream = *it;
        const bool last = m.line.startsWith(u"bestmove");
        // "bestmove" is the line that ends a UCI search. The entry is removed before the stream is
        // told, so a reader that reacts by starting another search finds this one already gone.
        if (last)
            c.m_engineStreams.erase(it);
        if (!stream)
            return;
        stream->push(m.line);
        if (last)
            stream->finish();
    }
    void operator()(const ServerMessage::EngineError& m)
    {
        // take() returns a null pointer for an unknown id, so an error for a search already
        // finished or dropped does nothing.
        const QPointer<ServerAnalysisStream> stream = c.m_engineStreams.take(m.id);
        if (stream)
            stream->fail({EngineSearchError::Kind::refused, translated(m.reason)});
    }
    void operator()(const ServerMessage::RatingChanged& m)
    {
        if (c.m_account) {
            AccountInfo account = *c.m_account;
            // An account without ratings yet starts from an empty map, so its first rating is
            // stored as well.
            auto ratings = account.ratings.value_or(QMap<QString, RatingInfo>{});
            ratings.insert(rawText(m.category), m.rating);
            account.ratings = ratings;
            c.setAccount(account);
        }
        // The account's rating changes for any game, but the delta is attached only to the match
        // on screen, which normally has its result by now.
        if (isHeldMatch(m.gameID))
            c.updateMatch([&](OnlineMatch& match) { match.ratingChange = OnlineMatch::RatingChange{m.rating, m.delta}; });
    }
    void operator()(const ServerMessage::UsernameFailed& m)
    {
        c.setSavingUsername(false);
        c.setUsernameError(translated(m.reason));
    }
    void operator()(const ServerMessage::ProfileFailed& m)
    {
        c.setSavingProfile(false);
        c.setProfileError(translated(m.reason));
    }
    void operator()(const ServerMessage::Friends& m)
    {
        c.setFriends(m.list);
        // The user found by a search stays on display while the list changes, so the relation
        // shown with it is worked out again from the new list.
        if (c.m_foundUser) {
            FoundUser found = *c.m_foundUser;
            found.relation = c.relation(found.user.username);
            c.m_foundUser = found;
            emit c.foundUserChanged();
        }
    }
    void operator()(const ServerMessage::UserFound& m)
    {
        c.setFindingUser(false);
        c.setFriendError(std::nullopt);
        c.setFoundUser(FoundUser{m.user, m.relation});
    }
    void operator()(const ServerMessage::FriendFailed& m)
    {
        c.setFindingUser(false);
        c.setFriendError(translated(m.reason));
    }
    void operator()(const ServerMessage::GameInvite& m)
    {
        // An invitation that comes during a running game is discarded, not kept for when the game
        // ends.
        if (matchRunning())
            return;
        c.setIncomingInvite(OnlineGameInvite{m.code, m.from, m.time});
    }
    void operator()(const ServerMessage::GameInviteCancelled& m)
    {
        // Compared by code, so a late cancellation of an earlier invitation does not remove a
        // newer one.
        if (c.m_incomingInvite && c.m_incomingInvite->code == m.code)
            c.setIncomingInvite(std::nullopt);
    }
    void operator()(const ServerMessage::GameInviteDeclined& m) { c.setDeclinedBy(m.username); }
    void operator()(const ServerMessage::LiveGame& m)
    {
        // A game running here takes precedence over one reported elsewhere. An empty snapshot
        // clears the earlier report.
        c.setLiveGameElsewhere(matchRunning() ? std::nullopt : m.snapshot);
    }
    void operator()(const ServerMessage::LeagueResult& m)
    {
        if (c.m_account) {
            // Changed in place rather than through setAccount(), so the signal has to be emitted
            // by hand.
            c.m_account->league = m.league;
            emit c.accountChanged();
        }
        c.setLastLeagueResult(OnlineLeagueResult{m.gameID, m.league, m.counted, m.skip, m.promoted});
        // The table is asked for again only if one has been loaded before and the game counted
        // towards the league.
        if (m.counted && c.m_leaderboard)
            c.write(ClientMessage::LeagueLeaderboard{});
    }
    void operator()(const ServerMessage::LeagueTable& m) { c.setLeagueKings(m.kings); }
    void operator()(const ServerMessage::LeagueLeaderboard& m)
    {
        c.setLeaderboard(OnlineLeaderboard{m.top, m.friends, m.me});
    }
    void operator()(const ServerMessage::FeedbackThread& m)
    {
        const FeedbackThread& thread = m.thread;
        const bool admin = c.isAdmin();
        // An administrator receives threads of many users; one that is not open must not replace
        // the one being read.
        if (admin && c.m_openFeedbackUserID != thread.userID)
            return;
        // The other side has stopped typing once its message is last and the thread has changed in
        // length. Going from 3 messages to 4 with theirs last hides the mark; the same 3 sent
        // again leave it showing.
        if (!thread.messages.isEmpty() && thread.messages.last().fromAdmin != admin
            && (!c.m_feedbackThread || c.m_feedbackThread->messages.size() != thread.messages.size())) {
            ++c.m_typingClearGeneration;
            c.setFeedbackPeerTyping(false);
        }
        // The server's thread replaces our optimistic messages, except those it cannot have yet:
        // written offline, they keep their marks and their place by the time they were written,
        // so a later answer of the administrator comes after them.
        FeedbackThread shown = thread;
        if (c.m_feedbackThread && c.m_feedbackThread->userID == thread.userID) {
            for (const FeedbackMessage& local : c.m_feedbackThread->messages) {
                // Only messages still queued or marked as failed are carried over. Other local
                // copies give way to the server's thread, otherwise they would appear twice.
                if (!c.m_queuedFeedback.contains(local.id) && !c.m_failedFeedback.contains(local.id))
                    continue;
                // Finds the first message written strictly later and inserts before it; with none
                // later, the message goes to the end. Between server messages of 10:00 and 10:10,
                // a local one of 10:05 lands in the middle. Equal times keep the local message
                // after the one already there, so several local messages stay in order.
                const auto later = std::find_if(shown.messages.begin(), shown.messages.end(),
                                                [&](const FeedbackMessage& m) { return m.sentAt > local.sentAt; });
                shown.messages.insert(later, local);
            }
        }
        c.setFeedbackThread(shown);
    }
    void operator()(const ServerMessage::FeedbackInbox& m) { c.setFeedbackInbox(m.threads); }
    void operator()(const ServerMessage::FeedbackUnread& m) { c.setFeedbackUnread(m.count); }
    void operator()(const ServerMessage::FeedbackFailed& m) { c.setFeedbackError(translated(m.reason)); }
    void operator()(const ServerMessage::FeedbackTyping& m)
    {
        // An administrator sees typing only from the user whose thread is open; a user sees it
        // only from the administrator.
        if (c.isAdmin()) {
            if (!m.fromAdmin && c.m_openFeedbackUserID == m.userID)
                c.showPeerTyping();
        } else if (m.fromAdmin) {
            c.showPeerTyping();
        }
    }
    void operator()(const ServerMessage::PlayerReported&)
    {
        c.setModerationNotice(ModerationNotice{ModerationNotice::Kind::reported, {}});
    }
    void operator()(const ServerMessage::BlockedPlayers& m)
    {
        c.setBlockedPlayers(m.players);
        // The list also arrives when no block was requested. The notice appears only if a name is
        // waiting, and taking the name out keeps the next list from repeating it.
        if (auto name = std::exchange(c.m_pendingBlockName, std::nullopt))
            c.setModerationNotice(ModerationNotice{ModerationNotice::Kind::blocked, *name});
    }
    void operator()(const ServerMessage::ModerationFailed& m)
    {
        // Dropped so that a later BlockedPlayers message does not announce a block that failed.
        c.m_pendingBlockName.reset();
        c.setModerationNotice(ModerationNotice{ModerationNotice::Kind::failed, translated(m.reason)});
    }

private:
    // A finished match is still held until another replaces it.
    bool isHeldMatch(const QString& gameID) const { return c.m_match && c.m_match->id == gameID; }
    bool matchRunning() const { return c.m_match && !c.m_match->result; }

    // `begins`: the server's start of a game, which is new even when a restarted server gives it
    // an id seen before; a resync is of a game under way.
    void startMatch(const GameSnapshot& snapshot, bool begins)
    {
        // A game the player has left must not come back through a resync. A real start under the
        // same id is a different game, so it lifts the mark and goes on.
        if (c.m_leftGameID == snapshot.gameID) {
            if (!begins)
                return;
            c.m_leftGameID.reset();
        }
        c.setLobby({});
        c.setLiveGameElsewhere(std::nullopt);
        // Points into the held match, so it is valid only until setMatch() below replaces that
        // match. Everything that compares old and new must come before.
        const OnlineMatch* previous = c.m_match ? &*c.m_match : nullptr;
        OnlineMatch next = OnlineMatch::fromSnapshot(snapshot, previous, c.m_clock.now(), begins);
        // The counter moves only when the snapshot does not continue the held match, so a resync
        // after a short loss of connection is not taken for another game.
        if (!previous || !OnlineMatch::continues(snapshot, *previous, begins))
            next.instance = ++c.m_gamesBegun;
        c.setMatch(std::move(next));
    }

    void applyAccount(const AccountInfo& account)
    {
        c.setAccount(account);
        c.setPlayerName(account.displayName);
        c.keepSignInToken(account.signInToken);
        // The stored token now carries the sign-in: with m_pendingAuth empty, the next handshake
        // resumes from that token instead of repeating the original credentials.
        c.m_pendingAuth.reset();
        c.setSigningIn(false);
        c.setAuthError(std::nullopt);
        // A successful change of username or profile is answered with the account itself, so its
        // arrival is what ends these waits; failures have messages of their own.
        c.setSavingUsername(false);
        c.setUsernameError(std::nullopt);
        c.setSavingProfile(false);
    }

    OnlineClient& c;
};

// Ends the held match locally when the server turns out not to run it. The callers check
// matchRunning() first, so a result already received is not overwritten. Setting a result makes
// that check false, and a second sign of the same loss has no further effect.
void OnlineClient::endUnknownMatch()
{
    m_awaitingResyncOf.reset();
    updateMatch([](OnlineMatch& match) {
        // "*" is the PGN mark for a game without a result: nobody wins or loses here.
        match.result = OnlineMatch::Result{QStringLiteral("*"), EndReason::aborted};
        match.unknownToServer = true;
        // No side's clock may go on running, and the open offers below can no longer be answered.
        match.clocks.running.reset();
        match.drawOfferedBy.reset();
        match.takebackOfferedBy.reset();
        match.opponentConnected = true;
    });
}

void OnlineClient::handle(const ServerMessage& message)
{
    // std::visit requires an overload for every alternative of the variant, so a message type
    // added without one fails to compile. The dispatcher lives for this call alone and must not
    // keep state of its own.
    std::visit(ServerMessageDispatcher(*this), message.value);
}

} // namespace tolvera
