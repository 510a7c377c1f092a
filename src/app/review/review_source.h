#pragma once

#include "core/game.h"
#include "engine/move_classifier.h"
#include "engine/review_summary.h"

#include <QObject>
#include <QString>
#include <QCoroTask>

#include <optional>

namespace tolvera {

// What the review screen needs of an engine: the review of a whole game with its progress, the
// evaluation of one position, and the giving up of its running reviews. The engine service provides it;
// tests use a scripted one. Main thread only; answers may come after the asker is gone.
class ReviewSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The review of the whole game, or nothing when none could be made. force drops a cached or
    // running review of the game and reviews it again.
    virtual QCoro::Task<std::optional<GameReview>> review(Game game, int depth, bool force) = 0;
    // The game's current position from the side to move, or nothing when no engine could evaluate it.
    virtual QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int depth) = 0;
    // Gives up this source's running reviews: one that another asker still waits for goes on.
    virtual void cancelReviews() = 0;

    // 0 ... 1 while a review runs and reports; nothing otherwise.
    [[nodiscard]] virtual std::optional<double> reviewProgress() const = 0;
    // Why no engine can work, when none can; shown beside a failed review.
    [[nodiscard]] virtual std::optional<QString> unavailableReason() const = 0;

signals:
    void reviewProgressChanged();
    void unavailableReasonChanged();
};

} // namespace tolvera
