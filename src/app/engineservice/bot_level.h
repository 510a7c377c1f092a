#pragma once

#include "engine/bot_player.h"

#include <QString>

#include <vector>

namespace tolvera {

// One rung of the bot ladder: what the user sees and how the engine plays it.
struct BotLevel {
    QString id;
    QString name;  // translated
    int elo = 0;   // shown only; play comes from strength
    QString blurb; // translated
    BotStrength strength;

    // The nine levels, weakest first, translated into the current language at each call.
    [[nodiscard]] static std::vector<BotLevel> all();

    bool operator==(const BotLevel&) const = default;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::BotLevel> {
    std::size_t operator()(const tolvera::BotLevel& level) const noexcept;
};
