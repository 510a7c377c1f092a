#pragma once

#include "app/league/leaderboard_view.h"
#include "app/league/league_navigation.h"
#include "app/league/tier_ladder.h"
#include "app/rules/time_control.h"
#include "common/clock.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

class OnlineClient;
class Settings;

// The league page: league time control and chips, play or register, the leaderboard preview and the
// ladder, all read from the online client. The leaderboard stops loading and shows the offline text
// while no connection is open.
class LeaguePageController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell creates the league page with its navigation")
    Q_PROPERTY(bool hasLeague READ hasLeague NOTIFY leagueChanged)
    Q_PROPERTY(int tier READ tierValue NOTIFY leagueChanged)
    Q_PROPERTY(int progress READ progress NOTIFY leagueChanged)
    Q_PROPERTY(int crowns READ crowns NOTIFY leagueChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY leagueChanged)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY timeControlChanged)
    Q_PROPERTY(QStringList chipLabels READ chipLabels CONSTANT)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY timeControlChanged)
    Q_PROPERTY(int boardScope READ boardScopeValue WRITE setBoardScopeValue NOTIFY leaderboardChanged)
    Q_PROPERTY(int leaderboardState READ leaderboardState NOTIFY leaderboardChanged)
    Q_PROPERTY(QString leaderboardText READ leaderboardText NOTIFY leaderboardChanged)
    Q_PROPERTY(bool offersFullBoard READ offersFullBoard NOTIFY leaderboardChanged)

public:
    static constexpr int previewLimit = 10;
    static constexpr int sheetLimit = 50;
    static constexpr Millis scrollDelay{350};
    static inline const QString timeKey = QStringLiteral("league.time");

    LeaguePageController(OnlineClient& online, Settings& settings, LeagueNavigation& navigation, Clock& clock,
                         QObject* parent = nullptr);

    [[nodiscard]] bool hasLeague() const;
    [[nodiscard]] std::optional<LeagueInfo> league() const;
    [[nodiscard]] LeagueTier tier() const;
    [[nodiscard]] int progress() const;
    [[nodiscard]] int crowns() const;
    // The next goal, or the invitation to open an account.
    [[nodiscard]] QString caption() const;
    // The stored preset, or 3+2 when the stored label is no preset.
    [[nodiscard]] TimeControl timeControl() const;
    [[nodiscard]] QString timeLabel() const { return timeControl().label(); }
    [[nodiscard]] QStringList chipLabels() const;
    [[nodiscard]] QString playLabel() const;
    [[nodiscard]] QList<TierLadderRow> ladder() const { return tierLadder(league()); }
    [[nodiscard]] BoardScope boardScope() const { return m_scope; }
    void setBoardScope(BoardScope scope);
    [[nodiscard]] LeaderboardView leaderboard(int limit = previewLimit) const;
    [[nodiscard]] int leaderboardState() const { return int(leaderboard().state); }
    [[nodiscard]] QString leaderboardText() const { return leaderboard().text; }
    [[nodiscard]] bool offersFullBoard() const;

    // The page came on screen: ask for the leaderboard; in the compact layout with a league, ask the
    // view to centre the current tier's ladder row 0.35 s later.
    Q_INVOKABLE void appeared(bool compact);
    Q_INVOKABLE void chooseTime(const QString& label);
    // The play button with a league, the register button without.
    Q_INVOKABLE void primaryAction();

signals:
    void leagueChanged();
    void timeControlChanged();
    void leaderboardChanged();
    void scrollToTier(int tier);

private:
    [[nodiscard]] int tierValue() const { return int(tier()); }
    [[nodiscard]] int boardScopeValue() const { return int(m_scope); }
    void setBoardScopeValue(int scope) { setBoardScope(scope == 1 ? BoardScope::friends : BoardScope::all); }

    QPointer<OnlineClient> m_online;
    Settings& m_settings;
    LeagueNavigation& m_navigation;
    Clock& m_clock;
    BoardScope m_scope = BoardScope::all;
};

} // namespace tolvera
