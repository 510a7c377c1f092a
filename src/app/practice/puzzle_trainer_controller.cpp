/*
 * Runs the trainer around one puzzle session and one path. A finished puzzle goes through
 * recordResult into the store, whose count may then run ahead of the shown one; pathAppeared
 * closes that gap after a delay through advanceShownSolved, and a crossed stage raises the banner
 * after a second delay. The shown count is empty until screenAppeared sets it, and until then the
 * path follows the store. A new count reaches the path and QML through syncPath alone.
 */
#include "puzzle_trainer_controller.h"

#include "app/practice/puzzle_path.h"
#include "board/board_sounds.h"
#include "common/clock.h"
#include "common/language.h"
#include "app/rules/daily_goal.h"
#include "content/progress_store.h"
#include "content/puzzle_library.h"

#include <QDateTime>


namespace tolvera {

// Members are initialised in the order the class declares them: the session takes m_sounds, as the
// parameter has been moved from by then, and m_solving looks at m_initialPuzzle. A given puzzle
// opens the trainer on the solving view.
PuzzleTrainerController::PuzzleTrainerController(ProgressStore& store, Clock& clock,
                                                 std::shared_ptr<BoardSounds> sounds, const PuzzleLibrary& library,
                                                 std::optional<Puzzle> initialPuzzle, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_clock(clock),
      m_sounds(std::move(sounds)),
      m_library(library),
      m_initialPuzzle(std::move(initialPuzzle)),
      m_session(new PuzzleSession(clock, m_sounds, this)),
      m_path(new PuzzlePathController(store, this)),
      m_wallClock([] { return QDateTime::currentSecsSinceEpoch(); }),
      m_solving(m_initialPuzzle.has_value())
{
    // Once a shown count is set, new results no longer move the path here; they wait for
    // pathAppeared, so the step forward happens when the path is on view.
    connect(&m_store, &ProgressStore::progressChanged, this, [this] {
        emit progressChanged();
        if (!m_shownSolved)
            syncPath();
    });
    connect(m_path, &PuzzlePathController::solveRequested, this, &PuzzleTrainerController::openSolving);
    m_path->resetTip(m_wallClock());
    syncPath();
}

int PuzzleTrainerController::storedSolved() const
{
    return int(m_store.progress().solvedPuzzleIDs.size());
}

int PuzzleTrainerController::shownSolved() const
{
    return m_shownSolved.value_or(storedSolved());
}

QString PuzzleTrainerController::lastChangeText() const
{
    return m_lastChange ? PuzzlePath::ratingChangeText(*m_lastChange) : QString();
}

int PuzzleTrainerController::stageUpPiece() const
{
    return m_stageUp ? int(PuzzlePath::stagePiece(*m_stageUp)) : -1;
}

QString PuzzleTrainerController::stageUpStageTitle() const
{
    return m_stageUp ? PuzzlePath::stageTitle(*m_stageUp) : QString();
}

QString PuzzleTrainerController::stageUpNextText() const
{
    return m_stageUp ? qtr("Keyingi: {0}", PuzzlePath::stageTitle(*m_stageUp + 1)) : QString();
}

QString PuzzleTrainerController::ratingText() const
{
    return m_store.puzzleRatingText();
}

QString PuzzleTrainerController::dailyGoalText() const
{
    return tolvera::dailyGoalText(m_store.puzzlesSolvedToday());
}

bool PuzzleTrainerController::dailyGoalMet() const
{
    return m_store.puzzlesSolvedToday() >= ProgressStore::dailyGoal;
}

double PuzzleTrainerController::dailyProgress() const
{
    return dailyGoalProgress(m_store.puzzlesSolvedToday());
}

QString PuzzleTrainerController::creditText()
{
    return PuzzleLibrary::credit();
}

void PuzzleTrainerController::screenAppeared()
{
    // Only the first appearance sets the count. Setting it again later would swallow the catch-up
    // and the banner that pathAppeared brings.
    if (!m_shownSolved)
        setShownSolved(storedSolved());
}

void PuzzleTrainerController::solvingViewAppeared()
{
    if (!m_started) {
        m_started = true;
        // The handler goes in before the first load, so no result can come ahead of it. A given
        // puzzle is used for this load only; later ones come from the library.
        m_session->setOnFinished([this](const PuzzleRun& run, bool solved) { recordResult(run, solved); });
        if (m_initialPuzzle)
            m_session->load(*m_initialPuzzle);
        else
            loadNextPuzzle();
    } else if (m_session->isFinished() || !m_session->hasRun()) {
        loadNextPuzzle();
    }
    m_session->viewAppeared();
}

void PuzzleTrainerController::solvingViewDisappeared()
{
    m_session->viewDisappeared();
}

void PuzzleTrainerController::pathAppeared()
{
    m_path->resetTip(m_wallClock());
    const int shown = shownSolved();
    const int count = storedSolved();
    if (shown >= count)
        return;
    // Both counts are captured now, so a result recorded during the delay waits for the next
    // appearance.
    m_clock.singleShot(Millis(catchUpDelayMs), this, [this, count, shown] { advanceShownSolved(count, shown); });
}

void PuzzleTrainerController::advanceShownSolved(int newCount, int oldCount)
{
    setShownSolved(newCount);
    // Going from 9 to 10 solved moves the stage from 0 to 1, and the banner names stage 0, the one
    // completed. A jump over several stages raises one banner, for the last completed.
    if (PuzzlePath::stageOf(oldCount) < PuzzlePath::stageOf(newCount)) {
        const int stage = PuzzlePath::stageOf(newCount);
        m_clock.singleShot(Millis(stageUpDelayMs), this, [this, stage] { setStageUp(stage - 1); });
    }
}

void PuzzleTrainerController::openSolving()
{
    setSolving(true);
}

void PuzzleTrainerController::backToPath()
{
    // Put aside, not dropped: a puzzle left mid set-up goes on when the learner comes back.
    m_session->viewDisappeared();
    setSolving(false);
}

void PuzzleTrainerController::loadNextPuzzle()
{
    setLastChange(std::nullopt);
    // When the library offers nothing, the session keeps the puzzle it has.
    if (const auto puzzle = m_library.nextTrainerPuzzle(m_store.puzzleRating(), m_store.progress().solvedPuzzleIDs))
        m_session->load(*puzzle);
}

void PuzzleTrainerController::closeStageUp()
{
    setStageUp(std::nullopt);
}

void PuzzleTrainerController::recordResult(const PuzzleRun& run, bool solved)
{
    setLastChange(m_store.recordTrainerPuzzle(run, solved));
}

void PuzzleTrainerController::setSolving(bool solving)
{
    if (solving == m_solving)
        return;
    m_solving = solving;
    emit solvingChanged();
}

void PuzzleTrainerController::setShownSolved(int shown)
{
    // An empty count differs from any number, so the first call gets through even with 0; syncPath
    // then drops the report if the number is the same.
    if (m_shownSolved == shown)
        return;
    m_shownSolved = shown;
    syncPath();
}

void PuzzleTrainerController::setLastChange(std::optional<int> change)
{
    // The same change twice in a row is still news in the header.
    m_lastChange = change;
    m_path->setLastChange(change);
    emit lastChangeChanged();
}

void PuzzleTrainerController::setStageUp(std::optional<int> stage)
{
    if (stage == m_stageUp)
        return;
    m_stageUp = stage;
    emit stageUpChanged();
    // The banner comes up with the great sound.
    if (m_stageUp && m_sounds)
        m_sounds->play(SoundEffect::great, stageUpSoundDelay);
}

void PuzzleTrainerController::syncPath()
{
    // m_reportedShown starts at -1, which no count equals, so the constructor's first sync always
    // reports.
    const int shown = shownSolved();
    if (shown == m_reportedShown)
        return;
    m_reportedShown = shown;
    m_path->setShownSolved(shown);
    emit shownSolvedChanged();
}

} // namespace tolvera

#include "moc_puzzle_trainer_controller.cpp"
