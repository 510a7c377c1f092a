#pragma once

#include <memory>

namespace tolvera {

class Clock;
class GameHistory;
class GameReviewSource;
class OnlineClient;
class Settings;

// The app's long-lived objects the online screens use, in a unit of their own (the shell's services
// header is kept away from the controllers' headers).
[[nodiscard]] OnlineClient& onlineGameClient();
[[nodiscard]] GameHistory& onlineGameHistory();
[[nodiscard]] Settings& onlineGameSettings();
[[nodiscard]] Clock& onlineGameClock();
// The quick review of a finished game, through the app's engine service.
[[nodiscard]] std::unique_ptr<GameReviewSource> onlineGameReviews();

} // namespace tolvera
