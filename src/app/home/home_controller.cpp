/*
 * Gathers what the home screen shows from the learning progress, the online client and the saved
 * games, and passes the user's actions on to a navigation interface. The getters work out their
 * texts on each call, and the constructor ties the sources' signals to this object's own, so bound
 * views know when to read again. The daily puzzles are held here instead: a load fetches them
 * through the injected source and keeps both the list and the first unsolved one. Loads begin with
 * appeared() or a progress change, not in the constructor.
 */
#include "app/home/home_controller.h"

#include "app/design/league_tier_style.h"
#include "app/history/game_history.h"
#include "app/rules/league_goal.h"
#include "common/language.h"
#include "common/thread_handover.h"
#include "content/progress_store.h"
#include "content/puzzle_library.h"
#include "online/online_client.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace tolvera {

DailyPuzzleSource libraryDailyPuzzles()
{
    return [](int count, QDate date, QObject* context, std::function<void(QList<Puzzle>)> done) {
        QPointer<QObject> receiver(context);
        // On the global pool, which the application drains before it goes; the receiver is looked
        // at only on the main thread: it may go while the puzzles are read.
        QThreadPool::globalInstance()->start(handedOver([count, date, receiver, done = std::move(done)]() mutable {
            QList<Puzzle> puzzles = PuzzleLibrary::shared().dailyPuzzle(count, date);
            // Posted to the application object and not to the receiver, which may already be
            // destroyed while this runs on the worker. The check and the call to done then share
            // one main-thread event, so the receiver cannot go between them.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                handedOver([receiver, puzzles = std::move(puzzles), done = std::move(done)] {
                    if (receiver)
                        done(puzzles);
                }),
                Qt::QueuedConnection);
        }));
    };
}

// The progress store, history and navigation are kept as plain references and must outlive this
// object. The client is a guarded pointer: once it is gone, the getters answer as if there were no
// league and no account.
HomeController::HomeController(ProgressStore& progress, OnlineClient& online, GameHistory& history,
                               HomeNavigation& navigation, DailyPuzzleSource dailyPuzzles,
                               std::function<QDate()> today, QObject* parent)
    : QObject(parent), m_progress(progress), m_online(&online), m_history(history), m_navigation(navigation),
      m_source(std::move(dailyPuzzles)), m_today(std::move(today))
{
    connect(&progress, &ProgressStore::progressChanged, this, &HomeController::progressChanged);
    // Solving a daily puzzle anywhere moves the card on to the next unsolved one.
    connect(&progress, &ProgressStore::progressChanged, this, &HomeController::loadDailyPuzzles);
    connect(&online, &OnlineClient::accountChanged, this, &HomeController::onlineChanged);
    connect(&history, &GameHistory::gamesChanged, this, &HomeController::historyChanged);
}

QString HomeController::greeting() const
{
    return qtr("Xayrli kun");
}

QString HomeController::streakText() const
{
    return qtr("{0} kun", m_progress.currentStreak());
}

QString HomeController::puzzleRatingText() const
{
    return m_progress.puzzleRatingText();
}

LeagueTier HomeController::leagueTier() const
{
    const auto league = m_online ? m_online->league() : std::nullopt;
    return league ? league->tier : LeagueTier::pawn;
}

QString HomeController::leaguePillText() const
{
    const auto league = m_online ? m_online->league() : std::nullopt;
    if (!league)
        return qtr("Liga");
    return tierTitle(league->tier) + QStringLiteral(" · ") + QString::number(league->progress()) + QLatin1Char('/') +
           QString::number(opponentsPerTier);
}

bool HomeController::showsRegister() const
{
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the function.
    const auto& account = m_online ? m_online->account() : std::nullopt;
    return !account || account->displayName.trimmed().isEmpty();
}

bool HomeController::showsLeagueNudge() const
{
    const auto league = m_online ? m_online->league() : std::nullopt;
    return league && league->progress() == opponentsPerTier - 1;
}

QList<RatingTile> HomeController::ratings() const
{
    return ratingTiles(m_online ? m_online->account() : std::nullopt);
}

int HomeController::recentGameCount() const
{
    // 12 saved games give 5 and 3 give 3. openRecentGame() takes this count as its upper bound,
    // which keeps its index inside the list.
    return int(std::min<std::size_t>(m_history.games().size(), recentGamesShown));
}

