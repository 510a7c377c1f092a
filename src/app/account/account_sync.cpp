/*
 * Turns bursts of local changes and downloads into at most one upload per quiet spell. Each
 * trigger restarts the same timer; when it runs out, the guards are checked, the builder is asked
 * for the text and a differing one is signalled. Switching the account resets the state that all
 * of this shares.
 */
#include "app/account/account_sync.h"

namespace tolvera {

AccountSync::AccountSync(Clock& clock, SnapshotBuilder build, QObject* parent)
    : QObject(parent), m_build(std::move(build)), m_timer(clock.createTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &AccountSync::waitEnded);
}

void AccountSync::setAccount(const QString& userID)
{
    if (userID == m_account)
        return;
    m_timer->stop();
    m_account = userID;
    m_downloaded = false;
    m_serverCopy.reset();
}

void AccountSync::localChanged()
{
    if (!m_account.isEmpty())
        restartWait();
}

void AccountSync::dataReceived(const std::optional<QString>& text)
{
    if (m_account.isEmpty())
        return;
    m_downloaded = true;
    m_serverCopy = text;
    restartWait();
}

void AccountSync::restartWait()
{
    m_waitAccount = m_account;
    m_timer->start(uploadDelay);
}

void AccountSync::waitEnded()
{
    if (m_account.isEmpty() || m_waitAccount != m_account || !m_downloaded)
        return;
    const std::optional<QString> text = m_build();
    if (!text || text == m_serverCopy)
        return;
    // Noted before sending, so the same text is not signalled twice.
    m_serverCopy = text;
    emit uploadRequested(*text);
}

} // namespace tolvera

#include "moc_account_sync.cpp"
