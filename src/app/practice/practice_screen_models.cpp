/*
 * Builds the practice controllers once QML has finished setting the properties of the model that
 * owns them. The properties are read at that moment only, so changing them later does not rebuild
 * or redirect a controller.
 */
#include "app/practice/practice_screen_models.h"

#include "app/services/app_services.h"
#include "board/board_sounds.h"
#include "content/curriculum.h"
#include "content/puzzle_library.h"

#include <QJsonObject>

namespace tolvera {

namespace {
std::optional<Puzzle> puzzleFrom(const QVariant& value)
{
    // Covers both a property that was never set and one set to null.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    try {
        return Puzzle::fromJson(QJsonObject::fromVariantMap(value.toMap()));
    } catch (const PuzzleError&) {
        // A puzzle that cannot be read opens the next one by rating instead.
        return std::nullopt;
    }
}
} // namespace

void PuzzleTrainerModel::componentComplete()
{
    // Null until this point, which is why trainerChanged follows: bindings evaluated earlier have
    // to read the trainer again.
    m_trainer = new PuzzleTrainerController(AppServices::progress(), AppServices::clock(), BoardFeedbackHub::sounds(),
                                            PuzzleLibrary::shared(), puzzleFrom(m_initialPuzzle), this);
    emit trainerChanged();
}

void LessonListModel::componentComplete()
{
    std::optional<QString> selected;
    // An empty id becomes no selection, so the list is shown instead of a search for a lesson with
    // an empty id.
    if (!m_lessonId.isEmpty())
        selected = m_lessonId;
    m_list = new LessonListController(AppServices::progress(), AppServices::clock(), BoardFeedbackHub::sounds(),
                                      [] { return Curriculum::lessons(); }, selected, m_startPracticing, this);
    emit listChanged();
}

} // namespace tolvera

#include "moc_practice_screen_models.cpp"
