#pragma once

#include "engine/bot_player.h"

#include <QString>

#include <vector>

namespace tolvera {

// One rung of the bot ladder: what the user sees and how the engine plays it.
struct BotLevel {
    QString id;
    QString name;  // translated
    int elo = 0;
    QString blurb; // translated
    BotStrength strength;

    // The nine levels, weakest first, translated into the current language on every call.
    [[nodiscard]] static std::vector<BotLevel> all();

    friend bool operator==(const BotLevel&, const BotLevel&) = default;
};

} // namespace tolvera
