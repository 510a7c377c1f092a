#pragma once

#include <QString>

namespace tolvera {

class OnlineClient;

// Points the client at a typed server address under the typed player name. False, with nothing
// changed, when the address is refused (see onlineServerUrl).
bool configureOnlineClient(OnlineClient& client, const QString& server, const QString& name);

// The note shown under a refused address.
[[nodiscard]] QString invalidAddressText();

} // namespace tolvera
