/*
 * Derives what the league page shows from the online client and the stored time setting on each
 * read, keeping only the chosen board scope itself. The client's signals are forwarded as the
 * page's own, which makes QML read the values again. The client is held weakly: once it is gone
 * the page acts as if signed out and without a league.
 */
#include "app/league/league_page_controller.h"

#include "app/rules/league_goal.h"
#include "common/language.h"
#include "common/settings.h"
#include "online/online_client.h"

namespace tolvera {

LeaguePageController::LeaguePageController(OnlineClient& online, Settings& settings, LeagueNavigation& navigation,
                                           Clock& clock, QObject* parent)
    : QObject(parent), m_online(&online), m_settings(settings), m_navigation(navigation), m_clock(clock)
{
    // One account change can alter both the league and the leaderboard's sign-in state, so it
    // drives both signals.
    connect(&online, &OnlineClient::accountChanged, this, &LeaguePageController::leagueChanged);
    connect(&online, &OnlineClient::accountChanged, this, &LeaguePageController::leaderboardChanged);
    connect(&online, &OnlineClient::leaderboardChanged, this, &LeaguePageController::leaderboardChanged);
    // With no board yet, the connection alone decides between the loader and the offline text.
    connect(&online, &OnlineClient::connectionChanged, this, &LeaguePageController::leaderboardChanged);
}

std::optional<LeagueInfo> LeaguePageController::league() const
{
    return m_online ? m_online->league() : std::nullopt;
}

bool LeaguePageController::hasLeague() const
{
    return league().has_value();
}

LeagueTier LeaguePageController::tier() const
{
    const auto current = league();
    // Pawn here can also mean that there is no league; hasLeague() tells the two apart.
    return current ? current->tier : LeagueTier::pawn;
}

int LeaguePageController::progress() const
{
    const auto current = league();
    return current ? int(current->progress()) : 0;
}

int LeaguePageController::crowns() const
{
    const auto current = league();
    return current ? int(current->crowns) : 0;
}

QString LeaguePageController::caption() const
{
    if (const auto current = league())
        return nextGoalText(*current);
    return qtr("Liga ro'yxatdan o'tgan o'yinchilar uchun. Hisob oching — Piyodadan boshlaysiz.");
}

TimeControl LeaguePageController::timeControl() const
{
    const QString stored = m_settings.text(timeKey, QStringLiteral("3+2"));
    for (const TimeControl& preset : TimeControl::presets()) {
        if (preset.label() == stored)
            return preset;
    }
    return TimeControl{3, 2};
}

QStringList LeaguePageController::chipLabels() const
{
    QStringList labels;
    for (const TimeControl& preset : TimeControl::presets())
        labels.append(preset.label());
    return labels;
}

QString LeaguePageController::playLabel() const
{
    return qtr("Liga o'yini · {0}", timeControl().label());
}

void LeaguePageController::setBoardScope(BoardScope scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    // The scope, state, text and full-board offer all notify through this one signal.
    emit leaderboardChanged();
}

LeaderboardView LeaguePageController::leaderboard(int limit) const
{
    if (!m_online)
        return leaderboardView(std::nullopt, std::nullopt, false, m_scope, limit);
    return leaderboardView(m_online->account(), m_online->leaderboard(), m_online->isConnected(), m_scope, limit);
}

bool LeaguePageController::offersFullBoard() const
{
    // The qualifier is needed because this method's name hides the free function it calls.
    return m_online && tolvera::offersFullBoard(m_online->leaderboard(), m_scope, previewLimit);
}

void LeaguePageController::appeared(bool compact)
{
    if (!m_online)
        return;
    // Requested before the layout check, so every appearance asks for the board, compact or not.
    m_online->loadLeaderboard();
    // The tier is read when the delay ends, so a promotion within those 350 ms scrolls to the new
    // row.
    if (!compact || !hasLeague())
        return;
    // Owned by this controller: a page that is gone scrolls nothing.
    m_clock.singleShot(scrollDelay, this, [this] { emit scrollToTier(int(tier())); });
}

void LeaguePageController::chooseTime(const QString& label)
{
    // A label that matches no preset leaves the loop without storing or emitting anything.
    for (const TimeControl& preset : TimeControl::presets()) {
        if (preset.label() != label)
            continue;
        // Taken before the write, since timeControl() reads the setting. If the stored label is no
        // preset, the page already shows 3+2; choosing "3+2" then stores it but emits no signal.
        const TimeControl before = timeControl();
        m_settings.setText(timeKey, label);
        if (timeControl() != before)
            emit timeControlChanged();
        return;
    }
}

void LeaguePageController::primaryAction()
{
    // The same test as for the caption, so the action fits the text shown.
    if (hasLeague())
        m_navigation.searchOnline(timeControl());
    else
        m_navigation.showRegister();
}

} // namespace tolvera

#include "moc_league_page_controller.cpp"
