/*
 * Drives one player's menu, the moderation alert and the blocked list over a shared online client.
 * In the menu, the friendship is worked out anew from the client's three lists on each read.
 * Sending or accepting a request first records the menu as the last actor and remembers the
 * friendship of that moment; after that a change in the lists ends the wait, or a client error is
 * copied into this menu's alert. The other two controllers hold no data and pass client signals on
 * to QML.
 */
#include "app/social/player_moderation_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"
#include "protocol/usernames.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace tolvera {

namespace {
// The menu that last sent a friendship action: the answer to it is that menu's alone.
QPointer<PlayerModerationController>& lastActor()
{
    // One slot serves all menus. QPointer empties itself when the menu is destroyed, so a later
    // menu at the same address is not mistaken for it.
    static QPointer<PlayerModerationController> actor;
    return actor;
}
} // namespace

PlayerModerationController::~PlayerModerationController() = default;

PlayerModerationController::PlayerModerationController(QObject* parent) : OnlineClientController(parent)
{
}

void PlayerModerationController::attach(OnlineClient& client)
{
    // Comparing with the remembered state ignores changes about other players: after a send from
    // canSend, an update that leaves this player at canSend keeps the wait, and one that gives
    // requestSent ends it.
    connect(&client, &OnlineClient::friendsChanged, this, [this] {
        // The lists moved for this player: the request went through.
        if (m_awaitingAnswer && friendship() != m_friendshipWhenActed)
            m_awaitingAnswer = false;
        emit friendshipChanged();
    });
    connect(&client, &OnlineClient::friendErrorChanged, this, &PlayerModerationController::takeClientError);
    // A search's failure is the search's own.
    connect(&client, &OnlineClient::isFindingUserChanged, this, [this] {
        // Only a search in progress stops the wait, so an error that follows it is not taken for
        // the answer to this menu's request.
        if (m_client && m_client->isFindingUser())
            m_awaitingAnswer = false;
    });
}

void PlayerModerationController::clientReplaced()
{
    // An answer from the old client can no longer arrive, so the wait and its error go with it.
    m_awaitingAnswer = false;
    m_friendError.clear();
    emit friendshipChanged();
    emit friendAlertChanged();
}

void PlayerModerationController::setGameID(const QString& id)
{
    if (m_gameID == id)
        return;
    m_gameID = id;
    emit playerChanged();
}

void PlayerModerationController::setUsername(const QString& username)
{
    if (m_username == username)
        return;
    m_username = username;
    emit playerChanged();
    // matches() reads the user name, so the friendship can change along with it; the game ID plays
    // no part there.
    emit friendshipChanged();
}

void PlayerModerationController::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit playerChanged();
    emit friendshipChanged();
}

std::optional<QString> PlayerModerationController::optionalUsername() const
{
    // Blanks alone count as no name, but a real name is passed on untrimmed.
    return m_username.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(m_username);
}

std::optional<QString> PlayerModerationController::optionalGameID() const
{
    return m_gameID.isEmpty() ? std::nullopt : std::optional<QString>(m_gameID);
}

bool PlayerModerationController::matches(const FriendInfo& entry) const
{
    // A known user name decides alone: a mismatch is final and does not fall back to the display
    // name, which two players may share.
    if (const auto username = optionalUsername())
        return Usernames::canonical(entry.username) == Usernames::canonical(*username);
    return entry.displayName.compare(m_name, Qt::CaseInsensitive) == 0;
}

bool PlayerModerationController::anyMatches(const QList<FriendInfo>& list) const
{
    return std::any_of(list.begin(), list.end(), [this](const FriendInfo& f) { return matches(f); });
}

bool PlayerModerationController::isFriend() const
{
    return m_client && anyMatches(m_client->friends().friends);
}

bool PlayerModerationController::hasSentRequest() const
{
    return m_client && anyMatches(m_client->friends().outgoing);
}

bool PlayerModerationController::hasIncomingRequest() const
{
    return m_client && anyMatches(m_client->friends().incoming);
}

PlayerModerationController::Friendship PlayerModerationController::friendship() const
{
    // The order decides when a player is in several lists: a friend outranks a sent request, which
    // outranks an incoming one. Without a client all three tests are false and the result is
    // canSend.
    if (isFriend())
        return Friendship::friend_;
    if (hasSentRequest())
        return Friendship::requestSent;
    if (hasIncomingRequest())
        return Friendship::canAccept;
    return Friendship::canSend;
}

QString PlayerModerationController::friendshipTitle() const
{
    switch (friendship()) {
    case Friendship::friend_:
        return qtr("Do'stlar safida");
    case Friendship::requestSent:
        return qtr("Taklif yuborilgan");
    case Friendship::canAccept:
        return qtr("Do'stlik taklifini qabul qilish");
    case Friendship::canSend:
        break;
    }
    return qtr("Do'stlik taklifini yuborish");
}

QString PlayerModerationController::accessibleName() const
{
    return qtr("{0}: amallar", m_name);
}

QVariantList PlayerModerationController::reportReasons()
{
    QVariantList reasons;
    for (const ReportReason reason : {ReportReason::name, ReportReason::photo, ReportReason::cheating,
                                      ReportReason::other})
        reasons.append(QVariantMap{{QStringLiteral("reason"), int(reason)},
                                   {QStringLiteral("title"), reportReasonTitle(reason)}});
    return reasons;
}

