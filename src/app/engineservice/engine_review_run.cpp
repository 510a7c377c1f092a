/*
 * Ends a shared review once: done is set before finished is emitted, so a late answer after a
 * cancel, or a second cancel, reports nothing more.
 */
#include "app/engineservice/engine_review_run.h"

namespace tolvera {

void EngineReviewRun::cancel()
{
    positions->cancel();
    web->cancel();
    completeEmpty();
}

void EngineReviewRun::complete(const std::optional<GameReview>& review)
{
    if (!review) {
        completeEmpty();
        return;
    }
    if (done)
        return;
    done = true;
    result.emplace(*review);
    emit finished();
}

void EngineReviewRun::completeEmpty()
{
    if (done)
        return;
    done = true;
    emit finished();
}

} // namespace tolvera

#include "moc_engine_review_run.cpp"