QString HomeController::playOnlineLabel() const
{
    return qtr("Onlayn o'ynash · {0}", m_timeControl.label());
}

QString HomeController::leagueNudgeTitle() const
{
    // Without a league leagueTier() is the pawn tier, so this still gives a title. At the top
    // there is no next tier, and the crown wording is used.
    if (const auto next = nextTier(leagueTier()))
        return qtr("{0} darajasiga bitta g'alaba qoldi", tierTitle(*next));
    return qtr("Yangi tojga bitta g'alaba qoldi");
}

QString HomeController::dailyPuzzleSubtitle() const
{
    if (!m_dailyPuzzle)
        return {};
    const auto colour = m_dailyPuzzle->playerColor();
    if (!colour)
        return {};
    return qtr("{0} yuradi · eng yaxshi yurishni toping", *colour == PieceColor::white ? qtr("Oq") : qtr("Qora"));
}

QString HomeController::dailyPuzzleCaption() const
{
    // Three states: a puzzle is held; a list came but held no unsolved puzzle; or the list is
    // empty, before a load or after one that found nothing.
    if (m_dailyPuzzle)
        return qtr("Qiyinlik: {0} · {1} yurish", m_dailyPuzzle->rating, m_dailyPuzzle->solutionLength());
    if (!m_dailyPuzzles.isEmpty())
        return qtr("Bugungi masalalar hammasi yechilgan");
    return {};
}

QString HomeController::streakTitle() const
{
    const int streak = m_progress.currentStreak();
    return streak >= 1 ? qtr("{0} kunlik seriya", streak) : qtr("Seriya hali boshlanmagan");
}

QList<RecentGameRow> HomeController::recentGames() const
{
    return recentGameRows(m_history.games(), QDateTime::currentDateTime());
}

QString HomeController::recentGamesActionTitle() const
{
    // The namespace is spelled out because this method hides the free function of the same name.
    return tolvera::recentGamesActionTitle(m_history.games().size());
}

void HomeController::loadDailyPuzzles()
{
    // The solved set is a snapshot from the start of the load. A progress change while the load
    // runs starts another with a fresh set, and the raised generation number makes this one drop
    // its result.
    const QSet<QString> solved = m_progress.progress().solvedPuzzleIDs;
    const quint64 generation = ++m_loadGeneration;
    m_source(dailyPuzzleCount, m_today(), this, [this, solved, generation](QList<Puzzle> puzzles) {
        // A slower, older load must not overwrite what a newer one brought.
        if (generation != m_loadGeneration)
            return;
        m_dailyPuzzles = std::move(puzzles);
        std::optional<Puzzle> next;
        // The list's order decides: with the first of three solved, the second is picked. With all
        // solved, next stays empty and clears the held puzzle below.
        for (const Puzzle& puzzle : m_dailyPuzzles) {
            if (!solved.contains(puzzle.id)) {
                next = puzzle;
                break;
            }
        }
        m_dailyPuzzle = std::move(next);
        // The caption changes with the list too, so every finished load notifies.
        emit dailyPuzzleChanged();
        // With no puzzle left the board gets no signal and keeps its last position.
        if (m_dailyPuzzle)
            emit puzzleBoardChanged();
    });
}

void HomeController::appeared()
{
    // A held puzzle is not loaded again; the signal only has the board set up anew. With every
    // puzzle solved none is held, so each appearance loads again.
    if (!m_dailyPuzzle)
        loadDailyPuzzles();
    else
        emit puzzleBoardChanged();
}

void HomeController::chooseTime(const QString& label)
{
    // A label that matches no preset, or the one already chosen, changes nothing and sends no
    // signal.
    for (const TimeControl& preset : TimeControl::presets()) {
        if (preset.label() == label && preset != m_timeControl) {
            m_timeControl = preset;
            emit timeControlChanged();
        }
    }
}

void HomeController::startBotGame(const BotLevel& level, PieceColor color, std::optional<TimeControl> time)
{
    m_navigation.startBotGame(level, color, time);
}

void HomeController::openRecentGame(int row)
{
    // The row indexes the history's list directly, so rows must be shown in that order. With 3
    // saved games, row 3 is ignored.
    const auto& games = m_history.games();
    if (row < 0 || row >= recentGameCount())
        return;
    if (const auto request = games[std::size_t(row)].reviewRequest())
        m_navigation.openReview(*request);
}

} // namespace tolvera

#include "moc_home_controller.cpp"
