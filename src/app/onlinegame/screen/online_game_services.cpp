/*
 * Gives the online screens the app's shared objects by reference from AppServices, while the
 * review source is built anew on each call and belongs to the caller.
 */
#include "online_game_services.h"

#include "app/rules/game_review_source.h"
#include "app/services/app_services.h"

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
    return std::make_unique<EngineServiceReviews>(AppServices::engine());
}

} // namespace tolvera
