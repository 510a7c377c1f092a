/*
 * Connects the home screen's logic to QML: one model wraps the controller, turns its typed rows
 * into maps and drives the small puzzle board, and a second one computes the statistics card. User
 * actions run from the model or the controller into HomeScreenNavigation, which emits them as
 * signals of the model. Changes run the other way, from the app-wide stores through the
 * controller's signals to the model's. The navigation has to exist before the controller is built
 * and until it is deleted, and the constructor and destructor keep that order.
 */
#include "app/home/home_qml_types.h"

#include "app/history/game_history.h"
#include "app/home/player_stats.h"
#include "app/rules/daily_goal.h"
#include "app/services/app_services.h"
#include "board/board_model.h"
#include "common/language.h"
#include "common/text.h"
#include "content/curriculum.h"
#include "content/progress_store.h"
#include "core/errors.h"
#include "online/online_client.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvera {

namespace {

// Must stay in the order of the weekDays() flags, since todayIndex() points into both. The texts
// are translation sources and go through qtr() when read.
constexpr std::array<std::string_view, 7> mondayFirstLabels{"Du", "Se", "Ch", "Pa", "Ju", "Sh", "Ya"};

// The delegates compare these exact words. The switch has no default, so compilers can warn when
// an enumerator is added but not handled.
QString outcomeName(SavedGame::Outcome outcome)
{
    switch (outcome) {
    case SavedGame::Outcome::win:
        return QStringLiteral("win");
    case SavedGame::Outcome::loss:
        return QStringLiteral("loss");
    case SavedGame::Outcome::draw:
        return QStringLiteral("draw");
    case SavedGame::Outcome::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString categoryName(RatingCategory category)
{
    switch (category) {
    case RatingCategory::bullet:
        return QStringLiteral("bullet");
    case RatingCategory::blitz:
        return QStringLiteral("blitz");
    case RatingCategory::rapid:
        return QStringLiteral("rapid");
    case RatingCategory::classical:
        break;
    }
    return QStringLiteral("classical");
}

// The lesson the home card offers: the first with unsolved puzzles, else the first.
std::optional<Lesson> offeredLesson(const ProgressStore& progress)
{
    // Both lesson() and openLesson() choose through this function, so the button opens the lesson
    // the card shows. An empty curriculum gives nothing: an empty map for the card and no action
    // for the button.
    const QList<Lesson> lessons = Curriculum::lessons();
    if (auto next = progress.nextLesson(lessons))
        return next;
    if (!lessons.isEmpty())
        return lessons.first();
    return std::nullopt;
}

} // namespace

// Every way out of the home screen, as the model's signals.
class HomeScreenNavigation final : public HomeNavigation {
public:
    // The model passes itself while it is still being constructed, so only the reference is stored
    // here and nothing is called on it yet.
    explicit HomeScreenNavigation(HomeScreenModel& model) : m_model(model) {}

    void startLocalGame(const TimeControl& time) override
    {
        emit m_model.localGameRequested(time.minutes, time.increment);
    }
    void searchOnline(const TimeControl& time) override
    {
        emit m_model.onlineSearchRequested(time.minutes, time.increment);
    }
    void startBotGame(const BotLevel& level, PieceColor color, std::optional<TimeControl> time) override
    {
        // Signals carry plain numbers: white with 3+2 goes out as 0, 3, 2, and black without a
        // clock as 1, -1, 0. startBot() reads the same coding.
        emit m_model.botGameRequested(level.id, color == PieceColor::white ? 0 : 1, time ? time->minutes : -1,
                                      time ? time->increment : 0);
    }
    void openPuzzle(const std::optional<Puzzle>& puzzle) override
    {
        // An invalid QVariant stands for no puzzle, which QML sees as undefined.
        emit m_model.puzzleRequested(puzzle ? QVariant(puzzle->toJson().toVariantMap()) : QVariant());
    }
    void openLesson(const std::optional<QString>& lessonID) override
    {
        emit m_model.lessonRequested(lessonID.value_or(QString()));
    }
    void openReview(const ReviewRequest& request) override
    {
        emit m_model.reviewRequested(QVariant::fromValue(request));
    }
    void openHistory() override { emit m_model.historyRequested(); }
    void openMenuPage(ProfileMenuItem item) override { emit m_model.menuPageRequested(rawValue(sectionOf(item))); }
    void showRegister() override { emit m_model.registerRequested(); }
    void openLeague() override { emit m_model.leagueRequested(); }

private:
    HomeScreenModel& m_model;
};

HomeScreenModel::HomeScreenModel(QObject* parent)
    : QObject(parent), m_navigation(std::make_unique<HomeScreenNavigation>(*this)),
      m_board(new BoardModel(Game(), this))
{
    // No side may move pieces, so the board is for viewing only.
    m_board->setInteractiveSides({});
    m_controller = new HomeController(AppServices::progress(), AppServices::online(), AppServices::history(),
                                      *m_navigation, libraryDailyPuzzles(), [] { return QDate::currentDate(); }, this);
    connect(m_controller, &HomeController::onlineChanged, this, &HomeScreenModel::onlineChanged);
    connect(m_controller, &HomeController::historyChanged, this, &HomeScreenModel::historyChanged);
    connect(m_controller, &HomeController::progressChanged, this, &HomeScreenModel::progressChanged);
    connect(m_controller, &HomeController::dailyPuzzleChanged, this, &HomeScreenModel::dailyPuzzleChanged);
    // Handled here instead of being forwarded: the board object stays the same and only its
    // contents change.
    connect(m_controller, &HomeController::puzzleBoardChanged, this, &HomeScreenModel::setUpPuzzleBoard);
}

// Left to the QObject base, the child controller would be deleted only after the m_navigation
// member was destroyed, leaving it with a dangling reference for a while.
HomeScreenModel::~HomeScreenModel()
{
    // The controller refers to the navigation; it goes first.
    delete m_controller;
}

// Rebuilds the board from the puzzle's FEN each time, so the first move is played once on a fresh
// position and never on top of an earlier set-up. The FEN is parsed before the board is touched,
// which is why a bad one leaves the old picture whole.
void HomeScreenModel::setUpPuzzleBoard()
{
    const auto& puzzle = m_controller->dailyPuzzle();
    if (!puzzle)
        return;
    std::optional<Position> position;
    try {
        position = Position::fromFen(stdstr(puzzle->fen));
    } catch (const FENError&) {
        return; // the board keeps what it showed
    }
    m_board->setInteractiveSides({});
    m_board->setGame(Game(*position));
    // The solver's side goes to the bottom, or White when the puzzle names no side.
    m_board->setOrientation(puzzle->playerColor().value_or(PieceColor::white));
    if (puzzle->moves.empty())
        return;
    try {
        m_board->applyExternalMove(puzzle->firstMove());
    } catch (const GameError&) {
        // The puzzle's start position stays on the board.
    }
}

// The keys are what the delegates look up by name, so renaming one here means renaming it in QML
// too.
QVariantList HomeScreenModel::ratings() const
{
    QVariantList list;
    if (!m_controller)
        return list;
    for (const RatingTile& tile : m_controller->ratings())
        list.append(QVariantMap{{QStringLiteral("name"), tile.name},
                                {QStringLiteral("value"), tile.value},
                                {QStringLiteral("noAccount"), tile.noAccount},
                                {QStringLiteral("category"), categoryName(tile.category)}});
    return list;
}

QVariantList HomeScreenModel::recentGames() const
{
    QVariantList list;
    if (!m_controller)
        return list;
    for (const RecentGameRow& row : m_controller->recentGames())
        list.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("detail"), row.detail},
                                {QStringLiteral("result"), row.result},
                                {QStringLiteral("age"), row.age},
                                {QStringLiteral("badge"), row.badge},
                                {QStringLiteral("outcome"), outcomeName(row.outcome)}});
    return list;
}

