/*
 * Passes the review screen's requests on to the engine service and relays its signals. The service
 * is held weakly, so once it is gone requests end with no result, progress is none and cancelling
 * does nothing.
 */
#include "app/review/engine_review_source.h"

#include "app/engineservice/engine_service.h"

namespace tolvera {

EngineReviewSource::EngineReviewSource(EngineService& engine, QObject* parent)
    : ReviewSource(parent)
    , m_engine(&engine)
{
    connect(&engine, &EngineService::reviewProgressChanged, this, &ReviewSource::reviewProgressChanged);
    connect(&engine, &EngineService::statusChanged, this, &ReviewSource::unavailableReasonChanged);
}

EngineReviewSource::~EngineReviewSource()
{
    // Withdraws this object from the service before it goes, since review hands over its address.
    cancelReviews();
}

QCoro::Task<std::optional<GameReview>> EngineReviewSource::review(Game game, int depth, bool force)
{
    if (!m_engine)
        co_return std::nullopt;
    // The last argument names the requester: cancelReviews later passes the same pointer to leave
    // these reviews.
    co_return co_await m_engine->review(std::move(game), depth, std::nullopt, force, this);
}

QCoro::Task<std::optional<PositionEvaluation>> EngineReviewSource::evaluate(Game game, int depth)
{
    if (!m_engine)
        co_return std::nullopt;
    co_return co_await m_engine->evaluate(std::move(game), depth);
}

void EngineReviewSource::cancelReviews()
{
    if (m_engine)
        m_engine->leaveReviews(this);
}

std::optional<double> EngineReviewSource::reviewProgress() const
{
    return m_engine ? m_engine->reviewProgress() : std::nullopt;
}

std::optional<QString> EngineReviewSource::unavailableReason() const
{
    if (!m_engine || m_engine->status().kind != EngineStatus::Kind::unavailable)
        return std::nullopt;
    return m_engine->status().text;
}

} // namespace tolvera

#include "moc_engine_review_source.cpp"
