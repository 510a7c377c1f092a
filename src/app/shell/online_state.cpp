/*
 * Turns the player's answers into signals for the online client, and the engine service's status
 * into plain strings. OnlineState sends no request itself: an answer clears the value it settles,
 * if any, and then emits a signal. EngineState keeps no copy of the status and reads the service
 * at each call.
 */
#include "app/shell/online_state.h"

namespace tolvera {

void OnlineState::acceptInvite()
{
    if (!m_incomingInvite.isValid())
        return;
    // The code is copied before the invite is cleared, and the invite is gone before any signal
    // goes out, so a second call from a slot stops at the check above.
    const QString code = m_incomingInvite.toMap().value(QStringLiteral("code")).toString();
    m_incomingInvite = {};
    emit changed();
    emit inviteAccepted(code);
}

void OnlineState::declineInvite()
{
    if (!m_incomingInvite.isValid())
        return;
    const QString code = m_incomingInvite.toMap().value(QStringLiteral("code")).toString();
    m_incomingInvite = {};
    emit changed();
    emit inviteDeclined(code);
}

void OnlineState::respondToFriendRequest(const QString& username, bool accept)
{
    emit friendRequestAnswered(username, accept);
}

void OnlineState::setCountry(const QString& code)
{
    if (!m_accountError.isEmpty()) {
        m_accountError.clear();
        emit changed();
    }
    emit countryChosen(code);
}

void OnlineState::signOut()
{
    emit signOutRequested();
}

void OnlineState::clearDeclinedBy()
{
    if (m_declinedBy.isEmpty())
        return;
    m_declinedBy.clear();
    emit changed();
}

void EngineState::setService(EngineService* service)
{
    if (m_service == service)
        return;
    // Without this, the previous service would still trigger changed() here.
    if (m_service)
        m_service->disconnect(this);
    m_service = service;
    if (service)
        connect(service, &EngineService::statusChanged, this, &EngineState::changed);
    emit changed();
}

QString EngineState::status() const
{
    // The QPointer turns null when the service is destroyed, which also reads as idle.
    if (!m_service)
        return QStringLiteral("idle");
    switch (m_service->status().kind) {
    case EngineStatus::Kind::ready: return QStringLiteral("ready");
    case EngineStatus::Kind::unavailable: return QStringLiteral("unavailable");
    case EngineStatus::Kind::starting: return QStringLiteral("starting");
    case EngineStatus::Kind::idle: break;
    }
    return QStringLiteral("idle");
}

QString EngineState::name() const
{
    return m_service && m_service->status().kind == EngineStatus::Kind::ready ? m_service->status().text : QString();
}

} // namespace tolvera

#include "moc_online_state.cpp"
