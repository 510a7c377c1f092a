#pragma once

#include "core/game.h"
#include "engine/move_classifier.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tolvera {

// The texts exchanged with the host page's batch reviewer: one JSON job per game, one JSON result.
namespace WebReview {

[[nodiscard]] QJsonValue scoreJSON(const EngineScore& score);
[[nodiscard]] QJsonObject evaluationJSON(const PositionEvaluation& evaluation);
[[nodiscard]] std::optional<EngineScore> parseScore(const QJsonValue& value);
[[nodiscard]] std::optional<PositionEvaluation> parseEvaluation(const QJsonObject& object);
[[nodiscard]] BrillianceNote::Reason parseReason(const QJsonObject& object);
[[nodiscard]] BrillianceNote parseBrilliance(const QJsonObject& object);

// A fresh job without cached data, or a cached one with the evaluations (one per position) and meta.
[[nodiscard]] QString job(const Game& game, const QString& mode, int workers,
                          const std::optional<std::vector<PositionEvaluation>>& cached = std::nullopt,
                          const std::optional<QString>& meta = std::nullopt);
// min(max(processors - 1, 1), 4)
[[nodiscard]] int workerCount(int activeProcessors);

// The reviewer may raise any move to brilliant and decides the moves the classifier called brilliant.
[[nodiscard]] ReviewedMove applyVerdict(const ReviewedMove& move, const QStringList& kinds);

struct Result {
    GameReview review;
    std::vector<PositionEvaluation> evaluations; // one per position
    std::optional<QString> meta;
    std::optional<QJsonObject> stats;
};

// Nothing when the text is missing or does not fit the game.
[[nodiscard]] std::optional<Result> parse(const std::optional<QString>& text, const Game& game);

} // namespace WebReview

} // namespace tolvera
