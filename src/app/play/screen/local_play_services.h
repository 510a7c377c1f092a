#pragma once

namespace tolvera {

class Clock;
class EngineService;
class GameHistory;
class Settings;

// The app's long-lived objects for local play, in a unit of their own: the shell's services header
// and the game's headers each define a player summary of their own.
[[nodiscard]] EngineService& localPlayEngine();
[[nodiscard]] GameHistory& localPlayHistory();
[[nodiscard]] Settings& localPlaySettings();
[[nodiscard]] Clock& localPlayClock();

} // namespace tolvera
