#pragma once

#include "protocol/league_info.h"

#include <QList>
#include <QString>

namespace tolvera {

// One rule of the rules sheet: its symbol name and its text in the interface language.
struct LeagueRule {
    QString symbol;
    QString text;
    friend bool operator==(const LeagueRule&, const LeagueRule&) = default;
};

// The seven rules of how league games count, as the server applies them.
[[nodiscard]] QList<LeagueRule> leagueRules();

// The tier sheet: the same content for any tier, whatever the player's own.
struct LeagueTierSheet {
    LeagueTier tier = LeagueTier::pawn;
    QString title;
    QString level;
    QString description;
    friend bool operator==(const LeagueTierSheet&, const LeagueTierSheet&) = default;
};

[[nodiscard]] LeagueTierSheet leagueTierSheet(LeagueTier tier);

} // namespace tolvera
