#include "app/shell/online_state.h"

namespace tolvera {

void OnlineState::acceptInvite()
{
    if (!m_incomingInvite.isValid())
        return;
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

} // namespace tolvera
