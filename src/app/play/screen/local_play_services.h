#pragma once

#include "protocol/rating_info.h"

#include <optional>

namespace tolvera {

class Clock;
class EngineService;
class GameHistory;
class OnlineClient;
class Settings;
struct PlayerSummary;

// The app's long-lived objects for local play, in a unit of their own: the shell's services header
// and the game's headers each define a player summary of their own.
[[nodiscard]] EngineService& localPlayEngine();
[[nodiscard]] GameHistory& localPlayHistory();
[[nodiscard]] Settings& localPlaySettings();
[[nodiscard]] Clock& localPlayClock();
// The user as the player bars show them: the account's name, rating in the game's category and flag.
[[nodiscard]] PlayerSummary localPlayUser(std::optional<RatingCategory> category);
// Tells of sign-in, sign-out and rating changes, which change the user's summary.
[[nodiscard]] OnlineClient& localPlayAccountSource();

} // namespace tolvera
