/*
 * Fits the engine service and the game history to the interfaces local play works with. Engine
 * calls move the game into the service and await its answer; a finished game's record is copied
 * into a SavedGame for the history.
 */
#include "local_play_adapters.h"

#include "app/engineservice/engine_service.h"
#include "app/history/game_history.h"

namespace tolvera {

QCoro::Task<std::optional<Move>> EngineServiceGameSource::botMove(BotMoveRequest request)
{
    // Dropped before the request, so the move is not asked of the engine being replaced.
    if (request.replaceEngine)
        m_service.dropEngine(EngineService::Slot::bot);
    co_return co_await m_service.botMove(std::move(request.game), request.strength, request.minimumThinking);
}

QCoro::Task<std::optional<PositionEvaluation>> EngineServiceGameSource::evaluate(Game game, int depth)
{
    co_return co_await m_service.evaluate(std::move(game), depth);
}

QCoro::Task<std::optional<GameReview>> EngineServiceGameSource::review(Game game, int depth)
{
    co_return co_await m_service.review(std::move(game), depth);
}

void HistoryGameRecorder::record(const GameRecord& game)
{
    // A field added to GameRecord reaches the history only if it is copied here too.
    SavedGame saved;
    saved.id = game.id;
    saved.date = game.date;
    saved.pgn = game.pgn;
    saved.white = game.white;
    saved.black = game.black;
    saved.whiteRating = game.whiteRating;
    saved.blackRating = game.blackRating;
    saved.result = game.result;
    saved.kind = game.kind;
    saved.moveCount = game.moveCount;
    saved.userIsWhite = game.userIsWhite;
    m_history.record(saved);
}

} // namespace tolvera
