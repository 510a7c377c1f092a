#include "online_game_services.h"

#include "app/shell/app_services.h"
#include "local_play_adapters.h"

namespace tolvera {

OnlineClient& onlineGameClient()
{
    return AppServices::online();
}

GameHistory& onlineGameHistory()
{
    return AppServices::history();
}

Settings& onlineGameSettings()
{
    return AppServices::settings();
}

Clock& onlineGameClock()
{
    return AppServices::clock();
}

std::unique_ptr<GameReviewSource> onlineGameReviews()
{
    return std::make_unique<EngineServiceGameSource>(AppServices::engine());
}

} // namespace tolvera