QString PlayerModerationController::blockTitle() const
{
    return qtr("{0} bloklansinmi?", m_name);
}

void PlayerModerationController::actedOnFriendship()
{
    // Must run before the request leaves: a client that reports its error during the call would
    // otherwise find m_awaitingAnswer false, and the error would be dropped.
    lastActor() = this;
    m_awaitingAnswer = true;
    m_friendshipWhenActed = friendship();
    // An old error would hide the new notice, since friendAlertMessage() prefers errors.
    if (!m_friendError.isEmpty()) {
        m_friendError.clear();
        emit friendAlertChanged();
    }
}

void PlayerModerationController::takeClientError()
{
    // If one menu acts and then a second, both are waiting, but only the second takes the error.
    if (!m_client || !m_client->friendError() || !m_awaitingAnswer || lastActor() != this)
        return;
    m_awaitingAnswer = false;
    m_friendError = *m_client->friendError();
    emit friendAlertChanged();
}

bool PlayerModerationController::friendAlertShown() const
{
    return !m_friendNotice.isEmpty() || !m_friendError.isEmpty();
}

QString PlayerModerationController::friendAlertMessage() const
{
    return m_friendError.isEmpty() ? m_friendNotice : m_friendError;
}

void PlayerModerationController::setFriendNotice(const QString& text)
{
    if (m_friendNotice == text)
        return;
    m_friendNotice = text;
    emit friendAlertChanged();
}

void PlayerModerationController::acceptFriendRequest()
{
    if (!m_client)
        return;
    const auto& incoming = m_client->friends().incoming;
    // The name sent comes from the list entry, so a player recognised only by display name can
    // still be accepted.
    const auto it = std::find_if(incoming.begin(), incoming.end(), [this](const FriendInfo& f) { return matches(f); });
    if (it == incoming.end())
        return;
    actedOnFriendship();
    m_client->respondToFriendRequest(it->username, true);
    setFriendNotice(qtr("{0} do'stlar safiga qo'shildi.", m_name));
}

void PlayerModerationController::sendFriendRequest()
{
    if (!m_client)
        return;
    // Checked before actedOnFriendship(), so a request that is never sent leaves no menu waiting.
    if (!m_client->account() && !m_client->hasSavedSignIn()) {
        setFriendNotice(qtr("Do'stlik taklifini yuborish uchun avval hisobingizga kiring."));
        return;
    }
    actedOnFriendship();
    m_client->sendFriendRequest(optionalUsername(), optionalGameID());
    // Shown without waiting for the server; an error that arrives later takes its place in
    // friendAlertMessage().
    setFriendNotice(qtr("{0}ga do'stlik taklifi yuborildi.", m_name));
}

void PlayerModerationController::report(int reason)
{
    // The reason arrives as a plain int, so the bounds are tested before the cast.
    if (!m_client || reason < 0 || reason > int(ReportReason::other))
        return;
    m_client->reportPlayer(optionalGameID(), optionalUsername(), ReportReason(reason), std::nullopt);
}

void PlayerModerationController::setConfirmingBlock(bool value)
{
    if (m_confirmingBlock == value)
        return;
    m_confirmingBlock = value;
    emit confirmingBlockChanged();
}

void PlayerModerationController::askBlock()
{
    setConfirmingBlock(true);
}

void PlayerModerationController::block()
{
    setConfirmingBlock(false);
    if (m_client)
        m_client->blockPlayer(optionalGameID(), optionalUsername(), m_name);
}

void PlayerModerationController::cancelBlock()
{
    setConfirmingBlock(false);
}

void PlayerModerationController::dismissFriendAlert()
{
    // Read before clearing, since afterwards it would be false every time.
    const bool shown = friendAlertShown();
    m_friendError.clear();
    m_friendNotice.clear();
    if (shown)
        emit friendAlertChanged();
    if (m_client)
        m_client->clearFoundUser();
}

void ModerationNoticeController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::moderationNoticeChanged, this, &ModerationNoticeController::noticeChanged);
}

void ModerationNoticeController::clientReplaced()
{
    emit noticeChanged();
}

QString ModerationNoticeController::title() const
{
    // shown() covers both the client pointer and the optional notice, which makes the two
    // dereferences valid.
    return shown() ? moderationNoticeTitle(*m_client->moderationNotice()) : QString();
}

QString ModerationNoticeController::message() const
{
    return shown() ? moderationNoticeMessage(*m_client->moderationNotice()) : QString();
}

void ModerationNoticeController::dismiss()
{
    if (m_client)
        m_client->clearModerationNotice();
}

void BlockedPlayersController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::blockedPlayersChanged, this, &BlockedPlayersController::rowsChanged);
}

void BlockedPlayersController::clientReplaced()
{
    emit rowsChanged();
}

QVariantList BlockedPlayersController::rows() const
{
    return m_client ? blockedRows(m_client->blockedPlayers()) : QVariantList{};
}

QString BlockedPlayersController::subtitle() const
{
    return qtr("{0} ta", qint64(m_client ? m_client->blockedPlayers().size() : 0));
}

void BlockedPlayersController::unblock(const QString& id)
{
    if (m_client && !id.isEmpty())
        m_client->unblockPlayer(id);
}

} // namespace tolvera

#include "moc_player_moderation_controller.cpp"
