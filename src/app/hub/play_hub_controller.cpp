/*
 * Keeps the hub's route and a single slot for a search waiting to be started. A search is stored
 * before the route switches, so whoever handles the route change already finds it in place.
 */
#include "app/hub/play_hub_controller.h"

#include "online/online_client.h"

namespace tolvera {

PlayHubController::PlayHubController(OnlineClient& client, QObject* parent) : QObject(parent), m_client(client)
{
    // needsSignIn depends on the account but notifies through routeChanged, so an account change
    // emits that signal even when the route stays the same.
    connect(&client, &OnlineClient::accountChanged, this, &PlayHubController::routeChanged);
}

bool PlayHubController::needsSignIn() const
{
    return (m_route == u"online" || m_route == u"friend") && !m_client.account();
}

void PlayHubController::setShowBotPicker(bool shown)
{
    if (m_showBotPicker == shown)
        return;
    m_showBotPicker = shown;
    emit showBotPickerChanged();
}

void PlayHubController::go(const QString& route)
{
    static const QStringList routes{QStringLiteral("menu"), QStringLiteral("online"), QStringLiteral("coach"),
                                    QStringLiteral("friend"), QStringLiteral("history")};
    const QString next = routes.contains(route) ? route : QStringLiteral("menu");
    if (m_route == next)
        return;
    m_route = next;
    emit routeChanged();
}

void PlayHubController::searchOnline(const TimeControl& time)
{
    m_pendingSearch = time;
    emit pendingSearchChanged();
    // When "online" is already open this emits nothing, and pendingSearchChanged is the only sign
    // of the new search.
    go(QStringLiteral("online"));
}

void PlayHubController::consumePendingSearch()
{
    if (!m_pendingSearch)
        return;
    m_pendingSearch.reset();
    emit pendingSearchChanged();
}

} // namespace tolvera

#include "moc_play_hub_controller.cpp"
