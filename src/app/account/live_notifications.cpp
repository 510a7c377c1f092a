/*
 * Turns state changes of the online client into desktop notifications. Its signals lead to
 * handlers that compare the new state with what was seen before, store it, and hand what is news
 * to present(), which drops it while the window is active. The state is stored even when nothing
 * is shown, so an event dropped that way is not announced later.
 */
#include "app/account/live_notifications.h"

#include "app/account/push_registrar.h"
#include "common/language.h"
#include "online/online_client.h"

namespace tolvera {

LiveNotifications::LiveNotifications(OnlineClient& client, PushRegistrar& registrar,
                                     std::function<bool()> windowActive, QObject* parent)
    : QObject(parent), m_client(&client), m_registrar(&registrar), m_windowActive(std::move(windowActive))
{
    connect(&client, &OnlineClient::accountChanged, this, &LiveNotifications::accountChanged);
    connect(&client, &OnlineClient::friendsChanged, this, &LiveNotifications::friendsChanged);
    connect(&client, &OnlineClient::incomingInviteChanged, this, &LiveNotifications::inviteChanged);
    connect(&client, &OnlineClient::feedbackUnreadChanged, this, &LiveNotifications::feedbackUnreadChanged);
    // Called once by hand, because an account already present at construction sends no signal
    // here.
    accountChanged();
}

void LiveNotifications::accountChanged()
{
    const auto& account = m_client->account();
    const std::optional<QString> id = account ? std::optional(account->userID) : std::nullopt;
    // A change that keeps the same user must not reset what was seen, or old requests would be
    // announced again.
    if (id == m_accountID)
        return;
    m_accountID = id;
    m_knownRequests.clear();
    m_knownUnread = 0;
}

void LiveNotifications::friendsChanged()
{
    QSet<QString> incoming;
    QList<QString> fresh;
    for (const FriendInfo& request : m_client->friends().incoming) {
        incoming.insert(request.username);
        if (!m_knownRequests.contains(request.username))
            fresh.append(request.displayName);
    }
    // Replaced, not merged: a request that went away and later comes back is news again.
    m_knownRequests = incoming;
    for (const QString& name : fresh)
        present(qtr("{0} sizni do'stlikka taklif qilyapti", name), QStringLiteral("notifications"));
}

void LiveNotifications::inviteChanged()
{
    const auto& invite = m_client->incomingInvite();
    if (!invite || invite->code == m_lastInvite)
        return;
    m_lastInvite = invite->code;
    present(qtr("{0} sizni o'ynashga taklif qilyapti", invite->from.displayName), QStringLiteral("home"));
}

void LiveNotifications::feedbackUnreadChanged()
{
    const qint64 unread = m_client->feedbackUnread();
    // Only a rise is news: 2 to 3 notifies, 3 to 0 just lowers the mark, and 0 to 1 then notifies
    // again.
    const bool news = unread > m_knownUnread && !m_client->isAdmin();
    m_knownUnread = unread;
    if (news)
        present(qtr("Admin fikringizga javob berdi"), QStringLiteral("feedback"));
}

void LiveNotifications::present(const QString& body, const QString& route)
{
    // An empty m_windowActive counts as a window that is not active.
    if (!m_registrar || (m_windowActive && m_windowActive()))
        return;
    // The service names the app; the event is the summary.
    m_registrar->present(body, {}, {{QStringLiteral("route"), route}});
}

} // namespace tolvera

#include "moc_live_notifications.cpp"
