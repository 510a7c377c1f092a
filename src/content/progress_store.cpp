#include "progress_store.h"

#include "common/settings.h"
#include "common/storage_notice.h"
#include "content/puzzle_rating.h"

#include <algorithm>

namespace tolvera {

namespace {

// Sets and active days unite; the rating is ours when we have one; today's count is the larger one
// on the same day.
LearningProgress united(LearningProgress merged, const LearningProgress& incoming)
{
    if (!merged.puzzleRating)
        merged.puzzleRating = incoming.puzzleRating;
    merged.solvedPuzzleIDs.unite(incoming.solvedPuzzleIDs);
    for (auto it = incoming.lessonSolved.begin(); it != incoming.lessonSolved.end(); ++it)
        merged.lessonSolved[it.key()].unite(it.value());
    merged.activeDays.unite(incoming.activeDays);
    if (incoming.todayStamp == merged.todayStamp)
        merged.puzzlesSolvedToday = std::max(merged.puzzlesSolvedToday, incoming.puzzlesSolvedToday);
    return merged;
}

} // namespace

ProgressStore::ProgressStore(Settings& defaults, Today today, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_today(std::move(today))
{
    bool unreadable = false;
    if (const auto stored = m_defaults.data(key)) {
        if (auto progress = LearningProgress::fromJson(*stored)) {
            m_progress = std::move(*progress);
            m_stored = *stored;
        } else {
            keepUnreadable(*stored);
            unreadable = true;
        }
    }
    // A new day's reset is written with the next record, not here: here it would put a synced
    // settings write before the first window on every day's first start. A fresh record does
    // replace an unreadable one at once.
    rollOverDay(unreadable);
}

// The roll-over below writes a fresh record over the unreadable one; keep the old bytes where a later
// version (or a person) can still recover them.
void ProgressStore::keepUnreadable(const QByteArray& data)
{
    const auto aside = m_defaults.keepAside(unreadableKey, data);
    // The learner's rating and solved puzzles start over: say so, and where the old record is.
    StorageNotice::shared().damaged(StorageNotice::Store::progress, aside.value_or(QString()));
}

int ProgressStore::puzzleRating() const
{
    return m_progress.puzzleRating.value_or(startingRating);
}

bool ProgressStore::hasPuzzleRating() const
{
    return m_progress.puzzleRating.has_value();
}

QString ProgressStore::puzzleRatingText() const
{
    return m_progress.puzzleRating ? QString::number(*m_progress.puzzleRating)
                                   : QStringLiteral("—");
}

int ProgressStore::puzzlesSolvedToday() const
{
    return m_progress.puzzlesSolvedToday;
}

int ProgressStore::solvedCount(const Lesson& lesson) const
{
    const auto it = m_progress.lessonSolved.constFind(lesson.id);
    return it == m_progress.lessonSolved.cend() ? 0 : int(it->size());
}

bool ProgressStore::isSolved(const Puzzle& puzzle, const Lesson& lesson) const
{
    const auto it = m_progress.lessonSolved.constFind(lesson.id);
    return it != m_progress.lessonSolved.cend() && it->contains(puzzle.id);
}

std::optional<Puzzle> ProgressStore::nextPuzzle(const Lesson& lesson) const
{
    for (const Puzzle& puzzle : lesson.puzzles)
        if (!isSolved(puzzle, lesson))
            return puzzle;
    return std::nullopt;
}

std::optional<Lesson> ProgressStore::nextLesson(const QList<Lesson>& lessons) const
{
    for (const Lesson& lesson : lessons)
        if (solvedCount(lesson) < lesson.puzzleCount())
            return lesson;
    return std::nullopt;
}

int ProgressStore::currentStreak() const
{
    QDate day = m_today();
    if (!day.isValid())
        return 0;
    if (!m_progress.activeDays.contains(LearningProgress::dayStamp(day))) {
        day = day.addDays(-1);
        if (!day.isValid() || !m_progress.activeDays.contains(LearningProgress::dayStamp(day)))
            return 0;
    }
    int count = 0;
    while (day.isValid() && m_progress.activeDays.contains(LearningProgress::dayStamp(day))) {
        ++count;
        day = day.addDays(-1);
    }
    return count;
}

ProgressStore::WeekActivity ProgressStore::weekActivity() const
{
    WeekActivity week;
    const QDate today = m_today();
    if (!today.isValid())
        return week;
    // Monday is the first day whatever the locale says.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        week.days[std::size_t(i)] = day.isValid() && m_progress.activeDays.contains(LearningProgress::dayStamp(day));
    }
    week.todayIndex = int(std::clamp<qint64>(monday.daysTo(today), 0, 6));
    return week;
}

int ProgressStore::recordTrainerPuzzle(const PuzzleRun& run, bool solved)
{
    rollOverDay();
    LearningProgress next = m_progress;
    const int oldRating = next.puzzleRating.value_or(startingRating);
    const int newRating = PuzzleRating::newRating(oldRating, solved, run.mistakes(), run.hintsUsed());
    next.puzzleRating = newRating;
    if (solved) {
        next.solvedPuzzleIDs.insert(run.puzzle().id);
        next.puzzlesSolvedToday += 1;
        next.activeDays.insert(LearningProgress::dayStamp(m_today()));
    }
    setProgress(std::move(next));
    save();
    return newRating - oldRating;
}

void ProgressStore::recordLessonPuzzle(const Lesson& lesson, const Puzzle& puzzle)
{
    rollOverDay();
    LearningProgress next = m_progress;
    QSet<QString>& ids = next.lessonSolved[lesson.id];
    if (!ids.contains(puzzle.id)) {
        ids.insert(puzzle.id);
        next.puzzlesSolvedToday += 1;
        next.activeDays.insert(LearningProgress::dayStamp(m_today()));
    }
    setProgress(std::move(next));
    save();
}

void ProgressStore::merge(const LearningProgress& incoming)
{
    setProgress(united(m_progress, incoming));
    save();
}

void ProgressStore::rollOverDay(bool store)
{
    const QString stamp = LearningProgress::dayStamp(m_today());
    if (stamp == m_progress.todayStamp)
        return;
    LearningProgress next = m_progress;
    next.todayStamp = stamp;
    next.puzzlesSolvedToday = 0;
    setProgress(std::move(next));
    if (store)
        save();
}

void ProgressStore::save()
{
    // Another copy of the program sharing these settings may have stored progress since this one
    // last did: keep both rather than write over it.
    m_defaults.sync();
    if (const auto stored = m_defaults.data(key); stored && *stored != m_stored)
        if (const auto theirs = LearningProgress::fromJson(*stored))
            setProgress(united(m_progress, *theirs));
    m_stored = m_progress.toJson();
    m_defaults.setData(key, m_stored);
}

void ProgressStore::setProgress(LearningProgress progress)
{
    if (progress == m_progress)
        return;
    m_progress = std::move(progress);
    emit progressChanged();
}

} // namespace tolvera

#include "moc_progress_store.cpp"
