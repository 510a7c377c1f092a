/*
 * Reads the shared app services anew on each call; nothing is cached here.
 */
#include "hub_services.h"

#include "app/services/app_services.h"
#include "common/settings.h"

namespace tolvera {

OnlineClient& hubOnlineClient()
{
    return AppServices::online();
}

QString hubServerAddress()
{
    return AppServices::serverUrl().toString();
}

QString hubPlayerName()
{
    return AppServices::settings().text(QStringLiteral("online.name"), {});
}

} // namespace tolvera
