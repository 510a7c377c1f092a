#pragma once

#include "app/review/review_source.h"

#include <QPointer>

namespace tolvera {

class EngineService;

// The engine service as the review screen's source: reviews in the user's review mode, with the
// service's progress and the reason when no engine can work. Each screen has its own: it gives up
// only the reviews it asked for.
class EngineReviewSource final : public ReviewSource {
    Q_OBJECT
public:
    explicit EngineReviewSource(EngineService& engine, QObject* parent = nullptr);
    ~EngineReviewSource() override;

    QCoro::Task<std::optional<GameReview>> review(Game game, int depth, bool force) override;
    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int depth) override;
    void cancelReviews() override;
    [[nodiscard]] std::optional<double> reviewProgress() const override;
    [[nodiscard]] std::optional<QString> unavailableReason() const override;

private:
    QPointer<EngineService> m_engine;
};

} // namespace tolvera
