/*
 * Swaps the client in a fixed order: old connections are cut, the pointer set and attach() run
 * before anything is announced.
 */
#include "app/social/online_client_controller.h"

namespace tolvera {

void OnlineClientController::setClient(OnlineClient* client)
{
    if (m_client == client)
        return;
    if (m_client)
        QObject::disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (m_client)
        attach(*m_client);
    emit clientChanged();
    clientReplaced();
}

} // namespace tolvera

#include "moc_online_client_controller.cpp"