QString HomeScreenModel::recentGamesAction() const
{
    return m_controller ? m_controller->recentGamesActionTitle() : QString();
}

// Counts the whole history, unlike the controller's recentGameCount(), which stops at five.
int HomeScreenModel::savedGameCount() const
{
    return int(AppServices::history().games().size());
}

QVariantMap HomeScreenModel::lesson() const
{
    const auto offered = offeredLesson(AppServices::progress());
    if (!offered)
        return {};
    return {{QStringLiteral("id"), offered->id},
            {QStringLiteral("title"), offered->title},
            {QStringLiteral("summary"), offered->summary},
            {QStringLiteral("solved"), AppServices::progress().solvedCount(*offered)},
            {QStringLiteral("count"), offered->puzzleCount()}};
}

QString HomeScreenModel::dailyGoalText() const
{
    // Without the namespace the name would find this method, which takes no argument, and the call
    // would not compile.
    return tolvera::dailyGoalText(AppServices::progress().puzzlesSolvedToday());
}

double HomeScreenModel::dailyGoalValue() const
{
    return dailyGoalProgress(AppServices::progress().puzzlesSolvedToday());
}

int HomeScreenModel::streak() const
{
    return AppServices::progress().currentStreak();
}

QVariantList HomeScreenModel::weekDays() const
{
    QVariantList list;
    for (const bool active : AppServices::progress().weekActivity().days)
        list.append(active);
    return list;
}

