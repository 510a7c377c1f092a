#pragma once

#include "core/position.h"
#include "engine/chess_engine.h"
#include "engine/review_summary.h"
#include "engine/sacrifice.h"

#include <optional>
#include <vector>

namespace tolvera {

class Game;

// What the engine said about one position, from the side to move.
struct PositionEvaluation {
    EngineScore best;
    std::optional<Move> bestMove;
    std::optional<EngineScore> secondBest;
    std::vector<Move> pv;

    // A position that was never analysed.
    [[nodiscard]] static PositionEvaluation placeholder() { return {}; }
    // Checkmate: mate 0; stalemate or insufficient material: 0.00; nothing while play goes on.
    [[nodiscard]] static std::optional<PositionEvaluation> terminal(const Position& position);

    bool operator==(const PositionEvaluation&) const = default;
};

// Opening while pieces are plentiful and the game is young or in the book, endgame below 27 points
// of pieces, middlegame between.
[[nodiscard]] GamePhase gamePhaseOf(const Position& before, int ply, bool isBook);

namespace MoveClassifier {

// Win-percentage points, except sacrifice (pawn units).
struct Thresholds {
    double excellent = 2.0;
    double good = 5.0;
    double inaccuracy = 10.0;
    double mistake = 20.0;
    double onlyMoveGap = 10.0;
    int sacrifice = 2;
    double brilliantLossBest = 2.0;
    double brilliantLossNear = 1.0;
    double brilliantMinWinAfter = 45.0;
    double brilliantMaxAlternative = 90.0;

    [[nodiscard]] static const Thresholds& standard();

    bool operator==(const Thresholds&) const = default;
};

// Classifies every move of the game from one evaluation per position (start position first). A list
// of any other length is a caller's fault; the review then goes on as if nothing had been analysed.
[[nodiscard]] GameReview classify(const Game& game, const std::vector<PositionEvaluation>& evaluations,
                                  const Thresholds& thresholds = Thresholds::standard());

// 103.1668 e^(-0.04354 loss) - 3.1669, kept to 0 ... 100.
[[nodiscard]] double accuracy(double loss);

} // namespace MoveClassifier

} // namespace tolvera
