/*
 * Turns raw engine lines into rows to show: each keeps the engine's line and gains a score from
 * White's side and its first moves as numbered text.
 */
#include "app/engineservice/analysis_line.h"

#include "common/text.h"
#include "core/errors.h"

namespace tolvera {

QString numberedLineText(const Position& start, int limit, const EngineLine& line)
{
    Position position = start;
    QStringList pieces;
    const bool blackFirst = start.sideToMove() == PieceColor::black;
    for (int i = 0; i < limit && i < int(line.moves.size()); ++i) {
        const Move& move = line.moves[std::size_t(i)];
        if (!position.isLegal(move))
            break;
        // The notation and move number belong to the position before the move, so both are read
        // before applying it.
        const QString san = qstr(position.san(move));
        // White's moves carry a number; a Black move carries one only when it opens the line.
        if (position.sideToMove() == PieceColor::white)
            pieces.append(QString::number(position.fullmoveNumber()) + QStringLiteral(". ") + san);
        else if (i == 0 && blackFirst)
            pieces.append(QString::number(position.fullmoveNumber()) + QStringLiteral("\u2026 ") + san);
        else
            pieces.append(san);
        try {
            position = position.applying(move);
        } catch (const std::exception&) {
            break;
        }
    }
    return pieces.join(u' ');
}

std::vector<AnalysisLine> makeAnalysisLines(const std::map<int, EngineLine>& lines, const Position& position)
{
    std::vector<AnalysisLine> out;
    for (const auto& [multipv, line] : lines) {
        // The engine scores for the side to move: with Black to move, +50 becomes -50 for White.
        const EngineScore white = position.sideToMove() == PieceColor::white ? line.score : line.score.negated();
        out.push_back(AnalysisLine{line, white, numberedLineText(position, 8, line)});
    }
    return out;
}

} // namespace tolvera
