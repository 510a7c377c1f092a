#pragma once

#include "core/game.h"
#include "engine/review_summary.h"

#include <QString>
#include <QVariantList>

#include <map>
#include <optional>
#include <vector>

namespace tolvera {

// How a finished game went for the user.
enum class PlayerOutcome { win, loss, draw };

[[nodiscard]] PlayerOutcome playerOutcome(const GameOutcome& outcome, PieceColor userColor);

// One classification tile of the result modal.
struct GameOverStatItem {
    MoveClassification classification = MoveClassification::best;
    int count = 0;
    bool isAnimated = false;

    friend bool operator==(const GameOverStatItem&, const GameOverStatItem&) = default;
};

using ClassificationCounts = std::map<MoveClassification, int>;

namespace GameOverSummary {

// "Oq yutdi", "Qora yutdi", "Durang", translated: names the winner whatever the user's colour.
[[nodiscard]] QString title(GameResult result);
// The reason line, translated, e.g. "Mat bilan".
[[nodiscard]] QString terminationText(GameTermination termination);
// "Yangi {0}" with the time label, or "Yangi o'yin" without one (also for an empty label).
[[nodiscard]] QString newGameTitle(const std::optional<QString>& timeLabel);
// At most three tiles: brilliant and great when present, best always, the worst errors, then
// excellent and miss to fill up.
[[nodiscard]] std::vector<GameOverStatItem> statItems(const ClassificationCounts& counts);
// The same tiles for QML: {classification (its name), count, isAnimated}.
[[nodiscard]] QVariantList statItemList(const ClassificationCounts& counts);

} // namespace GameOverSummary

} // namespace tolvera