int HomeScreenModel::todayIndex() const
{
    return AppServices::progress().weekActivity().todayIndex;
}

QStringList HomeScreenModel::weekdayLabels() const
{
    QStringList labels;
    for (const std::string_view label : mondayFirstLabels)
        labels.append(qtr(label));
    return labels;
}

void HomeScreenModel::openLesson()
{
    if (!m_controller)
        return;
    if (const auto offered = offeredLesson(AppServices::progress()))
        m_controller->openLesson(offered->id);
}

void HomeScreenModel::startBot(const QVariantMap& choice)
{
    if (!m_controller)
        return;
    const QString id = choice.value(QStringLiteral("level")).toString();
    // Kept in a named variable because the iterator found below points into it until the game is
    // started.
    const auto levels = BotLevel::all();
    const auto level = std::find_if(levels.cbegin(), levels.cend(), [&](const BotLevel& l) { return l.id == id; });
    if (level == levels.cend())
        return;
    // The map must carry minutes: a missing key reads as 0, which counts as a clock. Only a
    // negative value means none, and then the increment is not read. A colour other than 1 is
    // taken as white.
    const int minutes = choice.value(QStringLiteral("minutes")).toInt();
    std::optional<TimeControl> time;
    if (minutes >= 0)
        time = TimeControl{minutes, choice.value(QStringLiteral("increment")).toInt()};
    m_controller->startBotGame(*level, choice.value(QStringLiteral("color")).toInt() == 1 ? PieceColor::black
                                                                                          : PieceColor::white,
                               time);
}

// The direct call fills the figures for the first read, since the two signals only report later
// changes.
PlayerStatsModel::PlayerStatsModel(QObject* parent) : QObject(parent)
{
    connect(&AppServices::history(), &GameHistory::gamesChanged, this, &PlayerStatsModel::recompute);
    connect(&AppServices::progress(), &ProgressStore::progressChanged, this, &PlayerStatsModel::recompute);
    recompute();
}

void PlayerStatsModel::recompute()
{
    // One moment serves both the stored day and the counts. Taking the time twice could straddle
    // midnight and put the labels in days() one day off the counts.
    const QDateTime now = QDateTime::currentDateTime();
    m_today = now.date();
    m_stats = PlayerStats::compute(AppServices::history().games(), now);
    emit changed();
}

QString PlayerStatsModel::scoreText() const
{
    // A negative score marks that there is nothing to rate. Otherwise it is a fraction, rounded to
    // a whole percent: 0.667 gives 67%.
    const double score = m_stats.score();
    if (score < 0)
        return QStringLiteral("—");
    return QString::number(std::lround(score * 100)) + QLatin1Char('%');
}

QString PlayerStatsModel::streakText() const
{
    // The current streak comes first, then the best: 3 and 7 read as "3 / 7".
    return QString::number(m_stats.currentWinStreak) + QStringLiteral(" / ") + QString::number(m_stats.bestWinStreak);
}

QString PlayerStatsModel::puzzleRatingText() const
{
    return AppServices::progress().puzzleRatingText();
}

int PlayerStatsModel::solvedPuzzles() const
{
    // Read from the progress store, not from m_stats. The changed signal still covers it, because
    // recompute() also runs on progress changes.
    return int(AppServices::progress().progress().solvedPuzzleIDs.size());
}

QVariantList PlayerStatsModel::days() const
{
    // Qt numbers weekdays 1 = Monday ... 7 = Sunday, so dayOfWeek % 7 indexes a Sunday-first list.
    static constexpr std::array<std::string_view, 7> sundayFirst{"Ya", "Du", "Se", "Ch", "Pa", "Ju", "Sh"};
    QVariantList list;
    // The last entry is today and the first is six days earlier, matching the order of
    // lastSevenDays. If today is Wednesday, i = 0 is Thursday (4, "Pa"), i = 3 is Sunday (7 % 7 =
    // 0, "Ya") and i = 6 is Wednesday (3, "Ch").
    for (int i = 0; i < 7; ++i) {
        const QDate day = m_today.addDays(i - 6);
        list.append(QVariantMap{{QStringLiteral("count"), m_stats.lastSevenDays[std::size_t(i)]},
                                {QStringLiteral("label"), qtr(sundayFirst[std::size_t(day.dayOfWeek() % 7)])},
                                {QStringLiteral("today"), i == 6}});
    }
    return list;
}

int PlayerStatsModel::busiestDay() const
{
    // Never below 1, so a chart can divide by it even in a week without games; a week whose
    // fullest day has 5 games gives 5.
    return std::max(1, *std::max_element(m_stats.lastSevenDays.cbegin(), m_stats.lastSevenDays.cend()));
}

} // namespace tolvera

#include "moc_home_qml_types.cpp"
