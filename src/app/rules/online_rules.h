#pragma once

#include "app/history/player_summary.h"
#include "app/history/saved_game.h"
#include "core/game.h"
#include "online/online_match.h"
#include "protocol/rating_info.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tolvera {

class OnlineClient;

// The web-socket address of a typed server address: "ws://" when no scheme is given, http(s) as
// ws(s), port 8765 for a bare ws address. Refused (none) when it does not parse, has no host, has
// another scheme, or would go over plain ws to a host that is not loopback.
[[nodiscard]] std::optional<QUrl> onlineServerUrl(const QString& typed);

// The name sent to the server: trimmed of spaces and tabs, the localised "O'yinchi" when empty.
[[nodiscard]] QString onlinePlayerName(const QString& typed);

// The signed-in account's display name trimmed of spaces and tabs; none without one.
[[nodiscard]] std::optional<QString> accountDisplayName(const OnlineClient& client);

// How the user is shown: the account's name (or "Siz"), rating in the category, flag and picture.
[[nodiscard]] PlayerSummary localPlayerSummary(const OnlineClient& client,
                                               std::optional<RatingCategory> category = std::nullopt);

// The match's game with the server's result applied when the position did not end it.
[[nodiscard]] Game finishedGame(const OnlineMatch& match);
[[nodiscard]] SavedGame::Outcome outcomeForUser(const OnlineMatch& match);
// "Oq yutdi · vaqt tugadi"; empty while the game runs.
[[nodiscard]] QString resultText(const OnlineMatch& match);

} // namespace tolvera
