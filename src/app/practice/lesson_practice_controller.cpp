/*
 * Runs one lesson: it feeds puzzles to a session, takes back each result and derives the texts and
 * progress shown beside the board. Practice starts once, from the start button or from the view
 * appearing when practice was already chosen. Each result updates the store, the clean streak and
 * the sets of skipped and repeated puzzles, and the next call for a puzzle reads those to choose.
 * Solved state lives in the store, while the streak, skips and repeat round last only as long as
 * this object.
 */
#include "lesson_practice_controller.h"

#include "app/practice/lesson_coach.h"
#include "common/language.h"
#include "content/progress_store.h"

#include <algorithm>

namespace tolvera {

LessonPracticeController::LessonPracticeController(ProgressStore& store, Clock& clock,
                                                   std::shared_ptr<BoardSounds> sounds, Lesson lesson,
                                                   bool practicing, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_lesson(std::move(lesson)),
      m_session(new PuzzleSession(clock, std::move(sounds), this)),
      m_practicing(practicing)
{
    // Both signals are needed: the counts notify through progressChanged, but isComplete and
    // coachMessage also depend on the solved count and notify through stateChanged.
    connect(&m_store, &ProgressStore::progressChanged, this, [this] {
        emit progressChanged();
        emit stateChanged();
    });
    for (auto signal : {&PuzzleSession::runChanged, &PuzzleSession::phaseChanged, &PuzzleSession::messageChanged})
        connect(m_session, signal, this, &LessonPracticeController::stateChanged);
}

int LessonPracticeController::solvedCount() const
{
    return m_store.solvedCount(m_lesson);
}

double LessonPracticeController::progress() const
{
    const int count = puzzleCount();
    // Ids recorded under the lesson that it no longer holds would push the bar past full.
    return count > 0 ? std::min(1.0, double(solvedCount()) / count) : 0.0;
}

QString LessonPracticeController::countText() const
{
    return qtr("{0} / {1} masala", solvedCount(), puzzleCount());
}

QString LessonPracticeController::solvedCountText() const
{
    return qtr("{0} / {1} masala yechilgan", solvedCount(), puzzleCount());
}

QString LessonPracticeController::startTitle() const
{
    const int solved = solvedCount();
    // Zero is tested first, so an untouched lesson offers to start; 3 of 10 offers to continue and
    // 10 of 10 to practise again.
    if (solved == 0)
        return qtr("Mashqni boshlash");
    return solved < puzzleCount() ? qtr("Davom etish") : qtr("Qayta mashq qilish");
}

bool LessonPracticeController::againRoundDone() const
{
    return std::all_of(m_lesson.puzzles.begin(), m_lesson.puzzles.end(),
                       [this](const Puzzle& puzzle) { return m_doneAgain.contains(puzzle.id); });
}

// Having everything solved is not enough: the session must also have finished its current puzzle,
// and in a repeat round each puzzle must have been done again. Otherwise a lesson solved earlier
// would count as complete as soon as it was reopened.
bool LessonPracticeController::isComplete() const
{
    return solvedCount() >= puzzleCount() && m_session->isFinished() && (!m_practisingAgain || againRoundDone());
}

QString LessonPracticeController::statusText() const
{
    const auto& run = m_session->run();
    if (!run)
        return {};
    const bool white = run->puzzle().playerColor() == PieceColor::white;
    return qtr("{0} yuradi. Mavzu: {1}.", white ? qtr("Oq") : qtr("Qora"), m_lesson.title.toLower());
}

QString LessonPracticeController::coachMessage() const
{
    // The solved count doubles as the tip index, so the quoted tip moves on with progress: with 2
    // tips, 3 solved puzzles select tip 1.
    return lessonCoachMessage({m_lesson, *m_session, solvedCount(), m_cleanStreak, isComplete()});
}

// Changes state as well as answering: it may empty the skipped set, enter repeat practice or start
// a new round. Call it only when the puzzle is really going to be played.
std::optional<Puzzle> LessonPracticeController::nextPuzzle()
{
    const auto firstOpen = [this]() -> std::optional<Puzzle> {
        for (const Puzzle& puzzle : m_lesson.puzzles)
            if (!m_store.isSolved(puzzle, m_lesson) && !m_skipped.contains(puzzle.id))
                return puzzle;
        return std::nullopt;
    };
    if (auto puzzle = firstOpen())
        return puzzle;
    // Only skipped puzzles are left unsolved, so they get another turn. With A, B and C where B
    // was revealed, the order is A, B, C, then B again.
    if (!m_skipped.isEmpty()) {
        m_skipped.clear();
        if (auto puzzle = firstOpen())
            return puzzle;
    }
    if (m_lesson.puzzles.isEmpty())
        return std::nullopt;
    // Every puzzle is solved: go through the lesson again, round after round.
    m_practisingAgain = true;
    // A full set means the round has ended. Emptying it here, not when the last puzzle finishes,
    // lets isComplete() stay true until the next puzzle is requested.
    if (againRoundDone())
        m_doneAgain.clear();
    for (const Puzzle& puzzle : m_lesson.puzzles)
        if (!m_doneAgain.contains(puzzle.id))
            return puzzle;
    return std::nullopt;
}

void LessonPracticeController::beginIfNeeded()
{
    if (m_started)
        return;
    // The flag keeps later appearances of the view from loading another puzzle over the current
    // one. The handler is set before the first load so that puzzle's result is reported too.
    m_started = true;
    m_session->setOnFinished([this](const PuzzleRun& run, bool solved) { puzzleFinished(run, solved); });
    loadNextPuzzle();
}

void LessonPracticeController::startPractice()
{
    // The puzzle is loaded before practicingChanged, so a view that switches on that signal finds
    // the session already set up.
    beginIfNeeded();
    if (!m_practicing) {
        m_practicing = true;
        emit practicingChanged();
    }
}

void LessonPracticeController::loadNextPuzzle()
{
    // A lesson without puzzles yields nothing, and the session is left as it was.
    if (const auto puzzle = nextPuzzle())
        m_session->load(*puzzle);
}

void LessonPracticeController::appeared()
{
    if (m_practicing)
        beginIfNeeded();
    m_session->viewAppeared();
}

// The pending step waits for the view to come back; closing the lesson drops it with the session.
void LessonPracticeController::disappeared()
{
    m_session->viewDisappeared();
}

void LessonPracticeController::puzzleFinished(const PuzzleRun& run, bool solved)
{
    // A revealed puzzle counts as done for the round too; otherwise nextPuzzle() would offer it
    // again at once.
    if (m_practisingAgain)
        m_doneAgain.insert(run.puzzle().id);
    if (solved) {
        m_store.recordLessonPuzzle(m_lesson, run.puzzle());
        // One mistake or one hint resets the streak, as does a revealed solution below. A revealed
        // puzzle is not recorded, so it stays open in the store.
        m_cleanStreak = run.mistakes() == 0 && run.hintsUsed() == 0 ? m_cleanStreak + 1 : 0;
    } else {
        m_cleanStreak = 0;
        m_skipped.insert(run.puzzle().id);
    }
    // Sent last because the streak and the sets have changed since any signal the store sent while
    // recording.
    emit stateChanged();
}

} // namespace tolvera

#include "moc_lesson_practice_controller.cpp"
