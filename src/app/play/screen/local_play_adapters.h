#pragma once

#include "app/play/bot_move_source.h"
#include "app/play/game_recorder.h"
#include "app/rules/game_review_source.h"
#include "app/play/position_evaluator.h"

namespace tolvera {

class EngineService;
class GameHistory;

// Local play's engine needs, served by the app's engine service.
class EngineServiceGameSource : public BotMoveSource, public PositionEvaluator, public GameReviewSource {
public:
    explicit EngineServiceGameSource(EngineService& service) : m_service(service) {}

    QCoro::Task<std::optional<Move>> botMove(BotMoveRequest request) override;
    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int depth) override;
    QCoro::Task<std::optional<GameReview>> review(Game game, int depth) override;

private:
    EngineService& m_service;
};

// Finished local games go to the saved-games store.
class HistoryGameRecorder : public GameRecorder {
public:
    explicit HistoryGameRecorder(GameHistory& history) : m_history(history) {}
    void record(const GameRecord& game) override;

private:
    GameHistory& m_history;
};

} // namespace tolvera
