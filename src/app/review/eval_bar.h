#pragma once

#include "core/piece.h"
#include "engine/chess_engine.h"

#include <QString>

#include <optional>

namespace tolvera {

// The rules of the evaluation bar beside a board: how much of it is White's, where the label sits
// and what it reads. The score is from White's side; none while no evaluation is known.
namespace EvalBar {

// 0.5 without a score; a centipawn score never fills the bar (0.04 ... 0.96); mate fills it.
[[nodiscard]] double whiteShare(const std::optional<EngineScore>& whiteScore);
// White is ahead or level (also without a score): the label sits at White's end, on the light fill.
[[nodiscard]] bool whiteLeads(const std::optional<EngineScore>& whiteScore);
// True when White's end is at the bottom of the bar.
[[nodiscard]] inline bool whiteAtBottom(PieceColor orientation) { return orientation == PieceColor::white; }
// The label sits at the bottom when the leading side's end is there.
[[nodiscard]] inline bool labelAtBottom(const std::optional<EngineScore>& whiteScore, PieceColor orientation)
{
    return whiteLeads(whiteScore) == whiteAtBottom(orientation);
}
// "…" without a score, "2.5" for ±250 centipawns, "M3" for a mate either way.
[[nodiscard]] QString scoreText(const std::optional<EngineScore>& whiteScore);
// For assistive technology: the signed score text, or "hisoblanmoqda" while there is none.
[[nodiscard]] QString accessibleValue(const std::optional<EngineScore>& whiteScore);

} // namespace EvalBar

} // namespace tolvera
