#pragma once

#include "protocol/league_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace tolvera {

// One row of the tier ladder, from what the league says (no league: every row locked).
struct TierLadderRow {
    enum class State { passed, current, locked };
    LeagueTier tier = LeagueTier::pawn;
    State state = State::locked;
    QString caption;
    bool tappable = false;         // only locked rows open their tier sheet
    bool connectorColoured = false; // the path below the row, coloured up to the current tier
    bool hasConnector = false;      // every row but pawn
    friend bool operator==(const TierLadderRow&, const TierLadderRow&) = default;
};

// Opponents still to beat before `tier` is reached, never below 0.
[[nodiscard]] int winsUntil(LeagueTier tier, const std::optional<LeagueInfo>& league);

// The six rows, king first as the ladder shows them top down.
[[nodiscard]] QList<TierLadderRow> tierLadder(const std::optional<LeagueInfo>& league);

} // namespace tolvera
