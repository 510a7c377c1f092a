#pragma once

#include "core/game.h"
#include "engine/review_summary.h"

#include <QCoroTask>

#include <optional>

namespace tolvera {

// The quick review of a finished game for the result modal: the engine service in the app.
// The source outlives every game screen that asks it.
class GameReviewSource {
public:
    virtual ~GameReviewSource() = default;

    // The classified review of the game searched to the depth; nothing when it failed. Never throws.
    virtual QCoro::Task<std::optional<GameReview>> review(Game game, int depth) = 0;
};

class EngineService;

// The quick review served by the app's engine service.
class EngineServiceReviews : public GameReviewSource {
public:
    explicit EngineServiceReviews(EngineService& service) : m_service(service) {}
    QCoro::Task<std::optional<GameReview>> review(Game game, int depth) override;

private:
    EngineService& m_service;
};

} // namespace tolvera
