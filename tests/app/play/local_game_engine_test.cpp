/*
 * Plays a complete game between the built-in engine at the first bot level and a user who makes
 * random legal moves, in real time on the system clock. Both sides share one event loop: a timer
 * polls for the user's turn while the bot's answers come from a coroutine. The game has to reach a
 * result and be saved once.
 */
#include "app/play/local_game_controller.h"
#include "engine/native/native_engine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

using namespace tolvera;
using namespace std::chrono_literals;

namespace {

// The built-in engine behind the bot-move interface, as the engine service answers it.
class NativeBots final : public BotMoveSource {
public:
    NativeEngine engine;
    std::mt19937 random{7};
    int asked = 0;

    QCoro::Task<std::optional<Move>> botMove(BotMoveRequest request) override
    {
        ++asked;
        try {
            BotRandom draws(random);
            co_return co_await BotPlayer::chooseMove(request.game, request.strength, &engine, draws);
        } catch (const EngineError&) {
            // A failed engine becomes an empty answer instead of an exception leaving the
            // coroutine.
            co_return std::nullopt;
        }
    }
};

class ListRecorder final : public GameRecorder {
public:
    std::vector<GameRecord> records;
    void record(const GameRecord& game) override { records.push_back(game); }
};

} // namespace

TEST(LocalGameEngineTest, GameAgainstTheWeakestBotReachesAResult)
{
    NativeBots bots;
    ListRecorder recorder;
    auto* model = new BoardModel(Game(), true, true);
    const GameSetup setup(std::nullopt, GameSetup::Bot{BotLevel::all().front(), PieceColor::white});
    LocalGameController controller(setup, model, {&bots, nullptr, nullptr, &recorder, &Clock::system(), {}});
    controller.setUp();

    // The user plays random legal moves whenever it is their turn.
    std::mt19937 user(11);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Checked before a move is drawn: a mated or stalemated side has no legal moves, and
        // size() - 1 would then wrap around to a huge upper bound.
        if (model->game().isOver()) {
            loop.quit();
            return;
        }
        if (controller.isUserTurn()) {
            const MoveList moves = model->position().legalMoves();
            model->apply(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(user)]);
        }
    });
    poll.start(1);
    // Ends the loop if the game is not finished within 90 s, so the test fails at the next check
    // instead of hanging.
    QTimer::singleShot(90s, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(model->game().isOver());
    EXPECT_FALSE(controller.botUnavailable());
    EXPECT_GE(bots.asked, 1);
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records.front().moveCount, std::int64_t(model->game().moves().size()));
    EXPECT_TRUE(controller.showGameOverModal());
}
