#pragma once

#include "core/game.h"
#include "engine/move_classifier.h"

#include <QCoroTask>

#include <optional>

namespace tolvera {

// Evaluations of positions for the live coach: the engine service in the app, scripts in tests.
// The evaluator outlives every coach that asks it.
class PositionEvaluator {
public:
    virtual ~PositionEvaluator() = default;

    // The evaluation of the game's current position searched to the depth, from the side to move;
    // nothing when no engine could answer. Never throws.
    virtual QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int depth) = 0;
};

} // namespace tolvera
