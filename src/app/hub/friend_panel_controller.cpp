/*
 * Drives the invitation form, the wait for a code and the copy button on top of a shared
 * OnlineClient. Form setters only store values; createInvite() and joinInvite() first hand the
 * server and name to the client through configure(). Hosting, the code and the errors are read
 * live from the client, while m_creating tracks just the local wait. Client signals both refresh
 * the views and let followCreation() end that wait.
 */
#include "app/hub/friend_panel_controller.h"

#include "app/hub/online_panel_controller.h"
#include "app/hub/server_address.h"
#include "common/language.h"
#include "online/connection_notice.h"
#include "online/online_client.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

namespace tolvera {

FriendPanelController::FriendPanelController(OnlineClient& client, QObject* parent) : QObject(parent), m_client(client)
{
    // These connections come before the followCreation() ones, and Qt calls slots in connection
    // order: views refresh first, then once more if the wait ends.
    connect(&client, &OnlineClient::lobbyChanged, this, &FriendPanelController::stateChanged);
    connect(&client, &OnlineClient::connectionChanged, this, &FriendPanelController::stateChanged);
    connect(&client, &OnlineClient::inviteErrorChanged, this, &FriendPanelController::stateChanged);
    connect(&client, &OnlineClient::inviteQueuedChanged, this, &FriendPanelController::stateChanged);
    // lastErrorChanged is linked here alone: no property of this panel shows that error, but it
    // still has to end the wait.
    for (auto changed : {&OnlineClient::lobbyChanged, &OnlineClient::connectionChanged, &OnlineClient::inviteQueuedChanged,
                         &OnlineClient::inviteErrorChanged, &OnlineClient::lastErrorChanged})
        connect(&client, changed, this, &FriendPanelController::followCreation);
}

void FriendPanelController::setCreating(Creating value)
{
    if (m_creating == value)
        return;
    m_creating = value;
    emit stateChanged();
}

void FriendPanelController::followCreation()
{
    // Client signals also arrive when no invitation was asked for; without this check a plain
    // disconnect would be reported as a failed creation.
    if (m_creating != Creating::waiting)
        return;
    // Tested before the connection, so a code or a refusal that has already arrived wins over a
    // connection lost at the same moment.
    if (isHosting() || m_client.inviteError() || m_client.lastError()) {
        // The code is on the card; a refusal is the server's to show.
        setCreating(Creating::none);
    } else if (!m_client.inviteQueued() && !m_client.isConnected()) {
        // Neither waiting in the queue nor on a live connection: the request is gone.
        setCreating(Creating::failed);
    }
}

bool FriendPanelController::inviteQueued() const
{
    // Limited to a wait begun on this panel, so the flag drops as soon as m_creating leaves
    // waiting, even if the client still holds a request.
    return isCreatingInvite() && m_client.inviteQueued();
}

void FriendPanelController::setServer(const QString& server)
{
    if (m_server == server)
        return;
    m_server = server;
    emit serverChanged();
}

void FriendPanelController::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void FriendPanelController::setMode(int mode)
{
    mode = std::clamp(mode, 0, 1);
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit formChanged();
}

void FriendPanelController::setTimeIndex(int index)
{
    // Keeps m_timeIndex valid for time(), which indexes the presets unchecked; the preset list
    // must not be empty.
    index = std::clamp(index, 0, int(TimeControl::presets().size()) - 1);
    if (m_timeIndex == index)
        return;
    m_timeIndex = index;
    emit formChanged();
}

void FriendPanelController::setColorIndex(int index)
{
    index = std::clamp(index, 0, 2);
    if (m_colorIndex == index)
        return;
    m_colorIndex = index;
    emit formChanged();
}

ColorPreference FriendPanelController::color() const
{
    return m_colorIndex == 0 ? ColorPreference::white : m_colorIndex == 2 ? ColorPreference::black
                                                                          : ColorPreference::random;
}

void FriendPanelController::setCode(const QString& code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit formChanged();
}

bool FriendPanelController::canJoin() const
{
    // Measures the code without its outer spaces and tabs and leaves m_code untouched: " AB12 "
    // counts 4 and may be joined, " AB1 " counts 3 and may not.
    qsizetype begin = 0;
    qsizetype end = m_code.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(m_code[begin]))
        ++begin;
    while (end > begin && blank(m_code[end - 1]))
        --end;
    return end - begin >= 4;
}

QString FriendPanelController::localGameTitle() const
{
    return qtr("Bir taxtada o'ynash · {0}", time().label());
}

bool FriendPanelController::isHosting() const
{
    return m_client.lobby().state == OnlineLobby::State::hosting;
}

QString FriendPanelController::hostCode() const
{
    return isHosting() ? m_client.lobby().code : QString();
}

QString FriendPanelController::invalidAddressText() const
{
    return tolvera::invalidAddressText();
}

QString FriendPanelController::connectionError() const
{
    const OnlineConnection& c = m_client.connection();
    return c.state == OnlineConnection::State::failed ? c.failure : QString();
}

QVariantMap FriendPanelController::connectionNotice() const
{
    return tolvera::connectionNotice(m_client.connection()).toMap();
}

void FriendPanelController::retryConnection()
{
    m_client.retryConnection();
}

QString FriendPanelController::inviteError() const
{
    return m_client.inviteError().value_or(QString());
}

bool FriendPanelController::configure()
{
    const bool valid = configureOnlineClient(m_client, m_server, m_name);
    // The signal goes out only when validity flips, so repeated presses with the same bad address
    // do not refresh the views again.
    if (m_invalidAddress != !valid) {
        m_invalidAddress = !valid;
        emit stateChanged();
    }
    return valid;
}

void FriendPanelController::createInvite()
{
    // A second press during the wait does nothing, so one wait covers one request.
    if (isCreatingInvite() || !configure())
        return;
    // Set before the client is called, because followCreation() ignores signals raised during that
    // call unless the wait has already begun.
    setCreating(Creating::waiting);
    m_client.createInvite(timeSetting(time()), color());
    // Looks at the client once more, in case the outcome is already settled and no further signal
    // will come to end the wait.
    followCreation();
}

void FriendPanelController::joinInvite()
{
    if (canJoin() && configure())
        m_client.joinInvite(m_code);
}

void FriendPanelController::cancelInvite()
{
    // The wait ends before the cancel, otherwise signals from cancelInvite() could turn it into a
    // failed creation.
    setCreating(Creating::none);
    m_client.cancelInvite();
    // Timers still running from copyCode() find the flag down and do nothing.
    m_copied = false;
    emit stateChanged();
}

void FriendPanelController::copyCode()
{
    if (!isHosting())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(hostCode());
    m_copied = true;
    emit stateChanged();
    // Every press starts its own; the first to end puts the label back.
    QTimer::singleShot(copiedShown, this, [this] {
        if (!m_copied)
            return;
        m_copied = false;
        emit stateChanged();
    });
}

void FriendPanelController::startLocal()
{
    // Plays with the time control chosen in the form and needs neither the server address nor the
    // connection.
    emit localGameRequested(time().minutes, time().increment);
}

void FriendPanelController::leave()
{
    // Always: an invitation queued while offline is not hosted yet, and must not go out later.
    setCreating(Creating::none);
    m_client.cancelInvite();
    emit back();
}

} // namespace tolvera

#include "moc_friend_panel_controller.cpp"
