/*
 * Shows the client's friend lists, search result and connection state, and turns each button into
 * a client call. Client signals are passed on as the page's own, after which the properties are
 * read again. Searching goes from setQuery() through search(), which checks the name here before
 * the client looks it up. Removing and inviting each take two steps: a start method stores whom it
 * is about, and a confirming method makes the call and clears that choice. A change of user name
 * loads the lists again through accountChanged().
 */
#include "app/social/friends_page_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"
#include "common/text.h"
#include "online/connection_notice.h"
#include "protocol/usernames.h"

namespace tolvera {

FriendsPageController::FriendsPageController(QObject* parent) : OnlineClientController(parent)
{
}

void FriendsPageController::attach(OnlineClient& client)
{
    const auto state = [this] { emit stateChanged(); };
    const auto search = [this] { emit searchChanged(); };
    connect(&client, &OnlineClient::accountChanged, this, &FriendsPageController::accountChanged);
    connect(&client, &OnlineClient::connectionChanged, this, state);
    connect(&client, &OnlineClient::friendsChanged, this, &FriendsPageController::friendsChanged);
    connect(&client, &OnlineClient::blockedPlayersChanged, this, &FriendsPageController::blockedChanged);
    connect(&client, &OnlineClient::foundUserChanged, this, search);
    connect(&client, &OnlineClient::isFindingUserChanged, this, search);
    connect(&client, &OnlineClient::friendErrorChanged, this, search);
    // Taken from the account already present, so only a later change of user name triggers a
    // refresh.
    m_seenUsername = accountUsername();
}

void FriendsPageController::clientReplaced()
{
    emit stateChanged();
    emit friendsChanged();
    emit blockedChanged();
    emit searchChanged();
}

// No client, no account and an account without a user name all give nullopt, so accountChanged()
// sees no difference between them.
std::optional<QString> FriendsPageController::accountUsername() const
{
    return m_client && m_client->account() ? m_client->account()->username : std::nullopt;
}

FriendsPageController::Gate FriendsPageController::gate() const
{
    if (!m_client)
        return Gate::signIn;
    const auto& account = m_client->account();
    // Without an account, a stored sign-in means the page is waiting for the connection or
    // offering a retry; only without one is the user asked to sign in.
    if (!account) {
        if (!m_client->hasSavedSignIn())
            return Gate::signIn;
        return tolvera::connectionNotice(m_client->connection()).offersRetry() ? Gate::connectionFailed : Gate::connecting;
    }
    // Checked before the user name, so a guest gets the guest gate whether or not the account has
    // a name.
    if (account->method == AuthMethod::guest)
        return Gate::guest;
    return account->username ? Gate::content : Gate::chooseUsername;
}

QString FriendsPageController::connectionFailure() const
{
    // The namespace is spelled out because the member connectionNotice() hides the free function
    // of the same name.
    return m_client ? tolvera::connectionNotice(m_client->connection()).reason : QString();
}

QVariantMap FriendsPageController::connectionNotice() const
{
    return m_client ? tolvera::connectionNotice(m_client->connection()).toMap() : ConnectionNotice{}.toMap();
}

QVariantList FriendsPageController::friends() const
{
    return m_client ? friendRows(m_client->friends().friends) : QVariantList{};
}

QVariantList FriendsPageController::outgoing() const
{
    return m_client ? friendRows(m_client->friends().outgoing) : QVariantList{};
}

QString FriendsPageController::friendsSummary() const
{
    // An empty list and a missing client read the same. Otherwise five friends with two online
    // fill the text with 5 and 2.
    if (!m_client || m_client->friends().friends.isEmpty())
        return qtr("Bo'sh");
    const auto& list = m_client->friends().friends;
    const auto online = std::count_if(list.begin(), list.end(), [](const FriendInfo& f) { return f.online; });
    return qtr("{0} ta do'st · {1} tasi onlayn", qint64(list.size()), qint64(online));
}

QString FriendsPageController::ownUsernameLine() const
{
    return qtr("Sizning username: @{0}", accountUsername().value_or(QString()));
}

void FriendsPageController::setQuery(const QString& text)
{
    if (m_query == text)
        return;
    m_query = text;
    emit queryChanged();
    // canSearch depends on the query but is announced by searchChanged, so a binding to it would
    // go stale if only queryChanged were sent.
    emit searchChanged();
}

bool FriendsPageController::canSearch() const
{
    // Blanks alone do not count as a query, which matches the check in search().
    return !isFinding() && !trimmedOfBlanks(m_query).isEmpty();
}

QString FriendsPageController::errorText() const
{
    // The local error comes first because it concerns the name last submitted; search() empties it
    // for a valid name, and the client's error can then show.
    if (!m_localError.isEmpty())
        return m_localError;
    return m_client ? m_client->friendError().value_or(QString()) : QString();
}

QVariantMap FriendsPageController::found() const
{
    if (!m_client || !m_client->foundUser())
        return {};
    return friendRow(m_client->foundUser()->user);
}

QString FriendsPageController::foundRelation() const
{
    if (!m_client || !m_client->foundUser())
        return {};
    // The relation's number is the index into the name table, so the table must keep the order of
    // the enum.
    return QString::fromLatin1(wireNames(FriendRelation{})[std::size_t(m_client->foundUser()->relation)]);
}

QString FriendsPageController::foundNote() const
{
    if (!m_client || !m_client->foundUser())
        return {};
    const QString& name = m_client->foundUser()->user.username;
    switch (m_client->foundUser()->relation) {
    case FriendRelation::friends:
        return qtr("@{0} allaqachon do'stingiz.", name);
    case FriendRelation::requestSent:
        return qtr("Taklif yuborildi. @{0} qabul qilishi kutilmoqda.", name);
    case FriendRelation::requestReceived:
        return qtr("@{0} sizga taklif yuborgan.", name);
    // No relation yet needs no note, so this case falls through to the empty text below.
    case FriendRelation::none:
        break;
    }
    return {};
}

QString FriendsPageController::removeButtonTitle() const
{
    return m_removing.isEmpty() ? QString() : qtr("@{0} ni o'chirish", m_removing);
}

void FriendsPageController::setPickingUsername(bool value)
{
    if (m_pickingUsername == value)
        return;
    m_pickingUsername = value;
    emit pickingUsernameChanged();
}

void FriendsPageController::refresh()
{
    if (!m_client)
        return;
    // With a stored sign-in but no account yet, the connection is started before the lists are
    // asked for.
    if (!m_client->account() && m_client->hasSavedSignIn())
        m_client->ensureConnected();
    m_client->refreshFriends();
}

void FriendsPageController::retry()
{
    if (!m_client)
        return;
    m_client->retryConnection();
    refresh();
}

void FriendsPageController::search()
{
    // One search at a time: a second call while the client is still looking does nothing.
    if (!m_client || m_client->isFindingUser())
        return;
    const QString typed = trimmedOfBlanks(m_query);
    if (typed.isEmpty())
        return;
    const bool valid = Usernames::validated(typed).has_value();
    const QString error =
        valid ? QString()
              : qtr("Bunday username bo'lishi mumkin emas. ") + qstr(Localizer::translate(stdstr(Usernames::rule)));
    // Signalled only when the text differs, so repeating the same invalid name does not announce
    // it again.
    if (m_localError != error) {
        m_localError = error;
        emit searchChanged();
    }
    // An invalid name is not sent to the client. The earlier result is cleared instead, so that it
    // does not stay beside an error about another name.
    if (valid)
        m_client->findUser(typed);
    else
        m_client->clearFoundUser();
}

void FriendsPageController::sendRequestToFound()
{
    if (m_client && m_client->foundUser())
        m_client->sendFriendRequest(m_client->foundUser()->user.username, std::nullopt);
}

void FriendsPageController::cancelRequestToFound()
{
    if (m_client && m_client->foundUser())
        m_client->cancelFriendRequest(m_client->foundUser()->user.username);
}

void FriendsPageController::answerFound(bool accept)
{
    if (m_client && m_client->foundUser())
        m_client->respondToFriendRequest(m_client->foundUser()->user.username, accept);
}

void FriendsPageController::cancelRequest(const QString& username)
{
    if (m_client && !username.isEmpty())
        m_client->cancelFriendRequest(username);
}

// The result points into the client's friend list, so use it or copy from it before that list can
// change. It is null for an empty or unknown name.
const FriendInfo* FriendsPageController::friendNamed(const QString& username) const
{
    if (!m_client || username.isEmpty())
        return nullptr;
    // Both sides are compared in canonical form, so a spelling that differs only in what
    // canonical() evens out still finds the friend.
    const QString wanted = Usernames::canonical(username);
    for (const FriendInfo& f : m_client->friends().friends)
        if (Usernames::canonical(f.username) == wanted)
            return &f;
    return nullptr;
}

void FriendsPageController::askRemove(const QString& username)
{
    const FriendInfo* f = friendNamed(username);
    // Keeps the spelling from the friend list, not the caller's. A name that is not a friend gives
    // an empty string, which also withdraws a question already open.
    const QString name = f ? f->username : QString();
    if (m_removing == name)
        return;
    m_removing = name;
    emit removingChanged();
}

void FriendsPageController::confirmRemove()
{
    if (m_client && !m_removing.isEmpty())
        m_client->removeFriend(m_removing);
    // Comes last because the call above still reads m_removing; it signals only if there was a
    // name to clear.
    cancelRemove();
}

void FriendsPageController::cancelRemove()
{
    if (m_removing.isEmpty())
        return;
    m_removing.clear();
    emit removingChanged();
}

void FriendsPageController::startInvite(const QString& username)
{
    const FriendInfo* f = friendNamed(username);
    // Only a friend who is online can be invited; anyone else empties the choice. The row is a
    // copy, so later changes to the friend list do not alter it.
    m_inviting = f && f->online ? friendRow(*f) : QVariantMap{};
    emit invitingChanged();
}

void FriendsPageController::sendInvite(qint64 baseMs, qint64 incrementMs)
{
    // An empty row means no invitation is being chosen, so a repeated call after the first one
    // sends nothing.
    if (!m_client || m_inviting.isEmpty())
        return;
    m_client->inviteFriend(m_inviting.value(QStringLiteral("username")).toString(), TimeSetting{baseMs, incrementMs},
                           ColorPreference::random);
    // Clears the choice only after the user name has been read from it, and before the page is
    // asked to leave for the Play section.
    cancelInvite();
    emit playWithFriendRequested();
}

void FriendsPageController::cancelInvite()
{
    if (m_inviting.isEmpty())
        return;
    m_inviting.clear();
    emit invitingChanged();
}

void FriendsPageController::accountChanged()
{
    emit stateChanged();
    const auto current = accountUsername();
    // Compares user names, not accounts: choosing a first name, from nullopt to nick1, loads the
    // lists, while a change that keeps the name only updates the state.
    if (current == m_seenUsername)
        return;
    m_seenUsername = current;
    refresh();
}

} // namespace tolvera

#include "moc_friends_page_controller.cpp"
