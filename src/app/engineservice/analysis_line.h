#pragma once

#include "core/position.h"
#include "engine/chess_engine.h"

#include <QString>

#include <map>
#include <vector>

namespace tolvera {

// One line of the live analysis, ready to show.
struct AnalysisLine {
    EngineLine line;
    EngineScore whiteScore;
    QString san; // numbered SAN of the first moves

    bool operator==(const AnalysisLine&) const = default;
};

// "1. e4 e5 2. Nf3", "1… e5 2. Nf3 Nc6": at most limit moves, stopping at the first illegal one.
[[nodiscard]] QString numberedLineText(const Position& position, int limit, const EngineLine& line);
// The kept lines in multipv order, scores turned to White's side.
[[nodiscard]] std::vector<AnalysisLine> makeAnalysisLines(const std::map<int, EngineLine>& lines,
                                                          const Position& position);

} // namespace tolvera
