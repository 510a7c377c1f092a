/*
 * Turns an optional score from White's side into the bar's fill, the label's side and its text. A
 * missing score counts as level, and mate is kept apart from centipawns, since only the sign of
 * its value tells who wins.
 */
#include "app/review/eval_bar.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tolvera::EvalBar {

double whiteShare(const std::optional<EngineScore>& whiteScore)
{
    if (!whiteScore)
        return 0.5;
    if (whiteScore->isMate())
        return whiteScore->value > 0 ? 1.0 : 0.0;
    // A win chance of 98 percent is cut to 0.96, so a full bar is left to mate.
    return std::clamp(whiteScore->winPercent() / 100.0, 0.04, 0.96);
}

bool whiteLeads(const std::optional<EngineScore>& whiteScore)
{
    return !whiteScore || (whiteScore->isMate() ? whiteScore->value > 0 : whiteScore->value >= 0);
}

QString scoreText(const std::optional<EngineScore>& whiteScore)
{
    if (!whiteScore)
        return QStringLiteral("…");
    const std::int64_t magnitude = whiteScore->value < 0 ? -whiteScore->value : whiteScore->value;
    if (whiteScore->isMate())
        return QStringLiteral("M") + QString::number(magnitude);
    return QString::asprintf("%.1f", double(magnitude) / 100.0);
}

QString accessibleValue(const std::optional<EngineScore>& whiteScore)
{
    return whiteScore ? qstr(whiteScore->text()) : QStringLiteral("hisoblanmoqda");
}

} // namespace tolvera::EvalBar
