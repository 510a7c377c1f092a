/*
 * Computes what the puzzle path shows: the order of stops in a stage, the state of each step, the
 * texts and the sideways layout. Stages count from 0 and steps from 1, running on across stages.
 * The functions keep no state; progress comes in as the number of solved steps to show.
 */
#include "puzzle_path.h"

#include "common/language.h"
#include "content/progress_store.h"

#include <algorithm>
#include <cmath>

namespace tolvera::PuzzlePath {

QString pieceName(PieceKind kind)
{
    switch (kind) {
    case PieceKind::pawn: return qtr("Piyoda");
    case PieceKind::knight: return qtr("Ot");
    case PieceKind::bishop: return qtr("Fil");
    case PieceKind::rook: return qtr("Rux");
    case PieceKind::queen: return qtr("Farzin");
    case PieceKind::king: return qtr("Shoh");
    }
    return {};
}

QString stageTitle(int stage)
{
    QString title = qtr("{0} bosqichi", pieceName(stagePiece(stage)));
    // The first six stages carry no round number; from there integer division gives it, so stage 6
    // is round 2 and stage 13 is round 3.
    if (stage >= 6)
        title += QStringLiteral(" · ") + qtr("{0}-davra", stage / 6 + 1);
    return title;
}

// Lists the previous stage's trophy, this stage's steps, its own trophy and the first three steps
// of the next stage. For stage 1, with S for stageSize, that is trophy 0, steps S+1 to 2S, trophy
// 1 and steps 2S+1 to 2S+3. The reversal then puts the highest step first.
std::vector<Stop> stops(int stage)
{
    const int base = stage * stageSize;
    std::vector<Stop> list;
    if (stage > 0)
        list.push_back(Stop::trophy(stage - 1));
    for (int n = base + 1; n <= base + stageSize; ++n)
        list.push_back(Stop::step(n));
    list.push_back(Stop::trophy(stage));
    for (int n = base + stageSize + 1; n <= base + stageSize + 3; ++n)
        list.push_back(Stop::step(n));
    std::reverse(list.begin(), list.end());
    return list;
}

StepStatus stepStatus(int number, int shownSolved)
{
    if (number <= shownSolved)
        return StepStatus::done;
    // With 4 solved, steps 1 to 4 are done, 5 is current and 6 onwards are locked.
    return number == shownSolved + 1 ? StepStatus::current : StepStatus::locked;
}

QString stepStatusName(StepStatus status)
{
    switch (status) {
    case StepStatus::done: return QStringLiteral("done");
    case StepStatus::current: return QStringLiteral("current");
    case StepStatus::locked: return QStringLiteral("locked");
    }
    return {};
}

bool isTrophyEarned(int stage, int shownSolved)
{
    return shownSolved >= stageSize * stage + stageSize;
}

int tipIndex(qint64 secondsSinceEpoch)
{
    // 86400 seconds make a day, so the tip changes at midnight UTC: second 86399 is day 0 and
    // 86400 is day 1. The fold below keeps days before the epoch in range.
    const qint64 days = secondsSinceEpoch / 86400;
    return int(((days % tipCount) + tipCount) % tipCount);
}

QString tip(int index)
{
    switch (((index % tipCount) + tipCount) % tipCount) {
    case 0: return qtr("Avval barcha shohlar, urishlar va tahdidlarni tekshiring.");
    case 1: return qtr("Xato qilsangiz, yechimni ko'rib, nimani o'tkazib yuborganingizni tushuning.");
    case 2: return qtr("Shoshilmang: masala vaqtga emas, aniqlikka baholanadi.");
    case 3: return qtr("Himoyasiz figuralarni qidiring: ular ko'pincha yechimning kaliti.");
    case 4: return qtr("Raqibning eng kuchli javobini ham o'ylab ko'ring.");
    case 5: return qtr("Har kuni bir nechta masala yeching va seriyani uzmang.");
    default: return qtr("Maslahatdan foydalanish mumkin, lekin u reytingga kamroq ball beradi.");
    }
}

QString ratingChangeText(int change)
{
    // Widened before negating because the lowest int has no positive counterpart. Zero counts as a
    // gain and reads "+0".
    return change < 0 ? QStringLiteral("\u2212") + QString::number(-qint64(change))
                      : QStringLiteral("+") + QString::number(change);
}

QString dailyCountText(int solvedToday)
{
    return QString::number(std::min(solvedToday, ProgressStore::dailyGoal)) + QStringLiteral("/") + QString::number(ProgressStore::dailyGoal);
}

QString stageCountText(int shownSolved)
{
    // The remainder restarts at 0 when a stage is finished, so a full count is never shown.
    return QString::number(shownSolved % stageSize) + QStringLiteral("/") + QString::number(stageSize);
}

double pathWidth(double availableWidth)
{
    return std::min(availableWidth, 620.0);
}

double swing(double width)
{
    // A quarter of the width up to 480, then fixed: 400 gives 100, and 600 gives 120.
    return std::min(120.0, width * 0.25);
}

double stepOffset(int number, double width)
{
    // The sine takes radians, so the path sways through a full wave in about seven steps. At width
    // 400, step 1 sits at about 78 and step 4 at about -44.
    return std::sin(0.9 * double(number)) * swing(width);
}

bool markerOnLeft(int number)
{
    // Uses the same sine as stepOffset(), so the side follows the sign of the step's offset: true
    // for step 1, false for step 4. Change both together.
    return std::sin(0.9 * double(number)) * 100 > 0;
}

} // namespace tolvera::PuzzlePath
