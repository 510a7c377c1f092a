#pragma once

#include "app/home/home_controller.h"
#include "app/home/player_stats.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class BoardModel;
class HomeScreenNavigation;

struct HomeControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::HomeController)
    QML_NAMED_ELEMENT(HomeController)
    QML_UNCREATABLE("A HomeScreenModel builds the home screen")
};

// The home screen over the app's progress, saved games and online client; every way out is a signal
// the shell answers. The cards' data are plain maps for the delegates.
class HomeScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::HomeController* controller READ controller CONSTANT)
    // The daily puzzle's small board: view only, the solver's side at the bottom.
    Q_PROPERTY(tolvera::BoardModel* puzzleBoard READ puzzleBoard CONSTANT)
    // {name, value, noAccount, category}: bullet, blitz, rapid, classical.
    Q_PROPERTY(QVariantList ratings READ ratings NOTIFY onlineChanged)
    // {title, detail, result, age, badge, outcome ("win", "loss", "draw", "unknown")}.
    Q_PROPERTY(QVariantList recentGames READ recentGames NOTIFY historyChanged)
    Q_PROPERTY(QString recentGamesAction READ recentGamesAction NOTIFY historyChanged)
    Q_PROPERTY(int savedGameCount READ savedGameCount NOTIFY historyChanged)
    // {id, title, summary, solved, count}; empty without a lesson.
    Q_PROPERTY(QVariantMap lesson READ lesson NOTIFY progressChanged)
    Q_PROPERTY(QString dailyGoalText READ dailyGoalText NOTIFY progressChanged)
    Q_PROPERTY(double dailyGoalValue READ dailyGoalValue NOTIFY progressChanged)
    Q_PROPERTY(int streak READ streak NOTIFY progressChanged)
    // Seven flags, Monday first, and today's index in them.
    Q_PROPERTY(QVariantList weekDays READ weekDays NOTIFY progressChanged)
    Q_PROPERTY(int todayIndex READ todayIndex NOTIFY progressChanged)
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)
    Q_PROPERTY(bool hasDailyPuzzle READ hasDailyPuzzle NOTIFY dailyPuzzleChanged)

public:
    explicit HomeScreenModel(QObject* parent = nullptr);
    ~HomeScreenModel() override;

    [[nodiscard]] HomeController* controller() const { return m_controller; }
    [[nodiscard]] BoardModel* puzzleBoard() const { return m_board; }
    [[nodiscard]] QVariantList ratings() const;
    [[nodiscard]] QVariantList recentGames() const;
    [[nodiscard]] QString recentGamesAction() const;
    [[nodiscard]] int savedGameCount() const;
    [[nodiscard]] QVariantMap lesson() const;
    [[nodiscard]] QString dailyGoalText() const;
    [[nodiscard]] double dailyGoalValue() const;
    [[nodiscard]] int streak() const;
    [[nodiscard]] QVariantList weekDays() const;
    [[nodiscard]] int todayIndex() const;
    [[nodiscard]] QStringList weekdayLabels() const;
    [[nodiscard]] bool hasDailyPuzzle() const { return m_controller && m_controller->dailyPuzzle(); }

    // The lessons card's button: the lesson it shows.
    Q_INVOKABLE void openLesson();
    // The bot picker's choice {level, color (0 white, 1 black), minutes (-1 without a clock), increment}.
    Q_INVOKABLE void startBot(const QVariantMap& choice);

signals:
    void onlineChanged();
    void historyChanged();
    void progressChanged();
    void dailyPuzzleChanged();

    // The ways out. A negative minutes value plays without a clock; color is 0 white, 1 black.
    void localGameRequested(int minutes, int increment);
    void onlineSearchRequested(int minutes, int increment);
    void botGameRequested(const QString& level, int color, int minutes, int increment);
    // A puzzle's JSON map, or none.
    void puzzleRequested(const QVariant& puzzle);
    // A lesson's id, or empty.
    void lessonRequested(const QString& lessonId);
    void reviewRequested(const QVariant& request);
    void historyRequested();
    // A profile menu page by its section ("friends" ... "settings").
    void menuPageRequested(const QString& section);
    void registerRequested();
    void leagueRequested();

private:
    void setUpPuzzleBoard();

    std::unique_ptr<HomeScreenNavigation> m_navigation;
    HomeController* m_controller = nullptr;
    BoardModel* m_board = nullptr;
};

// The statistics card's figures over the saved games and the learning progress, recomputed on every
// change of either.
class PlayerStatsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(int wins READ wins NOTIFY changed)
    Q_PROPERTY(int draws READ draws NOTIFY changed)
    Q_PROPERTY(int losses READ losses NOTIFY changed)
    // "67%", or "—" when no game was decided.
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(QString puzzleRatingText READ puzzleRatingText NOTIFY changed)
    Q_PROPERTY(int solvedPuzzles READ solvedPuzzles NOTIFY changed)
    // Seven {count, label, today}, six days ago first.
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(int busiestDay READ busiestDay NOTIFY changed)

public:
    explicit PlayerStatsModel(QObject* parent = nullptr);

    [[nodiscard]] const PlayerStats& stats() const { return m_stats; }
    [[nodiscard]] int total() const { return m_stats.total; }
    [[nodiscard]] int wins() const { return m_stats.wins; }
    [[nodiscard]] int draws() const { return m_stats.draws; }
    [[nodiscard]] int losses() const { return m_stats.losses; }
    [[nodiscard]] QString scoreText() const;
    [[nodiscard]] QString streakText() const;
    [[nodiscard]] QString puzzleRatingText() const;
    [[nodiscard]] int solvedPuzzles() const;
    [[nodiscard]] QVariantList days() const;
    [[nodiscard]] int busiestDay() const;

signals:
    void changed();

private:
    void recompute();

    PlayerStats m_stats;
    QDate m_today;
};

} // namespace tolvera
