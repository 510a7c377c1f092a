/*
 * Carries out the player's friend, feedback and moderation requests, updating what the screens
 * show before the server answers. Most friend and moderation calls first clear the previous error
 * or notice, then send a message. Feedback drafts go through two stages: setFeedbackDraft keeps
 * typed text in memory, and saveFeedbackDrafts later moves it to the settings in one batch, while
 * feedbackDraft reads the memory first. Delayed callbacks compare a generation counter, so a timer
 * from an earlier call does nothing once a newer one has started.
 */
#include "online/online_client.h"

#include "common/language.h"
#include "common/settings.h"
#include "protocol/client_message.h"
#include "protocol/usernames.h"

#include <QDateTime>
#include <QUuid>

namespace tolvera {

namespace {
constexpr QLatin1String draftGroup("feedback.drafts");

// User ids are the server's: encoded, they cannot clash with the settings file's own syntax.
QString draftKey(const QString& conversation)
{
    // The URL-safe alphabet has no slash, so the one after the group is the only separator in the
    // key.
    return QString(draftGroup) + u'/'
        + QString::fromLatin1(conversation.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Given back to the draft, each message's text took whole lines of it.
bool holdsAsLines(const QString& text, const QString& lines)
{
    // Searching goes on one character after each hit, because an early hit may lie inside a word.
    // For "ok" in "look" followed by a line "ok", the hit at 2 fails since an "o" precedes it, and
    // the hit at 5 fills its line.
    for (qsizetype at = text.indexOf(lines); at >= 0; at = text.indexOf(lines, at + 1)) {
        const qsizetype end = at + lines.size();
        if ((at == 0 || text[at - 1] == u'\n') && (end == text.size() || text[end] == u'\n'))
            return true;
    }
    return false;
}
} // namespace

void OnlineClient::refreshFriends()
{
    // A saved sign-in is enough, so the list can be asked for before the account is known.
    if ((m_account && m_account->username) || hasSavedSignIn())
        send(ClientMessage::FriendsList{});
}

void OnlineClient::findUser(const QString& username)
{
    setFriendError(std::nullopt);
    setFoundUser(std::nullopt);
    setFindingUser(true);
    send(ClientMessage::FindUser{username});
    // A connected server that never answers must not leave the search spinning.
    const quint64 generation = ++m_findUserGeneration;
    // The timer is left to run out rather than stopped. It reports an error only if no newer
    // search has begun and this one is still marked as running.
    m_clock.singleShot(saveWatchdog, this, [this, generation] {
        if (generation != m_findUserGeneration || !m_isFindingUser)
            return;
        setFindingUser(false);
        setFriendError(qtr("Server javob bermadi. Keyinroq urinib ko'ring."));
    });
}

void OnlineClient::clearFoundUser()
{
    setFoundUser(std::nullopt);
    setFriendError(std::nullopt);
    // Ending the search also keeps the watchdog started by findUser from reporting an error later.
    setFindingUser(false);
}

void OnlineClient::sendFriendRequest(const OptionalText& username, const OptionalText& gameID)
{
    setFriendError(std::nullopt);
    send(ClientMessage::SendFriendRequest{username, gameID});
}

void OnlineClient::respondToFriendRequest(const QString& username, bool accept)
{
    setFriendError(std::nullopt);
    send(ClientMessage::RespondFriendRequest{username, accept});
}

void OnlineClient::cancelFriendRequest(const QString& username)
{
    setFriendError(std::nullopt);
    send(ClientMessage::CancelFriendRequest{username});
}

void OnlineClient::removeFriend(const QString& username)
{
    setFriendError(std::nullopt);
    send(ClientMessage::RemoveFriend{username});
}

FriendRelation OnlineClient::relation(const QString& username) const
{
    // Both names are brought to canonical form, so different spellings of one username match.
    const QString wanted = Usernames::canonical(username);
    const auto holds = [&](const QList<FriendInfo>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const FriendInfo& f) { return Usernames::canonical(f.username) == wanted; });
    };
    // The order of the checks settles a name found in several lists: friendship comes before a
    // sent request, and a sent one before a received one.
    if (holds(m_friends.friends))
        return FriendRelation::friends;
    if (holds(m_friends.outgoing))
        return FriendRelation::requestSent;
    if (holds(m_friends.incoming))
        return FriendRelation::requestReceived;
    return FriendRelation::none;
}

void OnlineClient::openFeedback()
{
    if (!m_account)
        return;
    setFeedbackError(std::nullopt);
    write(ClientMessage::FeedbackOpen{});
}

// Shows the message in the open thread at once, then sends its text. A userID means an admin's
// reply to that user; without one the message belongs to the account's own conversation. Blank
// text is dropped.
void OnlineClient::sendFeedback(const QString& text, const OptionalText& userID)
{
    const QString trimmed = text.trimmed();
    if (!m_account || trimmed.isEmpty())
        return;
    setFeedbackError(std::nullopt);
    FeedbackMessage message;
    // A temporary id made here, under which the queued and failed messages are looked up.
    message.id = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    message.fromAdmin = userID.has_value();
    message.text = trimmed;
    // Seconds with a fraction: 1500 ms becomes 1.5.
    message.sentAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString conversation = userID.value_or(m_account->userID);
    // Offline it waits in the queue and shows as waiting; it goes with the next welcome.
    if (!isConnected())
        m_queuedFeedback.insert(message.id, {conversation, trimmed, ++m_feedbackWritten});
    // The draft goes out now: what it held of unsent messages is in this one or was deleted.
    const QSet<QString> givenBack = m_draftSources.take(conversation);
    if (m_feedbackThread) {
        // A reply to a user whose thread is not the one on display leaves that thread untouched.
        if (!userID || *userID == m_feedbackThread->userID) {
            FeedbackThread thread = *m_feedbackThread;
            // A message that was not sent had its text put back into the composer: when that text
            // goes out now, the old bubble would show it twice.
            for (qsizetype i = thread.messages.size() - 1; i >= 0; --i) {
                const FeedbackMessage& old = thread.messages[i];
                // The old bubble goes only if its text was given back, it is still marked as
                // failed, and the outgoing text holds it as whole lines. If the user reworded it,
                // it stays.
                if (givenBack.contains(old.id) && m_failedFeedback.contains(old.id)
                    && holdsAsLines(trimmed, old.text)) {
                    // The reference points into the list, so the id has to be used before removeAt
                    // takes the element away. Walking from the end keeps the indexes still to be
                    // visited valid.
                    m_failedFeedback.remove(old.id);
                    thread.messages.removeAt(i);
                }
            }
            thread.messages.append(message);
            m_feedbackThread = thread;
            emit feedbackThreadChanged();
        }
    } else if (!userID) {
        // The first message of one's own conversation starts a local thread, so there is something
        // to show before the server sends one.
        FeedbackThread thread;
        thread.userID = m_account->userID;
        thread.displayName = m_account->displayName;
        thread.messages = {message};
        setFeedbackThread(thread);
    }
    // Lets the next typing signal go out at once instead of waiting for the rest of the interval.
    m_lastTypingSent.reset();
    if (userID)
        send(ClientMessage::ReplyFeedback{*userID, trimmed});
    else
        send(ClientMessage::SendFeedback{trimmed});
}

QString OnlineClient::feedbackDraft(const QString& conversation) const
{
    if (conversation.isEmpty())
        return {};
    // Unsaved text wins over the settings even when empty, otherwise a draft just cleared would
    // come back from the file.
    if (const auto unsaved = m_unsavedDrafts.constFind(conversation); unsaved != m_unsavedDrafts.constEnd())
        return *unsaved;
    return Settings().text(draftKey(conversation), QString());
}

void OnlineClient::setFeedbackDraft(const QString& conversation, const QString& text)
{
    // Unchanged text stops here, so a listener that writes the same text back does not set off
    // another signal.
    if (conversation.isEmpty() || feedbackDraft(conversation) == text)
        return;
    // Every write of the settings file goes to disk: what is typed meanwhile goes with one write.
    m_unsavedDrafts.insert(conversation, text);
    // A running timer is not restarted: the delay counts from the first unsaved change, and steady
    // typing cannot put the save off.
    if (!m_draftSaveTimer->isActive())
        m_draftSaveTimer->start(draftSaveDelay);
    emit feedbackDraftChanged(conversation);
}

void OnlineClient::saveFeedbackDrafts()
{
    m_draftSaveTimer->stop();
    if (m_unsavedDrafts.isEmpty())
        return;
    Settings settings;
    for (auto it = m_unsavedDrafts.cbegin(); it != m_unsavedDrafts.cend(); ++it) {
        // An empty draft removes its key; feedbackDraft returns empty text for a missing key
        // anyway.
        if (it->isEmpty())
            settings.remove(draftKey(it.key()));
        else
            settings.setText(draftKey(it.key()), *it);
    }
    m_unsavedDrafts.clear();
}

void OnlineClient::forgetFeedbackDrafts()
{
    m_draftSaveTimer->stop();
    // The keys are copied before clearing because the signals go out last, when a listener reading
    // the draft already finds it gone.
    const QStringList typed = m_unsavedDrafts.keys();
    m_unsavedDrafts.clear();
    m_draftSources.clear();
    Settings().remove(draftGroup);
    for (const QString& conversation : typed)
        emit feedbackDraftChanged(conversation);
}

void OnlineClient::sendTyping(const OptionalText& userID)
{
    if (!m_account)
        return;
    const Millis now = m_clock.now();
    // The first call passes since no time is stored yet. A gap of exactly typingInterval still
    // counts as too soon.
    if (m_lastTypingSent && now - *m_lastTypingSent <= typingInterval)
        return;
    m_lastTypingSent = now;
    write(ClientMessage::FeedbackTyping{userID});
}

void OnlineClient::loadFeedbackInbox()
{
    if (isAdmin())
        write(ClientMessage::FeedbackInbox{});
}

void OnlineClient::openFeedbackThread(const QString& userID)
{
    if (!isAdmin())
        return;
    m_openFeedbackUserID = userID;
    setFeedbackPeerTyping(false);
    // A thread already on display is kept with its local messages. For another user the inbox copy
    // is shown meanwhile, or nothing if the inbox has none.
    if (!m_feedbackThread || m_feedbackThread->userID != userID) {
        const auto it = std::find_if(m_feedbackInbox.begin(), m_feedbackInbox.end(),
                                     [&](const FeedbackThread& t) { return t.userID == userID; });
        setFeedbackThread(it == m_feedbackInbox.end() ? OptionalFeedbackThread{} : OptionalFeedbackThread{*it});
    }
    write(ClientMessage::FeedbackOpenThread{userID});
}

void OnlineClient::closeFeedbackThread()
{
    setFeedbackThread(std::nullopt);
    m_openFeedbackUserID.reset();
    setFeedbackPeerTyping(false);
}

void OnlineClient::deleteFeedbackThread(const QString& userID)
{
    if (!isAdmin())
        return;
    write(ClientMessage::DeleteFeedbackThread{userID});
    // The thread leaves the local inbox without waiting for the server's answer.
    m_feedbackInbox.removeIf([&](const FeedbackThread& t) { return t.userID == userID; });
    emit feedbackInboxChanged();
    if (m_feedbackThread && m_feedbackThread->userID == userID)
        closeFeedbackThread();
}

void OnlineClient::showPeerTyping()
{
    setFeedbackPeerTyping(true);
    // Each new signal outdates the earlier timers, so the indicator stays until peerTypingShown
    // after the last one.
    const quint64 generation = ++m_typingClearGeneration;
    m_clock.singleShot(peerTypingShown, this, [this, generation] {
        if (generation == m_typingClearGeneration)
            setFeedbackPeerTyping(false);
    });
}

void OnlineClient::clearModerationNotice()
{
    setModerationNotice(std::nullopt);
}

void OnlineClient::reportPlayer(const OptionalText& gameID, const OptionalText& username, ReportReason reason,
                                const OptionalText& details)
{
    setModerationNotice(std::nullopt);
    send(ClientMessage::ReportPlayer{gameID, username, reason, details});
}

void OnlineClient::blockPlayer(const OptionalText& gameID, const OptionalText& username,
                               const OptionalText& displayName)
{
    setModerationNotice(std::nullopt);
    // The block request carries no display name, so it is kept here.
    m_pendingBlockName = displayName;
    send(ClientMessage::BlockPlayer{gameID, username});
}

void OnlineClient::unblockPlayer(const QString& id)
{
    send(ClientMessage::UnblockPlayer{id});
}

bool OnlineClient::isBlocked(const QString& username) const
{
    const QString wanted = Usernames::canonical(username);
    return std::any_of(m_blockedPlayers.begin(), m_blockedPlayers.end(), [&](const BlockedPlayer& p) {
        // An entry without a username matches no name.
        return p.username && Usernames::canonical(*p.username) == wanted;
    });
}

} // namespace tolvera
