/*
 * Forwards local play's needs to AppServices and hands its objects out by reference. The user's
 * summary is instead returned by value, so callers ask again after an account change.
 */
#include "local_play_services.h"

#include "app/rules/online_rules.h"
#include "app/services/app_services.h"

namespace tolvera {

EngineService& localPlayEngine()
{
    return AppServices::engine();
}

GameHistory& localPlayHistory()
{
    return AppServices::history();
}

Settings& localPlaySettings()
{
    return AppServices::settings();
}

Clock& localPlayClock()
{
    return AppServices::clock();
}

PlayerSummary localPlayUser(std::optional<RatingCategory> category)
{
    return localPlayerSummary(AppServices::online(), category);
}

OnlineClient& localPlayAccountSource()
{
    return AppServices::online();
}

} // namespace tolvera
