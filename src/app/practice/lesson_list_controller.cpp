/*
 * Turns the lesson source and the progress store into the card list, the overall totals and at
 * most one open lesson. The cards and totals are computed afresh on each read, and a change in the
 * store simply announces that they should be read again. Opening, switching and closing all pass
 * through one method, which tears down the open lesson's controller before it builds another. The
 * open lesson asks to be closed through a signal, which leads back to that same method.
 */
#include "lesson_list_controller.h"

#include "common/language.h"
#include "content/progress_store.h"

#include <QVariantMap>

#include <algorithm>

namespace tolvera {

namespace {

// A lesson whose recorded ids outnumber its puzzles (puzzles replaced in an update) is simply full.
double fraction(int solved, int total)
{
    // The cast comes before the division, which would otherwise be done in integers: 3 of 10 gives
    // 0.3, and 12 of 10 is held at 1. A total of zero gives 0 instead of a division by zero.
    return total > 0 ? std::clamp(double(solved) / total, 0.0, 1.0) : 0.0;
}

} // namespace

LessonListController::LessonListController(ProgressStore& store, Clock& clock, std::shared_ptr<BoardSounds> sounds,
                                           LessonSource lessons, std::optional<QString> selectedId,
                                           bool startPracticing, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_clock(clock),
      m_sounds(std::move(sounds)),
      m_lessons(std::move(lessons)),
      m_startPracticing(startPracticing)
{
    connect(&m_store, &ProgressStore::progressChanged, this, &LessonListController::cardsChanged);
    // Runs last because select() may build a lesson from the members set above. Its signals fire
    // before a caller can connect, so the initial state has to be read from the properties.
    select(std::move(selectedId));
}

QVariantList LessonListController::cards() const
{
    QVariantList cards;
    int number = 0;
    for (const Lesson& lesson : m_lessons()) {
        const int solved = m_store.solvedCount(lesson);
        const int count = lesson.puzzleCount();
        QVariantMap card;
        card[QStringLiteral("id")] = lesson.id;
        card[QStringLiteral("number")] = ++number;
        card[QStringLiteral("numberText")] = qtr("{0}-dars", number);
        card[QStringLiteral("title")] = lesson.title;
        card[QStringLiteral("summary")] = lesson.summary;
        card[QStringLiteral("systemImage")] = lesson.systemImage;
        card[QStringLiteral("solved")] = solved;
        card[QStringLiteral("puzzleCount")] = count;
        card[QStringLiteral("fraction")] = fraction(solved, count);
        // Uses >= because the recorded count can exceed the lesson's puzzles; the count texts show
        // the raw numbers.
        card[QStringLiteral("complete")] = solved >= count;
        card[QStringLiteral("countText")] = qtr("{0} / {1} masala", solved, count);
        card[QStringLiteral("compactCountText")] = QString::number(solved) + u'/' + QString::number(count);
        cards << card;
    }
    return cards;
}

QString LessonListController::summaryText() const
{
    int solved = 0;
    int total = 0;
    for (const Lesson& lesson : m_lessons()) {
        solved += m_store.solvedCount(lesson);
        total += lesson.puzzleCount();
    }
    return qtr("{0} / {1} masala yechildi", solved, total);
}

double LessonListController::summaryProgress() const
{
    int solved = 0;
    int total = 0;
    for (const Lesson& lesson : m_lessons()) {
        solved += m_store.solvedCount(lesson);
        total += lesson.puzzleCount();
    }
    // Dividing the sums weighs each lesson by its size: 2 of 10 and 5 of 5 give 7 / 15, about
    // 0.47, not the mean of the two fractions.
    return fraction(solved, total);
}

// Our lessons are our own generated set; the older line named another source.
QString LessonListController::subtitle()
{
    return qtr("Har bir dars qisqa tushuntirish va mashq masalalaridan iborat");
}

void LessonListController::selectLesson(const QString& id)
{
    select(id);
}

void LessonListController::closeLesson()
{
    select(std::nullopt);
}

// Replaces the open lesson even when the same id is chosen again, which starts it over with a new
// controller. An id that no lesson has leaves openLesson null, while selectedId still returns that
// id.
void LessonListController::select(std::optional<QString> id)
{
    m_selectedId = std::move(id);
    if (m_openLesson) {
        // Its session goes with it, and so does any pending puzzle step.
        m_openLesson->disappeared();
        // Deletion is deferred because closeLesson() can be running inside this very lesson's
        // backRequested signal; deleting it at once would destroy the sender in the middle of its
        // emit.
        m_openLesson->deleteLater();
        m_openLesson = nullptr;
    }
    if (m_selectedId) {
        // The source returns a new list on each call, so one copy is kept for both ends of the
        // search and for reading the result. The controller takes its own copy of the lesson and
        // does not depend on this list afterwards.
        const QList<Lesson> lessons = m_lessons();
        const auto it = std::find_if(lessons.begin(), lessons.end(),
                                     [this](const Lesson& lesson) { return lesson.id == *m_selectedId; });
        if (it != lessons.end()) {
            m_openLesson = new LessonPracticeController(m_store, m_clock, m_sounds, *it, m_startPracticing, this);
            connect(m_openLesson, &LessonPracticeController::backRequested, this, &LessonListController::closeLesson);
        }
    }
    // Announced only after the id and the controller are both settled, so a reader never sees the
    // new id beside the old lesson.
    emit selectionChanged();
    emit cardsChanged();
}

} // namespace tolvera

#include "moc_lesson_list_controller.cpp"
