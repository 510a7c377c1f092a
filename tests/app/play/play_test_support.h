#pragma once

#include "app/play/bot_move_source.h"
#include "app/play/game_recorder.h"
#include "app/rules/game_review_source.h"
#include "app/play/local_game_controller.h"
#include "app/play/position_evaluator.h"
#include "core/localizer.h"
#include "support/virtual_clock.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvera::test {

inline Move uci(std::string_view text)
{
    return *Move::fromUci(text);
}

// Bot replies from a script, each after `delay` on the virtual clock: the move for the game's
// current ply from `line` (empty entries are the user's), else the next of `replies` (nothing
// meaning a failed engine), else a failure.
class ScriptedBots final : public BotMoveSource {
public:
    explicit ScriptedBots(VirtualClock& clock) : m_clock(clock) {}

    std::vector<std::string> line;
    std::deque<std::optional<std::string>> replies;
    Millis delay{150};
    std::vector<BotMoveRequest> requests;
    std::vector<Millis> askedAt;

    QCoro::Task<std::optional<Move>> botMove(BotMoveRequest request) override
    {
        requests.push_back(request);
        askedAt.push_back(m_clock.now());
        const std::size_t ply = request.game.moves().size();
        co_await m_clock.sleep(delay);
        // Read when answering, so a test may script the reply while the bot thinks.
        std::optional<Move> reply;
        if (ply < line.size() && !line[ply].empty()) {
            reply = Move::fromUci(line[ply]);
        } else if (!replies.empty()) {
            if (replies.front())
                reply = Move::fromUci(*replies.front());
            replies.pop_front();
        }
        co_return reply;
    }

private:
    VirtualClock& m_clock;
};

// Evaluations by FEN (or one for every position), each after `delay` on the virtual clock.
class ScriptedEvaluator final : public PositionEvaluator {
public:
    explicit ScriptedEvaluator(VirtualClock& clock) : m_clock(clock) {}

    std::map<std::string, PositionEvaluation> byFen;
    std::optional<PositionEvaluation> fallback;
    Millis delay{100};
    std::vector<std::string> asked;

    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int) override
    {
        const std::string fen = game.position().fen();
        asked.push_back(fen);
        co_await m_clock.sleep(delay);
        if (const auto it = byFen.find(fen); it != byFen.end())
            co_return it->second;
        co_return fallback;
    }

private:
    VirtualClock& m_clock;
};

class ScriptedReviews final : public GameReviewSource {
public:
    explicit ScriptedReviews(VirtualClock& clock) : m_clock(clock) {}

    std::optional<GameReview> answer;
    Millis delay{500};
    int asked = 0;

    QCoro::Task<std::optional<GameReview>> review(Game, int) override
    {
        ++asked;
        co_await m_clock.sleep(delay);
        co_return answer;
    }

private:
    VirtualClock& m_clock;
};

class ListRecorder final : public GameRecorder {
public:
    std::vector<GameRecord> records;
    void record(const GameRecord& game) override { records.push_back(game); }
};

// One game screen on the virtual clock with scripted engines.
struct PlayFixture {
    VirtualClock clock;
    ScriptedBots bots{clock};
    ScriptedEvaluator evaluator{clock};
    ScriptedReviews reviews{clock};
    ListRecorder recorder;
    BoardModel* model = nullptr;
    std::unique_ptr<LocalGameController> controller;

    LocalGameServices services() { return {&bots, &evaluator, &reviews, &recorder, &clock, {}}; }

    LocalGameController& start(GameSetup setup, Game game = Game())
    {
        model = new BoardModel(std::move(game), true, true);
        controller = std::make_unique<LocalGameController>(std::move(setup), model, services());
        controller->setUp();
        return *controller;
    }

    // A user move through the board, as a click would play it.
    void play(std::string_view move) { model->apply(uci(move)); }
    void wait(Millis time) { clock.advance(time); }
    [[nodiscard]] std::size_t plies() const { return model->game().moves().size(); }
};

inline BotLevel weakestBot()
{
    return BotLevel::all().front();
}

inline GameSetup botSetup(PieceColor user, std::optional<TimeControl> timeControl = std::nullopt)
{
    return GameSetup(timeControl, GameSetup::Bot{weakestBot(), user});
}

} // namespace tolvera::test
