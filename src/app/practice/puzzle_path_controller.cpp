/*
 * Presents the trainer's path to QML from two inputs: the shown solved count, which the trainer
 * sets, and the progress store, which is read on each call for the rating, streak and daily texts.
 * Stage, rows, fraction and count text are worked out afresh from the shown count rather than
 * kept, so one shownSolvedChanged covers them all. The setters stay silent when nothing changes. A
 * press on the path goes back to the trainer as solveRequested; the rules themselves are the free
 * functions of PuzzlePath.
 */
#include "puzzle_path_controller.h"

#include "app/practice/puzzle_path.h"
#include "common/language.h"
#include "content/progress_store.h"

#include <QVariantMap>

namespace tolvera {

PuzzlePathController::PuzzlePathController(ProgressStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    // The store's signal is passed straight on: the texts that depend on it are not kept here, so
    // bindings only need to read again.
    connect(&m_store, &ProgressStore::progressChanged, this, &PuzzlePathController::progressChanged);
}

void PuzzlePathController::setShownSolved(int shownSolved)
{
    if (shownSolved == m_shownSolved)
        return;
    m_shownSolved = shownSolved;
    emit shownSolvedChanged();
}

void PuzzlePathController::setLastChange(std::optional<int> change)
{
    if (change == m_lastChange)
        return;
    m_lastChange = change;
    emit lastChangeChanged();
}

void PuzzlePathController::resetTip(qint64 secondsSinceEpoch)
{
    const int index = PuzzlePath::tipIndex(secondsSinceEpoch);
    if (index == m_tipIndex)
        return;
    m_tipIndex = index;
    emit tipChanged();
}

void PuzzlePathController::advanceTip()
{
    // Wraps after the last tip: with seven tips, index 6 goes back to 0.
    m_tipIndex = (m_tipIndex + 1) % PuzzlePath::tipCount;
    emit tipChanged();
}

void PuzzlePathController::pressStep(int number)
{
    // Judged by the shown count, not the stored one, so a press agrees with the states the rows
    // were drawn with.
    if (PuzzlePath::stepStatus(number, m_shownSolved) == PuzzlePath::StepStatus::current)
        emit solveRequested();
}

double PuzzlePathController::stepOffset(int number, double pathWidth)
{
    return PuzzlePath::stepOffset(number, pathWidth);
}

bool PuzzlePathController::showsDecorations(double pathWidth)
{
    return pathWidth > 300;
}

double PuzzlePathController::pathWidth(double availableWidth)
{
    return PuzzlePath::pathWidth(availableWidth);
}

int PuzzlePathController::stage() const
{
    return PuzzlePath::stageOf(m_shownSolved);
}

QString PuzzlePathController::stageTitle() const
{
    return PuzzlePath::stageTitle(stage());
}

QVariantList PuzzlePathController::stops() const
{
    using PuzzlePath::Stop;
    QVariantList rows;
    const int current = stage();
    int r = 0;
    for (const Stop& stop : PuzzlePath::stops(current)) {
        QVariantMap row;
        row[QStringLiteral("scrollId")] = stop.scrollId();
        row[QStringLiteral("height")] = stop.height();
        // Every third row from the second carries a piece on the side away from its stop.
        const bool decorated = r % 3 == 1;
        const bool stopOnRight = stop.kind == Stop::Kind::step && PuzzlePath::markerOnLeft(stop.value);
        // Rows 1, 4 and 7 take entries 0, 1 and 2 of decorationPieces, since r / 3 rounds down.
        row[QStringLiteral("decorationPiece")] =
            decorated ? int(PuzzlePath::decorationPieces[std::size_t((r / 3) % 6)]) : -1;
        row[QStringLiteral("decorationWhite")] = r % 2 == 0;
        // A trophy never counts as standing on the right, so its row is decorated on the right.
        row[QStringLiteral("decorationSide")] = stopOnRight ? -1 : 1;
        ++r;
        if (stop.kind == Stop::Kind::step) {
            const int n = stop.value;
            row[QStringLiteral("kind")] = QStringLiteral("step");
            row[QStringLiteral("number")] = n;
            row[QStringLiteral("status")] = PuzzlePath::stepStatusName(PuzzlePath::stepStatus(n, m_shownSolved));
            row[QStringLiteral("markerOnLeft")] = PuzzlePath::markerOnLeft(n);
            // Step n belongs to stage (n - 1) / 10: with 23 solved the stage is 2, step 30 gives
            // 29 / 10 = 2 and is no preview, step 31 gives 3 and is one.
            row[QStringLiteral("preview")] = (n - 1) / PuzzlePath::stageSize > current;
            row[QStringLiteral("accessibleName")] = qtr("{0}-masala", n);
        } else {
            row[QStringLiteral("kind")] = QStringLiteral("trophy");
            row[QStringLiteral("stage")] = stop.value;
            row[QStringLiteral("piece")] = int(PuzzlePath::stagePiece(stop.value));
            row[QStringLiteral("earned")] = PuzzlePath::isTrophyEarned(stop.value, m_shownSolved);
            row[QStringLiteral("title")] = PuzzlePath::stageTitle(stop.value);
        }
        rows << row;
    }
    return rows;
}

int PuzzlePathController::stagePiece() const
{
    return int(PuzzlePath::stagePiece(stage()));
}

double PuzzlePathController::stageFraction() const
{
    // 27 solved gives 0.7, and 30 starts the next stage at 0. The cast comes before the division,
    // which would otherwise drop the fraction.
    return double(m_shownSolved % PuzzlePath::stageSize) / PuzzlePath::stageSize;
}

QString PuzzlePathController::stageCountText() const
{
    return PuzzlePath::stageCountText(m_shownSolved);
}

QString PuzzlePathController::lastChangeText() const
{
    if (!m_lastChange || *m_lastChange == 0)
        return {};
    return PuzzlePath::ratingChangeText(*m_lastChange);
}

QString PuzzlePathController::ratingText() const
{
    return m_store.puzzleRatingText();
}

QString PuzzlePathController::streakText() const
{
    return QString::number(m_store.currentStreak());
}

QString PuzzlePathController::dailyCountText() const
{
    return PuzzlePath::dailyCountText(m_store.puzzlesSolvedToday());
}

QString PuzzlePathController::tipText() const
{
    return PuzzlePath::tip(m_tipIndex);
}

} // namespace tolvera

#include "moc_puzzle_path_controller.cpp"
