/*
 * Runs the matchmaking panel over a shared OnlineClient, which holds the lobby, the queue and the
 * errors that the getters read live. The panel itself keeps the form values, the address flag and
 * a search handed over by another screen. Set the server, name and any pending search before
 * prepare(), which either connects or passes the pending search on to startSearch().
 */
#include "app/hub/online_panel_controller.h"

#include "app/hub/server_address.h"
#include "common/language.h"
#include "online/connection_notice.h"
#include "online/online_client.h"

#include <algorithm>

namespace tolvera {

TimeSetting timeSetting(const TimeControl& time)
{
    // Minutes and seconds become milliseconds: 10+5 gives 600000 and 5000. Widening to qint64
    // comes first, so the product is not computed in int.
    return TimeSetting{qint64(time.minutes) * 60'000, qint64(time.increment) * 1'000};
}

OnlinePanelController::OnlinePanelController(OnlineClient& client, QObject* parent) : QObject(parent), m_client(client)
{
    connect(&client, &OnlineClient::lobbyChanged, this, &OnlinePanelController::stateChanged);
    connect(&client, &OnlineClient::connectionChanged, this, &OnlinePanelController::stateChanged);
    connect(&client, &OnlineClient::lastErrorChanged, this, &OnlinePanelController::stateChanged);
    connect(&client, &OnlineClient::searchQueuedChanged, this, &OnlinePanelController::stateChanged);
}

void OnlinePanelController::setServer(const QString& server)
{
    if (m_server == server)
        return;
    m_server = server;
    emit serverChanged();
}

void OnlinePanelController::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void OnlinePanelController::setTimeIndex(int index)
{
    // time() indexes the presets without a check, so the index must stay in range here; this needs
    // at least one preset.
    index = std::clamp(index, 0, int(TimeControl::presets().size()) - 1);
    if (m_timeIndex == index)
        return;
    m_timeIndex = index;
    emit timeChanged();
}

QString OnlinePanelController::searchTitle() const
{
    return qtr("Raqib izlash · {0}", time().label());
}

QString OnlinePanelController::waitingLine() const
{
    return time().label() + QStringLiteral(" \u00B7 ") + categoryTitle(time().category());
}

bool OnlinePanelController::isSearching() const
{
    return m_client.lobby().state == OnlineLobby::State::searching;
}

QString OnlinePanelController::invalidAddressText() const
{
    return tolvera::invalidAddressText();
}

QString OnlinePanelController::connectionError() const
{
    const OnlineConnection& c = m_client.connection();
    return c.state == OnlineConnection::State::failed ? c.failure : QString();
}

QString OnlinePanelController::lastError() const
{
    return m_client.lastError().value_or(QString());
}

QVariantMap OnlinePanelController::connectionNotice() const
{
    return tolvera::connectionNotice(m_client.connection()).toMap();
}

bool OnlinePanelController::searchQueued() const
{
    // Once the lobby is searching, the queued flag gives way, so the two states are not shown
    // together.
    return m_client.searchQueued() && !isSearching();
}

void OnlinePanelController::retryConnection()
{
    m_client.retryConnection();
}

void OnlinePanelController::prepare()
{
    // With a search pending the connect step is skipped, since startSearch() configures the client
    // itself and reports a bad address, which this branch does not.
    if (!m_pending && configureOnlineClient(m_client, m_server, m_name))
        m_client.ensureConnected();
    consumePendingSearch();
}

void OnlinePanelController::consumePendingSearch()
{
    if (!m_pending)
        return;
    const TimeControl time = *m_pending;
    // Cleared before the signal and the search, so a slot that calls prepare() again cannot start
    // the same search twice.
    m_pending.reset();
    emit pendingSearchConsumed();
    const auto& presets = TimeControl::presets();
    // Selects the matching preset, because startSearch() reads the time from the index. A time
    // control that is not among the presets leaves the index alone, and the search uses the
    // current choice.
    if (const auto it = std::find(presets.begin(), presets.end(), time); it != presets.end())
        setTimeIndex(int(it - presets.begin()));
    // A search already under way goes on unchanged; the pending one is dropped, as it was cleared
    // above.
    if (isSearching())
        return;
    startSearch();
}

void OnlinePanelController::startSearch()
{
    const bool valid = configureOnlineClient(m_client, m_server, m_name);
    // A valid address also clears the flag left by an earlier bad one, and the views refresh only
    // when it changes.
    if (m_invalidAddress != !valid) {
        m_invalidAddress = !valid;
        emit stateChanged();
    }
    if (!valid)
        return;
    m_client.findMatch(timeSetting(time()));
}

void OnlinePanelController::cancel()
{
    m_client.cancelSearch();
}

void OnlinePanelController::leave()
{
    m_client.cancelSearch();
    emit back();
}

} // namespace tolvera

#include "moc_online_panel_controller.cpp"
