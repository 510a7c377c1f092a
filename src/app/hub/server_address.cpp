#include "app/hub/server_address.h"

#include "app/rules/online_rules.h"
#include "common/language.h"
#include "online/online_client.h"

namespace tolvera {

bool configureOnlineClient(OnlineClient& client, const QString& server, const QString& name)
{
    const auto url = onlineServerUrl(server);
    return url && client.configure(*url, onlinePlayerName(name));
}

QString invalidAddressText()
{
    // Plain ws:// carries the sign-in token in the clear, so the example is a secure or local one.
    return qtr("Server manzili noto'g'ri. Masalan: wss://chess.example.org yoki ws://127.0.0.1:8765");
}

} // namespace tolvera
