#pragma once

#include <QString>

namespace tolvera {

class OnlineClient;

// The app's online client and the addresses the play panels start from, in a unit of their own
// (the shell's services header is kept away from the controllers' headers).
[[nodiscard]] OnlineClient& hubOnlineClient();
// The game server built into the app (or given by the environment), as the panels' typed address.
[[nodiscard]] QString hubServerAddress();
// The stored player name, "online.name".
[[nodiscard]] QString hubPlayerName();

} // namespace tolvera
