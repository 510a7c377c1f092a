/*
 * Forwards a review request to the engine service and awaits its answer there.
 */
#include "app/rules/game_review_source.h"

#include "app/engineservice/engine_service.h"

namespace tolvera {

QCoro::Task<std::optional<GameReview>> EngineServiceReviews::review(Game game, int depth)
{
    co_return co_await m_service.review(std::move(game), depth);
}

} // namespace tolvera
