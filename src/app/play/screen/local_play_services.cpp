#include "local_play_services.h"

#include "app/shell/app_services.h"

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

} // namespace tolvera
