#pragma once

#include "app/engineservice/web_engine_route.h"
#include "engine/game_reviewer.h"
#include "engine/review_summary.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace tolvera {

// One running review, shared by every request for the same game until it answers.
class EngineReviewRun : public QObject {
    Q_OBJECT
public:
    explicit EngineReviewRun(QString key) : key(std::move(key)) {}

    const QString key;
    bool done = false;
    std::optional<GameReview> result;
    // Who waits for the answer, one entry per request; null for those that never give up.
    QList<const QObject*> askers;
    std::shared_ptr<ReviewCancellation> positions = std::make_shared<ReviewCancellation>();
    std::shared_ptr<WebReviewCancellation> web = std::make_shared<WebReviewCancellation>();

    [[nodiscard]] bool cancelled() const { return positions->isCancelled(); }
    // Callers get nothing at once; the work notices and ends.
    void cancel();
    // The first answer counts; later ones are dropped.
    void complete(const std::optional<GameReview>& review);
    void completeEmpty();

signals:
    void finished();
};

} // namespace tolvera
