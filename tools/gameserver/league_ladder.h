#pragma once

#include "player_store.h"
#include "server_settings.h"

#include <QList>

#include <optional>

namespace tolvera {

struct LeagueOutcome
{
    bool counted = false;
    std::optional<LeagueSkip> skip;
    bool promoted = false;
};

// The league's rules applied to one finished game of `player`: a win over a registered opponent not
// yet beaten in this tier, at most maxTierGap tiers below, in a game of at least minPlies counts;
// winsPerTier counted wins lead to the next tier, and at the top every winsPerCrown wins give a crown.
// Losses and draws never take progress away.
LeagueOutcome applyLeagueGame(Player& player, const Player& opponent, bool won, qint64 plies,
                              const QString& gameID, double now, const ServerSettings& settings);

// Registered players, best first: tier, then crowns, then progress, then who reached the tier first.
[[nodiscard]] QList<LeagueEntry> leagueRanking(std::map<QString, Player>& players);
[[nodiscard]] QList<LeagueKing> leagueKings(std::map<QString, Player>& players);

} // namespace tolvera
