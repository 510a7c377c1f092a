#pragma once

#include "app/home/home_navigation.h"
#include "app/home/recent_games.h"
#include "app/rules/rating_tiles.h"
#include "app/rules/time_control.h"
#include "content/puzzle.h"
#include "protocol/account_info.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvera {

class GameHistory;
class OnlineClient;
class ProgressStore;

// Finds today's daily puzzles; calls done on the main thread (possibly later).
using DailyPuzzleSource = std::function<void(int count, QDate date, QObject* context,
                                             std::function<void(QList<Puzzle>)> done)>;
// The shared library's daily puzzles, looked up on a worker thread.
[[nodiscard]] DailyPuzzleSource libraryDailyPuzzles();

// The home screen: its pills, cards and actions over the progress store, the online client and the
// saved games. Every action goes to the navigation; the screen changes nothing itself.
class HomeController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell creates the home screen with its navigation")
    Q_PROPERTY(QString greeting READ greeting CONSTANT)
    Q_PROPERTY(QString streakText READ streakText NOTIFY progressChanged)
    Q_PROPERTY(QString puzzleRatingText READ puzzleRatingText NOTIFY progressChanged)
    Q_PROPERTY(QString leaguePillText READ leaguePillText NOTIFY onlineChanged)
    Q_PROPERTY(int leagueTier READ leagueTierValue NOTIFY onlineChanged)
    Q_PROPERTY(bool showsRegister READ showsRegister NOTIFY onlineChanged)
    Q_PROPERTY(bool showsLeagueNudge READ showsLeagueNudge NOTIFY onlineChanged)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY timeControlChanged)
    Q_PROPERTY(QString dailyPuzzleID READ dailyPuzzleID NOTIFY dailyPuzzleChanged)
    Q_PROPERTY(int recentGameCount READ recentGameCount NOTIFY historyChanged)
    Q_PROPERTY(QString playOnlineLabel READ playOnlineLabel NOTIFY timeControlChanged)
    Q_PROPERTY(QString leagueNudgeTitle READ leagueNudgeTitle NOTIFY onlineChanged)
    Q_PROPERTY(QString dailyPuzzleSubtitle READ dailyPuzzleSubtitle NOTIFY dailyPuzzleChanged)
    Q_PROPERTY(QString dailyPuzzleCaption READ dailyPuzzleCaption NOTIFY dailyPuzzleChanged)
    Q_PROPERTY(QString streakTitle READ streakTitle NOTIFY progressChanged)

public:
    static constexpr int dailyPuzzleCount = 3;
    static constexpr int recentGamesShown = 5;

    HomeController(ProgressStore& progress, OnlineClient& online, GameHistory& history, HomeNavigation& navigation,
                   DailyPuzzleSource dailyPuzzles, std::function<QDate()> today, QObject* parent = nullptr);

    [[nodiscard]] QString greeting() const;
    [[nodiscard]] QString streakText() const;
    [[nodiscard]] QString puzzleRatingText() const;
    [[nodiscard]] QString leaguePillText() const;
    [[nodiscard]] LeagueTier leagueTier() const;
    // The register button: while no account with a usable display name is signed in.
    [[nodiscard]] bool showsRegister() const;
    // One opponent short of the next tier.
    [[nodiscard]] bool showsLeagueNudge() const;
    [[nodiscard]] QList<RatingTile> ratings() const;
    [[nodiscard]] const TimeControl& timeControl() const { return m_timeControl; }
    [[nodiscard]] QString timeLabel() const { return m_timeControl.label(); }
    [[nodiscard]] const std::optional<Puzzle>& dailyPuzzle() const { return m_dailyPuzzle; }
    [[nodiscard]] const QList<Puzzle>& dailyPuzzles() const { return m_dailyPuzzles; }
    [[nodiscard]] QString dailyPuzzleID() const { return m_dailyPuzzle ? m_dailyPuzzle->id : QString(); }
    [[nodiscard]] int recentGameCount() const;
    // "Onlayn o'ynash · 3+2".
    [[nodiscard]] QString playOnlineLabel() const;
    // The nudge row's title: one win to the next tier or to the next crown.
    [[nodiscard]] QString leagueNudgeTitle() const;
    // Who moves in today's puzzle; empty before one is loaded.
    [[nodiscard]] QString dailyPuzzleSubtitle() const;
    // Difficulty and length, or that every puzzle of today is solved; empty before the load.
    [[nodiscard]] QString dailyPuzzleCaption() const;
    [[nodiscard]] QString streakTitle() const;
    // The recent-games card's rows (ages as of now), its header action title and whether it is empty.
    [[nodiscard]] QList<RecentGameRow> recentGames() const;
    [[nodiscard]] QString recentGamesActionTitle() const;

    // Loads today's puzzles; a load overtaken by a newer one is dropped when it finishes.
    Q_INVOKABLE void loadDailyPuzzles();
    // The view came on screen: the first load, unless a daily puzzle is already held.
    Q_INVOKABLE void appeared();

    Q_INVOKABLE void chooseTime(const QString& label);
    Q_INVOKABLE void playOnOneBoard() { m_navigation.startLocalGame(m_timeControl); }
    Q_INVOKABLE void playOnline() { m_navigation.searchOnline(m_timeControl); }
    void startBotGame(const BotLevel& level, PieceColor color, std::optional<TimeControl> time);
    Q_INVOKABLE void openDailyPuzzle() { m_navigation.openPuzzle(m_dailyPuzzle); }
    Q_INVOKABLE void openPuzzles() { m_navigation.openPuzzle(std::nullopt); }
    void openLesson(const std::optional<QString>& lessonID) { m_navigation.openLesson(lessonID); }
    // A recent-games row; nothing when its PGN no longer parses.
    Q_INVOKABLE void openRecentGame(int row);
    Q_INVOKABLE void openHistory() { m_navigation.openHistory(); }
    Q_INVOKABLE void openMenuPage(int item) { m_navigation.openMenuPage(ProfileMenuItem(item)); }
    Q_INVOKABLE void openNotifications() { m_navigation.openMenuPage(ProfileMenuItem::notifications); }
    Q_INVOKABLE void showRegister() { m_navigation.showRegister(); }
    Q_INVOKABLE void openLeague() { m_navigation.openLeague(); }

signals:
    void progressChanged();
    void onlineChanged();
    void historyChanged();
    void timeControlChanged();
    void dailyPuzzleChanged();
    // The small board should show the daily puzzle again.
    void puzzleBoardChanged();

private:
    [[nodiscard]] int leagueTierValue() const { return int(leagueTier()); }

    ProgressStore& m_progress;
    QPointer<OnlineClient> m_online;
    GameHistory& m_history;
    HomeNavigation& m_navigation;
    DailyPuzzleSource m_source;
    std::function<QDate()> m_today;
    TimeControl m_timeControl{3, 2};
    std::optional<Puzzle> m_dailyPuzzle;
    QList<Puzzle> m_dailyPuzzles;
    quint64 m_loadGeneration = 0;
};

} // namespace tolvera
