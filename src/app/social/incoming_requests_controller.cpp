/*
 * Feeds the incoming-request list and the notifications page from the online client's current
 * state. The getters read the client on each call and store nothing, so a client signal only has
 * to be passed on as the notify signal for QML to read again. Answers and retries go out through
 * the client, and no method here edits the lists itself.
 */
#include "app/social/incoming_requests_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"
#include "online/connection_notice.h"
#include "protocol/usernames.h"

namespace tolvera {

IncomingRequestsController::IncomingRequestsController(QObject* parent) : OnlineClientController(parent)
{
}

void IncomingRequestsController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::friendsChanged, this, &IncomingRequestsController::rowsChanged);
}

void IncomingRequestsController::clientReplaced()
{
    emit rowsChanged();
}

QVariantList IncomingRequestsController::rows() const
{
    return m_client ? friendRows(m_client->friends().incoming) : QVariantList{};
}

QString IncomingRequestsController::subtitle() const
{
    return qtr("{0} ta do'stlik taklifi", qint64(m_client ? m_client->friends().incoming.size() : 0));
}

void IncomingRequestsController::respond(const QString& username, bool accept)
{
    if (!m_client)
        return;
    // Answer with the server's own spelling of a listed request, and nothing for an unknown name.
    const QString wanted = Usernames::canonical(username);
    // Returning after the first match sends at most one answer, even if two entries share a
    // canonical name.
    for (const FriendInfo& f : m_client->friends().incoming) {
        if (Usernames::canonical(f.username) == wanted) {
            m_client->respondToFriendRequest(f.username, accept);
            return;
        }
    }
}


void NotificationsPageController::refresh()
{
    if (!m_client)
        return;
    // With a stored sign-in but no account yet, the connection is asked for before the friends
    // are.
    if (!m_client->account() && m_client->hasSavedSignIn())
        m_client->ensureConnected();
    m_client->refreshFriends();
}

void NotificationsPageController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::connectionChanged, this, &NotificationsPageController::connectionChanged);
    // The notice depends on the account as well as the connection, so both signals lead to one
    // notify.
    connect(&client, &OnlineClient::accountChanged, this, &NotificationsPageController::connectionChanged);
}

QVariantMap NotificationsPageController::connectionNotice() const
{
    // Without an account or a stored sign-in nothing here needs the server.
    if (!m_client || (!m_client->account() && !m_client->hasSavedSignIn()))
        return ConnectionNotice{}.toMap();
    // The qualification is needed: inside this method the member of the same name hides the free
    // function.
    return tolvera::connectionNotice(m_client->connection()).toMap();
}

void NotificationsPageController::retry()
{
    if (!m_client)
        return;
    m_client->retryConnection();
    refresh();
}

} // namespace tolvera

#include "moc_incoming_requests_controller.cpp"
