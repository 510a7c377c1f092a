#pragma once

#include "common/clock.h"
#include "core/game.h"
#include "engine/bot_player.h"

#include <QCoroTask>

#include <optional>

namespace tolvera {

// One request for the bot's reply.
struct BotMoveRequest {
    Game game;
    BotStrength strength;
    // The answer comes no sooner than this after the engine was obtained, so replies never flash.
    Millis minimumThinking{150};
    // The previous request got no move: the bot engine may be dead. Drop it and obtain a new one
    // before searching.
    bool replaceEngine = false;
};

// Where a local game gets its bot moves from: the engine service in the app, scripts in tests.
// The source outlives every game screen that asks it.
class BotMoveSource {
public:
    virtual ~BotMoveSource() = default;

    // The bot's move for the side to move; nothing when no engine could answer (none available,
    // engine error, dead process). Never throws.
    virtual QCoro::Task<std::optional<Move>> botMove(BotMoveRequest request) = 0;
};

} // namespace tolvera
