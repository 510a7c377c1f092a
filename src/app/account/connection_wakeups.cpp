/*
 * Listens to two Qt sources, application state and network reachability, and asks the online
 * client to resume its connection. The network path acts only on a change from unreachable to
 * reachable, remembered in one flag, while activation asks each time. The client is held through a
 * guarded pointer and checked before use, since it may be destroyed first.
 */
#include "app/account/connection_wakeups.h"

#include "online/online_client.h"

#include <QGuiApplication>
#include <QNetworkInformation>

namespace tolvera {

ConnectionWakeups::ConnectionWakeups(OnlineClient& client, QObject* parent) : QObject(parent), m_client(&client)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &ConnectionWakeups::applicationStateChanged);
    // Not every system has a backend; without one only activation wakes the client.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* network = QNetworkInformation::instance()) {
            const auto reachable = [](QNetworkInformation::Reachability r) {
                return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Site
                    || r == QNetworkInformation::Reachability::Local;
            };
            // Unknown counts as reachable at the start, so a first report of Online is not
            // mistaken for a network that came back.
            m_reachable = network->reachability() == QNetworkInformation::Reachability::Unknown
                || reachable(network->reachability());
            connect(network, &QNetworkInformation::reachabilityChanged, this,
                    [this, reachable](QNetworkInformation::Reachability r) { networkChanged(reachable(r)); });
        }
    }
}

void ConnectionWakeups::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && m_client)
        m_client->resumeConnection();
}

void ConnectionWakeups::networkChanged(bool reachable)
{
    // Must be worked out before the flag takes the new value.
    const bool cameBack = reachable && !m_reachable;
    m_reachable = reachable;
    if (cameBack && m_client)
        m_client->resumeConnection();
}

} // namespace tolvera

#include "moc_connection_wakeups.cpp"
